/*
 * Shows eight digital channels of 100 samples each in a window, with trigger and clock controls, a
 * measuring cursor and a printout. Samples enter through StoreSample, one bit per channel, and
 * become visible on the traces once RefreshTraces asks for a repaint. Relayout sizes the two
 * halves of the window and Layout then places the traces inside the left one, so they have to run
 * in that order. Mouse events from the traces and from the bare area between them end in the same
 * three cursor methods, which move a line on an overlay. Preview and printer share DrawPrintout;
 * the offsets it works out while painting the preview are the ones PrintNow later prints with.
 */
#include "panel/instruments/Logikanalyser.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <cmath>

#include "core/Translator.h"
#include "panel/FP_Paint.h"
#include "panel/dialogs/PreviewDlg.h"
#include "panel/instruments/InstrumentGlyphs.h"
#include "panel/instruments/InstrumentPrint.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/qt/QtStrings.h"

namespace {

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
// NaN becomes 0 and large values are clamped first, because converting a double outside the int
// range is undefined.
int RoundEven(double v) {
  if (std::isnan(v)) return 0;
  if (v > 2e9) return 2000000000;
  if (v < -2e9) return -2000000000;
  return static_cast<int>(std::nearbyint(v));
}

constexpr int kToolsWidth = 122;
// With the groups hidden, this leaves just the column of 25 pixel wide buttons, which Relayout
// puts at x = 27 - 26 = 1.
constexpr int kToolsHiddenWidth = 27;

QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QComboBox* BlackCombo(QWidget* parent, const char* name, const char* hint, int x, int y, int w) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setToolTip(hint);
  c->setStyleSheet("QComboBox { background: black; color: aqua; }");
  c->setGeometry(x, y, w, 20);
  return c;
}

QToolButton* SpeedButton(QWidget* parent, const char* name, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  if (*hint) b->setToolTip(hint);
  b->setAutoRaise(true);
  // Without a focus policy, a click on the button leaves the keyboard focus where it was.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// The progress bar of a running capture: red up to the samples taken.
class ProgressBox : public QWidget {
 public:
  ProgressBox(TMyAnalyser& owner, QWidget* parent) : QWidget(parent), owner_(owner) { setObjectName("PaintBox1"); }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (owner_.Progress() <= 0) return;
    QPainter p(this);
    // Progress is a percentage. At a width of 62 and a progress of 50, right is 31 - 1 = 30, and
    // as QRect includes both corners the bar covers pixels 0 to 29.
    const int right = RoundEven(width() * owner_.Progress() / 100.0) - 1;
    p.fillRect(QRect(QPoint(0, 3), QPoint(right - 1, height() - 2)), QColor(255, 0, 0));
  }

 private:
  TMyAnalyser& owner_;
};

// The cursor line over the traces: it inverts what lies under it.
class CursorOverlay : public QWidget {
 public:
  CursorOverlay(TMyAnalyser& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    // The overlay covers the whole trace area, so mouse events have to pass through it to reach
    // the traces and PB_Display.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!owner_.CursorShown()) return;
    QPainter p(this);
    // The difference with white turns each colour channel v into 255 - v, so the line stands out
    // on dark and light ground alike. It depends on the traces having been painted beneath it.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(owner_.CursorX(), 0, owner_.CursorX(), height());
  }

 private:
  TMyAnalyser& owner_;
};

}  // namespace

// ---- trace -----------------------------------------------------------------------------------------

TKanalDisplay::TKanalDisplay(TMyAnalyser& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
  setGeometry(0, 0, 200, 20);
  // Without tracking, move events arrive only while a button is held, which is all that dragging
  // the cursor needs.
  setMouseTracking(false);
}

