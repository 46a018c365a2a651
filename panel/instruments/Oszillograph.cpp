#include "panel/instruments/Oszillograph.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QCheckBox>
#include <QToolButton>
#include <cmath>

#include "core/Props.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "panel/FP_Paint.h"
#include "panel/dialogs/PreviewDlg.h"
#include "panel/instruments/InstrumentGlyphs.h"
#include "panel/instruments/InstrumentPrint.h"
#include "platform/Ansi.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"

namespace {

int RoundEven(double v) {
  if (std::isnan(v)) return 0;
  if (v > 2e9) return 2000000000;
  if (v < -2e9) return -2000000000;
  return static_cast<int>(std::nearbyint(v));
}

constexpr int kToolsWidth = 112;
constexpr int kToolsHiddenWidth = 27;

QComboBox* BlackCombo(QWidget* parent, const char* name, const char* hint) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setToolTip(hint);
  c->setStyleSheet("QComboBox { background: black; color: aqua; }");
  return c;
}

// One of three UTF-8 texts (German, English, French) by the chosen language.
const char* L3(const char* de, const char* en, const char* fr) { return LanguageIndex == 1 ? en : LanguageIndex == 2 ? fr : de; }

QToolButton* SpeedButton(QWidget* parent, const char* name, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  if (*hint) b->setToolTip(hint);
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

// ---- display ----------------------------------------------------------------------------------

TScopeDisplay::TScopeDisplay(TOscillograph& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
  setObjectName("PB_Display");
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TScopeDisplay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, owner_.image_);
}

void TScopeDisplay::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  owner_.DisplayResized();
}

void TScopeDisplay::mouseDoubleClickEvent(QMouseEvent* e) {
  if (OnDblClick) OnDblClick();
  e->accept();
}

// ---- window -------------------------------------------------------------------------------------

const std::vector<std::string>& TOscillograph::TimeBaseItems() {
  static const std::vector<std::string> items = {"1 ms",   "2 ms", "5 ms", "10 ms", "20 ms", "50 ms", "100 ms",
                                                 "200 ms", "500 ms", "1 s", "2 s",   "5 s",   "10 s"};
  return items;
}

const std::vector<std::string>& TOscillograph::RangeItems() {
  static const std::vector<std::string> items = [] {
    std::vector<std::string> v;
    static const char* const units[] = {"\xB5V", "mV", "V", "kV"};
    static const char* const steps[] = {"1", "2", "5", "10", "20", "50", "100", "200", "500"};
    for (int u = 0; u < 4; ++u)
      for (int s = 0; s < 9; ++s) {
        if (u == 3 && s > 6) break;
        v.push_back(std::string(steps[s]) + " " + units[u]);
      }
    return v;
  }();
  return items;
}

