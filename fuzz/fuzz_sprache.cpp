// "SPRACHE.INI", the language choice read at start.
#include <cstddef>
#include <cstdint>

#include "core/Translator.h"
#include "fuzz/common/FuzzCommon.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // No byte is split off as a command, so size 0 needs no early return; the reader gets only the
  // folder.
  fuzz::WriteFile("SPRACHE.INI", data, size);
  (void)ReadSpracheIni(fuzz::Dir());
  return 0;
}
