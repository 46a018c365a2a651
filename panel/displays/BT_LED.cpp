/*
 * Switches a panel LED from one digital input and can feed the mouse state on that LED back into
 * the circuit. Calculate compares the input with last_ before writing to the LED, while DrawStatus
 * compares the LED's own state with drawnOn_ before redrawing the symbol. The options dialog
 * switches the three sensor outputs on or off together.
 */
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/displays/BT_LEDs.h"
#include "panel/displays/FP_PanelLED.h"
#include "platform/Ansi.h"

KEL_REGISTER_CLASS(TBTLed);

TBTLed::TBTLed() {
  FPElementClass = "TPLed";  // stored so; the element lookup ignores case
  Prefix = "LED";
  HelpContext = 18005;
  HasOptions = true;
  SetInputCount(1);
}

std::string TBTLed::BiboName() const {
  static const char* const names[3] = {"LED", "LED", "Led"};
  return names[LanguageIndex < 3 ? LanguageIndex : 0];
}

void TBTLed::NameInputs() {
  for (TBauteilPin& p : Inputs()) p.SetName("");
}

void TBTLed::NameOutputs() {
  if (OutputCount() != 3) return;
  Output(0).SetName("S");
  Output(1).SetName("R");
  Output(2).SetName("L");
}

void TBTLed::readFromStream(TReader& r, int fileVersion) {
  TLedComponent::readFromStream(r, fileVersion);
  CheckPins(1, true);
}

void TBTLed::SimStart() {
  if (led_) led_->SetEingeschaltet(false);
  // Must match the LED just switched off: with a stale true, an input that starts high would look
  // unchanged and the LED would stay dark.
  last_ = false;
}

void TBTLed::Calculate() {
  const bool on = GetInputBool(0);
  if (on != last_) {
    if (led_) led_->SetEingeschaltet(on);
    last_ = on;
  }
  // Outside the change test above, because the mouse state can change while the input stays the
  // same.
  if (OutputCount() > 0 && led_) {
    SetOutputBool(0, led_->PointerInside());
    SetOutputBool(1, led_->RightDown());
    SetOutputBool(2, led_->LeftDown());
  }
}

void TBTLed::DrawStatus(Canvas& c) {
  const bool on = led_ && led_->Eingeschaltet();
  if (on != drawnOn_) {
    drawnOn_ = on;
    Paint(c);
  }
  TLedComponent::DrawStatus(c);
}

int TBTLed::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(BiboName());
  dlg.SetHelpContext(HelpContext);
  bool sensors = OutputCount() > 0;
  dlg.Rows().AddCheckProp(Translate("Sensorausgänge"_a), sensors);
  const int result = dlg.ShowModal();
  SetOutputCount(sensors ? 3 : 0);
  return result;
}
