/*
 * Measures text without a widget and moves fonts and doubles to and from fixed-size record fields.
 */
#include "panel/displays/DisplayCommon.h"

#include "core/Stream.h"
#include "panel/FP_Stream.h"
#include "platform/qt/QtCanvas.h"

TSize MeasureText(const TFont& font, const std::string& text) {
  // The bitmap merely gives the canvas something to stand on; one pixel is enough because nothing
  // is drawn.
  TBitmap scratch(1, 1);
  QtCanvas c(scratch);
  c.Font = font;
  return c.TextExtent(text);
}

void WriteRawFont(TWriter& w, const TFont& font) {
  WriteShortString(w, font.Name(), 31);
  w.RawI16(static_cast<std::int16_t>(font.Height()));
  w.RawU8(static_cast<std::uint8_t>(font.Style() & 0x0F));
  w.RawI32(font.Color());
}

void ReadRawFont(TReader& r, TFont& font) {
  std::string name = ReadShortString(r, 31);
  const int height = r.RawI16();
  const int style = r.RawU8();
  const TColor colour = r.RawI32();
  // The font changes after all four fields are read, so an exception in a read leaves it
  // untouched.
  font.SetName(std::move(name));
  font.SetHeight(height);
  font.SetStyle(static_cast<TFontStyles>(style & 0x0F));
  if (colour >= 0) font.SetColor(colour);
}

void WriteRawDouble(TWriter& w, double d) { w.Raw(&d, sizeof d); }

double ReadRawDouble(TReader& r) {
  double d = 0;
  r.Raw(&d, sizeof d);
  return d;
}