// Sample k ends at x(k) = k * W / 101, so a change between samples k and k + 1 is drawn as a
// vertical edge there. With W = 202, the edge after sample 50 stands at x = 100.
void TKanalDisplay::DrawTrace(Canvas& c) {
  const int H = height(), W = width();
  const double f = W / 101.0;
  auto x = [f](int k) { return RoundEven(k * f); };
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clWhite);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetColor(Colour);
  int y = Samples[1] == 1 ? 0 : H - 1;
  c.MoveTo(0, y);
  TPoint fillStart{0, 0};
  bool open = false;
  // A trace that starts high has no rising edge to open its first filled block, so the block is
  // opened here.
  if (Fill && Samples[1] == 1) {
    fillStart = {1, 1};
    open = true;
  }
  for (int k = 1; k <= 99; ++k) {
    if (Samples[k + 1] != Samples[k]) {
      if (Fill) {
        if (Samples[k + 1] == 1) {
          fillStart = {x(k) + 1, 1};
          open = true;
        } else if (open) {
          // A high block is filled when its falling edge is found, before that edge is drawn. The
          // pen position is saved and restored so that the next LineTo continues the trace from
          // its last point.
          const TPoint pos = c.PenPos();
          c.FillRect(TRect{fillStart.X, fillStart.Y, x(k), H});
          c.MoveTo(pos.X, pos.Y);
          open = false;
        }
      }
      c.LineTo(x(k), y);
      // Flipping between top and bottom is right only while samples are 0 or 1; StoreSample
      // guarantees this by masking each bit.
      y = y == 0 ? H - 1 : 0;
      c.LineTo(x(k), y);
    } else {
      c.LineTo(x(k), y);
    }
  }
  // A block that is still high at sample 100 meets no falling edge in the loop, so it is filled
  // here up to the trace's last point, x(99).
  if (Fill && Samples[100] == 1 && open) c.FillRect(TRect{fillStart.X, fillStart.Y, x(99), H});
}

// Draws in the trace's own coordinates and expects the caller to have moved the mapping's origin
// to the trace's corner. The clear brush keeps the frame from covering the background already
// printed; filled blocks are not printed.
void TKanalDisplay::PrintTrace(Canvas& c, bool bw) {
  const int H = height(), W = width();
  const double f = W / 101.0;
  c.Brush.SetStyle(bsClear);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetColor(bw ? clBlack : 0xC0C0C0);
  c.Rectangle(-1, -2, W - 2, H + 1);
  c.Pen.SetColor(bw ? clBlack : Colour);
  int y = Samples[1] == 1 ? 0 : H - 1;
  c.MoveTo(0, y);
  for (int k = 1; k <= 99; ++k) {
    const int xk = RoundEven(k * f);
    c.LineTo(xk, y);
    if (Samples[k + 1] != Samples[k]) {
      y = y == 0 ? H - 1 : 0;
      c.LineTo(xk, y);
    }
  }
}

void TKanalDisplay::paintEvent(QPaintEvent*) { PaintWidget(*this, [this](Canvas& c) { DrawTrace(c); }); }

void TKanalDisplay::mousePressEvent(QMouseEvent* e) {
  // Cursor positions count from the left edge of the trace area, so the trace's own x is added: 40
  // inside a trace at 60 becomes 100. Traces[0] can stand for each of them because Layout gives
  // all eight the same left edge.
  owner_.CursorDown(e->button(), e->position().toPoint().x() + owner_.Traces[0]->x());
}

void TKanalDisplay::mouseMoveEvent(QMouseEvent* e) { owner_.CursorMove(e->position().toPoint().x() + owner_.Traces[0]->x()); }

void TKanalDisplay::mouseReleaseEvent(QMouseEvent* e) { owner_.CursorUp(e->button()); }

void TKanalDisplay::mouseDoubleClickEvent(QMouseEvent* e) {
  if (owner_.OnDisplayDblClick) owner_.OnDisplayDblClick();
  // Accepting the event keeps it from travelling on to the parent widgets.
  e->accept();
}

// ---- label -------------------------------------------------------------------------------------------

TLabel_D::TLabel_D(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignTop);
  QFont f("Liberation Sans");
  f.setPixelSize(12);  // Arial, 9 points at 96 pixels per inch
  setFont(f);
}

std::string TLabel_D::Text() const { return OwnText(text()); }
void TLabel_D::SetText(const std::string& ansi) { setText(ToQ(ansi)); }

void TLabel_D::SetFontColour(TColor c) {
  // The colour is kept beside the palette because DrawPrintout reads it back through FontColour.
  colour_ = c;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, ToQColor(c));
  setPalette(p);
}

void TLabel_D::mouseDoubleClickEvent(QMouseEvent* e) {
  if (OnDblClick) OnDblClick();
  e->accept();
}

// ---- window ---------------------------------------------------------------------------------------------

const std::vector<std::string>& TMyAnalyser::SysClockItems() {
  // The order matters: SysClockDivider looks up its table by the position in this list, so a new
  // entry needs a divider at the same index.
  static const std::vector<std::string> items = {"Max",  "1/2 ",  "1/4",   "1/10",  "1/20",
                                                 "1/40", "1/100", "1/200", "1/400", "1/1000"};
  return items;
}

