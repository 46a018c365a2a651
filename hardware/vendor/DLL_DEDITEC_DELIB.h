#pragma once
// The DEDITEC DELIB library ("delib.dll", libdelib.so; VendorBinding.h): modules opened by
// type and number, then read and written by channel. All arguments are 32-bit; analog values
// in volts or milliamperes are 32-bit floats.
#include <cstdint>

#include "hardware/vendor/VendorBinding.h"

extern "C" {
using DapiOpenFn = std::uint32_t (*)(std::uint32_t moduleType, std::uint32_t number);
using DapiCloseFn = std::uint32_t (*)(std::uint32_t handle);
using DapiGetFn = std::uint32_t (*)(std::uint32_t handle, std::uint32_t channel);
using DapiSetFn = void (*)(std::uint32_t handle, std::uint32_t channel, std::uint32_t value);
using DapiGetFloatFn = float (*)(std::uint32_t handle, std::uint32_t channel);
using DapiSetFloatFn = void (*)(std::uint32_t handle, std::uint32_t channel, float value);
using DapiSpecialFn = void (*)(std::uint32_t handle, std::uint32_t command, std::uint32_t p1, std::uint32_t p2,
                               std::uint32_t p3);
}

struct TDelibApi {
  DapiOpenFn OpenModule = nullptr;
  DapiCloseFn CloseModule = nullptr;
  DapiGetFn DIGet1 = nullptr, DIGet8 = nullptr, DIGet16 = nullptr, DIGet32 = nullptr, DOReadback32 = nullptr;
  DapiSetFn DOSet1 = nullptr, DOSet8 = nullptr, DOSet16 = nullptr, DOSet32 = nullptr;
  DapiSetFn ADSetMode = nullptr, DASetMode = nullptr, DASet = nullptr;
  DapiGetFn ADGet = nullptr;
  DapiGetFloatFn ADGetVolt = nullptr, ADGetmA = nullptr;
  DapiSetFloatFn DASetVolt = nullptr, DASetmA = nullptr;
  DapiSpecialFn SpecialCommand = nullptr;
};

TVendorFamily<TDelibApi>& DelibBinding();
bool LoadDELIB();
inline const TDelibApi& Delib() { return DelibBinding().Table(); }
