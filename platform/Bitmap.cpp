/*
 * Holds a picture as one vector of rows, pixel (x, y) at y * width_ + x. Colours pass through
 * ColorToRGB before they are stored, so a later change of the system colours leaves existing
 * pixels alone.
 */
#include "platform/Bitmap.h"

#include <algorithm>

TBitmap::TBitmap(int width, int height, TColor fill) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // One zero side makes both zero, so the size agrees with the empty vector.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, ToPixel(ColorToRGB(fill)));
}

void TBitmap::SetSize(int width, int height) {
  TBitmap resized(width, height, clWhite);
  int w = std::min(width_, resized.width_);
  int h = std::min(height_, resized.height_);
  // Rows are copied singly because the row length changes: going from 4 to 3 wide, row 1 moves
  // from index 4 to 3.
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels_.begin() + static_cast<std::size_t>(y) * width_, w,
                resized.pixels_.begin() + static_cast<std::size_t>(y) * resized.width_);
  width_ = resized.width_;
  height_ = resized.height_;
  pixels_ = std::move(resized.pixels_);
}

void TBitmap::Fill(TColor c) { std::fill(pixels_.begin(), pixels_.end(), ToPixel(ColorToRGB(c))); }

TColor TBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return FromPixel(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

void TBitmap::SetPixel(int x, int y, TColor c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = ToPixel(ColorToRGB(c));
}

TColor TBitmap::EffectiveTransparentColor() const {
  if (TransparentColor != clDefault) return ColorToRGB(TransparentColor);
  return Empty() ? clBlack : Pixel(0, height_ - 1);
}