TOscillograph::TOscillograph(QWidget* parent) : QWidget(parent) {
  setObjectName("Oscillograph");
  setAttribute(Qt::WA_DeleteOnClose, false);
  static const std::string captions[3] = {"Oszillogramm", "Oscillograph", "Oscillogramme"};
  setWindowTitle(ToQ(ByLanguage(captions)));
  setMinimumSize(300, 165);

  P_Display = new QWidget(this);
  P_Display->setObjectName("P_Display");
  P_Display->setAutoFillBackground(true);
  PB_Display = new TScopeDisplay(*this, P_Display);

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
  ToolBtn = SpeedButton(Panel2, "ToolBtn", "");
  PrintBtn = SpeedButton(Panel2, "PrintBtn", L3("Drucken", "Print", "Imprimer"));
  PrintBtn->setIcon(glyphs::Printer());
  SB_Start = SpeedButton(Panel2, "SB_Start", L3("Trigger", "Trigger", "Déclenchement"));
  SB_Start->setIcon(glyphs::Start());
  ToolBtn->setGeometry(kToolsWidth - 27, 1, 25, 22);
  PrintBtn->setGeometry(kToolsWidth - 27, 23, 25, 22);
  SB_Start->setGeometry(kToolsWidth - 27, 45, 25, 22);

  TriggerGroup = new QGroupBox(L3("Trigger", "Trigger", "Déclench."), Panel2);
  TriggerGroup->setObjectName("TriggerGroup");
  TriggerGroup->setGeometry(2, 2, 80, 76);
  P_Color = new QWidget(TriggerGroup);
  P_Color->setObjectName("P_Color");
  P_Color->setGeometry(6, 18, 14, 14);
  P_Color->setAutoFillBackground(true);
  SchwelleBtn = SpeedButton(TriggerGroup, "SchwelleBtn", L3("Trigger Volt", "Trigger Volt", "Seuil de déclenchement"));
  SchwelleBtn->setIcon(glyphs::Threshold());
  SchwelleBtn->setGeometry(26, 15, 20, 20);
  TriggerBtn = SpeedButton(TriggerGroup, "TriggerBtn", L3("Trigger pos./neg.", "Trigger pos./neg.", "Déclenchement pos./nég."));
  TriggerBtn->setGeometry(50, 15, 20, 20);
  TriggerCombo = BlackCombo(TriggerGroup, "TriggerCombo", L3("Trigger", "Trigger", "Déclenchement"));
  TriggerCombo->setGeometry(4, 44, 72, 22);
  for (const char* t : {"OFF", "MAN", "A", "B", "TRG"}) TriggerCombo->addItem(t);

  TimebaseGroup = new QGroupBox(L3("Time/Div", "Time/Div", "Temps/div"), Panel2);
  TimebaseGroup->setObjectName("TimebaseGroup");
  TimebaseGroup->setGeometry(2, 80, 108, 44);
  CB_TimeBase = BlackCombo(TimebaseGroup, "CB_TimeBase", L3("Zeitbasis", "Timebase", "Base de temps"));
  CB_TimeBase->setGeometry(4, 17, 100, 22);
  for (const std::string& t : TimeBaseItems()) CB_TimeBase->addItem(ToQ(t));

  RangeGroup = new QGroupBox(L3("V/Div", "V/Div", "V/div"), Panel2);
  RangeGroup->setObjectName("RangeGroup");
  RangeGroup->setGeometry(2, 126, 108, 66);
  RangeACombo = BlackCombo(RangeGroup, "RangeACombo", L3("Kanal A", "Channel A", "Canal A"));
  RangeACombo->setGeometry(4, 17, 100, 22);
  RangeBCombo = BlackCombo(RangeGroup, "RangeBCombo", L3("Kanal B", "Channel B", "Canal B"));
  RangeBCombo->setGeometry(4, 41, 100, 22);
  for (const std::string& t : RangeItems()) {
    RangeACombo->addItem(ToQ(t));
    RangeBCombo->addItem(ToQ(t));
  }

  // Only the user's choices run the change handlers; code that sets an index calls them itself.
  connect(ToolBtn, &QToolButton::clicked, this, [this] { ToolBtnClick(); });
  connect(PrintBtn, &QToolButton::clicked, this, [this] { PrintBtnClick(); });
  connect(SB_Start, &QToolButton::clicked, this, [this] { SB_StartClick(); });
  connect(SchwelleBtn, &QToolButton::clicked, this, [this] { SchwelleBtnClick(); });
  connect(TriggerBtn, &QToolButton::clicked, this, [this] { TriggerBtnClick(); });
  connect(TriggerCombo, &QComboBox::activated, this, [this] { TriggerComboChange(); });
  connect(CB_TimeBase, &QComboBox::activated, this, [this] { CB_TimeBaseChange(); });
  connect(RangeACombo, &QComboBox::activated, this, [this] { RangeAComboChange(); });
  connect(RangeBCombo, &QComboBox::activated, this, [this] { RangeBComboChange(); });

  // FormCreate.
  rangeA_ = 10.0;
  rangeB_ = 10.0;
  resize(470, 310);
  CB_TimeBase->setCurrentIndex(0);
  TriggerCombo->setCurrentIndex(0);
  ZoomFactor = 1.0;
  OriginX = OriginY = 0;
  SetTriggerPositiv(true);
  toolsVisible_ = true;
  SetAufnahme(false);
  SetTriggerIndex(0);
  SetFarbStil(fsBlue);
  UpdateGlyphs();
  Relayout();
}

