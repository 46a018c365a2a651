/*
 * Routes one analog input to one of two outputs by the push button's state, and sets the output
 * not chosen to 0.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_SwitchComponents.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTAnalogTaster2);

static const char* const kPrefixes[3] = {"TA", "PBA", "PBA"};

TBTAnalogTaster2::TBTAnalogTaster2() : TSwitchComponent(18170, kPrefixes) {
  SetInputCount(1);
  SetOutputCount(2);
}

void TBTAnalogTaster2::NameInputs() { Input(0).SetName(""); }

void TBTAnalogTaster2::NameOutputs() {
  Output(0).SetName("A1");
  Output(1).SetName("A0");
}

std::string TBTAnalogTaster2::BiboName() const {
  static const char* const names[3] = {"Taster\r2 Ausg\xE4nge", "Push button\r2 outputs", "Bouton-poussoir\r2 Sorties"};
  return names[LanguageIndex < 3 ? LanguageIndex : 0];
}

// Both outputs are written in each step, so the side just left does not hold its old value. Input
// 5 gives A1 = 5, A0 = 0 when on.
void TBTAnalogTaster2::Calculate() {
  const Value x = GetInputValue(0);
  const bool on = ElementState();
  SetOutputValue(0, on ? x : 0.0L);
  SetOutputValue(1, on ? 0.0L : x);
}

void TBTAnalogTaster2::PaintContact(Canvas& c, bool on) { PaintSplitContact(*this, c, on, true); }
