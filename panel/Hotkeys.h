#pragma once
// Keyboard shortcuts of panel elements (and of the hotkey components): one key with a set of
// modifiers bound to one action of the owner. Qt-free, so that Qt-free components can own one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TWriter;
class TReader;

// The class library's shift-state set as one byte: the modifiers and the mouse buttons held.
using TShiftState = std::uint8_t;
enum : TShiftState {
  ssShift = 0x01, ssAlt = 0x02, ssCtrl = 0x04,
  ssLeft = 0x08, ssRight = 0x10, ssMiddle = 0x20, ssDouble = 0x40
};

class THotkey {
 public:
  THotkey();

  // Between a matching key-down and the following key-up; blocks auto-repeat.
  bool Pressed = false;
  std::function<void(THotkey&)> OnKeyDown;
  std::function<void(THotkey&)> OnKeyUp;
  std::uint16_t Key = 0;  // virtual key code, 0 = none assigned
  TShiftState Shift = 0;
  std::int32_t Action = 0;  // index into the owner's action names, 0 = none

  // The whole shift state must match: an extra modifier or a held mouse button is no match.
  void KeyDown(std::uint16_t key, TShiftState shift);
  // Releasing a modifier first must not leave the hotkey stuck, so only the key counts here.
  void KeyUp(std::uint16_t key);

  void writeToStream(TWriter& w) const;
  void readFromStream(TReader& r, int version);
};

// The 38 key names shown in hotkey rows, in the language shown now (index 0 is the translated
// "Kein").
const std::vector<std::string>& HotkeyKeyNames();
std::uint16_t HotkeyIndexToKey(int index);
int HotkeyKeyToIndex(std::uint16_t key);
