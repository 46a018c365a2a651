#include "components/analog/AnalogMux.h"

#include <vector>

#include "components/digital/DigitalCommon.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTAnalogMux);
KEL_REGISTER_CLASS(TBTAnalogDemux);

namespace {
constexpr int kMuxInputs[4] = {4, 7, 12, 21};

// The channel code of a select-input count, -1 for none.
int CodeOfSelects(int selects) { return selects >= 1 && selects <= 4 ? selects - 1 : -1; }

// The chosen code (the current one when nothing is selected); result takes the modal result.
int ChooseCode(TIOBauteil& b, int code, int& result) {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(b.Prefix);
  dlg.SetHelpContext(b.HelpContext);
  std::int32_t index = code;
  dlg.Rows().AddComboProp(Translate("Kanäle"_a), index, 64, {"2", "4", "8", "16"});
  result = dlg.ShowModal();
  return index >= 0 && index <= 3 ? index : code;
}

// S0 + 2 S1 + 4 S2 + 8 S3 from the select inputs starting at first.
int Channel(const TIOBauteil& b, int first, int selects) {
  int sel = 0;
  for (int i = 0; i < selects; ++i)
    if (b.GetInputBool(first + i)) sel |= 1 << i;
  return sel;
}
}  // namespace

// --- multiplexer ---

TBTAnalogMux::TBTAnalogMux() {
  Prefix = "AMUX";
  HasOptions = true;
  HelpContext = 18455;
  SetChannelCode(2);
}
std::string TBTAnalogMux::BiboName() const {
  return digital::ByLanguage("Multiplexer\ranalog", "Analogue\rMultiplexer", "Multiplexeur\ranalogique");
}
int TBTAnalogMux::ChannelCode() const {
  for (int k = 0; k < 4; ++k)
    if (InputCount() == kMuxInputs[k]) return k;
  return -1;
}
void TBTAnalogMux::SetChannelCode(int k) {
  SetInputCount(kMuxInputs[k]);
  SetOutputCount(1);
  NameInputs();
  NameOutputs();
}
void TBTAnalogMux::NameInputs() {
  int k = ChannelCode();
  if (k < 0) return;
  Input(0).SetName("EN");
  for (int i = 0; i <= k; ++i) Input(1 + i).SetName("S" + std::to_string(i));
  for (int c = 0; c < (2 << k); ++c) Input(k + 2 + c).SetName("I" + std::to_string(c));
}
void TBTAnalogMux::NameOutputs() { digital::NamePins(Outputs(), {"A"}); }
// Only the four shapes of the table step safely.
void TBTAnalogMux::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  if (ChannelCode() < 0 || OutputCount() != 1) throw StreamError(StreamError::InvalidValue);
  NameInputs();
  // An older French library spelt the name "Multipléxeur", and a multiplexer nobody named kept
  // that as its label: it takes the name the library has now, as one placed today has.
  if (GetLabel() == "Multipléxeur analogique"_a) SetLabel(BiboName());
}
int TBTAnalogMux::Eigenschaften() {
  int k = ChannelCode();
  int result = mrNone;
  int chosen = ChooseCode(*this, k, result);
  if (chosen != k) SetChannelCode(chosen);
  return result;
}
void TBTAnalogMux::Calculate() {
  int k = ChannelCode();
  bool en = GetInputBool(0);
  int sel = Channel(*this, 1, k + 1);
  SetOutputValue(0, en ? GetInputValue(k + 2 + sel) : 0);
}
void TBTAnalogMux::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, "AMUX", clBlack);
}

// --- demultiplexer ---

TBTAnalogDemux::TBTAnalogDemux() {
  Prefix = "ADMX";
  HasOptions = true;
  HelpContext = 18460;
  SetChannelCode(2);
}
std::string TBTAnalogDemux::BiboName() const {
  return digital::ByLanguage("Demultiplexer\ranalog", "Analogue\rDemultiplexer", "Démultiplexeur\ranalogique");
}
int TBTAnalogDemux::ChannelCode() const { return CodeOfSelects(InputCount() - 2); }
void TBTAnalogDemux::SetChannelCode(int k) {
  SetInputCount(k + 3);
  SetOutputCount(2 << k);
  NameInputs();
  NameOutputs();
}
void TBTAnalogDemux::NameInputs() {
  if (InputCount() < 2) return;
  Input(0).SetName("EN");
  Input(1).SetName("IN");
  for (int i = 2; i < InputCount(); ++i) Input(i).SetName("S" + std::to_string(i - 2));
}
void TBTAnalogDemux::NameOutputs() {
  for (int j = 0, n = OutputCount(); j < n; ++j) Output(j).SetName("A" + std::to_string(n - 1 - j));
}
void TBTAnalogDemux::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  int k = ChannelCode();
  if (k < 0 || OutputCount() != (2 << k)) throw StreamError(StreamError::InvalidValue);
  NameOutputs();
}
int TBTAnalogDemux::Eigenschaften() {
  int k = ChannelCode();
  int result = mrNone;
  int chosen = ChooseCode(*this, k, result);
  if (chosen != k) SetChannelCode(chosen);
  return result;
}
void TBTAnalogDemux::SimStart() {
  for (int j = 0; j < OutputCount(); ++j) SetOutputValue(j, 0);
  lastValue_ = 0;
  lastChannel_ = -1;
}
// Outputs are written only when the channel or the value changes; a new channel rewrites all
// of them in the same step.
void TBTAnalogDemux::Calculate() {
  int k = ChannelCode(), n = OutputCount();
  bool en = GetInputBool(0);
  Value v = GetInputValue(1);
  int sel = Channel(*this, 2, k + 1);
  int c = en ? sel : -1;
  if (c != lastChannel_) {
    for (int i = 0; i < n; ++i) SetOutputValue(n - 1 - i, i == c ? v : 0);
    lastChannel_ = c;
    lastValue_ = v;
  } else if (c >= 0 && v != lastValue_) {
    lastValue_ = v;
    SetOutputValue(n - 1 - c, v);
  }
}
void TBTAnalogDemux::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, "ADMX", clBlack);
}
