/*
 * Draws a component's text turned by 90 degrees and centred on its body, with the font shrunk to
 * fit the body's height.
 */
#include "core/GrundBT.h"
#include "core/Iobt.h"
#include "platform/Canvas.h"

void TextOutRotated(Canvas& c, int x, const std::string& text, int angle, int y) {
  TFont saved = c.Font;
  c.Font.SetName("Arial");
  c.Font.SetStyle(0);
  // The font takes tenths of a degree, so 90 becomes 900.
  c.Font.SetOrientation(angle * 10);
  c.TextOut(x, y, text);
  c.Font = saved;
}

void TIOBauteil::DrawSymbolText(Canvas& c, const std::string& text, std::int32_t color) const {
  c.Font.SetName("ARIAL");
  c.Font.SetStyle(0);
  c.Font.SetOrientation(0);
  int height = 32;
  c.Font.SetHeight(height);
  int cx = (Body.Left + Body.Right) / 2, cy = (Body.Top + Body.Bottom) / 2;
  int t = c.TextHeight(text);
  int room = Body.Bottom - Body.Top - 75;
  while (c.TextWidth(text) > room && height > 5) c.Font.SetHeight(--height);
  c.Font.SetHeight(--height);
  int w = c.TextWidth(text);
  c.Font.SetColor(Selected ? clRed : color);
  c.Brush.SetStyle(bsClear);
  // Text still too long at the smallest height is left out.
  if (room >= w) TextOutRotated(c, cx - t / 2, text, 90, cy - 10 + w / 2);
}
