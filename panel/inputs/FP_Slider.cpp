/*
 * Turns knob movement into a number and back. The value has no field of its own: GetWert works it
 * out from the knob's pixel position through GetStellung and PositionToValue, and SetWert goes the
 * other way through ValueToPosition and SetStellung. Both directions share TravelStart and
 * TravelEnd, which UpdateTravel takes from Track, so Layout has to run before it. Mouse, wheel,
 * keys, hotkeys, web clicks and stored settings all end in SetStellung, which keeps the knob
 * inside the travel. The settings dialog edits copies, which are checked as a whole before the
 * slider takes them over.
 */
#include "panel/inputs/FP_Slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/InputCommon.h"
#include "panel/FP_Registry.h"
#include "panel/VirtualKeys.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"
#include "platform/qt/QtCanvas.h"

// Static objects, so both classes are registered during program start; each string equals what
// ClassName() of its class returns.
static TFPElementRegistrar<TSlider> g_regSlider("TSlider");
static TFPElementRegistrar<TDSlider> g_regDSlider("TDSlider");

namespace {


// Halves to the even neighbour; a value beyond the int range (only a broken setting gives one)
// is held at its end instead of overflowing.
int RoundInt(double x) {
  // A NaN would pass both range comparisons below, since they are false for it, and reach a cast
  // that is undefined for it.
  if (std::isnan(x)) return 0;
  x = std::nearbyint(x);
  if (x > 2147483647.0) return 2147483647;
  // Written as a subtraction because the literal 2147483648 does not fit an int.
  if (x < -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(x);
}

// The long side lies across the groove, the short side along the travel; SetSenkrecht swaps the
// two when the slider is turned.
constexpr int kKnobLong = 26, kKnobShort = 10;

}  // namespace

// The tick index i counts from 0, start from 1. With start 3 and abstand 5 the ticks 2, 7 and 12
// are long; with an abstand of 0 or less only tick 2 is. A start below 1 gives no long ticks at
// all.
bool LongTick(int i, int start, int abstand) {
  if (start < 1) return false;
  const int d = i - (start - 1);
  if (d < 0) return false;
  if (abstand <= 0) return d == 0;
  return d % abstand == 0;
}

// ---- knob --------------------------------------------------------------------------------------

TSliderKnob::TSliderKnob(TSlider* slider) : QWidget(slider), slider_(slider) {
  setCursor(Qt::PointingHandCursor);
  // The knob never takes the focus itself; the slider does so in KnobMouseDown and KnobMouseUp,
  // because the key handling sits there.
  setFocusPolicy(Qt::NoFocus);
  // Tells Qt not to erase the background first, which requires paintEvent to cover the whole
  // widget, as its gradient does.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSliderKnob::paintEvent(QPaintEvent*) {
  QtCanvas c(this);
  const int w = width(), h = height();
  c.GradientFill(Rect(0, 0, w, h), 0xFFFFFF, 0x808080, TopToBottom ? gdVertical : gdHorizontal);
  TRect r = Rect(0, 0, w, h);
  Frame3D(c, r, clBtnHighlight, clBtnShadow, 2);
}

void TSliderKnob::mousePressEvent(QMouseEvent* e) {
  slider_->KnobMouseDown(e->button());
  e->accept();
}

void TSliderKnob::mouseMoveEvent(QMouseEvent* e) {
  // The event position is relative to the knob, which itself moves during the drag; the slider
  // needs the point in its own coordinates.
  slider_->KnobMouseMove(mapToParent(e->position().toPoint()));
  e->accept();
}

void TSliderKnob::mouseReleaseEvent(QMouseEvent* e) {
  slider_->KnobMouseUp(e->button());
  e->accept();
}

void TSliderKnob::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double-click opens the settings where they may be changed; the
  // dialog takes its release, so it starts no drag then. Elsewhere it is a press like any other.
  if (slider_->userEdit || slider_->Einstellbar)
    slider_->OpenSettingsOnDblClick();
  else
    slider_->KnobMouseDown(e->button());
  e->accept();
}

