/*
 * Gives the inverter its fixed shape of one input and one output, both unnamed, and draws its
 * symbol. Paint lets TGrundBT draw first and then puts the negation stroke and the "1" on top.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/Gates.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTInverter);

// The inverter has no options dialog.
TBTInverter::TBTInverter() {
  SetInputCount(1);
  SetOutputCount(1);
  Prefix = "INV";
  HelpContext = 18230;
}

std::string TBTInverter::BiboName() const { return digital::ByLanguage("Inverter", "Inverter", "Inverseur"); }

void TBTInverter::NameInputs() {
  for (TBauteilPin& p : Inputs()) p.SetName("");
}

void TBTInverter::NameOutputs() {
  for (TBauteilPin& p : Outputs()) p.SetName("");
}

void TBTInverter::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // The check follows the base read, so it sees the pins as that read left them.
  digital::CheckPinCounts(*this, 1, 1);
}

void TBTInverter::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::DrawNegationStroke(c, *this);
  int cx = (Body.Left + Body.Right) / 2, cy = (Body.Top + Body.Bottom) / 2;
  digital::DrawMarkText(c, *this, cx - 10, cy - 34, 48, "1");
}
