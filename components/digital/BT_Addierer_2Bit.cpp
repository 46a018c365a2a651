/*
 * Adds two 2-bit numbers and a carry by handing the work to the shared adder helpers with the
 * width 2. Calculate and the kernel set up in StepKernel call the same helper, once with the
 * component and once with the plan's pins, so a change of width has to reach both.
 */
#include <typeinfo>

#include "components/digital/Arith.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTADD2);

TBTADD2::TBTADD2() { digital::InitArith(*this, 5, 3, "2ADD", 18375); }

std::string TBTADD2::BiboName() const { return digital::ByLanguage("2-bit-Volladdierer", "Full adder (2 bit)", "Additionneur\rcomplet 2 bits"); }

void TBTADD2::NameInputs() { digital::AdderNamePins(*this, 2, true); }
void TBTADD2::NameOutputs() { digital::AdderNamePins(*this, 2, false); }

void TBTADD2::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // Five inputs are two bits for each addend plus the carry in.
  digital::CheckPinCounts(*this, 5, 3);
}

void TBTADD2::Calculate() { digital::AdderCalculate(*this, 2); }
bool TBTADD2::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTADD2)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.fn = [](TIOBauteil&, const TPlanPins& pins) { digital::AdderCalculate(pins, 2); };
  return true;
}

// The symbol text follows the language at every paint.
void TBTADD2::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, digital::ByLanguage("Addierer (2)", "Full Adder", "Additionneur"), clBlack);
}
