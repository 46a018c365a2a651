/*
 * Sets a panel LED's colour from three analog inputs in the order red, green, blue. Calculate
 * converts the inputs on every call and keeps no last value of its own.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/displays/BT_LEDs.h"
#include "panel/displays/FP_PanelLED.h"

KEL_REGISTER_CLASS(TBTRGB_LED);

TBTRGB_LED::TBTRGB_LED() {
  FPElementClass = "TRGBLED";
  Prefix = "RGB";
  HelpContext = 18012;
  SetInputCount(3);
}

std::string TBTRGB_LED::BiboName() const {
  static const char* const names[3] = {"RGB-LED", "RGB-LED", "Led RGB"};
  return names[LanguageIndex < 3 ? LanguageIndex : 0];
}

void TBTRGB_LED::NameInputs() {
  static const char* const names[3] = {"R", "G", "B"};
  for (int i = 0; i < InputCount() && i < 3; ++i) Input(i).SetName(names[i]);
}

void TBTRGB_LED::readFromStream(TReader& r, int fileVersion) {
  TLedComponent::readFromStream(r, fileVersion);
  CheckPins(3, false);
}

void TBTRGB_LED::Calculate() {
  // The element repaints only when the colour changed.
  if (led_) led_->SetRGBFarbe(RgbFromInputs(GetInputValue(0), GetInputValue(1), GetInputValue(2)));
}
