// The stream records of the analog components: the first byte picks the class, the rest is read
// as its record. A damaged record must end in StreamError, never in a read past the bytes or a
// component that steps on pins it does not have.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Iobt.h"
#include "core/Registry.h"
#include "core/Stream.h"

namespace {
const char* const kClasses[] = {
    "TBTAdd",     "TBTSub",          "TBTMul",         "TBTDiv",         "TBTOffset",      "TBTGain",
    "TBTVerstaerker", "TBTLimiter",  "TBTRangeCheck",  "TBTTrigger",     "TBTAnalogVgl",   "TBTSysDate",
    "TBTSysTime", "TBTFest",         "TBTPolynom",     "TBTMath",        "TBTDAC",         "TBTADC",
    "TBTRelais_2", "TBTRelais",      "TBTSample",      "TBT_AnalogDelay", "TBT_Inkretment", "TBTAnalogMux",
    "TBTAnalogDemux", "TBT_2_Punkt_Regler", "TBT_Totzone", "TBT_Spiel"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t n = sizeof(kClasses) / sizeof(kClasses[0]);
  std::unique_ptr<TBauteil> obj = CreateBauteil(kClasses[data[0] % n]);
  auto* b = dynamic_cast<TIOBauteil*>(obj.get());
  if (!b) __builtin_trap();
  ByteBuffer rec(data + 1, data + size);
  try {
    TReader r(rec, 44);
    b->readFromStream(r, 44);
  } catch (const StreamError&) {
    return 0;
  }
  // A record that was taken must step without touching pins the component lacks.
  b->SimStart();
  b->Calculate();
  b->Calculate();
  return 0;
}
