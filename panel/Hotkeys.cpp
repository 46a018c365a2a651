/*
 * Fires a callback once per press of one stored key with its modifiers, with Pressed carrying the
 * state from KeyDown to KeyUp. A Key of 0 matches nothing. The two index functions convert between
 * list rows and key codes, and rely on the order in which HotkeyKeyNames fills its list.
 */
#include "panel/Hotkeys.h"

#include "core/Stream.h"
#include "core/Translator.h"

THotkey::THotkey() { HotkeyKeyNames(); }

void THotkey::KeyDown(std::uint16_t key, TShiftState shift) {
  if (Key == 0 || Pressed || key != Key || shift != Shift) return;
  // Set before the callback, so a repeated key-down arriving while it runs is ignored.
  Pressed = true;
  if (OnKeyDown) OnKeyDown(*this);
}

void THotkey::KeyUp(std::uint16_t key) {
  if (Key == 0 || !Pressed || key != Key) return;
  Pressed = false;
  if (OnKeyUp) OnKeyUp(*this);
}

void THotkey::writeToStream(TWriter& w) const {
  w.Integer(Key);
  // The order is Shift, Ctrl, Alt, not the bit order, and readFromStream must match it. Mouse
  // button bits are not stored.
  w.Boolean(Shift & ssShift);
  w.Boolean(Shift & ssCtrl);
  w.Boolean(Shift & ssAlt);
  w.Integer(Action);
}

void THotkey::readFromStream(TReader& r, int /*version*/) {
  Key = static_cast<std::uint16_t>(r.Integer());
  TShiftState s = 0;
  if (r.Boolean()) s |= ssShift;
  if (r.Boolean()) s |= ssCtrl;
  if (r.Boolean()) s |= ssAlt;
  Shift = s;
  Action = r.Integer();
}

const std::vector<std::string>& HotkeyKeyNames() {
  // One list per language: the first name is a word, and a row opened after a change of
  // language shows it in the new one.
  static std::vector<std::string> names[3];
  std::vector<std::string>& n = names[LanguageIndex <= 2 ? LanguageIndex : 0];
  if (n.empty()) {
    n.push_back(Translate("Kein"));
    for (char c = '0'; c <= '9'; ++c) n.push_back(std::string(" < ") + c + " >");
    for (char c = 'A'; c <= 'Z'; ++c) n.push_back(std::string(" < ") + c + " >");
    n.push_back("<SPC>");
  }
  return n;
}

std::uint16_t HotkeyIndexToKey(int index) {
  if (index >= 1 && index <= 10) return static_cast<std::uint16_t>(48 + index - 1);
  if (index >= 11 && index <= 36) return static_cast<std::uint16_t>(65 + index - 11);
  if (index == 37) return 32;
  return 0;
}

int HotkeyKeyToIndex(std::uint16_t key) {
  if (key == 32) return 37;
  // 'C' is 67 and gives index 13; HotkeyIndexToKey(13) returns 65 + 13 - 11 = 67.
  if (key >= 65 && key <= 90) return key - 54;
  if (key >= 48 && key <= 57) return key - 47;
  return 0;
}