// ---- construction ------------------------------------------------------------------------------

TSlider::TSlider(QWidget* owner) : TFP_Element(owner) {
  SetBevelOuter(bvNone);
  SetBevelWidth(1);
  SetBorderWidth(2);
  // Created before the first setGeometry, because resizeEvent runs Relayout, which uses knob_. As
  // a child widget it is deleted by Qt together with the slider.
  knob_ = new TSliderKnob(this);
  knob_->setGeometry(0, 0, kKnobLong, kKnobShort);
  setGeometry(x(), y(), 32, 160);
  HintergrundWieFrontplatte = true;
  // Called directly because Qt holds back the resize event of a widget that is not yet visible,
  // and SetzeVorgabe needs a valid travel.
  Layout();
  UpdateTravel();
  SetzeVorgabe();
  static const std::string hints[3] = {"Einsteller", "Adjustor", "Ajusteur"};
  Hint = ByLanguage(hints);
  SetStellung(0);
  // Across the groove; resizing keeps it there.
  knob_->move(RoundInt(width() / 2.0 - knob_->width() / 2.0), knob_->y());
  setFocusPolicy(Qt::TabFocus);
  // Ten hotkey slots exist from the start; ApplyHotkeys only overwrites their contents and leaves
  // the handler set here in place.
  for (int i = 0; i < 10; ++i) {
    THotkey& h = AddHotkey();
    h.OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
  }
  // The position in this list is the action number that HotkeyAction switches on: 0 does nothing,
  // 1 is MIN, 6 is DEC. A new entry needs its case there.
  ActionNames = std::make_unique<std::vector<std::string>>(
      std::vector<std::string>{" ---", "= MIN", "= MAX", "= CTR", "= RST", "= INC", "= DEC"});
}

TSlider::~TSlider() = default;

TDSlider::TDSlider(QWidget* owner) : TSlider(owner) { SetBisteDigital(true); }

// ---- geometry ----------------------------------------------------------------------------------

void TSlider::Layout() {
  const int fw = FrameWidth(), w = width(), h = height();
  if (senkrecht_)
    Track = Rect(w / 2 - 2, fw + 3, w / 2 + 1, h - fw - 4);
  else
    Track = Rect(fw + 3, h / 2 - 2, w - fw - 4, h / 2 + 1);
}

// Track runs from frame + 3 to size - frame - 4, so the travel runs from frame + 9 to size - frame
// - 9. With a height of 160 and a frame of 3 that is 12..148. The ends lie symmetrically, so on a
// vertical slider the same two numbers serve as distances from the bottom and as y coordinates,
// which TickPosition and WebAreas rely on.
void TSlider::UpdateTravel() {
  if (senkrecht_) {
    TravelStart = static_cast<std::int16_t>(Track.Top + 6);
    TravelEnd = static_cast<std::int16_t>(Track.Bottom - 5);
  } else {
    TravelStart = static_cast<std::int16_t>(Track.Left + 6);
    TravelEnd = static_cast<std::int16_t>(Track.Right - 5);
  }
}

void TSlider::Relayout() {
  // Read before UpdateTravel replaces the travel ends, since GetWert maps the knob position
  // through them.
  const float v = static_cast<float>(GetWert());
  Layout();
  UpdateTravel();
  SetWert(v);
  if (senkrecht_)
    knob_->move(RoundInt(width() / 2.0 - knob_->width() / 2.0), knob_->y());
  else
    knob_->move(knob_->x(), RoundInt(height() / 2.0 - knob_->height() / 2.0));
}

void TSlider::resizeEvent(QResizeEvent* e) {
  TFP_Element::resizeEvent(e);
  Relayout();
}

