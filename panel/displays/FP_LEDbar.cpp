/*
 * Turns a value into lit LEDs in steps: SetWert scales it to a percent, SetLEDProzent makes that a
 * target position, the timer ticks walk the shown position towards it, and UpdateLEDs switches the
 * LEDs that differ. LEDs are numbered from the full end, so a smaller position means a longer bar:
 * in bar mode 1 lights them all. Zone colours are cached per LED and have to be computed again
 * after the zones change.
 */
#include "panel/displays/FP_LEDbar.h"

#include <algorithm>
#include <cmath>

#include "core/Limits.h"
#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/displays/DisplayCommon.h"
#include "panel/displays/FP_PanelLED.h"
#include "platform/Canvas.h"

static TFPElementRegistrar<TLEDBAR> g_regLedBar("TLEDBAR");

void TBarZones::WriteRecord(TWriter& w) const {
  // ReadRecord takes the fields in this same order; changing one without the other would mix up
  // stored zones.
  w.RawI32(Color2);
  w.RawI32(Color3);
  w.RawI32(Color4);
  w.RawI32(Color1);
  w.RawI16(Limit1);
  w.RawI16(Limit2);
  w.RawI16(Limit3);
}

void TBarZones::ReadRecord(TReader& r) {
  Color2 = r.RawI32();
  Color3 = r.RawI32();
  Color4 = r.RawI32();
  Color1 = r.RawI32();
  Limit1 = r.RawI16();
  Limit2 = r.RawI16();
  Limit3 = r.RawI16();
}

TBarZoneRows::TBarZoneRows(const TBarZones& z)
    : c1_(z.Color1), c2_(z.Color2), c3_(z.Color3), c4_(z.Color4), g1_(z.Limit1), g2_(z.Limit2), g3_(z.Limit3) {}

// The rows refer to the members of this object, so it has to live until the dialog has closed.
void TBarZoneRows::Add(TPropRows& rows) {
  const std::string farbe = Translate("Farbe"), grenze = Translate("Grenze");
  rows.AddCaptionProp(farbe);
  rows.AddColorProp(farbe + " 1", c1_);
  rows.AddSpinProp(grenze + " 1 [%]", g1_, 64, 100, 1);
  rows.AddColorProp(farbe + " 2", c2_);
  rows.AddSpinProp(grenze + " 2 [%]", g2_, 64, 100, 1);
  rows.AddColorProp(farbe + " 3", c3_);
  rows.AddSpinProp(grenze + " 3 [%]", g3_, 64, 100, 1);
  rows.AddColorProp(farbe + " 4", c4_);
}

void TBarZoneRows::ApplyTo(TBarZones& z) const {
  // Each limit is clamped alone and their order is not checked. With limits 70 and 60, the first
  // test in ComputeZoneColours takes all below 70 and colour 2 is not used.
  z.Limit1 = static_cast<std::int16_t>(std::clamp(g1_, 1, 100));
  z.Limit2 = static_cast<std::int16_t>(std::clamp(g2_, 1, 100));
  z.Limit3 = static_cast<std::int16_t>(std::clamp(g3_, 1, 100));
  z.Color1 = c1_;
  z.Color2 = c2_;
  z.Color3 = c3_;
  z.Color4 = c4_;
}

int BarPercent(double value, double von, double bis) {
  const double span = std::fabs(bis - von);
  // An empty range (only reachable through the published fields) shows an empty bar.
  if (!(span > 0)) return 0;
  // Rounds to a whole percent: 5 in a range of -10 to 10 gives 15 / 20 * 100 = 75.
  const double p = std::nearbyint((value - von) / span * 100);
  if (!(p >= 0)) return 0;  // also a value that is not a number
  return p > 100 ? 100 : static_cast<int>(p);
}

namespace {
// Keeps times within what the record's 16-bit fields hold: -5 becomes 0 and 40000 becomes 32767.
int Store16(int v) { return std::clamp(v, 0, 32767); }
bool Vertical(TOrientation o) { return o == LBoben || o == LBunten; }
}  // namespace

