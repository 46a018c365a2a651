/*
 * Selects one of two channels through the shared multiplexer helpers. Calculate and the step plan
 * call the same MuxCalculate, one with the object and one with the plan's pins.
 */
#include <typeinfo>

#include "components/digital/DigitalCommon.h"
#include "components/digital/Mux.h"
#include "core/GrundBT.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTMUX2);

// The four inputs are one more than the two channels and one select bit need: 2 + 1 + 1 = 4.
TBTMUX2::TBTMUX2() { digital::InitSelector(*this, 4, 2, "2MUX"); }

std::string TBTMUX2::BiboName() const { return digital::ByLanguage("2-Kanal\rMultiplexer", "2-Channel\rMultiplexer", "Multiplexeur\r2 canaux"); }

void TBTMUX2::NameInputs() { digital::MuxNamePins(*this, 1, true); }
void TBTMUX2::NameOutputs() { digital::MuxNamePins(*this, 1, false); }

void TBTMUX2::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 4, 2);
}

void TBTMUX2::Calculate() { digital::MuxCalculate(*this, 1); }
bool TBTMUX2::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTMUX2)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  // No field of the object takes part, so the first parameter stays unnamed and the pins are
  // enough.
  k.fn = [](TIOBauteil&, const TPlanPins& pins) { digital::MuxCalculate(pins, 1); };
  return true;
}
void TBTMUX2::SimStart() { digital::MuxSimStart(*this); }

void TBTMUX2::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, "Mux (2)", clBlack);
}
