#pragma once
// The run data of one pin, kept by the top board in compact lists in step order.
#include "core/Stream.h"

struct RunInput {
  const Value* slot = nullptr;  // the numeric source's value; nullptr: read through the pin
  bool inverted = false;
};
struct RunOutput {
  Value* slot = nullptr;
  bool inverted = false;
  bool single = false;  // the only output on its net: no partners to combine
};
