/*
 * Draws a zoomable plot: a grid, curves over it, movable labels and two axes with tick texts.
 * TGraf does the layout and passes on range changes: rubber band, axis drags and zoom methods end
 * in SetZoom, which hands the range to the raster, both scales and the curves. Raster and scales
 * choose their steps from their pixel size, so sizes must be set before ranges. ScrollBy sets
 * PendingStrip, which lets raster and curves repaint only a strip at the right edge. The PaintTo
 * methods draw the parts scaled and shifted on a given canvas.
 */
#include "panel/graph/Graf.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRubberBand>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/formats.h"
#include "panel/FP_Paint.h"
#include "panel/dialogs/KommentarDlg.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"
#include <QLineEdit>

// ---- mappings -------------------------------------------------------------------------------

int GrafRound(double v) {
  // The negated test also catches NaN, which becomes 0. Values too large for an int are clamped to
  // its limits, because converting them directly would be undefined.
  if (!(v > -2147483648.0 && v < 2147483647.0)) return v > 0 ? 2147483647 : (v < 0 ? -2147483647 - 1 : 0);
  return static_cast<int>(std::nearbyint(v));
}

// The limit stays 1000 below the int range, so callers can still add small offsets to a result.
// NaN and infinity, as an empty range produces them, also give the overflow value.
int GrafScreenPixel(double v, int overflow) {
  if (!(v < 2147482647.0 && v > -2147482647.0)) return overflow;
  return static_cast<int>(std::nearbyint(v));
}

// Truncates instead of rounding. Callers compare the result with kGrafPrintOverflow and leave out
// what has no place.
int GrafPrintPixel(double v) {
  if (!(v < 2147483647.0 && v > -2147483647.0)) return kGrafPrintOverflow;
  return static_cast<int>(std::trunc(v));
}

long double GrafFirst(long double min, long double step) {
  // Rounding to the nearest multiple may land below min, and then one step is added. With step 5,
  // min = 7 gives 5 and then 10, while min = 8 gives 10 directly.
  long double first = std::nearbyint(min / step) * step;
  if (first < min) first += step;
  return first;
}

namespace {

// Upper bound of grid lines or ticks one paint draws; a step that would need more is a
// degenerate mapping and draws nothing.
constexpr int kMaxLines = 4000;

std::string General4(long double v) { return FloatToGeneral(v, 4, 2); }

// Both ends strictly within a minute: plain seconds read better than durations.
bool WithinMinute(long double a, long double b) { return a > -60 && a < 60 && b > -60 && b < 60; }

void CanvasFont(Canvas& c, const char* name, int height, TColor color, TFontStyles style = 0) {
  c.Font.SetName(name);
  c.Font.SetHeight(height);
  c.Font.SetColor(color);
  c.Font.SetStyle(style);
  c.Font.SetOrientation(0);
}

// Seconds, from 2 s up to 2000 days, in steps that read well as times; 86400 is one day.
const long long kTimeLadder[] = {2,       5,       10,       30,       60,       120,      300,      600,      1800,
                                 3600,    7200,    21600,    43200,    86400,    172800,   432000,   864000,   1728000,
                                 2592000, 4320000, 8640000,  17280000, 43200000, 86400000, 172800000};

// The step search of the X axis (grid and ticks). spacing(step) gives the pixel distance of one
// step; ticks differ from the grid in the first decade search and the final halving.
template <class Spacing>
long double XStepSearch(long double range, int timeMode, bool ticks, Spacing spacing) {
  long double step = 1;
  // An empty, NaN or infinite range would keep the decade loops from ending, so it gets step 1.
  if (!(range > 0) || !std::isfinite(static_cast<double>(range))) return step;
  auto decadeDown = [&] {
    while (step >= range) step /= 10;
  };
  // Changes the step by decades until its distance lies between lo and hi pixels. The limit of 21
  // rounds ends the search when spacing never reaches that band, for instance because it returns
  // overflow values.
  auto loop21 = [&](int lo, int hi) {
    for (int i = 0; i < 21; ++i) {
      const long long sp = spacing(step);
      if (sp < lo)
        step *= 10;
      else if (sp > hi)
        step /= 10;
      else
        break;
    }
  };
  // Plain numbers get steps of 1, 2 or 5 times a power of ten. With 30 units over 600 pixels the
  // search climbs to 100, falls back to 10 at 200 pixels, and the last halving gives 5 at 100
  // pixels.
  if (timeMode == tmNone) {
    if (ticks) {
      if (range > step)
        while (range >= step) step *= 10;
      else
        while (range <= step) step /= 10;
    } else {
      if (step >= range)
        decadeDown();
      else
        while (step <= range) step *= 10;
    }
    loop21(50, 500);
    if (spacing(step) > 200) step /= 5;
    if (spacing(step) > 80) step /= 2;
    return step;
  }
  // A time range of at most one second has no entry in the ladder and is divided decimally.
  if (step >= range) {
    decadeDown();
    loop21(50, 500);
    if (spacing(step) > 250) step /= 5;
    if (spacing(step) > 100) step /= 2;
    return step;
  }
  // Starts at one second and divides it if that is too wide. With 300 pixels per second the step
  // becomes 0.2 s at 60 pixels.
  if (spacing(step) > 500) step /= 10;
  if (spacing(step) > 250) step /= 5;
  if (spacing(step) > 100) step /= 2;
  // Climbs the ladder until a step is at least 50 pixels wide. At 10 pixels per second it passes 2
  // s and stops at 5 s.
  for (long long v : kTimeLadder)
    if (spacing(step) < 50) step = static_cast<long double>(v);
  // Only the grid is halved once more, so a 5 s tick distance of 50 pixels goes with grid lines
  // every 2.5 s.
  if (!ticks && spacing(step) > 40) step /= 2;
  return step;
}

template <class Spacing>
long double YStepSearch(long double range, bool scale, Spacing spacing) {
  long double step = 1;
  if (!(range > 0) || !std::isfinite(static_cast<double>(range))) return step;
  if (scale) {
    if (range > 1)
      while (range >= step) step *= 10;
    else
      while (range <= step) step /= 10;
  } else {
    if (step >= range)
      while (step >= range) step /= 10;
    else
      while (step <= range) step *= 10;
  }
  // Rows may be closer than columns, so the band is 20 to 200 pixels. A range of 10 over 300
  // pixels passes 100 and 10 and ends at step 1 with 30 pixels.
  for (int i = 0; i < 21; ++i) {
    const long long d = spacing(step);
    if (d < 20)
      step *= 10;
    else if (d > 200)
      step /= 10;
    else
      break;
  }
  if (spacing(step) > 100) step /= 5;
  if (spacing(step) > 40) step /= 2;
  return step;
}

// Grid values from the first multiple of step at or above min while below (or up to) max.
template <class F>
void ForSteps(long double min, long double max, long double step, bool inclusive, F f) {
  if (!(step > 0) || !std::isfinite(static_cast<double>(step))) return;
  if ((max - min) / step > kMaxLines) return;
  int n = 0;
  for (long double v = GrafFirst(min, step); inclusive ? v <= max : v < max; v += step) {
    // The count above bounds a normal loop; this one ends a loop in which v + step rounds back to
    // v.
    if (++n > kMaxLines + 2) break;
    f(v);
  }
}

}  // namespace

