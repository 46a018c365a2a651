/*
 * Supplies the parts of a canvas that need no drawing backend: system colours, font sizes, the
 * mapping between logical and device coordinates, clipping, saved state and the 3-D frame. The
 * clip is kept in device coordinates, so rectangles are mapped on the way in and mapped back when
 * asked for. Clip changes are reported through ClipChanged after the fields are set. The colour
 * table and the bitmap canvas factory are shared by the whole program, and the factory must be
 * installed before a bitmap canvas can be created.
 */
#include "platform/Canvas.h"
#include "platform/BoundSeams.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// The desktop colour scheme the panels were designed against (its button face is the
// default panel colour 14215660).
std::array<TColor, 31> gSysColors = {
    RGB(212, 208, 200),  // 0 scroll bar
    RGB(0, 78, 152),     // 1 desktop
    RGB(0, 84, 227),     // 2 active caption
    RGB(122, 150, 223),  // 3 inactive caption
    RGB(255, 255, 255),  // 4 menu
    RGB(255, 255, 255),  // 5 window
    RGB(0, 0, 0),        // 6 window frame
    RGB(0, 0, 0),        // 7 menu text
    RGB(0, 0, 0),        // 8 window text
    RGB(255, 255, 255),  // 9 caption text
    RGB(212, 208, 200),  // 10 active border
    RGB(212, 208, 200),  // 11 inactive border
    RGB(128, 128, 128),  // 12 application workspace
    RGB(49, 106, 197),   // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(236, 233, 216),  // 15 button face
    RGB(172, 168, 153),  // 16 button shadow
    RGB(172, 168, 153),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(216, 228, 248),  // 19 inactive caption text
    RGB(255, 255, 255),  // 20 button highlight
    RGB(113, 111, 100),  // 21 3-D dark shadow
    RGB(241, 239, 226),  // 22 3-D light
    RGB(0, 0, 0),        // 23 tooltip text
    RGB(255, 255, 225),  // 24 tooltip background
    RGB(181, 181, 181),  // 25 (unused index)
    RGB(0, 0, 128),      // 26 hot-tracked item
    RGB(61, 149, 255),   // 27 gradient of the active caption
    RGB(157, 185, 235),  // 28 gradient of the inactive caption
    RGB(49, 106, 197),   // 29 menu highlight
    RGB(236, 233, 216),  // 30 menu bar
};

// Null until SetBitmapCanvasFactory is called.
BitmapCanvasFactory gBitmapCanvasFactory = nullptr;

// Rounds num / den half to even, exactly in integers.
long long DivRound(long long num, long long den) {
  // Moves the sign to the numerator, since the remainder test below needs a positive divisor.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  long long q = num / den;
  long long r = num % den;
  // Division truncates towards zero; this turns it into a floor with the remainder in 0 to den -
  // 1. For -7 / 2, q goes from -3 to -4 and r from -1 to 1.
  if (r < 0) {
    r += den;
    --q;
  }
  long long twice = 2 * r;
  // On a tie only an odd q moves up: 5 / 2 stays 2, 7 / 2 becomes 4, and -7 / 2 stays -4.
  if (twice > den || (twice == den && (q & 1))) ++q;
  return q;
}

// The limit is about half the int range, so two clamped values can be added or subtracted without
// overflow.
int Clamp32(long long v) {
  if (v > 0x3FFFFFFF) return 0x3FFFFFFF;
  if (v < -0x3FFFFFFF) return -0x3FFFFFFF;
  return static_cast<int>(v);
}

// Extents serve as divisors in one direction or the other, so a zero becomes 1.
int SafeExt(int e) { return e == 0 ? 1 : e; }

}  // namespace

TColor GetSysColor(int index) {
  if (index < 0 || index >= static_cast<int>(gSysColors.size())) return clBlack;
  return gSysColors[index];
}

void SetSysColor(int index, TColor rgb) {
  // The mask keeps an entry from being negative, which ColorToRGB would read as another system
  // colour index.
  if (index >= 0 && index < static_cast<int>(gSysColors.size())) gSysColors[index] = rgb & 0xFFFFFF;
}

TColor ColorToRGB(TColor c) {
  // A negative colour carries a system colour index in its low byte: 0x8000000F is entry 15, the
  // button face. An index beyond the table, such as 255 from -1, gives black.
  if (c < 0) return GetSysColor(c & 0xFF);
  return c & 0xFFFFFF;
}

