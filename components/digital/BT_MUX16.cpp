/*
 * A 16-channel multiplexer built from the shared selector and Mux helpers, which do the set-up,
 * naming and calculating. Calculate and the function handed out by StepKernel run the same
 * MuxCalculate, once on the part itself and once on planned pins.
 */
#include <typeinfo>

#include "components/digital/DigitalCommon.h"
#include "components/digital/Mux.h"
#include "core/GrundBT.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTMUX16);

TBTMUX16::TBTMUX16() { digital::InitSelector(*this, 21, 2, "16MUX"); }

std::string TBTMUX16::BiboName() const { return digital::ByLanguage("16-Kanal\rMultiplexer", "16-Channel\rMultiplexer", "Multiplexeur\r16 canaux"); }

void TBTMUX16::NameInputs() { digital::MuxNamePins(*this, 4, true); }
void TBTMUX16::NameOutputs() { digital::MuxNamePins(*this, 4, false); }

void TBTMUX16::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 21, 2);
}

void TBTMUX16::Calculate() { digital::MuxCalculate(*this, 4); }
bool TBTMUX16::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTMUX16)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  // Needs nothing from the part, so the first parameter stays unnamed. The 4 must match the one in
  // Calculate, or the two paths would select differently.
  k.fn = [](TIOBauteil&, const TPlanPins& pins) { digital::MuxCalculate(pins, 4); };
  return true;
}
void TBTMUX16::SimStart() { digital::MuxSimStart(*this); }

void TBTMUX16::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, "Mux (16)", clBlack);
}
