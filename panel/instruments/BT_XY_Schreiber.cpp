/*
 * Passes a pair of input values to a recorder element, either as a plotted point on an edge or as
 * the cursor position on a tick. Calculate compares the two control inputs with their levels from
 * the step before, which SimStart sets back at the start of a run. AddPoint serves both the input
 * edge and the element's own add command.
 */
#include "panel/instruments/BT_XY_Schreiber.h"

#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/instruments/FP_XY_Schreiber.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTXY);

TBTXY::TBTXY() {
  FPElementClass = "TFPXY";
  Prefix = "XY";
  HelpContext = 18070;
  Ticked = true;
  SetInputCount(4);
  SetOutputCount(0);
}

std::string TBTXY::BiboName() const {
  static const std::string names[3] = {"X/Y-Schreiber", "X/Y plotter", "Plotteur X/Y"};
  return ByLanguage(names);
}

void TBTXY::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  xy_ = qobject_cast<TFPXY*>(e);
}

void TBTXY::readFromStream(TReader& r, int fileVersion) {
  TBTFront::readFromStream(r, fileVersion);
  if (InputCount() < 3 || InputCount() > 4 || OutputCount() != 0) throw StreamError(StreamError::InvalidValue);
  // Older files knew no reset input.
  if (InputCount() == 3) SetInputCount(4);
}

void TBTXY::NameInputs() {
  static const char* const names[4] = {"Xin", "Yin", "|Add", "|RST"};
  for (int i = 0; i < InputCount() && i < 4; ++i) Input(i).SetName(names[i]);
}

void TBTXY::AddPoint() {
  if (xy_) xy_->AddPoint(static_cast<double>(GetInputValue(0)), static_cast<double>(GetInputValue(1)));
}

void TBTXY::Calculate() {
  if (InputCount() < 4) return;
  const bool add = GetInputBool(2), rst = GetInputBool(3);
  // The reset goes before the new point: if both inputs fall in the same step, the plot is cleared
  // and the point is then added to the empty plot.
  if (lastRst_ && !rst && xy_) xy_->Reset();
  if (lastAdd_ && !add) AddPoint();
  lastAdd_ = add;
  lastRst_ = rst;
}

void TBTXY::TimerTick() {
  if (xy_) xy_->SetCursorMark(static_cast<double>(GetInputValue(0)), static_cast<double>(GetInputValue(1)));
}

void TBTXY::SimStart() {
  if (xy_) xy_->OnAdd = [this] { AddPoint(); };
  // Both levels start low, so neither input can produce a falling edge in the first step; each has
  // to be seen high first.
  lastAdd_ = false;
  lastRst_ = false;
}

void TBTXY::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2;
  // The x position shared by the vertical axis, the caption and the start of the curve.
  const int a = cx - 26;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetColor(Selected ? 0x0000FF : 0x000000);
  c.Pen.SetWidth(1);
  c.Brush.SetStyle(bsClear);
  c.Font.SetName("Arial");
  c.Font.SetHeight(40);
  c.Font.SetStyle(fsBold | fsItalic);
  c.Font.SetColor(0x808080);
  c.TextOut(a, cy - 75, "X/Y");
  c.Pen.SetWidth(3);
  c.MoveTo(a, cy + 34);
  c.LineTo(a, cy - 36);
  c.LineTo(cx - 20, cy - 30);
  c.MoveTo(a, cy - 36);
  c.LineTo(cx - 32, cy - 30);
  c.MoveTo(cx - 30, cy + 30);
  c.LineTo(cx + 22, cy + 30);
  c.LineTo(cx + 16, cy + 36);
  c.MoveTo(cx + 22, cy + 30);
  c.LineTo(cx + 16, cy + 24);
  c.Pen.SetColor(0x00FFFF);
  c.Polyline({TPoint{a, cy + 15}, TPoint{cx - 6, cy + 15}, TPoint{cx + 9, cy - 25}});
  c.Font.SetStyle(0);
  c.Brush.SetStyle(bsSolid);
}
