/*
 * Translates Qt key events into the virtual key codes and shift-state bits that the panel works
 * with.
 */
#include "panel/VirtualKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>

std::uint16_t VirtualKeyOf(const QKeyEvent* e) {
  const int k = e->key();
  // Qt numbers these keys by their ASCII characters, and the virtual key codes do the same, so the
  // value passes unchanged: Qt::Key_A is 65.
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Space)
    return static_cast<std::uint16_t>(k);
  // Both ranges run without gaps, so an offset is enough: F5 gives 112 + 4 = 116.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<std::uint16_t>(112 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Backspace: return 8;
    // Qt reports Shift+Tab as Key_Backtab; both give 9, and the Shift is found only through
    // ShiftStateOf.
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

TShiftState ShiftStateOf(const QKeyEvent* e) {
  TShiftState s = 0;
  const auto m = e->modifiers();
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  // A key event carries no mouse buttons, so they come from the application's present state.
  const auto b = QGuiApplication::mouseButtons();
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}
