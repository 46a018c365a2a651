/*
 * Draws and operates the Y(t) recorder on the front panel: a graph, a control bar below it and a
 * timer that an owner drives through callbacks. Samples enter through AddSample into Channels, and
 * the curves hold pointers into those channels, thinned out by RebuildDisplay whenever the zoom
 * changes. Bar buttons, menu entries and most hotkeys end in ButtonClick, which handles view and
 * file commands itself and passes record, play and stop to OnRecord, OnPlay and OnStop. SetRunning
 * then switches the display between running and idle. Curve points must be emptied before the
 * channels they point into.
 */
#include "panel/instruments/FP_Graf.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/Publics.h"
#include "core/Shipped.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/graph/GraphFile.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/UiServices.h"
#include "platform/qt/QtStrings.h"

static TFPElementRegistrar<TFPGraf> g_regFPGraf("TFPGraf");

// Texts and seconds are parallel tables: index 6 is "100 ms" and 0.1. The index is also what
// recorder files store, so reordering entries would change the meaning of saved files, and a new
// entry needs the limit of 19 raised wherever it is tested.
const char* const TFPGraf::kTimeBaseTexts[20] = {"1 ms",  "2 ms",  "5 ms",  "10 ms",  "20 ms",  "50 ms", "100 ms",
                                                 "200 ms", "500 ms", "1 s",   "2 s",    "5 s",    "10 s",  "30 s",
                                                 "1 min", "2 min", "5 min", "10 min", "20 min", "30 min"};
const double TFPGraf::kTimeBaseSeconds[20] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2,  0.5,  1,
                                              2,     5,     10,    30,   60,   120,  300, 600, 1200, 1800};

std::vector<std::string> YtTimeBaseTexts() { return {std::begin(TFPGraf::kTimeBaseTexts), std::end(TFPGraf::kTimeBaseTexts)}; }

// Gives the local style of date number: whole days since 30 December 1899 plus the part of the day
// gone by. 1 January 1900 at 18:00 is 2.75.
double WallNowDateTime() {
  const WallTime w = WallNow();
  using namespace std::chrono;
  const auto days = sys_days(year{w.Year} / month{static_cast<unsigned>(w.Month)} / day{static_cast<unsigned>(w.Day)}) -
                    sys_days(year{1899} / December / day{30});
  return days.count() + (w.Hour * 3600.0 + w.Minute * 60.0 + w.Second + w.Millisecond / 1000.0) / 86400.0;
}

namespace {

std::string Lang(const char* de, const char* en, const char* fr) {
  // The order German, English, French is what ByLanguage gets from every caller here; the texts
  // are converted from UTF-8 to the ANSI form first.
  const std::string t[3] = {Utf8ToAnsi(de), Utf8ToAnsi(en), Utf8ToAnsi(fr)};
  return ByLanguage(t);
}

// The glyphs of the control bar, drawn here so that no picture files are needed.
QIcon Glyph(int tag) {
  // The tag is the command number of ButtonClick. Tags without a case keep the transparent
  // picture; the page buttons 15 and 16 avoid that by passing a caption.
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, false);
  auto text = [&](const char* t, QColor c) {
    QFont f("Liberation Sans");
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(c);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, t);
  };
  switch (tag) {
    case 1:  // record
      p.setBrush(Qt::red);
      p.setPen(Qt::darkRed);
      p.drawEllipse(3, 3, 10, 10);
      break;
    case 2:  // stop
      p.setBrush(Qt::black);
      p.setPen(Qt::black);
      p.drawRect(3, 3, 9, 9);
      break;
    case 13: {  // play
      p.setBrush(QColor(0, 128, 0));
      p.setPen(QColor(0, 128, 0));
      const QPoint tri[3] = {{4, 2}, {13, 8}, {4, 14}};
      p.drawPolygon(tri, 3);
      break;
    }
    case 6:  // print
      p.setPen(Qt::black);
      p.setBrush(Qt::white);
      p.drawRect(3, 1, 9, 6);
      p.setBrush(Qt::gray);
      p.drawRect(1, 7, 13, 6);
      break;
    case 7:  // save
      p.setPen(Qt::black);
      p.setBrush(QColor(0, 0, 128));
      p.drawRect(2, 2, 11, 11);
      p.setBrush(Qt::white);
      p.drawRect(4, 2, 7, 4);
      break;
    case 8:  // load
      p.setPen(Qt::black);
      p.setBrush(QColor(255, 220, 96));
      p.drawRect(1, 5, 13, 8);
      p.drawRect(1, 3, 5, 2);
      break;
    case 10:  // clipboard
      p.setPen(Qt::black);
      p.setBrush(QColor(200, 160, 100));
      p.drawRect(3, 2, 9, 12);
      p.setBrush(Qt::white);
      p.drawRect(5, 4, 5, 8);
      break;
    case 11: text("Y+", Qt::black); break;
    case 12: text("Y-", Qt::black); break;
    case 17: text("X+", Qt::black); break;
    case 18: text("X-", Qt::black); break;
    case 5: text("[ ]", Qt::black); break;
    case 14: text("R", Qt::black); break;
    case 9: text("...", Qt::black); break;
    default: break;
  }
  return QIcon(pm);
}

