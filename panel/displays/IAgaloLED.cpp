#include "panel/displays/IAgaloLED.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Limits.h"
#include "panel/FP_Paint.h"
#include "platform/qt/QtCanvas.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

int Clamp255(long long v) { return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v); }

// A small generator for the plastic's grain; started afresh per image so renders repeat exactly.
struct Grain {
  std::uint32_t s;
  std::uint32_t Next(std::uint32_t range) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return range ? s % range : 0;
  }
};

bool MultipleOf90(int tenths) {
  const double t = tenths * kPi / 1800.0;
  return std::fabs(std::cos(t)) < 0.0001 || std::fabs(std::sin(t)) < 0.0001;
}

// Points of a curved outline per half turn: one per pixel of the longer side, as many as a
// cached image has at most. A round lamp at the size limit would otherwise carry 8,192 points
// per ring into its mask and its borders; 1,024 points on a circle of 2,048 pixels stray from
// it by a hundredth of a pixel.
int OutlineSteps(int w, int h) { return std::min(std::max({w, h, 1}), TIAgaloLED::kMaxImageSide); }

// The mask of a large lamp, from its convex outline: per pixel row, the pixels whose middles
// lie between the outline's edges, rows of the same span joined. One pass over the rows and the
// edges; a region scanned from a polygon tests every edge against every row.
QRegion RowSpans(const TIAxyPoly& outline, int w, int h) {
  if (w <= 0 || h <= 0) return QRegion();
  std::vector<double> lo(static_cast<std::size_t>(h), 1e300), hi(static_cast<std::size_t>(h), -1e300);
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TIAxyPoint& a = outline[i];
    const TIAxyPoint& b = outline[(i + 1) % n];
    if (a.y == b.y) continue;  // a level edge: the edges at its ends give its row
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    const int first = std::max(0, static_cast<int>(std::ceil(y0 - 0.5)));
    const int last = std::min(h - 1, static_cast<int>(std::ceil(y1 - 0.5)) - 1);
    for (int r = first; r <= last; ++r) {
      const double x = a.x + (r + 0.5 - a.y) * (b.x - a.x) / (b.y - a.y);
      lo[static_cast<std::size_t>(r)] = std::min(lo[static_cast<std::size_t>(r)], x);
      hi[static_cast<std::size_t>(r)] = std::max(hi[static_cast<std::size_t>(r)], x);
    }
  }
  std::vector<QRect> rows;
  for (int r = 0; r < h; ++r) {
    const double l = lo[static_cast<std::size_t>(r)], u = hi[static_cast<std::size_t>(r)];
    if (l > u) continue;
    const int x0 = std::max(0, static_cast<int>(std::ceil(l - 0.5)));
    const int x1 = std::min(w - 1, static_cast<int>(std::floor(u - 0.5)));
    if (x0 > x1) continue;
    if (!rows.empty() && rows.back().left() == x0 && rows.back().right() == x1 && rows.back().bottom() == r - 1)
      rows.back().setBottom(r);
    else
      rows.emplace_back(QPoint(x0, r), QPoint(x1, r));
  }
  QRegion region;
  // Each rectangle is a band of its own, top to bottom: the form the region keeps.
  if (!rows.empty()) region.setRects(rows.data(), static_cast<int>(rows.size()));
  return region;
}

QPolygonF ToQPoly(const std::vector<TIAxyPoint>& quad) {
  QPolygonF p;
  for (auto& q : quad) p << QPointF(q.x, q.y);
  return p;
}

}  // namespace