int TFont::Size() const {
  // The inverse of SetSize, rounded the way the platform's MulDiv rounds (half away from 0).
  long long num = -static_cast<long long>(height_) * 72;
  // Adding half the divisor before dividing does the rounding; it works on the absolute value so
  // that both signs round alike.
  long long q = (std::llabs(num) + kScreenPixelsPerInch / 2) / kScreenPixelsPerInch;
  return static_cast<int>(num < 0 ? -q : q);
}

void TFont::SetSize(int points) {
  long long num = static_cast<long long>(points) * kScreenPixelsPerInch;
  long long q = (std::llabs(num) + 36) / 72;
  // Stored negative for a positive point size. At 96 pixels per inch, 10 points would give (960 +
  // 36) / 72 = 13, stored as -13, and Size() would return 10 again.
  height_ = -static_cast<int>(num < 0 ? -q : q);
}

void Canvas::SetMapping(const TMapping& m) {
  // Takes over the origins as they are; the extents are then replaced by their nonzero forms.
  map_ = m;
  map_.WindowExt = {SafeExt(m.WindowExt.cx), SafeExt(m.WindowExt.cy)};
  map_.ViewportExt = {SafeExt(m.ViewportExt.cx), SafeExt(m.ViewportExt.cy)};
}
void Canvas::SetWindowOrg(int x, int y) { map_.WindowOrg = {x, y}; }
void Canvas::SetWindowExt(int cx, int cy) { map_.WindowExt = {SafeExt(cx), SafeExt(cy)}; }
void Canvas::SetViewportOrg(int x, int y) { map_.ViewportOrg = {x, y}; }
void Canvas::SetViewportExt(int cx, int cy) { map_.ViewportExt = {SafeExt(cx), SafeExt(cy)}; }

TPoint TMapping::LPtoDP(TPoint p) const {
  // Multiplies before dividing so that the fraction is lost only once, in the rounding. With a
  // window extent of 200 and a viewport extent of 100, an offset of 5 becomes 2 and one of 7
  // becomes 4.
  long long x = DivRound(static_cast<long long>(p.X - WindowOrg.X) * ViewportExt.cx, SafeExt(WindowExt.cx));
  long long y = DivRound(static_cast<long long>(p.Y - WindowOrg.Y) * ViewportExt.cy, SafeExt(WindowExt.cy));
  return {Clamp32(x + ViewportOrg.X), Clamp32(y + ViewportOrg.Y)};
}

// Swaps the roles of window and viewport. Rounding means a round trip need not be exact: in the
// 200 to 100 case, 5 becomes 2 and comes back as 4.
TPoint TMapping::DPtoLP(TPoint p) const {
  long long x = DivRound(static_cast<long long>(p.X - ViewportOrg.X) * WindowExt.cx, SafeExt(ViewportExt.cx));
  long long y = DivRound(static_cast<long long>(p.Y - ViewportOrg.Y) * WindowExt.cy, SafeExt(ViewportExt.cy));
  return {Clamp32(x + WindowOrg.X), Clamp32(y + WindowOrg.Y)};
}

// The corners are mapped separately, so extents of opposite sign swap the edges; code that needs
// Left <= Right calls Normalized afterwards.
TRect TMapping::LPtoDP(const TRect& r) const {
  TPoint a = LPtoDP(TPoint{r.Left, r.Top});
  TPoint b = LPtoDP(TPoint{r.Right, r.Bottom});
  return {a.X, a.Y, b.X, b.Y};
}

TRect TMapping::DPtoLP(const TRect& r) const {
  TPoint a = DPtoLP(TPoint{r.Left, r.Top});
  TPoint b = DPtoLP(TPoint{r.Right, r.Bottom});
  return {a.X, a.Y, b.X, b.Y};
}

TPoint Canvas::LPtoDP(TPoint p) const { return map_.LPtoDP(p); }
TPoint Canvas::DPtoLP(TPoint p) const { return map_.DPtoLP(p); }
TRect Canvas::LPtoDP(const TRect& r) const { return map_.LPtoDP(r); }
TRect Canvas::DPtoLP(const TRect& r) const { return map_.DPtoLP(r); }

