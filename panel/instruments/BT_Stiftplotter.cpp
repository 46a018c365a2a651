/*
 * Turns fourteen input levels into the state of a pen plotter element. Calculate sets range, pen
 * position, colour, width and fading on the element, then has the pen move, and last handles the
 * reset edge. SetFPElement supplies the element, and without one the step, the tick and the run
 * start leave the drawing alone. SimStart has to run before the first step, since it lifts the pen
 * and sets the remembered reset level.
 */
#include "panel/instruments/BT_Stiftplotter.h"

#include <algorithm>
#include <cmath>

#include "core/Registry.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "panel/instruments/FP_Stiftplotter.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTStiftplotter);

namespace {

// 0..5 V to 0..255 (rounded half to even), limited to 0..max.
int ColourByte(Value v, int max) {
  // For example 2.5 V gives 127.5, which rounds to the even 128.
  const long double x = std::nearbyint(static_cast<long double>(v) / 5.0L * 255.0L);
  // Written as a negated test so that NaN also ends up as 0 and never reaches the integer cast.
  if (!(x > 0)) return 0;
  return x > max ? max : static_cast<int>(x);
}

}  // namespace

TBTStiftplotter::TBTStiftplotter() {
  FPElementClass = "TStiftplotter";
  Prefix = "PLOT";
  HelpContext = 18081;
  Ticked = true;
  SetInputCount(14);
  SetOutputCount(0);
}

std::string TBTStiftplotter::BiboName() const {
  static const std::string names[3] = {"Stiftplotter", "Pen plotter", "Plotteur"};
  return ByLanguage(names);
}

void TBTStiftplotter::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  // The cast gives null for no element and for one of another type; the other methods rely on that
  // null check.
  plotter_ = qobject_cast<TStiftplotter*>(e);
}

void TBTStiftplotter::OutsideActions(std::vector<TOutsideAction>& out) {
  if (!plotter_ || !plotter_->SavesByHotkey()) return;
  if (auto a = trust::ChosenWriteAction(plotter_->AutoSaveFiles())) out.push_back(*a);
}

void TBTStiftplotter::NameInputs() {
  static const char* const names[14] = {"X", "Y", "OX", "OY", "RX", "RY", "D/U", "PW", "R", "G", "B", "FAD", "CRS", "|RST"};
  for (int i = 0; i < InputCount() && i < 14; ++i) Input(i).SetName(names[i]);
}

void TBTStiftplotter::TimerTick() {
  if (plotter_) plotter_->FadeStep();
}

void TBTStiftplotter::Calculate() {
  if (!plotter_ || InputCount() < 14) return;
  TStiftplotter& p = *plotter_;
  const Value ox = GetInputValue(2), oy = GetInputValue(3);
  p.PenX = GetInputValue(0);
  p.PenY = GetInputValue(1);
  Value rx = GetInputValue(4), ry = GetInputValue(5);
  // A scale of zero would shrink the range to a single point, so it counts as 1.
  if (rx == 0) rx = 1;
  if (ry == 0) ry = 1;
  // The offset shifts both limits the opposite way: with a scale of 2 and an offset of 5, X runs
  // from -25 to 15.
  p.XMin = -10 * rx - ox;
  p.YMin = -10 * ry - oy;
  p.XMax = 10 * rx - ox;
  p.YMax = 10 * ry - oy;
  p.PenDown = GetInputBool(6);
  p.SetCursorVisible(GetInputBool(12));
  p.R = static_cast<std::uint8_t>(ColourByte(GetInputValue(8), 255));
  p.G = static_cast<std::uint8_t>(ColourByte(GetInputValue(9), 255));
  p.B = static_cast<std::uint8_t>(ColourByte(GetInputValue(10), 255));
  p.Fade = ColourByte(GetInputValue(11), 254);
  const long double w = std::nearbyint(static_cast<long double>(GetInputValue(7)));
  // Limited to 0..50 before the cast to eight bits, so a large or negative input cannot wrap
  // round; NaN gives 0.
  p.PenWidth = static_cast<std::uint8_t>(!(w > 0) ? 0 : w > 50 ? 50 : static_cast<int>(w));
  // Comes after all the assignments above, so the move uses the values of this step.
  p.PenMove();
  const bool rst = GetInputBool(13);
  if (!rst && lastRst_) p.Clear();
  lastRst_ = rst;
}

void TBTStiftplotter::SimStart() {
  if (plotter_) {
    plotter_->PenX = 0;
    plotter_->PenY = 0;
    // The pen is lifted before the move to the origin, so that the move leaves no line.
    plotter_->PenDown = false;
    plotter_->PenMove();
    plotter_->Clear();
  }
  // Starting from high makes a reset input that is already low in the first step count as a
  // falling edge.
  lastRst_ = true;
}

void TBTStiftplotter::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2 - 14;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetColor(Selected ? 0x0000FF : 0x000000);
  c.Pen.SetWidth(1);
  c.Brush.SetStyle(bsClear);
  c.Font.SetName("Arial");
  c.Font.SetHeight(40);
  c.Font.SetColor(0x808080);
  c.Font.SetStyle(fsBold | fsItalic);
  c.TextOut(cx - 30, cy - 105, "X/Y");
  c.Pen.SetWidth(3);
  c.MoveTo(cx, cy + 50);
  c.LineTo(cx, cy - 56);
  c.LineTo(cx + 6, cy - 50);
  c.MoveTo(cx, cy - 56);
  c.LineTo(cx - 6, cy - 50);
  c.MoveTo(cx - 48, cy);
  c.LineTo(cx + 48, cy);
  c.LineTo(cx + 42, cy + 6);
  c.MoveTo(cx + 48, cy);
  c.LineTo(cx + 42, cy - 6);
  c.Pen.SetColor(0x0000FF);
  c.Ellipse(cx - 30, cy - 20, cx + 30, cy + 20);
  c.Font.SetStyle(0);
  c.Brush.SetStyle(bsSolid);
}