// ---- TColorPanel --------------------------------------------------------------------------------

TColorPanel::TColorPanel(QWidget* parent) : QWidget(parent) {}

// Follows the chain of parents as long as they are colour panels with ParentColor set, and ends at
// the colour of a TGraf. Under another kind of parent the panel's own Color counts.
TColor TColorPanel::EffectiveColor() const {
  if (ParentColor) {
    if (auto* p = dynamic_cast<const TColorPanel*>(parentWidget())) return p->EffectiveColor();
    if (auto* g = dynamic_cast<const TGraf*>(parentWidget())) return g->Color;
  }
  return Color;
}

void TColorPanel::paintEvent(QPaintEvent*) {
  PaintWidget(*this, [this](Canvas& c) {
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(EffectiveColor());
    c.FillRect(Rect(0, 0, width(), height()));
  });
}

// ---- TGrafLabel ---------------------------------------------------------------------------------

TGrafLabel::TGrafLabel(QWidget* parent, const std::string& text) : QWidget(parent), caption_(text) {
  Font.SetName("Arial");
  Font.SetStyle(fsBold);
  Font.SetColor(clGray);
  Font.SetHeight(12);
  AutoSize();
}

void TGrafLabel::SetCaption(const std::string& text) {
  caption_ = text;
  AutoSize();
  update();
}

// Measures on a one-pixel image, so it works before the label is shown. An empty caption is
// measured as a blank to keep the line height, with width 0.
TSize TGrafLabel::TextSize() const {
  QImage img(1, 1, QImage::Format_RGB32);
  QtCanvas c(&img);
  c.Font = Font;
  TSize s = c.TextExtent(caption_.empty() ? std::string(" ") : caption_);
  if (caption_.empty()) s.cx = 0;
  return s;
}

void TGrafLabel::AutoSize() {
  const TSize s = TextSize();
  resize(std::max(1, s.cx), std::max(1, s.cy));
}

void TGrafLabel::paintEvent(QPaintEvent*) {
  PaintWidget(*this, [this](Canvas& c) {
    TColor fill = clBtnFace;
    if (auto* p = dynamic_cast<const TColorPanel*>(parentWidget())) fill = p->EffectiveColor();
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(fill);
    c.FillRect(Rect(0, 0, width(), height()));
    c.Font = Font;
    c.Brush.SetStyle(bsClear);
    c.TextOut(0, 0, caption_);
  });
}

// ---- TKurve -------------------------------------------------------------------------------------

TKurve::TKurve(QWidget* parent) : QWidget(parent) {
  // Curves lie over the raster and cover it fully. Without this the raster would get no mouse
  // events for readout and rubber band.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setEnabled(false);
}

void TKurve::SetRange(double xmin, double xmax, double ymin, double ymax) {
  XMin = xmin;
  XMax = xmax;
  YMin = ymin;
  YMax = ymax;
}

// XMin lands at -1 and XMax at width - 2. The overflow test comes first so that the final -1 is
// not applied to the overflow value.
int TKurve::ValueToX(double x) const {
  const double v = (x - XMin) * (width() - 1) / (XMax - XMin);
  if (!(v < 2147482647.0 && v > -2147482647.0)) return kGrafOverflowX;
  return GrafScreenPixel(v, kGrafOverflowX) - 1;
}

// Pixel rows grow downwards, so YMin maps to the last row and YMax to row 0.
int TKurve::ValueToY(double y) const {
  const double h = height() - 1;
  return GrafScreenPixel(h - (y - YMin) * h / (YMax - YMin), kGrafOverflowY);
}

int TKurve::PrintX(double x, double s) const { return GrafPrintPixel(width() * s * (x - XMin) / (XMax - XMin)); }

int TKurve::PrintY(double y, double s) const {
  return GrafPrintPixel(height() * s - height() * s * (y - YMin) / (YMax - YMin));
}

void TKurve::Paint(Canvas& c) {
  // A copy: the owner may append while this paints.
  const std::vector<const TGrafPoint*> pts = Points;
  if (pts.size() < 2) return;
  c.Pen.SetColor(PenColor);
  c.Pen.SetWidth(PenWidth);
  c.Pen.SetStyle(psSolid);
  std::vector<TPoint> line;
  line.reserve(pts.size());
  for (const TGrafPoint* p : pts) line.push_back({ValueToX(p->x), ValueToY(p->y)});
  c.Polyline(line);
}

// n segments need n + 1 points: with 10 points and n = 3 it draws from index 6 to 9. With fewer
// points it draws nothing.
void TKurve::DrawLast(Canvas& c, int n) {
  if (n < 0 || Points.size() < static_cast<size_t>(n) + 1) return;
  c.Pen.SetColor(PenColor);
  c.Pen.SetWidth(PenWidth);
  c.Pen.SetStyle(psSolid);
  std::vector<TPoint> line;
  for (size_t i = Points.size() - static_cast<size_t>(n) - 1; i < Points.size(); ++i)
    line.push_back({ValueToX(Points[i]->x), ValueToY(Points[i]->y)});
  c.Polyline(line);
}

void TKurve::PaintTo(Canvas& c, double x, double y, double s, bool blackWhite) {
  // Moves the origin to the curve's place on the page, so the mapping below can start at 0.
  c.SetWindowOrg(-GrafRound(x * s), -GrafRound(y * s));
  c.Save();
  // Points outside the visible range still give coordinates, and the clip cuts their segments at
  // the plot's edge.
  c.IntersectClipRect(Rect(0, 0, static_cast<int>(width() * s), static_cast<int>(height() * s)));
  c.Pen.SetColor(blackWhite ? clBlack : PenColor);
  c.Pen.SetWidth(GrafRound((PenWidth + 1) * s));
  c.Pen.SetStyle(psSolid);
  const std::vector<const TGrafPoint*> pts = Points;
  // A point whose column or row overflows is left out together with its two segments.
  bool havePrev = false;
  TPoint prev{};
  for (const TGrafPoint* p : pts) {
    const TPoint q{PrintX(p->x, s), PrintY(p->y, s)};
    const bool ok = q.X != kGrafPrintOverflow && q.Y != kGrafPrintOverflow;
    if (ok && havePrev) {
      c.MoveTo(prev.X, prev.Y);
      c.LineTo(q.X, q.Y);
    }
    havePrev = ok;
    prev = q;
  }
  c.Restore();
}