// The halo around a lit lamp: added onto whatever lies under it, above the lamp and its
// neighbours, never taking the mouse.
class TIAgaloGlow : public QWidget {
 public:
  TIAgaloGlow(QWidget* parent, TIAgaloLED* led) : QWidget(parent), led_(led) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    const int gw = width(), gh = height();
    // Only the part to paint: a halo around a lamp at the size limit is 17 million pixels.
    const QRect part = e->rect() & rect();
    if (gw <= 0 || gh <= 0 || part.isEmpty()) return;
    QImage halo(part.size(), QImage::Format_RGB32);
    const TColor pc = ColorToRGB(led_->LedPlasticColor());
    const int R = GetRValue(pc), G = GetGValue(pc), B = GetBValue(pc);
    for (int y = part.top(); y <= part.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(halo.scanLine(y - part.top()));
      for (int x = part.left(); x <= part.right(); ++x) {
        const double u = 2.0 * x / gw - 1, w = 2.0 * y / gh - 1;
        const int o = Clamp255(static_cast<long long>(
            std::nearbyint((255 - 255 * std::sqrt(u * u + w * w)) * led_->GaloIntensity() / 10.0)));
        line[x - part.left()] = qRgb(o * R / 255, o * G / 255, o * B / 255);
      }
    }
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.drawImage(part.topLeft(), halo);
  }

 private:
  TIAgaloLED* led_;
};

TColor LighterColor(TColor c) {
  c = ColorToRGB(c);
  auto up = [](int v) { return v < 224 ? v + 32 : 255; };
  return RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
}

TColor DarkerColor(TColor c) {
  c = ColorToRGB(c);
  auto down = [](int v) { return v < 32 ? 0 : v - 32; };
  return RGB(down(GetRValue(c)), down(GetGValue(c)), down(GetBValue(c)));
}

static void AdjustBitmap(TBitmap& bmp, int amount) {
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) {
      TColor c = bmp.Pixel(x, y);
      bmp.SetPixel(x, y, RGB(Clamp255(GetRValue(c) + amount), Clamp255(GetGValue(c) + amount),
                             Clamp255(GetBValue(c) + amount)));
    }
}
void LightenBitmap(TBitmap& bmp, int amount) { AdjustBitmap(bmp, amount); }
void DarkenBitmap(TBitmap& bmp, int amount) { AdjustBitmap(bmp, -amount); }

TIAgaloLED::TIAgaloLED(QWidget* owner) : QWidget(owner), lit_(24, 14), dark_(24, 14) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  inResize_ = true;
  resize(24, 14);
  inResize_ = false;
  UpdateSize();
  RenderImages();
}

TIAgaloLED::~TIAgaloLED() { delete glow_.data(); }

// ---- accessors ----------------------------------------------------------------------------

void TIAgaloLED::Changed(bool size, bool shape) {
  if (size) UpdateSize();
  else if (shape) BuildShape();
  RenderImages();
  update();
  UpdateGlow();
}

