// The stream records of the control elements (controllers, transfer elements, integrator,
// differentiator, mean value): the first byte picks the class, the rest is read as its record.
// A damaged record must end in StreamError, never in a read past the bytes, and a record that
// was taken must step and tick without touching pins the component lacks or cells beyond its
// ring and filter.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Iobt.h"
#include "core/Registry.h"
#include "core/Stream.h"

namespace {
const char* const kClasses[] = {"TBT_P_Regler", "TBT_PI_Regler", "TBT_PD_Regler",  "TBT_PID_Regler",
                                "TBTPT1",       "TBTPT2",        "TBTDT1",         "TBTIntegrierer",
                                "TBTDifferenzierer", "TBTMittelwert"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t n = sizeof(kClasses) / sizeof(kClasses[0]);
  std::unique_ptr<TBauteil> obj = CreateBauteil(kClasses[data[0] % n]);
  auto* b = dynamic_cast<TIOBauteil*>(obj.get());
  if (!b) __builtin_trap();
  // The second byte picks the file version, so the older shapes are reached as well.
  const int version = data[1] % 45;
  ByteBuffer rec(data + 2, data + size);
  try {
    TReader r(rec, version);
    b->readFromStream(r, version);
  } catch (const StreamError&) {
    return 0;
  }
  b->SimStart();
  for (int i = 0; i < 3; ++i) {
    b->Calculate();
    b->TimerTick();
  }
  b->SimStop();
  return 0;
}