void TSlider::SetSenkrecht(bool v) {
  // Without this return a call with the current orientation would still swap width and height.
  if (v == senkrecht_) return;
  // Kept for the SetWert at the end: the Relayout in between reads the knob while its position
  // still belongs to the other orientation and so cannot be relied on for the value.
  const double value = GetWert();
  setGeometry(x(), y(), height(), width());
  if (v) {
    knob_->setGeometry(RoundInt(width() / 2.0 - 13), knob_->y(), kKnobLong, kKnobShort);
    knob_->TopToBottom = true;
  } else {
    knob_->setGeometry(knob_->x(), RoundInt(height() / 2.0 - 13), kKnobShort, kKnobLong);
    knob_->TopToBottom = false;
  }
  // Switched only after the geometry of slider and knob, so that the following Relayout computes
  // groove and travel for the new orientation.
  senkrecht_ = v;
  Relayout();
  update();
  SetWert(value);
}

// ---- value and position --------------------------------------------------------------------------

void TSlider::SetStellung(int s) {
  // The travel of a slider too small for its knob is empty; the knob then rests at its start.
  if (s > TravelEnd) s = TravelEnd;
  if (s < TravelStart) s = TravelStart;
  // Positions count from the bottom while y counts from the top. With height 160 and a knob 10
  // high, position 80 gives y = 160 - 80 - 5 = 75, which puts the centre of the knob at 80.
  if (senkrecht_)
    knob_->move(knob_->x(), height() - s - knob_->height() / 2);
  else
    knob_->move(s - knob_->width() / 2, knob_->y());
}

// The exact inverse of SetStellung, with the same integer half of the knob, so a position that was
// set is read back unchanged.
int TSlider::GetStellung() const {
  if (senkrecht_) return height() - knob_->y() - knob_->height() / 2;
  return knob_->x() + knob_->width() / 2;
}

// Maps the value to a fraction t of the travel, 0 at minWert_ and 1 at maxWert_. The limits may be
// reversed: with 100..0 the value 75 gives -25 / -100 = 0.25. Logarithmic example for 0..255 and a
// travel of 12..148: chLogAuf turns 85 into log10(1 + 3) = 0.602, hence position 94.
int TSlider::ValueToPosition(double x) const {
  const double lo = std::min(minWert_, maxWert_), hi = std::max(minWert_, maxWert_);
  const double d = static_cast<double>(maxWert_) - minWert_;
  if (GanzWert) x = std::nearbyint(x);
  // Equal limits have no travel to map onto; values beyond the limits land on them (the
  // logarithms are not defined far beyond them).
  if (d == 0 || std::isnan(x)) return TravelStart;
  x = std::clamp(x, lo, hi);
  double t;
  switch (Charakteristik) {
    case chLogAuf: t = std::log10(1 + 9 * (x - minWert_) / d); break;
    case chLogAb: t = 1 - std::log10(1 + 9 * (maxWert_ - x) / d); break;
    default: t = (x - minWert_) / d; break;
  }
  return RoundInt(t * (TravelEnd - TravelStart) + TravelStart);
}

// Inverts the three curves of ValueToPosition; a change to one formula needs the matching change
// here. Position 94 in a travel of 12..148 gives t = 0.603 and, with chLogAuf over 0..255, 85.2,
// which GanzWert rounds to 85. An empty travel yields t = 0 and thus minWert_. Positions outside
// the travel are not clamped here.
double TSlider::PositionToValue(int s) const {
  const double travel = TravelEnd - TravelStart;
  const double t = travel > 0 ? (s - TravelStart) / travel : 0.0;
  const double d = static_cast<double>(maxWert_) - minWert_;
  double v;
  switch (Charakteristik) {
    case chLogAuf: v = minWert_ + d * (std::pow(10.0, t) - 1) / 9; break;
    case chLogAb: v = maxWert_ - d * (std::pow(10.0, 1 - t) - 1) / 9; break;
    default: v = minWert_ + d * t; break;
  }
  if (GanzWert) v = std::nearbyint(v);
  return v;
}

void TSlider::SetWert(double x) { SetStellung(ValueToPosition(x)); }

double TSlider::GetWert() const { return PositionToValue(GetStellung()); }

