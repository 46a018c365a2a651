/*
 * Gives the digital components their shared text, pin and drawing helpers, none of which keeps
 * state of its own. The drawing helpers set pen, font or brush on the caller's canvas and leave
 * them changed.
 */
#include "components/digital/DigitalCommon.h"

#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "core/RecordError.h"

namespace digital {

// The texts are written in this source as UTF-8.
std::string ByLanguage(const char* de, const char* en, const char* fr) {
  // The leading :: reaches the global function, which this one's name hides here.
  return ::ByLanguage(Utf8ToAnsi(de), Utf8ToAnsi(en), Utf8ToAnsi(fr));
}

std::string ValueSection(const std::string& boardName, const TIOBauteil& b) {
  return boardName + "." + b.Prefix + std::to_string(b.Number);
}

void CheckPinCounts(const TIOBauteil& b, int inputs, int outputs) {
  CheckPinCountFields(b.InputCount() == inputs, b.OutputCount() == outputs);
}

void NamePins(std::vector<TBauteilPin>& pins, std::initializer_list<const char*> names) {
  std::size_t i = 0;
  for (const char* n : names) {
    // Surplus names are dropped: three names for two pins set pins 0 and 1.
    if (i >= pins.size()) break;
    pins[i++].SetName(n);
  }
}

}  // namespace digital


namespace digital {

std::int32_t MarkColor(const TIOBauteil& b, std::int32_t normal) { return b.Selected ? clRed : normal; }

void DrawMarkText(Canvas& c, const TIOBauteil& b, int x, int y, int height, const std::string& text) {
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(height);
  c.Font.SetStyle(0);
  c.Font.SetOrientation(0);
  c.Font.SetColor(MarkColor(b, clBlack));
  c.Brush.SetStyle(bsClear);
  c.TextOut(x, y, text);
}

void DrawNegationStroke(Canvas& c, const TIOBauteil& b) {
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(3);
  c.Pen.SetColor(MarkColor(b, clBlack));
  // For a body from y 0 to 40, cy is 20 and the stroke runs from y 20 outside to y 4 at the body's
  // edge.
  int cy = (b.Body.Top + b.Body.Bottom) / 2;
  if (b.Mirrored()) {
    c.MoveTo(b.Body.Left - 17, cy);
    c.LineTo(b.Body.Left, cy - 16);
  } else {
    c.MoveTo(b.Body.Right + 16, cy);
    c.LineTo(b.Body.Right, cy - 16);
  }
}

}  // namespace digital
