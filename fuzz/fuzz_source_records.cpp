// The stream records of the formula, source, correction table, sampler, data recorder and file
// components: the first byte picks the class, the rest is read as its record. A damaged record
// must end in StreamError, never in a read past the bytes or a component whose step touches
// pins it does not have. Only the classes that touch no file are stepped: the others would
// write where the damaged record points.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Iobt.h"
#include "core/Registry.h"
#include "core/Stream.h"

namespace {
struct Entry {
  const char* cls;
  bool step;
};
const Entry kClasses[] = {
    {"TBTFormel", true},           {"TBTVcc", true},          {"TBTRandom", true},          {"TBTRampenGenerator", true},
    {"TBTPulse", true},            {"TBTFktGenerator", true}, {"TBTKorrekturtabelle", true}, {"TBTSampler", false},
    {"TBTMesswertRecorder", false}, {"TBTFileReadLine", false}, {"TBTFileWrite", false},     {"TBTFileRead", false}};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Entry& e = kClasses[data[0] % (sizeof(kClasses) / sizeof(kClasses[0]))];
  std::unique_ptr<TBauteil> obj = CreateBauteil(e.cls);
  auto* b = dynamic_cast<TIOBauteil*>(obj.get());
  if (!b) __builtin_trap();
  ByteBuffer rec(data + 1, data + size);
  try {
    TReader r(rec, 44);
    b->readFromStream(r, 44);
  } catch (const StreamError&) {
    return 0;
  }
  (void)b->GetHinweistext();
  if (!e.step) return 0;
  for (int k = 0; k < 6; ++k) {
    if (k == 0) b->SimStart();
    b->Calculate();
  }
  return 0;
}
