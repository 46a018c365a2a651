#pragma once
// The run data of one pin, kept by the top board in compact lists in step order.
//
// Beside every output's exact value the run keeps one byte per output: 1 while the value
// counts as high (at least 2.5), else 0. Every write keeps the two together, so the step
// plan's kernels read logic levels from bytes and the exact value stays what every other
// reader sees.
#include <cstdint>

#include "core/Stream.h"

struct RunInput {
  const Value* slot = nullptr;  // the numeric source's value; nullptr: read through the pin
  bool inverted = false;
};
struct RunOutput {
  Value* slot = nullptr;
  std::uint8_t* level = nullptr;  // the slot's high byte
  bool inverted = false;
  bool single = false;  // the only output on its net: no partners to combine
};

// Counts the changes to a running board's links that a compiled step plan bakes in (an
// inversion, a source set by hand, a component's pin counts); a plan older than the count is
// compiled again before it runs on.
extern std::uint64_t RunLinkEdits;
