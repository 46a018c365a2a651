/*
 * Adds two 4-bit numbers through the shared adder helpers. Calculate and the step plan call the
 * same AdderCalculate, one with the object and one with the plan's pins, so the width 4 must agree
 * in both.
 */
#include <typeinfo>

#include "components/digital/Arith.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTADD4);

// Nine inputs take two 4-bit numbers and a carry, five outputs a sum and its carry: 15 + 15 + 1 =
// 31 just fits five bits.
TBTADD4::TBTADD4() { digital::InitArith(*this, 9, 5, "4ADD", 18375); }

std::string TBTADD4::BiboName() const { return digital::ByLanguage("4-bit-Volladdierer", "Full adder (4 bit)", "Additionneur\rcomplet 4 bits"); }

void TBTADD4::NameInputs() { digital::AdderNamePins(*this, 4, true); }
void TBTADD4::NameOutputs() { digital::AdderNamePins(*this, 4, false); }

void TBTADD4::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 9, 5);
}

void TBTADD4::Calculate() { digital::AdderCalculate(*this, 4); }
bool TBTADD4::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTADD4)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.fn = [](TIOBauteil&, const TPlanPins& pins) { digital::AdderCalculate(pins, 4); };
  return true;
}

// The symbol text follows the language at every paint.
void TBTADD4::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, digital::ByLanguage("Addierer (4)", "Full adder (4)", "Additionneur (4)"), clBlack);
}
