#include "panel/displays/FP_PanelLED.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include "core/Limits.h"
#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"

static TFPElementRegistrar<TPLED> g_regLed("TPLED");
static TFPElementRegistrar<TDuoLED> g_regDuo("TDuoLED");
static TFPElementRegistrar<TRGBLED> g_regRgb("TRGBLED");

namespace {
constexpr TColor kDarkGrey = 0x808080;
constexpr TColor kSilver = 0xC0C0C0;
}  // namespace

void DrawLEDShape(Canvas& c, const TRect& r, int shape, const TFont& font, const std::string& text) {
  const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  const int midX = L + (R - L) / 2, midY = T + (B - T) / 2;
  switch (shape) {
    case lsRund: c.Ellipse(L, T, R, B); break;
    case lsEckig: c.Rectangle(L, T, R, B); break;
    case lsDreieckOben: c.Polygon({TPoint{L, B - 1}, TPoint{midX, T}, TPoint{R, B - 1}}); break;
    case lsDreieckUnten: c.Polygon({TPoint{L, T}, TPoint{midX, B}, TPoint{R, T}}); break;
    case lsDreieckLinks: c.Polygon({TPoint{R - 1, T}, TPoint{L, midY}, TPoint{R - 1, B}}); break;
    case lsDreieckRechts: c.Polygon({TPoint{L, T}, TPoint{R, midY}, TPoint{L, B}}); break;
    default: break;  // the text shape, and anything unknown, has no figure
  }
  if (text.empty()) return;
  // The text is written over the lamp, centred in it: the lamp keeps the whole rectangle, so a
  // stored LED looks as it always did, whatever its size and text.
  c.Font = font;
  if (shape == lsLeuchttext) c.Font.SetColor(c.Brush.Color());
  c.Brush.SetStyle(bsClear);
  const TSize ext = c.TextExtent(text);
  c.TextOut(L + (R - L - ext.cx) / 2, T + (B - T - ext.cy) / 2, text);
  c.Brush.SetStyle(bsSolid);
}

// ---- TPLED ----------------------------------------------------------------------------------

TPLED::TPLED(QWidget* owner) : TPLED(owner, false, false) {}

TPLED::TPLED(QWidget* owner, bool duo, bool rgb) : TFP_Element(owner), duo_(duo), rgbLed_(rgb) {
  setGeometry(x(), y(), 16, 16);
  SetBorderWidth(1);
  Hint = duo ? "Duo-LED" : rgb ? "RGB-LED" : "LED";
  SetBisteTransparent(true);
  setMouseTracking(true);
}

TDuoLED::TDuoLED(QWidget* owner) : TPLED(owner, true, false) {}
TRGBLED::TRGBLED(QWidget* owner) : TPLED(owner, false, true) {}

void TPLED::SetEingeschaltet(bool value) {
  if (value == on_) return;
  on_ = value;
  update();
}

void TPLED::SetDuoLEDStatus(int value) {
  if (value < 0 || value > 3) value = 0;
  duoStatus_ = value;
  on_ = value != 0;
  update();
}

void TPLED::SetRGBFarbe(TColor value) {
  if (value == rgb_) return;
  rgb_ = value;
  update();
}

void TPLED::SetShape(int s) {
  shape_ = s;
  update();
}

TColor TPLED::CurrentColor() const {
  if (rgbLed_) return rgb_;
  if (!on_) return kDarkGrey;
  switch (duoStatus_) {
    case 1: return LED1Color;
    case 2: return LED2Color;
    case 3: return LED12Color;
    default: return kDarkGrey;
  }
}

void TPLED::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  const int w = FrameWidth();
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetColor(kSilver);
  c.Pen.SetWidth(1);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(CurrentColor());
  DrawLEDShape(c, TRect{w, w, width() - w, height() - w}, shape_, Font, Text);
}

// ---- record ---------------------------------------------------------------------------------

void TPLED::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.RawI32(LED1Color);
  w.RawI32(Color());
  w.RawU8(static_cast<std::uint8_t>(shape_));
  w.RawI16(0);  // the size of records older than 40
  w.RawI32(LED2Color);
  w.RawI32(LED12Color);
  w.String(Text);
  w.String(Font.Name());
  w.Integer(Font.Height());
  w.Boolean(Font.Style() & fsBold);
  w.Boolean(Font.Style() & fsItalic);
  w.Boolean(Font.Style() & fsUnderline);
  w.Boolean(Font.Style() & fsStrikeOut);
  w.Integer(Font.Color());
}

void TPLED::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const int v = version & 0xFF;
  LED1Color = r.RawI32();
  TColor frame = r.RawI32();
  if (frame >= 0) SetColor(frame);
  shape_ = r.RawU8();
  const int size = r.RawI16();
  if (v >= 3) {
    LED2Color = r.RawI32();
    LED12Color = r.RawI32();
  }
  if (v >= 40) {
    Text = r.String();
    Font.SetName(r.String());
    Font.SetHeight(limits::FontHeight(r.Integer()));
    auto style = [&](TFontStyles bit) {
      TFontStyles s = Font.Style();
      Font.SetStyle(r.Boolean() ? (s | bit) : (s & ~bit));
    };
    style(fsBold);
    style(fsItalic);
    style(fsUnderline);
    style(fsStrikeOut);
    Font.SetColor(r.Integer());
  } else {
    // Older records kept one size; the shape decides the proportions.
    const int s = limits::Extent(size);
    if (shape_ == lsRund) {
      resize(s, s);
    } else if (shape_ == lsEckig) {
      resize(s, s / 2);
    } else if (shape_ == lsDreieckOben) {
      resize(s / 2, s);
      shape_ = lsEckig;
    }
  }
  update();
}

