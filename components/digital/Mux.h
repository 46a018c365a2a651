#pragma once
// Demultiplexers (1-of-n with enable) for 2, 4, 8 and 16 outputs and multiplexers for 2, 4, 8
// and 16 data inputs with a true and an inverted output. Select inputs form a number in which
// S0 weighs 1; EN enables while it reads high (open inputs read high, so an unwired one is
// enabled and selects the highest channel).
#include <string>

#include "core/GrundBT.h"
#include "core/StepPlan.h"

namespace digital {
// The select inputs as a number, S0 weighing 1. P: a component, or the pin access of a step
// kernel (core/StepPlan.h).
template <class P>
int Selection(const P& b, int selects) {
  int sel = 0;
  for (int j = 0; j < selects; ++j)
    if (b.GetInputBool(1 + j)) sel |= 1 << j;
  return sel;
}
// Inputs EN, S0..S(selects-1); n outputs, Q(n-1) first down to Q0 last. Writes only when the
// selection changes.
template <class P>
void DemuxCalculate(P& b, int n, int selects, int& lastSelection) {
  bool en = b.GetInputBool(0);
  int sel = Selection(b, selects);  // read whatever EN says: all inputs are read each step
  if (!en) sel = -1;
  if (sel == lastSelection) return;
  // Output "Qi" is output n-1-i.
  for (int i = 0; i < n; ++i) b.SetOutputBool(n - 1 - i, sel == i);
  lastSelection = sel;
}

void DemuxSimStart(TIOBauteil& b, int& lastSelection);
void DemuxNamePins(TIOBauteil& b, int selects, bool inputs);
// Inputs EN, S0..S(selects-1), D0..D(2^selects - 1); outputs /Q, Q. Writes every step.
template <class P>
void MuxCalculate(P& b, int selects) {
  if (b.GetInputBool(0)) {
    bool level = b.GetInputBool(1 + selects + Selection(b, selects));
    b.SetOutputBool(1, level);
    b.SetOutputBool(0, !level);
  } else {
    b.SetOutputBool(1, false);
    b.SetOutputBool(0, true);
  }
}

void MuxSimStart(TIOBauteil& b);
void MuxNamePins(TIOBauteil& b, int selects, bool inputs);
// Constructor settings shared by the eight classes.
void InitSelector(TIOBauteil& b, int inputs, int outputs, const char* prefix);
}  // namespace digital

// The eight classes differ only in size, names and texts.
#define KEL_SELECTOR_MEMBERS(T)                                 \
  KEL_CLASS(T)                                                  \
                                                                \
 public:                                                        \
  T();                                                          \
  void Paint(Canvas& c) override;                               \
  void readFromStream(TReader& r, int fileVersion) override;    \
  void Calculate() override;                                    \
  bool StepKernel(TStepKernel& k) const override;               \
  void SimStart() override;                                     \
  void NameInputs() override;                                   \
  void NameOutputs() override;                                  \
  std::string BiboName() const override;

#define KEL_DEMUX_CLASS(T)                                     \
  class T : public TGrundBT {                                  \
    KEL_SELECTOR_MEMBERS(T)                                    \
    int LastSelection = -1; /* -1: none, also while EN is low */ \
  };
#define KEL_MUX_CLASS(T)        \
  class T : public TGrundBT {   \
    KEL_SELECTOR_MEMBERS(T)     \
  };

KEL_DEMUX_CLASS(TBTDMUX16)
KEL_DEMUX_CLASS(TBTDMUX8)
KEL_DEMUX_CLASS(TBTDMUX4)
KEL_DEMUX_CLASS(TBTDMUX2)
KEL_MUX_CLASS(TBTMUX16)
KEL_MUX_CLASS(TBTMUX8)
KEL_MUX_CLASS(TBTMUX4)
KEL_MUX_CLASS(TBTMUX2)

#undef KEL_DEMUX_CLASS
#undef KEL_MUX_CLASS
#undef KEL_SELECTOR_MEMBERS