TOscillograph::~TOscillograph() = default;

// ---- properties -----------------------------------------------------------------------------

void TOscillograph::SetAufnahme(bool on) {
  aufnahme_ = on;
  QPalette p = P_Color->palette();
  p.setColor(QPalette::Window, on ? QColor(255, 0, 0) : QColor(192, 192, 192));
  P_Color->setPalette(p);
}

void TOscillograph::SetTriggerPositiv(bool on) {
  triggerPositiv_ = on;
  UpdateGlyphs();
}

void TOscillograph::SetToolsVisible(bool on) {
  toolsVisible_ = on;
  TriggerGroup->setVisible(on);
  TimebaseGroup->setVisible(on);
  RangeGroup->setVisible(on);
  UpdateGlyphs();
  Relayout();
}

int TOscillograph::TriggerIndex() const { return TriggerCombo->currentIndex(); }

void TOscillograph::SetTriggerIndex(int index) {
  TriggerCombo->setCurrentIndex(index >= 0 && index < TriggerCombo->count() ? index : -1);
  SB_Start->setVisible(index == 1);
}

void TOscillograph::SetRangeA(double v) {
  rangeA_ = v;
  RepaintDisplay();
}

void TOscillograph::SetRangeB(double v) {
  rangeB_ = v;
  RepaintDisplay();
}

void TOscillograph::SetFarbStil(TFarbStil s) {
  farbStil_ = s < fsBlue || s > fsYellow ? fsBlue : s;
  QPalette p = P_Display->palette();
  const TColor bg = BackgroundColour(farbStil_);
  p.setColor(QPalette::Window, QColor(GetRValue(bg), GetGValue(bg), GetBValue(bg)));
  P_Display->setPalette(p);
  RepaintDisplay();
}

TColor TOscillograph::BackgroundColour(TFarbStil s) {
  switch (s) {
    case fsGreen: return 0x646400;
    case fsYellow: return 0x006262;
    default: return 0x800000;
  }
}

TColor TOscillograph::TraceColour(TFarbStil s) {
  switch (s) {
    case fsGreen: return 0x00FF00;
    case fsYellow: return 0x00FFFF;
    default: return 0xFFFF00;
  }
}

TColor TOscillograph::PrintTraceColour(TFarbStil s) {
  switch (s) {
    case fsGreen: return 0x008000;
    case fsYellow: return 0x008080;
    default: return 0xFF0000;
  }
}

// ---- handlers -------------------------------------------------------------------------------

void TOscillograph::TriggerComboChange() { SetTriggerIndex(TriggerCombo->currentIndex()); }

void TOscillograph::CB_TimeBaseChange() {
  SetAufnahme(false);
  RepaintDisplay();
}

void TOscillograph::RangeAComboChange() { SetRangeA(RangeValue(RangeACombo->currentIndex())); }
void TOscillograph::RangeBComboChange() { SetRangeB(RangeValue(RangeBCombo->currentIndex())); }

void TOscillograph::SchwelleBtnClick() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(Utf8ToAnsi(L3("Trigger", "Trigger", "Déclenchement")));
  dlg.SetHelpContext(18075);
  std::string text = ValueToStr(Threshold);
  dlg.Rows().AddEditProp(Translate("Schwelle"), text, 64, 0);
  dlg.ShowModal();
  Threshold = static_cast<double>(StrToValue(text));
}

// ---- geometry and display ---------------------------------------------------------------------

void TOscillograph::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Relayout();
}

void TOscillograph::Relayout() {
  const int tw = toolsVisible_ ? kToolsWidth : kToolsHiddenWidth;
  Panel2->setGeometry(width() - tw, 0, tw, height());
  for (QToolButton* b : {ToolBtn, PrintBtn, SB_Start}) b->move(tw - 27, b->y());
  P_Display->setGeometry(0, 0, std::max(width() - tw, 0), height());
  PB_Display->setGeometry(0, 0, P_Display->width(), P_Display->height());
}

int TOscillograph::DisplayWidth() const { return PB_Display->width(); }
int TOscillograph::DisplayHeight() const { return PB_Display->height(); }