const std::vector<std::string>& TMyAnalyser::TimeBaseItems() {
  // TimeBaseTicks relies on these positions in the same way.
  static const std::vector<std::string> items = {"0.05 s", "0.1 s", "0.2 s", "0.5 s", "1 s", "2 s", "5 s"};
  return items;
}

// Controls come first, then traces and labels, then the overlay, and only then the property
// setters. FillTriggerList reads the labels and SetToolsVisible runs Layout, which moves the
// traces, so neither may be called earlier.
TMyAnalyser::TMyAnalyser(QWidget* parent) : QWidget(parent) {
  setObjectName("MyAnalyser");
  setWindowTitle("Logikanalyser");
  setMinimumSize(300, 165);

  P_Display = new QWidget(this);
  P_Display->setObjectName("P_Display");
  P_Display->setAutoFillBackground(true);
  PB_Display = new QWidget(P_Display);
  PB_Display->setObjectName("PB_Display");
  // PB_Display is a plain QWidget with no handlers of its own; the filter turns its mouse events
  // into cursor calls.
  PB_Display->installEventFilter(this);

  Panel2 = new QWidget(this);
  Panel2->setObjectName("Panel2");
  // The tool panel keeps the look of a window's controls, whatever colour the panel has.
  Panel2->setAutoFillBackground(true);
  {
    QPalette p = Panel2->palette();
    p.setColor(QPalette::Window, QColor(240, 240, 240));
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Button, QColor(240, 240, 240));
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    Panel2->setPalette(p);
  }
  TriggerGroup = new QGroupBox("Trigger", Panel2);
  TriggerGroup->setObjectName("TriggerGroup");
  TriggerGroup->setGeometry(4, 2, 77, 79);
  TriggerBtn = SpeedButton(TriggerGroup, "TriggerBtn", "Trigger pos./neg.");
  TriggerBtn->setGeometry(49, 13, 18, 18);
  P_Color = new QWidget(TriggerGroup);
  P_Color->setObjectName("P_Color");
  P_Color->setGeometry(6, 16, 14, 14);
  P_Color->setAutoFillBackground(true);
  P_Fortschritt = new QFrame(TriggerGroup);
  P_Fortschritt->setObjectName("P_Fortschritt");
  static_cast<QFrame*>(P_Fortschritt)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  P_Fortschritt->setGeometry(5, 35, 64, 11);
  P_Fortschritt->setAutoFillBackground(true);
  {
    QPalette p = P_Fortschritt->palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    P_Fortschritt->setPalette(p);
  }
  PaintBox1 = new ProgressBox(*this, P_Fortschritt);
  PaintBox1->setGeometry(1, 1, 62, 9);
  TriggerCombo = BlackCombo(TriggerGroup, "TriggerCombo", "Trigger", 4, 52, 66);
  // Three fixed entries and eight channels make eleven, so the list opens without scrolling.
  TriggerCombo->setMaxVisibleItems(11);

  TimebaseGroup = new QGroupBox("Timebase", Panel2);
  TimebaseGroup->setObjectName("TimebaseGroup");
  TimebaseGroup->setGeometry(4, 84, 115, 78);
  CB_Systemtakt = BlackCombo(TimebaseGroup, "CB_Systemtakt", "System clock", 4, 16, 67);
  for (const std::string& t : SysClockItems()) CB_Systemtakt->addItem(ToQ(t));
  CB_TimeBase = BlackCombo(TimebaseGroup, "CB_TimeBase", "Timer clock", 4, 39, 67);
  for (const std::string& t : TimeBaseItems()) CB_TimeBase->addItem(ToQ(t));
  CB_TimeBase->setEnabled(false);
  QFont arial("Liberation Sans");
  arial.setPixelSize(11);
  auto radio = [&](const char* name, const char* text, int x, int y) {
    auto* rb = new QRadioButton(text, TimebaseGroup);
    rb->setObjectName(name);
    // RadioClicked keeps the buttons exclusive instead of Qt. An auto-exclusive button that is
    // checked would refuse setChecked(false), which SetRadio needs.
    rb->setAutoExclusive(false);
    rb->setFont(arial);
    rb->setGeometry(x, y, 42, 17);
    connect(rb, &QRadioButton::clicked, this, [this, rb](bool checked) { RadioClicked(rb, checked); });
    return rb;
  };
  RB_System = radio("RB_System", "Sys", 73, 19);
  RB_Time = radio("RB_Time", "Time", 72, 39);
  RB_Ext = radio("RB_Ext", "Ext", 72, 58);
  // setChecked does not emit clicked, so no click handler runs here; the enabled states of the two
  // combo boxes already fit this choice.
  RB_System->setChecked(true);

  ToolBtn = SpeedButton(Panel2, "ToolBtn", "");
  PrintBtn = SpeedButton(Panel2, "PrintBtn", "Print");
  PrintBtn->setIcon(glyphs::Printer());
  SB_Start = SpeedButton(Panel2, "SB_Start", "Start");
  SB_Start->setIcon(glyphs::Start());
  // The literal is split after \xE4 because the c that follows is a hex digit and would be read as
  // part of the escape.
  cb_Fill = new QCheckBox(ToQ("Fl\xE4" "chen &f\xFCllen"), Panel2);
  cb_Fill->setObjectName("cb_Fill");
  cb_Fill->setGeometry(12, 144, 97, 17);
  cb_Fill->hide();

  connect(TriggerBtn, &QToolButton::clicked, this, [this] { TriggerBtnClick(); });
  connect(ToolBtn, &QToolButton::clicked, this, [this] { ToolBtnClick(); });
  connect(PrintBtn, &QToolButton::clicked, this, [this] { PrintBtnClick(); });
  connect(SB_Start, &QToolButton::clicked, this, [this] { SB_StartClick(); });
  // activated reports choices made by the user, not changes made by code, which go through
  // SetTriggerIndex.
  connect(TriggerCombo, &QComboBox::activated, this, [this] { TriggerComboChange(); });
  connect(cb_Fill, &QCheckBox::toggled, this, [this](bool on) { SetFill(on); });

  // FormCreate.
  Localize();
  resize(470, 310);
  TraceHeight = 20;
  TraceWidth = 200;
  for (int i = 0; i < 8; ++i) {
    Traces[i] = new TKanalDisplay(*this, P_Display);
    Traces[i]->setGeometry(60, 12 + 36 * i, 200, 20);
    Labels[i] = new TLabel_D(P_Display);
    Labels[i]->FontChange = false;
    Labels[i]->setGeometry(2, 12 + 36 * i, 50, 20);
    Labels[i]->SetText("Data " + std::to_string(i));
  }
  // A child created later lies above its siblings, so the overlay starts on top of the traces.
  cursorOverlay_ = new CursorOverlay(*this, P_Display);
  cursorShown_ = false;
  {
    const QSignalBlocker b1(CB_TimeBase), b2(CB_Systemtakt);
    CB_TimeBase->setCurrentIndex(0);
    CB_Systemtakt->setCurrentIndex(0);
  }
  FillTriggerList();
  SetTriggerIndex(0);
  ZoomFactor = 0.5;
  PrintOffsetX = PrintOffsetY = 0;
  ZoomPosition = 120;
  Centre = true;
  PrinterIndex = -1;
  SetTriggerPositiv(true);
  SetToolsVisible(true);
  SetAufnahme(false);
  SetDisplayColour(0);
}

