/*
 * Paints the face of a pointer instrument and moves its pointer towards a target angle. Pivot,
 * ScalePoint and PointerTip turn an angle into pixels for the current Style, and scale, ticks and
 * pointer all go through them. PaintTo draws background, scale, texts and pointer in that order;
 * paintEvent and Render both run it on an off-screen bitmap. InertiaTick moves ShownAngle, and
 * DrawPointer stores the new line ends and asks for a repaint. InertiaTick does nothing while
 * busy_ is set, which holds from construction until the first pointer is placed.
 */
#include "panel/displays/messwerk.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/Gradient.h"
#include "panel/displays/DisplayCommon.h"
#include "platform/qt/QtCanvas.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// In the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }
}  // namespace

tmesswerk::tmesswerk(QWidget* owner) : QWidget(owner), timer_([this] { InertiaTick(); }) {
  // Clicks pass through the face to the widget beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  for (TMeterText* t : {&UnitText, &LeftText, &RightText, &CaptionText}) {
    t->Font.SetName("Arial");
    t->Font.SetStyle(fsBold);
  }
  timer_.SetInterval(50);
}

// The pivot may lie outside the widget: half a height below it for styles 0 and 1, half a width
// beside it for 2 and 3. The corner styles keep it inside, a tenth of the width and an eighth of
// the height from their corner, so at H = 80 it is 10 pixels from the edge.
TPoint tmesswerk::Pivot() const {
  const int W = width(), H = height();
  switch (Style) {
    case 0:
    case 1: return {W / 2, H + H / 2};
    case 2: return {-(W / 2), H / 2};
    case 3: return {W + W / 2, H / 2};
    case 4: return {Round(W / 10.0), Round(H - 1.25 * H / 10)};
    case 5: return {Round(W - W / 10.0), Round(H - 1.25 * H / 10)};
    case 6: return {Round(W / 10.0), Round(1.25 * H / 10)};
    default: return {Round(W - W / 10.0), Round(1.25 * H / 10)};
  }
}

TPoint tmesswerk::ScalePoint(double a, double theta) const {
  const int W = width(), H = height();
  const TPoint c = Pivot();
  const double f = (theta - kPi) / (kPi / 2), cc = theta - kPi / 4, d = 6 * a / 10;
  switch (Style) {
    case 0: return {c.X + Trunc(a * std::sin(theta)), c.Y + Trunc(a * std::cos(theta))};
    // The straight scale spans 0.1 W to 0.9 W. Its row works out near 4H - 3a, so each unit of a
    // moves it three pixels: with H = 80 and a = 90 it lies at row 50.
    case 1: return {c.X - Round(f * 8 * W / 10), c.Y - Round(3 * a) + Round(20.0 * H / 8)};
    case 2: return {Round(3 * a) + c.X - Round(20.0 * W / 8), c.Y - Round(f * 8 * H / 10)};
    case 3: return {c.X - Round(3 * a) + Round(20.0 * W / 8), c.Y - Round(f * 8 * H / 10)};
    case 4: return {c.X + Trunc(d * std::sin(cc)), c.Y + Trunc(d * std::cos(cc))};
    case 5: return {c.X - Trunc(d * std::sin(cc)), c.Y + Trunc(d * std::cos(cc))};
    case 6: return {c.X + Trunc(d * std::sin(cc)), c.Y - Trunc(d * std::cos(cc))};
    default: return {c.X - Trunc(d * std::sin(cc)), c.Y - Trunc(d * std::cos(cc))};
  }
}

