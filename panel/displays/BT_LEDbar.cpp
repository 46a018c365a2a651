/*
 * Forwards one analog input to a panel LED bar whenever the value differs from last_. SimStart
 * puts both last_ and the bar on the same very low value, so that a run begins with an empty bar.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/displays/BT_BarsMeters.h"
#include "panel/displays/FP_LEDbar.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTLedBar);

TBTLedBar::TBTLedBar() {
  FPElementClass = "TLEDBAR";
  Prefix = "LB";
  HelpContext = 18020;
  SetInputCount(1);
}

std::string TBTLedBar::BiboName() const {
  static const std::string names[3] = {"LED-Bar", "LED bar", "Bar-Graph Led"};
  return ByLanguage(names);
}

void TBTLedBar::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  bar_ = qobject_cast<TLEDBAR*>(e);
}

void TBTLedBar::SimStart() {
  // Far below ordinary input values, so the first Calculate sees a change and writes to the bar
  // even when the input is 0.
  last_ = -100000000;
  if (!bar_) return;
  // Empty the bar at once, peak LED included, then give back the user's speeds.
  const int attack = bar_->LEDAttack(), decay = bar_->LEDDecay();
  const bool peak = bar_->LEDPeakHold();
  // The settings were read beforehand because these calls overwrite them; they have to stay off
  // until SetWert has run.
  bar_->SetLEDAttack(0);
  bar_->SetLEDDecay(0);
  bar_->SetLEDPeakHold(false);
  bar_->SetWert(-100000000);
  bar_->SetLEDAttack(attack);
  bar_->SetLEDDecay(decay);
  bar_->SetLEDPeakHold(peak);
}

void TBTLedBar::Calculate() {
  const Value v = GetInputValue(0);
  if (v == last_) return;
  if (bar_) bar_->SetWert(static_cast<double>(v));
  last_ = v;
}

void TBTLedBar::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = Body.Left + (Body.Right - Body.Left) / 2, y = Body.Top + (Body.Bottom - Body.Top) / 2 - 14;
  // Colours are 0xBBGGRR, so the dots are green, green, yellow and red from left to right.
  static const TColor fills[4] = {0x008000, 0x008000, 0x00FFFF, 0x0000FF};
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(Selected ? 0x0000FF : 0x808080);
  c.Brush.SetStyle(bsSolid);
  for (int i = 0; i < 4; ++i) {
    // The centres lie at cx - 30, cx - 10, cx + 10 and cx + 30, which keeps the row symmetric
    // about cx.
    const int x = cx - 30 + 20 * i;
    c.Brush.SetColor(fills[i]);
    c.Ellipse(x - 8, y - 8, x + 9, y + 9);
  }
}
