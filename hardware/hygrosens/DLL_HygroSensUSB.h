#pragma once
// The three libraries of the HYGROSENS USB cards (VendorBinding.h), loaded from the vendor
// folder like every maker's library: "USB8IOADD.DLL" (OUT8-IN8-AD4-DA; stays loaded),
// "USB32IO.DLL" (IN32-OUT32) and "USB8IO.DLL" (relay card), freed at program end. A card is
// opened by a device index 0..31 and the device name "EZUSB"; OpenDevice answers the card's id,
// the library's id base plus the card number set on the card.
#include <cstdint>

#include "hardware/vendor/VendorBinding.h"

extern "C" {
using HygroOpenFn = std::uint16_t (*)(int index, const char* device, int, int);
using HygroIndexFn = int (*)(int index);
using HygroEnableFn = int (*)(int index, int enable);
using HygroReadByteFn = std::uint8_t (*)(int index, std::uint8_t outputs);
using HygroI2CBlockFn = int (*)(int index, int address, std::uint8_t* buffer, int count);
using HygroPBBlockFn = int (*)(int index, int start, std::uint8_t* buffer, int count);
}

struct THygroApi {
  HygroOpenFn OpenDevice = nullptr;
  HygroIndexFn CloseDevice = nullptr, GetDeviceError = nullptr;
  HygroEnableFn SetDeviceEnabled = nullptr;
  HygroReadByteFn PB_ReadByte = nullptr;
  HygroI2CBlockFn I2C_ReadBlock = nullptr, I2C_WriteBlock = nullptr;
  HygroPBBlockFn PB_WriteBlockInc = nullptr, PB_ReadBlockInc = nullptr;
};

using THygroFamily = TVendorFamily<THygroApi>;

namespace hygro {
constexpr std::uint8_t kNoCard = 255;
constexpr int kIndexes = 32;
constexpr int kI2CAddress = 0x90;
// The device index of card number `card` (its id is idBase + card), kNoCard when none answers.
// A card that reports an error is skipped and left open.
std::uint8_t FindCard(const THygroFamily& family, std::uint16_t idBase, std::uint8_t card);
}  // namespace hygro

THygroFamily& USB8IOADDBinding();  // id base 0x400
THygroFamily& USB32IOBinding();    // id base 0x200
THygroFamily& USB8IOBinding();     // id base 0x100
bool LoadUSB8IOADDDLL();
bool LoadUSB32IODLL();
void UnloadUSB32IODLL();
bool LoadUSB8IODLL();
void UnloadUSB8IODLL();