// Lengths ignore the origins and lose their sign, so a mirrored axis still gives a positive
// length. The division relies on the nonzero extents that the setters keep.
int Canvas::LPtoDPX(int length) const {
  return Clamp32(std::llabs(DivRound(static_cast<long long>(length) * map_.ViewportExt.cx, map_.WindowExt.cx)));
}
int Canvas::LPtoDPY(int length) const {
  return Clamp32(std::llabs(DivRound(static_cast<long long>(length) * map_.ViewportExt.cy, map_.WindowExt.cy)));
}
int Canvas::DPtoLPX(int length) const {
  return Clamp32(std::llabs(DivRound(static_cast<long long>(length) * map_.WindowExt.cx, map_.ViewportExt.cx)));
}
int Canvas::DPtoLPY(int length) const {
  return Clamp32(std::llabs(DivRound(static_cast<long long>(length) * map_.WindowExt.cy, map_.ViewportExt.cy)));
}

TColor Canvas::ToRGB(TColor c) const {
  if (IsPaletteIndex(c)) {
    int i = c & 0xFFFF;
    // Without a palette, or with an index past its end, the colour is black. An entry may itself
    // be a system colour, hence the ColorToRGB.
    if (palette_ && i < static_cast<int>(palette_->size())) return ColorToRGB((*palette_)[i]);
    return clBlack;
  }
  return ColorToRGB(c);
}

TRect Canvas::ClipRect() const {
  TRect area = PaintArea();
  if (hasClip_) IntersectRect(area, area, clip_);
  // Uses the mapping in force now, so the same clip reads differently after the mapping changes.
  return DPtoLP(area).Normalized();
}

void Canvas::IntersectClipRect(const TRect& r) {
  TRect d = LPtoDP(r).Normalized();
  if (hasClip_) {
    IntersectRect(clip_, clip_, d);
  } else {
    // An empty clip is stored as the zero rectangle with hasClip_ still set, which keeps it
    // distinct from having no clip.
    clip_ = d.IsEmpty() ? TRect{} : d;
  }
  hasClip_ = true;
  ClipChanged();
}

void Canvas::SetClipRect(const TRect& r) {
  // Replaces the clip instead of narrowing it, so the area can grow again.
  TRect d = LPtoDP(r).Normalized();
  clip_ = d.IsEmpty() ? TRect{} : d;
  hasClip_ = true;
  ClipChanged();
}

void Canvas::RemoveClip() {
  hasClip_ = false;
  clip_ = {};
  ClipChanged();
}

// A value added here needs its counterpart in Restore.
void Canvas::Save() { saved_.push_back({Pen, Brush, Font, map_, palette_, penPos_, hasClip_, clip_}); }

void Canvas::Restore() {
  // A Restore without a matching Save changes nothing.
  if (saved_.empty()) return;
  State s = saved_.back();
  saved_.pop_back();
  Pen = s.pen;
  Brush = s.brush;
  Font = s.font;
  map_ = s.map;
  palette_ = s.palette;
  penPos_ = s.penPos;
  // Compared before the fields are overwritten; ClipChanged runs last, when the mapping and the
  // clip are both restored.
  bool clipChanged = s.hasClip != hasClip_ || s.clip != clip_;
  hasClip_ = s.hasClip;
  clip_ = s.clip;
  if (clipChanged) ClipChanged();
}

void Frame3D(Canvas& c, TRect& r, TColor top, TColor bottom, int width) {
  c.Pen.SetWidth(1);
  c.Pen.SetStyle(psSolid);
  // The lines run on the last pixel inside the rectangle, so Right and Bottom become inclusive
  // here and are moved back at the end. With width 1, {0, 0, 10, 10} is drawn along 0 and 9 and
  // returns as {1, 1, 9, 9}, the area inside the frame.
  --r.Bottom;
  --r.Right;
  for (; width > 0; --width) {
    // Top colour: the left edge upwards, then the top edge; the bottom colour: the right edge
    // downwards, then the bottom edge back to (and including) the bottom-left pixel.
    c.Pen.SetColor(top);
    c.Polyline({{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}});
    // Drawn second, so the top right corner pixel takes the bottom colour.
    c.Pen.SetColor(bottom);
    c.Polyline({{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left - 1, r.Bottom}});
    InflateRect(r, -1, -1);
  }
  ++r.Bottom;
  ++r.Right;
}

void SetBitmapCanvasFactory(BitmapCanvasFactory f) { gBitmapCanvasFactory = f; }
bool BitmapCanvasFactoryBound() { return gBitmapCanvasFactory != nullptr; }

std::unique_ptr<Canvas> CreateBitmapCanvas(TBitmap& bmp) {
  // The result is null while no factory is installed, so callers must be ready for that.
  return gBitmapCanvasFactory ? gBitmapCanvasFactory(bmp) : nullptr;
}