TMyAnalyser::~TMyAnalyser() = default;

void TMyAnalyser::Localize() {
  // Any other language index leaves the title as the constructor set it.
  if (LanguageIndex == 1) setWindowTitle("Logic analyser");
  else if (LanguageIndex == 2) setWindowTitle("Analyseur logique");
}

void TMyAnalyser::SetDisplayColour(TColor c) {
  displayColour_ = c;
  QPalette p = P_Display->palette();
  p.setColor(QPalette::Window, ToQColor(c));
  P_Display->setPalette(p);
}

// ---- properties ---------------------------------------------------------------------------------------

void TMyAnalyser::SetAufnahme(bool on) {
  aufnahme_ = on;
  QPalette p = P_Color->palette();
  p.setColor(QPalette::Window, on ? QColor(255, 0, 0) : QColor(192, 192, 192));
  P_Color->setPalette(p);
  // Ending a capture also empties the bar, since ProgressBox draws nothing at 0. Starting one
  // leaves the progress alone until StoreSample moves it.
  if (!on) {
    progress_ = 0;
    PaintBox1->update();
  }
}

void TMyAnalyser::SetTriggerPositiv(bool on) {
  triggerPositiv_ = on;
  UpdateGlyphs();
}

// The flag has to be set first, because Relayout takes the panel width from it; Layout follows
// because it reads the display size Relayout has just set.
void TMyAnalyser::SetToolsVisible(bool on) {
  toolsVisible_ = on;
  TriggerGroup->setVisible(on);
  TimebaseGroup->setVisible(on);
  UpdateGlyphs();
  Relayout();
  Layout();
}

int TMyAnalyser::TriggerIndex() const { return TriggerCombo->currentIndex(); }

