#pragma once
// The ELV USB converters' own binding of FTDI's D2XX library ("FTD2XX.dll"; VendorBinding.h):
// they open a device by its index and poll the receive queue, which the FTDI devices of
// D2xxApi.h do not. Both bindings may hold the library; the service loads it once.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/vendor/D2xxApi.h"
#include "hardware/vendor/VendorBinding.h"

extern "C" {
using FT_OpenFn = FT_STATUS (*)(std::int32_t index, FT_HANDLE* handle);
using FT_GetQueueStatusFn = FT_STATUS (*)(FT_HANDLE handle, std::uint32_t* count);
}

struct TUad8Api {
  FT_OpenFn Open = nullptr;
  FT_HandleFn Close = nullptr;
  FT_SetBaudRateFn SetBaudRate = nullptr;
  FT_SetDataCharacteristicsFn SetDataCharacteristics = nullptr;
  FT_TransferFn Write = nullptr, Read = nullptr;
  FT_GetQueueStatusFn GetQueueStatus = nullptr;
  FT_ListDevicesFn ListDevices = nullptr;
};

TVendorFamily<TUad8Api>& Uad8Binding();
bool LoadUAD8FTD2XX();
inline const TUad8Api& Uad8() { return Uad8Binding().Table(); }

namespace elvusb {
constexpr std::uint8_t kStx = 0x02, kEtx = 0x03;
// The FTDI devices' descriptions in list order (at most 255; empty when the count fails).
std::vector<std::string> Descriptions();
// The list indexes of the devices with this description.
std::vector<std::uint32_t> Matching(const std::string& description);
// Opens the n-th device (from 1) with this description; nullptr when there is none or it does
// not open.
FT_HANDLE OpenNth(const std::string& description, int n);
}  // namespace elvusb
