/*
 * Implements a rotary knob whose state is a whole step, Schritt, from 0 to Aufloesung. StepToValue
 * derives PotiWert from the step, the range and the characteristic, while SetValue searches for
 * the step that fits a given value. Mouse, wheel, keys, hotkeys and web clicks change Schritt and
 * then call UpdatePointer, which recalculates the value and repaints only around the dot. Paint
 * draws the scale, knob and dot and keeps the dot's place for the next partial repaint. The record
 * stores the setup, and the ini file stores the run-time value.
 */
#include "panel/inputs/FP_Poti.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/InputCommon.h"
#include "panel/FP_Registry.h"
#include "panel/inputs/PotiBitmaps.h"
#include "panel/VirtualKeys.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/IniFile.h"

static TFPElementRegistrar<TPoti> g_regPoti("TPoti");
static TFPElementRegistrar<TDPoti> g_regDPoti("TDPoti");

namespace {


// Rounds halves to the even neighbour. NaN becomes 0 and larger values stop at the int limits,
// because casting a double outside the range of int is undefined.
int RoundInt(double x) {
  if (std::isnan(x)) return 0;
  x = std::nearbyint(x);
  if (x > 2147483647.0) return 2147483647;
  if (x < -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(x);
}

// Raw 8-byte floats are IEEE doubles, little-endian, as the platform keeps them.
void WriteDouble(TWriter& w, double d) { w.Raw(&d, sizeof d); }
double ReadDouble(TReader& r) {
  double d = 0;
  r.Raw(&d, sizeof d);
  return d;
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// ---- construction ------------------------------------------------------------------------------

TPoti::TPoti(QWidget* owner) : TFP_Element(owner) {
  SetBevelOuter(bvNone);
  SetBevelWidth(1);
  SetBorderWidth(2);
  LoadKnob();
  setGeometry(x(), y(), 48, 48);
  SetDigital(false);
  HintergrundWieFrontplatte = true;
  setCursor(Qt::PointingHandCursor);
  static const std::string hints[3] = {"Potentiometer", "Potentiometer", "Potentiom\xE8tre"};
  Hint = ByLanguage(hints);
  setMinimumSize(30, 30);
  setFocusPolicy(Qt::TabFocus);
  for (int i = 0; i < 10; ++i) {
    THotkey& h = AddHotkey();
    h.OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
  }
  ActionNames = std::make_unique<std::vector<std::string>>(
      std::vector<std::string>{" ---", "= MIN", "= MAX", "= CTR", "= RST", "= INC", "= DEC"});
  // Gives PotiWert a value that matches the starting step before anyone reads it.
  StepToValue();
}

TPoti::~TPoti() = default;

// Range 0 to 255 with 255 steps makes the step equal to the value under the linear characteristic.
TDPoti::TDPoti(QWidget* owner) : TPoti(owner) { SetDigital(true); }

void TPoti::LoadKnob() {
  // A style that names no picture (only a damaged record holds one) shows the first knob.
  const int style = KnopfStil >= 0 && KnopfStil < kPotiKnobCount ? KnopfStil : 0;
  KnobBitmap = PotiKnobPicture(style);
  KnobBitmap.Transparent = true;
}

// ---- value and steps -------------------------------------------------------------------------------

void TPoti::StepToValue() {
  const double s = Schritt, r = Aufloesung;
  // Both curves start at 0 and end at r, like the linear one, so the range ends do not depend on
  // the characteristic. With r 100 and s 50 the right curve gives about 24 and the left one about
  // 76; over a range of 0 to 10 that is 2.4 and 7.6, against 5 for linear.
  LogRightStep = (std::pow(10.0, s / r) - 1) * r / 9;
  LogLeftStep = r - (std::pow(10.0, (r - s) / r) - 1) * r / 9;
  double step = s;
  if (Charakteristik == chLogAuf) step = LogRightStep;
  if (Charakteristik == chLogAb) step = LogLeftStep;
  PotiWert = BereichVon + (BereichBis - BereichVon) / r * step;
}

void TPoti::SetValue(double x) {
  const double a = BereichVon, b = BereichBis;
  // A range without width has no step to look for, so step and pointer stay as they are.
  if (std::fabs(a - b) < 1.0E-6) return;
  // The loops compare against PotiWert, so it must match the current step and range first.
  StepToValue();
  if (a < b) {
    x = std::clamp(x, a, b);
    // Climbs past the target, then the second loop comes back until the value is no longer above
    // it. With range 0 to 10, 100 steps and x 3.14, starting at step 0, it climbs to 32 (3.2) and
    // returns to 31 (3.1).
    while (PotiWert < x && Schritt < Aufloesung) {
      ++Schritt;
      StepToValue();
    }
    while (PotiWert > x && Schritt > 0) {
      --Schritt;
      StepToValue();
    }
  } else {
    x = std::clamp(x, b, a);
    // With a falling range the directions swap: more steps mean a smaller value. From 10 down to
    // 0, x 3.14 ends at step 69, again 3.1.
    while (PotiWert < x && Schritt > 0) {
      --Schritt;
      StepToValue();
    }
    while (PotiWert > x && Schritt < Aufloesung) {
      ++Schritt;
      StepToValue();
    }
  }
  UpdatePointer();
}

void TPoti::SetBereichVon(double x) {
  // A limit equal to the other end is ignored. Otherwise the step stays and PotiWert moves with
  // the range.
  if (std::fabs(x - BereichBis) < 1.0E-16) return;
  BereichVon = x;
  StepToValue();
  update();
}

void TPoti::SetBereichBis(double x) {
  if (std::fabs(x - BereichVon) < 1.0E-16) return;
  BereichBis = x;
  StepToValue();
  update();
}

void TPoti::SetAufloesung(int n) {
  // The lower bound keeps the divisor in StepToValue and PointerPosition above zero, and the upper
  // one fits 16 bits. PotiWert is not recalculated here, so callers in this class that load or
  // edit settings call SetCharakteristik afterwards.
  Aufloesung = static_cast<std::int16_t>(std::clamp(n, 10, 1000));
  if (Schritt > Aufloesung) Schritt = Aufloesung;
}

void TPoti::SetCharakteristik(std::uint8_t c) {
  Charakteristik = c;
  StepToValue();
}

void TPoti::SetDigital(bool v) {
  Digital = v;
  // Switching off leaves the range and resolution as they are.
  if (!v) return;
  SetBereichVon(0);
  SetBereichBis(255);
  SetAufloesung(255);
}

// ---- pointer -------------------------------------------------------------------------------------

TPoint TPoti::PointerPosition() const {
  const double s = Schritt, half = Aufloesung / 2.0;
  // The angle runs from -4.0 to 0.8 radians, about 275 degrees. Since y grows downwards, step 0
  // lies at the lower left, the middle step almost at the top and the last step at the lower
  // right. At 48 by 48 with a frame of 2 these are the points (18, 31), (24, 15) and (30, 31).
  const double phi = ((s - half) / half) * 2.4 - 1.6;
  const int fw = FrameWidth(), w = width(), h = height();
  return {RoundInt(std::cos(phi) * (w - fw) / 5 + w / 2.0), RoundInt(std::sin(phi) * (h - fw) / 5 + h / 2.0)};
}

int TPoti::PointerRadius() const { return (width() - 2 * FrameWidth()) / 30 + 2; }

void TPoti::UpdatePointer() {
  StepToValue();
  // Only the squares under the old and the new dot are drawn again; the knob stays.
  const int d = PointerRadius() + 2;
  const TPoint p = PointerPosition();
  // PointerPos is where the dot was last painted; a negative X means there is no old dot to
  // remove. The square reaches two pixels past the radius, so the outline is covered as well.
  if (PointerPos.X >= 0) update(PointerPos.X - d, PointerPos.Y - d, 2 * d + 1, 2 * d + 1);
  update(p.X - d, p.Y - d, 2 * d + 1, 2 * d + 1);
}

void TPoti::DrawPointer(Canvas& c, TPoint p) {
  const int d = PointerRadius();
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(ZeigerFarbe);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(ZeigerFarbe);
  c.Ellipse(p.X - d, p.Y - d, p.X + d, p.Y + d);
  c.Brush.SetStyle(bsClear);
  c.Pen.SetColor(cl3DLight);
  // The outline is drawn in two halves, split along the diagonal from lower left to upper right,
  // one light and one black, which makes the dot look raised.
  c.Arc(p.X - d, p.Y - d, p.X + d, p.Y + d, p.X - d, p.Y + d, p.X + d, p.Y - d);
  c.Pen.SetColor(clBlack);
  c.Arc(p.X - d, p.Y - d, p.X + d, p.Y + d, p.X + d, p.Y - d, p.X - d, p.Y + d);
  // UpdatePointer needs this place to repaint the old dot after the next step.
  PointerPos = p;
}

// ---- painting ------------------------------------------------------------------------------------

TRect TPoti::KnobRect() const {
  // The ring left free around the knob holds the scale. At 48 by 48 with a frame of 2 it is 5
  // wide, and the knob spans 9 to 40.
  const int fw = FrameWidth(), ring = (height() - 2 * fw) / 8;
  return Rect(fw + ring + 2, fw + ring + 2, width() - fw - ring - 1, height() - fw - ring - 1);
}

void TPoti::DrawScale(Canvas& c) {
  const int n = SkalenTeilungen;
  // Zero divisions would divide by zero below; a characteristic outside the three drawn ones means
  // no scale.
  if (n <= 0 || SkalenCharakteristik < skLinear || SkalenCharakteristik > skLogAb) return;
  const int fw = FrameWidth();
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(PotiSkalenFarbe);
  const int R = RoundInt((height() - 2 * fw) / 2.0 - RingWidth);
  for (int i = 0; i <= n; ++i) {
    // Grows from 0 to 1 but quickly at first, the inverse of the logarithmic step curve. Half the
    // range, i / n 0.5, gives 0.74, and step 74 of 100 on that curve is indeed about half the
    // value. So the marks stand where equal value steps fall on the knob.
    const double lg = std::log10(1 + 9.0 * i / n);
    double a;
    switch (SkalenCharakteristik) {
      case skLogAuf: a = 4.8 + (kPi - 2.4) - 4.8 * lg; break;
      // Counts from the lower right instead, so the marks crowd towards the lower left.
      case skLogAb: a = (kPi - 2.4) + 4.8 * lg; break;
      default: a = 4.8 + (kPi - 2.4) - 4.8 * i / n; break;
    }
    const int l = LongTick(i, SkalenStart, SkalenAbstand) ? RingWidth : RingWidth / 2;
    // Each mark starts at the centre; the knob drawn afterwards covers the inner part and leaves
    // the outer end as a tick.
    c.MoveTo(Centre.X, Centre.Y);
    c.LineTo(Centre.X + RoundInt(std::sin(a) * (R + l)), Centre.Y + RoundInt(std::cos(a) * (R + l)));
  }
}

void TPoti::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  const int fw = FrameWidth();
  // RingWidth and Centre must be set before DrawScale, which reads both.
  RingWidth = static_cast<std::int16_t>((height() - 2 * fw) / 8);
  const TRect k = KnobRect();
  Centre = {width() / 2, height() / 2};
  DrawScale(c);
  if (!KnobBitmap.Empty()) c.StretchDraw(k, KnobBitmap);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetColor(clSilver);
  c.Pen.SetWidth(hasFocus() ? 2 : 0);
  c.Brush.SetStyle(bsClear);
  c.Ellipse(k.Left, k.Top, k.Right - 1, k.Bottom - 1);
  c.Pen.SetWidth(1);
  if (hasFocus()) DrawFocusMark(c);
  // Drawn last, so the dot lies on top of the knob picture.
  DrawPointer(c, PointerPosition());
}

// ---- record --------------------------------------------------------------------------------------

void TPoti::writeToStream(TWriter& w) {
  // Fields are stored in a fixed order that readFromStream repeats. The current step is not among
  // them.
  TFP_Element::writeToStream(w);
  w.RawI32(ZeigerFarbe);
  WriteDouble(w, BereichVon);
  WriteDouble(w, BereichBis);
  w.RawI16(Aufloesung);
  w.RawU8(Charakteristik);
  WriteDouble(w, Vorgabe);
  w.Integer(KnopfStil);
  w.RawI32(PotiSkalenFarbe);
  w.Integer(SkalenCharakteristik);
  w.Integer(SkalenTeilungen);
  w.Integer(SkalenStart);
  w.Integer(SkalenAbstand);
  w.Integer(width());
  w.Integer(height());
  w.Boolean(MittelstellungEinrasten);
}

void TPoti::readFromStream(TReader& r, int version) {
  const int v = version & 0xFF;
  TFP_Element::readFromStream(r, version);
  ZeigerFarbe = r.RawI32();
  BereichVon = ReadDouble(r);
  BereichBis = ReadDouble(r);
  const int aufloesung = r.RawI16();
  const std::uint8_t charakteristik = r.RawU8();
  Vorgabe = ReadDouble(r);
  SetBereichVon(BereichVon);
  SetBereichBis(BereichBis);
  SetAufloesung(aufloesung);
  // Comes after range and resolution, so its StepToValue works with all the new settings.
  SetCharakteristik(charakteristik);
  // Records with a low version byte below 3 end after Vorgabe, so nothing more is read and a fixed
  // size is used.
  if (v < 3) {
    setGeometry(x(), y(), 40, 40);
  } else {
    KnopfStil = r.Integer();
    PotiSkalenFarbe = r.RawI32();
    SkalenCharakteristik = static_cast<std::uint8_t>(r.Integer());
    SkalenTeilungen = static_cast<std::int16_t>(r.Integer());
    SkalenStart = static_cast<std::int16_t>(r.Integer());
    SkalenAbstand = static_cast<std::int16_t>(r.Integer());
    // Sizes beyond what a screen holds come only from a damaged record.
    const int w = std::clamp(r.Integer(), 0, 32767), h = std::clamp(r.Integer(), 0, 32767);
    MittelstellungEinrasten = r.Boolean();
    LoadKnob();
    setGeometry(x(), y(), w, h);
  }
  // Runs once range, resolution and characteristic are in place, since a step depends on all
  // three.
  SetzeVorgabe();
  update();
}

// ---- run-time values -----------------------------------------------------------------------------

void TPoti::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  ini.WriteFloat(prefix + "." + ElementName, "Value", PotiWert);
}

bool TPoti::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string section = prefix + "." + ElementName;
  if (checkOnly) return ini.ValueExists(section, "Value");
  // The saved value becomes a step again, so after a change of resolution it may settle on a
  // neighbouring step. A missing entry gives Vorgabe.
  SetValue(ini.ReadFloat(section, "Value", Vorgabe));
  return true;
}

