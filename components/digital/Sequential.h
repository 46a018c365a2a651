#pragma once
// What the counters, registers and shift registers share: data inputs read as a binary number
// and outputs written from the bits of one, the highest bit on the first of them.
#include <cstdint>

#include "core/Iobt.h"

namespace digital {
// Inputs first .. first+bits-1 read as levels, input first the lowest bit.
std::uint32_t ReadBits(const TIOBauteil& b, int first, int bits);
// Output first+j shows bit bits-1-j of value.
void WriteBitsHighFirst(TIOBauteil& b, int first, int bits, std::uint32_t value);
}  // namespace digital
