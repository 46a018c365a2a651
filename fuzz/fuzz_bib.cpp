// Library files (".bib") come from anywhere: the reader must reject every damaged one with its
// error and never crash, hang or allocate by a stored count.
#include <cstddef>
#include <cstdint>

#include "core/Bibo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TBibo strip;
  strip.SetWidthPx(160);
  try {
    strip.ReadFromStream(ByteBuffer(data, data + size));
    // What was read must also lay out and write again.
    std::vector<TBauteil*> entries;
    for (auto& e : strip.Entries) entries.push_back(e.get());
    (void)WriteBiboFile(entries);
  } catch (const EBiboError&) {
  }
  return 0;
}