QToolButton* Button(QWidget* parent, int tag, int x, int y, const char* name, const char* caption = nullptr) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  // The click handler reads the command back from this property, so the button itself needs no
  // knowledge of what it starts.
  b->setProperty("tag", tag);
  b->setAutoRaise(true);
  b->setGeometry(x, y, 22, 22);
  if (caption)
    b->setText(caption);
  else
    b->setIcon(Glyph(tag));
  // Without a focus policy a click leaves the keyboard focus where it was.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// A pair of the channel as the curve's display list points to it.
const TGrafPoint* At(const std::deque<TGrafPoint>& ch, int i) { return &ch[static_cast<std::size_t>(i)]; }

}  // namespace

// ---- control bar ----------------------------------------------------------------------------------

TYT_Control::TYT_Control(TFPGraf& owner) : QWidget(&owner) {
  // Buttons are 22 pixels wide and set edge to edge, hence x = 1, 23, 45 and so on, in two rows at
  // y = 1 and y = 23.
  setObjectName("TYT_Control");
  setAutoFillBackground(true);
  resize(453, 45);
  SB_Start = Button(this, 1, 1, 1, "SB_Start");
  SB_Stop = Button(this, 2, 23, 1, "SB_Stop");
  SB_Print = Button(this, 6, 45, 1, "SB_Print");
  SB_Load = Button(this, 8, 67, 1, "SB_Load");
  SB_Save = Button(this, 7, 89, 1, "SB_Save");
  SB_Clipboard = Button(this, 10, 111, 1, "SB_Clipboard");
  TB_Combo = new QComboBox(this);
  TB_Combo->setObjectName("TB_Combo");
  TB_Combo->setGeometry(133, 1, 65, 21);
  TB_Combo->setStyleSheet("QComboBox { background: black; color: aqua; font-size: 10px; }");
  // Entries are added in table order, so the combo box index can be used directly as
  // TimebaseIndex.
  for (const char* t : TFPGraf::kTimeBaseTexts) TB_Combo->addItem(t);
  TB_Combo->setFocusPolicy(Qt::NoFocus);
  SB_ZoomPlus = Button(this, 11, 1, 23, "SB_ZoomPlus");
  SB_ZoomMinus = Button(this, 12, 23, 23, "SB_ZoomMinus");
  sb_ZoomXPlus = Button(this, 17, 45, 23, "sb_ZoomXPlus");
  sb_ZoomXMinus = Button(this, 18, 67, 23, "sb_ZoomXMinus");
  SB_ZoomAll = Button(this, 5, 89, 23, "SB_ZoomAll");
  sb_ZoomReset = Button(this, 14, 111, 23, "sb_ZoomReset");
  sb_PageMinus = Button(this, 15, 133, 23, "sb_PageMinus", "<");
  sb_PagePlus = Button(this, 16, 155, 23, "sb_PagePlus", ">");
  SB_YRange = Button(this, 9, 177, 23, "SB_YRange");
  SB_Play = Button(this, 13, 201, 23, "SB_Play");
  RightPanel = new QWidget(this);
  RightPanel->setGeometry(width() - 115, 0, 115, 45);
  StatusLabel = new QLabel(RightPanel);
  StatusLabel->setObjectName("StatusLabel");
  StatusLabel->setAlignment(Qt::AlignRight);
  StatusLabel->setGeometry(0, 0, 113, 15);
  xPosLabel = new QLabel(RightPanel);
  xPosLabel->setObjectName("xPosLabel");
  xPosLabel->setGeometry(0, 16, 113, 12);
  yPosLabel = new QLabel(RightPanel);
  yPosLabel->setObjectName("yPosLabel");
  yPosLabel->setGeometry(0, 28, 113, 12);
  for (QLabel* l : {StatusLabel, xPosLabel, yPosLabel}) {
    QFont f = l->font();
    f.setPixelSize(10);
    l->setFont(f);
  }
  TranslateHints();
}

// The element connects the click signal of the buttons returned here; a new button left out of
// this list would be drawn but do nothing.
std::vector<QToolButton*> TYT_Control::Buttons() const {
  return {SB_Start,      SB_Stop,     SB_Print,      SB_Load,      SB_Save,      SB_Clipboard,
          SB_ZoomPlus,   SB_ZoomMinus, sb_ZoomXPlus, sb_ZoomXMinus, SB_ZoomAll,  sb_ZoomReset,
          sb_PageMinus,  sb_PagePlus, SB_YRange,     SB_Play};
}

