/*
 * Shows a value as a light bar or a moving line whose position is counted in pixels. SetWert
 * scales the value to a percent, PixelPos turns that into a target pixel, two timers move the
 * shown pixel towards it, and Paint draws the whole bar again. Growing means towards larger or
 * smaller coordinates depending on the orientation, so comparisons of target and shown position
 * come in two forms. Pixels depend on size and orientation, so a change of either has to run
 * SetWert again.
 */
#include "panel/displays/FP_Leuchtbalken.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "core/Limits.h"
#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/displays/DisplayCommon.h"
#include "platform/Canvas.h"

static TFPElementRegistrar<TLeuchtbalken> g_regLeuchtbalken("TLeuchtbalken");

namespace {
constexpr TColor kGrey = 0x808080;
constexpr TColor kSilver = 0xC0C0C0;
int Store16(int v) { return std::clamp(v, 0, 32767); }
}  // namespace

TLeuchtbalken::TLeuchtbalken(QWidget* owner)
    : TFP_Element(owner), decayTimer_([this] { DecayTick(); }), attackTimer_([this] { AttackTick(); }) {
  decayTimer_.SetInterval(decay_);
  attackTimer_.SetInterval(attack_);
  static const std::string hints[3] = {"Leuchtbalken", "Luminous row", "Rampe lumineuse"};
  Hint = ByLanguage(hints);
  SetWert(0);
  setGeometry(x(), y(), 16, 160);
  // Called directly because Qt holds back the resize event of a hidden widget until it is shown.
  Resized();
}

int TLeuchtbalken::PixelPos(int percent) const {
  const int w = FrameWidth();
  const double f = TowardsSmaller() ? (100 - percent) / 100.0 : percent / 100.0;
  const int length = Vertical() ? height() : width();
  // The usable length lies inside the frame and one more pixel at each end. At a height of 161 and
  // a frame of 2, 155 pixels remain: 20 % gives 2 + 31 + 1 = 34 when growing towards larger
  // coordinates and 2 + 124 + 1 = 127 the other way.
  return w + static_cast<int>(std::trunc((length - 2 * w - 2) * f)) + 1;
}

void TLeuchtbalken::MoveTo(int q) {
  shown_ = q;
  // Only the bar area changes.
  const int w = FrameWidth();
  update(QRect(w + 1, w + 1, std::max(width() - 2 * w - 2, 0), std::max(height() - 2 * w - 2, 0)));
}

void TLeuchtbalken::SetLEDProzent(int p) {
  prozent_ = std::clamp(p, 0, 100);
  target_ = PixelPos(prozent_);
  // A rise belongs to the attack timer, a fall to the decay timer. The position jumps when the
  // timer for its direction has an interval of 0; otherwise the ticks move it.
  const bool attackNow = attackTimer_.Interval() == 0 && (TowardsSmaller() ? target_ < shown_ : target_ > shown_);
  const bool decayNow = decayTimer_.Interval() == 0 && (TowardsSmaller() ? target_ > shown_ : target_ < shown_);
  if (attackNow || decayNow) MoveTo(target_);
}

void TLeuchtbalken::SetWert(double v) {
  wert_ = v;
  SetLEDProzent(BarPercent(v, Von, Bis));
}

void TLeuchtbalken::SetLEDAttack(int ms) {
  attack_ = Store16(ms);
  attackTimer_.SetInterval(attack_);
}

void TLeuchtbalken::SetLEDDecay(int ms) {
  decay_ = Store16(ms);
  decayTimer_.SetInterval(decay_);
}

void TLeuchtbalken::SetLEDModus(TModus m) {
  modus_ = m;
  SetLEDProzent(prozent_);
}

void TLeuchtbalken::SetLEDOrientation(TOrientation o) {
  if (o == orientation_) return;
  orientation_ = o;
  SetWert(wert_);
}

