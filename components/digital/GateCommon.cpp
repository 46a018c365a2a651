#include <string>
#include <vector>

#include "components/digital/DigitalCommon.h"
#include "components/digital/Gates.h"
#include "core/Props.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "core/RecordError.h"

namespace digital {

void InitGate(TIOBauteil& b, const char* prefix, int helpContext) {
  b.SetInputCount(2);
  b.SetOutputCount(1);
  b.Prefix = prefix;
  b.HasOptions = true;
  b.HelpContext = helpContext;
}

int GateEigenschaften(TIOBauteil& b) {
  std::vector<std::string> counts;
  for (int n = 2; n <= 16; ++n) counts.push_back(std::to_string(n));
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(b.BiboName());
  dlg.SetHelpContext(b.HelpContext);
  std::int32_t index = b.InputCount() - 2;
  dlg.Rows().AddComboProp(Translate("Eingänge"_a), index, 64, counts);
  int result = dlg.ShowModal();
  // Applied whatever the result: an unchanged index changes nothing. A list with nothing
  // selected answers -1, which is no count of the list.
  if (index >= 0 && index < static_cast<int>(counts.size())) b.SetInputCount(index + 2);
  return result;
}

}  // namespace digital

void TBTGateBase::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // Any number of inputs steps safely; the one output is what the step writes.
  CheckField(OutputCount() == 1, "Outputs");
}

void TBTGateBase::NameInputs() {
  for (TBauteilPin& p : Inputs()) p.SetName("");
}

void TBTGateBase::NameOutputs() {
  for (TBauteilPin& p : Outputs()) p.SetName("");
}

namespace digital {

void PaintGateSymbol(Canvas& c, const TIOBauteil& b, GateSymbol s) {
  int cx = (b.Body.Left + b.Body.Right) / 2, cy = (b.Body.Top + b.Body.Bottom) / 2;
  switch (s) {
    case GateSymbol::And:
    case GateSymbol::Nand:
      DrawMarkText(c, b, cx - 20, cy - 30, 60, "&");
      break;
    case GateSymbol::Or:
    case GateSymbol::Nor:
      // ">" over "=" reads as the sign for "at least".
      DrawMarkText(c, b, cx - 5, cy - 30, 60, "1");
      DrawMarkText(c, b, cx - 28, cy - 28, 40, ">");
      DrawMarkText(c, b, cx - 28, cy - 10, 40, "=");
      break;
    case GateSymbol::Exor:
      DrawMarkText(c, b, cx - 5, cy - 30, 60, "1");
      DrawMarkText(c, b, cx - 28, cy - 20, 40, "=");
      break;
  }
  if (s == GateSymbol::Nand || s == GateSymbol::Nor) DrawNegationStroke(c, b);
}

}  // namespace digital