// ---- web -----------------------------------------------------------------------------------------

std::vector<TWebPolyArea> TPoti::WebAreas() const {
  // The first point is the centre, the others run clockwise along the edge from bottom left to
  // bottom right, in percent of the size.
  static const int kPercent[13][2] = {{50, 50}, {20, 100}, {0, 70},  {0, 50},  {0, 30},   {10, 0},  {40, 0},
                                      {60, 0},  {90, 0},   {100, 30}, {100, 50}, {100, 70}, {80, 100}};
  TPoint pts[13];
  for (int i = 0; i < 13; ++i)
    pts[i] = {RoundInt(kPercent[i][0] / 100.0 * width()), RoundInt(kPercent[i][1] / 100.0 * height())};
  std::vector<TWebPolyArea> out;
  // Each area is a triangle of the centre and two neighbouring edge points. Number 5 uses (40, 0)
  // and (60, 0) at the top, has code 105 and means 50%.
  for (int i = 0; i <= 10; ++i) out.push_back({100 + i, {pts[0], pts[i + 1], pts[i + 2]}, std::to_string(i * 10) + "%"});
  return out;
}

void TPoti::WriteHtmlPage(std::vector<std::string>& lines) { WriteHtmlMapPage(*this, lines); }

void TPoti::WriteHtmlBody(std::vector<std::string>& lines) { WriteHtmlMap(lines); }

