/*
 * The 8-bit comparator, built like the 4-bit one from the Arith helpers but with the width 8
 * passed throughout. Its two operands take 16 of the 19 inputs, which again leaves three.
 */
#include <typeinfo>

#include "components/digital/Arith.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTVGL8);

TBTVGL8::TBTVGL8() { digital::InitArith(*this, 19, 3, digital::ByLanguage("VGL", "CMP", "CMP"), 18380); }

std::string TBTVGL8::BiboName() const { return digital::ByLanguage("8-bit Vergleicher", "Comparator (8 bit)", "Comparateur\r8 bits"); }

void TBTVGL8::NameInputs() { digital::ComparatorNamePins(*this, 8, true); }
void TBTVGL8::NameOutputs() { digital::ComparatorNamePins(*this, 8, false); }

void TBTVGL8::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 19, 3);
}

void TBTVGL8::Calculate() { digital::ComparatorCalculate(*this, 8); }
bool TBTVGL8::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTVGL8)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  // Captures nothing and ignores the part, because the comparison depends on the pins alone. Its
  // width has to stay equal to the one in Calculate.
  k.fn = [](TIOBauteil&, const TPlanPins& pins) { digital::ComparatorCalculate(pins, 8); };
  return true;
}

// The symbol text follows the language at every paint.
void TBTVGL8::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, digital::ByLanguage("Vergleicher (8)", "Comparator (8)", "Comparateur (8)"), clBlack);
}
