#include <vector>

#include "components/digital/Decoders.h"
#include "components/digital/DigitalCommon.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTBustreiber);

namespace {
constexpr int kChannels[4] = {2, 4, 8, 16};
}

TBTBustreiber::TBTBustreiber() {
  SetSizeIndex(2);
  Prefix = "DBus";
  HasOptions = true;
  HelpContext = 18360;
}

std::string TBTBustreiber::BiboName() const {
  return digital::ByLanguage("Bustreiber\rdigital", "Digital bus\rdriver", "Driver\rbus digital");
}

void TBTBustreiber::NameInputs() {
  int n = InputCount();
  for (int i = 0; i < n - 1; ++i) Input(i).SetName("D" + std::to_string(i));
  if (n > 0) Input(n - 1).SetName("EN");
}

void TBTBustreiber::NameOutputs() {
  int n = OutputCount();
  for (int i = 0; i < n; ++i) Output(i).SetName("D" + std::to_string(n - 1 - i));
}

void TBTBustreiber::SetSizeIndex(int index) {
  if (index < 0 || index > 3) return;
  SetInputCount(kChannels[index] + 1);
  SetOutputCount(kChannels[index]);
  NameInputs();
  NameOutputs();
}

int TBTBustreiber::GetSizeIndex() const {
  switch (InputCount()) {
    case 3: return 0;
    case 5: return 1;
    case 17: return 3;
    default: return 2;
  }
}

void TBTBustreiber::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // The step pairs output i with input n-1-i and reads EN last: the counts must match.
  int n = OutputCount();
  if (InputCount() != n + 1 || kChannels[GetSizeIndex()] != n) throw StreamError(StreamError::InvalidValue);
}

void TBTBustreiber::Calculate() {
  int n = OutputCount();
  if (GetInputBool(n)) {
    for (int i = 0; i < n; ++i) SetOutputBool(i, GetInputBool(n - 1 - i));
  } else {
    SimStart();
  }
}

// Released: the pin's own inversion flag as the value gives 0 V either way, and so adds
// nothing to a wired-OR net.
void TBTBustreiber::SimStart() {
  for (int i = 0, n = OutputCount(); i < n; ++i) SetOutputBool(i, Output(i).Inverted);
}

int TBTBustreiber::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(BiboName());
  dlg.SetHelpContext(HelpContext);
  std::int32_t index = GetSizeIndex();
  dlg.Rows().AddComboProp(Translate("Kanäle"_a), index, 64, {"2", "4", "8", "16"});
  int result = dlg.ShowModal();
  SetSizeIndex(index);  // whatever the result; an unchanged index keeps the pins
  return result;
}

void TBTBustreiber::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, "DBus", clBlack);
}