void TPoti::WriteHtmlMap(std::vector<std::string>& lines) {
  SaveWebSnapshot();
  WriteHtmlMapImage(lines);
  for (const TWebPolyArea& a : WebAreas()) lines.push_back(HtmlAreaPoly(a.Code, a.Points, a.Text));
  lines.push_back("</map>");
}

void TPoti::WebAction(int code) {
  // Code 105 gives half the resolution: 50 of 100, or 128 of 255 because 127.5 rounds to even.
  // Codes outside 100 to 110 stop at the ends.
  const int s = RoundInt(Aufloesung * (code * 10.0 - 1000) / 100);
  Schritt = static_cast<std::int16_t>(std::clamp(s, 0, static_cast<int>(Aufloesung)));
  UpdatePointer();
}

// ---- operation -----------------------------------------------------------------------------------

void TPoti::StepUp() {
  if (Schritt < Aufloesung) ++Schritt;
  UpdatePointer();
}

void TPoti::StepDown() {
  if (Schritt > 0) --Schritt;
  UpdatePointer();
}

void TPoti::KeyDown(std::uint16_t key) {
  switch (key) {
    case 33: StepUp(); break;
    case 34: StepDown(); break;
    case 35: Schritt = Aufloesung; UpdatePointer(); break;
    case 36: Schritt = 0; UpdatePointer(); break;
    default: UpdatePointer(); break;
  }
}

