/*
 * Sets the start levels and pin names of the multiplexers and demultiplexers. The pin order must
 * match DemuxCalculate and MuxCalculate: EN, selects, then data, with demultiplexer outputs from
 * the highest Q down.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/Mux.h"

namespace digital {


void InitSelector(TIOBauteil& b, int inputs, int outputs, const char* prefix) {
  b.SetInputCount(inputs);
  b.SetOutputCount(outputs);
  b.Prefix = prefix;
  b.HasOptions = false;
  b.HelpContext = 27000;
}


void DemuxSimStart(TIOBauteil& b, int& lastSelection) {
  for (int i = 0, n = b.OutputCount(); i < n; ++i) b.SetOutputBool(i, false);
  // Goes with the low outputs: with EN low, DemuxCalculate finds -1 unchanged and writes nothing.
  lastSelection = -1;
}

void DemuxNamePins(TIOBauteil& b, int selects, bool inputs) {
  if (inputs) {
    auto& pins = b.Inputs();
    if (!pins.empty()) pins[0].SetName("EN");
    for (int j = 0; j < selects && 1 + j < static_cast<int>(pins.size()); ++j)
      pins[static_cast<std::size_t>(1 + j)].SetName("S" + std::to_string(j));
  } else {
    auto& pins = b.Outputs();
    int n = static_cast<int>(pins.size());
    for (int i = 0; i < n; ++i) pins[static_cast<std::size_t>(i)].SetName("Q" + std::to_string(n - 1 - i));
  }
}


void MuxSimStart(TIOBauteil& b) {
  // The same levels MuxCalculate gives while EN is low.
  b.SetOutputBool(0, true);
  b.SetOutputBool(1, false);
}

void MuxNamePins(TIOBauteil& b, int selects, bool inputs) {
  if (inputs) {
    auto& pins = b.Inputs();
    int n = static_cast<int>(pins.size());
    for (int k = 0; k < n; ++k) {
      // With two selects, pin 0 is EN, 1 and 2 are S0 and S1, and 3 is D0.
      std::string name = k == 0 ? "EN" : k <= selects ? "S" + std::to_string(k - 1) : "D" + std::to_string(k - 1 - selects);
      pins[static_cast<std::size_t>(k)].SetName(name);
    }
  } else {
    NamePins(b.Outputs(), {"/Q", "Q"});
  }
}

}  // namespace digital
