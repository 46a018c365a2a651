#pragma once
// Keys as the panel's hotkeys and key handlers know them: the platform's virtual key codes and
// the one-byte shift state (modifiers and held mouse buttons).
#include <cstdint>

#include "panel/Hotkeys.h"

class QKeyEvent;

// The virtual key code of a key event (letters 65..90, digits 48..57, space 32, page up 33,
// page down 34, end 35, home 36, arrows 37..40, F1..F12 112..123, ...); 0 when it has none.
std::uint16_t VirtualKeyOf(const QKeyEvent* e);
// The modifiers of the event and the mouse buttons held at that moment.
TShiftState ShiftStateOf(const QKeyEvent* e);