void TPoti::keyPressEvent(QKeyEvent* e) {
  const std::uint16_t k = VirtualKeyOf(e);
  KeyDown(k);
  // Only codes 33 to 36 turn the knob; the base class gets the others and decides whether they are
  // used.
  if (k < 33 || k > 36) {
    TFP_Element::keyPressEvent(e);
    return;
  }
  e->accept();
}

void TPoti::wheelEvent(QWheelEvent* e) {
  const int dy = e->angleDelta().y();
  if (dy > 0) StepUp();
  if (dy < 0) StepDown();
  e->accept();
}

void TPoti::HotkeyAction(THotkey& h) {
  switch (h.Action) {
    case 1: Schritt = 0; break;
    case 2: Schritt = Aufloesung; break;
    case 3: Schritt = static_cast<std::int16_t>(Aufloesung / 2); break;
    // SetValue already updates the pointer, so this case leaves early.
    case 4: SetValue(Vorgabe); return;
    case 5: if (Schritt < Aufloesung) ++Schritt; break;
    case 6: if (Schritt > 0) --Schritt; break;
    default: return;
  }
  UpdatePointer();
}

void TPoti::MouseDown(Qt::MouseButton button, QPoint p) {
  FocusOnClick();
  // Set by the settings dialog once its values are applied, so the press belonging to the opening
  // double-click does not start a drag.
  if (IgnoreNextClick) {
    IgnoreNextClick = false;
    return;
  }
  if (button != Qt::LeftButton) return;
  LastMouse = p;
  SavedShowHint = ShowHint;
  ShowHint = false;
  Dragging = true;
  // Kept in screen coordinates, so MouseUp can put the cursor back there.
  DragCursorPos = QCursor::pos();
  DetentSkip = 0;
  const int d = PointerRadius() + 2;
  if (PointerPos.X >= 0) update(PointerPos.X - d, PointerPos.Y - d, 2 * d + 1, 2 * d + 1);
}

