// A fake of the DEDITEC DELIB library. DapiOpenModule hands out 100 + the module number
// ("open.fail" set: 0). The reads answer script keys "di" (input bits), "ad" (an integer),
// "advolt" and "adma" (floats). Every call is logged with its arguments, floats as "%g".
#include "FakeKit.h"

using namespace fakekit;
using U = std::uint32_t;

KEL_FAKE_EXPORT U DapiOpenModule(U type, U number) {
  Call("DapiOpenModule %u %u", type, number);
  return Has("open.fail") ? 0 : 100 + number;
}
KEL_FAKE_EXPORT U DapiCloseModule(U h) {
  Call("DapiCloseModule %u", h);
  return 1;
}
#define KEL_FAKE_GET(name)                       \
  KEL_FAKE_EXPORT U name(U h, U ch) {            \
    Call(#name " %u %u", h, ch);                 \
    return static_cast<U>(Num("di", 0));         \
  }
KEL_FAKE_GET(DapiDIGet1)
KEL_FAKE_GET(DapiDIGet8)
KEL_FAKE_GET(DapiDIGet16)
KEL_FAKE_GET(DapiDIGet32)
KEL_FAKE_GET(DapiDOReadback32)
#define KEL_FAKE_SET(name)                       \
  KEL_FAKE_EXPORT void name(U h, U ch, U v) { Call(#name " %u %u %u", h, ch, v); }
KEL_FAKE_SET(DapiDOSet1)
KEL_FAKE_SET(DapiDOSet8)
KEL_FAKE_SET(DapiDOSet16)
KEL_FAKE_SET(DapiDOSet32)
KEL_FAKE_SET(DapiADSetMode)
KEL_FAKE_SET(DapiDASetMode)
KEL_FAKE_SET(DapiDASet)
KEL_FAKE_EXPORT U DapiADGet(U h, U ch) {
  Call("DapiADGet %u %u", h, ch);
  return static_cast<U>(Num("ad", 0));
}
KEL_FAKE_EXPORT float DapiADGetVolt(U h, U ch) {
  Call("DapiADGetVolt %u %u", h, ch);
  return std::strtof(Text("advolt", "0").c_str(), nullptr);
}
KEL_FAKE_EXPORT float DapiADGetmA(U h, U ch) {
  Call("DapiADGetmA %u %u", h, ch);
  return std::strtof(Text("adma", "0").c_str(), nullptr);
}
KEL_FAKE_EXPORT void DapiDASetVolt(U h, U ch, float v) { Call("DapiDASetVolt %u %u %g", h, ch, static_cast<double>(v)); }
KEL_FAKE_EXPORT void DapiDASetmA(U h, U ch, float v) { Call("DapiDASetmA %u %u %g", h, ch, static_cast<double>(v)); }
KEL_FAKE_EXPORT void DapiSpecialCommand(U h, U cmd, U p1, U p2, U p3) {
  Call("DapiSpecialCommand %u %u %u %u %u", h, cmd, p1, p2, p3);
}
