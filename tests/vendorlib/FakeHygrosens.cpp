// A fake of the HYGROSENS USB libraries (one for all three). Script keys: "id.<index>" (what
// OpenDevice answers for that device index; an index without one has no card: OpenDevice
// answers 0 and GetDeviceError 1), "error.<index>" (GetDeviceError's answer), "byte"
// (PB_ReadByte's answer), "block" (hex bytes I2C_ReadBlock and PB_ReadBlockInc deliver). Every
// call is logged; blocks written in hex.
#include "FakeKit.h"

using namespace fakekit;
using U8 = std::uint8_t;

namespace {
std::string Key(const char* k, int i) { return std::string(k) + "." + std::to_string(i); }
void Deliver(U8* buffer, int count) {
  const std::vector<U8> b = Bytes(Text("block"));
  for (int i = 0; i < count && i < static_cast<int>(b.size()); ++i) buffer[i] = b[static_cast<std::size_t>(i)];
}
}  // namespace

KEL_FAKE_EXPORT std::uint16_t OpenDevice(int index, const char* device, int a, int b) {
  Call("OpenDevice %d %s %d %d", index, device, a, b);
  return static_cast<std::uint16_t>(Num(Key("id", index), 0));
}
KEL_FAKE_EXPORT int GetDeviceError(int index) {
  return static_cast<int>(Num(Key("error", index), Has(Key("id", index)) ? 0 : 1));
}
KEL_FAKE_EXPORT int CloseDevice(int index) {
  Call("CloseDevice %d", index);
  return 0;
}
KEL_FAKE_EXPORT int SetDeviceEnabled(int index, int enable) {
  Call("SetDeviceEnabled %d %d", index, enable);
  return 0;
}
KEL_FAKE_EXPORT int SetDeviceDisabled(int index) {
  Call("SetDeviceDisabled %d", index);
  return 0;
}
KEL_FAKE_EXPORT U8 PB_ReadByte(int index, U8 outputs) {
  Call("PB_ReadByte %d %02X", index, outputs);
  return static_cast<U8>(Num("byte", 0));
}
KEL_FAKE_EXPORT int I2C_ReadBlock(int index, int address, U8* buffer, int count) {
  Call("I2C_ReadBlock %d %02X %d", index, address, count);
  Deliver(buffer, count);
  return 0;
}
KEL_FAKE_EXPORT int I2C_WriteBlock(int index, int address, U8* buffer, int count) {
  Call("I2C_WriteBlock %d %02X %s", index, address, Hex(buffer, count).c_str());
  return 0;
}
KEL_FAKE_EXPORT int PB_WriteBlockInc(int index, int start, U8* buffer, int count) {
  Call("PB_WriteBlockInc %d %d %s", index, start, Hex(buffer, count).c_str());
  return 0;
}
KEL_FAKE_EXPORT int PB_ReadBlockInc(int index, int start, U8* buffer, int count) {
  Call("PB_ReadBlockInc %d %d %d", index, start, count);
  Deliver(buffer, count);
  return 0;
}
