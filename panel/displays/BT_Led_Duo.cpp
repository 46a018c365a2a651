/*
 * Drives a two-colour LED on the front panel from two logic inputs. Calculate packs the inputs
 * into one status number and passes changes to the linked element; DrawStatus reads the status
 * back from there and repaints the symbol when it differs.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/displays/BT_LEDs.h"
#include "panel/displays/FP_PanelLED.h"

KEL_REGISTER_CLASS(TBTDuoLED);

TBTDuoLED::TBTDuoLED() {
  FPElementClass = "TDuoLED";
  Prefix = "DLED";
  HelpContext = 18010;
  SetInputCount(2);
}

std::string TBTDuoLED::BiboName() const {
  static const char* const names[3] = {"Duo-LED", "Duo-LED", "Led double"};
  return names[LanguageIndex < 3 ? LanguageIndex : 0];
}

void TBTDuoLED::NameInputs() {
  if (InputCount() > 0) Input(0).SetName("L1");
  if (InputCount() > 1) Input(1).SetName("L2");
}

void TBTDuoLED::readFromStream(TReader& r, int fileVersion) {
  TLedComponent::readFromStream(r, fileVersion);
  CheckPins(2, false);
}

void TBTDuoLED::SimStart() {
  if (led_) led_->SetEingeschaltet(false);
  // Zero is the status of two low inputs, so a first step with both low sends nothing.
  last_ = 0;
}

void TBTDuoLED::Calculate() {
  // L1 counts 1 and L2 counts 2: L2 alone gives 2, both give 3.
  const int status = (GetInputBool(0) ? 1 : 0) + (GetInputBool(1) ? 2 : 0);
  // The element repaints on every status it is given, so only changes go there.
  if (status != last_) {
    if (led_) led_->SetDuoLEDStatus(status);
    last_ = status;
  }
}

void TBTDuoLED::DrawStatus(Canvas& c) {
  const int status = led_ ? led_->DuoLEDStatus() : 0;
  if (status != drawnStatus_) {
    drawnStatus_ = status;
    Paint(c);
  }
  TLedComponent::DrawStatus(c);
}
