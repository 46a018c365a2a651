// A fake of the IO-Warrior library. The kept handle of IowKitOpenDevice is 1000, device n's
// handle 1000 + n. Script keys: "devices" (IowKitGetNumDevs), "product" (IowKitGetProductId),
// "immediate" (the 32-bit value of IowKitReadImmediate; "immediate.fail" makes it deliver
// nothing), "report" (hex bytes IowKitReadNonBlocking delivers; none: it returns 0). Every call
// is logged; reports in hex.
#include "FakeKit.h"

using namespace fakekit;
using U = std::uint32_t;
using H = void*;

namespace {
long Id(H h) { return static_cast<long>(reinterpret_cast<std::intptr_t>(h)); }
}  // namespace

KEL_FAKE_EXPORT H IowKitOpenDevice() {
  Call("IowKitOpenDevice");
  return reinterpret_cast<H>(std::intptr_t{1000});
}
KEL_FAKE_EXPORT void IowKitCloseDevice(H h) { Call("IowKitCloseDevice %ld", Id(h)); }
KEL_FAKE_EXPORT U IowKitGetNumDevs() {
  Call("IowKitGetNumDevs");
  return static_cast<U>(Num("devices", 1));
}
KEL_FAKE_EXPORT H IowKitGetDeviceHandle(U n) {
  Call("IowKitGetDeviceHandle %u", n);
  return reinterpret_cast<H>(static_cast<std::intptr_t>(1000 + n));
}
KEL_FAKE_EXPORT U IowKitGetProductId(H h) {
  Call("IowKitGetProductId %ld", Id(h));
  return static_cast<U>(Num("product", 0x1500));
}
KEL_FAKE_EXPORT std::int32_t IowKitSetTimeout(H h, U ms) {
  Call("IowKitSetTimeout %ld %u", Id(h), ms);
  return 1;
}
KEL_FAKE_EXPORT U IowKitWrite(H h, U pipe, char* buffer, U length) {
  Call("IowKitWrite %ld %u %s", Id(h), pipe, Hex(buffer, length).c_str());
  return length;
}
KEL_FAKE_EXPORT std::int32_t IowKitReadImmediate(H h, U* value) {
  Call("IowKitReadImmediate %ld", Id(h));
  if (Has("immediate.fail")) return 0;
  *value = static_cast<U>(Num("immediate", 0));
  return 1;
}
KEL_FAKE_EXPORT U IowKitReadNonBlocking(H h, U pipe, char* buffer, U length) {
  Call("IowKitReadNonBlocking %ld %u %u", Id(h), pipe, length);
  const std::vector<std::uint8_t> r = Bytes(Pop("report"));
  U n = 0;
  for (; n < length && n < r.size(); ++n) buffer[n] = static_cast<char>(r[n]);
  return n;
}
