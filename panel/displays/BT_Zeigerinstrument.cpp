/*
 * Passes one input value to a pointer meter on the front panel. SimStart sets both the meter and
 * the remembered value to a far negative number, after which Calculate forwards each value that
 * differs from the last. The circuit symbol is a fixed drawing whose needle does not follow the
 * reading.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/displays/BT_BarsMeters.h"
#include "panel/displays/FP_Zeigerinstrument.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTZeiger);

TBTZeiger::TBTZeiger() {
  FPElementClass = "TMeter";
  Prefix = "M";
  HelpContext = 18055;
  SetInputCount(1);
}

std::string TBTZeiger::BiboName() const {
  static const std::string names[3] = {"Zeigerinstrument", "Meter", "Afficheur\ranalogique"};
  return ByLanguage(names);
}

void TBTZeiger::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  meter_ = qobject_cast<TMeter*>(e);
}

void TBTZeiger::SimStart() {
  // The pointer drops to the lower end; with inertia it swings there.
  last_ = -1e8;
  if (meter_) meter_->SetMWert(-1e8);
}

void TBTZeiger::Calculate() {
  const Value v = GetInputValue(0);
  if (v == last_) return;
  if (meter_) meter_->SetMWert(static_cast<double>(v));
  last_ = v;
}

void TBTZeiger::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2;
  const TColor ink = Selected ? 0x0000FF : 0x000000;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(2);
  c.Pen.SetColor(ink);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(Selected ? 0x0000FF : 0xFFFFFF);
  c.Rectangle(cx - 32, cy - 34, cx + 32, cy + 6);
  c.Pen.SetColor(0xC0C0C0);
  // The ellipse's box runs from cy - 22 to cy + 16, so its centre is at cy - 3; both arc ends aim
  // at points 7 units above that.
  c.Arc(cx - 25, cy - 22, cx + 25, cy + 16, cx + 25, cy - 10, cx - 25, cy - 10);
  c.Pen.SetColor(ink);
  c.MoveTo(cx, cy + 2);
  c.LineTo(cx - 18, cy - 20);
  c.Pen.SetWidth(1);
}
