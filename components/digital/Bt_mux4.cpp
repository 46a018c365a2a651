/*
 * Selects one of four channels through the shared multiplexer helpers. Calculate and the step plan
 * call the same MuxCalculate, one with the object and one with the plan's pins.
 */
#include <typeinfo>

#include "components/digital/DigitalCommon.h"
#include "components/digital/Mux.h"
#include "core/GrundBT.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTMUX4);

// The seven inputs are one more than the four channels and two select bits need: 4 + 2 + 1 = 7.
TBTMUX4::TBTMUX4() { digital::InitSelector(*this, 7, 2, "4MUX"); }

std::string TBTMUX4::BiboName() const { return digital::ByLanguage("4-Kanal\rMultiplexer", "4-Channel\rMultiplexer", "Multiplexeur\r4 canaux"); }

void TBTMUX4::NameInputs() { digital::MuxNamePins(*this, 2, true); }
void TBTMUX4::NameOutputs() { digital::MuxNamePins(*this, 2, false); }

void TBTMUX4::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 7, 2);
}

void TBTMUX4::Calculate() { digital::MuxCalculate(*this, 2); }
bool TBTMUX4::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTMUX4)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  // No field of the object takes part, so the first parameter stays unnamed and the pins are
  // enough.
  k.fn = [](TIOBauteil&, const TPlanPins& pins) { digital::MuxCalculate(pins, 2); };
  return true;
}
void TBTMUX4::SimStart() { digital::MuxSimStart(*this); }

void TBTMUX4::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, "Mux (4)", clBlack);
}
