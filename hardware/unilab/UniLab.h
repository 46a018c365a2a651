#pragma once
// The Measurement Computing Universal Library ("cbw32.dll", libcbw32.so; VendorBinding.h) as
// the PMD and RedLab modules call it. A board is the number InstaCal gave it. Every entry
// returns the library's result code, 0 for success. Reads go through the helpers below, which
// zero the result first and report a refused call, so a refused read never reaches a pin.
#include <cstdint>

#include "hardware/vendor/VendorBinding.h"

extern "C" {
using CbSetConfigFn = int (*)(int infoType, int board, int devNum, int configItem, int value);
using CbAInFn = int (*)(int board, int channel, int range, std::uint16_t* raw);
using CbVInFn = int (*)(int board, int channel, int range, float* volts, int options);
using CbAOutFn = int (*)(int board, int channel, int range, std::uint16_t raw);
using CbDBitInFn = int (*)(int board, int portType, int bit, std::uint16_t* value);
using CbDBitOutFn = int (*)(int board, int portType, int bit, std::uint16_t value);
using CbDConfigBitFn = int (*)(int board, int portType, int bit, int direction);
using CbDConfigPortFn = int (*)(int board, int port, int direction);
using CbDInFn = int (*)(int board, int port, std::uint16_t* value);
using CbDOutFn = int (*)(int board, int port, std::uint16_t value);
using CbCLoad32Fn = int (*)(int board, int counter, std::uint32_t value);
using CbCIn32Fn = int (*)(int board, int counter, std::uint32_t* value);
using CbTInFn = int (*)(int board, int channel, int scale, float* value, int options);
using CbToEngUnitsFn = int (*)(int board, int range, std::uint16_t raw, float* value);
using CbFromEngUnitsFn = int (*)(int board, int range, float value, std::uint16_t* raw);
}

struct TUniLabApi {
  CbSetConfigFn SetConfig = nullptr;
  CbAInFn AIn = nullptr;
  CbVInFn VIn = nullptr;
  CbAOutFn AOut = nullptr;
  CbDBitInFn DBitIn = nullptr;
  CbDBitOutFn DBitOut = nullptr;
  CbDConfigBitFn DConfigBit = nullptr;
  CbDConfigPortFn DConfigPort = nullptr;
  CbDInFn DIn = nullptr;
  CbDOutFn DOut = nullptr;
  CbCLoad32Fn CLoad32 = nullptr;
  CbCIn32Fn CIn32 = nullptr;
  CbTInFn TIn = nullptr;
  CbToEngUnitsFn ToEngUnits = nullptr;
  CbFromEngUnitsFn FromEngUnits = nullptr;
};

namespace ul {
// Library port numbers and directions.
constexpr int kPortA = 10, kPortB = 11, kPortCLow = 12, kPortCHigh = 13;
constexpr int kOutput = 1, kInput = 2;
constexpr int kBitPort = 1;  // the port type of single lines
constexpr int kCounter = 1;
// Analog output range codes.
constexpr int kOut0to5 = 101, kOutFS = 114, kOut0to10 = 100, kOut0to20mA = 204;

// A board number as the library takes it.
inline int Board(std::uint16_t base) { return static_cast<int>(base); }

// The reads: false when the library refused (the out value is then not to be used).
bool AIn(int board, int channel, int range, std::uint16_t& raw);
bool ToEngUnits(int board, int range, std::uint16_t raw, float& volts);
bool VIn(int board, int channel, float& volts);
bool TIn(int board, int channel, int scale, int options, float& value);
bool DIn(int board, int port, std::uint16_t& value);
bool DBitIn(int board, int bit, std::uint16_t& value);
bool CIn32(int board, std::uint32_t& count);
// Volts (or mA) to raw; false when refused (nothing is to be written then).
bool FromEngUnits(int board, int range, float value, std::uint16_t& raw);
// The number of analog input channels (8 single-ended, 4 differential).
void SetChannelCount(int board, int channels);
}  // namespace ul

TVendorFamily<TUniLabApi>& UniLabBinding();
bool LoadUniLab();
void UnloadUniLab();
inline const TUniLabApi& UniLab() { return UniLabBinding().Table(); }
