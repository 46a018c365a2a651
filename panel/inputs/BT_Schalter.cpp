/*
 * Puts the state of a panel switch on one logic output: SimStart writes it unconditionally, and
 * Calculate then writes only on a change against last_.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_SwitchComponents.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTSchalter);

static const char* const kPrefixes[3] = {"S", "SW", "IN"};

TBTSchalter::TBTSchalter() : TSwitchComponent(18100, kPrefixes) {
  SetInputCount(0);
  SetOutputCount(1);
}

void TBTSchalter::NameOutputs() { Output(0).SetName(""); }

std::string TBTSchalter::BiboName() const {
  static const char* const names[3] = {"Schalter\rlogisch", "Switch", "Interrupteur"};
  return names[LanguageIndex < 3 ? LanguageIndex : 0];
}

void TBTSchalter::SimStart() {
  // last_ has to match the output written here, since Calculate relies on it to skip unchanged
  // states.
  last_ = ElementState();
  SetOutputBool(0, last_);
}

void TBTSchalter::Calculate() {
  const bool s = ElementState();
  if (s == last_) return;
  SetOutputBool(0, s);
  last_ = s;
}

void TBTSchalter::PaintContact(Canvas& c, bool on) { PaintLogicContact(*this, c, on, false); }