// Uses the same pivot as ScalePoint but its own length, so the tip reaches past the scale line. In
// style 0 with H = 112 the arc has radius 126 and the pointer length 132.
TPoint tmesswerk::PointerTip(double theta) const {
  const int W = width(), H = height();
  const TPoint c = Pivot();
  const double f = (theta - kPi) / (kPi / 2), cc = theta - kPi / 4;
  const double l0 = H + H / 5.6;
  const int l = Round(8.0 * H / 10);
  switch (Style) {
    case 0: return {c.X + Trunc(l0 * std::sin(theta)), c.Y + Trunc(l0 * std::cos(theta))};
    case 1: return {c.X - Round(f * 8 * W / 10), Round(H / 3.0)};
    // In styles 2 to 5 the pointer runs against ScalePoint: here kLeftAngle puts the tip at 0.9 H,
    // while ScalePoint puts the same angle at 0.1 H. Ticks mirrors its logarithmic angles to
    // match.
    case 2: return {Round(2.0 * W / 3), Round(f * 8 * H / 10) + c.Y};
    case 3: return {Round(W - 2.0 * W / 3), Round(f * 8 * H / 10) + c.Y};
    case 4: return {c.X - Trunc(l * std::cos(cc)), c.Y - Trunc(l * std::sin(cc))};
    case 5: return {c.X + Trunc(l * std::cos(cc)), c.Y - Trunc(l * std::sin(cc))};
    case 6: return {c.X + Trunc(l * std::sin(cc)), c.Y - Trunc(l * std::cos(cc))};
    default: return {c.X - Trunc(l * std::sin(cc)), c.Y - Trunc(l * std::cos(cc))};
  }
}

std::vector<std::pair<double, bool>> tmesswerk::Ticks() const {
  std::vector<std::pair<double, bool>> ticks;
  const int n = Divisions;
  // No divisions (only a damaged record gives them) draw no ticks beyond the start tick.
  if (ScaleKind == 3 || n <= 0) return ticks;
  // These are the styles whose pointer and scale run in opposite directions. Linear tick angles
  // are evenly spaced and come out the same from either end, so only the logarithmic kinds look at
  // this.
  const bool turned = Style >= 2 && Style <= 5;
  int counter = 0;
  for (int k = 0; k <= n; ++k) {
    ++counter;
    double theta;
    // Goes from 0 at k = 0 to 1 at k = n. With n = 10 the tick k = 5 gives log10(5.5) = 0.74, so
    // it stands at 74 % of the sweep.
    const double L = std::log10(9.0 * k / n + 1);
    switch (ScaleKind) {
      case 1: theta = turned ? kRightAngle + L * kPi / 2 : kLeftAngle - L * kPi / 2; break;
      case 2: theta = turned ? kLeftAngle - L * kPi / 2 : kRightAngle + L * kPi / 2; break;
      default: theta = kLeftAngle - k * (kPi / 2) / n; break;
    }
    // FirstLong counts from 1, and a value of 0 or less gives no long ticks. With FirstLong = 3
    // and LongStep = 5 the long ones are k = 2, 7, 12. The test k + 1 > FirstLong stops the
    // counter from making one before the first.
    const bool isLong = FirstLong > 0 && (k + 1 == FirstLong || (counter == LongStep && k + 1 > FirstLong));
    if (isLong) counter = 0;
    ticks.emplace_back(theta, isLong);
  }
  return ticks;
}

void tmesswerk::DrawScale(Canvas& c) {
  if (ScaleKind == 3) return;
  // p is the height, or the width for the vertical scales, so the scale grows with the side it is
  // measured along.
  const int p = P(), R = p + p / 8;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetColor(ScaleColor);
  c.Pen.SetWidth(1);
  TPoint s = ScalePoint(R, kRightAngle);
  c.MoveTo(s.X, s.Y);
  for (int i = 1; i <= 100; ++i) {
    s = ScalePoint(R, kRightAngle + i * (kPi / 2) / 100);
    c.LineTo(s.X, s.Y);
  }
  c.Pen.SetWidth(2);
  c.Pen.SetColor(MirrorColor);
  // ScalePoint triples distances for the straight scales, hence the smaller offset. With p = 100
  // the strip lies 3 * 4 = 12 pixels from a straight scale and 10 from the arc of style 0.
  const int Rm = (Style >= 1 && Style <= 3) ? R - p / 25 : R - p / 10;
  s = ScalePoint(Rm, kRightAngle);
  c.MoveTo(s.X, s.Y);
  for (int i = 1; i <= 50; ++i) {
    s = ScalePoint(Rm, kRightAngle + i * (kPi / 2) / 50);
    c.LineTo(s.X, s.Y);
  }
  c.Pen.SetWidth(1);
  c.Pen.SetColor(ScaleColor);
  auto tick = [&](double theta, bool isLong) {
    const TPoint a = ScalePoint(R, theta), b = ScalePoint(R + (isLong ? p / 7 : p / 12), theta);
    c.MoveTo(a.X, a.Y);
    c.LineTo(b.X, b.Y);
  };
  tick(kLeftAngle, FirstLong == 1);
  for (const auto& [theta, isLong] : Ticks()) tick(theta, isLong);
}