// Changing a limit leaves the knob where it is, so the value read from it changes: a knob in the
// middle of 0..100 reads 50, after a maximum of 200 it reads 100. Callers that want a certain
// value set it afterwards.
void TSlider::SetMaxWert(std::int16_t v) { maxWert_ = v; }

void TSlider::SetMinWert(std::int16_t v) {
  minWert_ = v;
  UpdateTravel();
}

void TSlider::SetSkalenFarbe(TColor c) {
  skalenFarbe_ = c;
  update();
}

// Switching the flag on forces the range 0..255 in whole numbers; switching it off leaves limits
// and rounding as they are. The flag also removes the range row from the settings dialog.
void TSlider::SetBisteDigital(bool v) {
  bisteDigital_ = v;
  if (!v) return;
  SetMaxWert(255);
  SetMinWert(0);
  GanzWert = true;
  UpdateTravel();
}

void TSlider::SetzeVorgabe() { SetWert(Vorgabe); }

// ---- painting ------------------------------------------------------------------------------------

int TSlider::TickPosition(int i, int n) const {
  const double p0 = TravelStart, p1 = TravelEnd, l = p1 - p0;
  const double lg = std::log10(1 + 9.0 * i / n);
  switch (SkalenCharakteristik) {
    case skLogAuf: return RoundInt(senkrecht_ ? p1 - l * lg : p0 + l * lg);
    case skLogAb: return RoundInt(senkrecht_ ? p0 + l * lg : p1 - l * lg);
    default: return RoundInt(p1 - i * l / n);
  }
}

void TSlider::PaintScale(Canvas& c) {
  const int n = SkalenTeilungen;
  // Without intervals there is nothing to space the ticks by.
  if (n <= 0 || SkalenCharakteristik < skLinear || SkalenCharakteristik > skLogAb) return;
  const int fw = FrameWidth();
  const int e = senkrecht_ ? width() : height();
  const int span = e - fw - 1;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(skalenFarbe_);
  // Includes n, because n intervals have n + 1 ticks.
  for (int i = 0; i <= n; ++i) {
    const int p = TickPosition(i, n);
    const bool isLong = LongTick(i, SkalenStart, SkalenAbstand);
    // Short ticks lose a sixth of the span at each end. With a width of 32 and a frame of 3 the
    // span is 28: long ticks run from 4 to 28, short ones from 8 to 24.
    const int a = isLong ? fw + 1 : fw + 1 + span / 6;
    const int b = isLong ? e - fw - 1 : span - span / 6;
    if (senkrecht_) {
      c.MoveTo(a, p);
      c.LineTo(b, p);
    } else {
      c.MoveTo(p, a);
      c.LineTo(p, b);
    }
  }
}

void TSlider::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  // Drawn before the groove, because the ticks run across the middle and the groove has to cover
  // them there.
  PaintScale(c);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(hasFocus() ? 0x808080 : 0xC0C0C0);
  c.FillRect(Track);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(clBlack);
  c.MoveTo(Track.Right, Track.Top);
  c.LineTo(Track.Left, Track.Top);
  c.LineTo(Track.Left, Track.Bottom);
  // The white lines go on from the lower left corner, where the black ones ended; dark at top and
  // left, light at bottom and right makes the groove look sunken.
  c.Pen.SetColor(clWhite);
  c.LineTo(Track.Right, Track.Bottom);
  c.LineTo(Track.Right, Track.Top);
  if (hasFocus()) DrawFocusMark(c);
}

// ---- record --------------------------------------------------------------------------------------

void TSlider::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.RawI32(skalenFarbe_);
  w.RawI32(HintergrundFarbe());
  w.RawU8(GanzWert);
  w.RawI16(maxWert_);
  w.RawI16(minWert_);
  w.RawU8(senkrecht_);
  w.RawI16(static_cast<std::int16_t>(height()));
  w.RawI16(static_cast<std::int16_t>(width()));
  w.Integer(Vorgabe);
  w.Integer(Charakteristik);
  w.Integer(SkalenCharakteristik);
  w.Integer(SkalenTeilungen);
  w.Integer(SkalenStart);
  w.Integer(SkalenAbstand);
  w.Boolean(MittelstellungEinrasten);
}