void TYT_Control::TranslateHints() {
  struct H {
    QToolButton* b;
    const char *de, *en, *fr;
  };
  const H hints[] = {
      {SB_Start, "Aufnahme", "Record", "Rec"},
      {SB_Stop, "Stop", "Stop", "Stop"},
      {SB_Print, "Drucken", "Print", "Imprimer"},
      {SB_Load, "Laden", "Load", "Charger"},
      {SB_Save, "Speichern", "Save", "Sauver"},
      {SB_Clipboard, "Zwischenablage", "Clipboard", "Presse-papiers"},
      {SB_ZoomPlus, "Zoom Y+", "Zoom +", "Zoomer +"},
      {SB_ZoomMinus, "Zoom Y-", "Zoom -", "Zoomer -"},
      {sb_ZoomXPlus, "Zoom X+", "Zoom X+", "Zoom X+"},
      {sb_ZoomXMinus, "Zoom X-", "Zoom X-", "Zoom X-"},
      {SB_ZoomAll, "Zoom Alles", "Zoom all", "Zoomer tout"},
      {sb_ZoomReset, "Zoom Reset", "Zoom Reset", "Zoomer reset"},
      {sb_PageMinus, "Vorherige Seite", "Previous page", "Prochaine précédente"},
      {sb_PagePlus, "Nächste Seite", "Next page", "Prochaine suivante"},
      {SB_YRange, "Eigenschaften", "Properties", "Propriétés"},
      {SB_Play, "Wiedergabe", "Play", "Play"},
  };
  // The language is chosen at the moment of the call, so the method can be called again to renew
  // the hints.
  for (const H& h : hints) h.b->setToolTip(ToQ(Lang(h.de, h.en, h.fr)));
  TB_Combo->setToolTip(ToQ(Lang("Abtastrate", "Sample rate", "Taux d'echantillonage")));
}

// Keeps the label panel at the right edge: at the initial width of 453 it starts at x = 338.
void TYT_Control::resizeEvent(QResizeEvent*) { RightPanel->setGeometry(width() - 115, 0, 115, 45); }

// ---- element ----------------------------------------------------------------------------------------

TFPGraf::TFPGraf(QWidget* owner) : TFP_Element(owner) {
  SetBevelOuter(bvLowered);
  SetBevelWidth(1);
  graf_ = new TGraf(this);
  graf_->SetFrame(bvNone, bvNone, 0, 1);
  bar_ = new TYT_Control(*this);
  // Qt holds a widget to its minimum size, so the resize that follows yields the bar's width of
  // 453 rather than 320, while the height of 192 is above the minimum of 90 and stays.
  setMinimumSize(bar_->width(), 2 * bar_->height());
  resize(320, 192);
  SetHintergrundFarbe(clWhite);
  Hint = Lang("Y(t)-Schreiber", "Y(t)-Plotter", "Plotteur-Y(t)");
  graf_->SetTimeMode(tmZeit);
  graf_->AutoZoom = false;
  graf_->SetStartZeit(WallNowDateTime());
  graf_->PrintScale = 0.5;
  graf_->ZoomPosition = 120;
  graf_->PrintCentred = true;
  graf_->PrinterIndex = -1;
  // The order of creation ties curve to channel: the first, red curve shows channel 0.
  // RebuildDisplay, FileData and ApplyFileData rely on the same index.
  for (TColor c : {clRed, clBlue, clGreen, clFuchsia}) graf_->AddKurve()->PenColor = c;
  graf_->YLabel->SetCaption("mV");
  graf_->SetZoom(0, 10, -10, 10);
  graf_->Raster->OnCursorMove = [this] { CursorMove(); };
  // Any zoom change reported by the graph refills the curves, so methods here that call SetZoom
  // need not rebuild the lists themselves.
  graf_->OnZoomChanged = [this] { RebuildDisplay(); };
  for (int i = 0; i < 10; ++i) {
    THotkey& h = AddHotkey();
    h.Action = 0;
    h.OnKeyDown = [this](THotkey& k) { HotkeyActionDown(k); };
    h.OnKeyUp = [this](THotkey& k) { HotkeyActionUp(k); };
  }
  // The position of a name is the Action number in HotkeyActionDown and HotkeyActionUp, for
  // example 5 for "= PRT".
  ActionNames = std::make_unique<std::vector<std::string>>(std::vector<std::string>{
      " ---", "= REC", "= STP", "= PLY", "= CPY", "= PRT", "= ZM+", "= ZM-", "= ZMA", "= ZMR", "= SC+", "= SC-",
      "= TB+", "= TB-"});
  toggle_ = new QToolButton(graf_);
  toggle_->setObjectName("ToggleButton");
  toggle_->setAutoRaise(true);
  toggle_->setFocusPolicy(Qt::NoFocus);
  toggle_->setToolTip(ToQ(Lang("Bedienteil", "Controls", "Commandes")));
  QObject::connect(toggle_, &QToolButton::clicked, this, [this] { SetBedienteilSichtbar(!controlsVisible_); });
  timer_ = new QTimer(this);
  // Qt's default coarse timer may be off by about five percent; the precise type aims at
  // milliseconds, which the short intervals need.
  timer_->setTimerType(Qt::PreciseTimer);
  timer_->setInterval(10);
  QObject::connect(timer_, &QTimer::timeout, this, [this] {
    // The element does no sampling of its own: the timer just calls whoever has set OnTimer.
    if (OnTimer) OnTimer();
  });
  for (QToolButton* b : bar_->Buttons())
    QObject::connect(b, &QToolButton::clicked, this, [this, b] { ButtonClick(b->property("tag").toInt(), b); });
  // The activated signal comes from a choice by the user, not from setCurrentIndex, so
  // ApplyTimeBase and SelectTimeBase can move the combo box without coming back through here.
  QObject::connect(bar_->TB_Combo, &QComboBox::activated, this, [this](int i) { TimebaseIndex = i; });
  // This has to follow the creation of toggle_, since Advance calls EnsureLayout and the layout
  // places the toggle button as well.
  Advance(1);
  Active = false;
  Playing = false;
  SetBedienteilSichtbar(true);
  LayoutChildren();
}