// An index outside the list clears the selection: with 11 entries, 11 becomes -1. The start button
// is shown for entry 0, the manual trigger, and hidden for the others. Signals are blocked so that
// listeners do not take this for a user's choice.
void TMyAnalyser::SetTriggerIndex(int index) {
  {
    const QSignalBlocker block(TriggerCombo);
    TriggerCombo->setCurrentIndex(index >= 0 && index < TriggerCombo->count() ? index : -1);
  }
  SB_Start->setVisible(index == 0);
}

// The combo box already holds the new index; the call is there to show or hide the start button.
void TMyAnalyser::TriggerComboChange() { SetTriggerIndex(TriggerCombo->currentIndex()); }

void TMyAnalyser::UpdateGlyphs() {
  TriggerBtn->setIcon(triggerPositiv_ ? glyphs::RisingEdge() : glyphs::FallingEdge());
  ToolBtn->setIcon(toolsVisible_ ? glyphs::ToolsHide() : glyphs::ToolsShow());
}

// ---- radio buttons --------------------------------------------------------------------------------------

void TMyAnalyser::SetRadio(QRadioButton* rb, bool on) {
  // Unchecking selects no other button, so all three can end up unchecked.
  if (!on) {
    rb->setChecked(false);
    return;
  }
  // Returning early for a button that is already checked matters, since its click handler would
  // end a running capture.
  if (rb->isChecked()) return;
  rb->setChecked(true);
  RadioClicked(rb, true);
}

// nowChecked is the state after the click. Because the buttons are not auto-exclusive, clicking
// the checked one turns it off, and it has to be turned on again here.
void TMyAnalyser::RadioClicked(QRadioButton* rb, bool nowChecked) {
  if (!nowChecked) {
    // A click on the checked button leaves it checked and changes nothing.
    rb->setChecked(true);
    return;
  }
  for (QRadioButton* other : {RB_System, RB_Time, RB_Ext})
    if (other != rb) other->setChecked(false);
  if (rb == RB_System) RB_SystemClick();
  else if (rb == RB_Time) RB_TimeClick();
  else RB_ExtClick();
}

// Each of the three clock handlers enables just the combo box that belongs to its source and ends
// the capture, so samples taken with different clocks do not mix in one run.
void TMyAnalyser::RB_SystemClick() {
  CB_Systemtakt->setEnabled(true);
  CB_TimeBase->setEnabled(false);
  SetAufnahme(false);
}

void TMyAnalyser::RB_TimeClick() {
  CB_Systemtakt->setEnabled(false);
  CB_TimeBase->setEnabled(true);
  SetAufnahme(false);
}

// An external clock has no rate to choose, so both combo boxes are disabled.
void TMyAnalyser::RB_ExtClick() {
  CB_Systemtakt->setEnabled(false);
  CB_TimeBase->setEnabled(false);
  SetAufnahme(false);
}

// ---- layout -----------------------------------------------------------------------------------------------

void TMyAnalyser::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Relayout();
  // While the window is hidden the traces are left alone; showEvent places them before they are
  // seen.
  if (isVisible()) Layout();
}

void TMyAnalyser::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Layout();
}

// Refusing the event keeps the window open when the user or close() tries to close it.
void TMyAnalyser::closeEvent(QCloseEvent* e) { e->ignore(); }

// At a width of 470 with the tools shown, the panel takes x = 348 to 469 and the display the 348
// pixels before it. A window narrower than the panel gives the display width 0, not a negative
// one.
void TMyAnalyser::Relayout() {
  const int tw = toolsVisible_ ? kToolsWidth : kToolsHiddenWidth;
  Panel2->setGeometry(width() - tw, 0, tw, height());
  ToolBtn->setGeometry(tw - 26, 1, 25, 22);
  PrintBtn->setGeometry(tw - 26, 23, 25, 22);
  SB_Start->setGeometry(tw - 26, 45, 25, 22);
  P_Display->setGeometry(0, 0, std::max(width() - tw, 0), height());
  PB_Display->setGeometry(0, 0, P_Display->width(), P_Display->height());
  // The overlay does not exist yet if this runs before the constructor has created it.
  cursorOverlay_ ? cursorOverlay_->setGeometry(PB_Display->geometry()) : void();
}