void TKurve::paintEvent(QPaintEvent* e) {
  // The raster is a sibling under the same parent and holds the strip width for all curves.
  auto* raster = parentWidget() ? parentWidget()->findChild<TRaster*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  const int strip = raster ? raster->PendingStrip : 0;
  PaintWidget(*this, [&](Canvas& c) {
    // Only a repaint that begins inside the strip may draw the short way; one that starts further
    // left, after being uncovered for example, needs the whole curve. The strip's pixel width also
    // serves as the number of segments, which covers it when at most one point falls on each
    // pixel.
    if (strip > 0 && e->rect().left() >= width() - strip - 2)
      DrawLast(c, strip);
    else
      Paint(c);
  });
}

// ---- TRaster ------------------------------------------------------------------------------------

TRaster::TRaster(QWidget* parent, TGraf*) : QWidget(parent) {
  // Makes move events arrive without a pressed button, which Readout needs.
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
  deleteTimer_ = new QTimer(this);
  deleteTimer_->setInterval(50);
  QObject::connect(deleteTimer_, &QTimer::timeout, this, [this] { DeleteTimerTick(true); });
}

TColor TRaster::FillColor() const {
  if (auto* p = dynamic_cast<const TColorPanel*>(parentWidget())) return p->EffectiveColor();
  return clBtnFace;
}

void TRaster::SetRange(long double x1, long double x2, long double y1, long double y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const long double wx = x2 - x1, wy = y2 - y1;
  // Outside these widths, or with NaN, the old range stays and the grid is not recomputed. A
  // rubber band without width or height ends here too.
  if (!(wx >= 1e-15L && wx <= 1e15L && wy >= 1e-15L && wy <= 1e15L)) return;
  XMin = x1;
  XMax = x2;
  YMin = y1;
  YMax = y2;
  // Keeps the range at least a thousandth of its start value wide: XMin = 5000 and XMax = 5001
  // become 5000 to 5005.
  XMax = std::max(XMax, XMin + std::fabs(XMin / 1000));
  YMax = std::max(YMax, YMin + std::fabs(YMin / 1000));
  ComputeGrid();
  // Labels remember their place as values, so after a zoom they move with the plot. x() and y()
  // are added because labels are children of the raster's parent, not of the raster.
  for (TKommentar* k : Inscriptions) k->move(ValueToX(k->LabelX) + x(), ValueToY(k->LabelY) + y());
}

int TRaster::ValueToX(long double xv) const {
  const double v = static_cast<double>((width() - 1) * (xv - XMin) / (XMax - XMin) + 1);
  if (!(v < 2147482647.0 && v > -2147482647.0)) return kGrafOverflowX;
  return static_cast<int>(std::nearbyint(v)) - 1;
}

int TRaster::ValueToY(long double yv) const {
  const long double h = height() - 1;
  return GrafScreenPixel(static_cast<double>(h - h * (yv - YMin) / (YMax - YMin)), kGrafOverflowY);
}

// Undoes TKurve::ValueToX, where column -1 is XMin. With width 101 and a range of 0 to 100, column
// 49 gives 50. The minimum width of 2 prevents a division by zero.
long double TRaster::XToValue(int px) const {
  const int w = std::max(2, width());
  return XMin + (XMax - XMin) * (px + 1) / (w - 1);
}

// Row 0 gives YMax and row height() gives YMin.
long double TRaster::YToValue(int py) const {
  const int h = std::max(1, height());
  return YMin - (YMax - YMin) * (py - h) / h;
}

int TRaster::PrintX(long double xv, double s) const {
  return GrafPrintPixel(static_cast<double>(width() * s * (xv - XMin) / (XMax - XMin)));
}

int TRaster::PrintY(long double yv, double s) const {
  const double hs = height() * s;
  return GrafPrintPixel(static_cast<double>(hs - hs * (yv - YMin) / (YMax - YMin)));
}

void TRaster::ComputeGrid() {
  const long double rx = std::fabs(XMax - XMin);
  // Subtracts as long long, since the difference of two overflow values may not fit an int.
  XStep = XStepSearch(rx, TimeMode, false, [this](long double step) {
    return static_cast<long long>(ValueToX(XMin + step)) - ValueToX(XMin);
  });
  const long double ry = std::fabs(YMax - YMin);
  YStep = YStepSearch(ry, false, [this](long double step) {
    return std::llabs(static_cast<long long>(ValueToY(YMin + step)) - ValueToY(YMin));
  });
}

// Clock times count from StartZeit. Durations are used only if the range reaches beyond a minute;
// shorter ranges show plain seconds.
std::string TRaster::XValueText(long double xv, bool readout) const {
  if (TimeMode == tmUhrzeit) return TimeToText(true, StartZeit, static_cast<double>(xv));
  if (TimeMode == tmZeit && !WithinMinute(XMin, XMax)) return DurationToText(static_cast<double>(xv));
  (void)readout;
  return General4(xv);
}

// Stores both texts before OnCursorMove runs, so the callback can read them.
void TRaster::Readout(int px, int py) {
  const long double xv = XToValue(px), yv = YToValue(py);
  XText = (TimeMode == tmNone ? "x = " : "t = ") + XValueText(xv, true);
  YText = "y = " + General4(yv);
  if (OnCursorMove) OnCursorMove();
}

// Marks a value and puts a label 10 pixels to the right and below it. PointX and PointY hold the
// marked value, LabelX and LabelY the label's corner, and Paint joins the two with a line.
TKommentar* TRaster::AddInscription(int px, int py) {
  const long double xv = XToValue(px), yv = YToValue(py);
  std::string xpart;
  if (TimeMode == tmUhrzeit)
    xpart = TimeToText(true, StartZeit, static_cast<double>(xv)) + " ; ";
  else if (TimeMode == tmZeit && !WithinMinute(XMin, XMax))
    xpart = DurationToText(static_cast<double>(xv)) + " ; ";
  else
    xpart = "x=" + General4(xv) + " ; ";
  auto* k = new TKommentar(parentWidget(), this);
  k->SetCaption(xpart + "y=" + General4(yv));
  k->PointX = xv;
  k->PointY = yv;
  k->LabelX = XToValue(px + 10);
  k->LabelY = YToValue(py + 10);
  k->move(ValueToX(k->LabelX) + x(), ValueToY(k->LabelY) + y());
  k->OnPosChange = [this](TKommentar* kk) { InscriptionMoved(kk); };
  // Only starts the timer, because this runs while the label is still inside its own event
  // handler.
  k->OnDelete = [this](TKommentar*) { DeleteTimerTick(false); };
  k->show();
  k->raise();
  Inscriptions.push_back(k);
  update();
  return k;
}

// Deletes the labels at once, so it must not be called from a label's own handler; DeleteTimerTick
// exists for that case.
void TRaster::ClearInscriptions() {
  for (TKommentar* k : Inscriptions) delete k;
  Inscriptions.clear();
  update();
}

void TRaster::InscriptionMoved(TKommentar* k) {
  k->LabelY = YToValue(k->y() - y());
  k->LabelX = XToValue(k->x() - x());
  update();
}

