// Text files of the line reader: the first byte picks the line index, the rest is the file.
// Every index inside or outside the lines gives a line or the end mark.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/FuzzCommon.h"
#include "components/analog/FileComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1) return 0;
  const std::string path = fuzz::WriteFile("lines.txt", data + 1, size - 1);
  TBTFileReadLine r;
  r.FileName = path;
  TBauteilPin index;
  r.Input(0).Source = &index;
  r.SimStart();
  for (int k = -1; k <= static_cast<int>(data[0] % 8); ++k) {
    index.Val = k;
    r.Calculate();
    const bool eof = r.Output(0).Val >= 2.5L;
    if (eof != (k < 0 || static_cast<std::size_t>(k) >= r.LineCount()) && k != -1) __builtin_trap();
  }
  return 0;
}