// LeftText goes to the end where the pointer stands at kLeftAngle. In style 4 that is the bottom
// right, in style 2 the bottom. Call this after a change of text, font or Style, because PaintTo
// only reads the stored positions.
void tmesswerk::LayoutTexts() {
  const int W = width(), H = height();
  struct Place {
    int font, top, left;
  };
  // The font height must be set before measuring, since centred and right-aligned places depend on
  // the measured size.
  auto set = [](TMeterText& t, int fontHeight, const std::function<Place(int w, int h)>& where) {
    t.Font.SetHeight(fontHeight);
    const TSize ext = MeasureText(t.Font, t.Text);
    const Place pl = where(ext.cx, ext.cy);
    t.Top = pl.top;
    t.Left = pl.left;
  };
  auto at = [](int top, int left) { return [top, left](int, int) { return Place{0, top, left}; }; };
  switch (Style) {
    case 0:
      set(UnitText, -H / 6, [&](int w, int) { return Place{0, 12 * H / 20, W / 2 - w / 2}; });
      set(LeftText, -H / 10, at(12 * H / 14, W / 13));
      set(RightText, -H / 10, [&](int w, int) { return Place{0, 12 * H / 14, W - W / 13 - w}; });
      set(CaptionText, -H / 9, [&](int w, int) { return Place{0, H / 9, W / 2 - w / 2}; });
      break;
    case 1:
      set(UnitText, -H / 6, [&](int w, int) { return Place{0, Round(16.0 * H / 20), W / 2 - w / 2}; });
      set(LeftText, Round(-H / 8.0), at(Round(H / 20.0), W / 13));
      set(RightText, Round(-H / 8.0), [&](int w, int) { return Place{0, Round(H / 20.0), W - W / 13 - w}; });
      set(CaptionText, Round(-H / 8.0), [&](int w, int) { return Place{0, Round(H / 20.0), W / 2 - w / 2}; });
      break;
    case 2:
    case 3: {
      // The constant 4 keeps the text readable on low faces: H = 120 gives -8, and H = 30 still
      // gives -5.
      const int fh = Round(-H / 30.0 - 4);
      set(UnitText, fh, [&](int, int h) { return Place{0, H / 2 - h / 2, Round(16.0 * W / 20)}; });
      set(LeftText, fh, [&](int, int h) { return Place{0, H - h, Round(W / 4.0)}; });
      set(RightText, fh, at(0, Round(W / 4.0)));
      set(CaptionText, fh, [&](int, int h) { return Place{0, H / 2 - h / 2, Round(W / 20.0)}; });
      break;
    }
    case 4:
      set(UnitText, -H / 6, [&](int w, int h) { return Place{0, Round(2.0 * H / 3 - h / 2.0), Round(W / 3.0 - w / 2.0)}; });
      set(LeftText, -H / 12, [&](int w, int h) { return Place{0, H - h, W - w - 2}; });
      set(RightText, -H / 12, at(2, 2));
      set(CaptionText, -H / 9, [&](int w, int) { return Place{0, 2, W - w - 2}; });
      break;
    case 5:
      set(UnitText, -H / 6, [&](int w, int h) { return Place{0, Round(2.0 * H / 3 - h / 2.0), Round(2.0 * W / 3 - w / 2.0)}; });
      set(LeftText, -H / 12, [&](int, int h) { return Place{0, H - h, 2}; });
      set(RightText, -H / 12, [&](int w, int) { return Place{0, 2, W - w - 2}; });
      set(CaptionText, -H / 9, at(2, 2));
      break;
    case 6:
      set(UnitText, -H / 6, [&](int w, int h) { return Place{0, Round(H / 3.0 - h / 2.0), Round(W / 3.0 - w / 2.0)}; });
      set(LeftText, -H / 12, [&](int, int h) { return Place{0, H - h, 2}; });
      set(RightText, -H / 12, [&](int w, int) { return Place{0, 2, W - w - 3}; });
      set(CaptionText, -H / 9, [&](int w, int h) { return Place{0, H - h, W - w - 3}; });
      break;
    default:
      set(UnitText, -H / 6, [&](int w, int h) { return Place{0, Round(H / 3.0 - h / 2.0), Round(2.0 * W / 3 - w / 2.0)}; });
      set(LeftText, -H / 12, [&](int w, int h) { return Place{0, H - h, W - w - 3}; });
      set(RightText, -H / 12, at(2, 2));
      set(CaptionText, -H / 9, [&](int, int h) { return Place{0, H - h, 2}; });
      break;
  }
  update();
}

