/*
 * Routes one input to one of four outputs through the shared demultiplexer helpers. Calculate and
 * the step plan run the same DemuxCalculate with the same LastSelection field, which SimStart
 * prepares for each run.
 */
#include <typeinfo>

#include "components/digital/DigitalCommon.h"
#include "components/digital/Mux.h"
#include "core/GrundBT.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTDMUX4);

// Three inputs are one data line and two select bits, and two bits tell 2^2 = 4 outputs apart.
TBTDMUX4::TBTDMUX4() { digital::InitSelector(*this, 3, 4, "4DMX"); }

std::string TBTDMUX4::BiboName() const { return digital::ByLanguage("4-Kanal\rDemultiplexer", "4-Channel\rDemultiplexer", "Démultiplexeur\r4 canaux"); }

void TBTDMUX4::NameInputs() { digital::DemuxNamePins(*this, 2, true); }
void TBTDMUX4::NameOutputs() { digital::DemuxNamePins(*this, 2, false); }

void TBTDMUX4::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 3, 4);
}

void TBTDMUX4::Calculate() { digital::DemuxCalculate(*this, OutputCount(), 2, LastSelection); }
bool TBTDMUX4::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTDMUX4)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.hot = &LastSelection;
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) {
    auto& d = static_cast<TBTDMUX4&>(self);
    // The select width 2 must match Calculate and the pin naming, or the two paths would give
    // different results.
    digital::DemuxCalculate(pins, d.OutputCount(), 2, d.LastSelection);
  };
  return true;
}
void TBTDMUX4::SimStart() { digital::DemuxSimStart(*this, LastSelection); }

void TBTDMUX4::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, "DMux (4)", clBlack);
}