void TRaster::DeleteTimerTick(bool fromTimer) {
  // A label cannot be freed inside its own double-click: the timer does it a moment later.
  if (!fromTimer) {
    if (!deleteTimer_->isActive()) deleteTimer_->start();
    return;
  }
  auto it = std::find_if(Inscriptions.begin(), Inscriptions.end(), [](TKommentar* k) { return k->Deleted; });
  if (it != Inscriptions.end()) {
    TKommentar* k = *it;
    // Leaves the list first, so that no later paint follows a pointer to a freed label.
    Inscriptions.erase(it);
    k->deleteLater();
    k->hide();
    update();
  }
  deleteTimer_->stop();
}

void TRaster::Paint(Canvas& c) {
  const int W = width(), H = height();
  c.Pen.SetColor(GridColor);
  c.Pen.SetWidth(1);
  c.Pen.SetStyle(psSolid);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(FillColor());
  // Fills the area and draws its frame in one call, the frame with the grid pen.
  c.Rectangle(0, 0, W, H);
  // The line at XMax is left out, as the frame already runs there.
  ForSteps(XMin, XMax, XStep, false, [&](long double v) {
    const int px = ValueToX(v);
    c.MoveTo(px, 0);
    c.LineTo(px, H);
  });
  const int x0 = ValueToX(XMin), x1 = ValueToX(XMax);
  ForSteps(YMin, YMax, YStep, false, [&](long double v) {
    const int py = ValueToY(v);
    c.MoveTo(x0, py);
    c.LineTo(x1, py);
  });
  c.Pen.SetColor(ZeroLineColor);
  // If 0 lies outside the range, these are pixels outside the widget and the lines do not show.
  const int zx = ValueToX(0), zy = ValueToY(0);
  c.MoveTo(zx, ValueToY(YMax));
  c.LineTo(zx, ValueToY(YMin));
  c.MoveTo(x0, zy);
  c.LineTo(x1, zy);
  for (TKommentar* k : Inscriptions) {
    c.MoveTo(ValueToX(k->PointX), ValueToY(k->PointY));
    // Aims at the label's centre; the label itself is an opaque widget above and hides the end of
    // the line.
    c.LineTo(ValueToX(k->LabelX) + k->width() / 2, ValueToY(k->LabelY) + k->height() / 2);
  }
}

// Redraws the right n + 1 columns after a scroll. The extra column covers the old frame line, and
// top, bottom and right edge of the frame are drawn anew. Its left edge must match the strip that
// ScrollBy invalidates.
void TRaster::DrawScrollStrip(Canvas& c, int n) {
  const int W = width(), H = height();
  const int left = W - n - 1;
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(FillColor());
  c.FillRect(Rect(left, 0, W, H));
  c.Pen.SetColor(GridColor);
  c.Pen.SetWidth(1);
  c.Pen.SetStyle(psSolid);
  c.MoveTo(left, 0);
  c.LineTo(W, 0);
  c.MoveTo(left, H - 1);
  c.LineTo(W, H - 1);
  c.MoveTo(W - 1, 0);
  c.LineTo(W - 1, H);
  ForSteps(XMin, XMax, XStep, true, [&](long double v) {
    const int px = ValueToX(v);
    // Column W - 1 belongs to the frame, so grid lines end one column before it.
    if (px >= left && px <= W - 2) {
      c.MoveTo(px, 0);
      c.LineTo(px, H);
    }
  });
  if (YStep > 0 && (YMax - YMin) / YStep <= kMaxLines) {
    int guard = 0;
    // May start just below YMin; that line falls under the visible area. The guard ends the loop
    // if adding YStep no longer changes v.
    for (long double v = std::nearbyint(YMin / YStep) * YStep; v < YMax && ++guard < kMaxLines + 4; v += YStep) {
      const int py = ValueToY(v);
      c.MoveTo(left, py);
      c.LineTo(W, py);
    }
  }
  c.Pen.SetColor(ZeroLineColor);
  const int zx = ValueToX(0);
  if (zx == W - 2) {
    c.MoveTo(zx, 0);
    c.LineTo(zx, H);
  }
  const int zy = ValueToY(0);
  c.MoveTo(left, zy);
  c.LineTo(W, zy);
}

void TRaster::PaintTo(Canvas& c, double px, double py, double s, bool background, bool blackWhite) {
  c.SetWindowOrg(-GrafRound(px * s), -GrafRound(py * s));
  const int W = width(), H = height();
  const int ws = static_cast<int>(W * s), hs = static_cast<int>(H * s);
  c.Save();
  c.IntersectClipRect(Rect(0, 0, ws, hs));
  if (background && !blackWhite) {
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(FillColor());
    c.FillRect(Rect(0, 0, ws, hs));
  }
  const TColor grid = blackWhite ? clBlack : GridColor;
  c.Pen.SetColor(grid);
  c.Pen.SetWidth(1);
  c.Pen.SetStyle(psSolid);
  ForSteps(XMin, XMax, XStep, false, [&](long double v) {
    const int x = PrintX(v, s);
    // Column 0 is left to the frame drawn at the end.
    if (x > 0 && x != kGrafPrintOverflow) {
      c.MoveTo(x, 0);
      c.LineTo(x, hs);
    }
  });
  ForSteps(YMin, YMax, YStep, false, [&](long double v) {
    const int y = PrintY(v, s);
    if (y == kGrafPrintOverflow) return;
    c.MoveTo(0, y);
    c.LineTo(ws, y);
  });
  c.Pen.SetColor(blackWhite ? clBlack : ZeroLineColor);
  // Printed zero lines appear only when 0 lies in the range.
  if (XMin <= 0 && XMax >= 0) {
    const int zx = PrintX(0, s);
    c.MoveTo(zx, 0);
    c.LineTo(zx, hs);
  }
  if (YMin <= 0 && YMax >= 0) {
    const int zy = PrintY(0, s);
    c.MoveTo(0, zy);
    c.LineTo(ws, zy);
  }
  for (TKommentar* k : Inscriptions) {
    // A label is printed only if its marked point lies strictly inside the range, even if the
    // label itself would still be visible.
    if (!(k->PointX > XMin && k->PointX < XMax && k->PointY > YMin && k->PointY < YMax)) continue;
    const int lx = GrafRound(k->x() * s), ly = GrafRound(k->y() * s);
    c.Font = k->Font;
    c.Font.SetHeight(GrafRound(k->Font.Height() * s));
    const TSize ext = c.TextExtent(k->Caption());
    c.Pen.SetColor(clBlack);
    c.MoveTo(PrintX(k->PointX, s), PrintY(k->PointY, s));
    c.LineTo(lx + ext.cx / 2, ly + ext.cy / 2);
    // The white box comes after the connecting line and covers its end, so the text stays
    // readable.
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(clWhite);
    c.FillRect(Rect(lx, ly, lx + ext.cx, ly + ext.cy));
    c.Brush.SetStyle(bsClear);
    c.TextOut(lx, ly, k->Caption());
  }
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(grid);
  // FrameRect draws with the brush, hence the grid colour in the brush. It comes last, so grid
  // lines and labels do not cut the border.
  c.FrameRect(Rect(0, 0, ws, hs));
  c.Brush.SetColor(clWhite);
  c.Restore();
}

