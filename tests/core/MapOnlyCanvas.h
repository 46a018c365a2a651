/*
 * Answers the canvas's drawing calls with empty bodies and its queries with fixed values, so
 * painting code runs without a device. A test can derive from it and override just the calls it
 * wants to record, such as TextOut and LineTo.
 */
#pragma once
// A canvas that draws nothing: for hit tests, which only use the canvas's mapping.
#include "platform/Canvas.h"

class MapOnlyCanvas : public Canvas {
 public:
  void LineTo(int, int) override {}
  void Polyline(std::span<const TPoint>) override {}
  void Polygon(std::span<const TPoint>) override {}
  void Rectangle(int, int, int, int) override {}
  void RoundRect(int, int, int, int, int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void Arc(int, int, int, int, int, int, int, int) override {}
  void Pie(int, int, int, int, int, int, int, int) override {}
  void Chord(int, int, int, int, int, int, int, int) override {}
  void FillRect(const TRect&) override {}
  void FrameRect(const TRect&) override {}
  void DrawFocusRect(const TRect&) override {}
  void GradientFill(const TRect&, TColor, TColor, TGradientDirection) override {}
  void TextOut(int, int, const std::string&) override {}
  void TextRect(const TRect&, int, int, const std::string&) override {}
  // Returns 0 and leaves the caller's rectangle as it was, so a layout that relies on measured
  // text gets no height from here.
  int DrawText(const std::string&, TRect&, unsigned) override { return 0; }
  TSize TextExtent(const std::string&) override { return {}; }
  void StretchDraw(const TRect&, const TBitmap&) override {}
  void CopyRect(const TRect&, const TBitmap&, const TRect&) override {}
  TColor GetPixel(int, int) override { return 0; }
  void SetPixel(int, int, TColor) override {}
  // A wide area, not an empty one: code that clips to the device would otherwise drop everything.
  TRect DeviceBounds() const override { return {0, 0, 10000, 10000}; }
};