// ---- settings dialog --------------------------------------------------------------------------

int TPLED::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(duo_ ? 18010 : rgbLed_ ? 18012 : 18005);
  const std::string farbe = Translate("Farbe");
  // An RGB LED paints only its mixed colour, so it offers no colour of its own.
  if (!rgbLed_) rows.AddColorProp(duo_ ? farbe + " [LED1]" : farbe, LED1Color);
  if (duo_) {
    rows.AddColorProp(farbe + " [LED2]", LED2Color);
    rows.AddColorProp(farbe + " [LED1 + LED2]", LED12Color);
  }
  std::int32_t background = HintergrundFarbe();
  if (!HintergrundWieFrontplatte && !GetBisteTransparent()) rows.AddColorProp(Translate("Hintergrund"), background);
  std::vector<std::string> styles;
  for (const char* k : {"Rund", "Eckig", "Dreieck oben", "Dreieck unten", "Dreieck links", "Dreieck rechts", "Leuchttext"})
    styles.push_back(Translate(k));
  std::int32_t shape = shape_;
  rows.AddComboProp(Translate("Stil"), shape, 190, styles);
  rows.AddCaptionProp(Translate("Text"));
  rows.AddEditProp(Translate("Text"), Text, 190, 0);
  rows.AddFontNameProp(Translate("Schriftart"), Font);
  rows.AddFontStyleProp(Translate("Stil"), Font);
  std::int32_t fontColor = Font.Color();
  rows.AddColorProp(farbe, fontColor);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddEditProp(Translate("Hinweistext"), Hint, 190, 0);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), Einstellbar);
  const int result = dlg.ShowModal();
  // The bound copies changed only on OK; applying them otherwise changes nothing.
  if (background != HintergrundFarbe()) SetHintergrundFarbe(background);
  Font.SetColor(fontColor);
  if (shape >= 0 && shape <= lsLeuchttext) shape_ = shape;
  update();
  return result;
}

// ---- sensor -----------------------------------------------------------------------------------
//
// The sensor never takes the mouse for itself: the display says where the pointer is (enter and
// leave, and the moves while it is over the LED), and a button pressed on the LED keeps its moves
// and its release with the LED by the window system's own hold of the pressed button, which ends
// with that button. A hold of the program's own would outlive everything that can come between
// a press and its release (a stop by Esc, a dialog opened by a double click) and leave the
// display without a mouse.

void TPLED::MouseDown(Qt::MouseButton button) {
  if (button == Qt::LeftButton) leftDown_ = true;
  if (button == Qt::RightButton) rightDown_ = true;
}

void TPLED::MouseUp(Qt::MouseButton button) {
  if (button == Qt::LeftButton) leftDown_ = false;
  if (button == Qt::RightButton) rightDown_ = false;
}

void TPLED::MouseMove(int x, int y) { inside_ = !(x < 0 || y < 0 || x > width() || y > height()); }

void TPLED::MouseLeave() { inside_ = false; }

void TPLED::ForgetButtons() { leftDown_ = rightDown_ = false; }

void TPLED::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  MouseMove(p.x(), p.y());
  MouseDown(e->button());
  e->accept();
}

void TPLED::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  MouseMove(p.x(), p.y());
  TFP_Element::mouseMoveEvent(e);
}

void TPLED::mouseReleaseEvent(QMouseEvent* e) {
  MouseUp(e->button());
  const QPoint p = e->position().toPoint();
  MouseMove(p.x(), p.y());
  TFP_Element::mouseReleaseEvent(e);
}

void TPLED::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double click; its release goes to the run-time dialog it may open.
  MouseDown(e->button());
  const bool opensDialog = userEdit || Einstellbar;
  TFP_Element::mouseDoubleClickEvent(e);
  if (opensDialog) ForgetButtons();
}

void TPLED::enterEvent(QEnterEvent* e) {
  inside_ = true;
  TFP_Element::enterEvent(e);
}

void TPLED::leaveEvent(QEvent* e) {
  MouseLeave();
  TFP_Element::leaveEvent(e);
}

void TPLED::hideEvent(QHideEvent* e) {
  // A hidden LED gets neither the release nor the leave.
  ForgetButtons();
  MouseLeave();
  TFP_Element::hideEvent(e);
}

bool TPLED::event(QEvent* e) {
  // A release that goes to another window (this one deactivated: a dialog, another program)
  // would leave a button held for good.
  if (e->type() == QEvent::WindowDeactivate) ForgetButtons();
  return TFP_Element::event(e);
}

void TPLED::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) {
    if (!isEnabled()) {
      // The run stopped (the design back in editing): a disabled LED gets no release.
      ForgetButtons();
      MouseLeave();
    } else {
      // Enabled at a run's start under a pointer that has not moved since: no enter comes.
      inside_ = underMouse();
    }
  }
  TFP_Element::changeEvent(e);
}
