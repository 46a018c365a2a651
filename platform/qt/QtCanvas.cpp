/*
 * Paints the program's canvas calls through a QPainter without smoothing, aiming at exact pixels.
 * Coordinates are first turned from logical units into device pixels. Lines and outlined figures
 * are then gathered in a Shape: the drawing method sets the interior, strokeOutline adds the
 * outline, and render puts both on the device under the pen's mode. Rectangle fills, text and
 * pictures skip the Shape and paint directly, whatever the pen mode. Direct painting is bracketed
 * by save and restore, so the clip set up by ClipChanged survives from call to call. A canvas
 * without a usable painter paints nothing but can still measure text.
 */
#include "platform/qt/QtCanvas.h"

#include <QBitmap>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPathStroker>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

#include "platform/qt/QtStrings.h"

// Pixel conventions used below. Outline ("centre-line") coordinates put the centre of pixel k
// at k; fill coordinates give pixel k the span [k, k+1] and fill it when its centre is inside.
// Wide strokes are built on the centre line and shifted by slightly less than half a pixel, so
// that ties at even widths always go the same way (up and left).
namespace {

constexpr double kWideShift = 0.5 - 1.0 / 32;

// Lengths in pixels that alternate between drawn and gap, starting with drawn. Null runs mean a
// solid line.
struct Pattern {
  const int* runs;
  int count;
};
constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {3, 3};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

Pattern PatternOf(TPenStyle s) {
  switch (s) {
    case psDash: return {kDash, 2};
    case psDot: return {kDot, 2};
    case psDashDot: return {kDashDot, 4};
    case psDashDotDot: return {kDashDotDot, 6};
    default: return {nullptr, 0};
  }
}

// Tells whether the pixel at pos along the line is drawn. For psDashDot the period is 24: position
// 20 passes the runs 9, 6 and 3, which leaves 2 inside the last run of 6, a gap. pos must not be
// negative, since the remainder would be negative too and count as the first dash; phases start at
// 0 and only grow.
bool PatternOn(const Pattern& p, long long pos) {
  if (!p.runs) return true;
  int period = 0;
  for (int i = 0; i < p.count; ++i) period += p.runs[i];
  long long m = pos % period;
  for (int i = 0; i < p.count; ++i) {
    if (m < p.runs[i]) return (i % 2) == 0;
    m -= p.runs[i];
  }
  return true;
}

// Rounds down where C++ division cuts towards zero: -3 / 2 gives -2, not -1. Without this, lines
// would round differently on the two sides of a starting point.
long long FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }
// QRect::right() and bottom() name the last pixel inside, while a TRect ends one past it, hence
// left plus width.
TRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Modes without a case, pmCopy among them, paint as plain source-over. pmNop does not get this
// far, because render returns before asking.
QPainter::CompositionMode CompositionOf(TPenMode m) {
  switch (m) {
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmBlack: return QPainter::RasterOp_ClearDestination;
    case pmWhite: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// Has no case for bsClear: fillBrush answers that style before it calls this, as the default would
// make it solid.
Qt::BrushStyle HatchOf(TBrushStyle s) {
  switch (s) {
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;  // lines falling from left to right
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

std::string Lower(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

// Cell height (ascent + descent) per pixel of character height, per family.
double CellRatio(const QString& family) {
  // Measuring a family is done once and remembered for the life of the program; the lock covers
  // both the lookup and the insertion.
  static std::mutex m;
  static std::map<QString, double> cache;
  std::lock_guard<std::mutex> lock(m);
  auto it = cache.find(family);
  if (it != cache.end()) return it->second;
  QFont f(family);
  // At a large size, rounding in the font's metrics hardly shows in the ratio.
  f.setPixelSize(2048);
  QFontMetricsF fm(f);
  double r = (fm.ascent() + fm.descent()) / 2048.0;
  // Written as a negated range so that a NaN also ends up at 1.15, as does any ratio that makes no
  // sense for a font. currentFont divides by this value, so it must not be zero.
  if (!(r > 0.5 && r < 3)) r = 1.15;
  cache[family] = r;
  return r;
}

// Used for the canvas painter and for render's scratch painter alike; if their settings differed,
// a shape would cover other pixels in the combining modes than in copy mode.
void SetupPainter(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.setBackgroundMode(Qt::TransparentMode);
}

// A read-only QImage over a picture's pixels, or a copy with the transparent colour keyed out.
QImage ImageOf(const TBitmap& bmp) {
  // The view shares the picture's memory, so it must not outlive the picture or a change of its
  // size.
  QImage view(reinterpret_cast<const uchar*>(bmp.Bits()), bmp.Width(), bmp.Height(), bmp.Width() * 4,
              QImage::Format_RGB32);
  if (!bmp.Transparent) return view;
  // The conversion makes a copy of its own, so clearing pixels below leaves the picture itself
  // unchanged.
  QImage keyed = view.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = TBitmap::ToPixel(bmp.EffectiveTransparentColor());
  for (int y = 0; y < keyed.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    for (int x = 0; x < keyed.width(); ++x)
      if ((line[x] | 0xFF000000u) == key) line[x] = 0;
  }
  return keyed;
}

}  // namespace

// The geometry of one drawing call in device pixels. Whenever gapRuns or gapStroke hold something,
// gap must hold a colour, because renderInto reads it without asking.
struct QtCanvas::Shape {
  // Interior in fill coordinates (empty: none).
  QPainterPath fill;
  QBrush brush;
  // Outline: one-pixel runs of straight lines (pen and, for styled pens with an opaque
  // background, gaps), or a stroke's area in fill coordinates (with the gaps' area).
  std::vector<QRect> penRuns;
  std::vector<QRect> gapRuns;
  QPainterPath stroke;
  QPainterPath gapStroke;
  QColor pen;
  std::optional<QColor> gap;
  TPenStyle style = psSolid;
  // Collects the outline only; render adds the interior's box when it sizes its scratch image.
  QRect bounds;  // pixels the shape may touch

  bool hasOutline() const { return !penRuns.empty() || !gapRuns.empty() || !stroke.isEmpty(); }
};

// Chooses the installed family that stands in for a font name. The table comes first, so a listed
// name is replaced even where a font of that name is installed; other names are kept if the system
// has them and end at Liberation Sans if not. Table keys must be lower case without trailing
// blanks, as Lower delivers the name that way.
QString QtFontFamily(const std::string& name) {
  static const std::map<std::string, const char*> table = {
      {"arial", "Liberation Sans"},
      {"helvetica", "Liberation Sans"},
      {"ms sans serif", "Liberation Sans"},
      {"microsoft sans serif", "Liberation Sans"},
      {"ms shell dlg", "Liberation Sans"},
      {"ms shell dlg 2", "Liberation Sans"},
      {"tahoma", "Liberation Sans"},
      {"system", "Liberation Sans"},
      {"small fonts", "Liberation Sans"},
      {"arial narrow", "Liberation Sans Narrow"},
      {"verdana", "DejaVu Sans"},
      {"courier new", "Liberation Mono"},
      {"courier", "Liberation Mono"},
      {"lucida console", "Liberation Mono"},
      {"fixedsys", "Liberation Mono"},
      {"times new roman", "Liberation Serif"},
      {"times", "Liberation Serif"},
      {"ms serif", "Liberation Serif"},
  };
  auto it = table.find(Lower(name));
  if (it != table.end()) return QString::fromLatin1(it->second);
  QString q = ToQ(name);
  if (!q.isEmpty() && QFontDatabase::hasFamily(q)) return q;
  return QStringLiteral("Liberation Sans");
}

void InstallQtCanvas() {
  // From here on the factory gives a TBitmap a canvas that paints straight into its pixels.
  SetBitmapCanvasFactory([](TBitmap& bmp) -> std::unique_ptr<Canvas> { return std::make_unique<QtCanvas>(bmp); });
}

QFont QtCanvas::MakeQFont(const TFont& f, int pixelSize) {
  QFont q(QtFontFamily(f.Name()));
  // QFont refuses a pixel size of zero or less, so one pixel is the smallest.
  q.setPixelSize(std::max(1, pixelSize));
  q.setBold(f.Style() & fsBold);
  q.setItalic(f.Style() & fsItalic);
  q.setUnderline(f.Style() & fsUnderline);
  q.setStrikeOut(f.Style() & fsStrikeOut);
  // Plain advances without kerning or ligatures, whole pixels, no smoothing: what the system's
  // text measuring and fitting were written against.
  q.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
  q.setHintingPreference(QFont::PreferFullHinting);
  q.setKerning(false);
  return q;
}

// --- construction ---------------------------------------------------------------------

QtCanvas::QtCanvas(QPaintDevice* device) {
  // Returning early leaves the canvas without a painter, a state the destructor and the drawing
  // calls check for.
  if (!device || device->width() <= 0 || device->height() <= 0) return;
  painter_ = new QPainter(device);
  ownsPainter_ = true;
  // Only an image lets GetPixel read back what was drawn.
  if (device->devType() == QInternal::Image) image_ = static_cast<QImage*>(device);
  init();
}

QtCanvas::QtCanvas(QPainter* painter) {
  if (!painter || !painter->isActive()) return;
  painter_ = painter;
  // The painter belongs to the caller and must outlive this canvas. The destructor's restore pairs
  // with this save and gives the caller back its clip, transform and hints.
  painter_->save();
  // The caller's clip is remembered as an outer limit, so that a clip set on the canvas can narrow
  // it but not reach beyond it.
  if (painter_->hasClipping()) baseClip_ = painter_->clipRegion();
  QPaintDevice* d = painter_->device();
  // GetPixel addresses the image directly with canvas pixels, which is right only while the
  // painter neither shifts nor scales.
  if (d && d->devType() == QInternal::Image && painter_->transform().isIdentity()) image_ = static_cast<QImage*>(d);
  init();
}

QtCanvas::QtCanvas(TBitmap& bmp) {
  if (bmp.Empty()) return;
  // No pixels are copied: drawing changes the bitmap at once, and its memory has to stay in place
  // while the canvas lives.
  bitmapView_ = std::make_unique<QImage>(reinterpret_cast<uchar*>(bmp.Bits()), bmp.Width(), bmp.Height(),
                                         bmp.Width() * 4, QImage::Format_RGB32);
  painter_ = new QPainter(bitmapView_.get());
  ownsPainter_ = true;
  image_ = bitmapView_.get();
  init();
}

void QtCanvas::init() {
  if (!active()) return;
  QPaintDevice* d = painter_->device();
  // An owned painter covers its whole device, whereas a borrowed one is measured by its window, in
  // the coordinates its owner draws with.
  deviceRect_ = ownsPainter_ || !d ? QRect(0, 0, d ? d->width() : 0, d ? d->height() : 0) : painter_->window();
  SetupPainter(*painter_);
}

QtCanvas::~QtCanvas() {
  if (!painter_) return;
  // An owned painter must end here, in the body: bitmapView_, which it may be painting on, is
  // destroyed with the members afterwards.
  if (ownsPainter_) {
    if (painter_->isActive()) painter_->end();
    delete painter_;
  } else if (painter_->isActive()) {
    painter_->restore();
  }
}

TRect QtCanvas::DeviceBounds() const { return FromQRect(deviceRect_); }

// Gives a bounding rectangle, so a clip of irregular shape is widened to its box. That makes it
// fit for skipping work outside, but a pixel inside it may still be clipped away.
TRect QtCanvas::PaintArea() const {
  QRect area = deviceRect_;
  if (active() && painter_->paintEngine()) {
    // The system clip is in the coordinates of the whole paint device (a window's backing
    // store, or the target of a render at an offset); bring it back into this canvas' pixels.
    QRegion sys = painter_->paintEngine()->systemClip();
    if (!sys.isEmpty()) {
      bool invertible = false;
      QTransform toCanvas = painter_->deviceTransform().inverted(&invertible);
      area &= invertible ? toCanvas.mapRect(sys.boundingRect()) : sys.boundingRect();
    }
  }
  if (baseClip_) area &= baseClip_->boundingRect();
  return FromQRect(area);
}

// Rebuilds the painter's clip from the start, first the caller's region and then the canvas clip.
// Intersecting with the clip already in force could only shrink it, and a wider clip would never
// take effect.
void QtCanvas::ClipChanged() {
  if (!active()) return;
  if (baseClip_)
    painter_->setClipRegion(*baseClip_);
  else
    painter_->setClipping(false);
  if (HasClip()) painter_->setClipRect(ToQRect(DeviceClip()), baseClip_ ? Qt::IntersectClip : Qt::ReplaceClip);
}

// Pixel loops and scratch images are limited to this box, which keeps shapes with far-off
// coordinates cheap.
QRect QtCanvas::clipBox() const {
  TRect area = PaintArea();
  if (HasClip()) IntersectRect(area, area, DeviceClip());
  return ToQRect(area);
}

QColor QtCanvas::q(TColor c) const {
  TColor rgb = ToRGB(c);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// A pen of width 0, or one scaled down to nothing, still draws one pixel.
int QtCanvas::penPixels() const { return std::max(1, LPtoDPX(Pen.Width())); }

bool QtCanvas::penVisible() const { return Pen.Style() != psClear; }

// Nullopt means no interior at all; the callers then leave the fill path empty or return.
std::optional<QBrush> QtCanvas::fillBrush() const {
  if (Brush.Style() == bsClear) return std::nullopt;
  return QBrush(q(Brush.Color()), HatchOf(Brush.Style()));
}

// Only a solid brush makes the background opaque. With a hatched or clear one, the gaps of styled
// pens and the cells behind text stay see-through.
std::optional<QColor> QtCanvas::gapColor() const {
  if (Brush.Style() != bsSolid) return std::nullopt;
  return q(Brush.Color());
}

// --- outlines --------------------------------------------------------------------------

// The pixels of a one-pixel line from a to b, without b, that fall into the clip box, as
// horizontal or vertical runs. `phase` carries a styled pen's pattern from line to line.
void QtCanvas::addThinLine(Shape& s, QPoint a, QPoint b, long long& phase) const {
  const long long dx = static_cast<long long>(b.x()) - a.x();
  const long long dy = static_cast<long long>(b.y()) - a.y();
  const long long n = std::max(std::llabs(dx), std::llabs(dy));
  if (n == 0) return;
  // The line advances one pixel per index along its longer axis, so it has n pixels, and the other
  // coordinate is computed from the index.
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long major0 = xMajor ? a.x() : a.y();
  const long long minor0 = xMajor ? a.y() : a.x();
  const long long dMajor = xMajor ? dx : dy;
  const long long dMinor = xMajor ? dy : dx;
  const int step = dMajor > 0 ? 1 : -1;
  // Rounds to the nearest pixel, with halves going to the larger coordinate. From (0,0) to (5,2),
  // n is 5 and the indexes 0 to 4 give 0, 0, 1, 1, 2, which become three horizontal runs.
  auto minorAt = [&](long long i) { return minor0 + FloorDiv(2 * i * dMinor + n, 2 * n); };

  const QRect box = clipBox();
  if (box.isEmpty()) {
    // The pattern moves on by the full length even when nothing is visible; otherwise the dashes
    // of the following sides would shift with the clip.
    phase += n;
    return;
  }
  const long long majLo = xMajor ? box.left() : box.top();
  const long long majHi = xMajor ? box.right() : box.bottom();
  const long long minLo = xMajor ? box.top() : box.left();
  const long long minHi = xMajor ? box.bottom() : box.right();

  // Index range from the major axis.
  long long i0, i1;
  // Walking in the negative direction swaps the box's edges. From 10 leftwards with a box of 0 to
  // 5, the indexes run from 5 to 10.
  if (step > 0) {
    i0 = majLo - major0;
    i1 = majHi - major0;
  } else {
    i0 = major0 - majHi;
    i1 = major0 - majLo;
  }
  i0 = std::max(i0, 0LL);
  // Stopping at n - 1 leaves out the end point, which the next line of an outline draws as its
  // first pixel.
  i1 = std::min(i1, n - 1);
  if (i0 > i1) {
    phase += n;
    return;
  }
  // Narrow it by the minor axis: minorAt is monotonic in i.
  const bool rising = dMinor >= 0;
  auto inside = [&](long long i) { long long m = minorAt(i); return m >= minLo && m <= minHi; };
  auto before = [&](long long i) { long long m = minorAt(i); return rising ? m < minLo : m > minHi; };
  // First index not before the box.
  long long lo = i0, hi = i1 + 1;
  // Halving the range finds the edge in a few steps, so a line millions of pixels long costs
  // little more than its visible part.
  while (lo < hi) {
    long long mid = lo + (hi - lo) / 2;
    if (before(mid)) lo = mid + 1; else hi = mid;
  }
  long long first = lo;
  // First index after the box.
  auto after = [&](long long i) { long long m = minorAt(i); return rising ? m > minHi : m < minLo; };
  lo = first;
  hi = i1 + 1;
  while (lo < hi) {
    long long mid = lo + (hi - lo) / 2;
    if (after(mid)) hi = mid; else lo = mid + 1;
  }
  long long last = lo - 1;
  if (first > last || !inside(first)) {
    phase += n;
    return;
  }

  const Pattern pat = PatternOf(s.style);
  // Without an opaque background the gap pixels are dropped in flush and the device shows through.
  const bool drawGaps = pat.runs && s.gap.has_value();
  long long runStart = 0, runMinor = 0, runLen = 0;
  bool runOn = true;
  auto flush = [&]() {
    if (runLen == 0) return;
    if (!runOn && !drawGaps) {
      runLen = 0;
      return;
    }
    // A run walked backwards begins at its highest pixel, but a QRect needs the lowest: start 20
    // with length 5 becomes 16.
    long long startMaj = step > 0 ? runStart : runStart - (runLen - 1);
    QRect r = xMajor ? QRect(int(startMaj), int(runMinor), int(runLen), 1)
                     : QRect(int(runMinor), int(startMaj), 1, int(runLen));
    (runOn ? s.penRuns : s.gapRuns).push_back(r);
    s.bounds |= r;
    runLen = 0;
  };
  for (long long i = first; i <= last; ++i) {
    const long long maj = major0 + i * step;
    const long long mnr = minorAt(i);
    // The index counts from the line's true start and not from the first visible pixel, so
    // clipping does not move the dashes.
    const bool on = PatternOn(pat, phase + i);
    // A run goes on while both the row (or column) and the drawn or gap state stay the same; a
    // change in either closes it.
    if (runLen > 0 && on == runOn && mnr == runMinor) {
      ++runLen;
      continue;
    }
    flush();
    runStart = maj;
    runMinor = mnr;
    runLen = 1;
    runOn = on;
  }
  flush();
  phase += n;
}

// Sets the shape's outline from its centre line. Straight one-pixel outlines take the exact
// line pixels; everything else is the area of the stroke around the centre line, which keeps
// curves symmetric and covers every pixel once.
void QtCanvas::strokeOutline(Shape& s, const QPainterPath& centreLine, const std::vector<QPoint>* thinPoints,
                             bool closed) const {
  if (!penVisible()) return;
  s.pen = q(Pen.Color());
  s.style = Pen.Style();
  const int w = penPixels();
  if (w > 1) s.style = psSolid;  // styled pens are one pixel wide
  const Pattern pat = PatternOf(s.style);
  if (pat.runs) s.gap = gapColor();
  // Callers pass thinPoints for straight sides only. The points then replace centreLine, which
  // serves wide pens and curves.
  if (w == 1 && thinPoints) {
    long long phase = 0;
    const auto& pts = *thinPoints;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) addThinLine(s, pts[i], pts[i + 1], phase);
    // With two points the closing side would run back over the line just drawn.
    if (closed && pts.size() > 2) addThinLine(s, pts.back(), pts.front(), phase);
    return;
  }
  QPainterPathStroker st;
  st.setWidth(w);
  st.setCapStyle(w > 1 ? Qt::RoundCap : Qt::FlatCap);
  st.setJoinStyle(Qt::RoundJoin);
  const double shift = w > 1 ? kWideShift : 0.5;
  if (pat.runs) {
    // The gap area is the whole stroke without dashes, so it has to be made before the dash
    // pattern is set. The dashes are painted over it later.
    if (s.gap) s.gapStroke = st.createStroke(centreLine).translated(shift, shift);
    QList<qreal> dashes;
    // The stroker counts dash lengths in pen widths. Styled pens are always one pixel wide here,
    // so the table's numbers are pixels.
    for (int i = 0; i < pat.count; ++i) dashes << pat.runs[i];
    st.setDashPattern(dashes);
  }
  s.stroke = st.createStroke(centreLine).translated(shift, shift);
  s.bounds |= s.stroke.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
  s.bounds |= s.gapStroke.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
}

// The order matters: gaps cover the interior, and the pen covers both. The painter's composition
// mode applies to each step, which is why render picks the target.
void QtCanvas::renderInto(QPainter& p, const Shape& s) const {
  if (!s.fill.isEmpty()) p.fillPath(s.fill, s.brush);
  for (const QRect& r : s.gapRuns) p.fillRect(r, *s.gap);
  if (!s.gapStroke.isEmpty()) p.fillPath(s.gapStroke, *s.gap);
  for (const QRect& r : s.penRuns) p.fillRect(r, s.pen);
  if (!s.stroke.isEmpty()) p.fillPath(s.stroke, s.pen);
}

void QtCanvas::render(const Shape& s) {
  if (!active()) return;
  const TPenMode mode = Pen.Mode();
  if (mode == pmNop) return;
  QPainter& p = *painter_;
  p.save();
  p.setCompositionMode(CompositionOf(mode));
  // Pixels covered twice (by fill and outline, or by a styled stroke over its gaps) would
  // cancel out in the combining modes: those shapes are drawn once into a scratch image and
  // combined from there, so that every pixel takes the pen mode exactly once.
  const bool overlap = (!s.fill.isEmpty() && s.hasOutline()) || !s.gapStroke.isEmpty();
  // In copy mode a pixel painted twice just keeps the last colour, so the shape can go straight to
  // the device.
  if (mode == pmCopy || !overlap) {
    renderInto(p, s);
    p.restore();
    return;
  }
  // Cut to the clip box, so the scratch image is no larger than what can be seen.
  QRect area = (s.bounds | s.fill.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1)) & clipBox();
  if (area.isEmpty()) {
    p.restore();
    return;
  }
  QImage scratch(area.size(), QImage::Format_ARGB32_Premultiplied);
  scratch.fill(Qt::transparent);
  {
    QPainter sp(&scratch);
    SetupPainter(sp);
    // Shape coordinates stay those of the device; the shift brings the area's corner to the
    // scratch image's origin, and drawImage below undoes it.
    sp.translate(-area.topLeft());
    sp.setBrushOrigin(0, 0);
    renderInto(sp, s);
  }
  if (mode != pmXor && mode != pmMerge) {
    // Only xor and or leave a pixel alone where the source is empty: the others are limited
    // to the pixels the shape covers.
    QRegion covered(QBitmap::fromImage(scratch.createAlphaMask()));
    // The mask counts from the scratch image's corner and has to be moved back. Intersecting keeps
    // the canvas clip in force.
    p.setClipRegion(covered.translated(area.topLeft()), Qt::IntersectClip);
  }
  p.drawImage(area.topLeft(), scratch);
  p.restore();
}

// --- lines and shapes ------------------------------------------------------------------

void QtCanvas::LineTo(int x, int y) {
  const TPoint from = PenPos();
  // One-pixel lines leave out their last pixel, so a chain of LineTo calls does not draw the
  // joints twice, which pmXor would show as holes. A dash pattern starts anew with each call.
  Polyline({from, TPoint{x, y}});
  // The position moves even when the pen is clear and Polyline has drawn nothing.
  MoveTo(x, y);
}

void QtCanvas::Polyline(std::span<const TPoint> points) {
  if (points.size() < 2 || !penVisible()) return;
  Shape s;
  std::vector<QPoint> pts;
  QPainterPath line;
  for (const TPoint& lp : points) {
    TPoint d = LPtoDP(lp);
    pts.emplace_back(d.X, d.Y);
  }
  line.moveTo(pts[0]);
  for (std::size_t i = 1; i < pts.size(); ++i) line.lineTo(pts[i]);
  strokeOutline(s, line, &pts, false);
  render(s);
}

void QtCanvas::Polygon(std::span<const TPoint> points) {
  if (points.size() < 2) return;
  Shape s;
  std::vector<QPoint> pts;
  QPolygonF poly;
  for (const TPoint& lp : points) {
    TPoint d = LPtoDP(lp);
    pts.emplace_back(d.X, d.Y);
    poly << QPointF(d.X, d.Y);
  }
  if (auto b = fillBrush()) {
    // Where the outline crosses itself, areas enclosed twice stay empty, like the middle of a
    // five-pointed star drawn in one stroke.
    s.fill.setFillRule(Qt::OddEvenFill);
    // The corners are taken as fill coordinates without a shift: a square from 0 to 10 fills
    // pixels 0 to 9, and the outline, if there is one, covers pixel 10.
    s.fill.addPolygon(poly);
    s.fill.closeSubpath();
    s.brush = *b;
  }
  QPainterPath outline;
  outline.addPolygon(poly);
  outline.closeSubpath();
  strokeOutline(s, outline, &pts, true);
  render(s);
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
  // Normalizing allows the corners to come in either order. Right and bottom lie one past the last
  // pixel.
  TRect d = LPtoDP(TRect{left, top, right, bottom}).Normalized();
  if (d.IsEmpty()) return;
  Shape s;
  const bool pen = penVisible();
  if (auto b = fillBrush()) {
    // For 0 to 10 the pen takes pixels 0 and 9 and the interior 1 to 8. Without a pen, pixels 0 to
    // 8 are filled, so the figure ends one pixel earlier.
    QRectF inner = pen ? QRectF(d.Left + 1, d.Top + 1, d.Width() - 2, d.Height() - 2)
                       : QRectF(d.Left, d.Top, d.Width() - 1, d.Height() - 1);
    if (inner.width() > 0 && inner.height() > 0) {
      s.fill.addRect(inner);
      s.brush = *b;
    }
  }
  if (pen) {
    const int L = d.Left, T = d.Top, R = d.Right - 1, B = d.Bottom - 1;
    QPainterPath outline;
    outline.addRect(QRectF(L, T, R - L, B - T));
    if (penPixels() <= 1 && (R - L < 2 || B - T < 2) && !PatternOf(Pen.Style()).runs) {
      // Too small to have an inside: every pixel is outline.
      s.pen = q(Pen.Color());
      // Drawn as one block, each pixel comes up once. On a rectangle one pixel wide, the sides
      // down and back up would overlap, and pmXor would wipe them out.
      s.penRuns.push_back(QRect(L, T, R - L + 1, B - T + 1) & clipBox());
      s.bounds |= s.penRuns.back();
    } else {
      std::vector<QPoint> corners = {{L, T}, {R, T}, {R, B}, {L, B}};
      strokeOutline(s, outline, &corners, true);
    }
  }
  render(s);
}

void QtCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  TRect d = LPtoDP(TRect{left, top, right, bottom}).Normalized();
  if (d.IsEmpty()) return;
  // The corner sizes are full widths and heights of the corner ellipse, so the radii are half of
  // them.
  const double rx = LPtoDPX(cornerWidth) / 2.0, ry = LPtoDPY(cornerHeight) / 2.0;
  const bool pen = penVisible();
  QPainterPath centre;
  centre.addRoundedRect(QRectF(d.Left, d.Top, d.Width() - 1, d.Height() - 1), rx, ry);
  Shape s;
  if (auto b = fillBrush()) {
    // With a pen, the half pixel brings the interior under the middle of the outline, leaving no
    // gap between them. Without one, the path is taken directly as fill coordinates.
    s.fill = centre.translated(pen ? 0.5 : 0, pen ? 0.5 : 0);
    s.brush = *b;
  }
  strokeOutline(s, centre, nullptr, true);
  render(s);
}

void QtCanvas::Ellipse(int left, int top, int right, int bottom) {
  TRect d = LPtoDP(TRect{left, top, right, bottom}).Normalized();
  if (d.IsEmpty()) return;
  const bool pen = penVisible();
  QPainterPath centre;
  // An ellipse from 0 to 10 has its centre line from 0 to 9, so its outermost outline pixels are 0
  // and 9.
  centre.addEllipse(QRectF(d.Left, d.Top, d.Width() - 1, d.Height() - 1));
  Shape s;
  if (auto b = fillBrush()) {
    s.fill = centre.translated(pen ? 0.5 : 0, pen ? 0.5 : 0);
    s.brush = *b;
  }
  // Null instead of points sends the curve through the path stroker even for a one-pixel pen.
  strokeOutline(s, centre, nullptr, true);
  render(s);
}

void QtCanvas::arcShape(Arc3 kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  TRect d = LPtoDP(TRect{x1, y1, x2, y2}).Normalized();
  if (d.IsEmpty()) return;
  const QRectF box(d.Left, d.Top, d.Width() - 1, d.Height() - 1);
  const double cx = box.center().x(), cy = box.center().y();
  // A box one pixel wide or high has a half-axis of 0; the lower limit keeps angleOf from dividing
  // by zero.
  const double a = std::max(box.width() / 2, 0.5), b = std::max(box.height() / 2, 0.5);
  // Angles of the ellipse's own parameter, which is what the path's arc takes.
  auto angleOf = [&](TPoint lp) {
    TPoint p = LPtoDP(lp);
    // Dividing by the half-axes undoes the ellipse's stretch, and the minus sign turns the
    // downward y axis up. With half-axes 10 and 5, a point 10 right of and 5 above the centre
    // gives 45 degrees, not the 26.6 seen on screen.
    return std::atan2(-(p.Y - cy) / b, (p.X - cx) / a) * 180 / std::numbers::pi;
  };
  double start = angleOf({x3, y3});
  // The difference may be negative: from 90 to 0 degrees it is -90, which the loop below turns
  // into a sweep of 270.
  double sweep = angleOf({x4, y4}) - start;
  while (sweep <= 0) sweep += 360;  // counter-clockwise; equal points give the whole ellipse
  while (sweep > 360) sweep -= 360;

  QPainterPath centre;
  if (kind == Arc3::Pie) {
    // Starting from the centre makes arcTo add the first radius; closing the path adds the second.
    centre.moveTo(box.center());
    centre.arcTo(box, start, sweep);
    centre.closeSubpath();
  } else {
    centre.arcMoveTo(box, start);
    centre.arcTo(box, start, sweep);
    if (kind == Arc3::Chord) centre.closeSubpath();
  }
  Shape s;
  const bool pen = penVisible();
  if (kind != Arc3::Arc) {
    if (auto br = fillBrush()) {
      s.fill = centre.translated(pen ? 0.5 : 0, pen ? 0.5 : 0);
      s.brush = *br;
    }
  }
  strokeOutline(s, centre, nullptr, kind != Arc3::Arc);
  render(s);
}

void QtCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  arcShape(Arc3::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
}
void QtCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  arcShape(Arc3::Pie, x1, y1, x2, y2, x3, y3, x4, y4);
}
void QtCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  arcShape(Arc3::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
}

// --- fills -----------------------------------------------------------------------------

void QtCanvas::FillRect(const TRect& r) {
  auto b = fillBrush();
  if (!active() || !b || r.IsEmpty()) return;
  TRect d = LPtoDP(r).Normalized();
  painter_->save();
  // A borrowed painter may arrive with another composition mode, so it is set outright; Pen.Mode
  // has no say here.
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_->fillRect(ToQRect(d), *b);
  painter_->restore();
}

void QtCanvas::FrameRect(const TRect& r) {
  auto b = fillBrush();
  if (!active() || !b || r.IsEmpty()) return;
  TRect d = LPtoDP(r).Normalized();
  // The frame is one logical unit thick, but at least one pixel and never thicker than the
  // rectangle.
  const int fw = std::min(std::max(1, LPtoDPX(1)), d.Width());
  const int fh = std::min(std::max(1, LPtoDPY(1)), d.Height());
  // The side strips cover only the rows between top and bottom strip; a height of 2 leaves none.
  const int midH = std::max(0, d.Height() - 2 * fh);
  painter_->save();
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_->fillRect(QRect(d.Left, d.Top, d.Width(), fh), *b);
  if (d.Height() > fh) painter_->fillRect(QRect(d.Left, d.Bottom - fh, d.Width(), fh), *b);
  if (midH > 0) {
    painter_->fillRect(QRect(d.Left, d.Top + fh, fw, midH), *b);
    if (d.Width() > fw) painter_->fillRect(QRect(d.Right - fw, d.Top + fh, fw, midH), *b);
  }
  painter_->restore();
}

void QtCanvas::DrawFocusRect(const TRect& r) {
  if (!active() || r.IsEmpty()) return;
  TRect d = LPtoDP(r).Normalized();
  const QRect box = clipBox();
  QPolygon pts;
  auto add = [&](int x, int y) {
    // The dots follow the parity of the device position and not of the rectangle, so a partial
    // repaint sets the same ones.
    if (((x + y) & 1) == 0 && box.contains(x, y)) pts << QPoint(x, y);
  };
  const int L = d.Left, T = d.Top, R = d.Right - 1, B = d.Bottom - 1;
  for (int x = std::max(L, box.left()); x <= std::min(R, box.right()); ++x) {
    add(x, T);
    if (B != T) add(x, B);
  }
  // The corner rows belong to the loop above. A point added twice would be inverted twice and
  // vanish, which is also why the far side is skipped when it equals the near one.
  for (int y = std::max(T + 1, box.top()); y <= std::min(B - 1, box.bottom()); ++y) {
    add(L, y);
    if (R != L) add(R, y);
  }
  painter_->save();
  // Xor with white inverts the pixels, so drawing the same rectangle again removes it.
  painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter_->setPen(QPen(Qt::white, 0));
  painter_->drawPoints(pts);
  painter_->restore();
}

void QtCanvas::GradientFill(const TRect& r, TColor from, TColor to, TGradientDirection dir) {
  if (!active() || r.IsEmpty()) return;
  const TRect d = LPtoDP(r).Normalized();
  const QRect full = ToQRect(d);
  const QRect vis = full & clipBox();
  if (vis.isEmpty()) return;
  const TColor c1 = ToRGB(from), c2 = ToRGB(to);
  const bool horizontal = dir == gdHorizontal;
  const long long n = horizontal ? d.Width() : d.Height();
  auto at = [&](long long i) {
    // Dividing by n means the end colour itself is not reached: 0 to 100 over four pixels gives 0,
    // 25, 50, 75. The 64-bit product keeps long gradients from overflowing.
    auto ch = [&](int a, int b) { return static_cast<int>(a + (static_cast<long long>(b) - a) * i / n); };
    return RGB(ch(GetRValue(c1), GetRValue(c2)), ch(GetGValue(c1), GetGValue(c2)), ch(GetBValue(c1), GetBValue(c2)));
  };
  // Indexes count from the full rectangle's edge, so a clipped repaint gives each pixel the colour
  // it had before.
  const long long i0 = horizontal ? vis.left() - d.Left : vis.top() - d.Top;
  const long long i1 = horizontal ? vis.right() - d.Left : vis.bottom() - d.Top;
  painter_->save();
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  long long runStart = i0;
  TColor runColor = at(i0);
  auto flush = [&](long long end) {  // [runStart, end)
    const int len = static_cast<int>(end - runStart);
    QRect band = horizontal ? QRect(d.Left + int(runStart), vis.top(), len, vis.height())
                            : QRect(vis.left(), d.Top + int(runStart), vis.width(), len);
    painter_->fillRect(band, QColor(GetRValue(runColor), GetGValue(runColor), GetBValue(runColor)));
  };
  for (long long i = i0 + 1; i <= i1; ++i) {
    TColor c = at(i);
    // Neighbours of equal colour are filled as one band: a change from 0 to 10 over 1000 pixels
    // takes ten fills, not a thousand.
    if (c != runColor) {
      flush(i);
      runStart = i;
      runColor = c;
    }
  }
  flush(i1 + 1);
  painter_->restore();
}

// --- text ------------------------------------------------------------------------------

QFont QtCanvas::currentFont() const {
  const int h = Font.Height();
  int em;
  // A negative height is the character height and is used as it is. A positive one is the whole
  // cell, so it is divided by the family's ratio: 23 pixels at a ratio of 1.15 give a font of 20.
  if (h < 0) {
    em = LPtoDPY(-h);
  } else if (h > 0) {
    const double ratio = CellRatio(QtFontFamily(Font.Name()));
    em = static_cast<int>(std::nearbyint(LPtoDPY(h) / ratio));
  } else {
    em = 11;  // the platform's default for "height 0"
  }
  return MakeQFont(Font, std::max(1, em));
}

TSize QtCanvas::TextExtent(const std::string& text) {
  // Measures in device pixels with the very font the drawing uses and converts afterwards; no
  // painter is needed.
  QFontMetrics fm(currentFont());
  const int w = fm.horizontalAdvance(ToQ(text));
  const int h = fm.ascent() + fm.descent();
  return {DPtoLPX(w), DPtoLPY(h)};
}

void QtCanvas::drawTextLine(const QString& s, QPoint at, const QFont& f, int underlineIndex) {
  QFontMetrics fm(f);
  const QColor color = q(Font.Color());
  if (auto bg = gapColor()) painter_->fillRect(QRect(at.x(), at.y(), fm.horizontalAdvance(s), fm.ascent() + fm.descent()), *bg);
  painter_->setFont(f);
  painter_->setPen(color);
  // The given point is the top left of the text cell, while drawText wants the baseline, which
  // lies one ascent lower.
  painter_->drawText(at.x(), at.y() + fm.ascent(), s);
  // Underlines a single character by a filled bar as wide as that character; an index of -1 or
  // past the end draws none.
  if (underlineIndex >= 0 && underlineIndex < s.size()) {
    const int x0 = at.x() + fm.horizontalAdvance(s.left(underlineIndex));
    const int cw = fm.horizontalAdvance(s.at(underlineIndex));
    const int y = at.y() + fm.ascent() + std::max(1, fm.underlinePos());
    painter_->fillRect(QRect(x0, y, cw, std::max(1, fm.lineWidth())), color);
  }
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
  if (active() && !text.empty()) {
    const QFont f = currentFont();
    const TPoint d = LPtoDP(TPoint{x, y});
    painter_->save();
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->translate(d.X, d.Y);
    // Orientation counts tenths of a degree counter-clockwise and QPainter turns clockwise, so 900
    // becomes -90. The shift comes first so that the text turns around its starting point.
    if (Font.Orientation() % 3600 != 0) painter_->rotate(-Font.Orientation() / 10.0);
    drawTextLine(ToQ(text), QPoint(0, 0), f, -1);
    painter_->restore();
  }
  // The position moves past the text even when there is no painter.
  MoveTo(x + TextWidth(text), y);
}

void QtCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
  if (!active()) return;
  const TRect d = LPtoDP(r).Normalized();
  painter_->save();
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // The clip and background are set before the shift and rotation, since they are in unrotated
  // device pixels.
  painter_->setClipRect(ToQRect(d), Qt::IntersectClip);
  if (auto bg = gapColor()) painter_->fillRect(ToQRect(d), *bg);
  if (!text.empty()) {
    const TPoint p = LPtoDP(TPoint{x, y});
    painter_->translate(p.X, p.Y);
    if (Font.Orientation() % 3600 != 0) painter_->rotate(-Font.Orientation() / 10.0);
    drawTextLine(ToQ(text), QPoint(0, 0), currentFont(), -1);
  }
  painter_->restore();
}

