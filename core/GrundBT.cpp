/*
 * Draws a block on the board and builds the hint text of a front element. Paint is the entry: it
 * lays down pins, level lines, body, name, inversion circles and status markers in that order,
 * each over the ones before. The helpers share the canvas, so a pen, brush or font set by one
 * stays in force until the next sets its own. Input levels come from the pin that drives the
 * input, output levels from the output pin itself.
 */
#include "core/GrundBT.h"
#include "core/BoundSeams.h"

#include "core/Gradient.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TGrundBT);
KEL_REGISTER_CLASS(TBTFront);
namespace kel_anchor {
// Without extern, a const at namespace scope would be local to this file and no other file could
// refer to it.
extern const bool GrundBT = true;
}

namespace {
FPElementHintFn gElementHint = nullptr;
}

// Passing null unbinds the provider, and hints then carry no element text.
void SetFPElementHintProvider(FPElementHintFn fn) { gElementHint = fn; }
bool FPElementHintProviderBound() { return gElementHint != nullptr; }

// ---- TGrundBT ----------------------------------------------------------------------------

bool TGrundBT::RunOn() const { return Board && Board->TopBoard && Board->TopBoard->RunMode; }

const TBauteilPin* TGrundBT::LevelSource(int input) const { return Input(input).Source; }

bool TGrundBT::InputShownHigh(int i) const {
  if (!RunOn()) return false;
  const TBauteilPin* src = LevelSource(i);
  return src ? src->Val >= 2.5L : OpenInputShowsHigh();
}

void TGrundBT::Paint(Canvas& c) {
  c.Pen.SetStyle(psSolid);
  c.Pen.SetColor(Selected ? clRed : clBlack);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(26);
  c.Font.SetStyle(fsItalic);
  c.Pen.SetWidth(3);
  for (const TBauteilPin& p : Inputs()) DrawPin(c, p, true);
  for (const TBauteilPin& p : Outputs()) DrawPin(c, p, false);

  c.Font.SetStyle(0);
  if (LineDisplay) DrawPinLevels(c);

  c.Pen.SetWidth(3);
  c.Pen.SetColor(Selected ? clRed : clGray);
  // Filled after the stubs and level lines, so whatever part of them reaches into the body is
  // covered.
  GradientRect(c, Body, GradientColor1, GradientSwitch, true, GradientColor2);
  // A clear brush makes the rectangle a frame only; a solid one would paint over the gradient.
  c.Brush.SetStyle(bsClear);
  c.Rectangle(Body.Left, Body.Top, Body.Right, Body.Bottom);

  if (!Prefix.empty()) {
    std::string name = ShownName().substr(0, 20);
    c.Font.SetHeight(26);
    c.Font.SetStyle(fsItalic);
    c.Font.SetColor(PrintMode ? clBlack : clGray);
    c.Brush.SetStyle(bsClear);
    int w = c.TextWidth(name);
    // Centred: in a body 100 wide, a name 60 wide starts 20 from the left edge. A name wider than
    // the body sticks out on both sides.
    c.TextOut(Body.Left + (Body.Right - Body.Left - w) / 2, Body.Bottom - 30, name);
  }

  // The circles straddle the body's edge, so they must follow the fill, which would hide their
  // inner half.
  for (int i = 0; i < InputCount(); ++i) DrawInversion(c, i, true);
  for (int i = 0; i < OutputCount(); ++i) DrawInversion(c, i, false);

  if (StatusDisplay) DrawStatus(c);
}

void TGrundBT::DrawPin(Canvas& c, const TBauteilPin& pin, bool isInput) {
  c.Pen.SetWidth(3);
  c.Pen.SetColor(Selected ? clRed : clBlack);
  c.Font.SetColor(pin.Connected ? clMaroon : clSilver);
  if (Selected) c.Font.SetColor(clRed);
  // The later tests win: a selected but unconnected pin has a red name on a silver stub, and print
  // mode turns both black.
  if (!pin.Connected) c.Pen.SetColor(clSilver);
  if (PrintMode) {
    c.Pen.SetColor(clBlack);
    c.Font.SetColor(clBlack);
  }
  bool left = OnLeftSide(isInput);
  c.MoveTo(pin.X, pin.Y);
  c.LineTo(left ? pin.X + pin.StubLength : pin.X - pin.StubLength, pin.Y);

  const std::string& name = pin.Name();
  c.Brush.SetStyle(bsClear);
  // Measured with any leading mark still in the name; DrawPinName counts on that when it moves x.
  int x = left ? Body.Left - c.TextWidth(name) - 6 : Body.Right + 6;
  DrawPinName(c, x, name, pin.Y - 26);
}

