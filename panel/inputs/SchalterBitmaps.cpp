/*
 * Draws the switch pictures at run time. SwitchPictureResource splits a number into colour, type
 * and state, has Draw paint that picture on first use and keeps it in a map for later requests.
 * Draw fixes the picture size and background and calls the shape function of the type, which works
 * through Painter and takes its colours from a Palette. The helpers index their tables without a
 * check, so SwitchPictureResource has to reject bad numbers before they run.
 */
#include "panel/inputs/SchalterBitmaps.h"

#include <cmath>
#include <map>
#include <mutex>

#include "platform/qt/QtCanvas.h"

namespace {

constexpr TColor kKey = RGB(255, 0, 255);  // background of the transparent types

// main is the body colour, light and dark are mixes of it for bright and shaded faces, and lit is
// the lamp colour when on.
struct Palette {
  TColor main, light, dark, lit;
};

// percentB has to lie in 0 to 100. A channel of 28 mixed with 45 percent white gives (28 * 55 +
// 255 * 45) / 100 = 130, rounded down.
TColor Mix(TColor a, TColor b, int percentB) {
  auto m = [&](int x, int y) { return (x * (100 - percentB) + y * percentB) / 100; };
  return RGB(m(GetRValue(a), GetRValue(b)), m(GetGValue(a), GetGValue(b)), m(GetBValue(a), GetBValue(b)));
}

Palette ColourOf(int c) {
  static const TColor mains[kSwitchColourCount] = {RGB(28, 28, 30), RGB(0, 150, 50), RGB(240, 200, 0),
                                                   RGB(205, 25, 25), RGB(25, 75, 195)};
  static const TColor lits[kSwitchColourCount] = {RGB(255, 255, 235), RGB(120, 255, 120), RGB(255, 250, 150),
                                                  RGB(255, 120, 100), RGB(130, 190, 255)};
  TColor m = mains[c];
  return {m, Mix(m, clWhite, 45), Mix(m, clBlack, 45), lits[c]};
}

// The size of each type's pictures.
TSize SizeOf(int type) {
  static const TSize sizes[kSwitchTypeCount] = {{30, 44}, {32, 32}, {24, 40}, {40, 40}, {26, 42}, {32, 48},
                                                {32, 48}, {32, 48}, {32, 48}, {44, 44}, {34, 34}};
  return sizes[type];
}

// These three shapes leave part of the picture uncovered, where kKey shows. The other types first
// fill the whole rectangle.
bool TransparentType(int type) { return type == 0 || type == 4 || type == 10; }

// Line can leave a wide pen behind, which is why the outlined shapes set the width back to 1
// themselves. The canvas is only referenced and has to outlive the Painter.
class Painter {
 public:
  explicit Painter(Canvas& c) : c_(c) {}
  void Fill(TRect r, TColor col) {
    c_.Brush.SetStyle(bsSolid);
    c_.Brush.SetColor(col);
    c_.FillRect(r);
  }
  void Ellipse(TRect r, TColor fill, TColor pen) {
    c_.Pen.SetStyle(psSolid);
    c_.Pen.SetWidth(1);
    c_.Pen.SetColor(pen);
    c_.Brush.SetStyle(bsSolid);
    c_.Brush.SetColor(fill);
    c_.Ellipse(r);
  }
  void Box(TRect r, TColor fill, TColor pen) {
    c_.Pen.SetStyle(psSolid);
    c_.Pen.SetWidth(1);
    c_.Pen.SetColor(pen);
    c_.Brush.SetStyle(bsSolid);
    c_.Brush.SetColor(fill);
    c_.Rectangle(r);
  }
  void Round(TRect r, int corner, TColor fill, TColor pen) {
    c_.Pen.SetStyle(psSolid);
    c_.Pen.SetWidth(1);
    c_.Pen.SetColor(pen);
    c_.Brush.SetStyle(bsSolid);
    c_.Brush.SetColor(fill);
    c_.RoundRect(r.Left, r.Top, r.Right, r.Bottom, corner, corner);
  }
  void Poly(std::initializer_list<TPoint> pts, TColor fill, TColor pen) {
    c_.Pen.SetStyle(psSolid);
    c_.Pen.SetWidth(1);
    c_.Pen.SetColor(pen);
    c_.Brush.SetStyle(bsSolid);
    c_.Brush.SetColor(fill);
    c_.Polygon(pts);
  }
  void Line(int x1, int y1, int x2, int y2, TColor col, int width = 1) {
    c_.Pen.SetStyle(psSolid);
    c_.Pen.SetWidth(width);
    c_.Pen.SetColor(col);
    c_.MoveTo(x1, y1);
    c_.LineTo(x2, y2);
  }
  void Gradient(TRect r, TColor a, TColor b, TGradientDirection d) { c_.GradientFill(r, a, b, d); }
  void Bevel(TRect r, TColor top, TColor bottom, int width) { Frame3D(c_, r, top, bottom, width); }

