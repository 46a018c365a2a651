/*
 * Lets the user set a pair of values, each from -100 to 100, by moving a round knob over a field.
 * The knob's place in pixels holds the value: SetValue turns a value into a place through
 * PositionOf and PlaceKnob, and GetValue reads it back through KnobCentre and ValueAt. Mouse,
 * wheel, keys, hotkeys and web map all end in PlaceKnob. Heights count upwards from the bottom
 * edge, against Qt's direction. Both conversions use the limits from ComputeLimits, which must run
 * after a size change and before a value is placed.
 */
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/Props.h"
#include "platform/Ansi.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Paint.h"
#include "panel/inputs/FP_Raendel.h"
#include "panel/FP_Registry.h"
#include "panel/InputCommon.h"
#include "panel/VirtualKeys.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

static TFPElementRegistrar<TFPJoystick> g_regJoystick("TFPJoystick");

namespace {
// Halves go to the even neighbour.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

// ---- knob -------------------------------------------------------------------------------------

TJoystickKnopf::TJoystickKnopf(TFPJoystick& owner) : QWidget(&owner), owner_(owner) { resize(15, 15); }

void TJoystickKnopf::paintEvent(QPaintEvent*) {
  PaintWidget(*this, [this](Canvas& c) {
    c.Pen.SetStyle(psSolid);
    c.Pen.SetWidth(1);
    c.Pen.SetColor(Color);
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(Color);
    c.Ellipse(0, 0, width(), height());
    c.Pen.SetColor(clWhite);
    c.Brush.SetColor(clWhite);
    c.Ellipse(2, 2, width() / 2, height() / 2);
  });
}

void TJoystickKnopf::mousePressEvent(QMouseEvent* e) { owner_.KnobPress(e->button()); }
// The position arrives relative to the knob, which itself moves during the drag, so it is
// converted to the joystick's coordinates.
void TJoystickKnopf::mouseMoveEvent(QMouseEvent* e) { owner_.KnobMove(mapToParent(e->position().toPoint())); }
void TJoystickKnopf::mouseReleaseEvent(QMouseEvent* e) { owner_.KnobRelease(e->button()); }
void TJoystickKnopf::mouseDoubleClickEvent(QMouseEvent*) { owner_.OpenSettingsOnDblClick(); }

// ---- joystick ---------------------------------------------------------------------------------

TFPJoystick::TFPJoystick(QWidget* owner) : TFP_Element(owner) {
  SetBevelOuter(bvRaised);
  SetBevelInner(bvLowered);
  SetBevelWidth(1);
  SetBorderWidth(6);
  HintergrundWieFrontplatte = false;
  SetHintergrundFarbe(0);
  Hint = "Joystick";
  setFocusPolicy(Qt::TabFocus);
  auto line = [this] {
    auto* l = new QFrame(this);
    l->setFrameShape(QFrame::NoFrame);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
  };
  hline_ = line();
  vline_ = line();
  knopf_ = new TJoystickKnopf(*this);
  for (int i = 0; i < 10; ++i) {
    THotkey& h = AddHotkey();
    h.OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
    h.OnKeyUp = [this](THotkey& k) { HotkeyRelease(k); };
  }
  ActionNames = std::make_unique<std::vector<std::string>>(std::vector<std::string>{
      " ---", "= NUL", "= RST", "= N", "= NW", "= W", "= SW", "= S", "= SE", "= E", "= NE"});
  resize(96, 96);
  // Qt holds back the resize event of a hidden widget until it is shown, so the limits and first
  // place are set here.
  ComputeLimits();
  SetValue(Vorgabe);
}

TFPJoystick::~TFPJoystick() = default;

// The limits bound the knob's centre, not its edge. With a frame of 8 and a width of 96, XMin is
// 18 and XMax 78.
void TFPJoystick::ComputeLimits() {
  const int f = FrameWidth();
  XMin = f + 10;
  XMax = width() - f - 10;
  YMin = f + 10;
  YMax = height() - f - 10;
}

void TFPJoystick::resizeEvent(QResizeEvent* e) {
  TFP_Element::resizeEvent(e);
  ComputeLimits();
  // The old place no longer stands for the same value under the new limits, so the knob goes to
  // Vorgabe.
  SetValue(Vorgabe);
}

// Undoes PlaceKnob exactly: both halve the knob's size in whole numbers, so 15 gives 7 in either
// direction.
TPoint TFPJoystick::KnobCentre() const {
  return {knopf_->x() + knopf_->width() / 2, height() - knopf_->y() - knopf_->height() / 2};
}

TPoint TFPJoystick::ValueAt(TPoint pos) const {
  auto axis = [](int v, int lo, int hi) {
    // The middle pixel must read as 0 even when the span is odd. With limits 18 and 77 the middle
    // 47.5 rounds to 48, for which the formula below would give 2. Equal limits are caught next,
    // before they become a divisor.
    if (v == RoundEven(lo + (hi - lo) * 0.5)) return 0;
    if (hi == lo) return 0;
    return RoundEven(static_cast<double>(v - lo) / (hi - lo) * 200 - 100);
  };
  return {axis(pos.X, XMin, XMax), axis(pos.Y, YMin, YMax)};
}

// The inverse of ValueAt: with limits 18 and 78, value 50 gives 63. Value 0 lands on the pixel
// ValueAt reads as 0.
TPoint TFPJoystick::PositionOf(TPoint value) const {
  return {RoundEven((value.X + 100) / 200.0 * (XMax - XMin) + XMin),
          RoundEven((value.Y + 100) / 200.0 * (YMax - YMin) + YMin)};
}

void TFPJoystick::PlaceKnob(int x, int y) {
  // In a very small element the upper limit falls below the lower one, which std::clamp does not
  // allow; std::max prevents that.
  y = std::clamp(y, YMin, std::max(YMin, YMax));
  x = std::clamp(x, XMin, std::max(XMin, XMax));
  knopf_->move(x - knopf_->width() / 2, height() - y - knopf_->height() / 2);
  hline_->setGeometry(XMin, height() - y, std::max(XMax - XMin, 0), 1);
  vline_->setGeometry(x, height() - YMax, 1, std::max(YMax - YMin, 0));
}

void TFPJoystick::SetValue(TPoint v) {
  const TPoint p = PositionOf(v);
  PlaceKnob(p.X, p.Y);
}

TPoint TFPJoystick::GetValue() {
  // A value set from the web has no release event, so the spring back happens here, at the first
  // read at least 251 ticks later. The unsigned difference stays right when the tick counter
  // wraps.
  if (WebTime != 0 && static_cast<std::uint32_t>(TickCount() - WebTime) >= 251) {
    if (AutoRueckstellung) SetValue(Vorgabe);
    WebTime = 0;
  }
  return ValueAt(KnobCentre());
}

void TFPJoystick::SetzeVorgabe() { SetValue(Vorgabe); }

// ---- input ------------------------------------------------------------------------------------

void TFPJoystick::KnobPress(Qt::MouseButton b) {
  if (b == Qt::LeftButton) dragging_ = true;
  FocusOnClick();
  Pressed = true;
}

void TFPJoystick::KnobRelease(Qt::MouseButton b) {
  FocusOnClick();
  if (b == Qt::LeftButton) dragging_ = false;
  if (AutoRueckstellung) SetValue(Vorgabe);
  Pressed = false;
}

void TFPJoystick::KnobMove(QPoint p) {
  if (!dragging_) return;
  int x = p.x(), y = height() - p.y();
  if (Mittelstellung) {
    const int mx = RoundEven(XMin + (XMax - XMin) / 2.0), my = RoundEven(YMin + (YMax - YMin) / 2.0);
    // Each axis snaps alone, within 4 pixels of its middle: with a middle of 48, 44 to 52 become
    // 48 and 43 stays.
    if (std::abs(x - mx) < 5) x = mx;
    if (std::abs(y - my) < 5) y = my;
  }
  // The knob moves in whole value steps.
  SetValue(ValueAt({x, y}));
}

// Moves by one pixel, not one value: over a travel of 60 pixels a turn changes the value by about
// 3.
void TFPJoystick::wheelEvent(QWheelEvent* e) {
  const int dy = e->angleDelta().y();
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  const TPoint c = KnobCentre();
  if (dy > 0) {
    if (shift) PlaceKnob(c.X + 1, c.Y);
    else PlaceKnob(c.X, c.Y + 1);
  } else if (dy < 0) {
    if (shift) PlaceKnob(c.X - 1, c.Y);
    else PlaceKnob(c.X, c.Y - 1);
  }
  e->accept();
}

void TFPJoystick::keyPressEvent(QKeyEvent* e) {
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  const TPoint c = KnobCentre();
  switch (VirtualKeyOf(e)) {
    case 33: shift ? PlaceKnob(c.X + 1, c.Y) : PlaceKnob(c.X, c.Y + 1); break;
    case 34: shift ? PlaceKnob(c.X - 1, c.Y) : PlaceKnob(c.X, c.Y - 1); break;
    case 35: shift ? PlaceKnob(XMax, c.Y) : PlaceKnob(c.X, YMax); break;
    case 36: shift ? PlaceKnob(XMin, c.Y) : PlaceKnob(c.X, YMin); break;
    default: TFP_Element::keyPressEvent(e); return;
  }
  e->accept();
}

void TFPJoystick::HotkeyAction(THotkey& h) {
  // The index is the hotkey's action, in the order of ActionNames. Entry 2 is a filler, because
  // that action takes Vorgabe instead.
  static const TPoint kValues[11] = {{0, 0},     {0, 0},     {0, 0},   {0, 100}, {-100, 100}, {-100, 0},
                                     {-100, -100}, {0, -100}, {100, -100}, {100, 0}, {100, 100}};
  if (h.Action == 2) SetValue(Vorgabe);
  else if (h.Action >= 1 && h.Action <= 10) SetValue(kValues[h.Action]);
}

void TFPJoystick::HotkeyRelease(THotkey& h) {
  // Action 2 is left out: its key press has already put the knob on Vorgabe.
  if (AutoRueckstellung && (h.Action == 1 || (h.Action >= 3 && h.Action <= 10))) SetValue(Vorgabe);
}

void TFPJoystick::WebAction(int code) {
  if (code < 100 || code > 124) return;
  WebTime = TickCount();
  if (WebTime == 0) WebTime = 1;  // 0 means none
  const int a = code - 100;
  // Row and column of the 5 by 5 web grid, each from -2 to 2. Code 103 is the top row, fourth
  // column: v is -2 and h is 1, which gives X 50 and Y 100.
  const int v = a / 5 - 2, h = a % 5 - 2;
  SetValue({RoundEven(h / 2.0 * 100), -RoundEven(v / 2.0 * 100)});
}

void TFPJoystick::WriteHtmlMap(std::vector<std::string>& lines) {
  SaveWebSnapshot();
  WriteHtmlMapImage(lines);
  const int w = width(), h = height();
  // Codes run row by row from the top left, as WebAction takes them apart. Neighbours round the
  // same product, so they share an edge without gaps.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      lines.push_back(HtmlAreaRect(100 + 5 * r + c,
                                   TRect{RoundEven(c * w / 5.0), RoundEven(r * h / 5.0), RoundEven((c + 1) * w / 5.0),
                                         RoundEven((r + 1) * h / 5.0)},
                                   ""));
  lines.push_back("</map>");
}

