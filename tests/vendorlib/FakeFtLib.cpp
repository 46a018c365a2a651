// A fake of the fischertechnik library. Device n's handle is 100 + n; "names" lists the long
// names ("|"-separated; their count is the device count), "open" is OpenFtUsbDevice's answer
// (0 unless set). The transfer area is the fake's own 256 bytes, reached by the test through
// KelFakeArea. Every call is logged with its arguments. KEL_FAKE_OLD_NAMES exports the older
// names of the device count and the distance-sensor entry instead.
#include <cstring>

#include "FakeKit.h"

using namespace fakekit;
using H = void*;

namespace {
std::uint8_t gArea[256];
std::string gName;
long Id(H h) { return static_cast<long>(reinterpret_cast<std::intptr_t>(h)); }
std::vector<std::string> Names() {
  std::vector<std::string> out;
  const std::string all = Text("names");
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
}  // namespace

KEL_FAKE_EXPORT std::uint8_t* KelFakeArea() { return gArea; }

KEL_FAKE_EXPORT std::uint32_t InitFtLib() {
  Call("InitFtLib");
  return 0;
}
KEL_FAKE_EXPORT std::uint32_t InitFtUsbDeviceList() {
  Call("InitFtUsbDeviceList");
  return 0;
}
#ifdef KEL_FAKE_OLD_NAMES
KEL_FAKE_EXPORT std::uint32_t GetNumFtUsbDevice() {
#else
KEL_FAKE_EXPORT std::uint32_t GetAnzFtUsbDevice() {
#endif
  Call("GetAnzFtUsbDevice");
  return static_cast<std::uint32_t>(Names().size());
}
KEL_FAKE_EXPORT H GetFtUsbDeviceHandle(std::int32_t n) {
  Call("GetFtUsbDeviceHandle %d", n);
  return reinterpret_cast<H>(static_cast<std::intptr_t>(100 + n));
}
KEL_FAKE_EXPORT const char* GetFtLongNameStrg(H h) {
  const auto names = Names();
  const long k = Id(h) - 100;
  gName = k >= 0 && k < static_cast<long>(names.size()) ? names[static_cast<std::size_t>(k)] : "";
  return gName.c_str();
}
KEL_FAKE_EXPORT const char* GetFtShortNameStrg(H) { return ""; }
KEL_FAKE_EXPORT std::uint32_t OpenFtUsbDevice(H h) {
  Call("OpenFtUsbDevice %ld", Id(h));
  return static_cast<std::uint32_t>(Num("open", 0));
}
#ifdef KEL_FAKE_OLD_NAMES
KEL_FAKE_EXPORT std::uint32_t SetFtDistanceSensorMode(H h, std::int32_t a, std::int32_t b, std::int32_t c,
                                                      std::int32_t d, std::int32_t e, std::int32_t f, std::int32_t g) {
#else
KEL_FAKE_EXPORT std::uint32_t SetDistanceSensorMode(H h, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                                    std::int32_t e, std::int32_t f, std::int32_t g) {
#endif
  Call("SetFtDistanceSensorMode %ld %d %d %d %d %d %d %d", Id(h), a, b, c, d, e, f, g);
  return 0;
}
KEL_FAKE_EXPORT std::uint32_t StartFtTransferArea(H h, std::int32_t x) {
  Call("StartFtTransferArea %ld %d", Id(h), x);
  return 0;
}
KEL_FAKE_EXPORT std::uint8_t* GetFtTransferAreaAddress(H h) {
  Call("GetFtTransferAreaAddress %ld", Id(h));
  return gArea;
}
KEL_FAKE_EXPORT std::uint32_t StopFtTransferArea(H h) {
  Call("StopFtTransferArea %ld", Id(h));
  return 0;
}
KEL_FAKE_EXPORT std::uint32_t CloseFtDevice(H h) {
  Call("CloseFtDevice %ld", Id(h));
  return 0;
}
KEL_FAKE_EXPORT std::uint32_t CloseFtLib() { return 0; }