void TIAgaloLED::SetLedClass(TIALedClass v) {
  if (v == ledClass_ || v > ialcTrapezium) return;
  ledClass_ = v;
  Changed(true, true);
}
void TIAgaloLED::SetLedWidth(int v) {
  if (v < 0) return;
  v = limits::Extent(v);  // the lamp's pictures are this size: no larger than a panel shows
  if (v == ledWidth_) return;
  ledWidth_ = v;
  Changed(true, true);
}
void TIAgaloLED::SetLedHeight(int v) {
  if (v < 0) return;
  v = limits::Extent(v);  // the lamp's pictures are this size: no larger than a panel shows
  if (v == ledHeight_) return;
  ledHeight_ = v;
  Changed(true, true);
}
void TIAgaloLED::SetAngle(int tenths) {
  while (tenths > 1800) tenths -= 3600;
  while (tenths < -1799) tenths += 3600;
  if (tenths == angle_) return;
  angle_ = tenths;
  Changed(true, true);
}
void TIAgaloLED::SetGap(int v) {
  if (v < 0) return;
  v = limits::FrameWidth(v);  // the lamp's pictures are this size: no larger than a panel shows
  if (v == gap_) return;
  gap_ = v;
  Changed(true, true);
}
void TIAgaloLED::SetGapColor(TColor v) {
  if (v == gapColor_) return;
  gapColor_ = v;
  Changed(false, false);
}
void TIAgaloLED::SetInnerBorderStyle(TIABorderLedStyle v) {
  if (v == innerStyle_ || v > iablsNone) return;
  innerStyle_ = v;
  Changed(true, true);
}
void TIAgaloLED::SetInnerBorderDepth(int v) {
  if (v < 0) return;
  v = limits::FrameWidth(v);  // the lamp's pictures are this size: no larger than a panel shows
  if (v == innerDepth_) return;
  innerDepth_ = v;
  Changed(true, true);
}
void TIAgaloLED::SetOuterBorderStyle(TIABorderLedStyle v) {
  if (v == outerStyle_ || v > iablsNone) return;
  outerStyle_ = v;
  Changed(true, true);
}
void TIAgaloLED::SetOuterBorderDepth(int v) {
  if (v < 0) return;
  v = limits::FrameWidth(v);  // the lamp's pictures are this size: no larger than a panel shows
  if (v == outerDepth_) return;
  outerDepth_ = v;
  Changed(true, true);
}
void TIAgaloLED::SetBorderColor(TColor v) {
  if (v == borderColor_) return;
  borderColor_ = v;
  Changed(false, false);
}
void TIAgaloLED::SetBorderSubstance(const TBitmap* bmp) {
  borderSubstance_ = (bmp && !bmp->Empty()) ? *bmp : TBitmap();
  borderLight_ = TBitmap();
  borderDark_ = TBitmap();
  Changed(false, false);
}
void TIAgaloLED::SetBorderSubsMode(TIAglSubstanceMode v) {
  if (v == borderSubsMode_ || v > iasmStretch) return;
  borderSubsMode_ = v;
  Changed(false, false);
}
void TIAgaloLED::SetLedPlasticColor(TColor v) {
  if (v == plasticColor_) return;
  plasticColor_ = v;
  Changed(false, false);
}
void TIAgaloLED::SetLedPlasticDepth(int v) {
  if (v == plasticDepth_ || v < 1 || v > 10) return;
  plasticDepth_ = v;
  Changed(false, false);
}
void TIAgaloLED::SetLedPlasticSubstance(const TBitmap* bmp) {
  plasticSubstance_ = (bmp && !bmp->Empty()) ? *bmp : TBitmap();
  Changed(false, false);
}
void TIAgaloLED::SetLedPlasticSubsMode(TIAglSubstanceMode v) {
  if (v == plasticSubsMode_ || v > iasmStretch) return;
  plasticSubsMode_ = v;
  Changed(false, false);
}
void TIAgaloLED::SetLedOn(bool v) {
  if (v == ledOn_) return;
  ledOn_ = v;
  Changed(false, false);
}
void TIAgaloLED::SetLedOnDirect(bool v) {
  ledOn_ = v;
  update();
  UpdateGlow();
}
void TIAgaloLED::SetGaloON(bool v) {
  if (v == galoOn_) return;
  galoOn_ = v;
  update();
  UpdateGlow();
}
void TIAgaloLED::SetGaloSize(int v) {
  if (v == galoSize_ || v < 0 || v > 49) return;
  galoSize_ = v;
  update();
  UpdateGlow();
}
void TIAgaloLED::SetGaloIntensity(int v) {
  if (v == galoIntensity_ || v < 1 || v > 10) return;
  galoIntensity_ = v;
  update();
  UpdateGlow();
}
void TIAgaloLED::SetWidth(int w) {
  if (!MultipleOf90(angle_)) return;
  resize(w, height());
}
void TIAgaloLED::SetHeight(int h) {
  if (!MultipleOf90(angle_)) return;
  resize(width(), h);
}
void TIAgaloLED::SetBackgroundPicture(const TBitmap* bmp) {
  background_ = bmp;
  RenderImages();
  update();
}

// ---- geometry -----------------------------------------------------------------------------

int TIAgaloLED::BorderTotal() const {
  int t = gap_;
  if (innerStyle_ != iablsNone) t += innerDepth_;
  if (outerStyle_ != iablsNone) t += outerDepth_;
  return t;
}

