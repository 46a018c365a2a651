#pragma once
// The fischertechnik library ("FTLib.dll", libftlib.so in the vendor folder; VendorBinding.h).
// The library keeps a transfer area per opened device and exchanges it with the device on its
// own; a device handle is pointer-sized. Two entries have an older name the binder falls back to.
#include <cstdint>

#include "hardware/vendor/VendorBinding.h"

using FtHandle = void*;
extern "C" {
using FtVoidFn = std::uint32_t (*)();
using FtDeviceHandleFn = FtHandle (*)(std::int32_t number);
using FtNameFn = const char* (*)(FtHandle);
using FtHandleFn = std::uint32_t (*)(FtHandle);
using FtDistanceFn = std::uint32_t (*)(FtHandle, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                       std::int32_t, std::int32_t);
using FtStartAreaFn = std::uint32_t (*)(FtHandle, std::int32_t);
using FtAreaFn = std::uint8_t* (*)(FtHandle);
}

struct TFtLibApi {
  FtVoidFn InitFtLib = nullptr, InitFtUsbDeviceList = nullptr, GetAnzFtUsbDevice = nullptr;
  FtDeviceHandleFn GetFtUsbDeviceHandle = nullptr;
  FtNameFn GetFtLongNameStrg = nullptr;
  FtHandleFn OpenFtUsbDevice = nullptr, StopFtTransferArea = nullptr, CloseFtDevice = nullptr;
  FtDistanceFn SetFtDistanceSensorMode = nullptr;
  FtStartAreaFn StartFtTransferArea = nullptr;
  FtAreaFn GetFtTransferAreaAddress = nullptr;
};

TVendorFamily<TFtLibApi>& FtLibBinding();
bool LoadFtLib();
inline const TFtLibApi& FtLib() { return FtLibBinding().Table(); }