TFPGraf::~TFPGraf() {
  // The curves point into the channels; they go first.
  for (TKurve* k : graf_->Kurven) k->Points.clear();
}

// Qt delays the resize event of a hidden widget until it is shown. Zoom and thinning depend on the
// raster's width, so they call this first to bring the children up to the present size.
void TFPGraf::EnsureLayout() {
  if (size() != laidOut_) LayoutChildren();
}

void TFPGraf::LayoutChildren() {
  laidOut_ = size();
  const QRect in = InnerRect();
  const int barH = controlsVisible_ ? bar_->height() : 0;
  // QRect::bottom() is the last row inside, hence the + 1. With top 1, height 190 and a bar of 45,
  // the bar starts at 146 and ends at 190, and the graph gets rows 1 to 145.
  bar_->setGeometry(in.left(), in.bottom() + 1 - bar_->height(), in.width(), bar_->height());
  // A hidden bar keeps its place at the bottom but gives its height to the graph. The lower limit
  // of 0 covers an element smaller than its bar.
  graf_->setGeometry(in.left(), in.top(), in.width(), std::max(0, in.height() - barH));
  // The toggle is a child of the graph, so its position counts from the graph's corner and moves
  // along when the bar is shown or hidden.
  toggle_->setGeometry(1, graf_->height() - 16, 15, 15);
  toggle_->raise();
}

void TFPGraf::resizeEvent(QResizeEvent* e) {
  TFP_Element::resizeEvent(e);
  LayoutChildren();
}

void TFPGraf::Paint(Canvas& c) { TFP_Element::Paint(c); }

void TFPGraf::SetHintergrundFarbe(TColor value) {
  TFP_Element::SetHintergrundFarbe(value);
  // Without a graph there is just the element's own colour to set.
  if (!graf_) return;
  graf_->Color = value;
  graf_->PlotPanel->Color = value;
  graf_->YScale->Color = value;
  graf_->update();
  RepaintGraph();
}

void TFPGraf::SetBedienteilSichtbar(bool on) {
  controlsVisible_ = on;
  bar_->setVisible(on);
  toggle_->setText(on ? "v" : "^");
  bar_->raise();
  // The graph's height depends on controlsVisible_, so the layout must be redone after the flag
  // has changed.
  LayoutChildren();
}

void TFPGraf::RepaintGraph() {
  graf_->RepaintAll();
  graf_->PlotPanel->update();
}

// ---- samples and display lists --------------------------------------------------------------------

void TFPGraf::AddSample(int channel, double x, double y) {
  // Samples for a channel outside the range are dropped without a message.
  if (channel < 0 || channel >= kYtChannels) return;
  auto& ch = Channels[static_cast<std::size_t>(channel)];
  // Appending to a std::deque leaves pointers to its existing elements valid, and the curves
  // depend on that. A vector could move its elements and leave the display lists dangling.
  ch.push_back({x, y});
  // The sample is stored first, then a stop is requested as soon as the channel holds
  // kYtMaxSamples values. The limit is a request to the owner; the method itself would go on
  // storing.
  if (ch.size() > kYtMaxSamples - 1 && OnStop) OnStop(this);
}

void TFPGraf::Clear() {
  EnsureLayout();
  // The display lists go before the channels because they point into them. The later zoom calls
  // then find empty channels and leave the curves empty.
  for (TKurve* k : graf_->Kurven) k->Points.clear();
  for (auto& ch : Channels) ch.clear();
  graf_->Raster->ClearInscriptions();
  // With a time window the X range starts again at 0; without one it stays and just Y returns to
  // the set range. Advance takes its Y range from the raster, so this zoom has to come before it.
  if (TimeWindow > 0)
    graf_->SetZoom(0, static_cast<double>(TimeWindow), YRangeLow, YRangeHigh);
  else
    graf_->SetZoom(static_cast<double>(graf_->Raster->XMin), static_cast<double>(graf_->Raster->XMax), YRangeLow,
                   YRangeHigh);
  Advance(1);
  RepaintGraph();
}

int TFPGraf::FirstVisibleIndex() const {
  // Sample n is taken to lie at n times the interval: XMin 2.0 at 0.1 s gives index 20. An
  // interval of 0 makes the quotient infinite or undefined and yields 0, and the clamp keeps huge
  // values within int.
  const double v = static_cast<double>(graf_->Raster->XMin) / SampleInterval;
  return std::isfinite(v) ? static_cast<int>(std::clamp(std::nearbyint(v), -2e9, 2e9)) : 0;
}