TLEDBAR::TLEDBAR(QWidget* owner)
    : TFP_Element(owner), decayTimer_([this] { DecayTick(); }), attackTimer_([this] { AttackTick(); }) {
  SetLEDAnzahl(10);
  decayTimer_.SetInterval(decay_);
  attackTimer_.SetInterval(attack_);
  // A new bar shows all its LEDs and empties at the decay speed.
  UpdateLEDs(shown_);
  SetLEDProzent(0);
  static const std::string hints[3] = {"LED-Bar", "LED bar", "Bargraph \xE0 leds"};
  Hint = ByLanguage(hints);
  setGeometry(x(), y(), 16, 160);
}

void TLEDBAR::ComputeZoneColours() {
  for (int n = 1; n <= anzahl_; ++n) {
    // q is the percent at the LED's lower end. With 10 LEDs and limits 40, 60 and 80, LED 7 has 30
    // and gets colour 1, LED 6 has 40 and, the test being strict, gets colour 2, and LED 1 has 90
    // and gets colour 4.
    const double q = (anzahl_ - n) * 100.0 / anzahl_;
    TColor c = Zones.Color4;
    if (q < Zones.Limit1) c = Zones.Color1;
    else if (q < Zones.Limit2) c = Zones.Color2;
    else if (q < Zones.Limit3) c = Zones.Color3;
    leds_[static_cast<std::size_t>(n - 1)].colour = c;
  }
}

// The one caller of ComputeZoneColours: code that changes Zones calls this afterwards, even with
// the same count.
void TLEDBAR::SetLEDAnzahl(int n) {
  anzahl_ = std::clamp(n, 3, kMaxLeds);
  ComputeZoneColours();
  update();
}

void TLEDBAR::SetLEDProzent(int p) {
  const int oldTarget = target_;
  prozent_ = std::clamp(p, 0, 100);
  // With 10 LEDs, 35 % gives trunc(6.5) + 1 = 7, which lights LEDs 7 to 10; 0 % gives 11, past the
  // last LED, and 100 % gives 1.
  target_ = static_cast<int>((100 - prozent_) / 100.0 * anzahl_) + 1;
  // A value that rises or stays takes the peak along; a falling one leaves the peak LED where it
  // was.
  if (oldTarget >= target_) peak_ = target_;
  // An interval of 0 means no animation in that direction: the position jumps here instead of
  // moving by ticks.
  if (attackTimer_.Interval() == 0 && shown_ > target_) {
    UpdateLEDs(target_);
    shown_ = target_;
  }
  if (decayTimer_.Interval() == 0 && shown_ < target_) {
    UpdateLEDs(target_);
    shown_ = target_;
  }
}

void TLEDBAR::SetWert(double v) {
  wert_ = v;
  SetLEDProzent(BarPercent(v, Von, Bis));
}

void TLEDBAR::SetLEDAttack(int ms) {
  attack_ = Store16(ms);
  attackTimer_.SetInterval(attack_);
}

void TLEDBAR::SetLEDDecay(int ms) {
  decay_ = Store16(ms);
  decayTimer_.SetInterval(decay_);
}

void TLEDBAR::SetLEDModus(TModus m) {
  modus_ = m;
  SetLEDProzent(prozent_);
}

void TLEDBAR::SetLEDPeakHold(bool on) {
  peakHold_ = on;
  SetLEDProzent(prozent_);
}

void TLEDBAR::SetLEDOrientation(TOrientation o) {
  if (o != orientation_) orientation_ = o;
}

void TLEDBAR::AttackTick() {
  // A tenth of the way but at least one LED, so the move slows down and cannot overshoot: from 101
  // towards 1 it goes to 91, then 82, and by single LEDs once fewer than 20 remain.
  if (shown_ > target_) shown_ -= std::max(1, (shown_ - target_) / 10);
  // Runs at rest too, so that a new mode or peak setting reaches the LEDs although the position
  // does not move.
  UpdateLEDs(shown_);
}

