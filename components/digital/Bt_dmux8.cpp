/*
 * Routes one input to one of eight outputs through the shared demultiplexer helpers. Calculate and
 * the step plan run the same DemuxCalculate with the same LastSelection field, which SimStart
 * prepares for each run.
 */
#include <typeinfo>

#include "components/digital/DigitalCommon.h"
#include "components/digital/Mux.h"
#include "core/GrundBT.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTDMUX8);

// Four inputs are one data line and three select bits, and three bits tell 2^3 = 8 outputs apart.
TBTDMUX8::TBTDMUX8() { digital::InitSelector(*this, 4, 8, "8DMX"); }

std::string TBTDMUX8::BiboName() const { return digital::ByLanguage("8-Kanal\rDemultiplexer", "8-Channel\rDemultiplexer", "Démultiplexeur\r8 canaux"); }

void TBTDMUX8::NameInputs() { digital::DemuxNamePins(*this, 3, true); }
void TBTDMUX8::NameOutputs() { digital::DemuxNamePins(*this, 3, false); }

void TBTDMUX8::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 4, 8);
}

void TBTDMUX8::Calculate() { digital::DemuxCalculate(*this, OutputCount(), 3, LastSelection); }
bool TBTDMUX8::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTDMUX8)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.hot = &LastSelection;
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) {
    auto& d = static_cast<TBTDMUX8&>(self);
    // The select width 3 must match Calculate and the pin naming, or the two paths would give
    // different results.
    digital::DemuxCalculate(pins, d.OutputCount(), 3, d.LastSelection);
  };
  return true;
}
void TBTDMUX8::SimStart() { digital::DemuxSimStart(*this, LastSelection); }

void TBTDMUX8::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, "DMux (8)", clBlack);
}
