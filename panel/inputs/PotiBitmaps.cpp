#include "panel/inputs/PotiBitmaps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kSize = 64;
constexpr TColor kKey = RGB(255, 0, 255);

struct Look {
  bool metallic;
  int r, g, b;
};

// By style: 0 metallic silver, 1..5 plastic grey, blue, green, red, yellow, 6..9 metallic
// blue, green, red, yellow.
constexpr Look kLooks[kPotiKnobCount] = {
    {true, 196, 198, 204}, {false, 112, 112, 118}, {false, 38, 78, 176},   {false, 34, 138, 62},
    {false, 182, 36, 36},  {false, 224, 184, 28},  {true, 104, 140, 206},  {true, 104, 178, 124},
    {true, 206, 104, 98},  {true, 222, 196, 96}};

int Channel(double base, double shade, double white) {
  double v = base * shade;
  v = v + (255 - v) * white;
  return static_cast<int>(std::clamp(v, 0.0, 255.0));
}

TBitmap Draw(const Look& look) {
  TBitmap bmp(kSize, kSize, kKey);
  const double c = kSize / 2.0, R = c - 1.0;
  const double top = look.metallic ? 0.78 * R : 0.72 * R;  // the face; the skirt lies outside
  // Light from the upper left, a little from the front.
  const double lx = -0.55, ly = -0.55, lz = 0.63;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double dx = x + 0.5 - c, dy = y + 0.5 - c, r = std::hypot(dx, dy);
      if (r > R) continue;
      const double a = std::atan2(dy, dx);
      const double toLight = r > 0 ? -(dx + dy) / (r * std::sqrt(2.0)) : 0;  // -1 .. 1
      double shade, white = 0;
      if (r > top) {
        // The skirt: bevelled towards the light, with grip ridges.
        const int ridges = look.metallic ? 40 : 24;
        shade = 0.72 + 0.22 * toLight + (look.metallic ? 0.07 : 0.12) * std::cos(ridges * a);
        if (r > R - 1.2) shade *= 0.6;  // the outline
      } else if (r > top - 1.5) {
        shade = 0.5 + 0.15 * toLight;  // the edge of the face
      } else if (look.metallic) {
        // Brushed metal: a sheen across the face and fine turned rings.
        shade = 0.86 + 0.16 * std::cos(2 * (a + 3.14159265 / 4)) + 0.03 * std::sin(r * 2.6);
        white = 0.18 * std::max(0.0, std::cos(2 * (a + 3.14159265 / 4)));
      } else {
        // A low dome with a highlight.
        const double nx = dx / top * 0.6, ny = dy / top * 0.6;
        const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
        shade = 0.45 + 0.6 * std::max(0.0, nx * lx + ny * ly + nz * lz);
        const double hx = dx + 0.33 * top, hy = dy + 0.33 * top;
        white = 0.55 * std::exp(-(hx * hx + hy * hy) / (2 * (0.16 * top) * (0.16 * top)));
      }
      bmp.SetPixel(x, y, RGB(Channel(look.r, shade, white), Channel(look.g, shade, white), Channel(look.b, shade, white)));
    }
  }
  bmp.Transparent = true;
  return bmp;
}

}  // namespace

const TBitmap& PotiKnobPicture(int style) {
  static const std::array<TBitmap, kPotiKnobCount> pictures = [] {
    std::array<TBitmap, kPotiKnobCount> p;
    for (int i = 0; i < kPotiKnobCount; ++i) p[i] = Draw(kLooks[i]);
    return p;
  }();
  static const TBitmap none;
  return style >= 0 && style < kPotiKnobCount ? pictures[style] : none;
}
