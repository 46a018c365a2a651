/*
 * Draws one hexadecimal digit from a stored number. The setters store and request a repaint; Paint
 * turns the number into a character, so ShownChar follows at the next paint. The character and
 * background colours travel through the record and the settings dialog.
 */
#include "panel/displays/FP_HEX_Display.h"

#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/InputCommon.h"
#include "platform/Canvas.h"

static TFPElementRegistrar<THexDisplay> g_regHex("THexDisplay");

THexDisplay::THexDisplay(QWidget* owner) : TFP_Element(owner) {
  SetBevelOuter(bvLowered);
  SetBevelWidth(1);
  setGeometry(x(), y(), 21, 26);
  SetHintergrundFarbe(0);
  static const std::string hints[3] = {"HEX-Display", "HEX display", "Afficheur HEX"};
  Hint = ByLanguage(hints);
}

void THexDisplay::SetStand(int v) {
  stand_ = v;
  update();
}

void THexDisplay::SetZeichenFarbe(TColor c) {
  zeichenFarbe_ = c;
  update();
}

void THexDisplay::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  // 10..15 become letters: 12 gives 'A' + 12 - 10 = 'C'. Other numbers match neither branch, so
  // the digit shown last stays.
  if (stand_ >= 0 && stand_ <= 9) shown_ = static_cast<char>('0' + stand_);
  else if (stand_ >= 10 && stand_ <= 15) shown_ = static_cast<char>('A' + stand_ - 10);
  // A clear brush keeps the text from filling a box behind the digit; the solid style is put back
  // at the end for later drawing.
  c.Brush.SetStyle(bsClear);
  c.Font.SetName("Arial");
  c.Font.SetStyle(fsBold);
  c.Font.SetHeight(height() - 2 * FrameWidth());
  c.Font.SetColor(zeichenFarbe_);
  const std::string text(1, shown_);
  const TSize ext = c.TextExtent(text);
  c.TextOut((width() - ext.cx) / 2, (height() - ext.cy) / 2, text);
  c.Brush.SetStyle(bsSolid);
}

void THexDisplay::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.RawI32(zeichenFarbe_);
  w.RawI32(HintergrundFarbe());
}

void THexDisplay::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const TColor fore = r.RawI32(), back = r.RawI32();
  zeichenFarbe_ = fore;
  SetHintergrundFarbe(back);
  update();
}

int THexDisplay::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18040);
  // The dialog edits these copies. Without a background row, back returns to SetHintergrundFarbe
  // with the value it had.
  std::int32_t fore = zeichenFarbe_, back = HintergrundFarbe();
  rows.AddColorProp(Translate("Farbe"), fore);
  if (!HintergrundWieFrontplatte) rows.AddColorProp(Translate("Hintergrund"), back);
  rows.AddEditProp(Translate("Hinweistext"), Hint, 190, 0);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), Einstellbar);
  const int result = dlg.ShowModal();
  zeichenFarbe_ = fore;
  SetHintergrundFarbe(back);
  return result;
}
