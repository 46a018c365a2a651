#include "panel/FP_Element.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Locale.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Paint.h"
#include "platform/qt/QtCanvas.h"
#include "panel/FP_Stream.h"

TColor PanelColor = kDefaultPanelColor;
int GridStep = 16;
bool GridVisible = false;
TColor GridColor = 8421504;
std::string MainDesignName;
int WebClientNo = 0;
std::string WebBaseFolder;
QWidget* HiddenPanel = nullptr;
TCascadePoint NewElementPos;
// Running is defined with the run control (core/RunControl.cpp), CompiledMode with the main
// window's flags (core/MainFlags.cpp).
bool SnapshotDue = false;

std::function<int(TFP_Element&)> TFP_Element::FrameDialogHook;

void NextCascadePosition() {
  NewElementPos.x += 32;
  if (NewElementPos.x >= 161) {
    NewElementPos.x = 32;
    NewElementPos.y += 32;
    if (NewElementPos.y >= 161) NewElementPos = {32, 32};
  }
}

void ResetCascadePosition() { NewElementPos = {32, 32}; }

TFP_Element::TFP_Element(QWidget* owner)
    : QWidget(owner), hintergrundFarbe_(PanelColor), color_(PanelColor) {
  if (NewElementPos.x < 32) NewElementPos.x = 32;
  if (NewElementPos.y < 32) NewElementPos.y = 32;
  // A panel of the class library starts 185 x 41.
  setGeometry(NewElementPos.x, NewElementPos.y, 185, 41);
  NextCascadePosition();
  setFocusPolicy(Qt::NoFocus);
  // The element covers its area completely; nothing of the parent needs to show through
  // except where it paints the background snapshot itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TFP_Element::~TFP_Element() = default;

THotkey& TFP_Element::AddHotkey() {
  Hotkeys.push_back(std::make_unique<THotkey>());
  return *Hotkeys.back();
}

// ---- properties ---------------------------------------------------------------------------

void TFP_Element::SetHintergrundFarbe(TColor value) {
  if (value == hintergrundFarbe_) return;
  hintergrundFarbe_ = value;
  update();
  color_ = value;
}

void TFP_Element::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  update();
}

static TBevelCut ToBevel(int v) { return (v == 1 || v == 2) ? static_cast<TBevelCut>(v) : bvNone; }

void TFP_Element::SetBevelInner(TBevelCut v) {
  bevelInner_ = ToBevel(v);
  LayoutClientChildren();
  update();
}
void TFP_Element::SetBevelOuter(TBevelCut v) {
  bevelOuter_ = ToBevel(v);
  LayoutClientChildren();
  update();
}
void TFP_Element::SetBevelWidth(int v) {
  // The class library refuses widths below 1.
  bevelWidth_ = v < 1 ? 1 : v;
  LayoutClientChildren();
  update();
}
void TFP_Element::SetBorderWidth(int v) {
  borderWidth_ = v < 0 ? 0 : v;
  LayoutClientChildren();
  update();
}

void TFP_Element::AlignToClient(QWidget* child) {
  clientAligned_.push_back(child);
  LayoutClientChildren();
}

void TFP_Element::LayoutClientChildren() {
  const int f = FrameWidth();
  const QRect r(f, f, std::max(width() - 2 * f, 0), std::max(height() - 2 * f, 0));
  for (auto& c : clientAligned_)
    if (c && c->geometry() != r) c->setGeometry(r);
}

void TFP_Element::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  LayoutClientChildren();
}

int TFP_Element::FrameWidth() const {
  int w = borderWidth_;
  if (bevelOuter_ != bvNone) w += bevelWidth_;
  if (bevelInner_ != bvNone) w += bevelWidth_;
  return w;
}

QRect TFP_Element::InnerRect() const {
  int f = FrameWidth();
  return QRect(QPoint(f, f), QPoint(width() - f - 1, height() - f - 1));
}

void TFP_Element::SetBisteTransparent(bool value) {
  transparent_ = value;
  update();
}

bool IsParkingPanel(const QWidget* w) {
  return w && (w == HiddenPanel || w->property(kParkingPanelProperty).toBool());
}

bool TFP_Element::OnHiddenPanel() const { return IsParkingPanel(parentWidget()); }

// ---- record -------------------------------------------------------------------------------