int QtCanvas::DrawText(const std::string& text, TRect& r, unsigned format) {
  const QFont f = currentFont();
  QFontMetrics fm(f);
  const int lineH = fm.ascent() + fm.descent();

  // Accelerator marks: "&&" is one "&", "&x" underlines x.
  std::string plain;
  int underline = -1;
  if (format & DT_NOPREFIX) {
    plain = text;
  } else {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '&' && i + 1 < text.size()) {
        ++i;
        // The index is taken before the letter is appended and refers to the text without marks:
        // "Save &As" gives "Save As" and 5. Only the first mark counts; DT_HIDEPREFIX still
        // removes the marks but underlines nothing.
        if (text[i] != '&' && underline < 0 && !(format & DT_HIDEPREFIX)) underline = static_cast<int>(plain.size());
      }
      plain += text[i];
    }
  }

  const TRect d = LPtoDP(r).Normalized();
  struct Line {
    std::size_t start, len;
  };
  std::vector<Line> lines;
  auto width = [&](std::size_t start, std::size_t len) { return fm.horizontalAdvance(ToQ(plain.substr(start, len))); };
  if (format & DT_SINGLELINE) {
    for (char& c : plain)
      if (c == '\r' || c == '\n') c = ' ';
    lines.push_back({0, plain.size()});
  } else {
    std::size_t pos = 0;
    while (true) {
      std::size_t end = plain.find_first_of("\r\n", pos);
      // A text that ends in a line break gets one more, empty line, which counts towards the
      // height.
      std::size_t stop = end == std::string::npos ? plain.size() : end;
      if (format & DT_WORDBREAK) {
        // Greedy breaking at blanks; a word wider than the rectangle keeps a line to itself.
        std::size_t ls = pos;
        while (true) {
          std::size_t lineEnd = std::string::npos;  // end of the last word that fits
          std::size_t cur = ls;
          while (true) {
            const std::size_t sp = plain.find(' ', cur);
            const std::size_t wordEnd = (sp == std::string::npos || sp > stop) ? stop : sp;
            // The first word is accepted unmeasured, so each pass moves on even in a very narrow
            // rectangle. If "one two" fits and "one two three" does not, the lines are "one two"
            // and "three".
            if (lineEnd != std::string::npos && width(ls, wordEnd - ls) > d.Width()) break;
            lineEnd = wordEnd;
            if (wordEnd >= stop) break;
            cur = wordEnd + 1;
          }
          lines.push_back({ls, lineEnd - ls});
          ls = lineEnd;
          while (ls < stop && plain[ls] == ' ') ++ls;
          if (ls >= stop) break;
        }
      } else {
        lines.push_back({pos, stop - pos});
      }
      if (end == std::string::npos) break;
      // A carriage return followed by a line feed is one break, not two.
      pos = end + ((plain[end] == '\r' && end + 1 < plain.size() && plain[end + 1] == '\n') ? 2 : 1);
    }
  }

  int maxW = 0;
  for (const Line& l : lines) maxW = std::max(maxW, width(l.start, l.len));
  const int totalH = lineH * static_cast<int>(lines.size());
  // Measuring changes only the right and bottom edges of r and returns before the painter is
  // needed.
  if (format & DT_CALCRECT) {
    r.Right = r.Left + DPtoLPX(maxW);
    r.Bottom = r.Top + DPtoLPY(totalH);
    return DPtoLPY(totalH);
  }
  if (!active()) return DPtoLPY(totalH);

  int y = d.Top;
  // Vertical alignment applies to single-line text only: a line of 13 pixels in a height of 30
  // starts 8 below the top.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = d.Top + (d.Height() - lineH) / 2;
    else if (format & DT_BOTTOM) y = d.Bottom - lineH;
  }
  painter_->save();
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (!(format & DT_NOCLIP)) painter_->setClipRect(ToQRect(d), Qt::IntersectClip);
  for (const Line& l : lines) {
    const QString s = ToQ(plain.substr(l.start, l.len));
    const int w = fm.horizontalAdvance(s);
    int x = d.Left;
    if (format & DT_CENTER) x = d.Left + (d.Width() - w) / 2;
    else if (format & DT_RIGHT) x = d.Right - w;
    int ul = -1;
    // The underline's index counts through the whole text; only the line that holds it gets one,
    // counted from that line's start.
    if (underline >= 0 && static_cast<std::size_t>(underline) >= l.start && static_cast<std::size_t>(underline) < l.start + l.len)
      ul = underline - static_cast<int>(l.start);
    drawTextLine(s, QPoint(x, y), f, ul);
    y += lineH;
  }
  painter_->restore();
  return DPtoLPY(totalH);
}

