#pragma once
// Magnitude comparators with cascade inputs (4 and 8 bit) and full adders (2, 4 and 8 bit) on
// unsigned numbers given bit by bit; bit i weighs 2^i. They write every output in every step.
#include <string>

#include "core/GrundBT.h"
#include "core/StepPlan.h"

namespace digital {
// Inputs first .. first+bits-1 as an unsigned number, bit i weighing 2^i. P: a component,
// or the pin access of a step kernel (core/StepPlan.h).
template <class P>
unsigned Number(const P& b, int first, int bits) {
  unsigned v = 0;
  for (int i = 0; i < bits; ++i)
    if (b.GetInputBool(first + i)) v |= 1u << i;
  return v;
}
// Inputs A0..A(n-1), B0..B(n-1), "A<B", "A>B", "A=B"; outputs "A=B", "A>B", "A<B".
template <class P>
void ComparatorCalculate(P& b, int bits) {
  enum { outEq = 0, outGt = 1, outLt = 2 };
  unsigned a = Number(b, 0, bits), bb = Number(b, bits, bits);
  bool lt = b.GetInputBool(2 * bits), gt = b.GetInputBool(2 * bits + 1), eq = b.GetInputBool(2 * bits + 2);
  for (int i = 0; i < 3; ++i) b.SetOutputBool(i, false);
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

void ComparatorNamePins(TIOBauteil& b, int bits, bool inputs);
// Inputs A0..A(n-1), B0..B(n-1), C0; outputs Cn, S(n-1) .. S0.
template <class P>
void AdderCalculate(P& b, int bits) {
  unsigned sum = Number(b, 0, bits) + Number(b, bits, bits) + (b.GetInputBool(2 * bits) ? 1u : 0u);
  // Output 0 is the carry, output i >= 1 the sum bit n - i: written from S0 up to the carry.
  for (int i = 0; i < bits; ++i) b.SetOutputBool(bits - i, (sum >> i) & 1u);
  b.SetOutputBool(0, (sum >> bits) & 1u);
}

void AdderNamePins(TIOBauteil& b, int bits, bool inputs);
void AllOutputsLow(TIOBauteil& b);
void InitArith(TIOBauteil& b, int inputs, int outputs, std::string prefix, int helpContext);
}  // namespace digital

#define KEL_ARITH_CLASS(T)                                       \
  class T : public TGrundBT {                                    \
    KEL_CLASS(T)                                                 \
                                                                 \
   public:                                                       \
    T();                                                         \
    void Paint(Canvas& c) override;                              \
    void readFromStream(TReader& r, int fileVersion) override;   \
    void Calculate() override;                                   \
    bool StepKernel(TStepKernel& k) const override;              \
    void SimStart() override { digital::AllOutputsLow(*this); }  \
    void NameInputs() override;                                  \
    void NameOutputs() override;                                 \
    std::string BiboName() const override;                       \
  };

KEL_ARITH_CLASS(TBTVGL8)
KEL_ARITH_CLASS(TBTVGL4)
KEL_ARITH_CLASS(TBTADD8)
KEL_ARITH_CLASS(TBTADD4)
KEL_ARITH_CLASS(TBTADD2)

#undef KEL_ARITH_CLASS
