/*
 * Demultiplexes to sixteen outputs with four select bits, leaving the work to the shared demux
 * helpers. SimStart, Calculate and the step kernel all pass on the component's own LastSelection,
 * so the direct path and the kernel work on the same state.
 */
#include <typeinfo>

#include "components/digital/DigitalCommon.h"
#include "components/digital/Mux.h"
#include "core/GrundBT.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTDMUX16);

TBTDMUX16::TBTDMUX16() { digital::InitSelector(*this, 5, 16, "16DMX"); }

std::string TBTDMUX16::BiboName() const { return digital::ByLanguage("16-Kanal\rDemultiplexer", "16-Channel\rDemultiplexer", "Démultiplexeur\r16 canaux"); }

void TBTDMUX16::NameInputs() { digital::DemuxNamePins(*this, 4, true); }
void TBTDMUX16::NameOutputs() { digital::DemuxNamePins(*this, 4, false); }

void TBTDMUX16::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 5, 16);
}

void TBTDMUX16::Calculate() { digital::DemuxCalculate(*this, OutputCount(), 4, LastSelection); }
bool TBTDMUX16::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTDMUX16)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.hot = &LastSelection;
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) {
    // The component itself is needed here, unlike in the adder kernels, because the output count
    // and LastSelection are not part of the plan's pins.
    auto& d = static_cast<TBTDMUX16&>(self);
    digital::DemuxCalculate(pins, d.OutputCount(), 4, d.LastSelection);
  };
  return true;
}
void TBTDMUX16::SimStart() { digital::DemuxSimStart(*this, LastSelection); }

void TBTDMUX16::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, "DMux (16)", clBlack);
}
