#pragma once
// What the counters, registers and shift registers share: data inputs read as a binary number
// and outputs written from the bits of one, the highest bit on the first of them. P: a
// component, or the pin access of a step kernel (core/StepPlan.h).
#include <cstdint>

#include "core/Iobt.h"

namespace digital {
// Inputs first .. first+bits-1 read as levels, input first the lowest bit.
template <class P>
std::uint32_t ReadBits(const P& b, int first, int bits) {
  std::uint32_t v = 0;
  for (int k = 0; k < bits; ++k)
    if (b.GetInputBool(first + k)) v |= 1u << k;
  return v;
}
// Output first+j shows bit bits-1-j of value.
template <class P>
void WriteBitsHighFirst(P& b, int first, int bits, std::uint32_t value) {
  for (int j = 0; j < bits; ++j) b.SetOutputBool(first + j, (value >> (bits - 1 - j) & 1u) != 0);
}
}  // namespace digital
