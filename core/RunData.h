#pragma once
// The run data of one pin, kept by the top board in compact lists in step order.
//
// Beside every output's exact value the run keeps one byte per output: bit 0 is 1 while the
// value counts as high (at least 2.5). The step plan's kernels read levels from these bytes and
// write only them, with bit 1 set: the exact value is then 0.0 or 5.0 by bit 0, and the slot
// holds an older one. Every other write sets the slot and clears bit 1. So the exact value is
// made where it is read (RunValue): by a component without a kernel, a display, the values
// file, a test point, the hint; the kernels never write 16 bytes for a 1-bit result.
#include <cstdint>

#include "core/Stream.h"

inline constexpr Value kRunLevels[2] = {0.0L, 5.0L};
constexpr std::uint8_t kLevelOnly = 2;  // the level byte's mark: the slot is out of date

inline Value RunValue(const Value* slot, std::uint8_t level) {
  return (level & kLevelOnly) ? kRunLevels[level & 1u] : *slot;
}

struct RunInput {
  const Value* slot = nullptr;  // the numeric source's value; nullptr: read through the pin
  const std::uint8_t* level = nullptr;  // the source's level byte
  bool inverted = false;
  Value Read() const { return RunValue(slot, *level); }
  bool High() const { return (*level & 1u) != 0; }
};
// The state of an edge-triggered D flip-flop. During a run it lives in the top board's
// EdgeStore, in step order, so that the step plan reads it from one compact array and not from
// components spread over the heap (at 100,000 components each of those reads missed the cache).
struct TEdgeState {
  bool master = false;     // D at the last rising edge
  bool prevClock = false;  // carried from run to run
  bool q = false;
  // The step plan's own: its kernel has written the outputs since the plan was compiled, so
  // they follow Q and may be written every step (see core/StepPlan.cpp).
  bool written = false;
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