// Only stores the two line ends; XorPointer draws them during the next paint. A tip equal to the
// last one returns early and costs no repaint.
void tmesswerk::DrawPointer(TPoint tip) {
  if (tip == lastTip_ && pointerDrawn_) return;
  busy_ = true;
  lastTip_ = tip;
  const int W = width(), H = height();
  const TPoint c = Pivot();
  switch (Style) {
    case 0: line1a_ = c; line1b_ = tip; line2a_ = {c.X + 1, c.Y}; line2b_ = {tip.X + 1, tip.Y}; break;
    case 1: line1a_ = {tip.X, H - 1}; line1b_ = tip; line2a_ = {tip.X + 1, H - 1}; line2b_ = {tip.X + 1, tip.Y}; break;
    case 2: line1a_ = {1, tip.Y}; line1b_ = tip; line2a_ = {1, tip.Y + 1}; line2b_ = {tip.X, tip.Y + 1}; break;
    case 3: line1a_ = {W, tip.Y}; line1b_ = tip; line2a_ = {W, tip.Y + 1}; line2b_ = {tip.X, tip.Y + 1}; break;
    // The second line is shifted across the pointer's diagonal, which makes the pointer two pixels
    // thick. The other corner styles lean the other way and shift by (1, -1).
    case 4:
    case 7: line1a_ = c; line1b_ = tip; line2a_ = {c.X + 1, c.Y + 1}; line2b_ = {tip.X + 1, tip.Y + 1}; break;
    default: line1a_ = c; line1b_ = tip; line2a_ = {c.X + 1, c.Y - 1}; line2b_ = {tip.X + 1, tip.Y - 1}; break;
  }
  pointerDrawn_ = true;
  ++pointerDraws_;
  busy_ = false;
  // The face stays as it is; the next paint puts the pointer at its new place.
  if (!painting_) update();
}

// Xor with pointer ^ under turns the background into the pointer colour: 0x0000FF over white needs
// the pen 0xFFFF00. Over the scale or texts the result is another colour, so the pointer stays
// visible there.
void tmesswerk::XorPointer(Canvas& c) {
  const TColor under = ColorToRGB(BackgroundFromPanel ? PanelBackColor : BackgroundColor);
  const TColor pointer = ColorToRGB(PointerColor);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(pointer ^ under);
  c.Pen.SetMode(pmXor);
  c.MoveTo(line1a_.X, line1a_.Y);
  c.LineTo(line1b_.X, line1b_.Y);
  c.MoveTo(line2a_.X, line2a_.Y);
  c.LineTo(line2b_.X, line2b_.Y);
  c.Pen.SetMode(pmCopy);
}

// Moves ShownAngle by a fraction of the remaining angle, taken once for all five steps. With
// Inertia = 20 and diff = 0.3 each step adds 0.3 / 10 / 6 = 0.005, so one tick adds 0.025. From
// 0.6 upwards the fraction is half as large.
void tmesswerk::InertiaTick() {
  if (busy_ || Inertia == 0) return;
  const double T = Inertia;
  const double diff = TargetAngle - ShownAngle;
  for (int i = 0; i < 5; ++i) {
    if (std::fabs(diff) < 0.6) {
      ShownAngle += diff / (T / 2) / 6;
      ShownAngle = std::clamp(ShownAngle, kRightAngle, kLeftAngle);
    } else {
      ShownAngle = std::clamp(ShownAngle, kRightAngle, kLeftAngle);
      ShownAngle += diff / T / 6;
    }
    DrawPointer(PointerTip(ShownAngle));
  }
}

