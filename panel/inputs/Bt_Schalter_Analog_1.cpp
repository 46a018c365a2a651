/*
 * Passes one of two analog inputs to the single output, chosen in each step by the panel switch,
 * and draws the contact without the plunger mark.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_SwitchComponents.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTAnalogSchalter);

static const char* const kPrefixes[3] = {"SB", "SWB", "CM"};

TBTAnalogSchalter::TBTAnalogSchalter() : TSwitchComponent(18165, kPrefixes) {
  SetInputCount(2);
  SetOutputCount(1);
}

void TBTAnalogSchalter::NameInputs() {
  Input(0).SetName("E0");
  Input(1).SetName("E1");
}

void TBTAnalogSchalter::NameOutputs() { Output(0).SetName(""); }

std::string TBTAnalogSchalter::BiboName() const {
  static const char* const names[3] = {"Schalter\r2 Eing\xE4nge", "Switch\r2 inputs", "Commutateur\r2 Entr\xE9\x65s"};
  return names[LanguageIndex < 3 ? LanguageIndex : 0];
}

// There is no comparison with last_, since the selected input can change while the switch rests.
// Without an element, input 0 (E0) passes.
void TBTAnalogSchalter::Calculate() { SetOutputValue(0, GetInputValue(ElementState() ? 1 : 0)); }

void TBTAnalogSchalter::PaintContact(Canvas& c, bool on) { PaintMergeContact(*this, c, on, false); }
