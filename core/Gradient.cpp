/*
 * Fills rectangles with one colour or a blend and scales colours channel by channel; GradientRect
 * goes by its argument, not by GradientSwitch.
 */
#include "core/Gradient.h"

#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"

bool GradientSwitch = true;

bool LoadGradientFill() { return true; }
void FreeGradientFill() {}

bool GradientRect(Canvas& c, const TRect& r, std::int32_t c1, bool gradientOn, bool horizontal, std::int32_t c2) {
  if (!gradientOn) {
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(c1);
    c.FillRect(r);
    return true;
  }
  c.GradientFill(r, c1, c2, horizontal ? gdHorizontal : gdVertical);
  return true;
}

std::int32_t ScaleColor(std::int32_t color, double factor) {
  auto channel = [&](int shift) {
    // Clamping before the shift keeps a channel out of its neighbour: 0xEA times 1.2 rounds to 281
    // and is stored as 255.
    double v = std::nearbyint(((color >> shift) & 0xFF) * factor);
    return static_cast<std::int32_t>(std::clamp(v, 0.0, 255.0)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}
