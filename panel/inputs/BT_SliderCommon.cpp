/*
 * Holds what the slider and potentiometer components share: the fixed pin counts, the byte output,
 * the drawing helpers and the rounding to int. The pin count given to the constructor is kept in
 * outputs_ and checked again after a record is read.
 */
#include <cmath>

#include "core/Stream.h"
#include "panel/inputs/BT_SliderComponents.h"
#include "platform/Canvas.h"
#include "core/RecordError.h"

TAdjustorComponent::TAdjustorComponent(const char* elementClass, const char* prefix, int helpContext, int outputs)
    : outputs_(outputs) {
  FPElementClass = elementClass;
  Prefix = prefix;
  HelpContext = helpContext;
  SetInputCount(0);
  SetOutputCount(outputs);
}

void TAdjustorComponent::readFromStream(TReader& r, int fileVersion) {
  TBTFront::readFromStream(r, fileVersion);
  // The step writes exactly these outputs.
  CheckPinCountFields(InputCount() == 0, OutputCount() == outputs_);
}

void TAdjustorComponent::WriteByte(int b) {
  // Only the low eight bits are used: 0x81 sets outputs 0 and 7, and 256 clears all eight.
  for (int bit = 0; bit < 8; ++bit) SetOutputBool(7 - bit, (b >> bit) & 1);
}

void TAdjustorComponent::NameByteOutputs() {
  for (int i = 0; i < OutputCount() && i < 8; ++i) Output(i).SetName("D" + std::to_string(7 - i));
}

void TAdjustorComponent::SymbolPen(Canvas& c, int width) const {
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(width);
  c.Pen.SetColor(Selected ? clRed : clBlack);
}

void TAdjustorComponent::Line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

// top and bottom are offsets from the symbol's centre, and each lead extends 18 units beyond the
// body.
void TAdjustorComponent::PaintByteResistor(Canvas& c, int top, int bottom, int textY) const {
  const int cx = CentreX(), cy = CentreY();
  SymbolPen(c, 5);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clWhite);
  c.Rectangle(cx - 18, cy + top, cx + 18, cy + bottom);
  SymbolPen(c, 2);
  Line(c, cx, cy + top - 18, cx, cy + top);
  Line(c, cx, cy + bottom + 18, cx, cy + bottom);
  c.Font.SetName("Arial");
  c.Font.SetStyle(0);
  c.Font.SetOrientation(0);
  c.Font.SetHeight(25);
  c.Font.SetColor(0x808080);
  c.Brush.SetStyle(bsClear);
  c.TextOut(cx - 45, cy + textY, "h00...hFF");
}

int RoundToByteSource(double v) {
  // NaN would pass both range tests below, since comparisons with it are false, and converting it
  // to int is undefined.
  if (std::isnan(v)) return 0;
  v = std::nearbyint(v);
  if (v > 2147483647.0) return 2147483647;
  if (v < -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}
