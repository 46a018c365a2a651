#pragma once
// FTDI's D2XX library ("FTD2XX.DLL", on this machine the vendor folder's libftd2xx.so), the
// entries the FTDI devices call. Statuses and sizes are 32-bit; a device handle is a pointer.
#include <cstdint>
#include <string>

#include "hardware/vendor/QB704Api.h"  // TVendorCheck

extern "C" {
using FT_HANDLE = void*;
using FT_STATUS = std::uint32_t;
using FT_ListDevicesFn = FT_STATUS (*)(void* arg1, void* arg2, std::uint32_t flags);
using FT_OpenExFn = FT_STATUS (*)(void* arg, std::uint32_t flags, FT_HANDLE* handle);
using FT_HandleFn = FT_STATUS (*)(FT_HANDLE handle);
using FT_SetTimeoutsFn = FT_STATUS (*)(FT_HANDLE handle, std::uint32_t readMs, std::uint32_t writeMs);
using FT_SetBaudRateFn = FT_STATUS (*)(FT_HANDLE handle, std::uint32_t baud);
using FT_SetDataCharacteristicsFn = FT_STATUS (*)(FT_HANDLE handle, std::uint8_t bits, std::uint8_t stop,
                                                  std::uint8_t parity);
using FT_PurgeFn = FT_STATUS (*)(FT_HANDLE handle, std::uint32_t mask);
using FT_TransferFn = FT_STATUS (*)(FT_HANDLE handle, void* buffer, std::uint32_t count, std::uint32_t* done);
}

constexpr std::uint32_t kFtListNumberOnly = 0x80000000u, kFtListByIndex = 0x40000000u;
constexpr std::uint32_t kFtOpenByDescription = 2, kFtOpenByLocation = 4;
constexpr std::uint32_t kFtPurgeRx = 1, kFtPurgeTx = 2;

struct TD2xxApi {
  FT_ListDevicesFn ListDevices = nullptr;
  FT_OpenExFn OpenEx = nullptr;
  FT_HandleFn Close = nullptr, ResetDevice = nullptr;
  FT_SetTimeoutsFn SetTimeouts = nullptr;
  FT_SetBaudRateFn SetBaudRate = nullptr;
  FT_SetDataCharacteristicsFn SetDataCharacteristics = nullptr;
  FT_PurgeFn Purge = nullptr;
  FT_TransferFn Read = nullptr, Write = nullptr;
  const void* From = nullptr;
};

inline constexpr const char* kD2xxLibrary = "FTD2XX.dll";

// Loads "FTD2XX.DLL" when not loaded yet and binds the table; true when loaded.
bool LoadFTD2XX();
const TD2xxApi& D2xx();
// Loaded, and the first of the entries above the library lacks.
TVendorCheck CheckD2xx();

// The device count of the last FTDeviceCount, the description of the last good
// FTDeviceDescription.
extern std::uint32_t FTCount;
extern std::string FTDescription;
FT_STATUS FTDeviceCount();
FT_STATUS FTDeviceDescription(std::uint32_t index);
// The description in a 64-byte answer: up to the first zero, at most 64 characters.
std::string DescriptionOf(const char (&buffer)[64]);
// An error box: the function name and the status text (nothing for status 0).
void ShowFTError(const std::string& function, FT_STATUS status);
std::string FTStatusText(FT_STATUS status);
