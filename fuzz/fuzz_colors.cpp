// "Settings\Colors.dat", the colour dialog's custom colours, read as the colour picker reads it
// before it opens.
#include <cstddef>
#include <cstdint>

#include "fuzz/common/FuzzCommon.h"
#include "platform/Files.h"
#include "platform/qt/PickColor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = CustomColorsFile();
  files::WriteAllAtomic(path, std::vector<std::uint8_t>(data, data + size));
  auto colours = LoadCustomColors();
  if (colours) (void)SaveCustomColors(*colours);
  return 0;
}
