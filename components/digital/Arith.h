#pragma once
// Magnitude comparators with cascade inputs (4 and 8 bit) and full adders (2, 4 and 8 bit) on
// unsigned numbers given bit by bit; bit i weighs 2^i. They write every output in every step.
#include <string>

#include "core/GrundBT.h"

namespace digital {
// Inputs A0..A(n-1), B0..B(n-1), "A<B", "A>B", "A=B"; outputs "A=B", "A>B", "A<B".
void ComparatorCalculate(TIOBauteil& b, int bits);
void ComparatorNamePins(TIOBauteil& b, int bits, bool inputs);
// Inputs A0..A(n-1), B0..B(n-1), C0; outputs Cn, S(n-1) .. S0.
void AdderCalculate(TIOBauteil& b, int bits);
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