void TFPJoystick::WriteHtmlPage(std::vector<std::string>& lines) { WriteHtmlMapPage(*this, lines); }

// ---- look, record, values and dialog ----------------------------------------------------------

void TFPJoystick::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  if (hasFocus()) DrawFocusMark(c);
}

void TFPJoystick::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.RawI16(static_cast<std::int16_t>(height()));
  w.RawI16(static_cast<std::int16_t>(width()));
  w.Integer(Vorgabe.X);
  w.Integer(Vorgabe.Y);
  w.Boolean(Mittelstellung);
  w.Boolean(AutoRueckstellung);
  w.Integer(knopf_->Color);
}

void TFPJoystick::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  // The record holds the height before the width. Every field is read in the order writeToStream
  // wrote it, before the size is applied.
  const int h = r.RawI16(), w = r.RawI16();
  const int px = r.Integer(), py = r.Integer();
  Mittelstellung = r.Boolean();
  AutoRueckstellung = r.Boolean();
  knopf_->Color = r.Integer();
  Vorgabe = {std::clamp(px, -100, 100), std::clamp(py, -100, 100)};
  setGeometry(x(), y(), ClampRecordSize(w), ClampRecordSize(h));
  ComputeLimits();
  SetValue(Vorgabe);
  update();
}

void TFPJoystick::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  // GetValue may first spring the knob back after a web action, so the settled value is saved.
  const TPoint v = GetValue();
  const std::string section = prefix + "." + ElementName;
  ini.WriteInteger(section, "ValueX", v.X);
  ini.WriteInteger(section, "ValueY", v.Y);
}