void TFP_Element::writeToStream(TWriter& w) {
  w.Integer(ZIndex);
  w.Boolean(GetBisteTransparent());
  std::int32_t nr = frontplattenNR_ - 10000;
  w.Integer(nr);
  if (nr < 0) {
    w.RawI16(static_cast<std::int16_t>(width()));
    w.RawI16(static_cast<std::int16_t>(height()));
  }
  w.String(Hint);
  w.Boolean(Einstellbar);
  w.Integer(borderWidth_);
  w.Integer(bevelWidth_);
  w.Integer(bevelInner_);
  w.Integer(bevelOuter_);
  w.Integer(hintergrundFarbe_);
  w.Integer(color_);
  w.Boolean(RahmenWieFrontplatte);
  w.Boolean(HintergrundWieFrontplatte);
  for (auto& h : Hotkeys) h->writeToStream(w);
  w.Integer(WebSortOrder);
  w.Boolean(IsPublished());
  w.Boolean(WebTitle);
  WriteLines(w, HtmlHead);
  WriteLines(w, HtmlFoot);
}

void TFP_Element::readFromStream(TReader& r, int version) {
  const int v = version & 0xFF;
  ZIndex = r.Integer();
  SetBisteTransparent(r.Boolean());
  if (v <= 2) return;
  std::int32_t n = r.Integer();
  if (n < 0) {
    SetFrontplattenNR(n + 10000);
    int w = r.RawI16();
    int h = r.RawI16();
    setGeometry(x(), y(), std::max(w, 0), std::max(h, 0));
  } else {
    SetFrontplattenNR(n);
  }
  Hint = r.String();
  Einstellbar = r.Boolean();
  if (v <= 39) return;
  SetBorderWidth(r.Integer());
  SetBevelWidth(r.Integer());
  SetBevelInner(static_cast<TBevelCut>(r.Integer()));
  SetBevelOuter(static_cast<TBevelCut>(r.Integer()));
  hintergrundFarbe_ = r.Integer();
  SetColor(r.Integer());
  RahmenWieFrontplatte = r.Boolean();
  HintergrundWieFrontplatte = r.Boolean();
  for (auto& h : Hotkeys) h->readFromStream(r, v);
  if (v < 43) {
    WebSortOrder = ZIndex;
    return;
  }
  WebSortOrder = r.Integer();
  WebPublish = r.Boolean();
  WebTitle = r.Boolean();
  ReadLines(r, HtmlHead);
  ReadLines(r, HtmlFoot);
}

// ---- run-time values ----------------------------------------------------------------------

void TFP_Element::EinstellungenSpeichern(TCustomIniFile&, const std::string&) {}

bool TFP_Element::EinstellungenLaden(TCustomIniFile&, const std::string&, bool) { return true; }

bool TFP_Element::MatchSection(const std::string& prefix, const std::string& section) {
  FullPath = prefix + "." + ElementName;
  return FullPath == section;
}

void TFP_Element::HotkeyDown(std::uint16_t key, TShiftState shift) {
  for (auto& h : Hotkeys) h->KeyDown(key, shift);
}

void TFP_Element::HotkeyUp(std::uint16_t key, TShiftState) {
  for (auto& h : Hotkeys) h->KeyUp(key);
}

// ---- dialogs and events -------------------------------------------------------------------

void TFP_Element::AddWebProperties() {
  TOptionsDialog& d = OptionsDialog();
  d.SetCaption(Hint);
  TPropRows& rows = d.Rows();
  rows.AddCaptionProp("Web");
  rows.AddCheckProp(Translate("Veröffentlichen"_a), WebPublish);
  rows.AddCheckProp(Translate("Titel"), WebTitle);
  rows.AddSpinProp(Translate("Sortierung"), WebSortOrder, 60, 10000, -1);
  rows.AddMemoProp("HTML (" + Translate("Kopf") + ")", HtmlHead, 150, 250);
  rows.AddMemoProp("HTML (" + Translate("Fuss") + ")", HtmlFoot, 150, 250);
}

int TFP_Element::ShowPropertyDialog() {
  TOptionsDialog& d = OptionsDialog();
  d.SetHelpContext(48100);
  const int result = d.ShowModal();
  if (result == mrOK) ApplyProperties();
  return result;
}

void TFP_Element::EditFrame() {
  if (FrameDialogHook) FrameDialogHook(*this);
  update();
}

void TFP_Element::OpenSettingsOnDblClick() {
  if (userEdit || Einstellbar) {
    Eigenschaften();
    update();
  }
}