void TIAgaloLED::UpdateSize() {
  const double th = angle_ * kPi / 1800.0;
  const int T = BorderTotal();
  const double ow = 2.0 * T + ledWidth_, oh = 2.0 * T + ledHeight_;
  storedW_ = static_cast<int>(std::nearbyint(std::fabs(std::cos(th) * ow) + std::fabs(std::sin(th) * oh)));
  storedH_ = static_cast<int>(std::nearbyint(std::fabs(std::sin(th) * ow) + std::fabs(std::cos(th) * oh)));
  if (width() != storedW_ || height() != storedH_) {
    bool was = inResize_;
    inResize_ = true;
    resize(storedW_, storedH_);
    inResize_ = was;
  }
  BuildShape();
}

void TIAgaloLED::BuildShape() {
  const int W = ledWidth_, H = ledHeight_, T = BorderTotal();
  const double c = T;
  TIAxyPoly body, dir;  // points and the outward direction of each per unit of ring width
  auto add = [&](double x, double y, double dx, double dy) {
    body.push_back({x, y});
    dir.push_back({dx, dy});
  };
  switch (ledClass_) {
    case ialcRect:
      add(c, c, -1, -1);
      add(c + W, c, 1, -1);
      add(c + W, c + H, 1, 1);
      add(c, c + H, -1, 1);
      break;
    case ialcRound: {
      const int m = OutlineSteps(W, H);
      for (int i = 0; i < 2 * m; ++i) {
        const double phi = i * kPi / m;
        add(c + W / 2.0 + std::sin(phi) * W / 2.0, c + H / 2.0 - std::cos(phi) * H / 2.0, std::sin(phi), -std::cos(phi));
      }
      break;
    }
    case ialcRomb:
      add(c + W / 2, c, 0, -1);
      add(c + W, c + H / 2, 1, 0);
      add(c + W / 2, c + H, 0, 1);
      add(c, c + H / 2, -1, 0);
      break;
    case ialcHalfCircle: {
      const int m = OutlineSteps(W, H);
      for (int i = 0; i < 2 * m; ++i) {
        const double phi = i * kPi / (2 * m - 1);
        add(c + std::sin(phi) * W, c + H / 2.0 - std::cos(phi) * H / 2.0, std::sin(phi), -std::cos(phi));
      }
      add(c, c + H, -1, 1);
      add(c, c, -1, -1);
      break;
    }
    case ialcTriangle:
      add(c + W / 2, c, 0, -1);
      add(c + W, c + H, 1, 1);
      add(c, c + H, -1, 1);
      break;
    case ialcTrapezium:
      add(c + W / 4, c, -0.5, -1);
      add(c + 3 * W / 4, c, 0.5, -1);
      add(c + W, c + H, 1, 1);
      add(c, c + H, -1, 1);
      break;
  }
  const int widths[3] = {gap_, innerStyle_ == iablsNone ? 0 : innerDepth_, outerStyle_ == iablsNone ? 0 : outerDepth_};
  rings_[0] = body;
  for (int k = 1; k < 4; ++k) {
    const int d = widths[k - 1];
    rings_[k] = rings_[k - 1];
    for (size_t i = 0; i < rings_[k].size(); ++i) {
      double dx = dir[i].x * d, dy = dir[i].y * d;
      // The trapezium's top corners move by half the width, taken as a whole number.
      if (ledClass_ == ialcTrapezium && i < 2) dx = (i == 0 ? -1 : 1) * static_cast<double>(d / 2);
      rings_[k][i].x += dx;
      rings_[k][i].y += dy;
    }
  }
  // Turn and centre every outline in the control.
  const double th = angle_ * kPi / 1800.0, cs = std::cos(th), sn = std::sin(th);
  const double cw = width(), ch = height();
  const double ox = cw / 2 - (cs * (2.0 * T + W) / 2 + sn * (2.0 * T + H) / 2);
  const double oy = ch / 2 - (-sn * (2.0 * T + W) / 2 + cs * (2.0 * T + H) / 2);
  for (auto& ring : rings_)
    for (auto& p : ring) {
      const double x = p.x, y = p.y;
      p.x = ox + cs * x + sn * y;
      p.y = oy - sn * x + cs * y;
    }
  if (rings_[3].size() < 3) return;
  if (std::max(width(), height()) > kMaxImageSide) {
    setMask(RowSpans(rings_[3], width(), height()));
    return;
  }
  QPolygon outer;
  for (auto& p : rings_[3]) outer << QPoint(static_cast<int>(std::nearbyint(p.x)), static_cast<int>(std::nearbyint(p.y)));
  setMask(QRegion(outer, Qt::OddEvenFill));
}

