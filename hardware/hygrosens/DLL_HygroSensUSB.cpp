/*
 * Binds the three card libraries to one type of function table and looks up a card by its number.
 * Each accessor returns one family object, shared by its load and unload helpers and by the cards,
 * and the table has to be loaded before a card can be searched for. FindCard leaves a matching
 * card closed, so the caller opens it again at the index returned.
 */
#include "hardware/hygrosens/DLL_HygroSensUSB.h"

#include "platform/devices/VendorLibrary.h"

namespace {

// SetDeviceDisabled is never called.
void BindAll(const vendor::TLibrary& l, THygroApi& a) {
  a.OpenDevice = l.Bind<HygroOpenFn>("OpenDevice");
  a.CloseDevice = l.Bind<HygroIndexFn>("CloseDevice");
  a.GetDeviceError = l.Bind<HygroIndexFn>("GetDeviceError");
  a.SetDeviceEnabled = l.Bind<HygroEnableFn>("SetDeviceEnabled");
  a.PB_ReadByte = l.Bind<HygroReadByteFn>("PB_ReadByte");
  a.I2C_ReadBlock = l.Bind<HygroI2CBlockFn>("I2C_ReadBlock");
  a.I2C_WriteBlock = l.Bind<HygroI2CBlockFn>("I2C_WriteBlock");
  a.PB_WriteBlockInc = l.Bind<HygroPBBlockFn>("PB_WriteBlockInc");
  a.PB_ReadBlockInc = l.Bind<HygroPBBlockFn>("PB_ReadBlockInc");
}

}  // namespace

namespace hygro {

std::uint8_t FindCard(const THygroFamily& family, std::uint16_t idBase, std::uint8_t card) {
  const THygroApi& a = family.Table();
  if (!a.OpenDevice || !a.GetDeviceError || !a.CloseDevice) return kNoCard;
  for (int index = 0; index < kIndexes; ++index) {
    const std::uint16_t id = a.OpenDevice(index, "EZUSB", 0, 0);
    if (a.GetDeviceError(index) != 0) continue;
    // Closed before the id is compared, match or not, so the scan holds no answering device open.
    // With idBase 0x200 and card 5 the match is id 0x205.
    a.CloseDevice(index);
    if (id == idBase + card) return static_cast<std::uint8_t>(index);
  }
  return kNoCard;
}

}  // namespace hygro

THygroFamily& USB8IOADDBinding() {
  // Built at the first call, so static objects in other files can use the accessor whatever their
  // order of construction.
  static THygroFamily b{"USB8IOADD.DLL",
                        {"OpenDevice", "CloseDevice", "SetDeviceEnabled", "PB_ReadByte", "GetDeviceError", "I2C_ReadBlock",
                         "I2C_WriteBlock"},
                        BindAll};
  return b;
}

THygroFamily& USB32IOBinding() {
  static THygroFamily b{"USB32IO.DLL",
                        {"OpenDevice", "CloseDevice", "SetDeviceEnabled", "PB_WriteBlockInc", "PB_ReadBlockInc",
                         "GetDeviceError"},
                        BindAll};
  return b;
}

THygroFamily& USB8IOBinding() {
  static THygroFamily b{
      "USB8IO.DLL", {"OpenDevice", "CloseDevice", "SetDeviceEnabled", "PB_ReadByte", "GetDeviceError"}, BindAll};
  return b;
}

bool LoadUSB8IOADDDLL() { return USB8IOADDBinding().Load(); }
bool LoadUSB32IODLL() { return USB32IOBinding().Load(); }
void UnloadUSB32IODLL() { USB32IOBinding().Unload(); }
bool LoadUSB8IODLL() { return USB8IOBinding().Load(); }
void UnloadUSB8IODLL() { USB8IOBinding().Unload(); }
