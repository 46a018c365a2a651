#pragma once
// The QUANCOM library ("QLIB32.dll", libqlib32.so; VendorBinding.h): plain C calls on 32-bit
// values, a card being a handle that is 0 when no card was opened. Loaded by every QUANCOM
// constructor and driver check; never freed (the system frees it with the process).
#include <cstdint>
#include <vector>

#include "hardware/vendor/VendorBinding.h"

extern "C" {
using QOpenCardFn = std::uint32_t (*)(std::uint32_t cardId, std::uint32_t devNo);
using QCloseCardFn = void (*)(std::uint32_t handle);
using QWriteDOFn = void (*)(std::uint32_t handle, std::uint32_t channel, std::uint32_t value, std::uint32_t mode);
using QWriteDO64Fn = void (*)(std::uint32_t handle, std::uint32_t channel, std::uint64_t value, std::uint32_t mode);
// The input bits; the 64-line read delivers the lower 32 inputs.
using QReadDIFn = std::uint32_t (*)(std::uint32_t handle, std::uint32_t channel, std::uint32_t mode);
using QWriteDAFn = void (*)(std::uint32_t handle, std::uint32_t channel, std::int32_t value, std::uint32_t mode);
using QLatchDAFn = void (*)(std::uint32_t handle);
using QReadADFn = std::int32_t (*)(std::uint32_t handle, std::uint32_t channel, std::uint32_t mode);
using QLastErrorFn = std::uint32_t (*)(char* text, std::uint32_t size);
}

struct TQlibApi {
  QOpenCardFn OpenCard = nullptr;
  QCloseCardFn CloseCard = nullptr;
  QWriteDOFn WriteDO1 = nullptr, WriteDO8 = nullptr, WriteDO16 = nullptr, WriteDO32 = nullptr;
  QWriteDO64Fn WriteDO64 = nullptr;
  QReadDIFn ReadDI1 = nullptr, ReadDI8 = nullptr, ReadDI16 = nullptr, ReadDI32 = nullptr, ReadDI64 = nullptr;
  QWriteDAFn WriteDA = nullptr;
  QLatchDAFn LatchDA = nullptr;
  QReadADFn ReadAD = nullptr;
  QLastErrorFn LastErrorString = nullptr;  // bound, never called
};

TVendorFamily<TQlibApi>& QlibBinding();
bool LoadQLIB();
inline const TQlibApi& Qlib() { return QlibBinding().Table(); }

// The name of a QLIB card-type id: 114 fixed names for 0..113, "RESERVED" for any other.
const char* QuancomCardTypeName(int id);