// Eight rows of one and a half trace heights make twelve, hence the division by 12. At H = 310, h
// is 298 / 12 = 24 and the step 36, so the last trace starts at 12 + 7 * 36 = 264 and ends at 288.
void TMyAnalyser::Layout() {
  const int H = PB_Display->height(), W = PB_Display->width();
  const int h = (H - 12) / 12, w = W - 60;
  // These keep the computed values, which can be negative in a very small window; the geometry
  // below is clamped to 0.
  TraceHeight = h;
  TraceWidth = w;
  // Eight rows of any height a window can have stay far inside an int.
  const int step = std::min(RoundEven(15.0 * h / 10), 1 << 26);
  for (int i = 0; i < 8; ++i) {
    const int top = 12 + i * step;
    Traces[i]->setGeometry(60, top, std::max(w, 0), std::max(h, 0));
    Labels[i]->setGeometry(2, top + h / 2 - 4, 50, 20);
  }
  if (cursorOverlay_) {
    cursorOverlay_->setGeometry(PB_Display->geometry());
    // The overlay has to stay above the traces, or the cursor would have nothing beneath it to
    // invert.
    cursorOverlay_->raise();
  }
}

// ---- samples ------------------------------------------------------------------------------------------------

void TMyAnalyser::StoreSample(int index, int bits) {
  // Index 0 to 99 goes to Samples[1] to [100], and anything else is dropped. Bit i belongs to
  // channel i: index 4 with bits 5 sets Samples[5] to 1 in channels 0 and 2 and to 0 in the rest.
  // With 100 samples in a run, index + 1 is also the percentage done. The traces are not repainted
  // here.
  if (index < 0 || index > 99) return;
  for (int i = 0; i < 8; ++i) Traces[i]->Samples[index + 1] = static_cast<std::uint8_t>((bits >> i) & 1);
  progress_ = index + 1;
  PaintBox1->update();
}

void TMyAnalyser::RefreshTraces() {
  for (TKanalDisplay* t : Traces) t->update();
  cursorOverlay_->update();
}

// Each entry is one less than the ratio shown in the list: "1/10" gives 9 and "Max" gives 0.
// Without a valid selection the result is 0 too.
int TMyAnalyser::SysClockDivider() const {
  static const int d[10] = {0, 1, 3, 9, 19, 39, 99, 199, 399, 999};
  const int i = CB_Systemtakt->currentIndex();
  return i >= 0 && i < 10 ? d[i] : 0;
}

// Counts units of 0.05 s: "0.5 s" gives 10 and "5 s" gives 100. Without a valid selection the
// result is 1.
int TMyAnalyser::TimeBaseTicks() const {
  static const int t[7] = {1, 2, 4, 10, 20, 40, 100};
  const int i = CB_TimeBase->currentIndex();
  return i >= 0 && i < 7 ? t[i] : 1;
}

// Channel i lands at index 3 + i, after the three fixed entries. The texts are copied from the
// labels, so the list has to be filled again after a label changes.
void TMyAnalyser::FillTriggerList() {
  const int index = TriggerCombo->currentIndex();
  const QSignalBlocker block(TriggerCombo);
  TriggerCombo->clear();
  static const std::string fixed[3][3] = {
      {"Manuell", "Manual", "Manuel"}, {"Schleife", "Loop", "Boucle"}, {"Extern", "External", "Externe"}};
  for (const auto& f : fixed) TriggerCombo->addItem(ToQ(ByLanguage(f)));
  for (TLabel_D* l : Labels) TriggerCombo->addItem(l->text());
  // Adding the first item to an empty combo box selects it, so the earlier position is put back;
  // on the first call that is -1, no selection.
  TriggerCombo->setCurrentIndex(index);
}

void TMyAnalyser::SetFill(bool on) {
  for (TKanalDisplay* t : Traces) {
    t->Fill = on;
    t->update();
  }
}

// ---- cursor ---------------------------------------------------------------------------------------------------

void TMyAnalyser::DrawCursor(int x) {
  // The cursor cannot enter the label column: with traces at 60, an x of 20 becomes 60. There is
  // no limit on the right.
  cursorX_ = std::max(x, Traces[0]->x());
  cursorOverlay_->update();
}

void TMyAnalyser::CursorDown(Qt::MouseButton b, int x) {
  // The left button is left out, so a plain click neither shows the cursor nor raises the window.
  if (b != Qt::RightButton && b != Qt::MiddleButton) return;
  raise();
  activateWindow();
  setFocus();
  cursorShown_ = true;
  DrawCursor(x);
}

void TMyAnalyser::CursorMove(int x) {
  // Moves count only between a press that showed the cursor and its release.
  if (cursorShown_) DrawCursor(x);
}

