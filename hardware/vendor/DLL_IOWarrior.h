#pragma once
// The IO-Warrior library ("iowkit.dll", libiowkit.so; VendorBinding.h). Plain C calls; a
// device is a pointer-sized handle. The loader opens the devices once (IowKitOpenDevice) and
// keeps that handle; the unloader, at program end, closes it before the library is freed.
#include <cstdint>

#include "hardware/vendor/VendorBinding.h"

using IowHandle = void*;
extern "C" {
using IowOpenFn = IowHandle (*)();
using IowCloseFn = void (*)(IowHandle);
using IowTransferFn = std::uint32_t (*)(IowHandle, std::uint32_t pipe, char* buffer, std::uint32_t length);
using IowReadImmediateFn = std::int32_t (*)(IowHandle, std::uint32_t* value);
using IowNumDevsFn = std::uint32_t (*)();
using IowDeviceHandleFn = IowHandle (*)(std::uint32_t number);
using IowProductIdFn = std::uint32_t (*)(IowHandle);
using IowSetTimeoutFn = std::int32_t (*)(IowHandle, std::uint32_t ms);
}

struct TIOWarriorApi {
  IowOpenFn OpenDevice = nullptr;
  IowCloseFn CloseDevice = nullptr;
  IowTransferFn Write = nullptr, ReadNonBlocking = nullptr;
  IowReadImmediateFn ReadImmediate = nullptr;
  IowNumDevsFn GetNumDevs = nullptr;
  IowDeviceHandleFn GetDeviceHandle = nullptr;
  IowProductIdFn GetProductId = nullptr;
  IowSetTimeoutFn SetTimeout = nullptr;
};

TVendorFamily<TIOWarriorApi>& IOWarriorBinding();
bool LoadIOWarriorDLL();
void UnloadIOWarriorDLL();
inline const TIOWarriorApi& IOWarrior() { return IOWarriorBinding().Table(); }