void TSlider::readFromStream(TReader& r, int version) {
  const int v = version & 0xFF;
  TFP_Element::readFromStream(r, version);
  const TColor skala = r.RawI32();
  const TColor hintergrund = r.RawI32();
  GanzWert = r.RawU8() != 0;
  const std::int16_t maxW = r.RawI16(), minW = r.RawI16();
  const bool senkrecht = r.RawU8() != 0;
  const int h = r.RawI16(), w = r.RawI16();
  Vorgabe = static_cast<std::int16_t>(r.Integer());
  // Records with a lower version byte end before these six fields; the slider then keeps the
  // values it already has.
  if (v >= 3) {
    Charakteristik = static_cast<std::uint8_t>(r.Integer());
    SkalenCharakteristik = static_cast<std::uint8_t>(r.Integer());
    SkalenTeilungen = static_cast<std::int16_t>(r.Integer());
    SkalenStart = static_cast<std::int16_t>(r.Integer());
    SkalenAbstand = static_cast<std::int16_t>(r.Integer());
    MittelstellungEinrasten = r.Boolean();
  }
  SetSkalenFarbe(skala);
  SetHintergrundFarbe(hintergrund);
  SetMaxWert(maxW);
  SetMinWert(minW);
  // Comes before setGeometry because turning the slider swaps its sides; the stored size already
  // belongs to the stored orientation and has to be applied last.
  SetSenkrecht(senkrecht);
  setGeometry(x(), y(), std::max(w, 0), std::max(h, 0));
  Layout();
  UpdateTravel();
  Relayout();
  // The record holds no value, so the slider starts at its preset, mapped through the limits and
  // travel just set.
  SetzeVorgabe();
}

// ---- run-time values -----------------------------------------------------------------------------

void TSlider::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  ini.WriteFloat(prefix + "." + ElementName, "Value", GetWert());
}

bool TSlider::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string section = prefix + "." + ElementName;
  // A check only reports whether the value exists and leaves the knob alone. A real load falls
  // back to the preset when the entry is missing and still reports success.
  if (checkOnly) return ini.ValueExists(section, "Value");
  SetWert(ini.ReadFloat(section, "Value", Vorgabe));
  return true;
}

// ---- web -----------------------------------------------------------------------------------------

std::vector<TWebRectArea> TSlider::WebAreas() const {
  std::vector<TWebRectArea> out;
  const int p0 = TravelStart, p1 = TravelEnd, l = p1 - p0;
  for (int i = 0; i <= 20; ++i) {
    // Each band ends where the next begins, since both edges come from the same formula. For a
    // travel of 136 band 10 covers 65 to 71 pixels from the start. The percentage names a share of
    // the travel, not of the value range.
    const int a = RoundInt(static_cast<double>(i) * l / 21), b = RoundInt(static_cast<double>(i + 1) * l / 21);
    const TRect band = senkrecht_ ? Rect(0, p1 - a, width(), p1 - b) : Rect(p0 + a, 0, p0 + b, height());
    out.push_back({100 + i, band, std::to_string(RoundInt(i / 20.0 * 100)) + "%"});
  }
  return out;
}

void TSlider::WriteHtmlPage(std::vector<std::string>& lines) { WriteHtmlMapPage(*this, lines); }

void TSlider::WriteHtmlBody(std::vector<std::string>& lines) { WriteHtmlMap(lines); }

void TSlider::WriteHtmlMap(std::vector<std::string>& lines) {
  SaveWebSnapshot();
  WriteHtmlMapImage(lines);
  for (const TWebRectArea& a : WebAreas()) lines.push_back(HtmlAreaRect(a.Code, a.Rect, a.Text));
  lines.push_back("</map>");
}

