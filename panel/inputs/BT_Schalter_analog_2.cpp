/*
 * Passes one analog input to one of two outputs, chosen by the panel switch, and holds the other
 * at zero.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_SwitchComponents.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTAnalogSchalter2);

static const char* const kPrefixes[3] = {"SA", "SWA", "INA"};

TBTAnalogSchalter2::TBTAnalogSchalter2() : TSwitchComponent(18170, kPrefixes) {
  SetInputCount(1);
  SetOutputCount(2);
}

void TBTAnalogSchalter2::NameInputs() { Input(0).SetName(""); }

void TBTAnalogSchalter2::NameOutputs() {
  Output(0).SetName("A1");
  Output(1).SetName("A0");
}

std::string TBTAnalogSchalter2::BiboName() const {
  static const char* const names[3] = {"Schalter\r2 Ausg\xE4nge", "Switch\r2 outputs", "Interrupteur\r2 Sorties"};
  return names[LanguageIndex < 3 ? LanguageIndex : 0];
}

// With 5 at the input, a switch that is on gives A1 = 5 and A0 = 0, and one that is off gives A1 =
// 0 and A0 = 5. Both are written in every step, as the input can change while the switch rests.
void TBTAnalogSchalter2::Calculate() {
  const Value x = GetInputValue(0);
  const bool on = ElementState();
  SetOutputValue(0, on ? x : 0.0L);
  SetOutputValue(1, on ? 0.0L : x);
}

void TBTAnalogSchalter2::PaintContact(Canvas& c, bool on) { PaintSplitContact(*this, c, on, false); }