bool TIAgaloLED::IsShadowEdge(int alphaTenths) {
  const double s = std::sin(alphaTenths * kPi / 1800.0), k = std::cos(alphaTenths * kPi / 1800.0);
  const double r = 1 / std::sqrt(2.0);
  return (s > 0 && k <= -r) || (s <= 0 && k <= r);
}

int TIAgaloLED::EdgeAngle(const TIAxyPoint& a, const TIAxyPoint& b, TIABorderLedStyle style) const {
  const int base = style == iablsDown ? 1800 : 0;
  const double dx = b.x - a.x, dy = a.y - b.y;
  const long rdx = std::lround(dx), rdy = std::lround(dy);
  if (rdx == 0 && rdy == 0) return base;
  if (rdx == 0) return dy > 0 ? base + 900 : base - 900;
  const double n = std::fabs(dx) + std::fabs(dy);
  return base + static_cast<int>(std::nearbyint(std::atan2(dy / n, dx / n) * 1800 / kPi));
}

// ---- rendering ----------------------------------------------------------------------------

namespace {

// A picture's pixels seen as an image, without a copy (the picture outlives it).
QImage ImageOf(const TBitmap& bmp) {
  return QImage(reinterpret_cast<const uchar*>(bmp.Bits()), bmp.Width(), bmp.Height(), bmp.Width() * 4,
                QImage::Format_RGB32);
}

// Quadrilaterals turned the same way round, so that filling them together (non-zero winding)
// covers their union without one cancelling another where they overlap.
void AddQuad(QPainterPath& path, const QPolygonF& quad) {
  double area = 0;
  for (int i = 0; i < quad.size(); ++i) {
    const QPointF& a = quad[i];
    const QPointF& b = quad[(i + 1) % quad.size()];
    area += a.x() * b.y() - b.x() * a.y();
  }
  if (area < 0) {
    QPolygonF r(quad.rbegin(), quad.rend());
    path.addPolygon(r);
  } else {
    path.addPolygon(quad);
  }
  path.closeSubpath();
}

}  // namespace

double TIAgaloLED::ImageScale() const {
  const int side = std::max(width(), height());
  return side > kMaxImageSide ? static_cast<double>(kMaxImageSide) / side : 1.0;
}