void TSlider::WebAction(int code) {
  // Spreads the codes over the travel in twentieths: with 12..148 code 110 gives 6.8 * 10 + 12 =
  // 80, the middle. Codes outside the bands end at the nearest end of the travel through
  // SetStellung.
  SetStellung(RoundInt((TravelEnd - TravelStart) / 20.0 * (code - 100) + TravelStart));
}

// ---- operation -----------------------------------------------------------------------------------

void TSlider::StepUp() {
  const int d = std::abs(static_cast<int>(maxWert_) - minWert_);
  // With more pixels than whole values, moving by one pixel could round back to the same value, so
  // the step is made in the value. For 0..10 on 136 pixels one step is 13.6 pixels. For 0..255 the
  // travel is the coarser of the two, and a step is one pixel.
  if (GanzWert && std::abs(TravelEnd - TravelStart) > d)
    SetLinearWert(GetLinearWert() + 1);
  else
    SetStellung(GetStellung() + 1);
}

void TSlider::StepDown() {
  const int d = std::abs(static_cast<int>(maxWert_) - minWert_);
  if (GanzWert && std::abs(TravelEnd - TravelStart) > d)
    SetLinearWert(GetLinearWert() - 1);
  else
    SetStellung(GetStellung() - 1);
}

void TSlider::KeyDown(std::uint16_t key) {
  switch (key) {
    case 33: StepUp(); break;
    case 34: StepDown(); break;
    case 35: SetStellung(TravelEnd); break;
    case 36: SetStellung(TravelStart); break;
    default: break;
  }
}

void TSlider::keyPressEvent(QKeyEvent* e) {
  const std::uint16_t k = VirtualKeyOf(e);
  // Codes other than the four that KeyDown handles go on to the base class.
  if (k < 33 || k > 36) {
    TFP_Element::keyPressEvent(e);
    return;
  }
  KeyDown(k);
  e->accept();
}

void TSlider::wheelEvent(QWheelEvent* e) {
  const int dy = e->angleDelta().y();
  // One step per event, whatever the size of the turn; a purely horizontal turn moves nothing.
  if (dy > 0) StepUp();
  if (dy < 0) StepDown();
  e->accept();
}

void TSlider::HotkeyAction(THotkey& h) {
  switch (h.Action) {
    case 1: SetStellung(TravelStart); break;
    case 2: SetStellung(TravelEnd); break;
    // The middle of the travel, which on a logarithmic characteristic is not the middle of the
    // value range.
    case 3: SetStellung(TravelStart + (TravelEnd - TravelStart) / 2); break;
    case 4: SetWert(Vorgabe); break;
    case 5: StepUp(); break;
    case 6: StepDown(); break;
    default: break;
  }
}

// Any button takes the focus and ends a pause left over from the detent, but only the left one
// starts a drag.
void TSlider::KnobMouseDown(Qt::MouseButton button) {
  if (button == Qt::LeftButton) Dragging = true;
  FocusOnClick();
  DetentSkip = 0;
}

void TSlider::KnobMouseMove(QPoint p) {
  // After the knob has caught in the middle, the next ten move events are swallowed, so it seems
  // to stick there for a moment.
  if (DetentSkip > 0) {
    --DetentSkip;
    return;
  }
  if (!Dragging) return;
  const int old = GetStellung();
  int c = senkrecht_ ? height() - p.y() : p.x();
  if (MittelstellungEinrasten) {
    const int half = (TravelEnd - TravelStart) / 2;
    const int m = senkrecht_ ? TravelEnd - half : TravelStart + half;
    // Catches the knob when this move reaches or crosses the middle from either side. A knob
    // already standing on m meets neither condition and can therefore be dragged away again.
    if ((old < m && m <= c) || (c <= m && m < old)) {
      c = m;
      DetentSkip = 10;
    }
  }
  // The detour through the value makes the knob jump between whole values: for 0..10 and a travel
  // of 12..148, position 30 means 1.3, becomes 1 and lands on 26. It also brings a pointer beyond
  // the travel back to its end.
  SetStellung(ValueToPosition(PositionToValue(c)));
}