void TRaster::paintEvent(QPaintEvent* e) {
  const int strip = PendingStrip;
  PaintWidget(*this, [&](Canvas& c) {
    if (strip > 0 && e->rect().left() >= width() - strip - 2)
      DrawScrollStrip(c, strip);
    else
      Paint(c);
  });
}

void TRaster::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || Locked || ZoomLocked) return;
  bandStart_ = e->position().toPoint();
  if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, parentWidget());
  // The band is a child of the raster's parent, so the raster's position is added. bandStart_
  // itself stays in raster coordinates for the conversion on release.
  band_->setGeometry(QRect(bandStart_ + pos(), QSize(1, 1)));
  band_->show();
}

void TRaster::mouseMoveEvent(QMouseEvent* e) {
  if (Locked) return;
  const QPoint p = e->position().toPoint();
  Readout(p.x(), p.y());
  if (band_ && band_->isVisible() && !ZoomLocked)
    band_->setGeometry(QRect(bandStart_ + pos(), p + pos()).normalized());
}

void TRaster::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !band_ || !band_->isVisible()) return;
  // A click without movement gives equal left and right columns, hence a width of 0, and SetRange
  // then keeps the old range. OnChange still runs and applies that range again.
  const QRect r = QRect(bandStart_, e->position().toPoint()).normalized();
  band_->hide();
  band_->deleteLater();
  band_ = nullptr;
  SetRange(XToValue(r.left()), XToValue(r.right()), YToValue(r.top()), YToValue(r.bottom()));
  if (OnChange) OnChange();
}

void TRaster::mouseDoubleClickEvent(QMouseEvent* e) {
  if (Locked) return;
  // Without a band the release that follows the double-click returns early and does not zoom.
  if (band_) {
    band_->hide();
    band_->deleteLater();
    band_ = nullptr;
  }
  const QPoint p = e->position().toPoint();
  AddInscription(p.x(), p.y());
}

// ---- TXScale ------------------------------------------------------------------------------------

TXScale::TXScale(QWidget* parent, TGraf* graf) : QWidget(parent), graf_(graf) { setCursor(Qt::SizeHorCursor); }

void TXScale::SetRange(double min, double max) {
  Min = min;
  Max = max;
  ComputeTicks();
}

// The same formula as TKurve::ValueToX, and Relayout gives both widgets the same width, so ticks
// stand under the curve points they belong to.
int TXScale::ValueToX(double x) const {
  const double v = (x - Min) * (width() - 1) / (Max - Min);
  if (!(v < 2147482647.0 && v > -2147482647.0)) return kGrafOverflowX;
  return static_cast<int>(std::nearbyint(v)) - 1;
}

int TXScale::PrintX(double x, double s) const { return GrafPrintPixel((x - Min) * width() * s / (Max - Min)); }

void TXScale::ComputeTicks() {
  // Searches with ticks set, which skips the last halving and leaves room for the texts.
  Step = static_cast<double>(XStepSearch(std::fabs(Max - Min), TimeMode, true, [this](long double step) {
    return static_cast<long long>(ValueToX(static_cast<double>(Min + step))) - ValueToX(Min);
  }));
}

std::string TXScale::TickText(double t) const {
  if (TimeMode == tmUhrzeit) return TimeToText(true, StartZeit, t);
  if (TimeMode == tmZeit && !WithinMinute(Min, Max)) return DurationToText(t);
  return General4(t);
}

void TXScale::Paint(Canvas& c) {
  CanvasFont(c, "ARIAL", 12, TextColor);
  c.Pen.SetColor(TextColor);
  c.Pen.SetWidth(1);
  c.Brush.SetStyle(bsClear);
  ForSteps(Min, Max, Step, true, [&](long double tv) {
    const double t = static_cast<double>(tv);
    const int px = ValueToX(t);
    c.MoveTo(px, 0);
    c.LineTo(px, 2);
    const std::string text = TickText(t);
    const int w = c.TextWidth(text);
    // A text that would start left of the widget is dropped while its mark stays: at column 10 a
    // text of width 30 would begin at -5.
    if (px - w / 2 >= 0) c.TextOut(px - w / 2, 2, text);
    // Clock mode adds the date in a second row, except at the start of the axis and before it.
    if (TimeMode == tmUhrzeit && t > 0) {
      const std::string d = DateToText(StartZeit, t);
      const int dw = c.TextWidth(d);
      if (px - dw / 2 >= 0) c.TextOut(px - dw / 2, 12, d);
    }
  });
}

void TXScale::PaintTo(Canvas& c, double x, double y, double s, bool background, bool blackWhite) {
  c.SetWindowOrg(-GrafRound(x * s), -GrafRound(y * s));
  const double ws = width() * s;
  const TColor col = blackWhite ? clBlack : TextColor;
  if (background && !blackWhite) {
    c.Brush.SetStyle(bsSolid);
    TColor fill = clBtnFace;
    if (auto* p = dynamic_cast<const TColorPanel*>(parentWidget())) fill = p->EffectiveColor();
    c.Brush.SetColor(fill);
    c.FillRect(Rect(PrintX(Min, s), 0, PrintX(Max, s), static_cast<int>(height() * s)));
  }
  CanvasFont(c, "ARIAL", GrafRound(11 * s), col);
  c.Pen.SetColor(col);
  c.Pen.SetWidth(1);
  c.Brush.SetStyle(bsClear);
  ForSteps(Min, Max, Step, true, [&](long double tv) {
    const double t = static_cast<double>(tv);
    const int px = PrintX(t, s);
    if (px == kGrafPrintOverflow) return;
    c.MoveTo(px, 0);
    c.LineTo(px, static_cast<int>(2 * s));
    const std::string text = TickText(t);
    const int w = c.TextWidth(text);
    // On paper a text must also fit at the right end, where it could run into neighbouring
    // content.
    if (px - w / 2 >= 0 && px + w / 2 <= ws) c.TextOut(px - w / 2, static_cast<int>(2 * s), text);
    if (TimeMode == tmUhrzeit && t > 0) {
      const std::string d = DateToText(StartZeit, t);
      const int dw = c.TextWidth(d);
      if (px - dw / 2 >= 0 && px + dw / 2 <= ws) c.TextOut(px - dw / 2, static_cast<int>(15 * s), d);
    }
  });
}

void TXScale::paintEvent(QPaintEvent*) {
  PaintWidget(*this, [this](Canvas& c) { Paint(c); });
}
// The scale only forwards its mouse events. TGraf uses differences between positions, so it does
// not matter that they are relative to the scale.
void TXScale::mousePressEvent(QMouseEvent* e) { graf_->XScaleMouseDown(e); }
void TXScale::mouseMoveEvent(QMouseEvent* e) { graf_->XScaleMouseMove(e); }
void TXScale::mouseReleaseEvent(QMouseEvent* e) { graf_->XScaleMouseUp(e); }

