#include "components/digital/Arith.h"
#include "components/digital/DigitalCommon.h"

namespace digital {

namespace {
unsigned Number(const TIOBauteil& b, int first, int bits) {
  unsigned v = 0;
  for (int i = 0; i < bits; ++i)
    if (b.GetInputBool(first + i)) v |= 1u << i;
  return v;
}
}  // namespace

void InitArith(TIOBauteil& b, int inputs, int outputs, std::string prefix, int helpContext) {
  b.SetInputCount(inputs);
  b.SetOutputCount(outputs);
  b.Prefix = std::move(prefix);
  b.HasOptions = false;
  b.HelpContext = helpContext;
}

void AllOutputsLow(TIOBauteil& b) {
  for (int i = 0, n = b.OutputCount(); i < n; ++i) b.SetOutputBool(i, false);
}

void ComparatorCalculate(TIOBauteil& b, int bits) {
  enum { outEq = 0, outGt = 1, outLt = 2 };
  unsigned a = Number(b, 0, bits), bb = Number(b, bits, bits);
  bool lt = b.GetInputBool(2 * bits), gt = b.GetInputBool(2 * bits + 1), eq = b.GetInputBool(2 * bits + 2);
  AllOutputsLow(b);
  if (a < bb) b.SetOutputBool(outLt, true);
  if (a > bb) b.SetOutputBool(outGt, true);
  if (a != bb) return;
  // Equal numbers: the cascade inputs of the less significant stage decide.
  if (eq || (!gt && !lt))
    b.SetOutputBool(outEq, true);
  else if (gt)
    b.SetOutputBool(outGt, true);
  else
    b.SetOutputBool(outLt, true);
}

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
    NamePins(b.Outputs(), {"A=B", "A>B", "A<B"});
  }
}

void AdderCalculate(TIOBauteil& b, int bits) {
  unsigned sum = Number(b, 0, bits) + Number(b, bits, bits) + (b.GetInputBool(2 * bits) ? 1u : 0u);
  // Output 0 is the carry, output i >= 1 the sum bit n - i: written from S0 up to the carry.
  for (int i = 0; i < bits; ++i) b.SetOutputBool(bits - i, (sum >> i) & 1u);
  b.SetOutputBool(0, (sum >> bits) & 1u);
}

void AdderNamePins(TIOBauteil& b, int bits, bool inputs) {
  if (inputs) {
    auto& pins = b.Inputs();
    for (int k = 0; k < static_cast<int>(pins.size()); ++k) {
      std::string name = k < bits ? "A" + std::to_string(k) : k < 2 * bits ? "B" + std::to_string(k - bits) : "C0";
      pins[static_cast<std::size_t>(k)].SetName(name);
    }
  } else {
    auto& pins = b.Outputs();
    for (int i = 0; i < static_cast<int>(pins.size()); ++i)
      pins[static_cast<std::size_t>(i)].SetName(i == 0 ? "C" + std::to_string(bits) : "S" + std::to_string(bits - i));
  }
}

}  // namespace digital