bool TFPJoystick::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string section = prefix + "." + ElementName;
  if (checkOnly) return ini.ValueExists(section, "ValueX") && ini.ValueExists(section, "ValueY");
  SetValue({ini.ReadInteger(section, "ValueX", Vorgabe.X), ini.ReadInteger(section, "ValueY", Vorgabe.Y)});
  return true;
}

int TFPJoystick::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18175);
  std::int32_t knob = knopf_->Color, back = HintergrundFarbe();
  rows.AddColorProp(Translate("Farbe"), knob);
  if (!HintergrundWieFrontplatte) rows.AddColorProp(Translate("Hintergrund"), back);
  std::int32_t px = Vorgabe.X, py = Vorgabe.Y;
  rows.AddSpinProp(Translate("Vorgabe") + " [X]", px, 64, 100, -100);
  rows.AddSpinProp(Translate("Vorgabe") + " [Y]", py, 64, 100, -100);
  rows.AddCheckProp(Translate("Mittelstellung einrastend"), Mittelstellung);
  rows.AddCheckProp(Translate("Automatische Rückstellung"_a), AutoRueckstellung);
  AddHotkeyRows(*this, rows);
  AddOptionRows(*this, rows);
  const int result = dlg.ShowModal();
  knopf_->Color = knob;
  SetHintergrundFarbe(back);
  // The new preset is only stored here; the knob keeps its place until something returns it to
  // Vorgabe.
  Vorgabe = {std::clamp(px, -100, 100), std::clamp(py, -100, 100)};
  knopf_->update();
  update();
  return result;
}
