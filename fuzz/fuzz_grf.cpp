// The recorder file reader: any bytes, loaded into a Y(t) recorder through its own open path
// (no user interface is registered, so its error box answers by itself).
// A file it takes must give the same file again when written back and read once more; a file
// it refuses must leave the recorder as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/FuzzCommon.h"
#include "panel/graph/GraphFile.h"
#include "panel/instruments/FP_Graf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  const std::string text(reinterpret_cast<const char*>(data), size);
  bool parsed = true;
  try {
    const TGraphFileData d = ReadGraphFile(text);
    const std::string again = WriteGraphFile(d);
    if (WriteGraphFile(ReadGraphFile(again)) != again) __builtin_trap();
  } catch (const GraphFileError&) {
    parsed = false;
  }
  TFPGraf recorder;
  const std::string before = WriteGraphFile(recorder.FileData());
  const bool loaded = recorder.LoadGraphFile(fuzz::WriteFile("input.GRF", data, size));
  if (loaded != parsed) __builtin_trap();
  if (!loaded && WriteGraphFile(recorder.FileData()) != before) __builtin_trap();
  for (TKurve* k : recorder.Graf()->Kurven) k->Points.clear();
  return 0;
}
