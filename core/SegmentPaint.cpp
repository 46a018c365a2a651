// Drawing of wires and text labels.
#include "core/Segment.h"
#include "platform/Canvas.h"

void TSegment::Paint(Canvas& c) {
  if (IsPinStub()) return;  // the component draws its pins
  TColor color = (Selected || (LineDisplay && ShownHigh)) ? clRed : clBlack;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(3);
  c.Pen.SetColor(color);
  c.MoveTo(P1.X, P1.Y);
  c.LineTo(P2.X, P2.Y);
  // Back to a thin pen, or the outline would thicken the dots.
  c.Pen.SetWidth(1);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(color);
  if (DotP1) c.Ellipse(P1.X - 6, P1.Y - 6, P1.X + 7, P1.Y + 7);
  if (DotP2) c.Ellipse(P2.X - 6, P2.Y - 6, P2.X + 7, P2.Y + 7);
}

// Painting also measures: the extent stored here serves GetBounds, and through it the selection
// frame's size follows the current text and font.
void TText::Paint(Canvas& c) {
  c.Font.SetName(Font.Name);
  c.Font.SetHeight(Font.Height);
  c.Font.SetStyle(Font.Style);
  c.Font.SetOrientation(0);
  c.Font.SetColor(static_cast<TColor>(Font.Color));
  c.Brush.SetStyle(bsClear);
  TSize ext = c.TextExtent(Text());
  // The text starts 10 in from the left, so 20 of the 30 remain on its right.
  Width = static_cast<std::int16_t>(ext.cx + 30);
  Height = static_cast<std::int16_t>(ext.cy);
  if (Selected) {
    c.Pen.SetStyle(psSolid);
    c.Pen.SetColor(clRed);
    c.Pen.SetWidth(2);
    c.Rectangle(X + 2, Y + 2, X + Width - 2, Y + Height - 2);
    // Changes the canvas only; the label's own Font.Color stays.
    c.Font.SetColor(clRed);
  }
  c.TextOut(X + 10, Y, Text());
}
