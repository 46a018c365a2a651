/*
 * Collects characters from eight data inputs and appends them to a text element on the front
 * panel. Calculate compares the clock with lastClk_ to find edges: the rising one stores the byte
 * in latched_, the falling one passes it to the element. A low clear input takes precedence over
 * the clock and empties both the element and latched_.
 */
#include "core/Registry.h"
#include "panel/InputCommon.h"
#include "panel/displays/BT_Displays.h"
#include "panel/displays/FP_ASCII_Display.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTASCII_Display);

TBTASCII_Display::TBTASCII_Display() {
  FPElementClass = "TASCII_Display";
  Prefix = "ASCII";
  HelpContext = 18090;
  SetInputCount(10);
}

std::string TBTASCII_Display::BiboName() const {
  static const std::string names[3] = {"ASCII-Display", "ASCII display", "Afficheur ASCII"};
  return ByLanguage(names);
}

// ascii_ becomes null when the element has another type; the clock and the latch then go on
// working without output.
void TBTASCII_Display::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  ascii_ = qobject_cast<TASCII_Display*>(e);
}

void TBTASCII_Display::NameInputs() {
  for (int i = 0; i < InputCount(); ++i) Input(i).SetName(i < 8 ? "D" + std::to_string(i) : i == 8 ? "CLK" : "/CLR");
}

// With lastClk_ false, a clock that is already high at the first step counts as a rising edge.
void TBTASCII_Display::SimStart() {
  if (ascii_) ascii_->Clear();
  latched_ = 0;
  lastClk_ = false;
}

void TBTASCII_Display::Calculate() {
  if (InputCount() < 10) return;
  const bool clk = GetInputBool(8);
  if (!GetInputBool(9)) {
    if (ascii_) ascii_->Clear();
    latched_ = 0;
    // The clock level is followed during a clear too, so that releasing the clear input does not
    // look like a clock edge.
    lastClk_ = clk;
    return;
  }
  if (clk == lastClk_) return;
  lastClk_ = clk;
  if (clk) {
    // Taken at the rising edge, shown at the falling one.
    std::uint8_t b = 0;
    // D0 weighs 1: D0 and D6 high give 1 + 64 = 65, the letter A. A latched 0 is not passed on at
    // the falling edge.
    for (int i = 0; i < 8; ++i) b |= GetInputBool(i) ? 1 << i : 0;
    latched_ = b;
  } else if (latched_ != 0 && ascii_) {
    ascii_->PutChar(latched_);
  }
}

void TBTASCII_Display::Paint(Canvas& c) {
  TBTFront::Paint(c);
  DrawDisplayBox(c, Body, Selected, -35, -27, 35, 5);
  const int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2;
  c.Font.SetName("ARIAL");
  c.Font.SetColor(0xC0C0C0);
  c.Font.SetHeight(32);
  c.Font.SetStyle(fsBold);
  c.Brush.SetStyle(bsClear);
  c.TextOut(cx - 25, cy - 27, "TXT");
  c.Font.SetStyle(0);
  c.Brush.SetStyle(bsSolid);
}
