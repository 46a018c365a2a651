#pragma once
// What a fuzzed library or device answers: the input's bytes taken in turn, zeros once they run
// out, so every call the code makes gets an answer and the run never depends on the input's
// length matching the calls.
#include <cstdint>
#include <cstring>

#include "platform/Clock.h"

namespace fuzz {

struct Answers {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0, pos = 0;
  bool More() const { return pos < size; }
  std::uint8_t Byte() { return pos < size ? data[pos++] : 0; }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32() {
    const std::uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  // What the circuit puts on a pin: a byte's value scaled, and now and then not a number or an
  // infinity of either sign, which no device may turn into an undefined integer.
  double PinValue(double scale = 1) {
    const std::uint8_t b = Byte();
    switch (b % 16) {
      case 13: return __builtin_nan("");
      case 14: return __builtin_inf();
      case 15: return -__builtin_inf();
      default: return static_cast<double>(static_cast<std::int8_t>(b)) * scale;
    }
  }
  double F64() {
    std::uint64_t bits = U32();
    bits |= static_cast<std::uint64_t>(U32()) << 32;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
};

// Every wait of a step ends at once: each read of the clock is a second later.
struct LeapingClock : ClockSource {
  std::int64_t now = 0;
  std::int64_t Counter() override { return now += 1000000; }
  std::int64_t Frequency() override { return 1000000; }
};

}  // namespace fuzz
