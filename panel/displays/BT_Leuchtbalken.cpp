/*
 * Feeds one input value to a light bar on the front panel. SimStart puts the bar and the
 * remembered value far below zero, and Calculate then forwards the input whenever it differs from
 * the value last sent. The circuit symbol is a fixed picture and does not follow the input.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/displays/BT_BarsMeters.h"
#include "panel/displays/FP_Leuchtbalken.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTLeuchtbalken);

TBTLeuchtbalken::TBTLeuchtbalken() {
  FPElementClass = "TLeuchtbalken";
  Prefix = "LE";
  HelpContext = 18025;
  SetInputCount(1);
}

std::string TBTLeuchtbalken::BiboName() const {
  static const std::string names[3] = {"Leuchtbalken", "Luminous row", "Rampe lumineuse"};
  return ByLanguage(names);
}

void TBTLeuchtbalken::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  bar_ = qobject_cast<TLeuchtbalken*>(e);
}

void TBTLeuchtbalken::SimStart() {
  last_ = -100000000;
  if (!bar_) return;
  // The bar's own attack and decay are read before they are zeroed, so they can be put back once
  // the start value is set.
  const int attack = bar_->LEDAttack(), decay = bar_->LEDDecay();
  bar_->SetLEDAttack(0);
  bar_->SetLEDDecay(0);
  bar_->SetWert(-100000000);
  bar_->SetLEDAttack(attack);
  bar_->SetLEDDecay(decay);
}

void TBTLeuchtbalken::Calculate() {
  const Value v = GetInputValue(0);
  if (v == last_) return;
  if (bar_) bar_->SetWert(static_cast<double>(v));
  last_ = v;
}

void TBTLeuchtbalken::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int x = Body.Left + (Body.Right - Body.Left) / 2, y = Body.Top + (Body.Bottom - Body.Top) / 2;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(0x808080);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(0x00FF00);
  // The green part is 45 units wide and the red part 15.
  c.Rectangle(x - 30, y - 22, x + 15, y - 6);
  c.Brush.SetColor(0x0000FF);
  c.Rectangle(x + 15, y - 22, x + 30, y - 6);
}
