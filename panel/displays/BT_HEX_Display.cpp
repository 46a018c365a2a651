/*
 * Packs up to four digital inputs into a number from 0 to 15 and hands it to the linked panel
 * element. Calculate writes to the element, while DrawStatus reads the character back from it, so
 * the board symbol follows the element and not the inputs directly. Without a linked element the
 * simulation still runs and the symbol shows '0'.
 */
#include "core/Registry.h"
#include "panel/InputCommon.h"
#include "panel/displays/BT_Displays.h"
#include "panel/displays/FP_HEX_Display.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTHexDisplay);

TBTHexDisplay::TBTHexDisplay() {
  FPElementClass = "THexDisplay";
  Prefix = "HD";
  HelpContext = 18040;
  SetInputCount(4);
}

std::string TBTHexDisplay::BiboName() const {
  static const std::string names[3] = {"HEX-Display", "HEX display", "Afficheur HEX"};
  return ByLanguage(names);
}

void TBTHexDisplay::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  // The cast yields null for a null pointer or an element of another class, so hex_ is checked
  // before each use.
  hex_ = qobject_cast<THexDisplay*>(e);
}

void TBTHexDisplay::NameInputs() {
  for (int i = 0; i < InputCount(); ++i) Input(i).SetName("E" + std::to_string(i));
}

void TBTHexDisplay::SimStart() {
  if (hex_) hex_->SetStand(0);
}

void TBTHexDisplay::Calculate() {
  int v = 0;
  const int n = InputCount() < 4 ? InputCount() : 4;
  // Input 0 is the lowest bit: with inputs 0 and 2 high, v becomes 1 | 4 = 5.
  for (int i = 0; i < n; ++i) v |= GetInputBool(i) ? 1 << i : 0;
  // The element repaints on every write.
  if (hex_ && v != hex_->Stand()) hex_->SetStand(v);
}

void TBTHexDisplay::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int x = Body.Left + (Body.Right - Body.Left) / 2, y = Body.Top + (Body.Bottom - Body.Top) / 2;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(2);
  c.Pen.SetColor(Selected ? 0x0000FF : 0x000000);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(Selected ? 0x0000FF : 0x808080);
  c.Rectangle(x - 26, y - 62, x + 26, y);
  c.Brush.SetStyle(bsClear);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(64);
  c.Font.SetStyle(fsBold);
  if (StatusDisplay) {
    c.Font.SetColor(0x00FF00);
    c.TextOut(x - 15, y - 62, std::string(1, drawn_));
  } else {
    c.Font.SetColor(0xC0C0C0);
    c.TextOut(x - 15, y - 62, "F");
  }
  c.Font.SetHeight(32);
  c.Font.SetColor(0x808080);
  c.TextOut(x - 28, y + 5, "HEX");
  c.Font.SetStyle(0);
  c.Pen.SetWidth(1);
  c.Brush.SetStyle(bsSolid);
}

void TBTHexDisplay::DrawStatus(Canvas& c) {
  const char shown = hex_ ? hex_->ShownChar() : '0';
  if (shown != drawn_) {
    // Paint prints drawn_, so the new character must be stored before the call.
    drawn_ = shown;
    Paint(c);
  }
  TBTFront::DrawStatus(c);
}