// ---- TYScale ------------------------------------------------------------------------------------

TYScale::TYScale(QWidget* parent, TGraf* graf) : QWidget(parent), graf_(graf) {
  setCursor(Qt::SizeVerCursor);
  setMouseTracking(true);
}

void TYScale::SetRange(double min, double max) {
  Min = min;
  Max = max;
  ComputeTicks();
}

int TYScale::ValueToY(double y) const {
  // The scale is 25 pixels taller than the raster, because the X axis lies beside its lower end.
  // The 5 added below and the 10 subtracted in Paint put a 12-pixel text roughly in the middle of
  // its grid line.
  const double h = height() - 25;
  return GrafScreenPixel(h - (y - Min) * h / (Max - Min) + 5, kGrafOverflowY);
}

int TYScale::PrintY(double y, double s) const {
  const double h = height() - 25;
  return GrafPrintPixel(h * s - (y - Min) * h * s / (Max - Min));
}

void TYScale::ComputeTicks() {
  Step = static_cast<double>(YStepSearch(std::fabs(Max - Min), true, [this](long double step) {
    // The absolute value is needed because a larger value has a smaller row.
    return std::llabs(static_cast<long long>(ValueToY(static_cast<double>(Min + step))) - ValueToY(Min));
  }));
}

std::string TYScale::LabelText(double v) const {
  // Adding up steps can leave a tiny remainder where 0 is meant. With a range of 10, anything
  // below 0.0001 is shown as 0.
  if (std::fabs(v) < (Max - Min) / 100000) v = 0;
  return FloatToGeneral(v, 4, 4);
}

void TYScale::Paint(Canvas& c) {
  CanvasFont(c, "ARIAL", 12, TextColor);
  c.Pen.SetColor(Color);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(Color);
  c.Rectangle(0, 0, width(), height());
  c.Brush.SetStyle(bsClear);
  ForSteps(Min, Max, Step, true, [&](long double v) {
    const std::string text = LabelText(static_cast<double>(v));
    const int py = ValueToY(static_cast<double>(v));
    // Drops labels so near the top that their upper part would be cut off.
    if (py > 8) c.TextOut(width() - c.TextWidth(text) - 1, py - 10, text);
  });
}

void TYScale::PaintTo(Canvas& c, double x, double y, double s, bool background, bool blackWhite) {
  c.SetWindowOrg(-GrafRound(x * s), -GrafRound(y * s));
  const int ws = static_cast<int>(width() * s);
  if (background && !blackWhite) {
    c.Pen.SetColor(PrintBackground);
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(PrintBackground);
    const int top = PrintY(Max, s);
    // If Max has no valid row, the fill starts at the top edge.
    c.FillRect(Rect(0, top == kGrafPrintOverflow ? 0 : top, ws, static_cast<int>(height() * s)));
  }
  CanvasFont(c, "ARIAL", GrafRound(10 * s), blackWhite ? clBlack : TextColor);
  c.Brush.SetStyle(bsClear);
  ForSteps(Min, Max, Step, true, [&](long double v) {
    const std::string text = LabelText(static_cast<double>(v));
    const int py = PrintY(static_cast<double>(v), s);
    if (py > 8 && py != kGrafPrintOverflow) c.TextOut(ws - c.TextWidth(text) - GrafRound(s), py - GrafRound(4 * s), text);
  });
}

void TYScale::paintEvent(QPaintEvent*) {
  PaintWidget(*this, [this](Canvas& c) { Paint(c); });
}
void TYScale::mousePressEvent(QMouseEvent* e) { graf_->YScaleMouseDown(e); }
void TYScale::mouseMoveEvent(QMouseEvent* e) { graf_->YScaleMouseMove(e); }
void TYScale::mouseReleaseEvent(QMouseEvent* e) { graf_->YScaleMouseUp(e); }

// ---- TKommentar ---------------------------------------------------------------------------------

TKommentar::TKommentar(QWidget* parent, TRaster* raster) : QWidget(parent) {
  (void)raster;
  Font.SetName("Arial");
  Font.SetHeight(12);
  Font.SetColor(clBlack);
  Font.SetStyle(0);
}

void TKommentar::SetCaption(const std::string& text) {
  caption_ = text;
  AutoSize();
  update();
}

void TKommentar::AutoSize() {
  QImage img(1, 1, QImage::Format_RGB32);
  QtCanvas c(&img);
  c.Font = Font;
  const TSize s = c.TextExtent(caption_.empty() ? std::string(" ") : caption_);
  // At least one pixel each way, so an empty label still exists as a widget and keeps its line
  // height.
  resize(std::max(1, caption_.empty() ? 1 : s.cx), std::max(1, s.cy));
}

void TKommentar::paintEvent(QPaintEvent*) {
  PaintWidget(*this, [this](Canvas& c) {
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(Color);
    c.FillRect(Rect(0, 0, width(), height()));
    c.Font = Font;
    c.Brush.SetStyle(bsClear);
    c.TextOut(0, 0, caption_);
  });
}

void TKommentar::mousePressEvent(QMouseEvent* e) {
  dragging_ = true;
  // Global coordinates, because the label moves under the mouse and local ones would shift with
  // it.
  grab_ = e->globalPosition().toPoint();
}

void TKommentar::mouseMoveEvent(QMouseEvent* e) {
  // The first move after a double-click only clears the flag and ends any drag, so the label does
  // not jump after the dialog closes.
  if (justDoubleClicked_) {
    justDoubleClicked_ = false;
    dragging_ = false;
    return;
  }
  if (!dragging_) return;
  const QPoint p = e->globalPosition().toPoint();
  move(pos() + (p - grab_));
  grab_ = p;
}

void TKommentar::mouseReleaseEvent(QMouseEvent*) {
  if (!dragging_) return;
  dragging_ = false;
  // The raster turns the new pixel position into LabelX and LabelY here; otherwise the next zoom
  // would put the label back.
  if (OnPosChange) OnPosChange(this);
}

void TKommentar::mouseDoubleClickEvent(QMouseEvent*) {
  justDoubleClicked_ = true;
  EditDialog();
}

// Edits caption, font and marked point. OK takes over the text and the point; Delete only marks
// the label and reports it. The label must stay alive until the end of this method, since AutoSize
// and update still follow.
void TKommentar::EditDialog() {
  auto* d = new TKommentarDlg(this, Font);
  d->KommentarEdit->setText(ToQ(caption_));
  d->x = static_cast<double>(PointX);
  d->y = static_cast<double>(PointY);
  const int r = d->Run();
  if (r == TKommentarDlg::kOK) {
    caption_ = KeptTextOf(d->KommentarEdit);
    PointX = d->x;
    PointY = d->y;
    AutoSize();
    if (OnPosChange) OnPosChange(this);
  } else if (r == TKommentarDlg::kDelete) {
    Deleted = true;
    if (OnDelete) OnDelete(this);
  }
  // The font is the label's own and may have changed whatever the result.
  AutoSize();
  update();
  delete d;
}

