/*
 * Converts between pins and a binary number: reading takes the first input as bit 0, writing puts
 * the highest bit on the first output.
 */
#include "components/digital/Sequential.h"

namespace digital {

std::uint32_t ReadBits(const TIOBauteil& b, int first, int bits) {
  std::uint32_t v = 0;
  for (int k = 0; k < bits; ++k)
    if (b.GetInputBool(first + k)) v |= 1u << k;
  return v;
}

void WriteBitsHighFirst(TIOBauteil& b, int first, int bits, std::uint32_t value) {
  for (int j = 0; j < bits; ++j) b.SetOutputBool(first + j, (value >> (bits - 1 - j) & 1u) != 0);
}

}  // namespace digital
