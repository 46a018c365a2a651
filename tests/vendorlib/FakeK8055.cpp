// A fake of the K8055 board library. Script keys: "analog1", "analog2" (the values
// ReadAllAnalog hands back), "digital" (ReadAllDigital), "counter1", "counter2" (ReadCounter).
// Every call is logged with its arguments in decimal. KEL_FAKE_OMIT_RESETCOUNTER builds it
// without "ResetCounter".
#include "FakeKit.h"

using namespace fakekit;
using I = std::int32_t;

KEL_FAKE_EXPORT I OpenDevice(I card) {
  Call("OpenDevice %d", card);
  return card;
}
KEL_FAKE_EXPORT I CloseDevice() {
  Call("CloseDevice");
  return 0;
}
KEL_FAKE_EXPORT I ReadAllAnalog(I* d1, I* d2) {
  Call("ReadAllAnalog");
  *d1 = static_cast<I>(Num("analog1", 0));
  *d2 = static_cast<I>(Num("analog2", 0));
  return 0;
}
KEL_FAKE_EXPORT I ReadAllDigital() {
  Call("ReadAllDigital");
  return static_cast<I>(Num("digital", 0));
}
KEL_FAKE_EXPORT I OutputAllAnalog(I a, I b) {
  Call("OutputAllAnalog %d %d", a, b);
  return 0;
}
KEL_FAKE_EXPORT I WriteAllDigital(I m) {
  Call("WriteAllDigital %d", m);
  return 0;
}
KEL_FAKE_EXPORT I ReadCounter(I n) {
  Call("ReadCounter %d", n);
  return static_cast<I>(Num("counter" + std::to_string(n), 0));
}
#ifndef KEL_FAKE_OMIT_RESETCOUNTER
KEL_FAKE_EXPORT I ResetCounter(I n) {
  Call("ResetCounter %d", n);
  return 0;
}
#endif
KEL_FAKE_EXPORT I SetCounterDebounceTime(I n, I t) {
  Call("SetCounterDebounceTime %d %d", n, t);
  return 0;
}