void TIAgaloLED::RenderImage(TBitmap& out) {
  if (!borderSubstance_.Empty() && (borderLight_.Empty() || borderDark_.Empty())) {
    borderLight_ = borderSubstance_;
    LightenBitmap(borderLight_, 64);
    borderDark_ = borderSubstance_;
    DarkenBitmap(borderDark_, 64);
  }
  const int cw = std::max(width(), 1), ch = std::max(height(), 1);
  const double scale = ImageScale();
  const bool full = scale == 1.0;
  // A lamp above the limit is rendered at the reduced size; each pixel stands for the point of
  // the control at its centre.
  const int iw = full ? cw : std::max(1, static_cast<int>(std::lround(cw * scale)));
  const int ih = full ? ch : std::max(1, static_cast<int>(std::lround(ch * scale)));
  out = TBitmap(iw, ih);
  const int T = BorderTotal();
  const int p = ledOn_ ? 2 : 1;
  {
    QtCanvas c(out);
    if (background_) {
      if (full) c.Draw(0, 0, *background_);
      else c.StretchDraw(Rect(0, 0, iw, ih), *background_);
    }
    if (!plasticSubstance_.Empty()) {
      if (plasticSubsMode_ == iasmStretch) {
        c.StretchDraw(Rect(0, 0, iw, ih), plasticSubstance_);
      } else if (full) {
        for (int y = 0; y < ch; y += plasticSubstance_.Height())
          for (int x = 0; x < cw; x += plasticSubstance_.Width()) c.Draw(x, y, plasticSubstance_);
      }
    }
  }
  if (!full && !plasticSubstance_.Empty() && plasticSubsMode_ != iasmStretch) {
    const int tw = plasticSubstance_.Width(), th = plasticSubstance_.Height();
    for (int y = 0; y < ih; ++y)
      for (int x = 0; x < iw; ++x)
        out.SetPixel(x, y, plasticSubstance_.Pixel(static_cast<int>((x + 0.5) / scale) % tw, static_cast<int>((y + 0.5) / scale) % th));
  }
  const double R = std::min(cw / 2.0 - T, ch / 2.0 - T);
  const double v = plasticDepth_ / 20.0 * R;
  double S = (cw / 2.0 - T - v) + (ch / 2.0 - T - v);
  // A lamp no larger than its borders has no plastic to shade; keep the division defined.
  if (S <= 0) S = 1;
  const TColor pc = ColorToRGB(plasticColor_);
  Grain g{0x9E3779B9u ^ static_cast<std::uint32_t>(p)};
  const std::uint32_t range = static_cast<std::uint32_t>(3 * plasticDepth_);
  for (int y = 0; y < ih; ++y)
    for (int x = 0; x < iw; ++x) {
      const double px0 = full ? x : (x + 0.5) / scale, py0 = full ? y : (y + 0.5) / scale;
      const double D = std::fabs(px0 - cw / 2.0) + std::fabs(py0 - ch / 2.0);
      const long long r = g.Next(range);
      if (!plasticSubstance_.Empty()) {
        const int b = Clamp255(static_cast<long long>(std::nearbyint(255 - D * 127 / S)) + 15 - r);
        const TColor px = out.Pixel(x, y);
        auto ch8 = [&](int byte) { return ((byte * p) / 2) * b / 255; };
        out.SetPixel(x, y, RGB(ch8(GetRValue(px)), ch8(GetGValue(px)), ch8(GetBValue(px))));
      } else {
        const int a = Clamp255(static_cast<long long>(std::nearbyint(255 - D * 90 / S)) + 15 - r);
        auto ch8 = [&](int channel) { return a * ((channel * p) / 2) / 255; };
        out.SetPixel(x, y, RGB(ch8(GetRValue(pc)), ch8(GetGValue(pc)), ch8(GetBValue(pc))));
      }
    }
  if (full) {
    QtCanvas c(out);
    PaintRings(c, cw, ch, false);
  }
}

void TIAgaloLED::PaintRings(QtCanvas& c, int cw, int ch, bool textureBrush) {
  QPainter* painter = c.Painter();
  // Rings: each edge contributes one quadrilateral between two outlines.
  auto fillRegion = [&](const QPainterPath& path, TColor colour, const TBitmap* substance) {
    if (path.isEmpty()) return;
    if (substance && painter && textureBrush) {
      // Over the control the picture is laid as a brush: Qt fills only the part painted.
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing, false);
      painter->setPen(Qt::NoPen);
      QBrush brush(ImageOf(*substance).copy());
      if (borderSubsMode_ == iasmStretch)
        brush.setTransform(QTransform::fromScale(static_cast<double>(cw) / substance->Width(),
                                                 static_cast<double>(ch) / substance->Height()));
      painter->setBrush(brush);
      painter->drawPath(path);
      painter->restore();
    } else if (substance && painter) {
      painter->save();
      painter->setClipPath(path);
      if (borderSubsMode_ == iasmStretch) {
        c.StretchDraw(Rect(0, 0, cw, ch), *substance);
      } else {
        for (int y = 0; y < ch; y += substance->Height())
          for (int x = 0; x < cw; x += substance->Width()) c.Draw(x, y, *substance);
      }
      painter->restore();
    } else if (painter) {
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing, false);
      painter->setPen(Qt::NoPen);
      const TColor rgb = ColorToRGB(colour);
      painter->setBrush(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
      painter->drawPath(path);
      painter->restore();
    }
  };
  // One path per colour holding every quadrilateral (filled by winding): uniting them one by one
  // grows with the square of the edges, and a round lamp at the size limit has 8,192.
  auto quads = [&](int inner, int outerRing, TIABorderLedStyle style, QPainterPath* light, QPainterPath* shadow) {
    const auto& a = rings_[inner];
    const auto& b = rings_[outerRing];
    const size_t n = a.size();
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const QPolygonF q = ToQPoly({a[i], b[i], b[j], a[j]});
      if (shadow && IsShadowEdge(EdgeAngle(b[i], b[j], style))) AddQuad(*shadow, q);
      else AddQuad(*light, q);
    }
  };
  auto newPath = [] {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    return path;
  };
  const bool hasBorderSubst = !borderSubstance_.Empty();
  if (gap_ != 0) {
    QPainterPath gapPath = newPath();
    quads(0, 1, iablsNone, &gapPath, nullptr);
    fillRegion(gapPath, gapColor_, hasBorderSubst ? &borderSubstance_ : nullptr);
  }
  auto border = [&](int inner, int outerRing, TIABorderLedStyle style) {
    QPainterPath light = newPath(), shadow = newPath();
    quads(inner, outerRing, style, &light, &shadow);
    fillRegion(light, LighterColor(borderColor_), hasBorderSubst ? &borderLight_ : nullptr);
    fillRegion(shadow, DarkerColor(borderColor_), hasBorderSubst ? &borderDark_ : nullptr);
  };
  if (outerStyle_ != iablsNone) border(2, 3, outerStyle_);
  if (innerStyle_ != iablsNone) border(1, 2, innerStyle_);
}

