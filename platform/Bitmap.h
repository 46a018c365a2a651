#pragma once
// A raster picture held in memory: 32-bit pixels, rows from the top. Qt-free, so that model
// code can own pictures; a canvas on it (to draw into it) comes from the Qt layer, and every
// canvas can draw it. File formats (BMP, JPEG) are read and written elsewhere.
#include <cstdint>
#include <vector>

#include "platform/Graphics.h"

class TBitmap {
 public:
  TBitmap() = default;
  // A new picture is white, as the class library makes them.
  TBitmap(int width, int height, TColor fill = clWhite);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  // Keeps the pixels of the common area; new pixels are white.
  void SetSize(int width, int height);
  void Fill(TColor c);

  // A pixel as TColor; -1 (the platform's invalid colour) outside the picture.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);

  // Drawing skips the pixels of the transparent colour when Transparent is set.
  bool Transparent = false;
  // clDefault: the colour of the bottom-left pixel, as the class library chooses it.
  TColor TransparentColor = clDefault;
  TColor EffectiveTransparentColor() const;

  // Pixels as 0xFFRRGGBB words, Width() per row, rows from the top; empty for an empty picture.
  std::uint32_t* Bits() { return pixels_.data(); }
  const std::uint32_t* Bits() const { return pixels_.data(); }

  friend bool operator==(const TBitmap& a, const TBitmap& b) {
    return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
  }

  static std::uint32_t ToPixel(TColor rgb) {
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(rgb)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(rgb)) << 8) | static_cast<std::uint32_t>(GetBValue(rgb));
  }
  static TColor FromPixel(std::uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};