int TFPGraf::LastVisibleIndex() const {
  const double v = static_cast<double>(graf_->Raster->XMax) / SampleInterval;
  return std::isfinite(v) ? static_cast<int>(std::clamp(std::nearbyint(v), -2e9, 2e9)) : 0;
}

// Fills the curves with pointers to the visible samples, thinned to about one per pixel, so
// drawing cost depends on the width and not on the length of the recording.
void TFPGraf::RebuildDisplay() {
  EnsureLayout();
  const TRaster& r = *graf_->Raster;
  for (int c = 0; c < kYtChannels && c < static_cast<int>(graf_->Kurven.size()); ++c) {
    const auto& ch = Channels[static_cast<std::size_t>(c)];
    // A line needs two points, so a channel with fewer is passed over.
    if (ch.size() <= 1) continue;
    TKurve& k = *graf_->Kurven[static_cast<std::size_t>(c)];
    k.Points.clear();
    const int count = static_cast<int>(std::min<std::size_t>(ch.size(), 2000000000));
    const int first = std::max(0, FirstVisibleIndex());
    const int last = std::min(count - 1, LastVisibleIndex());
    if (first >= last) return;
    // Samples per pixel, at least 1. A 10 s range at 1 ms on 400 pixels holds 10000 samples, so d
    // is 25; at 0.1 s it would be 0.25 and becomes 1.
    const double d = std::max(1.0, static_cast<double>((r.XMax - r.XMin) / SampleInterval) / std::max(1, r.width()));
    // One sample left of the view is included so that the line enters from the edge instead of
    // starting inside the graph.
    int idx = first > 0 ? first - 1 : first;
    long long kk = 0;
    do {
      k.Points.push_back(At(ch, idx));
      ++kk;
      // Each position is computed from the count kk, not by adding d to the last one, so rounding
      // errors do not pile up. From first = 0 with d = 2.5 the indexes are 0, 2, 5 and 8, as
      // halves round to the even number.
      const double next = first + std::nearbyint(kk * d);
      idx = next > 2e9 ? INT32_MAX : static_cast<int>(next);
    } while (idx <= last);
    // One point beyond the view lets the line run out to the right edge, if the recording reaches
    // that far.
    if (idx <= count - 1) k.Points.push_back(At(ch, idx));
  }
}

// Moves the view to the newest sample; n is the number of pixels to scroll when there is no time
// window.
void TFPGraf::Advance(int n) {
  EnsureLayout();
  if (graf_->AutoZoom) {
    ZoomAll();
    return;
  }
  std::size_t m = 0;
  // The longest channel sets the time, so unused or shorter channels do not hold the view back.
  for (const auto& ch : Channels) m = std::max(m, ch.size());
  const double t = SampleInterval * static_cast<double>(m);
  const double ymin = static_cast<double>(graf_->Raster->YMin), ymax = static_cast<double>(graf_->Raster->YMax);
  if (TimeWindow > 0) {
    // The window ends at t and may start before zero: 50 samples at 0.1 s give t = 5, and a window
    // of 10 shows -5 to 5.
    graf_->SetZoom(t - static_cast<double>(TimeWindow), t, ymin, ymax);
    const std::int64_t now = PerformanceCounter();
    const double f = static_cast<double>(std::max<std::int64_t>(1, PerformanceFrequency()));
    // Repainting waits until the curve has moved by about one pixel: 10 s across 400 pixels allows
    // one repaint per 25 ms. The zoom is still updated on each call.
    if ((now - lastRepaint_) / f >= static_cast<double>(TimeWindow) / std::max(1, graf_->PlotPanel->width())) {
      graf_->PlotPanel->update();
      graf_->Raster->update();
      for (TKurve* k : graf_->Kurven) k->update();
      graf_->XScale->update();
      lastRepaint_ = now;
    }
  } else {
    // Without a time window one sample takes one pixel: a raster 300 wide at 0.1 s shows the last
    // 30 s. That is why a step of n samples can be drawn by scrolling n pixels instead of painting
    // everything.
    graf_->SetZoom(t - SampleInterval * graf_->Raster->width(), t - SampleInterval, ymin, ymax);
    if (m < 2) {
      graf_->PlotPanel->update();
      graf_->Raster->update();
      graf_->XScale->update();
    } else {
      graf_->ScrollBy(n);
    }
  }
}

void TFPGraf::ZoomAll() {
  EnsureLayout();
  // While running, the view follows the samples and a manual zoom to everything is ignored, except
  // when AutoZoom asks for it through Advance.
  if (Active && !graf_->AutoZoom) return;
  double xmin = 1e30, xmax = -1e30, ymin = 1e30, ymax = -1e30;
  for (const auto& ch : Channels)
    for (const TGrafPoint& p : ch) {
      xmin = std::min(xmin, p.x);
      xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y);
      ymax = std::max(ymax, p.y);
    }
  // A flat signal would give a Y range of zero height. A constant 5 is therefore shown from -99995
  // to 100005.
  if (ymin == ymax) {
    ymin -= 100000;
    ymax += 100000;
  }
  graf_->SetZoom(xmin, xmax, ymin, ymax);
  RepaintGraph();
}

