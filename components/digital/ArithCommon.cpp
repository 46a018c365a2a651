/*
 * Sets up the comparator and adder components, drives their outputs low at the start of a run and
 * names their pins. The arithmetic itself is in the templates of Arith.h, which address pins
 * purely by index. The names given here must therefore follow the same index layout, or a pin's
 * label would no longer tell which bit it carries.
 */
#include "components/digital/Arith.h"
#include "components/digital/DigitalCommon.h"

namespace digital {


// The counts have to fit the Calculate templates: n bits take 2n + 3 inputs and 3 outputs for a
// comparator, 2n + 1 inputs and n + 1 outputs for an adder. For 4 bits that is 11 and 3, or 9 and
// 5.
void InitArith(TIOBauteil& b, int inputs, int outputs, std::string prefix, int helpContext) {
  b.SetInputCount(inputs);
  b.SetOutputCount(outputs);
  b.Prefix = std::move(prefix);
  b.HasOptions = false;
  b.HelpContext = helpContext;
}

// Serves as SimStart of the arithmetic classes. "A=B" goes low too, although equal inputs raise it
// as soon as Calculate runs.
void AllOutputsLow(TIOBauteil& b) {
  for (int i = 0, n = b.OutputCount(); i < n; ++i) b.SetOutputBool(i, false);
}


// With bits = 4, inputs 0-3 become A0-A3, 4-7 B0-B3, and 8, 9, 10 the cascade inputs "A<B", "A>B",
// "A=B".
void ComparatorNamePins(TIOBauteil& b, int bits, bool inputs) {
  if (inputs) {
    auto& pins = b.Inputs();
    for (int k = 0; k < static_cast<int>(pins.size()); ++k) {
      std::string name;
      if (k < bits)
        name = "A" + std::to_string(k);
      else if (k < 2 * bits)
        name = "B" + std::to_string(k - bits);
      else
        name = k == 2 * bits ? "A<B" : k == 2 * bits + 1 ? "A>B" : "A=B";
      pins[static_cast<std::size_t>(k)].SetName(name);
    }
  } else {
    // The order is the reverse of the cascade inputs and must match outEq, outGt and outLt in
    // ComparatorCalculate.
    NamePins(b.Outputs(), {"A=B", "A>B", "A<B"});
  }
}


// With bits = 4, inputs 0-3 are A0-A3, 4-7 B0-B3, and 8 is the carry input C0, which
// AdderCalculate reads at 2 * bits.
void AdderNamePins(TIOBauteil& b, int bits, bool inputs) {
  if (inputs) {
    auto& pins = b.Inputs();
    for (int k = 0; k < static_cast<int>(pins.size()); ++k) {
      std::string name = k < bits ? "A" + std::to_string(k) : k < 2 * bits ? "B" + std::to_string(k - bits) : "C0";
      pins[static_cast<std::size_t>(k)].SetName(name);
    }
  } else {
    // The outputs run from the highest weight down, so 4 bits give C4, S3, S2, S1, S0, matching
    // the index bits - i that AdderCalculate writes.
    auto& pins = b.Outputs();
    for (int i = 0; i < static_cast<int>(pins.size()); ++i)
      pins[static_cast<std::size_t>(i)].SetName(i == 0 ? "C" + std::to_string(bits) : "S" + std::to_string(bits - i));
  }
}

}  // namespace digital
