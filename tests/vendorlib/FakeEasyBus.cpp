// A fake of the EasyBus driver. EBTransmit logs its request and answers from the script keys
// "out.pri", "out.val", "out.int" (the values stay as passed when a key is not set). The test
// may hold transfers: KelFakeHold(1) makes EBTransmit wait until KelFakeRelease; KelFakeWaitEntered
// returns once a held EBTransmit is inside, KelFakeWaitIdle once none is. EBCloseCom logs "EBCloseCom during transfer" when it is
// called while an EBTransmit is still inside.
#include <condition_variable>
#include <mutex>

#include "FakeKit.h"

using namespace fakekit;

namespace {
std::mutex gM;
std::condition_variable gCv;
bool gHold = false, gInside = false;
}  // namespace

KEL_FAKE_EXPORT void KelFakeHold(int on) {
  std::lock_guard<std::mutex> l(gM);
  gHold = on != 0;
  gCv.notify_all();
}
KEL_FAKE_EXPORT void KelFakeRelease() { KelFakeHold(0); }
KEL_FAKE_EXPORT void KelFakeWaitEntered() {
  std::unique_lock<std::mutex> l(gM);
  gCv.wait(l, [] { return gInside; });
}
// Returns once no EBTransmit is inside any more, so the test reads the log only after the
// driver's threads have written it.
KEL_FAKE_EXPORT void KelFakeWaitIdle() {
  std::unique_lock<std::mutex> l(gM);
  gCv.wait(l, [] { return !gInside; });
}

KEL_FAKE_EXPORT std::int32_t EBOpenCom(std::int32_t com, std::int32_t baud, std::int32_t converter) {
  std::lock_guard<std::mutex> l(gM);
  Call("EBOpenCom %d %d %d", com, baud, converter);
  return 0;
}

KEL_FAKE_EXPORT std::int32_t EBTransmit(std::int32_t address, std::int32_t function, std::int32_t* pri, double* val,
                                        std::int32_t* integer) {
  std::unique_lock<std::mutex> l(gM);
  Call("EBTransmit %d %d %d %g %d", address, function, *pri, *val, *integer);
  gInside = true;
  gCv.notify_all();
  gCv.wait(l, [] { return !gHold; });
  if (Has("out.pri")) *pri = static_cast<std::int32_t>(Num("out.pri", 0));
  if (Has("out.val")) *val = std::strtod(Text("out.val").c_str(), nullptr);
  if (Has("out.int")) *integer = static_cast<std::int32_t>(Num("out.int", 0));
  Call("EBTransmit end");
  gInside = false;
  gCv.notify_all();
  return 0;
}

KEL_FAKE_EXPORT std::int32_t EBCloseCom() {
  std::lock_guard<std::mutex> l(gM);
  Call(gInside ? "EBCloseCom during transfer" : "EBCloseCom");
  return 0;
}

KEL_FAKE_EXPORT std::int32_t GetType() { return 0; }
KEL_FAKE_EXPORT std::int32_t GetUnit() { return 0; }
