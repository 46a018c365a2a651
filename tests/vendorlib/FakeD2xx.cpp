// A fake of FTDI's D2XX library. Script keys:
//   "devices"  descriptions of the attached devices, separated by "|" (location of device j:
//              0x1000 + j);
//   "rx"       bytes the device has sent, hex ("01 10 14 04"), handed out by FT_Read;
//   "serials"  serial numbers of the attached devices, "|"-separated (FT_ListDevices flag 1);
//   "open.fail"  FT_Open gives no handle, "openex.fail" FT_OpenEx fails (status 3) unless its
//              serial number is the key's value;
//   "status.<entry>"  the status an entry returns (0 unless set).
// FT_Write logs its bytes in hex; every other entry logs its arguments in decimal.
#include <cstring>

#include "FakeKit.h"
#include "hardware/vendor/D2xxApi.h"

namespace {
using namespace fakekit;
int gHandle = 0;
std::vector<std::string> Devices(const char* key = "devices") {
  std::vector<std::string> out;
  const std::string all = Text(key);
  if (all.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = all.find('|', start);
    out.push_back(all.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}
FT_STATUS Status(const char* entry) { return static_cast<FT_STATUS>(Num(std::string("status.") + entry, 0)); }
}  // namespace

KEL_FAKE_EXPORT FT_STATUS FT_ListDevices(void* arg1, void* arg2, std::uint32_t flags) {
  const auto devs = Devices();
  if (flags & kFtListNumberOnly) {
    Call("FT_ListDevices count");
    *static_cast<std::uint32_t*>(arg1) = static_cast<std::uint32_t>(devs.size());
    return Status("FT_ListDevices");
  }
  const auto index = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(arg1));
  Call("FT_ListDevices %u %u", index, flags & 0xFF);
  if (index >= devs.size()) return 2;
  if ((flags & 0xFF) == kFtOpenByLocation) {
    *static_cast<std::uint32_t*>(arg2) = 0x1000 + index;
  } else if ((flags & 0xFF) == 1) {
    const auto serials = Devices("serials");
    char* out = static_cast<char*>(arg2);
    std::memset(out, 0, 64);
    if (index < serials.size()) std::memcpy(out, serials[index].data(), std::min<std::size_t>(serials[index].size(), 63));
  } else {
    // The description fills the 64 bytes without a zero when it is that long.
    char* out = static_cast<char*>(arg2);
    std::memset(out, 0, 64);
    std::memcpy(out, devs[index].data(), std::min<std::size_t>(devs[index].size(), 64));
  }
  return Status("FT_ListDevices");
}

KEL_FAKE_EXPORT FT_STATUS FT_OpenEx(void* arg, std::uint32_t flags, FT_HANDLE* handle) {
  if (flags == 1) {
    // By serial number: a text.
    const std::string serial = static_cast<const char*>(arg);
    Call("FT_OpenEx \"%s\" 1", serial.c_str());
    if (Has("openex.fail") && Text("openex.fail") != serial) return 3;
  } else {
    Call("FT_OpenEx %u %u", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(arg)), flags);
  }
  *handle = &gHandle;
  return Status("FT_OpenEx");
}
KEL_FAKE_EXPORT FT_STATUS FT_Open(std::int32_t index, FT_HANDLE* handle) {
  Call("FT_Open %d", index);
  *handle = Has("open.fail") ? nullptr : &gHandle;
  return Status("FT_Open");
}
KEL_FAKE_EXPORT FT_STATUS FT_GetQueueStatus(FT_HANDLE, std::uint32_t* count) {
  *count = static_cast<std::uint32_t>(Bytes(Text("rx")).size());
  return Status("FT_GetQueueStatus");
}
KEL_FAKE_EXPORT FT_STATUS FT_SetFlowControl(FT_HANDLE, std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) {
  Call("FT_SetFlowControl %u %u %u", flow, xon, xoff);
  return Status("FT_SetFlowControl");
}
KEL_FAKE_EXPORT FT_STATUS FT_SetChars(FT_HANDLE, std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  Call("FT_SetChars %u %u %u %u", a, b, c, d);
  return Status("FT_SetChars");
}
KEL_FAKE_EXPORT FT_STATUS FT_Close(FT_HANDLE) {
  Call("FT_Close");
  return Status("FT_Close");
}
KEL_FAKE_EXPORT FT_STATUS FT_ResetDevice(FT_HANDLE) {
  Call("FT_ResetDevice");
  return Status("FT_ResetDevice");
}
KEL_FAKE_EXPORT FT_STATUS FT_SetTimeouts(FT_HANDLE, std::uint32_t r, std::uint32_t w) {
  Call("FT_SetTimeouts %u %u", r, w);
  return Status("FT_SetTimeouts");
}
KEL_FAKE_EXPORT FT_STATUS FT_SetBaudRate(FT_HANDLE, std::uint32_t baud) {
  Call("FT_SetBaudRate %u", baud);
  return Status("FT_SetBaudRate");
}
KEL_FAKE_EXPORT FT_STATUS FT_SetDataCharacteristics(FT_HANDLE, std::uint8_t bits, std::uint8_t stop, std::uint8_t parity) {
  Call("FT_SetDataCharacteristics %u %u %u", bits, stop, parity);
  return Status("FT_SetDataCharacteristics");
}
KEL_FAKE_EXPORT FT_STATUS FT_Purge(FT_HANDLE, std::uint32_t mask) {
  Call("FT_Purge %u", mask);
  return Status("FT_Purge");
}
KEL_FAKE_EXPORT FT_STATUS FT_Read(FT_HANDLE, void* buffer, std::uint32_t count, std::uint32_t* done) {
  std::vector<std::uint8_t> rx = Bytes(Text("rx"));
  const std::uint32_t n = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(rx.size()));
  if (n) std::memcpy(buffer, rx.data(), n);
  rx.erase(rx.begin(), rx.begin() + n);
  Script()["rx"] = Hex(rx.data(), static_cast<long long>(rx.size()));
  *done = n;
  return Status("FT_Read");
}
KEL_FAKE_EXPORT FT_STATUS FT_Write(FT_HANDLE, void* buffer, std::uint32_t count, std::uint32_t* done) {
  Call("FT_Write %s", Hex(buffer, count).c_str());
  *done = count;
  return Status("FT_Write");
}