void TOscillograph::DisplayResized() {
  const QSize s(std::max(PB_Display->width(), 1), std::max(PB_Display->height(), 1));
  if (image_.size() != s) image_ = QImage(s, QImage::Format_RGB32);
  RepaintDisplay();
}

void TOscillograph::RepaintDisplay() {
  if (image_.isNull()) return;
  {
    QtCanvas c(&image_);
    PaintDisplay(c);
  }
  PB_Display->update();
}

void TOscillograph::PaintDisplay(Canvas& c) { DrawTraces(c, TRect{0, 0, DisplayWidth(), DisplayHeight()}, true); }

void TOscillograph::UpdateGlyphs() {
  TriggerBtn->setIcon(triggerPositiv_ ? glyphs::RisingEdge() : glyphs::FallingEdge());
  ToolBtn->setIcon(toolsVisible_ ? glyphs::ToolsHide() : glyphs::ToolsShow());
}

// ---- scales -----------------------------------------------------------------------------------

int TOscillograph::TimeBaseMs() const {
  static const int ms[13] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
  const int i = CB_TimeBase->currentIndex();
  return i >= 0 && i < 13 ? ms[i] : 1;
}

double TOscillograph::RangeValue(int index) {
  if (index < 0) return 5.0;
  static const double m[3] = {1, 2, 5};
  return m[index % 3] * std::pow(10.0, index / 3 - 6);
}

int TOscillograph::ClipY(double y) const {
  const int h = DisplayHeight();
  if (std::isnan(y) || y < 0) return -1;
  if (y > h) return h + 1;
  return RoundEven(y);
}

double TOscillograph::K(int channel, int height) const {
  return (height / 10.0) / (channel == 0 ? rangeA_ : rangeB_);
}

// ---- drawing ----------------------------------------------------------------------------------

void TOscillograph::AddSample(int i, int channel, bool draw, double value) {
  if (channel < 0 || channel > 1 || i < 0 || i > 100) return;
  float* buf = Buffer[channel];
  if (!draw) {
    buf[i] = static_cast<float>(value);
    WritePos = i;
    return;
  }
  if (image_.isNull()) DisplayResized();
  const int W = DisplayWidth(), H = DisplayHeight(), mid = H / 2;
  const double k = K(channel, H);
  {
    QtCanvas c(&image_);
    c.Pen.SetWidth(0);
    c.Pen.SetStyle(psSolid);
    const float px = static_cast<float>(W / 100.0);
    const int x0 = RoundEven(i * px), x1 = RoundEven((i + 1) * px);
    DrawGrid(c, x0, x1);
    if (i < 100) {
      c.Pen.SetColor(BackgroundColour(farbStil_));
      c.MoveTo(x0, ClipY(mid - buf[i] * k));
      c.LineTo(x1, ClipY(mid - buf[i + 1] * k));
      buf[i] = static_cast<float>(value);
      if (i > 0) {
        c.Pen.SetColor(TraceColour(farbStil_));
        c.MoveTo(RoundEven((i - 1) * px), ClipY(mid - buf[i - 1] * k));
        c.LineTo(x0, ClipY(mid - buf[i] * k));
      }
    }
  }
  WritePos = i;
  PB_Display->update();
}

void TOscillograph::DrawTraces(Canvas& c, const TRect& r, bool withGrid) {
  c.Save();
  c.IntersectClipRect(r);
  const TColor bg = BackgroundColour(farbStil_);
  c.Pen.SetColor(bg);
  c.Pen.SetStyle(psSolid);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(bg);
  c.Rectangle(r);
  if (withGrid) DrawGrid(c, 0, r.Right - r.Left);
  const float px = static_cast<float>((r.Right - r.Left) / 100.0);
  const int m = (r.Bottom - r.Top) / 2;
  c.Pen.SetWidth(0);
  c.Pen.SetStyle(psSolid);
  for (int ch = 0; ch < 2; ++ch) {
    if (!ChannelActive[ch]) continue;
    c.Pen.SetColor(TraceColour(farbStil_));
    const double k = K(ch, r.Bottom - r.Top);
    c.MoveTo(r.Left, ClipY(m - Buffer[ch][0] * k) + r.Top);
    for (int j = 1; j <= 100; ++j) {
      const int y = ClipY(m - Buffer[ch][j] * k) + r.Top, x = RoundEven(j * px) + r.Left;
      if (j == WritePos + 1) c.MoveTo(x, y);
      else c.LineTo(x, y);
    }
  }
  c.Pen.SetMode(pmCopy);
  c.Restore();
}

