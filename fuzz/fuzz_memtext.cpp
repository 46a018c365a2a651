// The memory text file reader of ROM and RAM: any bytes, read into memories of every size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "components/digital/MemText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::vector<std::uint8_t> memory(65536);
  const char* text = reinterpret_cast<const char*>(data);
  // The first byte picks the memory size, so that short and long memories are both reached.
  int k = size ? 8 + data[0] % 9 : 8;
  int taken = memtext::Parse(text, size, memory.data(), 1 << k);
  if (taken < 0 || taken > (1 << k)) __builtin_trap();
  return 0;
}