void TLeuchtbalken::DecayTick() {
  // A tenth of the remaining pixels, at least one: 155 left gives a step of 15, then 14. On the
  // target neither comparison holds and nothing moves.
  const int step = std::max(1, std::abs(target_ - shown_) / 10);
  if (TowardsSmaller() ? target_ > shown_ : target_ < shown_) MoveTo(TowardsSmaller() ? shown_ + step : shown_ - step);
}

void TLeuchtbalken::AttackTick() {
  const int step = std::max(1, std::abs(target_ - shown_) / 10);
  if (TowardsSmaller() ? target_ < shown_ : target_ > shown_) MoveTo(TowardsSmaller() ? shown_ - step : shown_ + step);
}

void TLeuchtbalken::Resized() {
  // The resize below can come back here through resizeEvent; the flag ends that recursion.
  if (inResize_) return;
  inResize_ = true;
  SetWert(wert_);
  // The length becomes a multiple of 4 plus 1, to suit the stripes 4 pixels apart: 160 and 163
  // both become 161.
  if (Vertical())
    resize(width(), height() / 4 * 4 + 1);
  else
    resize(width() / 4 * 4 + 1, height());
  // The target follows the snapped size.
  SetWert(wert_);
  inResize_ = false;
}

void TLeuchtbalken::resizeEvent(QResizeEvent* e) {
  TFP_Element::resizeEvent(e);
  Resized();
}

void TLeuchtbalken::DrawBar(Canvas& c, int q) {
  if (q == lastDrawn_) return;
  const int w = FrameWidth();
  const int across0 = w + 1, across1 = (Vertical() ? width() : height()) - w - 2;
  // Sorts its ends, since positions run downwards when the bar grows towards smaller coordinates.
  auto span = [&](int a, int b, TColor colour) {
    c.Pen.SetColor(colour);
    c.Brush.SetColor(colour);
    const int lo = std::min(a, b), hi = std::max(a, b);
    if (Vertical())
      c.Rectangle(across0, lo, across1, hi);
    else
      c.Rectangle(lo, across0, hi, across1);
  };
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(1);
  c.Brush.SetStyle(bsSolid);
  const int P = prozent_;
  if (modus_ == Balken) {
    const int z0 = PixelPos(0), z1 = PixelPos(Zones.Limit1), z2 = PixelPos(Zones.Limit2), z3 = PixelPos(Zones.Limit3);
    // Colours follow the target percent P while q may still be on its way, so spans can run past
    // q. Rising to 90 % with q at 60, a length of 161, a frame of 2 and limit 3 at 80, colour 4
    // first fills 60 to 127. The grey span from 100 % back to q covers all of that, so it has to
    // be drawn after the zones.
    if (P > Zones.Limit3) {
      span(z3, q, Zones.Color4);
      span(z2, z3, Zones.Color3);
      span(z1, z2, Zones.Color2);
      span(z0, z1, Zones.Color1);
    } else if (P > Zones.Limit2) {
      span(z2, q, Zones.Color3);
      span(z1, z2, Zones.Color2);
      span(z0, z1, Zones.Color1);
    } else if (P > Zones.Limit1) {
      span(z1, q, Zones.Color2);
      span(z0, z1, Zones.Color1);
    } else {
      span(z0, q, Zones.Color1);
    }
    span(PixelPos(100), q, kGrey);
  } else {
    // Wipes the former line before the new one is drawn, as the two may overlap.
    span(lastDrawn_ - 2, lastDrawn_ + 1, kGrey);
    TColor line = Zones.Color1;
    if (P > Zones.Limit1) line = Zones.Color2;
    if (P > Zones.Limit2) line = Zones.Color3;
    if (P > Zones.Limit3) line = Zones.Color4;
    span(q - 2, q + 1, line);
  }
  // The segment stripes.
  const int length = Vertical() ? height() : width();
  // The stripes come after the spans, which would cover them. A length of 161 and a frame of 2
  // give g = 155 and 155 / 4 + 1 = 39 stripes, at 3, 7 and so on up to 155. A g of -3 to -1 still
  // gives one stripe, a lower one none.
  int g = length - 2 * w - 2;
  if (g < 0) g += 3;
  if (g >= 0) {
    c.Pen.SetColor(kSilver);
    for (int i = 0; i < g / 4 + 1; ++i) {
      const int a = w + 1 + 4 * i;
      if (Vertical()) {
        c.MoveTo(across0, a);
        c.LineTo(across1, a);
      } else {
        c.MoveTo(a, across0);
        c.LineTo(a, across1);
      }
    }
  }
  lastDrawn_ = q;
}

