/*
 * Routes one input to one of two outputs through the shared demultiplexer helpers. Calculate and
 * the step plan run the same DemuxCalculate with the same LastSelection field, which SimStart
 * prepares for each run.
 */
#include <typeinfo>

#include "components/digital/DigitalCommon.h"
#include "components/digital/Mux.h"
#include "core/GrundBT.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTDMUX2);

// Two inputs are one data line and one select bit, and one bit tells 2^1 = 2 outputs apart.
TBTDMUX2::TBTDMUX2() { digital::InitSelector(*this, 2, 2, "2DMX"); }

std::string TBTDMUX2::BiboName() const { return digital::ByLanguage("2-Kanal\rDemultiplexer", "2-Channel\rDemultiplexer", "Démultiplexeur\r2 canaux"); }

void TBTDMUX2::NameInputs() { digital::DemuxNamePins(*this, 1, true); }
void TBTDMUX2::NameOutputs() { digital::DemuxNamePins(*this, 1, false); }

void TBTDMUX2::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 2, 2);
}

void TBTDMUX2::Calculate() { digital::DemuxCalculate(*this, OutputCount(), 1, LastSelection); }
bool TBTDMUX2::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTDMUX2)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.hot = &LastSelection;
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) {
    auto& d = static_cast<TBTDMUX2&>(self);
    // The select width 1 must match Calculate and the pin naming, or the two paths would give
    // different results.
    digital::DemuxCalculate(pins, d.OutputCount(), 1, d.LastSelection);
  };
  return true;
}
void TBTDMUX2::SimStart() { digital::DemuxSimStart(*this, LastSelection); }

void TBTDMUX2::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, "DMux", clBlack);
}