// --- pictures and pixels ---------------------------------------------------------------

void QtCanvas::StretchDraw(const TRect& dest, const TBitmap& bmp) {
  CopyRect(dest, bmp, TRect{0, 0, bmp.Width(), bmp.Height()});
}

void QtCanvas::CopyRect(const TRect& dest, const TBitmap& bmp, const TRect& source) {
  if (!active() || bmp.Empty()) return;
  const TRect d = LPtoDP(dest).Normalized();
  const TRect src = source.Normalized();
  if (d.IsEmpty() || src.IsEmpty()) return;
  const QImage img = ImageOf(bmp);
  painter_->save();
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // Scaling picks existing pixels without blending, as SetupPainter turned smoothing off, so the
  // edges around a keyed-out colour stay hard.
  painter_->drawImage(ToQRect(d), img, ToQRect(src));
  painter_->restore();
}

TColor QtCanvas::GetPixel(int x, int y) {
  // -1 cannot be mistaken for a colour read from the image, as those run from 0 to 0xFFFFFF. It is
  // returned for points outside the image too.
  if (!image_) return -1;
  const TPoint d = LPtoDP(TPoint{x, y});
  if (!image_->valid(d.X, d.Y)) return -1;
  const QRgb p = image_->pixel(d.X, d.Y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

void QtCanvas::SetPixel(int x, int y, TColor c) {
  if (!active()) return;
  const TPoint d = LPtoDP(TPoint{x, y});
  painter_->save();
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // Filling a one-pixel rectangle respects the clip, which writing into the image directly would
  // not.
  painter_->fillRect(QRect(d.X, d.Y, 1, 1), q(c));
  painter_->restore();
}