void TLeuchtbalken::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  const int w = FrameWidth();
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(kGrey);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(kGrey);
  c.Rectangle(w + 1, w + 1, width() - w - 1, height() - w - 1);
  // Has to differ from shown_: DrawBar returns at once for an unchanged position, which would
  // leave the area plain grey.
  lastDrawn_ = shown_ - 1;
  DrawBar(c, shown_);
}

// ---- record ---------------------------------------------------------------------------------

void TLeuchtbalken::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.Integer(width());
  w.Integer(height());
  Zones.WriteRecord(w);
  w.RawU8(modus_);
  w.RawI16(static_cast<std::int16_t>(attack_));
  w.RawI16(static_cast<std::int16_t>(decay_));
  w.RawU8(orientation_);
  WriteRawDouble(w, Von);
  WriteRawDouble(w, Bis);
}

void TLeuchtbalken::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const int wd = r.Integer(), ht = r.Integer();
  TBarZones z;
  z.ReadRecord(r);
  const int mode = r.RawU8();
  const int attack = r.RawI16();
  const int decay = r.RawI16();
  const int orient = r.RawU8();
  const double von = ReadRawDouble(r), bis = ReadRawDouble(r);
  Zones = z;
  modus_ = mode == Punkt ? Punkt : Balken;
  orientation_ = orient <= LBlinks ? static_cast<TOrientation>(orient) : LBoben;
  Von = von;
  Bis = bis;
  // Comes after orientation_ is set, because Resized rounds the length along that axis.
  resize(limits::Extent(wd), limits::Extent(ht));
  Resized();
  SetLEDAttack(attack);
  SetLEDDecay(decay);
  // Applied again under the loaded times, so that a time of 0 moves the bar to its target at once.
  SetWert(wert_);
  update();
}

// ---- settings dialog ----------------------------------------------------------------------------

int TLeuchtbalken::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18025);
  std::string von = FloatToText(Von), bis = FloatToText(Bis);
  std::int32_t orient = orientation_, mode = modus_, attack = attack_, decay = decay_;
  TBarZoneRows zones(Zones);
  rows.AddRangeProp(Translate("Bereich"), von, 0, bis);
  rows.AddComboProp(Translate("Orientierung"), orient, 120,
                    {Translate("Auf"), Translate("Ab"), Translate("Rechts"), Translate("Links")});
  rows.AddComboProp(Translate("Modus"), mode, 120, {Translate("Balken"), Translate("Punkt")});
  rows.AddSpinProp(Translate("Anstiegszeit"), attack, 64, 10, 0);
  rows.AddSpinProp(Translate("Abfallzeit"), decay, 64, 10, 0);
  zones.Add(rows);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddEditProp(Translate("Hinweistext"), Hint, 190, 0);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), Einstellbar);
  const int result = dlg.ShowModal();
  zones.ApplyTo(Zones);
  SetLEDAttack(attack);
  SetLEDDecay(decay);
  SetLEDModus(mode == Punkt ? Punkt : Balken);
  if (orient >= LBoben && orient <= LBlinks) {
    const auto o = static_cast<TOrientation>(orient);
    const bool vertical = o == LBoben || o == LBunten;
    if (vertical != Vertical()) {
      // Vertical() still gives the old axis here: with 16 x 161 turned to 161 x 16, Resized would
      // round the height to 17.
      inResize_ = true;  // the swapped size is already whole segments
      resize(height(), width());
      inResize_ = false;
    }
    SetLEDOrientation(o);
  }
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