void TFPGraf::ZoomReset() {
  ApplyZoomOfSettings();
  RepaintGraph();
}

// Chooses the ranges as Clear does but keeps the samples; the repaint is left to the caller.
void TFPGraf::ApplyZoomOfSettings() {
  EnsureLayout();
  if (TimeWindow > 0)
    graf_->SetZoom(0, static_cast<double>(TimeWindow), YRangeLow, YRangeHigh);
  else
    graf_->SetZoom(static_cast<double>(graf_->Raster->XMin), static_cast<double>(graf_->Raster->XMax), YRangeLow,
                   YRangeHigh);
}

void TFPGraf::PageForward() {
  EnsureLayout();
  const double mn = static_cast<double>(graf_->Raster->XMin), mx = static_cast<double>(graf_->Raster->XMax);
  // Moves on by one full view: 0 to 10 becomes 10 to 20. Y returns to the set range, so a Y zoom
  // does not survive paging, in either direction.
  graf_->SetZoom(mx, mx + (mx - mn), YRangeLow, YRangeHigh);
  RepaintGraph();
}

void TFPGraf::PageBack() {
  EnsureLayout();
  const double mn = static_cast<double>(graf_->Raster->XMin), mx = static_cast<double>(graf_->Raster->XMax);
  // There is no stop at zero here: paging back from 0 to 10 asks for -10 to 0.
  graf_->SetZoom(mn - (mx - mn), mn, YRangeLow, YRangeHigh);
  RepaintGraph();
}

void TFPGraf::ApplyTimeBase() {
  // An index outside the tables is ignored and the present interval stays.
  if (TimebaseIndex < 0 || TimebaseIndex > 19) return;
  SetSampleInterval(kTimeBaseSeconds[TimebaseIndex]);
  bar_->TB_Combo->setCurrentIndex(TimebaseIndex);
}

void TFPGraf::SetSampleInterval(double seconds) {
  // The new interval is stored before the callback runs, so the handler can read it from the
  // element.
  SampleInterval = seconds;
  if (OnTimeBaseChanged) OnTimeBaseChanged(this);
  // Visible indexes are found by dividing time by SampleInterval, so samples taken at another
  // interval would be looked up at the wrong places. They are cleared unless a playback is using
  // them.
  if (!Playing) Clear();
  if (Active) {
    if (OnStop) OnStop(this);
    if (Playing) {
      if (OnPlay) OnPlay(this);
    } else if (OnRecord) {
      OnRecord(this);
    }
  }
}

// Sets the display for a run or its end; it starts and stops no timer. Playing has to be set
// before a call with true, because the cursor line takes its visibility from it, and a call with
// false resets it.
void TFPGraf::SetRunning(bool on) {
  Active = on;
  graf_->Running = on;
  graf_->Raster->Locked = on;
  graf_->XLabel->setVisible(!on);
  bar_->xPosLabel->clear();
  bar_->yPosLabel->clear();
  // The disabled combo box also blocks the time base hotkeys, which test isEnabled.
  bar_->TB_Combo->setEnabled(!on);
  if (!on) Playing = false;
  graf_->CursorLine->setVisible(Playing);
}

void TFPGraf::CursorMove() {
  bar_->xPosLabel->setText(ToQ(graf_->Raster->XText));
  bar_->yPosLabel->setText(ToQ(graf_->Raster->YText + " " + YRangeUnit));
}

void TFPGraf::SelectTimeBase(int index) {
  if (index < 0 || index > 19) return;
  bar_->TB_Combo->setCurrentIndex(index);
  TimebaseIndex = index;
}

// ---- commands -------------------------------------------------------------------------------------

void TFPGraf::ButtonClick(int tag, QObject* sender) {
  // The tags are shared by the bar's buttons, the menu and the hotkeys. A caller without a sender
  // object, such as a hotkey, makes the element itself the sender.
  switch (tag) {
    case 1:
      // The old recording is cleared before the owner is told to start, so the new samples begin
      // at an empty channel.
      Clear();
      if (OnRecord) OnRecord(sender ? sender : this);
      break;
    case 2:
      if (OnStop) OnStop(sender ? sender : this);
      graf_->Raster->update();
      break;
    case 3: Clear(); break;
    case 5: ZoomAll(); break;
    case 6: graf_->Print(); break;
    case 7: {
      ui::FileDialogSetup s;
      s.Filter = "Graph (*.GRF)|*.GRF";
      s.DefaultExt = "GRF";
      s.OverwritePrompt = true;
      s.HideReadOnly = true;
      s.PathMustExist = true;
      // A cancelled dialog returns no name, and nothing is written.
      if (auto f = AskSaveFile(s)) SaveGraphFile(*f);
      break;
    }
    case 8: {
      // Loading replaces the channels, so it is refused during a run; the menu shows the same rule
      // by disabling its entry.
      if (Active) break;
      ui::FileDialogSetup s;
      s.Filter = "Graph (*.GRF)|*.GRF";
      s.DefaultExt = "GRF";
      s.HideReadOnly = true;
      s.PathMustExist = true;
      if (auto f = ui::Ui().OpenFileDialog(s)) LoadGraphFile(*f);
      break;
    }
    case 9: Eigenschaften(); break;
    case 10: graf_->CopyToClipboard(); break;
    case 11: graf_->ZoomYIn(); break;
    case 12: graf_->ZoomYOut(); break;
    case 13:
      if (OnPlay) OnPlay(sender ? sender : this);
      break;
    case 14: ZoomReset(); break;
    case 15: PageBack(); break;
    case 16: PageForward(); break;
    case 17: graf_->ZoomXIn(); break;
    case 18: graf_->ZoomXOut(); break;
    default: break;
  }
}