void TSlider::KnobMouseUp(Qt::MouseButton button) {
  FocusOnClick();
  if (button == Qt::LeftButton) Dragging = false;
}

// ---- settings ------------------------------------------------------------------------------------

bool ParseIntegerText(const std::string& text, std::int16_t& out) {
  const size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const size_t e = text.find_last_not_of(' ') + 1;
  size_t start = b;
  if (text[start] == '+') ++start;
  int v = 0;
  auto res = std::from_chars(text.data() + start, text.data() + e, v);
  if (res.ec != std::errc() || res.ptr != text.data() + e) return false;
  if (v < -32768 || v > 32767) return false;
  out = static_cast<std::int16_t>(v);
  return true;
}

bool ParseFloatText(const std::string& text, double& out) {
  std::string t = text;
  const size_t comma = t.find(',');
  // Only the first comma becomes a decimal point, so "1,5" reads as 1.5 while "1,234,5" leaves a
  // remainder and is refused.
  if (comma != std::string::npos) t[comma] = '.';
  const size_t b = t.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const size_t e = t.find_last_not_of(' ') + 1;
  size_t start = b;
  if (t[start] == '+') ++start;
  double v = 0;
  auto res = std::from_chars(t.data() + start, t.data() + e, v);
  // from_chars also reads texts such as "inf" and "nan", hence the check for a finite number.
  if (res.ec != std::errc() || res.ptr != t.data() + e || !std::isfinite(v)) return false;
  out = v;
  return true;
}

void ApplyHotkeys(TFP_Element& e, const std::vector<THotkey>& edited) {
  // Stops at the shorter of the two lists, so a differing count never reaches past the end of
  // either.
  for (size_t i = 0; i < e.Hotkeys.size() && i < edited.size(); ++i) {
    e.Hotkeys[i]->Key = edited[i].Key;
    e.Hotkeys[i]->Shift = edited[i].Shift;
    e.Hotkeys[i]->Action = edited[i].Action;
  }
}

void ReportRangeRefused(const std::string& caption, bool wholeNumbers) {
  const char* key = wholeNumbers
                        ? "Bereich und Vorgabe müssen ganze Zahlen von -32768 bis 32767 sein, die Grenzen verschieden."
                        : "Bereich und Vorgabe müssen Zahlen sein, die Grenzen verschieden.";
  ui::Ui().MessageBox(caption, Translate(Utf8ToAnsi(key)), ui::Buttons::OK, ui::Icon::Error);
}