void TMyAnalyser::CursorUp(Qt::MouseButton b) {
  if ((b == Qt::RightButton || b == Qt::MiddleButton) && cursorShown_) {
    cursorShown_ = false;
    cursorOverlay_->update();
  }
}

// PB_Display sits at the origin of the trace area, so its x needs no shift, unlike that of a
// trace. Returning true ends the handling of the event here.
bool TMyAnalyser::eventFilter(QObject* o, QEvent* e) {
  if (o == PB_Display) {
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        CursorDown(m->button(), m->position().toPoint().x());
        return true;
      }
      case QEvent::MouseMove:
        CursorMove(static_cast<QMouseEvent*>(e)->position().toPoint().x());
        return true;
      case QEvent::MouseButtonRelease:
        CursorUp(static_cast<QMouseEvent*>(e)->button());
        return true;
      case QEvent::MouseButtonDblClick:
        if (OnDisplayDblClick) OnDisplayDblClick();
        return true;
      default: break;
    }
  }
  return QWidget::eventFilter(o, e);
}

// ---- printing -----------------------------------------------------------------------------------------------------

void TMyAnalyser::DrawPrintout(Canvas& c, bool bw, bool background) {
  // Window sizes divide the page sizes below, so they are kept at 1 or more.
  const int FW = std::max(width(), 1), FH = std::max(height(), 1);
  const int Wd = PB_Display->width(), Hd = PB_Display->height(), Ld = P_Display->x();
  const int n = static_cast<int>(Comments.size());
  const double z = ZoomFactor;
  double s = 0;
  int x0 = 0, y0 = 0;
  // Printing is tested first because the preview dialog still exists, and preview_ may still point
  // to it, while PrintNow runs.
  if (printing_) {
    const double PW = pageWidth_, PH = pageHeight_;
    // The tighter direction sets the scale. A window of 470 by 310 on a page of 760 by 1100 gives
    // 760 / 470 = 1.62, which zoom 0.5 halves to 0.81. When the height decides, 10 units are set
    // aside for each comment line.
    s = PW / FW >= PH / FH ? PH / (FH + 10.0 * n) * z : PW / FW * z;
    x0 = PrintOffsetX;
    y0 = PrintOffsetY;
  } else if (preview_) {
    const int PBW = preview_->PaintBox()->width(), PBH = preview_->PaintBox()->height();
    s = static_cast<double>(PBH) / FH <= static_cast<double>(PBW) / FW ? PBH / (FH + 12.0 + 10.0 * n) * z : PBW * z / FW;
    // The sheet is cleared before the scale is tested, so even a zero scale leaves a blank page
    // and not the previous picture.
    c.Pen.SetColor(clWhite);
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(clWhite);
    c.Rectangle(0, 0, PBW, PBH);
    // A zero scale (a zoom factor never computed) draws nothing rather than dividing by it.
    if (!(s > 0)) return;
    // The preview offset is in pixels of the paint box, while x0 and y0 are in window units: 40
    // pixels at scale 0.5 are 80 units.
    x0 = RoundEven(preview_->PreviewOffset.x() / s);
    y0 = RoundEven(preview_->PreviewOffset.y() / s);
    if (preview_->CB_Mitte->isChecked()) {
      // Half the box in window units less half the trace area. A box 400 wide, a scale of 0.5 and
      // an area 348 wide give 400 - 174 = 226, stored back as 113 pixels so the offset matches
      // what is shown.
      x0 = RoundEven(PBW / (2 * s) - Wd / 2.0);
      y0 = RoundEven(PBH / (2 * s) - Hd / 2.0);
      preview_->PreviewOffset = QPoint(RoundEven(x0 * s), RoundEven(y0 * s));
    }
    // Kept in window units, so the printer can use the same position at its own scale.
    PrintOffsetX = x0;
    PrintOffsetY = y0;
  }
  // This also ends a call made with neither a print job nor a preview, where s is still 0.
  if (!(s > 0) || !std::isfinite(s)) return;
  TMapping map;
  // The negative origin moves logical 0 to x0 units from the edge, and 100 units cover 100 * s
  // device pixels. The extents are whole numbers, so the scale is held to hundredths: 0.808
  // becomes 81 / 100.
  map.WindowOrg = {-x0, -y0};
  map.WindowExt = {100, 100};
  map.ViewportExt = {RoundEven(100 * s), RoundEven(100 * s)};
  c.SetMapping(map);
  // Headline, shrunk to the trace area's width.
  c.Font.SetName("Arial");
  c.Font.SetHeight(12);
  c.Font.SetStyle(fsBold);
  c.Font.SetColor(clBlack);
  c.Brush.SetStyle(bsClear);
  int tw = c.TextExtent(Headline).cx;
  if (tw > Wd && tw > 0) {
    // A headline of 696 units over an area of 348 drops from height 12 to 6, and is measured again
    // because the centring needs the new width.
    c.Font.SetHeight(c.Font.Height() * Wd / tw);
    tw = c.TextExtent(Headline).cx;
  }
  c.TextOut(Ld + (Wd - tw) / 2, -RoundEven(1.5 * c.Font.Height()), Headline);
  // Comment lines: the widest one sets the font of them all.
  c.Font.SetHeight(10);
  c.Font.SetStyle(0);
  for (const std::string& l : Comments) {
    const int w = c.TextExtent(l).cx;
    // Later lines are measured with the font already reduced, so the height only goes down and
    // ends small enough for the widest line.
    if (w > Wd && w > 0) c.Font.SetHeight(c.Font.Height() * Wd / w);
  }
  for (int i = 0; i < n; ++i) c.TextOut(Ld, Hd + c.Font.Height() * (i + 1), Comments[static_cast<std::size_t>(i)]);
  // Trace area.
  c.Pen.SetColor(clBlack);
  c.Pen.SetStyle(psSolid);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clWhite);
  // Without the background option the area stays white; in black and white, grey stands in for the
  // display colour.
  if (background) c.Brush.SetColor(bw ? 0xC0C0C0 : displayColour_);
  c.Rectangle(0, 0, Wd, Hd);
  c.Font.SetName("Arial");
  c.Font.SetHeight(12);
  for (int i = 0; i < 8; ++i) {
    TMapping m = map;
    // Moving the origin by the trace's position lets PrintTrace and the label below draw from 0,
    // 0. Each pass starts again from map, so the shifts do not add up.
    m.WindowOrg = {-x0 - Traces[i]->x(), -y0 - Traces[i]->y()};
    c.SetMapping(m);
    Traces[i]->PrintTrace(c, bw);
    c.Brush.SetStyle(bsClear);
    const std::string name = Labels[i]->Text();
    // Label colours are chosen against the display colour, so they are used only when that colour
    // is printed behind them.
    c.Font.SetColor(background && !bw ? Labels[i]->FontColour() : clBlack);
    // Right-aligns the name 10 units before the trace: a name 35 units wide starts at -45.
    c.TextOut(-c.TextExtent(name).cx - 10, 0, name);
    c.Brush.SetStyle(bsSolid);
  }
  c.ResetMapping();
}

