/*
 * A 4-bit comparator whose naming and calculation come from the shared Arith helpers, told the
 * width by the 4. Calculate and the step kernel call the same ComparatorCalculate, so both give
 * the same results.
 */
#include <typeinfo>

#include "components/digital/Arith.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTVGL4);

// Two 4-bit operands take 8 of the 11 inputs, which leaves three more. The prefix is picked by
// language once, at construction, unlike the symbol text.
TBTVGL4::TBTVGL4() { digital::InitArith(*this, 11, 3, digital::ByLanguage("VGL", "CMP", "CMP"), 18380); }

std::string TBTVGL4::BiboName() const { return digital::ByLanguage("4-bit Vergleicher", "Comparator (4 bit)", "Comparateur\r4 bits"); }

void TBTVGL4::NameInputs() { digital::ComparatorNamePins(*this, 4, true); }
void TBTVGL4::NameOutputs() { digital::ComparatorNamePins(*this, 4, false); }

void TBTVGL4::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 11, 3);
}

void TBTVGL4::Calculate() { digital::ComparatorCalculate(*this, 4); }
bool TBTVGL4::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTVGL4)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.fn = [](TIOBauteil&, const TPlanPins& pins) { digital::ComparatorCalculate(pins, 4); };
  return true;
}

// The symbol text follows the language at every paint.
void TBTVGL4::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, digital::ByLanguage("Vergleicher (4)", "Comparator (4)", "Comparateur (4)"), clBlack);
}