void TPoti::MouseMove(QPoint p) {
  if (!Dragging) return;
  // While the centre holds the knob, moves are swallowed, but LastMouse follows, so the travel is
  // dropped instead of being made up in one jump.
  if (DetentSkip > 0) {
    --DetentSkip;
    LastMouse = p;
    return;
  }
  const int s = Schritt, r = Aufloesung;
  // Only the movement since the last event counts: right and up add, left and down subtract. From
  // step 50, 3 pixels right and 2 up give 55. LastMouse also follows at the ends, so turning back
  // works at once.
  int n = std::clamp(s + (LastMouse.y() - p.y()) + (p.x() - LastMouse.x()), 0, r);
  if (MittelstellungEinrasten) {
    const int m = r / 2;
    // Reaching or crossing the middle from either side stops there. With 100 steps, going from 48
    // to 53 gives 50, and the next 15 moves are ignored. A move that starts on the middle meets
    // neither condition, so the knob can leave it.
    if ((s < m && m <= n) || (n <= m && m < s)) {
      n = m;
      DetentSkip = 15;
    }
  }
  Schritt = static_cast<std::int16_t>(n);
  LastMouse = p;
  UpdatePointer();
}

void TPoti::MouseUp(Qt::MouseButton button) {
  FocusOnClick();
  if (button != Qt::LeftButton) return;
  ShowHint = SavedShowHint;
  // The pointer returns to where the drag began, so a turn never walks it off the knob.
  if (Dragging && isVisible()) QCursor::setPos(DragCursorPos);
  Dragging = false;
  LastMouse = {0, 0};
}

void TPoti::mousePressEvent(QMouseEvent* e) {
  MouseDown(e->button(), e->position().toPoint());
  e->accept();
}

void TPoti::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double-click: the settings first, then the press, which the dialog
  // (when it was shown) tells to pass.
  OpenSettingsOnDblClick();
  MouseDown(e->button(), e->position().toPoint());
  e->accept();
}

void TPoti::mouseMoveEvent(QMouseEvent* e) {
  MouseMove(e->position().toPoint());
  e->accept();
}

void TPoti::mouseReleaseEvent(QMouseEvent* e) {
  MouseUp(e->button());
  e->accept();
}

// ---- settings ------------------------------------------------------------------------------------

