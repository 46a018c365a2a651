#pragma once
// The Velleman boards' libraries (VendorBinding.h): "K8055D.dll" (libk8055d.so), "K8061.dll"
// (libk8061.so, freed at every stop of a K8061) and "K8D.dll" (libk8d.so, the K8000 card's I2C
// over a printer port). Plain C calls; every argument and result is a 32-bit integer or the
// address of one.
#include <cstdint>

#include "hardware/vendor/VendorBinding.h"

extern "C" {
using VellemanNoArgFn = std::int32_t (*)();
using VellemanIntFn = std::int32_t (*)(std::int32_t);
using VellemanIntIntFn = std::int32_t (*)(std::int32_t, std::int32_t);
using VellemanTwoPtrFn = std::int32_t (*)(std::int32_t*, std::int32_t*);
using VellemanIntPtrFn = std::int32_t (*)(std::int32_t, std::int32_t*);
}

struct TK8055Api {
  VellemanIntFn OpenDevice = nullptr;
  VellemanNoArgFn CloseDevice = nullptr;
  VellemanTwoPtrFn ReadAllAnalog = nullptr;
  VellemanNoArgFn ReadAllDigital = nullptr;
  VellemanIntIntFn OutputAllAnalog = nullptr;
  VellemanIntFn WriteAllDigital = nullptr;
  VellemanIntFn ReadCounter = nullptr;
  VellemanIntFn ResetCounter = nullptr;
  VellemanIntIntFn SetCounterDebounceTime = nullptr;  // bound, not called
};

struct TK8061Api {
  VellemanNoArgFn OpenDevice = nullptr;
  VellemanNoArgFn CloseDevices = nullptr;
  VellemanIntPtrFn ReadAllAnalog = nullptr;  // card, 8 values
  VellemanIntFn ReadAllDigital = nullptr;
  VellemanIntPtrFn OutputAllAnalog = nullptr;  // card, 8 values
  VellemanIntIntFn OutputAllDigital = nullptr;
  VellemanIntIntFn OutputPWM = nullptr;
};

struct TK8DApi {
  VellemanIntFn ReadADchannel = nullptr;
  VellemanIntIntFn OutputDACchannel = nullptr;
  VellemanIntIntFn OutputDAchannel = nullptr;
  VellemanIntFn ReadIOchip = nullptr;
  VellemanIntIntFn IOoutput = nullptr;
  VellemanNoArgFn ConfigAllIOasOutput = nullptr;
  VellemanNoArgFn Start_K8000 = nullptr;
  VellemanNoArgFn Stop_K8000 = nullptr;
  VellemanIntFn SelectI2CprinterPort = nullptr;
  VellemanIntFn SetI2CprinterPortAddress = nullptr;
  VellemanIntFn ClearIOchannel = nullptr;  // bound, not called
  VellemanIntFn SetIOchannel = nullptr;    // bound, not called
};

TVendorFamily<TK8055Api>& K8055Binding();
TVendorFamily<TK8061Api>& K8061Binding();
TVendorFamily<TK8DApi>& K8DBinding();

// The loaders and the K8061's unloader.
bool LoadK8055DLL();
bool LoadK8061DLL();
void UnloadK8061DLL();
bool LoadK8DDLL();
inline const TK8055Api& K8055() { return K8055Binding().Table(); }
inline const TK8061Api& K8061() { return K8061Binding().Table(); }
inline const TK8DApi& K8D() { return K8DBinding().Table(); }