QMenu* TFPGraf::BuildMenu(QWidget* parent) {
  auto* m = new QMenu(parent);
  auto add = [&](const std::string& text, int tag) {
    QAction* a = m->addAction(ToQ(text));
    // Entries carry the same tags as the buttons and go through ButtonClick, so a command behaves
    // alike from both.
    a->setData(tag);
    QObject::connect(a, &QAction::triggered, this, [this, tag, a] { ButtonClick(tag, a); });
    return a;
  };
  add(Lang("Aufnahme", "Record", "Record"), 1);
  QAction* play = add(Lang("Wiedergabe", "Play", "Play"), 13);
  // isVisibleTo(bar_) asks whether the button would show if the bar did. Hiding the whole bar
  // therefore does not remove the play entry, while hiding the button does.
  play->setVisible(bar_->SB_Play->isVisibleTo(bar_));
  add("Stop", 2);
  m->addSeparator();
  add(Lang("Einstellungen...", "Settings...", "Setup..."), 9);
  m->addSeparator();
  add(Lang("Zoom alles", "Zoom all", "Zoomer tout"), 5);
  add("Zoom reset", 14)->setEnabled(!Active);
  m->addSeparator();
  add(Lang("Laden...", "Load...", "Charger..."), 8)->setEnabled(!Active);
  add(Lang("Speichern...", "Save...", "Sauver..."), 7);
  add(Lang("Drucken...", "Print...", "Imprimer..."), 6);
  add(Lang("Zwischenablage", "Clipboard", "Presse-papiers"), 10);
  return m;
}

void TFPGraf::contextMenuEvent(QContextMenuEvent* e) {
  // popup returns at once, so the menu has to outlive this call; it is kept in menu_ and deleted
  // when the next one is built.
  delete menu_;
  menu_ = BuildMenu(this);
  menu_->popup(e->globalPos());
}

void TFPGraf::HotkeyActionDown(THotkey& h) {
  switch (h.Action) {
    case 1: ButtonClick(1); break;
    case 2: ButtonClick(2); break;
    case 3: ButtonClick(13); break;
    case 4: graf_->CopyToClipboard(); break;
    case 6: graf_->ZoomYIn(); break;
    case 7: graf_->ZoomYOut(); break;
    case 8: ZoomAll(); break;
    case 9: ZoomReset(); break;
    case 10: PageForward(); break;
    case 11: PageBack(); break;
    case 12: {
      QComboBox* cb = bar_->TB_Combo;
      // The step stops at the ends of the list and is refused while a run has the combo box
      // disabled.
      if (cb->isEnabled() && cb->currentIndex() < cb->count() - 1) SelectTimeBase(cb->currentIndex() + 1);
      break;
    }
    case 13: {
      QComboBox* cb = bar_->TB_Combo;
      if (cb->isEnabled() && cb->currentIndex() > 0) SelectTimeBase(cb->currentIndex() - 1);
      break;
    }
    default: break;
  }
}

// Printing is the one action tied to the release of the key; on key down, action 5 falls into the
// default case.
void TFPGraf::HotkeyActionUp(THotkey& h) {
  if (h.Action == 5) graf_->PrintDirect();
}

// ---- recorder file ---------------------------------------------------------------------------------

TGraphFileData TFPGraf::FileData() const {
  // Collects the settings, curves, samples and inscriptions by value, so the result no longer
  // depends on the channels once it is built.
  TGraphFileData d;
  d.TimeBaseIndex = TimebaseIndex;
  d.XLabel = graf_->XLabel->Caption();
  d.YLabel = graf_->YLabel->Caption();
  d.XMin = graf_->Raster->XMin;
  d.XMax = graf_->Raster->XMax;
  d.YMin = graf_->Raster->YMin;
  d.YMax = graf_->Raster->YMax;
  d.XMinLimit = graf_->XMinLimit;
  d.XMaxLimit = graf_->XMaxLimit;
  d.YMinLimit = graf_->YMinLimit;
  d.YMaxLimit = graf_->YMaxLimit;
  d.Headline = graf_->Headline;
  d.TimeMode = graf_->TimeMode();
  d.StartZeit = graf_->StartZeit();
  d.Comments = graf_->Comments;
  // Every channel is written, including empty ones, so the position in the file stays the channel
  // number on loading.
  for (int c = 0; c < kYtChannels; ++c) {
    TGraphFileChannel ch;
    const TKurve& k = *graf_->Kurven[static_cast<std::size_t>(c)];
    ch.Unit = k.Einheit;
    ch.Name = k.KurvenName;
    ch.Color = k.PenColor;
    const auto& src = Channels[static_cast<std::size_t>(c)];
    ch.Samples.reserve(src.size());
    for (const TGrafPoint& p : src) ch.Samples.push_back({p.x, p.y});
    d.Channels.push_back(std::move(ch));
  }
  for (const TKommentar* k : graf_->Raster->Inscriptions)
    d.Inscriptions.push_back({k->Caption(), k->LabelX, k->LabelY, k->PointX, k->PointY});
  return d;
}