void tmesswerk::PaintTo(Canvas& c) {
  busy_ = true;
  painting_ = true;
  const int W = width(), H = height();
  if (BackgroundFromPanel) {
    if (PaintBackdrop) PaintBackdrop(c);
  } else {
    const TColor back = ColorToRGB(BackgroundColor);
    // The leading :: is needed because the member ScaleColor hides the function of that name.
    GradientRect(c, TRect{0, 0, W, H}, back, true, true, ::ScaleColor(back, 1.08));
  }
  DrawScale(c);
  c.Brush.SetStyle(bsClear);
  auto text = [&](const TMeterText& t, const std::string& s) {
    c.Font = t.Font;
    c.Font.SetColor(ScaleColor);
    c.TextOut(t.Left, t.Top, s);
  };
  // The vertical scales show the unit behind both end values and draw no caption.
  if (Style == 2 || Style == 3) {
    text(LeftText, LeftText.Text + " " + UnitText.Text);
    text(RightText, RightText.Text + " " + UnitText.Text);
  } else {
    text(UnitText, UnitText.Text);
    text(CaptionText, CaptionText.Text);
    text(LeftText, LeftText.Text);
    text(RightText, RightText.Text);
  }
  c.Brush.SetStyle(bsSolid);
  // Forces DrawPointer to work out the lines again, since size or Style may have changed while the
  // tip stayed the same. painting_ keeps it from requesting another paint from inside this one.
  pointerDrawn_ = false;
  DrawPointer(PointerTip(Inertia > 0 ? ShownAngle : TargetAngle));
  XorPointer(c);
  painting_ = false;
  busy_ = false;
}

QImage tmesswerk::Render() {
  // At least one pixel each way, so a widget of size zero still gets a usable bitmap.
  TBitmap bmp(std::max(width(), 1), std::max(height(), 1));
  {
    QtCanvas c(bmp);
    PaintTo(c);
  }
  QImage img(bmp.Width(), bmp.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) {
      const TColor p = bmp.Pixel(x, y);
      img.setPixel(x, y, qRgb(GetRValue(p), GetGValue(p), GetBValue(p)));
    }
  return img;
}

void tmesswerk::paintEvent(QPaintEvent*) {
  // The xor pen needs pixels of its own, so the face is drawn off screen and copied.
  TBitmap bmp(std::max(width(), 1), std::max(height(), 1));
  {
    QtCanvas c(bmp);
    PaintTo(c);
  }
  QtCanvas c(this);
  c.Draw(0, 0, bmp);
}

void tmesswerk::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  LayoutTexts();
}

std::vector<QImage> MeterBitmaps() {
  // Each style as a small face of its own proportions, pointer at a third of the scale.
  static const int sizes[8][2] = {{40, 24}, {40, 24}, {24, 36}, {24, 36}, {32, 32}, {32, 32}, {32, 32}, {32, 32}};
  std::vector<QImage> pictures;
  for (int s = 0; s < 8; ++s) {
    tmesswerk m;
    m.Style = static_cast<std::uint8_t>(s);
    m.Divisions = 10;
    m.LongStep = 5;
    // Without inertia PaintTo shows TargetAngle at once; otherwise the pointer would stay at the
    // start.
    m.Inertia = 0;
    m.resize(sizes[s][0], sizes[s][1]);
    // A widget that was never shown gets no resize event yet, so the texts must be placed by hand.
    m.LayoutTexts();
    m.TargetAngle = tmesswerk::kLeftAngle - (kPi / 2) / 3;
    QImage face = m.Render();
    QImage pic(40, 36, QImage::Format_RGB32);
    pic.fill(Qt::white);
    QPainter p(&pic);
    // Centres the face in the 40 x 36 picture: a 24 x 36 face starts at x = 8, a 40 x 24 face at y
    // = 6.
    p.drawImage((40 - face.width()) / 2, (36 - face.height()) / 2, face);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect((40 - face.width()) / 2, (36 - face.height()) / 2, face.width() - 1, face.height() - 1);
    pictures.push_back(pic);
  }
  return pictures;
}