void TOscillograph::DrawGrid(Canvas& c, int x0, int x1) {
  const int W = DisplayWidth(), H = DisplayHeight();
  c.Pen.SetStyle(psSolid);
  for (int i = 1; i <= 9; ++i) {
    c.Pen.SetColor(i == 5 ? 0xC0C0C0 : 0x808080);
    const int y = RoundEven(i * static_cast<float>(H / 10.0));
    c.MoveTo(x0 - 1, y);
    c.LineTo(x1 + 1, y);
    const int x = RoundEven(i * static_cast<float>(W / 10.0));
    if (x0 < x && x <= x1) {
      c.MoveTo(x, 0);
      c.LineTo(x, H);
    }
  }
}

// ---- printing ---------------------------------------------------------------------------------

void TOscillograph::DrawPrintout(Canvas& c, bool bw, bool background) {
  const int n = static_cast<int>(Comments.size());
  const int Wf = std::max(width(), 1), Hf = std::max(height(), 1);
  const int Dw = DisplayWidth(), Dh = DisplayHeight();
  auto item = [](const QComboBox* cb) { return OwnText(cb->currentText()); };
  const std::string info = "T: " + item(CB_TimeBase) + "/div    " + "A: " + item(RangeACombo) + "/div    " + "B: " +
                           item(RangeBCombo) + "/div    ";
  float s = 1;
  if (printing_) {
    if (static_cast<double>(pageWidth_) / Wf < static_cast<double>(pageHeight_) / Hf)
      s = static_cast<float>(static_cast<double>(pageWidth_) / Wf * ZoomFactor);
    else
      s = static_cast<float>(static_cast<double>(pageHeight_) / (n * 10 + Hf) * ZoomFactor);
    OriginX = PrintOffsetX;
    OriginY = PrintOffsetY;
  } else if (preview_) {
    const int pw = preview_->PaintBox()->width(), ph = preview_->PaintBox()->height();
    if (static_cast<double>(ph) / Hf > static_cast<double>(pw) / Wf)
      s = static_cast<float>(static_cast<double>(pw) / Wf * ZoomFactor);
    else
      s = static_cast<float>(static_cast<double>(ph) / (n * 10 + Hf + 12) * ZoomFactor);
    // A zero scale (a zoom factor never computed) draws nothing rather than dividing by it.
    if (!(s > 0)) return;
    OriginX = RoundEven(preview_->PreviewOffset.x() / s);
    OriginY = RoundEven(preview_->PreviewOffset.y() / s);
    c.Pen.SetColor(clWhite);
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(clWhite);
    c.Rectangle(0, 0, pw, ph);
    if (preview_->CB_Mitte->isChecked()) {
      OriginX = RoundEven(pw / 2.0 / s - Dw / 2.0);
      OriginY = RoundEven(ph / 2.0 / s - Dh / 2.0);
      preview_->PreviewOffset = QPoint(RoundEven(OriginX * s), RoundEven(OriginY * s));
    }
    PrintOffsetX = OriginX;
    PrintOffsetY = OriginY;
  }
  if (!(s > 0) || !std::isfinite(s)) return;
  TMapping map;
  map.WindowOrg = {-OriginX, -OriginY};
  map.WindowExt = {100, 100};
  map.ViewportOrg = {0, 0};
  map.ViewportExt = {RoundEven(100 * s), RoundEven(100 * s)};
  c.SetMapping(map);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(clBlack);
  c.Font.SetName("Arial");
  c.Font.SetStyle(fsBold);
  c.Font.SetHeight(12);
  c.Font.SetColor(clBlack);
  c.Brush.SetStyle(bsClear);
  c.TextOut((Dw - c.TextExtent(Headline).cx) / 2, -RoundEven(1.5 * 12), Headline);
  c.Font.SetStyle(0);
  c.Font.SetHeight(10);
  c.TextOut(0, Dh + 10, info);
  for (int i = 0; i < n; ++i) c.TextOut(0, Dh + 10 * (i + 3), Comments[static_cast<std::size_t>(i)]);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(bw ? 0xC0C0C0 : BackgroundColour(farbStil_));
  DrawPrintTraces(c, bw, background);
  c.Pen.SetColor(clBlack);
  c.Pen.SetStyle(psSolid);
  c.Brush.SetStyle(bsClear);
  c.Rectangle(0, 0, Dw, Dh);
  c.Brush.SetStyle(bsSolid);
  c.ResetMapping();
}