 private:
  Canvas& c_;
};

// A lever seen from the front: a tapered bar from the pivot to the tip with a cap.
void Lever(Painter& p, int cx, int cy, int tipY, int baseHalf, int tipHalf, TColor cap, TColor capPen, int capR) {
  const TColor chrome = RGB(196, 198, 204), edge = RGB(90, 92, 98);
  p.Poly({{cx - baseHalf, cy}, {cx + baseHalf, cy}, {cx + tipHalf, tipY}, {cx - tipHalf, tipY}}, chrome, edge);
  p.Line(cx - tipHalf + 1, tipY, cx - baseHalf + 1, cy, RGB(235, 236, 240));
  p.Ellipse(Rect(cx - capR, tipY - capR, cx + capR + 1, tipY + capR + 1), cap, capPen);
}

void FlipSwitchI(Painter& p, const Palette& pal, bool on, int w, int h) {
  const int cx = w / 2, cy = h / 2;
  // Mounting nut and bushing.
  p.Poly({{cx - 11, cy}, {cx - 6, cy - 9}, {cx + 6, cy - 9}, {cx + 11, cy}, {cx + 6, cy + 9}, {cx - 6, cy + 9}},
         RGB(170, 172, 176), RGB(80, 80, 84));
  p.Ellipse(Rect(cx - 6, cy - 6, cx + 7, cy + 7), RGB(120, 122, 128), RGB(60, 60, 64));
  // Drawn last, so the lever covers the nut. At a height of 44 the tip is at 5 when on and at 38
  // when off, which leaves room for the cap of radius 4 at both ends.
  Lever(p, cx, cy, on ? 5 : h - 6, 3, 2, pal.main, Mix(pal.main, clBlack, 60), 4);
}

void FlipSwitchII(Painter& p, const Palette& pal, bool on, int w, int h) {
  const int cx = w / 2, cy = h / 2;
  p.Round(Rect(2, 8, w - 2, h - 8), 6, RGB(62, 62, 68), RGB(20, 20, 24));
  p.Line(5, 10, w - 5, 10, RGB(110, 110, 118));
  p.Round(Rect(cx - 4, cy - 9, cx + 5, cy + 10), 4, RGB(25, 25, 28), RGB(10, 10, 12));
  // The cap reaches 4 up and 5 down from here: at a height of 42 it spans 0 to 9 when on and 33 to
  // 42 when off, just inside the picture.
  const int tip = on ? 4 : h - 5;
  p.Poly({{cx - 3, cy}, {cx + 3, cy}, {cx + 3, tip}, {cx - 3, tip}}, RGB(200, 202, 208), RGB(90, 90, 96));
  // The palette holds no colour index, so the first colour is recognised by its main value. It
  // gets a light cap instead of its near-black.
  const TColor cap = pal.main == ColourOf(0).main ? RGB(235, 235, 235) : pal.main;
  p.Round(Rect(cx - 5, tip - 4, cx + 6, tip + 5), 5, cap, Mix(cap, clBlack, 55));
}

void SquareButton(Painter& p, const Palette& pal, bool on, int w, int h) {
  p.Fill(Rect(0, 0, w, h), RGB(150, 150, 156));
  p.Bevel(Rect(0, 0, w, h), RGB(225, 225, 230), RGB(70, 70, 76), 2);
  p.Fill(Rect(4, 4, w - 4, h - 4), RGB(40, 40, 44));
  // Pressed, the face moves one pixel right and down: at 32 by 32 from 6..26 to 7..27, still
  // within the dark well that ends at 28.
  const int o = on ? 1 : 0;
  TRect face = Rect(6 + o, 6 + o, w - 6 + o, h - 6 + o);
  p.Gradient(face, on ? pal.dark : pal.light, on ? pal.main : pal.dark, gdVertical);
  p.Bevel(face, on ? pal.dark : pal.light, on ? pal.light : Mix(pal.dark, clBlack, 40), 1);
  // The indicator: dark when off, lit when on.
  p.Ellipse(Rect(w / 2 - 3 + o, 9 + o, w / 2 + 4 + o, 16 + o), on ? pal.lit : RGB(70, 70, 70), RGB(30, 30, 30));
}

void Rocker(Painter& p, const Palette& pal, bool on, int w, int h, int marks, int lamp) {
  // marks: 0 none, 1 "I" and "O"; lamp: 0 none, 1 window at the top, 2 the whole rocker lights.
  p.Fill(Rect(0, 0, w, h), RGB(40, 40, 44));
  p.Bevel(Rect(0, 0, w, h), RGB(110, 110, 116), RGB(10, 10, 12), 1);
  TRect body = Rect(3, 3, w - 3, h - 3);
  TColor base = pal.main;
  if (lamp == 2) base = on ? pal.lit : pal.dark;
  const int mid = (body.Top + body.Bottom) / 2;
  // The half that is pressed in lies in shadow, the other one catches the light.
  TRect top = Rect(body.Left, body.Top, body.Right, mid), bottom = Rect(body.Left, mid, body.Right, body.Bottom);
  if (on) {
    p.Gradient(top, Mix(base, clBlack, 45), Mix(base, clBlack, 15), gdVertical);
    p.Gradient(bottom, Mix(base, clWhite, 35), base, gdVertical);
  } else {
    p.Gradient(top, base, Mix(base, clWhite, 35), gdVertical);
    p.Gradient(bottom, Mix(base, clBlack, 15), Mix(base, clBlack, 45), gdVertical);
  }
  p.Line(body.Left, mid, body.Right, mid, Mix(base, clBlack, 60));
  p.Bevel(body, Mix(base, clWhite, 50), Mix(base, clBlack, 60), 1);
  // Dark marks on the yellow body and on a rocker that lights as a whole, near-white ones
  // elsewhere.
  const TColor mark = (pal.main == ColourOf(2).main || lamp == 2) ? RGB(30, 30, 30) : RGB(245, 245, 245);
  const int cx = (body.Left + body.Right) / 2;
  if (marks) {
    // At a height of 48 the body runs from 3 to 45, so mid is 24 and q is 10: the "I" spans 10 to
    // 19 and the "O" is centred on 34.
    const int q = (body.Bottom - body.Top) / 4;
    p.Line(cx, mid - q - 4, cx, mid - q + 5, mark, 2);
    p.Ellipse(Rect(cx - 4, mid + q - 4, cx + 5, mid + q + 5), Mix(base, clBlack, 15), mark);
  }
  if (lamp == 1) {
    // The window takes rows 7 to 13 and would run into the "I", so Draw asks for it only without
    // marks.
    TRect win = Rect(cx - 5, body.Top + 4, cx + 6, body.Top + 10);
    p.Box(win, on ? pal.lit : Mix(pal.main, clBlack, 55), RGB(20, 20, 20));
  }
}

void Rotary(Painter& p, const Palette& pal, bool on, int w, int h, bool chickenHead) {
  p.Fill(Rect(0, 0, w, h), RGB(205, 206, 210));
  p.Bevel(Rect(0, 0, w, h), RGB(240, 240, 244), RGB(120, 120, 126), 1);
  const int cx = w / 2, cy = h / 2 + 2;
  const double r = w / 2.0 - 5;
  // Scale marks at -45 and +45 degrees from the top: off on the left, on on the right.
  for (int s : {-1, 1}) {
    const double a = s * 3.14159265358979 / 4;
    // For w = 40, r is 15 and the marks sit 17 from the centre (20, 22): 17 * 0.707 rounds to 12,
    // giving (8, 10) and (32, 10).
    const int x = cx + static_cast<int>(std::lround(std::sin(a) * (r + 2)));
    const int y = cy - static_cast<int>(std::lround(std::cos(a) * (r + 2)));
    p.Ellipse(Rect(x - 2, y - 2, x + 2, y + 2), (s > 0) == on ? pal.main : RGB(90, 90, 90), RGB(40, 40, 40));
  }
  const double a = (on ? 1 : -1) * 3.14159265358979 / 4;
  const double sx = std::sin(a), sy = -std::cos(a);
  if (chickenHead) {
    const double len = r - 1, half = 4;
    // Turns a distance along the pointer and one across it into a pixel. On, with w = 44, pt(16,
    // 0) is (22 + 11, 24 - 11) = (33, 13).
    auto pt = [&](double along, double across) {
      return TPoint{cx + static_cast<int>(std::lround(sx * along - sy * across)),
                    cy + static_cast<int>(std::lround(sy * along + sx * across))};
    };
    p.Ellipse(Rect(cx - 9, cy - 9, cx + 10, cy + 10), RGB(60, 60, 64), RGB(20, 20, 22));
    p.Poly({pt(len, -half + 1), pt(len, half - 1), pt(-len + 6, half + 1), pt(-len + 6, -half - 1)}, pal.main,
           Mix(pal.main, clBlack, 60));
    p.Line(pt(len - 2, 0).X, pt(len - 2, 0).Y, pt(len - 9, 0).X, pt(len - 9, 0).Y,
           pal.main == ColourOf(0).main ? RGB(240, 240, 240) : RGB(30, 30, 30), 2);
  } else {
    const int kr = static_cast<int>(r) - 3;
    p.Ellipse(Rect(cx - kr, cy - kr, cx + kr + 1, cy + kr + 1), RGB(55, 55, 60), RGB(15, 15, 18));
    p.Ellipse(Rect(cx - kr + 3, cy - kr + 3, cx + kr - 2, cy + kr - 2), RGB(80, 80, 86), RGB(45, 45, 50));
    const TColor ptr = pal.main == ColourOf(0).main ? RGB(240, 240, 240) : pal.main;
    p.Line(cx, cy, cx + static_cast<int>(std::lround(sx * (kr - 2))), cy + static_cast<int>(std::lround(sy * (kr - 2))),
           ptr, 3);
  }
}

void RoundButton(Painter& p, const Palette& pal, bool on, int w, int h) {
  p.Ellipse(Rect(1, 1, w - 1, h - 1), RGB(150, 152, 158), RGB(60, 60, 66));
  p.Ellipse(Rect(3, 3, w - 3, h - 3), RGB(205, 206, 212), RGB(110, 110, 116));
  const int o = on ? 1 : 0;
  // Pressed, the face is 25 percent darker and shifted by one pixel; the rings around it stay put.
  const TColor face = on ? Mix(pal.main, clBlack, 25) : pal.main;
  p.Ellipse(Rect(6 + o, 6 + o, w - 6 + o, h - 6 + o), face, Mix(pal.main, clBlack, 60));
  // A highlight that moves in when pressed.
  p.Ellipse(Rect(10 + o, 9 + o, w / 2 + o, h / 2 - 1 + o), on ? Mix(face, clWhite, 20) : pal.light, pal.light);
}

TBitmap Draw(int colour, int type, bool on) {
  const TSize s = SizeOf(type);
  TBitmap bmp(s.cx, s.cy, TransparentType(type) ? kKey : RGB(200, 200, 204));
  QtCanvas c(bmp);
  Painter p(c);
  const Palette pal = ColourOf(colour);
  // Types 2 and 5 share one drawing and differ only in size, 24 by 40 against 32 by 48.
  switch (type) {
    case 0: FlipSwitchI(p, pal, on, s.cx, s.cy); break;
    case 1: SquareButton(p, pal, on, s.cx, s.cy); break;
    case 2: Rocker(p, pal, on, s.cx, s.cy, 1, 0); break;
    case 3: Rotary(p, pal, on, s.cx, s.cy, false); break;
    case 4: FlipSwitchII(p, pal, on, s.cx, s.cy); break;
    case 5: Rocker(p, pal, on, s.cx, s.cy, 1, 0); break;
    case 6: Rocker(p, pal, on, s.cx, s.cy, 0, 0); break;
    case 7: Rocker(p, pal, on, s.cx, s.cy, 0, 1); break;
    case 8: Rocker(p, pal, on, s.cx, s.cy, 0, 2); break;
    case 9: Rotary(p, pal, on, s.cx, s.cy, true); break;
    case 10: RoundButton(p, pal, on, s.cx, s.cy); break;
  }
  return bmp;
}

}  // namespace

TColor SwitchPictureBackground() { return kKey; }

TDibPicture SwitchPictureResource(int number) {
  const int rel = number - kSwitchPictureBase;
  // Rejected before the split, because / and % on a negative number can give negative indices.
  if (rel < 0) return {};
  // The offset is colour * 100 + type * 2 + state: 215 is colour 2, type 7, switched on.
  const int colour = rel / 100, rest = rel % 100, type = rest / 2;
  if (colour >= kSwitchColourCount || type >= kSwitchTypeCount) return {};
  static std::mutex m;
  static std::map<int, TDibPicture> cache;
  // Held while drawing too, so two threads cannot change the map at once and a picture is drawn a
  // single time.
  std::lock_guard<std::mutex> lock(m);
  auto it = cache.find(number);
  if (it != cache.end()) return it->second;
  TDibPicture pic;
  pic.Assign(Draw(colour, type, rest % 2 == 1));
  cache.emplace(number, pic);
  return pic;
}