void TFP_Element::FocusOnClick() {
  if (isEnabled() && isVisible()) setFocus(Qt::MouseFocusReason);
}

void TFP_Element::mouseDoubleClickEvent(QMouseEvent* e) {
  OpenSettingsOnDblClick();
  e->accept();
}

void TFP_Element::mouseReleaseEvent(QMouseEvent* e) {
  if (rect().contains(e->position().toPoint())) FocusOnClick();
  QWidget::mouseReleaseEvent(e);
}

void TFP_Element::focusInEvent(QFocusEvent* e) {
  update();
  QWidget::focusInEvent(e);
}

void TFP_Element::focusOutEvent(QFocusEvent* e) {
  update();
  QWidget::focusOutEvent(e);
}

// ---- transparency and painting ----------------------------------------------------------

void TFP_Element::GrabBackground() {
  BackgroundSnapshot = TBitmap(width(), height());
  QWidget* p = parentWidget();
  if (!p || width() <= 0 || height() <= 0) return;
  QRect area = geometry();
  // A selected element lies in its frame, which is hidden while the background is taken: what
  // lies under it is the design around the frame.
  if (qobject_cast<TSizer*>(p) && p->parentWidget()) {
    area.translate(p->pos());
    p = p->parentWidget();
  }
  // What lies under the element: the parent with its other children, rendered off screen, so
  // the snapshot does not depend on the window being on screen or uncovered.
  TakeBackground(p->grab().toImage(), area);
}

void TFP_Element::TakeBackground(const QImage& under, const QRect& area) {
  BackgroundSnapshot = TBitmap(width(), height());
  if (width() <= 0 || height() <= 0 || under.isNull()) return;
  // The whole parent is drawn and the part cut out: the canvas loses outline pixels of
  // children drawn into a part of a widget at an offset.
  QtCanvas c(BackgroundSnapshot);
  if (QPainter* painter = c.Painter()) painter->drawImage(QPoint(0, 0), under, area);
}

QImage TFP_Element::RenderToImage() {
  QImage img(size(), QImage::Format_RGB32);
  img.fill(Qt::white);
  render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
  return img;
}

void TFP_Element::paintEvent(QPaintEvent*) { PaintWidget(*this, [this](Canvas& c) { Paint(c); }); }

void TFP_Element::Paint(Canvas& c) { PaintElementBase(*this, c); }

void TFP_Element::DrawFocusMark(Canvas& c) { PaintFocusMark(c); }

// ---- number texts -------------------------------------------------------------------------

std::string TFP_Element::FloatToText(double x) {
  // General format with 8 significant digits: fixed notation unless the number needs more
  // than 8 integer digits or is below 0.00001, then scientific with at least 4 exponent digits;
  // the locale's decimal separator.
  const std::string sep = Locale().DecimalSeparator();
  if (x == 0 || !std::isfinite(x)) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
    return "0";
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7e", x);
  // buf: [-]d.ddddddde[+-]xx
  std::string s(buf);
  size_t epos = s.find('e');
  int exp = std::atoi(s.c_str() + epos + 1);
  std::string digits;
  bool neg = s[0] == '-';
  for (size_t i = neg ? 1 : 0; i < epos; ++i)
    if (s[i] != '.') digits += s[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = neg ? "-" : "";
  if (exp >= 8 || std::fabs(x) < 0.00001) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += sep + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%04d", exp < 0 ? '-' : '+', std::abs(exp));
    return out + e;
  }
  if (exp < 0) {
    out += "0" + sep;
    out += std::string(static_cast<size_t>(-exp - 1), '0');
    out += digits;
    return out;
  }
  size_t intDigits = static_cast<size_t>(exp) + 1;
  if (digits.size() <= intDigits) {
    out += digits + std::string(intDigits - digits.size(), '0');
  } else {
    out += digits.substr(0, intDigits) + sep + digits.substr(intDigits);
  }
  return out;
}

double TFP_Element::TextToFloat(const std::string& s) {
  std::string t = s;
  size_t c = t.find(',');
  if (c != std::string::npos) t[c] = '.';
  size_t b = t.find_first_not_of(' ');
  if (b == std::string::npos) return 0;
  size_t e = t.find_last_not_of(' ') + 1;
  if (t[b] == '+') ++b;
  double v = 0;
  auto res = std::from_chars(t.data() + b, t.data() + e, v);
  if (res.ec != std::errc() || res.ptr != t.data() + e) return 0;
  return v;
}