// ---- TGraf --------------------------------------------------------------------------------------

std::function<int(TPreviewDlg&)> TGraf::PreviewExec;
std::string TGraf::PrintToFile;

// Creation order matters: panels come before their children, and scale and raster must exist
// before SetTimeMode writes to them. Siblings created later lie on top, so the labels are above
// the raster. Relayout comes last because it touches all of them.
TGraf::TGraf(QWidget* parent) : QWidget(parent) {
  setGeometry(5, 5, 200, 100);
  YScale = new TYScale(this, this);
  PlotPanel = new TColorPanel(this);
  Raster = new TRaster(PlotPanel, this);
  XScalePanel = new TColorPanel(PlotPanel);
  XScalePanel->ParentColor = true;
  XScale = new TXScale(XScalePanel, this);
  XLabel = new TGrafLabel(PlotPanel, "t");
  YLabel = new TGrafLabel(PlotPanel, "mAh");
  CursorLine = new TColorPanel(PlotPanel);
  static_cast<TColorPanel*>(CursorLine)->Color = clGreen;
  CursorLine->setGeometry(10, 0, 1, 10);
  CursorLine->hide();
  Raster->OnChange = [this] { RasterChanged(); };
  SetTimeMode(tmZeit);
  if (parent) setGeometry(parent->rect());
  Relayout();
}

TGraf::~TGraf() = default;

// Sets the mode only; the steps chosen for the old mode stay until a range is set again by SetZoom
// or Relayout.
void TGraf::SetTimeMode(TTimeMode m) {
  timeMode_ = m;
  XScale->TimeMode = m;
  Raster->TimeMode = m;
}

void TGraf::SetStartZeit(TDateTime t) {
  startZeit_ = t;
  XScale->StartZeit = t;
  Raster->StartZeit = t;
}

void TGraf::SetFrame(TBevelCut outer, TBevelCut inner, int borderWidth, int bevelWidth) {
  outer_ = outer;
  inner_ = inner;
  border_ = borderWidth;
  bevelWidth_ = bevelWidth;
  Relayout();
  update();
}

// The border counts once and each bevel in use adds its width: border 2 with one bevel of width 1
// gives 3. Relayout keeps the children inside it.
int TGraf::FrameWidth() const {
  return border_ + (outer_ != bvNone ? bevelWidth_ : 0) + (inner_ != bvNone ? bevelWidth_ : 0);
}

TKurve* TGraf::AddKurve() {
  auto* k = new TKurve(PlotPanel);
  k->setGeometry(Raster->geometry());
  // A new curve starts with the current range, so it can be drawn before the next SetZoom.
  k->SetRange(static_cast<double>(Raster->XMin), static_cast<double>(Raster->XMax),
              static_cast<double>(Raster->YMin), static_cast<double>(Raster->YMax));
  k->show();
  // Labels and the cursor line stay above the curves.
  XLabel->raise();
  YLabel->raise();
  CursorLine->raise();
  for (TKommentar* i : Raster->Inscriptions) i->raise();
  Kurven.push_back(k);
  return k;
}

void TGraf::SetZoom(double xmin, double xmax, double ymin, double ymax) {
  // The step search works in pixels, so an outdated layout would give wrong steps.
  EnsureLayout();
  xmin = std::max(xmin, XMinLimit);
  xmax = std::min(xmax, XMaxLimit);
  ymin = std::max(ymin, YMinLimit);
  ymax = std::min(ymax, YMaxLimit);
  if (xmin > xmax) std::swap(xmin, xmax);
  if (ymin > ymax) std::swap(ymin, ymax);
  const double wx = std::fabs(xmax - xmin), wy = std::fabs(ymax - ymin);
  // An unusable range changes nothing and reports nothing, so raster, scales and curves keep their
  // ranges.
  if (!(wx >= 1e-15 && wx <= 1e15 && wy >= 1e-15 && wy <= 1e15)) return;
  xmax = std::max(xmax, xmin + std::fabs(xmin / 10000));
  ymax = std::max(ymax, ymin + std::fabs(ymin / 10000));
  Raster->SetRange(xmin, xmax, ymin, ymax);
  YScale->SetRange(ymin, ymax);
  XScale->SetRange(xmin, xmax);
  for (TKurve* k : Kurven) k->SetRange(xmin, xmax, ymin, ymax);
  // Nothing is repainted here; callers update the panels they changed.
  if (OnZoomChanged) OnZoomChanged();
}

// Halves the range around its centre: 0 to 10 becomes 2.5 to 7.5.
void TGraf::ZoomYIn() {
  const double mx = static_cast<double>(Raster->YMax), mn = static_cast<double>(Raster->YMin), c = (mx + mn) / 2;
  SetZoom(static_cast<double>(Raster->XMin), static_cast<double>(Raster->XMax), mn - (mn - c) / 2, mx - (mx - c) / 2);
  PlotPanel->update();
  YScale->update();
}

// Widens the range to one and a half times: 0 to 10 becomes -2.5 to 12.5. It therefore does not
// undo ZoomYIn exactly.
void TGraf::ZoomYOut() {
  const double mx = static_cast<double>(Raster->YMax), mn = static_cast<double>(Raster->YMin), c = (mx + mn) / 2;
  SetZoom(static_cast<double>(Raster->XMin), static_cast<double>(Raster->XMax), mn + (mn - c) / 2, mx + (mx - c) / 2);
  PlotPanel->update();
  YScale->update();
}

void TGraf::ZoomXIn() {
  const double mx = static_cast<double>(Raster->XMax), mn = static_cast<double>(Raster->XMin), c = (mx + mn) / 2;
  SetZoom(mn - (mn - c) / 2, mx - (mx - c) / 2, static_cast<double>(Raster->YMin), static_cast<double>(Raster->YMax));
  PlotPanel->update();
  XScale->update();
}

// The same factor as ZoomYOut: 0 to 100 becomes -25 to 125.
void TGraf::ZoomXOut() {
  const double mx = static_cast<double>(Raster->XMax), mn = static_cast<double>(Raster->XMin), c = (mx + mn) / 2;
  SetZoom(mn + (mn - c) / 2, mx + (mx - c) / 2, static_cast<double>(Raster->YMin), static_cast<double>(Raster->YMax));
  PlotPanel->update();
  XScale->update();
}

// The rubber band has already changed the raster's own range. Sending it through SetZoom applies
// the limits and brings scales and curves along.
void TGraf::RasterChanged() {
  SetZoom(static_cast<double>(Raster->XMin), static_cast<double>(Raster->XMax), static_cast<double>(Raster->YMin),
          static_cast<double>(Raster->YMax));
  RepaintAll();
}

void TGraf::RepaintAll() {
  // Cleared first, since a leftover strip could make a paint near the right edge draw only part of
  // the plot.
  Raster->PendingStrip = 0;
  PlotPanel->update();
  Raster->update();
  for (TKurve* k : Kurven) k->update();
  XScale->update();
  YScale->update();
}

