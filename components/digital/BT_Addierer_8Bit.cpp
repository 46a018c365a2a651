/*
 * Adds two 8-bit numbers and a carry through the shared adder helpers, which receive the width 8
 * for names and calculation. The direct path and the step kernel end in the same helper and must
 * keep the same width.
 */
#include <typeinfo>

#include "components/digital/Arith.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTADD8);

TBTADD8::TBTADD8() { digital::InitArith(*this, 17, 9, "8ADD", 18375); }

std::string TBTADD8::BiboName() const { return digital::ByLanguage("8-bit-Volladdierer", "Full adder (8 bit)", "Additionneur\rcomplet 8 bits"); }

void TBTADD8::NameInputs() { digital::AdderNamePins(*this, 8, true); }
void TBTADD8::NameOutputs() { digital::AdderNamePins(*this, 8, false); }

void TBTADD8::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // Two addends of eight bits and the carry in make 17 inputs; eight sum bits and the carry out
  // make 9 outputs.
  digital::CheckPinCounts(*this, 17, 9);
}

void TBTADD8::Calculate() { digital::AdderCalculate(*this, 8); }
bool TBTADD8::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTADD8)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.fn = [](TIOBauteil&, const TPlanPins& pins) { digital::AdderCalculate(pins, 8); };
  return true;
}

// The symbol text follows the language at every paint.
void TBTADD8::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, digital::ByLanguage("Addierer (8)", "Full Adder (8)", "Additionneur (8)"), clBlack);
}