void TMyAnalyser::PaintPreview(TPreviewDlg& d) {
  Canvas* c = d.PaintCanvas();
  if (!c) return;
  // DrawPrintout reads the paint box, the offset and the centre box through this pointer, so it
  // has to be set before the call.
  preview_ = &d;
  DrawPrintout(*c, d.CB_SW->isChecked(), d.cb_Hintergrund->isChecked());
}

void TMyAnalyser::TakePreviewTexts(TPreviewDlg& d) { instrument_print::TakeTexts(d, Headline, Comments); }

void TMyAnalyser::UpdateZoom(TPreviewDlg& d) { ZoomFactor = instrument_print::ZoomOfPosition(d.ZoomScroller->value()); }

void TMyAnalyser::PrintBtnClick() {
  // The braces fill PreviewState by position with references to this window's members. Several
  // neighbours have the same type, so a swapped pair would compile and mix up settings; keep the
  // order of the struct.
  instrument_print::RunInstrumentPreview(
      this,
      {PrinterIndex, Orientation, Centre, BlackWhite, PrintBackground, ZoomPosition, PreviewOffsetX, PreviewOffsetY, Headline,
       Comments, ZoomFactor, PrintOffsetX, PrintOffsetY},
      preview_, [this](TPreviewDlg& p) { PaintPreview(p); }, [this](TPreviewDlg& p) { UpdateZoom(p); }, [this] { PrintNow(); });
}

void TMyAnalyser::PrintNow() {
  instrument_print::Job job(PrinterIndex, Orientation, "Plot");
  if (!job.Ok()) return;
  // The flag makes DrawPrintout take the page size and the stored offsets instead of the dialog's,
  // and must be cleared afterwards or the next preview would be drawn with the printer's scale.
  printing_ = true;
  pageWidth_ = job.PageWidth;
  pageHeight_ = job.PageHeight;
  DrawPrintout(job.C(), BlackWhite, PrintBackground);
  printing_ = false;
}