void TIAgaloLED::EnsureImages() const {
  if (!imagesDirty_) return;
  imagesDirty_ = false;
  // Rendering only fills the two cached images; what the lamp shows stays as it is.
  auto* self = const_cast<TIAgaloLED*>(this);
  const bool on = ledOn_;
  self->ledOn_ = false;
  self->RenderImage(dark_);
  self->ledOn_ = true;
  self->RenderImage(lit_);
  self->ledOn_ = on;
}

// ---- events -------------------------------------------------------------------------------

void TIAgaloLED::paintEvent(QPaintEvent*) {
  EnsureImages();
  QtCanvas c(this);
  const TBitmap& img = ledOn_ ? lit_ : dark_;
  if (ImageScale() == 1.0) {
    c.Draw(0, 0, img);
  } else if (QPainter* painter = c.Painter()) {
    // Stretched over the control: Qt scales only the part being painted.
    painter->drawImage(QRect(0, 0, width(), height()), ImageOf(img));
    PaintRings(c, std::max(width(), 1), std::max(height(), 1), true);
  }
  if (parentWidget() && parentWidget()->hasFocus()) PaintFocusMark(c);
}

void TIAgaloLED::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (inResize_) return;
  inResize_ = true;
  const int T = BorderTotal();
  if (MultipleOf90(angle_)) {
    const double th = angle_ * kPi / 1800.0;
    const bool straight = std::fabs(std::fabs(std::cos(th)) - 1) < 0.0001;
    int lw = (straight ? width() : height()) - 2 * T;
    int lh = (straight ? height() : width()) - 2 * T;
    ledWidth_ = std::max(lw, 0);
    ledHeight_ = std::max(lh, 0);
    UpdateSize();
    RenderImages();
  } else if (width() == storedW_ && height() == storedH_) {
    UpdateSize();
    RenderImages();
  } else {
    // A lamp turned by another angle keeps the size its turn gives it.
    resize(storedW_, storedH_);
  }
  inResize_ = false;
  UpdateGlow();
}

void TIAgaloLED::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  UpdateGlow();
}

void TIAgaloLED::UpdateGlow() {
  const bool show = galoOn_ && ledOn_ && galoSize_ > 0 && parentWidget() && isVisible();
  if (!show) {
    if (glow_) glow_->hide();
    return;
  }
  if (!glow_ || glow_->parentWidget() != parentWidget()) {
    delete glow_.data();
    glow_ = new TIAgaloGlow(parentWidget(), this);
  }
  glow_->setGeometry(geometry().adjusted(-galoSize_, -galoSize_, galoSize_, galoSize_));
  glow_->raise();
  glow_->show();
  glow_->update();
}
