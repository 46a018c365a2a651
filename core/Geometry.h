#pragma once
// Points, rectangles and the logical-to-device mapping of the board, in board units (integers).
#include <cmath>
#include <cstdint>

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
  TPoint operator+(const TPoint& o) const { return {X + o.X, Y + o.Y}; }
  TPoint operator-(const TPoint& o) const { return {X - o.X, Y - o.Y}; }
};

// Left/top inclusive, right/bottom exclusive, as the platform's rectangles are.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(const TPoint& p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  bool Intersects(const TRect& o) const {
    return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
  }
  TRect Inflated(int d) const { return {Left - d, Top - d, Right + d, Bottom + d}; }
  TRect Offset(const TPoint& d) const { return {Left + d.X, Top + d.Y, Right + d.X, Bottom + d.Y}; }
  TRect United(const TRect& o) const {
    return {Left < o.Left ? Left : o.Left, Top < o.Top ? Top : o.Top,
            Right > o.Right ? Right : o.Right, Bottom > o.Bottom ? Bottom : o.Bottom};
  }
};

// The anisotropic mapping between board units (logical) and pixels (device):
// device = (logical - window origin) * viewport extent / window extent + viewport origin.
// The default is the identity, so model code and tests can hit-test in board units.
struct TMapping {
  int WindowExtX = 1, WindowExtY = 1;
  int ViewportExtX = 1, ViewportExtY = 1;
  TPoint WindowOrg;
  TPoint ViewportOrg;

  TPoint LPtoDP(const TPoint& p) const {
    return {Scale(p.X - WindowOrg.X, ViewportExtX, WindowExtX) + ViewportOrg.X,
            Scale(p.Y - WindowOrg.Y, ViewportExtY, WindowExtY) + ViewportOrg.Y};
  }
  TPoint DPtoLP(const TPoint& p) const {
    return {Scale(p.X - ViewportOrg.X, WindowExtX, ViewportExtX) + WindowOrg.X,
            Scale(p.Y - ViewportOrg.Y, WindowExtY, ViewportExtY) + WindowOrg.Y};
  }
  TRect LPtoDP(const TRect& r) const {
    TPoint a = LPtoDP(TPoint{r.Left, r.Top}), b = LPtoDP(TPoint{r.Right, r.Bottom});
    return {a.X, a.Y, b.X, b.Y};
  }

 private:
  static int Scale(int v, int num, int den) {
    return static_cast<int>(std::nearbyint(static_cast<double>(v) * num / den));
  }
};