bool TFPGraf::SaveGraphFile(const std::string& fileName, files::Links links) {
  const std::string text = WriteGraphFile(FileData());
  // A failed write is reported to the user here; the return value lets callers react without
  // showing a second message.
  if (!files::WriteAllAtomic(files::NativeSeparators(fileName), std::vector<std::uint8_t>(text.begin(), text.end()), links)) {
    ui::Ui().MessageBox(Hint, CannotWriteFileMessage(fileName), ui::Buttons::OK, ui::Icon::Error);
    return false;
  }
  return true;
}

bool TFPGraf::LoadGraphFile(const std::string& fileName) {
  const auto raw = files::ReadAll(files::NativeSeparators(fileName));
  if (!raw) {
    ui::Ui().MessageBox(Hint, Lang("Datei kann nicht gelesen werden: ", "Cannot read the file: ",
                                   "Impossible de lire le fichier : ") + fileName,
                        ui::Buttons::OK, ui::Icon::Error);
    return false;
  }
  TGraphFileData d;
  try {
    // The text is parsed completely before ApplyFileData touches the element, so an unreadable or
    // invalid file leaves the present recording as it was.
    d = ReadGraphFile(std::string_view(reinterpret_cast<const char*>(raw->data()), raw->size()));
  } catch (const GraphFileError& e) {
    ui::Ui().MessageBox(Hint, Lang("Keine gültige Schreiber-Datei (Zeile ", "Not a valid recorder file (line ",
                                   "Fichier d'enregistreur non valide (ligne ") + std::to_string(e.Line) + "): " +
                                  fileName,
                        ui::Buttons::OK, ui::Icon::Error);
    return false;
  }
  ApplyFileData(d);
  return true;
}

void TFPGraf::ApplyFileData(const TGraphFileData& d) {
  EnsureLayout();
  Clear();
  // An index outside 0 to 19 keeps the present time base.
  if (d.TimeBaseIndex >= 0 && d.TimeBaseIndex <= 19) TimebaseIndex = d.TimeBaseIndex;
  // This must come before the samples are added, because SetSampleInterval clears the channels
  // when no playback is on.
  ApplyTimeBase();
  graf_->XLabel->SetCaption(d.XLabel);
  graf_->YLabel->SetCaption(d.YLabel);
  graf_->XMinLimit = static_cast<double>(d.XMinLimit);
  graf_->XMaxLimit = static_cast<double>(d.XMaxLimit);
  graf_->YMinLimit = static_cast<double>(d.YMinLimit);
  graf_->YMaxLimit = static_cast<double>(d.YMaxLimit);
  graf_->Headline = d.Headline;
  // Time mode and start time are taken over from version 40 on; for lower versions the graph keeps
  // its present ones.
  if (d.Version > 39) {
    graf_->SetTimeMode(static_cast<TTimeMode>(d.TimeMode));
    graf_->SetStartZeit(d.StartZeit);
  }
  // The rebuild started by this zoom still finds empty channels; RasterChanged at the end comes
  // after the samples and inscriptions are in.
  graf_->SetZoom(static_cast<double>(d.XMin), static_cast<double>(d.XMax), static_cast<double>(d.YMin),
                 static_cast<double>(d.YMax));
  graf_->Comments = d.Comments;
  // Channels beyond the recorder's four have no curve; they are left out.
  for (std::size_t c = 0; c < d.Channels.size() && c < kYtChannels; ++c) {
    TKurve& k = *graf_->Kurven[c];
    k.Einheit = d.Channels[c].Unit;
    k.KurvenName = d.Channels[c].Name;
    k.PenColor = d.Channels[c].Color;
    // Loading uses the same path as recording, so a channel that reaches the sample limit triggers
    // OnStop here too.
    for (const TGraphFileSample& s : d.Channels[c].Samples) AddSample(static_cast<int>(c), s.x, s.y);
  }
  for (const TGraphFileInscription& i : d.Inscriptions) {
    // The inscription starts at 0, 0 as a placeholder; its label and anchor positions are then set
    // from the file.
    TKommentar* k = graf_->Raster->AddInscription(0, 0);
    k->SetCaption(i.Text);
    k->LabelX = i.LabelX;
    k->LabelY = i.LabelY;
    k->PointX = i.PointX;
    k->PointY = i.PointY;
  }
  graf_->RasterChanged();
}

std::vector<std::string> TFPGraf::CompileFiles() const {
  // An empty ImportFile means no file is needed, and the list is empty rather than holding an
  // empty name.
  return ImportFile.empty() ? std::vector<std::string>{} : std::vector<std::string>{ImportFile};
}
