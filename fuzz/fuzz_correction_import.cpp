// Correction table text files: the import either takes the file, leaving a list of at least two
// points, or refuses it with a reason and leaves the list as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "components/analog/CorrectionTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  TKorrekturwerte list;
  list.Add(5, 7);
  const auto before = list.Points();
  std::string error;
  if (KorrekturImport(bytes, list, error)) {
    if (list.Count() < 2 || !error.empty()) __builtin_trap();
    for (Value x : {-1e300L, 0.0L, 0.5L, 1e300L}) (void)list.Interpolate(x);
  } else if (error.empty() || list.Points() != before) {
    __builtin_trap();
  }
  return 0;
}