// A leading '/' becomes a line above the name and a leading '|' a downward arrow between name and
// body. The side is read off x alone, so x must lie left of the body for left-hand pins and not
// for the others.
void TGrundBT::DrawPinName(Canvas& c, int x, const std::string& name, int y) {
  bool left = x < Body.Left;
  std::string shown = name;
  if (!shown.empty() && shown[0] == '/') {
    shown.erase(0, 1);
    if (left) x += c.TextWidth("/");  // the right end stays where it was
    TPen saved = c.Pen;
    c.Pen.SetWidth(2);
    c.Pen.SetColor(c.Font.Color());
    c.MoveTo(x + 3, y - 1);
    c.LineTo(x + c.TextWidth(shown) - 1, y - 1);
    c.Pen = saved;
  } else if (!shown.empty() && shown[0] == '|') {
    shown.erase(0, 1);
    int ax;
    if (left) {
      // With x 100, "/" 8 wide and the bare name 30 wide, ax is 131 and the text moves to 96: it
      // ends at 126, clear of the arrow's shaft at 134.
      ax = x + c.TextWidth("/") + c.TextWidth(shown) - 7;
      x += c.TextWidth("/") - 12;
    } else {
      ax = x + 4;
      x += 12;
    }
    int h = c.TextHeight(name) - 16;
    TPen savedPen = c.Pen;
    TBrush savedBrush = c.Brush;
    c.Pen.SetWidth(2);
    c.Pen.SetColor(c.Font.Color());
    c.MoveTo(ax + 3, y + 7);
    c.LineTo(ax + 3, y + h + 7);
    c.Pen.SetWidth(1);
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(c.Pen.Color());
    c.Polygon({TPoint{ax - 1, y + h + 5}, TPoint{ax + 3, y + h + 9}, TPoint{ax + 7, y + h + 5}});
    // Put back so that the text and the caller go on with the pen and brush they had set.
    c.Pen = savedPen;
    c.Brush = savedBrush;
  }
  c.TextOut(x, y, shown);
}

void TGrundBT::DrawInversion(Canvas& c, int i, bool isInput) {
  const TBauteilPin& pin = isInput ? Input(i) : Output(i);
  if (!pin.Inverted) return;
  c.Pen.SetWidth(2);
  c.Pen.SetColor(clRed);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clWhite);
  int edge = OnLeftSide(isInput) ? Body.Left : Body.Right;
  c.Ellipse(edge - 10, pin.Y - 10, edge + 10, pin.Y + 10);
}

void TGrundBT::DrawClockMark(Canvas& c, int i) {
  c.Pen.SetWidth(3);
  c.Pen.SetColor(Selected ? clRed : clBlack);
  int y = Input(i).Y;
  // The wedge points into the body from the side the clock input is on.
  int edge = Mirrored() ? Body.Right : Body.Left;
  int dx = Mirrored() ? -20 : 20;
  c.Polyline({TPoint{edge, y - 10}, TPoint{edge + dx, y}, TPoint{edge, y + 10}});
}

void TGrundBT::DrawPinLevel(Canvas& c, const TBauteilPin& pin, bool isInput, bool high) {
  c.Pen.SetWidth(3);
  c.Pen.SetColor(high ? clRed : clBlack);
  c.MoveTo(pin.X, pin.Y);
  c.LineTo(OnLeftSide(isInput) ? pin.X + 40 : pin.X - 40, pin.Y);
}

void TGrundBT::DrawPinLevels(Canvas& c) {
  for (int i = 0; i < InputCount(); ++i) DrawPinLevel(c, Input(i), true, InputShownHigh(i));
  for (int i = 0; i < OutputCount(); ++i) DrawPinLevel(c, Output(i), false, Output(i).Val >= 2.5L);
}

void TGrundBT::DrawStatus(Canvas& c) {
  bool run = RunOn();
  for (int i = 0; i < InputCount(); ++i) DrawPinMarker(c, Input(i), true, InputShownHigh(i));
  // Outputs are tied to run mode here, as inputs already are through InputShownHigh, so a stopped
  // board shows every marker silver.
  for (int i = 0; i < OutputCount(); ++i) DrawPinMarker(c, Output(i), false, run && Output(i).Val >= 2.5L);
}

void TGrundBT::DrawPinMarker(Canvas& c, const TBauteilPin& pin, bool isInput, bool high) {
  c.Pen.SetWidth(1);
  c.Pen.SetStyle(psSolid);
  c.Brush.SetStyle(bsSolid);
  if (high && RunOn()) {
    c.Pen.SetColor(clGray);
    c.Brush.SetColor(clLime);
  } else {
    c.Pen.SetColor(clBlack);
    c.Brush.SetColor(clSilver);
  }
  int edge = OnLeftSide(isInput) ? Body.Left : Body.Right;
  // A negative d turns the triangle round: at edge 100 the tip moves from 107 to 93.
  int d = Mirrored() ? -7 : 7;
  c.Polygon({TPoint{edge - d, pin.Y - d}, TPoint{edge + d, pin.Y}, TPoint{edge - d, pin.Y + d}});
}

// ---- TBTFront -----------------------------------------------------------------------------

TBTFront::TBTFront() {
  GradientColor1 = 0xEAEAEA;
  GradientColor2 = 0xCAA0A0;
  HelpContext = 17900;
}

std::string TBTFront::GetHinweistext() const {
  std::string h = TIOBauteil::GetHinweistext();
  // The element's text is added in quotes after a carriage return, and only when there is an
  // element, a bound provider and a non-empty answer; otherwise the inherited hint stands alone.
  if (FPElement && gElementHint) {
    std::string e = gElementHint(*FPElement);
    if (!e.empty()) h += "\r\"" + e + "\"";
  }
  return h;
}
