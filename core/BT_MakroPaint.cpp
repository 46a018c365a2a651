// Drawing of the macro component and the macro pin component.
#include <vector>

#include "core/BT_Makro.h"
#include "core/Schaltung.h"
#include "platform/Canvas.h"

namespace {
// Every board, inner ones too, takes the run mode of the top board.
bool RunOnBoard(const TBauteil& b) { return b.Board && b.Board->TopBoard && b.Board->TopBoard->RunMode; }

// The entry of a source list, none when the list does not reach that far (no run yet).
const TBauteilPin* Entry(const std::vector<TBauteilPin*>& list, int i) {
  return i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : nullptr;
}
}  // namespace

// Paints in layers, and the order matters: pin lines and names, the live levels over those lines,
// the filled body, and last the texts that stand on the body.
void TMakro::Paint(Canvas& c) {
  c.Pen.SetStyle(psSolid);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(26);
  c.Font.SetStyle(fsItalic);
  c.Font.SetOrientation(0);
  c.Pen.SetWidth(3);
  c.Brush.SetStyle(bsClear);
  auto drawPin = [&](const TBauteilPin& p, bool isInput) {
    // True when exactly one of the two holds: an input is on the left normally and on the right
    // when mirrored, an output the other way round.
    bool left = isInput != Mirrored();
    TColor line = p.Connected ? clBlack : clSilver, name = p.Connected ? clMaroon : clSilver;
    // The later test wins: selection replaces the connection colours, and printing replaces the
    // selection's red with black.
    if (Selected) line = name = clRed;
    if (PrintMode) line = name = clBlack;
    c.Pen.SetColor(line);
    c.MoveTo(p.X, p.Y);
    c.LineTo(left ? p.X + 40 : p.X - 40, p.Y);
    c.Font.SetColor(name);
    c.TextOut(left ? Body.Left - c.TextWidth(p.Name()) - 6 : Body.Right + 6, p.Y - 26, p.Name());
  };
  for (const TBauteilPin& p : Inputs()) drawPin(p, true);
  for (const TBauteilPin& p : Outputs()) drawPin(p, false);

  // Draws the same 40 unit lines again in level colours, so it has to follow the pin loop, which
  // would otherwise paint over them.
  if (LineDisplay) DrawPinLevels(c);

  // The body with a notch in the middle of its top edge (bottom edge when mirrored).
  c.Pen.SetWidth(8);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetColor(clBlack);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(PrintMode ? clWhite : clBlack);
  int l = Body.Left, t = Body.Top, r = Body.Right, b = Body.Bottom - 1, cx = (l + r) / 2;
  std::vector<TPoint> outline = {{l, t}, {cx - 20, t}, {cx - 20, t + 20}, {cx + 20, t + 20},
                                 {cx + 20, t}, {r, t},   {r, b},           {l, b}};
  // A half turn about the centre of the outline: with l = 0, r = 100, t = 0 and b = 200, the notch
  // corner (30, 20) moves to (70, 180). Corners land on corners and the notch ends up at the
  // bottom.
  if (Mirrored())
    for (TPoint& p : outline) p = {l + r - p.X, t + b - p.Y};
  c.Polygon(outline);

  DrawSymbolText(c, MakroName(), PrintMode ? clBlack : clWhite);

  if (!Prefix.empty()) {
    std::string name = ShownName();
    // The font is set again because DrawSymbolText has had the canvas in between.
    c.Font.SetName("ARIAL");
    c.Font.SetHeight(26);
    c.Font.SetStyle(fsItalic);
    c.Font.SetOrientation(0);
    c.Font.SetColor(PrintMode ? clBlack : clSilver);
    // The brush is still solid from the body, so it is cleared to keep the text from filling its
    // background.
    c.Brush.SetStyle(bsClear);
    c.TextOut(Body.Left + (Body.Right - Body.Left - c.TextWidth(name)) / 2, Body.Bottom - 30, name);
  }
}

void TMakro::DrawPinLevels(Canvas& c) {
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(3);
  auto level = [&](const TBauteilPin& p, const TBauteilPin* src, bool isInput) {
    bool left = isInput != Mirrored();
    // A level of exactly 2.5 already counts as high, and so does a pin without a source.
    c.Pen.SetColor(!src || src->Val >= 2.5L ? clRed : clBlack);
    c.MoveTo(p.X, p.Y);
    c.LineTo(left ? p.X + 40 : p.X - 40, p.Y);
  };
  for (int i = 0; i < InputCount(); ++i) level(Input(i), Entry(InputSources, i), true);
  for (int i = 0; i < OutputCount(); ++i) level(Output(i), Entry(OutputSources, i), false);
}

void TMakro::DrawPinMarkers(Canvas& c) {
  bool run = RunOnBoard(*this);
  auto marker = [&](const TBauteilPin& p, bool isInput, bool high) {
    c.Pen.SetWidth(1);
    c.Pen.SetStyle(psSolid);
    c.Brush.SetStyle(bsSolid);
    c.Pen.SetColor(high ? clGray : clBlack);
    c.Brush.SetColor(high ? clLime : clSilver);
    int edge = isInput != Mirrored() ? Body.Left : Body.Right;
    // The sign turns the tip around: it points right normally and left when mirrored. At an input
    // the tip thus points into the body, at an output out of it.
    int d = Mirrored() ? -7 : 7;
    c.Polygon({TPoint{edge - d, p.Y - d}, TPoint{edge + d, p.Y}, TPoint{edge - d, p.Y + d}});
  };
  for (int i = 0; i < InputCount(); ++i) {
    const TBauteilPin* src = Entry(InputSources, i);
    // Outside a run the marker stays low. During one, an input without a source shows high, unlike
    // an output, which needs a source at 2.5 or more.
    marker(Input(i), true, run && (!src || src->Val >= 2.5L));
  }
  for (int i = 0; i < OutputCount(); ++i) {
    const TBauteilPin* src = Entry(OutputSources, i);
    marker(Output(i), false, run && src && src->Val >= 2.5L);
  }
}

// The name is drawn after the base class's picture so that it lies on top, centred across the
// body.
void TBTPin::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(26);
  c.Font.SetStyle(0);
  c.Font.SetOrientation(0);
  c.Font.SetColor(Selected ? clRed : clBlack);
  c.Brush.SetStyle(bsClear);
  int w = c.TextWidth(PinName());
  c.TextOut(Body.Left + (Body.Right - Body.Left - w) / 2, (Body.Top + Body.Bottom) / 2 - 24, PinName());
}

// TMakro does not derive from TGrundBT, so it needs a branch of its own; a component of neither
// kind draws nothing.
void DrawLivePinLevels(Canvas& c, TIOBauteil& comp) {
  if (auto* g = dynamic_cast<TGrundBT*>(&comp))
    g->DrawPinLevels(c);
  else if (auto* m = dynamic_cast<TMakro*>(&comp))
    m->DrawPinLevels(c);
}

// Same choice by type, but the macro's counterpart of DrawStatus is DrawPinMarkers.
void DrawLiveStatus(Canvas& c, TIOBauteil& comp) {
  if (auto* g = dynamic_cast<TGrundBT*>(&comp))
    g->DrawStatus(c);
  else if (auto* m = dynamic_cast<TMakro*>(&comp))
    m->DrawPinMarkers(c);
}
