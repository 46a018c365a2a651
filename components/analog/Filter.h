#pragma once
// The smoothing filter that the PD and PID controllers, the DT1 element and the differentiator
// put in front of their derivative: four equal first-order lags in a row, stepped on real
// elapsed time so that its corner frequency does not depend on the step rate. Off by default,
// when it passes its input through unchanged.
#include <cstdint>
#include <string>

#include "core/Iobt.h"

class TPropRows;
class TReader;
class TWriter;

class TFilter {
 public:
  static constexpr int kCells = 8;
  static constexpr Value kLimit = 1e20L;

  // One step: the output of the last stage, or x itself while the filter is off (then nothing
  // changes, not even the time reference).
  Value Calc(Value x);
  // The time measurement starts now; the first StageCount cells (at most all of them) clear.
  void Reset();
  void writeToStream(TWriter& w) const;
  void readFromStream(TReader& r);

  std::int32_t Kind = 1;  // kept, not interpreted
  bool Enabled = false;
  Value Omega = 62.83185307179586476925L;  // rad/s: 10 Hz
  Value Cells[kCells + 1] = {};            // cells 1..8; the step uses 1..4, cell 0 is not used
  std::int64_t Reference = 0;
  std::uint8_t Reserved = 0;               // kept, not interpreted
  std::int32_t StageCount = 4;             // as stored; Reset never goes beyond the cells
};

// The "Filter" section of an owner's options dialog: header, enable box, corner frequency in
// Hz. The frequency is taken back from its text whatever the dialog's result, as the owners'
// other values are.
class TFilterSection {
 public:
  void Add(TPropRows& rows, TFilter& f);
  void Apply(TFilter& f) const;

 private:
  std::string text_;
};