int TSlider::Eigenschaften() {
  const std::vector<std::string> characteristics = {
      Translate("Linear"), Translate("Logarithmisch") + " " + Translate("Auf"),
      Translate("Logarithmisch") + " " + Translate("Ab")};
  const std::vector<std::string> scales = {Translate("Keine"), Translate("Linear"), characteristics[1],
                                           characteristics[2]};
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(bisteDigital_ ? 18115 : 18155);
  std::string minText = FloatToText(minWert_), maxText = FloatToText(maxWert_);
  std::string vorgabeText = FloatToText(Vorgabe);
  std::int32_t charakteristik = Charakteristik, skala = SkalenCharakteristik;
  std::int32_t teilungen = SkalenTeilungen, abstand = SkalenAbstand, start = SkalenStart;
  bool senkrecht = senkrecht_, ganzWert = GanzWert, einrasten = MittelstellungEinrasten, einstellbar = Einstellbar;
  std::string hint = Hint;
  // The rows edit copies: nothing reaches the slider before the whole dialog is accepted.
  std::vector<THotkey> hotkeys;
  for (auto& h : Hotkeys) hotkeys.push_back(*h);
  std::int32_t farbe = skalenFarbe_;
  std::int32_t hintergrund = HintergrundFarbe();
  // A digital slider has a fixed range, so its limits are neither offered here nor parsed below.
  if (!bisteDigital_) rows.AddRangeProp(Translate("Bereich"), minText, 0, maxText);
  rows.AddCheckProp(Translate("Ganze Werte"), ganzWert);
  rows.AddEditProp(Translate("Vorgabe"), vorgabeText, 64, 0);
  rows.AddComboProp(Translate("Charakteristik"), charakteristik, 120, characteristics);
  rows.AddCheckProp(Translate("Senkrecht"), senkrecht);
  rows.AddCaptionProp(Translate("Knopf"));
  rows.AddCheckProp(Translate("Mittelstellung einrastend"), einrasten);
  rows.AddCaptionProp(Translate("Skale"));
  rows.AddColorProp(Translate("Farbe"), farbe);
  rows.AddSpinProp(Translate("Teilungen"), teilungen, 64, 100, 1);
  rows.AddSpinProp(Translate("Abstand"), abstand, 64, 100, 1);
  rows.AddSpinProp(Translate("Start"), start, 64, 100, 1);
  rows.AddComboProp(Translate("Charakteristik"), skala, 120, scales);
  rows.AddCaptionProp(Translate("Hotkeys"));
  int n = 1;
  for (auto& h : hotkeys) rows.AddHotkeyProp(Translate("Hotkey") + " " + std::to_string(n++), h, ActionNames.get());
  rows.AddCaptionProp(Translate("Optionen"));
  if (!HintergrundWieFrontplatte && !GetBisteTransparent()) rows.AddColorProp(Translate("Hintergrund"), hintergrund);
  rows.AddEditProp(Translate("Hinweistext"), hint, 190, 0);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), einstellbar);
  const int result = dlg.ShowModal();

  // Every text is checked before anything is applied: a refused range changes nothing at all.
  std::int16_t minW = minWert_, maxW = maxWert_, vorgabe = Vorgabe;
  bool ok = ParseIntegerText(vorgabeText, vorgabe);
  // Equal limits are refused because they leave no range to map the travel onto; reversed ones are
  // allowed.
  if (!bisteDigital_) ok = ParseIntegerText(minText, minW) && ParseIntegerText(maxText, maxW) && ok && minW != maxW;
  if (!ok) {
    if (result == mrOK) ReportRangeRefused(Hint, true);
    // A refused OK is returned as a cancel, so the caller sees no accepted change; other results
    // pass through without a message.
    return result == mrOK ? mrCancel : result;
  }
  GanzWert = ganzWert;
  MittelstellungEinrasten = einrasten;
  Einstellbar = einstellbar;
  Hint = hint;
  ApplyHotkeys(*this, hotkeys);
  // Holds the selection within the known characteristics before it is narrowed; an index of -1
  // becomes 0, linear.
  Charakteristik = static_cast<std::uint8_t>(std::clamp(charakteristik, 0, 2));
  SkalenCharakteristik = static_cast<std::uint8_t>(std::clamp(skala, 0, 3));
  SetMinWert(minW);
  SetMaxWert(maxW);
  // The limits may be reversed, and std::clamp requires its lower bound not to exceed the upper.
  // With 100..0 a preset of 150 becomes 100.
  Vorgabe = std::clamp(vorgabe, std::min(minWert_, maxWert_), std::max(minWert_, maxWert_));
  if (hintergrund != HintergrundFarbe()) SetHintergrundFarbe(hintergrund);
  if (farbe != skalenFarbe_) SetSkalenFarbe(farbe);
  if (userEdit) SetzeVorgabe();
  SkalenTeilungen = static_cast<std::int16_t>(teilungen);
  SkalenAbstand = static_cast<std::int16_t>(abstand);
  SkalenStart = static_cast<std::int16_t>(start);
  SetSenkrecht(senkrecht);
  // SetSenkrecht returns at once when the orientation is unchanged, so the layout is renewed here
  // in either case.
  Relayout();
  UpdateTravel();
  update();
  return result;
}