void TLEDBAR::DecayTick() {
  if (shown_ < target_) shown_ += std::max(1, (target_ - shown_) / 10);
  UpdateLEDs(shown_);
}

void TLEDBAR::UpdateLEDs(int p) {
  for (int n = anzahl_; n >= 1; --n) {
    // Bar mode lights p to the last LED plus the held peak, dot mode p alone. A p past the last
    // LED leaves the dot dark.
    const bool lit = modus_ == Balken ? (n >= p || (n == peak_ && peakHold_)) : n == p;
    Led& led = leds_[static_cast<std::size_t>(n - 1)];
    if (lit == led.lit) continue;
    led.lit = lit;
    const TRect r = LEDRect(n - 1);
    update(QRect(r.Left, r.Top, r.Right - r.Left + 1, r.Bottom - r.Top + 1));
  }
}

TRect TLEDBAR::LEDRect(int k) const {
  const int w = FrameWidth();
  const int L = w, T = w, R = width() - w, B = height() - w;
  const int N = anzahl_;
  const bool vertical = Vertical(orientation_);
  const int A = vertical ? B - T : R - L;
  // Length of one LED; m is what the division leaves over, and half of it goes before the first
  // LED. For 156 pixels, 10 LEDs and a spacing of 2: trunc(138 / 10) = 13 and m = 156 - 130 - 18 =
  // 8, so the row starts 4 pixels in and repeats every 15.
  const int l = static_cast<int>(std::trunc(static_cast<double>(A - Spacing * (N - 1)) / N));
  const int m = A - l * N - Spacing * (N - 1);
  // k = 0 is the full end. It lies at the top or left when the bar grows that way; otherwise the
  // index is mirrored.
  const int j = (orientation_ == LBoben || orientation_ == LBlinks) ? k : N - 1 - k;
  const int a0 = (vertical ? T : L) + m / 2 + j * (l + Spacing);
  const int a1 = a0 + l;
  if (vertical) {
    if (Shape == lsRund) return TRect{(width() - l) / 2, a0, (width() + l) / 2, a1};
    return TRect{L, a0, R, a1};
  }
  if (Shape == lsRund) return TRect{a0, (height() - l) / 2, a1, (height() + l) / 2};
  return TRect{a0, T, a1, B};
}

void TLEDBAR::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(0xC0C0C0);
  c.Brush.SetStyle(bsSolid);
  const TFont none;
  for (int n = 1; n <= anzahl_; ++n) {
    c.Brush.SetColor(Lit(n) ? ZoneColor(n) : 0x808080);
    DrawLEDShape(c, LEDRect(n - 1), Shape, none, std::string());
  }
}

// ---- record ---------------------------------------------------------------------------------

void TLEDBAR::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  Zones.WriteRecord(w);
  w.RawU8(static_cast<std::uint8_t>(Shape));
  w.RawI16(static_cast<std::int16_t>(anzahl_));
  w.RawU8(modus_);
  w.RawU8(peakHold_ ? 1 : 0);
  w.RawI16(static_cast<std::int16_t>(attack_));
  w.RawI16(static_cast<std::int16_t>(decay_));
  w.RawU8(orientation_);
  w.RawI16(0);
  WriteRawDouble(w, Von);
  WriteRawDouble(w, Bis);
  w.RawI16(static_cast<std::int16_t>(Spacing));
}

