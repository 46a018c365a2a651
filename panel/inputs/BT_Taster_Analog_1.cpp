/*
 * Passes one of two analog inputs to the single output, chosen anew in each step by the push
 * button's state.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_SwitchComponents.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTAnalogTaster);

static const char* const kPrefixes[3] = {"TB", "PBB", "BP"};

TBTAnalogTaster::TBTAnalogTaster() : TSwitchComponent(18165, kPrefixes) {
  SetInputCount(2);
  SetOutputCount(1);
}

void TBTAnalogTaster::NameInputs() {
  Input(0).SetName("E0");
  Input(1).SetName("E1");
}

void TBTAnalogTaster::NameOutputs() { Output(0).SetName(""); }

std::string TBTAnalogTaster::BiboName() const {
  static const char* const names[3] = {"Taster\r2 Eing\xE4nge", "Push button\r2 inputs", "Bouton-poussoir\r2 Entr\xE9\x65s"};
  return names[LanguageIndex < 3 ? LanguageIndex : 0];
}

// Writes even when the button has not moved, because the selected input may have changed. Off, or
// no element, selects input 0 (E0).
void TBTAnalogTaster::Calculate() { SetOutputValue(0, GetInputValue(ElementState() ? 1 : 0)); }

void TBTAnalogTaster::PaintContact(Canvas& c, bool on) { PaintMergeContact(*this, c, on, true); }