int TPoti::Eigenschaften() {
  const std::vector<std::string> characteristics = {
      Translate("Linear"), Translate("Logarithmisch") + " " + Translate("Rechts"),
      Translate("Logarithmisch") + " " + Translate("Links")};
  // The row number is the KnopfStil value, so the words must stay in the order of the pictures.
  static const char* const kKnobWords[kPotiKnobCount][2] = {
      {"Metallisch", "Silber"}, {"Plastik", "Grau"},     {"Plastik", "Blau"},      {"Plastik", "Grün"},
      {"Plastik", "Rot"},       {"Plastik", "Gelb"},     {"Metallisch", "Blau"},   {"Metallisch", "Grün"},
      {"Metallisch", "Rot"},    {"Metallisch", "Gelb"}};
  std::vector<std::string> knobs;
  for (const auto& k : kKnobWords) knobs.push_back(Translate(Utf8ToAnsi(k[0])) + " " + Translate(Utf8ToAnsi(k[1])));
  const std::vector<std::string> scales = {Translate("Keine"), Translate("Linear"),
                                           Translate("Logarithmisch") + " " + Translate("Auf"),
                                           Translate("Logarithmisch") + " " + Translate("Ab")};
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(Digital ? 18110 : 18150);
  std::string vonText = FloatToText(BereichVon), bisText = FloatToText(BereichBis), vorgabeText = FloatToText(Vorgabe);
  std::int32_t aufloesung = Aufloesung, charakteristik = Charakteristik, stil = KnopfStil;
  std::int32_t skala = SkalenCharakteristik, teilungen = SkalenTeilungen, abstand = SkalenAbstand, start = SkalenStart;
  std::int32_t zeiger = ZeigerFarbe, farbe = PotiSkalenFarbe, hintergrund = HintergrundFarbe();
  bool einrasten = MittelstellungEinrasten, einstellbar = Einstellbar;
  std::string hint = Hint;
  // The rows edit copies: nothing reaches the potentiometer before the whole dialog is accepted.
  std::vector<THotkey> hotkeys;
  // Filled completely before the rows refer to its elements, since growing a vector moves them.
  for (auto& h : Hotkeys) hotkeys.push_back(*h);
  // A digital knob keeps the range and resolution from SetDigital, so neither is offered.
  if (!Digital) rows.AddRangeProp(Translate("Bereich"), vonText, 0, bisText);
  rows.AddEditProp(Translate("Vorgabe"), vorgabeText, 64, 0);
  if (!Digital) rows.AddSpinProp(Translate("Auflösung"_a), aufloesung, 64, 1000, 10);
  rows.AddComboProp(Translate("Charakteristik"), charakteristik, 120, characteristics);
  rows.AddCaptionProp(Translate("Knopf"));
  rows.AddComboProp(Translate("Knopf"), stil, 120, knobs);
  rows.AddColorProp(Translate("Zeiger"), zeiger);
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
  double von = BereichVon, bis = BereichBis, vorgabe = Vorgabe;
  bool ok = ParseFloatText(vorgabeText, vorgabe);
  // The range must differ by at least 1.0E-6, the same bound below which SetValue finds no step.
  if (!Digital) ok = ParseFloatText(vonText, von) && ParseFloatText(bisText, bis) && ok && std::fabs(von - bis) >= 1.0E-6;
  if (!ok) {
    if (result == mrOK) ReportRangeRefused(Hint, false);
    // A refused entry is reported to the caller as a cancel, since nothing was applied.
    return result == mrOK ? mrCancel : result;
  }
  MittelstellungEinrasten = einrasten;
  Einstellbar = einstellbar;
  Hint = hint;
  ApplyHotkeys(*this, hotkeys);
  // Assigned directly, because the setters compare with the other, still old end: going from 0..10
  // to 10..20, SetBereichVon(10) would be ignored. SetCharakteristik below recalculates the value.
  BereichVon = von;
  BereichBis = bis;
  Vorgabe = vorgabe;
  SetAufloesung(aufloesung);
  SetCharakteristik(static_cast<std::uint8_t>(std::clamp(charakteristik, 0, 2)));
  SkalenCharakteristik = static_cast<std::uint8_t>(std::clamp(skala, 0, 3));
  SkalenTeilungen = static_cast<std::int16_t>(teilungen);
  SkalenAbstand = static_cast<std::int16_t>(abstand);
  SkalenStart = static_cast<std::int16_t>(start);
  ZeigerFarbe = zeiger;
  PotiSkalenFarbe = farbe;
  if (hintergrund != HintergrundFarbe()) SetHintergrundFarbe(hintergrund);
  KnopfStil = std::clamp(stil, 0, kPotiKnobCount - 1);
  LoadKnob();
  if (userEdit) SetzeVorgabe();
  // Marks the old dot as gone; the full update below repaints everything anyway.
  PointerPos = {-1, -1};
  update();
  Dragging = false;
  IgnoreNextClick = true;
  UpdatePointer();
  return result;
}
