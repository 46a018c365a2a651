// A fake of the K8061 board library. Script keys: "analog" (eight values ReadAllAnalog puts
// into the buffer, ";"-separated), "digital" (ReadAllDigital). Every call is logged with its
// arguments in decimal, buffers as their eight values.
#include "FakeKit.h"

using namespace fakekit;
using I = std::int32_t;

KEL_FAKE_EXPORT I OpenDevice() {
  Call("OpenDevice");
  return 0;
}
KEL_FAKE_EXPORT I CloseDevices() {
  Call("CloseDevices");
  return 0;
}
KEL_FAKE_EXPORT I ReadAllAnalog(I card, I* buffer) {
  Call("ReadAllAnalog %d", card);
  std::string v = Text("analog");
  for (int i = 0; i < 8; ++i) {
    buffer[i] = static_cast<I>(std::strtol(v.c_str(), nullptr, 0));
    const std::size_t semi = v.find(';');
    v = semi == std::string::npos ? "0" : v.substr(semi + 1);
  }
  return 0;
}
KEL_FAKE_EXPORT I ReadAllDigital(I card) {
  Call("ReadAllDigital %d", card);
  return static_cast<I>(Num("digital", 0));
}
KEL_FAKE_EXPORT I OutputAllAnalog(I card, I* b) {
  Call("OutputAllAnalog %d %d %d %d %d %d %d %d %d", card, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
  return 0;
}
KEL_FAKE_EXPORT I OutputAllDigital(I card, I m) {
  Call("OutputAllDigital %d %d", card, m);
  return 0;
}
KEL_FAKE_EXPORT I OutputPWM(I card, I r) {
  Call("OutputPWM %d %d", card, r);
  return 0;
}
