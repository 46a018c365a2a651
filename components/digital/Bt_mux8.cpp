/*
 * Selects one of eight channels through the shared multiplexer helpers. Calculate and the step
 * plan call the same MuxCalculate, one with the object and one with the plan's pins.
 */
#include <typeinfo>

#include "components/digital/DigitalCommon.h"
#include "components/digital/Mux.h"
#include "core/GrundBT.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTMUX8);

// The twelve inputs are one more than the eight channels and three select bits need: 8 + 3 + 1 =
// 12.
TBTMUX8::TBTMUX8() { digital::InitSelector(*this, 12, 2, "8MUX"); }

std::string TBTMUX8::BiboName() const { return digital::ByLanguage("8-Kanal\rMultiplexer", "8-Channel\rMultiplexer", "Multplixeur\r8 canaux"); }

void TBTMUX8::NameInputs() { digital::MuxNamePins(*this, 3, true); }
void TBTMUX8::NameOutputs() { digital::MuxNamePins(*this, 3, false); }

void TBTMUX8::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 12, 2);
}

void TBTMUX8::Calculate() { digital::MuxCalculate(*this, 3); }
bool TBTMUX8::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTMUX8)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  // No field of the object takes part, so the first parameter stays unnamed and the pins are
  // enough.
  k.fn = [](TIOBauteil&, const TPlanPins& pins) { digital::MuxCalculate(pins, 3); };
  return true;
}
void TBTMUX8::SimStart() { digital::MuxSimStart(*this); }

void TBTMUX8::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, "Mux (8)", clBlack);
}
