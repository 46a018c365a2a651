/*
 * Draws what the panel's widgets have in common: frame and background of an element, a red focus
 * mark and the design grid. PaintWidget puts a canvas on a widget for the length of one call; the
 * other routines draw on the canvas they are handed and leave its pen and brush changed.
 */
#include "panel/FP_Paint.h"

#include "panel/FP_Designer.h"
#include "platform/qt/QtCanvas.h"

void PaintWidget(QWidget& w, const std::function<void(Canvas&)>& paint) {
  QtCanvas c(&w);
  paint(c);
}

void PaintElementBase(TFP_Element& e, Canvas& c) {
  if (e.GetBisteTransparent() && !e.OnHiddenPanel()) {
    if (!e.BackgroundSnapshot.Empty()) c.Draw(0, 0, e.BackgroundSnapshot);
    return;
  }
  if (e.RahmenWieFrontplatte && e.Color() != PanelColor) e.SetColor(PanelColor);
  // The panel: outer bevel, border in the frame colour, inner bevel, the rest in the frame
  // colour.
  TRect r = Rect(0, 0, e.width(), e.height());
  // Frame3D shrinks r by the ring it draws, so the calls below run from the outside in.
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    const bool raised = cut == bvRaised;
    Frame3D(c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, e.BevelWidth());
  };
  bevel(e.BevelOuter());
  Frame3D(c, r, e.Color(), e.Color(), e.BorderWidth());
  bevel(e.BevelInner());
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(e.Color());
  c.FillRect(r);
  const TColor fill = e.HintergrundWieFrontplatte ? PanelColor : e.HintergrundFarbe();
  e.SetHintergrundFarbe(fill);
  const int f = e.FrameWidth();
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(0);
  c.Pen.SetColor(fill);
  c.Brush.SetColor(fill);
  c.Rectangle(f, f, e.width() - f, e.height() - f);
}

void PaintFocusMark(Canvas& c) {
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(0);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetColor(clRed);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clRed);
  c.Polygon({{3, 0}, {5, 5}, {0, 3}});
}

void PaintDesignGrid(TDesign& d, Canvas& c) {
  const int g = GridStep;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(0);
  c.Pen.SetColor(GridColor);
  // With g = 16 and the design at x = 20, ox is -4 and lines fall at -4, 12, 28: multiples of 16
  // in the parent's coordinates. The + 2 makes up for this shift and the rounded-down division.
  const int ox = -(d.x() % g), oy = -(d.y() % g);
  for (int k = 0; k < d.width() / g + 2; ++k) {
    c.MoveTo(k * g + ox, 0);
    c.LineTo(k * g + ox, d.height());
  }
  for (int k = 0; k < d.height() / g + 2; ++k) {
    c.MoveTo(0, k * g + oy);
    c.LineTo(d.width(), k * g + oy);
  }
}