void TLEDBAR::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const int v = version & 0xFF;
  TBarZones z;
  z.ReadRecord(r);
  int shape = r.RawU8();
  const int count = r.RawI16();
  const int mode = r.RawU8();
  const bool peak = r.RawU8() != 0;
  const int attack = r.RawI16();
  const int decay = r.RawI16();
  const int orient = r.RawU8();
  r.RawI16();  // reserved
  const double von = ReadRawDouble(r);
  const double bis = ReadRawDouble(r);
  int spacing;
  if (v >= 40) {
    spacing = r.RawI16();
  } else {
    // Records below version 40 carry no spacing, so it follows from the shape: 2 for round LEDs, 0
    // for others. Their lsDreieckOben is taken as lsEckig.
    spacing = shape != lsRund ? 0 : 2;
    if (shape == lsDreieckOben) shape = lsEckig;
  }
  Zones = z;
  Shape = shape;
  // Sizes from damaged data are kept within what a panel shows.
  Spacing = limits::Extent(spacing);
  // Unknown bytes fall back to bar mode and, below, to LBoben.
  modus_ = mode == Punkt ? Punkt : Balken;
  orientation_ = orient <= LBlinks ? static_cast<TOrientation>(orient) : LBoben;
  Von = von;
  Bis = bis;
  SetLEDPeakHold(peak);
  SetLEDAttack(attack);
  SetLEDDecay(decay);
  SetLEDAnzahl(count);
  update();
}

// ---- settings dialog ----------------------------------------------------------------------------

int TLEDBAR::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18020);
  std::string von = FloatToText(Von), bis = FloatToText(Bis);
  std::int32_t orient = orientation_, mode = modus_, attack = attack_, decay = decay_;
  std::int32_t count = anzahl_, spacing = Spacing, shape = Shape;
  TBarZoneRows zones(Zones);
  rows.AddRangeProp(Translate("Bereich"), von, 0, bis);
  rows.AddComboProp(Translate("Orientierung"), orient, 120,
                    {Translate("Auf"), Translate("Ab"), Translate("Rechts"), Translate("Links")});
  rows.AddComboProp(Translate("Modus"), mode, 120, {Translate("Balken"), Translate("Punkt")});
  rows.AddSpinProp(Translate("Anstiegszeit"), attack, 64, 10, 0);
  rows.AddSpinProp(Translate("Abfallzeit"), decay, 64, 10, 0);
  rows.AddCheckProp("Peak hold", peakHold_);
  rows.AddCaptionProp("LEDs");
  rows.AddSpinProp(Translate("Anzahl") + " [LEDs]", count, 64, 50, 3);
  rows.AddSpinProp(Translate("Abstand"), spacing, 64, 50, 0);
  const std::string tri = Translate("Dreieck") + " ";
  rows.AddComboProp(Translate("Form"), shape, 120,
                    {Translate("Kreis"), Translate("Rechteck"), tri + Translate("Auf"), tri + Translate("Ab"),
                     tri + Translate("Links"), tri + Translate("Rechts")});
  zones.Add(rows);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddEditProp(Translate("Hinweistext"), Hint, 190, 0);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), Einstellbar);
  const int result = dlg.ShowModal();
  // The bound copies changed only on OK; applying them otherwise changes nothing.
  zones.ApplyTo(Zones);
  SetLEDAttack(attack);
  SetLEDDecay(decay);
  SetLEDModus(mode == Punkt ? Punkt : Balken);
  if (shape >= 0 && shape <= lsDreieckRechts) Shape = shape;
  if (orient >= LBoben && orient <= LBlinks) {
    const auto o = static_cast<TOrientation>(orient);
    // Turning between upright and lying swaps the sides, 16 x 160 becoming 160 x 16. The test
    // needs the old orientation, so it comes before SetLEDOrientation.
    if (Vertical(o) != Vertical(orientation_)) resize(height(), width());
    SetLEDOrientation(o);
  }
  SetLEDAnzahl(count);
  Spacing = std::clamp(spacing, 0, 50);
  const double lo = TextToFloat(von), hi = TextToFloat(bis);
  // An empty or reversed range is dropped and the former limits stay.
  if (hi - lo > 0.0001) {
    Von = lo;
    Bis = hi;
  }
  SetWert(wert_);
  update();
  return result;
}