void TOscillograph::DrawPrintTraces(Canvas& c, bool bw, bool background) {
  const int W = DisplayWidth(), H = DisplayHeight(), mid = H / 2;
  if (background) {
    c.Pen.SetStyle(psClear);
    c.FillRect(TRect{0, 0, W, H});
    c.Pen.SetStyle(psSolid);
  }
  DrawPrintGrid(c, 0, W - 1, bw);
  const float px = static_cast<float>(W / 100.0);
  c.Pen.SetStyle(psSolid);
  for (int ch = 0; ch < 2; ++ch) {
    if (!ChannelActive[ch]) continue;
    c.Pen.SetColor(bw ? clBlack : background ? TraceColour(farbStil_) : PrintTraceColour(farbStil_));
    const double k = K(ch, H);
    c.MoveTo(0, ClipY(mid - Buffer[ch][0] * k));
    for (int j = 1; j <= 99; ++j) {
      const int y = ClipY(mid - Buffer[ch][j] * k), x = RoundEven(j * px);
      if (j == WritePos + 1) c.MoveTo(x, y);
      else c.LineTo(x, y);
    }
  }
  c.Pen.SetMode(pmCopy);
}

void TOscillograph::DrawPrintGrid(Canvas& c, int x0, int x1, bool bw) {
  const int W = DisplayWidth(), H = DisplayHeight();
  for (int i = 1; i <= 9; ++i) {
    c.Pen.SetColor(bw ? clBlack : i == 5 ? 0x808080 : 0xC0C0C0);
    const int y = RoundEven(i * static_cast<float>(H / 10.0));
    c.MoveTo(x0 - 1, y);
    c.LineTo(x1 + 1, y);
    const int x = RoundEven(i * static_cast<float>(W / 10.0));
    if (x0 < x && x <= x1) {
      c.MoveTo(x, 0);
      c.LineTo(x, H);
    }
  }
  c.Pen.SetStyle(psSolid);
}

void TOscillograph::PreviewZoomChanged(TPreviewDlg& d) {
  ZoomFactor = instrument_print::ZoomOfPosition(d.ZoomScroller->value());
}

void TOscillograph::PreviewTextChanged(TPreviewDlg& d) { instrument_print::TakeTexts(d, Headline, Comments); }

void TOscillograph::PreviewPaint(TPreviewDlg& d) {
  Canvas* c = d.PaintCanvas();
  if (!c) return;
  preview_ = &d;
  DrawPrintout(*c, d.CB_SW->isChecked(), d.cb_Hintergrund->isChecked());
}

void TOscillograph::PrintBtnClick() {
  instrument_print::RunInstrumentPreview(
      this,
      {PrinterIndex, Orientation, Centre, BlackWhite, Background, ZoomPosition, PreviewOffsetX, PreviewOffsetY, Headline,
       Comments, ZoomFactor, PrintOffsetX, PrintOffsetY},
      preview_, [this](TPreviewDlg& p) { PreviewPaint(p); }, [this](TPreviewDlg& p) { PreviewZoomChanged(p); }, [this] { PrintDirect(); });
}

void TOscillograph::PrintDirect() {
  instrument_print::Job job(PrinterIndex, Orientation, "OSC");
  if (!job.Ok()) return;
  printing_ = true;
  pageWidth_ = job.PageWidth;
  pageHeight_ = job.PageHeight;
  DrawPrintout(job.C(), BlackWhite, Background);
  printing_ = false;
}
