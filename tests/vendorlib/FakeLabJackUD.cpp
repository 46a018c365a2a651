// A fake of the LabJack UD library. OpenLabJack hands out the handle of script key "handle"
// (default 7); GetResult and eGet answer "r.<io type>.<channel>" (default 0). Every call is
// logged with its arguments, values in the shortest form ("%g").
#include "FakeKit.h"

using namespace fakekit;
using I = std::int32_t;

namespace {
double Answer(I ioType, I channel) {
  const std::string v = Text("r." + std::to_string(ioType) + "." + std::to_string(channel), "0");
  return std::strtod(v.c_str(), nullptr);
}
}  // namespace

KEL_FAKE_EXPORT I OpenLabJack(I type, I connection, const char* address, I firstFound, I* handle) {
  Call("OpenLabJack %d %d %s %d", type, connection, address ? address : "(null)", firstFound);
  *handle = static_cast<I>(Num("handle", 7));
  return 0;
}
KEL_FAKE_EXPORT I ePut(I h, I ioType, I channel, double value, I x1) {
  Call("ePut %d %d %d %g %d", h, ioType, channel, value, x1);
  return 0;
}
KEL_FAKE_EXPORT I eGet(I h, I ioType, I channel, double* value, I x1) {
  Call("eGet %d %d %d %g %d", h, ioType, channel, value ? *value : -1.0, x1);
  if (value) *value = Answer(ioType, channel);
  return 0;
}
KEL_FAKE_EXPORT I AddRequest(I h, I ioType, I channel, double value, I x1, double userData) {
  Call("AddRequest %d %d %d %g %d %g", h, ioType, channel, value, x1, userData);
  return 0;
}
KEL_FAKE_EXPORT I GoOne(I h) {
  Call("GoOne %d", h);
  return 0;
}
KEL_FAKE_EXPORT I GetResult(I h, I ioType, I channel, double* value) {
  Call("GetResult %d %d %d", h, ioType, channel);
  *value = Answer(ioType, channel);
  return 0;
}