// Shifts the drawn plot n pixels to the left. Without SoftScroll, or if n is outside 1 to 255 or
// leaves almost nothing to move, everything is painted anew.
void TGraf::ScrollBy(int n) {
  EnsureLayout();
  if (!SoftScroll || n < 1 || n > 255 || n >= Raster->width() - 4) {
    Raster->PendingStrip = 0;
    PlotPanel->update();
    Raster->update();
    for (TKurve* k : Kurven) k->update();
    XScale->update();
    return;
  }
  // The pixels move left; only the uncovered strip is drawn again (the grid strip and the
  // newest segments of each curve).
  const int W = Raster->width(), H = Raster->height();
  Raster->PendingStrip = n;
  PlotPanel->scroll(-n, 0, QRect(2, 2, W - n - 2, H - 3));
  // With W = 300 and n = 5 the strip covers columns 294 to 299, the same ones DrawScrollStrip
  // fills.
  const QRect strip(W - n - 1, 0, n + 1, H);
  Raster->update(strip);
  for (TKurve* k : Kurven)
    if (k->Points.size() > 1) k->update(strip);
  XScale->update();
}

void TGraf::EnsureLayout() {
  // A hidden widget gets its resize event only when shown, so the size is compared here.
  if (size() != laidOut_) Relayout();
}

void TGraf::Relayout() {
  laidOut_ = size();
  const int f = FrameWidth();
  // Never negative, so a widget smaller than its frame gives empty children.
  const int w = std::max(0, width() - 2 * f), h = std::max(0, height() - 2 * f);
  YScale->setGeometry(f, f, std::min(30, w), h);
  // The Y axis takes 30 columns at the left and the X axis 25 rows at the bottom. Without a frame,
  // 200 x 100 leaves a raster of 170 x 75.
  PlotPanel->setGeometry(f + 30, f, std::max(0, w - 30), h);
  const int pw = PlotPanel->width(), ph = PlotPanel->height();
  XScalePanel->setGeometry(0, std::max(0, ph - 25), pw, std::min(25, ph));
  XScale->setGeometry(XScalePanel->rect());
  Raster->setGeometry(0, 0, pw, std::max(0, ph - 25));
  for (TKurve* k : Kurven) k->setGeometry(Raster->geometry());
  CursorLine->resize(1, Raster->height());
  // Re-apply the ranges: the steps depend on the size.
  Raster->SetRange(Raster->XMin, Raster->XMax, Raster->YMin, Raster->YMax);
  YScale->SetRange(YScale->Min, YScale->Max);
  XScale->SetRange(XScale->Min, XScale->Max);
  // The label font grows slowly with the widget: a height of 300 gives 19. The labels must be
  // resized before they are moved, because XLabel is placed by its right and lower edge.
  const int fh = height() / 30 + 9;
  XLabel->Font.SetHeight(fh);
  YLabel->Font.SetHeight(fh);
  XLabel->AutoSize();
  YLabel->AutoSize();
  YLabel->move(3, 3);
  XLabel->move(Raster->width() - XLabel->width() - 5, Raster->height() - XLabel->height() - 5);
}

void TGraf::resizeEvent(QResizeEvent*) { Relayout(); }

void TGraf::paintEvent(QPaintEvent*) {
  PaintWidget(*this, [this](Canvas& c) {
    TRect r = Rect(0, 0, width(), height());
    auto bevel = [&](TBevelCut cut) {
      if (cut == bvNone) return;
      const bool raised = cut == bvRaised;
      // Frame3D narrows r by the width it draws, so the calls must go from the outside in, and the
      // fill at the end takes what remains.
      Frame3D(c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, bevelWidth_);
    };
    bevel(outer_);
    Frame3D(c, r, Color, Color, border_);
    bevel(inner_);
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(Color);
    c.FillRect(r);
  });
}

// ---- scale dragging -------------------------------------------------------------------------

void TGraf::YScaleMouseDown(QMouseEvent* e) {
  // With automatic zoom during a run the Y range is not the user's to drag.
  if (Running && AutoZoom) return;
  if (e->button() == Qt::LeftButton) yDrag_ = true;
  last_ = e->position().toPoint();
}

void TGraf::YScaleMouseUp(QMouseEvent*) { yDrag_ = false; }

void TGraf::YScaleMouseMove(QMouseEvent* e) {
  YScale->setCursor(Running && AutoZoom ? Qt::ArrowCursor : Qt::SizeVerCursor);
  if (!yDrag_) return;
  const QPoint p = e->position().toPoint();
  const double ymin = static_cast<double>(Raster->YMin), ymax = static_cast<double>(Raster->YMax);
  // Converts the pixels moved since the last event into values: 10 of 100 rows in a range of 50
  // give 5. Dragging down shifts 0 to 50 to 5 to 55, so the curve follows the mouse; with Shift
  // both ends move apart.
  const double d = (p.y() - last_.y()) * (ymax - ymin) / std::max(1, Raster->height());
  const double xmin = static_cast<double>(Raster->XMin), xmax = static_cast<double>(Raster->XMax);
  if (e->modifiers() & Qt::ShiftModifier)
    SetZoom(xmin, xmax, ymin - d, ymax + d);
  else
    SetZoom(xmin, xmax, ymin + d, ymax + d);
  PlotPanel->update();
  YScale->update();
  last_ = p;
}

void TGraf::XScaleMouseDown(QMouseEvent* e) {
  if (Running) return;
  if (e->button() == Qt::LeftButton) xDrag_ = true;
  last_ = e->position().toPoint();
}

void TGraf::XScaleMouseUp(QMouseEvent*) { xDrag_ = false; }

void TGraf::XScaleMouseMove(QMouseEvent* e) {
  XScale->setCursor(Running ? Qt::ArrowCursor : Qt::SizeHorCursor);
  // Running is checked again here, so a drag begun before a run stops having an effect.
  if (!xDrag_ || Running) return;
  const QPoint p = e->position().toPoint();
  const double xmin = static_cast<double>(Raster->XMin), xmax = static_cast<double>(Raster->XMax);
  const double pw = std::max(1, Raster->width());
  const double d = (p.x() - last_.x()) * (xmax - xmin) / pw;
  const double ymin = static_cast<double>(Raster->YMin), ymax = static_cast<double>(Raster->YMax);
  if (e->modifiers() & Qt::ShiftModifier) {
    const double w = (xmax - d) - (xmin + d);
    // Shift narrows the range when dragging right: 0 to 100 over 200 pixels, dragged by 20,
    // becomes 10 to 90. The bounds are values per pixel and also reject a range that has turned
    // negative.
    if (w / pw > 1e-6 && w / pw < 1e6) SetZoom(xmin + d, xmax - d, ymin, ymax);
  } else {
    SetZoom(xmin - d, xmax - d, ymin, ymax);
  }
  PlotPanel->update();
  XScale->update();
  // Each event counts from the previous one, because SetZoom has already applied the movement so
  // far.
  last_ = p;
}
