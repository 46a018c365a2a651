/*
 * Reports a panel push button as one logic output. SimStart writes the element's state
 * unconditionally and stores it in last_; Calculate then compares against last_, so SimStart has
 * to run before the first step.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_SwitchComponents.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTTaster);

static const char* const kPrefixes[3] = {"T", "PB", "BP"};

TBTTaster::TBTTaster() : TSwitchComponent(18105, kPrefixes) {
  SetInputCount(0);
  SetOutputCount(1);
}

void TBTTaster::NameOutputs() { Output(0).SetName(""); }

std::string TBTTaster::BiboName() const {
  static const char* const names[3] = {"Taster\rlogisch", "Push button", "Bouton-poussoir"};
  return names[LanguageIndex < 3 ? LanguageIndex : 0];
}

void TBTTaster::SimStart() {
  last_ = ElementState();
  SetOutputBool(0, last_);
}

void TBTTaster::Calculate() {
  const bool s = ElementState();
  // An unchanged state leaves the output unwritten.
  if (s == last_) return;
  SetOutputBool(0, s);
  last_ = s;
}

void TBTTaster::PaintContact(Canvas& c, bool on) { PaintLogicContact(*this, c, on, true); }
