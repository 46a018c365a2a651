// The LED bar, the light bar, the plastic lamp and the pointer instrument with its meter
// movement: values to positions, colours and angles, the timers that move them, records and
// settings dialogs, and the components that feed them.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <memory>

#include "RenderUtil.h"
#include "core/Limits.h"
#include "core/Registry.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Registry.h"
#include "panel/displays/AnimationClock.h"
#include "panel/displays/BT_BarsMeters.h"
#include "panel/displays/FP_LEDbar.h"
#include "panel/displays/FP_Lampe.h"
#include "panel/displays/FP_Leuchtbalken.h"
#include "panel/displays/FP_Zeigerinstrument.h"
#include "panel/displays/IAgaloLED.h"
#include "panel/displays/messwerk.h"
#include "platform/Clock.h"
#include "platform/qt/QtCanvas.h"

namespace {

// The element record of files before version 40 (z-index, transparent, panel, hint, adjustable;
// version 2 only the first two).
ByteBuffer OldBase(int version) {
  ByteBuffer buf;
  TWriter w(buf);
  w.Integer(3);
  w.Boolean(false);
  if (version > 2) {
    w.Integer(0);
    w.String("alt");
    w.Boolean(false);
  }
  return buf;
}

ByteBuffer Join(ByteBuffer a, const ByteBuffer& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

constexpr double kPi = 3.14159265358979323846;

struct Source {
  TBauteilPin pin;
  void Drive(TIOBauteil& c, int input, Value v) {
    pin.Val = v;
    c.Input(input).Source = &pin;
  }
};

template <class T>
std::unique_ptr<T> Make(const char* cls) {
  std::unique_ptr<TBauteil> b = CreateBauteil(cls);
  auto* t = dynamic_cast<T*>(b.get());
  if (t) b.release();
  return std::unique_ptr<T>(t);
}

template <class E>
ByteBuffer OwnBytes(E& e) {
  ByteBuffer all, base;
  TWriter w(all), bw(base);
  e.writeToStream(w);
  e.TFP_Element::writeToStream(bw);
  return ByteBuffer(all.begin() + static_cast<std::ptrdiff_t>(base.size()), all.end());
}

template <class E>
ByteBuffer Record(E& e) {
  ByteBuffer all;
  TWriter w(all);
  e.writeToStream(w);
  return all;
}

// Reads a record into a fresh element and checks that it was read to its end.
template <class E>
void ReadInto(E& e, const ByteBuffer& rec, int version = 44) {
  TReader r(rec);
  e.readFromStream(r, version);
  EXPECT_TRUE(r.AtEnd());
}

std::string LitSet(const TLEDBAR& b) {
  std::string s;
  for (int n = 1; n <= b.LEDAnzahl(); ++n) s += b.Lit(n) ? '#' : '.';
  return s;
}

}  // namespace

// ---- the shared timer ------------------------------------------------------------------------------

TEST(AnimationClock, ManyBarsAndMetersShareOneSystemTimer) {
  const int before = TAnimationTimer::TimerCount();
  {
    std::vector<std::unique_ptr<TFP_Element>> panel;
    for (int i = 0; i < 6; ++i) panel.push_back(std::make_unique<TLEDBAR>());
    for (int i = 0; i < 6; ++i) panel.push_back(std::make_unique<TLeuchtbalken>());
    for (int i = 0; i < 6; ++i) panel.push_back(std::make_unique<TMeter>());
    EXPECT_EQ(TAnimationTimer::TimerCount(), before + 6 * 2 + 6 * 2 + 6);
    EXPECT_EQ(TAnimationTimer::SystemTimerCount(), 1);
    // The shared timer runs at the shortest interval in use: the bars' decay of 50 ms.
    EXPECT_EQ(TAnimationTimer::SystemInterval(), 50);
    static_cast<TLEDBAR*>(panel[0].get())->SetLEDDecay(5);
    EXPECT_EQ(TAnimationTimer::SystemInterval(), 5);
  }
  EXPECT_EQ(TAnimationTimer::TimerCount(), before);
  if (before == 0) { EXPECT_EQ(TAnimationTimer::SystemTimerCount(), 0); }
}

TEST(AnimationClock, EachTimerTicksAtItsOwnInterval) {
  ScopedFakeClock time;
  int a = 0, b = 0;
  TAnimationTimer ta([&] { ++a; }), tb([&] { ++b; });
  ta.SetInterval(5);
  tb.SetInterval(20);
  for (int ms = 0; ms < 100; ++ms) {
    time.AdvanceMs(1);
    TAnimationTimer::DispatchDue();
  }
  EXPECT_EQ(a, 20);
  EXPECT_EQ(b, 5);
  ta.SetInterval(0);  // stopped
  time.AdvanceMs(50);
  TAnimationTimer::DispatchDue();
  EXPECT_EQ(a, 20);
}

// ---- LED bar ----------------------------------------------------------------------------------------

TEST(LedBar, ZoneColoursAndLitLedsForAValue) {
  TLEDBAR bar;
  EXPECT_EQ(bar.size(), QSize(16, 160));
  EXPECT_EQ(bar.Hint, "LED-Bar");
  const TColor green = 0x00FF80, yellow = 0x00FFFF, orange = 0x0080FF, red = 0x0000FF;
  const TColor zones[11] = {0, red, red, orange, orange, yellow, yellow, green, green, green, green};
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(bar.ZoneColor(n), zones[n]) << n;

  bar.SetLEDDecay(0);
  const struct {
    int percent;
    TModus mode;
    const char* lit;  // LED 1 .. 10
  } cases[] = {
      {55, Balken, "....######"}, {100, Balken, "##########"}, {0, Balken, ".........."},
      {55, Punkt, "....#....."},  {0, Punkt, ".........."},     {100, Punkt, "#........."},
  };
  for (const auto& c : cases) {
    bar.SetLEDPeakHold(false);
    bar.SetLEDModus(c.mode);
    bar.SetLEDProzent(c.percent);
    EXPECT_EQ(LitSet(bar), c.lit) << c.percent << " mode " << int(c.mode);
  }
  // Values map through the range, rounded and clamped.
  bar.SetLEDModus(Balken);
  bar.Von = -10;
  bar.Bis = 10;
  bar.SetWert(1);
  EXPECT_EQ(bar.LEDProzent(), 55);
  bar.SetWert(1e9);
  EXPECT_EQ(bar.LEDProzent(), 100);
  bar.SetWert(std::nan(""));
  EXPECT_EQ(bar.LEDProzent(), 0);
  EXPECT_EQ(BarPercent(5, 3, 3), 0);  // an empty range shows nothing
}

TEST(LedBar, DecayAndPeakHoldOverTimerTicks) {
  ScopedFakeClock time;
  TLEDBAR bar;
  bar.SetLEDAttack(0);
  bar.SetLEDDecay(5);
  auto tick = [&](int n) {
    for (int i = 0; i < n; ++i) {
      time.AdvanceMs(5);
      TAnimationTimer::DispatchDue();
    }
  };
  tick(30);  // the new bar starts full and empties at the decay speed
  EXPECT_EQ(LitSet(bar), "..........");

  bar.SetLEDProzent(80);  // attack 0: up at once, position 3
  EXPECT_EQ(bar.Shown(), 3);
  EXPECT_EQ(LitSet(bar), "..########");
  bar.SetLEDProzent(30);  // target 8: falls a tenth of the way, at least one LED, per tick
  EXPECT_EQ(bar.Target(), 8);
  EXPECT_EQ(bar.Shown(), 3);
  tick(1);
  EXPECT_EQ(bar.Shown(), 4);
  EXPECT_EQ(LitSet(bar), "..########");  // LED 4 on: the bar; LED 3: the peak
  tick(4);
  EXPECT_EQ(bar.Shown(), 8);
  EXPECT_EQ(LitSet(bar), "..#....###");
  bar.SetLEDProzent(50);  // a rise to position 6 moves the peak there
  EXPECT_EQ(bar.Peak(), 6);
  EXPECT_EQ(LitSet(bar), ".....#####");

  // The distance covered per tick: a tenth of what remains, at least one LED.
  bar.SetLEDAnzahl(50);
  bar.SetLEDProzent(100);
  EXPECT_EQ(bar.Shown(), 1);
  bar.SetLEDProzent(0);
  const int expected[] = {6, 10, 14, 17, 20, 23};
  for (int e : expected) {
    tick(1);
    EXPECT_EQ(bar.Shown(), e);
  }
}

TEST(LedBar, RecordIsByteExactAndOldRecordsKeepTheirLook) {
  TLEDBAR a;
  a.Zones.Color1 = 0x010203;
  a.Zones.Limit2 = 55;
  a.Shape = 1;
  a.Spacing = 4;
  a.SetLEDAnzahl(24);
  a.SetLEDModus(Punkt);
  a.SetLEDPeakHold(false);
  a.SetLEDAttack(3);
  a.SetLEDDecay(7);
  a.SetLEDOrientation(LBrechts);
  a.Von = -1.5;
  a.Bis = 2.5;
  ByteBuffer expected;
  TWriter w(expected);
  w.RawI32(0x00FFFF);
  w.RawI32(0x0080FF);
  w.RawI32(0x0000FF);
  w.RawI32(0x010203);
  w.RawI16(40);
  w.RawI16(55);
  w.RawI16(80);
  w.RawU8(1);
  w.RawI16(24);
  w.RawU8(1);
  w.RawU8(0);
  w.RawI16(3);
  w.RawI16(7);
  w.RawU8(2);
  w.RawI16(0);
  const double ends[2] = {-1.5, 2.5};
  w.Raw(ends, 16);
  w.RawI16(4);
  EXPECT_EQ(OwnBytes(a), expected);

  const ByteBuffer rec = Record(a);
  TLEDBAR b;
  ReadInto(b, rec);
  EXPECT_EQ(Record(b), rec);
  EXPECT_EQ(b.LEDAnzahl(), 24);
  EXPECT_EQ(b.LEDDecay(), 7);
  EXPECT_EQ(b.DecayTimer().Interval(), 7);

  // Before version 40 there was no spacing: shape 2 reads as rectangles without spacing.
  TLEDBAR old;
  old.Shape = 2;
  ByteBuffer own = OwnBytes(old);
  own.resize(own.size() - 2);
  const ByteBuffer r39 = Join(OldBase(39), own);
  TLEDBAR c;
  ReadInto(c, r39, 39);
  EXPECT_EQ(c.Shape, 1);
  EXPECT_EQ(c.Spacing, 0);
  // A count beyond the table is kept within it.
  ByteBuffer big = Record(old);
  const std::size_t at = big.size() - OwnBytes(old).size() + 4 * 4 + 3 * 2 + 1;
  big[at] = 0xFF;
  big[at + 1] = 0x7F;
  TLEDBAR d;
  ReadInto(d, big);
  EXPECT_EQ(d.LEDAnzahl(), TLEDBAR::kMaxLeds);
}

TEST(LedBar, DialogSwapsSizeOnATurnAndTakesOnlyARisingRange) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  TLEDBAR bar;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.HelpContext(), 18020);
    EXPECT_EQ(d.Caption(), "LED-Bar");
    d.RowNamed("Orientierung").SetItemIndex(2);
    d.RowNamed("Anzahl [LEDs]").SetIntValue(20);
    d.RowNamed("Bereich").Text1 = "5";
    d.RowNamed("Bereich").Text2 = "1";
    EXPECT_NE(d.FindRow("Peak hold"), nullptr);
    EXPECT_NE(d.FindRow("Grenze 3 [%]"), nullptr);
    return static_cast<int>(mrOK);
  };
  EXPECT_EQ(bar.Eigenschaften(), mrOK);
  EXPECT_EQ(bar.size(), QSize(160, 16));
  EXPECT_EQ(bar.LEDOrientation(), LBrechts);
  EXPECT_EQ(bar.LEDAnzahl(), 20);
  EXPECT_EQ(bar.Von, 0);
  EXPECT_EQ(bar.Bis, 100);
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("Bereich").Text1 = "-2,5";
    d.RowNamed("Bereich").Text2 = "2,5";
    return static_cast<int>(mrOK);
  };
  bar.Eigenschaften();
  EXPECT_EQ(bar.Von, -2.5);
  EXPECT_EQ(bar.Bis, 2.5);
}

TEST(LedBar, ComponentEmptiesAtStartAndPassesChangedValues) {
  TLEDBAR bar;
  auto c = Make<TBTLedBar>("TBTLedBar");
  ASSERT_TRUE(c);
  c->SetFPElement(&bar);
  EXPECT_EQ(c->Prefix, "LB");
  EXPECT_EQ(c->FPElementClass, "TLEDBAR");
  EXPECT_EQ(c->Input(0).Name(), "");
  bar.SetLEDProzent(100);
  bar.SetLEDDecay(50);
  c->SimStart();
  EXPECT_EQ(LitSet(bar), "..........");  // at once, peak LED included
  EXPECT_EQ(bar.LEDDecay(), 50);
  EXPECT_TRUE(bar.LEDPeakHold());
  Source s;
  s.Drive(*c, 0, 42);
  c->Calculate();
  EXPECT_EQ(bar.LEDProzent(), 42);
  bar.SetLEDProzent(0);
  c->Calculate();  // unchanged input: the element is left alone
  EXPECT_EQ(bar.LEDProzent(), 0);
}

// ---- light bar ----------------------------------------------------------------------------------------

TEST(LightBar, PixelMappingAndResizeSnapping) {
  TLeuchtbalken bar;
  EXPECT_EQ(bar.size(), QSize(16, 161));
  EXPECT_EQ(bar.FrameWidth(), 0);
  EXPECT_EQ(bar.PixelPos(100), 1);
  EXPECT_EQ(bar.PixelPos(0), 160);
  EXPECT_EQ(bar.PixelPos(50), 80);
  bar.SetLEDOrientation(LBunten);
  EXPECT_EQ(bar.PixelPos(100), 160);
  EXPECT_EQ(bar.PixelPos(0), 1);
  bar.SetLEDOrientation(LBoben);

  bar.resize(16, 170);
  bar.Resized();
  EXPECT_EQ(bar.height(), 169);
  EXPECT_EQ(bar.PixelPos(0), 168);  // the target follows the new size

  TLeuchtbalken flat;
  flat.SetLEDOrientation(LBrechts);
  flat.resize(203, 16);
  flat.Resized();
  EXPECT_EQ(flat.size(), QSize(201, 16));
  EXPECT_EQ(flat.PixelPos(100), 200);
}

TEST(LightBar, DecayCoversATenthOfTheRemainingPixelsPerTick) {
  ScopedFakeClock time;
  TLeuchtbalken bar;
  bar.SetLEDDecay(10);
  bar.SetLEDProzent(100);  // attack 0: at once
  EXPECT_EQ(bar.Shown(), 1);
  bar.SetLEDProzent(0);
  EXPECT_EQ(bar.Target(), 160);
  const int expected[] = {16, 30, 43, 54, 64};
  for (int e : expected) {
    time.AdvanceMs(10);
    TAnimationTimer::DispatchDue();
    EXPECT_EQ(bar.Shown(), e);
  }
  for (int i = 0; i < 100; ++i) bar.DecayTick();
  EXPECT_EQ(bar.Shown(), 160);
}

TEST(LightBar, LineColourFollowsTheZoneAndTheDialogTurnsIt) {
  InitTranslator();
  TLeuchtbalken bar;
  bar.SetLEDModus(Punkt);
  bar.SetLEDDecay(0);
  for (const auto& [percent, colour] : {std::pair{85, TColor(0x0000FF)}, std::pair{40, TColor(0x00FF80)}}) {
    bar.SetWert(percent);  // a render resizes, and the resize handler sets the value again
    const QImage img = bar.RenderToImage();
    EXPECT_EQ(PixelAt(img, 8, bar.PixelPos(percent) - 1), colour) << percent;
  }
  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.HelpContext(), 18025);
    d.RowNamed("Orientierung").SetItemIndex(2);
    return static_cast<int>(mrOK);
  };
  bar.Eigenschaften();
  EXPECT_EQ(bar.size(), QSize(161, 16));
}

TEST(LightBar, RecordIsByteExact) {
  TLeuchtbalken a;
  a.Zones.Color3 = 0x112233;
  a.Zones.Limit1 = 30;
  a.SetLEDModus(Punkt);
  a.SetLEDAttack(2);
  a.SetLEDDecay(9);
  a.SetLEDOrientation(LBunten);
  a.Von = 1;
  a.Bis = 3;
  ByteBuffer expected;
  TWriter w(expected);
  w.Integer(16);
  w.Integer(161);
  w.RawI32(0x00FFFF);
  w.RawI32(0x112233);
  w.RawI32(0x0000FF);
  w.RawI32(0x00FF80);
  w.RawI16(30);
  w.RawI16(60);
  w.RawI16(80);
  w.RawU8(1);
  w.RawI16(2);
  w.RawI16(9);
  w.RawU8(1);
  const double ends[2] = {1, 3};
  w.Raw(ends, 16);
  EXPECT_EQ(OwnBytes(a), expected);
  const ByteBuffer rec = Record(a);
  TLeuchtbalken b;
  ReadInto(b, rec);
  EXPECT_EQ(Record(b), rec);
  EXPECT_EQ(b.AttackTimer().Interval(), 2);
}

TEST(LightBar, ComponentEmptiesTheBarAtStart) {
  TLeuchtbalken bar;
  auto c = Make<TBTLeuchtbalken>("TBTLeuchtbalken");
  ASSERT_TRUE(c);
  c->SetFPElement(&bar);
  EXPECT_EQ(c->Prefix, "LE");
  bar.SetLEDProzent(100);
  c->SimStart();
  EXPECT_EQ(bar.Shown(), bar.PixelPos(0));
  EXPECT_EQ(bar.LEDDecay(), 50);
  Source s;
  s.Drive(*c, 0, 75);
  c->Calculate();
  EXPECT_EQ(bar.LEDProzent(), 75);
  EXPECT_EQ(bar.Shown(), bar.PixelPos(75));
}

// ---- lamp ----------------------------------------------------------------------------------------------

TEST(Lamp, ColourFromVoltageAgainstItsRating) {
  const struct {
    TColor base;
    double u;
    TColor colour;
  } cases[] = {
      {0x0000FF, 5, 0x0000FF},  {0x0000FF, 2.5, 0x000080}, {0x0000FF, 2, 0x00004C}, {0x0000FF, 0, 0x00004C},
      {0x0000FF, 7, 0x0000FF},  {0x0000FF, 20, 0x0000FF},  {0x0000FF, -5, 0x0000FF}, {0x404040, 10, 0xFFFFFF},
      {0x404040, 20, 0xFFFFFF}, {0x404040, 7.5, 0xA0A0A0}, {0x0000FF, std::nan(""), 0x00004C},
  };
  for (const auto& c : cases) EXPECT_EQ(LampColour(c.base, 5, c.u), c.colour) << c.base << " at " << c.u;
  // Without a rating the lamp shows its colour whatever the voltage.
  EXPECT_EQ(LampColour(0x0000FF, 0, 0), 0x0000FF);
  EXPECT_EQ(LampColour(0x0000FF, 0, 7), 0x0000FF);

  TPLampe lamp;
  EXPECT_EQ(lamp.size(), QSize(32, 32));
  EXPECT_EQ(lamp.Hint, "Plastiklampe");
  lamp.SetIstSpannung(2.5);
  EXPECT_EQ(lamp.Lampe()->LedPlasticColor(), 0x000080);
  EXPECT_TRUE(lamp.Eingeschaltet());
  lamp.SetIstSpannung(20);
  EXPECT_EQ(lamp.IstSpannung(), 10);
}

TEST(Lamp, RecordDialogAndComponent) {
  InitTranslator();
  TPLampe a;
  a.BaseColor = 0x00FF00;
  a.Lampe()->SetLedClass(ialcRound);
  a.SetNennSpannung(12);
  ByteBuffer expected;
  TWriter w(expected);
  w.Integer(32);
  w.Integer(32);
  w.RawI32(0x00FF00);
  w.RawU8(ialcRound);
  w.Integer(0);
  w.Integer(2);
  w.RawU8(iablsDown);
  w.Float(12);
  EXPECT_EQ(OwnBytes(a), expected);
  const ByteBuffer rec = Record(a);
  TPLampe b;
  ReadInto(b, rec);
  EXPECT_EQ(Record(b), rec);
  EXPECT_EQ(b.Lampe()->LedPlasticColor(), 0x00FF00);  // lit at its base colour
  // A version-2 record keeps the default rating.
  ByteBuffer own = OwnBytes(a);
  own.resize(own.size() - 11);
  const ByteBuffer r2 = Join(OldBase(2), own);
  TPLampe c;
  ReadInto(c, r2, 2);
  EXPECT_EQ(c.NennSpannung(), 5.0);

  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.HelpContext(), 18015);
    d.RowNamed("Spannung [V]").SetText("12,5");
    d.RowNamed("Drehung").SetItemIndex(1);
    d.RowNamed("Farbe").Value = 0x0000FF;
    return static_cast<int>(mrOK);
  };
  b.Eigenschaften();
  EXPECT_EQ(b.NennSpannung(), 12.5);
  EXPECT_EQ(b.Lampe()->Angle(), 900);
  EXPECT_EQ(b.Lampe()->LedPlasticColor(), 0x0000FF);

  auto comp = Make<TBTLampe>("TBTLampe");
  ASSERT_TRUE(comp);
  comp->SetFPElement(&b);
  EXPECT_EQ(comp->Prefix, "LA");
  Source s;
  s.Drive(*comp, 0, 6.25);
  comp->Calculate();
  EXPECT_EQ(b.Lampe()->LedPlasticColor(), 0x0000FF * 0 + 0x000080);
}

// ---- meter movement and pointer instrument --------------------------------------------------------------

TEST(Meter, RangeClampingAndAngles) {
  TMeter m;
  EXPECT_EQ(m.size(), QSize(160, 96));
  EXPECT_EQ(m.Hint, "Zeigerinstrument");
  EXPECT_EQ(m.MEinheit(), "mA");
  m.SetMTraegheit(0);
  tmesswerk& mw = *m.Messwerk();
  const struct {
    double left, right;
    int characteristic;
    double value, readBack, angle;
  } cases[] = {
      {0, 100, 0, 150, 100, 3 * kPi / 4},
      {0, 100, 0, -5, 0, 5 * kPi / 4},
      {0, 100, 0, 50, 50, kPi},
      {100, 0, 0, 25, 25, 3 * kPi / 4 + 0.25 * kPi / 2},
      {100, 0, 1, 25, 25, 3 * kPi / 4 + 0.25 * kPi / 2},  // a falling scale is always linear
      {0, 100, 1, 10, 10, 5 * kPi / 4 - std::log10(1.9) * kPi / 2},
      {0, 100, 1, 100, 100, 3 * kPi / 4},
      {0, 100, 2, 90, 90, 3 * kPi / 4 + std::log10(1.9) * kPi / 2},
      {0, 100, 0, std::nan(""), 0, 5 * kPi / 4},
  };
  for (const auto& c : cases) {
    m.SetRange(c.left, c.right);
    m.SetCharacteristic(c.characteristic);
    m.SetMWert(c.value);
    EXPECT_DOUBLE_EQ(m.MWert(), c.readBack) << c.left << ".." << c.right << " " << c.value;
    EXPECT_NEAR(mw.TargetAngle, c.angle, 1e-12) << c.left << ".." << c.right << " " << c.value;
    EXPECT_EQ(mw.LastTip(), mw.PointerTip(c.angle));  // inertia 0: the pointer jumps
  }
  m.SetRange(0, 100);
  m.SetMRechts(0);  // equal to the other end: ignored
  EXPECT_EQ(m.MRechts(), 100);
  m.SetMSkalenteile(250);
  EXPECT_EQ(m.MSkalenteile(), 100);
  // Ends closer than 1e-6 leave the pointer where it is.
  m.SetRange(1, 1 + 1e-9);
  const double before = mw.TargetAngle;
  m.SetMWert(50);
  EXPECT_EQ(mw.TargetAngle, before);
}

TEST(Meter, TickPlacement) {
  tmesswerk mw;
  mw.resize(160, 96);
  auto longTicks = [&] {
    std::vector<int> ks;
    const auto ticks = mw.Ticks();
    for (std::size_t k = 0; k < ticks.size(); ++k)
      if (ticks[k].second) ks.push_back(static_cast<int>(k));
    return ks;
  };
  EXPECT_EQ(longTicks(), (std::vector<int>{0, 5, 10, 15, 20}));
  mw.FirstLong = 3;
  mw.LongStep = 4;
  EXPECT_EQ(longTicks(), (std::vector<int>{2, 6, 10, 14, 18}));
  mw.FirstLong = 0;
  EXPECT_TRUE(longTicks().empty());

  // Linear ticks are evenly spaced from the left end to the right end; logarithmic ones crowd
  // towards the end where the scale rises.
  mw.FirstLong = 1;
  auto ticks = mw.Ticks();
  ASSERT_EQ(ticks.size(), 21u);
  EXPECT_DOUBLE_EQ(ticks[0].first, 5 * kPi / 4);
  EXPECT_DOUBLE_EQ(ticks[10].first, kPi);
  EXPECT_DOUBLE_EQ(ticks[20].first, 3 * kPi / 4);
  mw.ScaleKind = 1;
  ticks = mw.Ticks();
  EXPECT_DOUBLE_EQ(ticks[0].first, 5 * kPi / 4);
  EXPECT_NEAR(ticks[20].first, 3 * kPi / 4, 1e-12);
  EXPECT_GT(ticks[0].first - ticks[1].first, ticks[19].first - ticks[20].first);
  // Styles 2 to 5 run their scale points the other way round; the rule compensates.
  mw.Style = 4;
  ticks = mw.Ticks();
  EXPECT_DOUBLE_EQ(ticks[0].first, 3 * kPi / 4);
  mw.ScaleKind = 2;
  ticks = mw.Ticks();
  EXPECT_DOUBLE_EQ(ticks[0].first, 5 * kPi / 4);
  mw.ScaleKind = 3;
  EXPECT_TRUE(mw.Ticks().empty());
  mw.ScaleKind = 0;
  mw.Divisions = 0;  // only damaged data gives none: no ticks, no division by zero
  EXPECT_TRUE(mw.Ticks().empty());

  // Where the tick points land for style 0: the left end up-left of the pivot below the face.
  mw.Style = 0;
  EXPECT_EQ(mw.Pivot(), (TPoint{80, 144}));
  const TPoint left = mw.ScalePoint(108, 5 * kPi / 4), right = mw.ScalePoint(108, 3 * kPi / 4);
  EXPECT_EQ(left, (TPoint{80 - 76, 144 - 76}));
  EXPECT_EQ(right, (TPoint{80 + 76, 144 - 76}));
}

TEST(Meter, InertiaReachesWithinOnePercent) {
  TMeter m;
  m.SetMTraegheit(10);
  tmesswerk& mw = *m.Messwerk();
  mw.Render();  // the first paint hands the movement its timer
  ASSERT_FALSE(mw.Busy());
  m.SetMWert(100);
  const double start = mw.ShownAngle, span = start - mw.TargetAngle;
  EXPECT_DOUBLE_EQ(span, kPi / 2);
  mw.InertiaTick();
  // Far from the target a tick covers 5/(6T) of the way.
  EXPECT_NEAR(start - mw.ShownAngle, span * 5 / 60, 1e-12);
  int ticks = 1;
  while (std::fabs(mw.TargetAngle - mw.ShownAngle) > 0.01 * span && ticks < 1000) {
    mw.InertiaTick();
    ++ticks;
  }
  // 1/12 of the way per tick until closer than 0.6 rad, then 1/6 of the rest: 32 ticks, 1.6 s.
  EXPECT_EQ(ticks, 32);
  EXPECT_EQ(mw.LastTip(), mw.PointerTip(mw.ShownAngle));
  // The same tip twice is not drawn again (xor would erase it).
  const int draws = mw.PointerDraws();
  mw.DrawPointer(mw.LastTip());
  EXPECT_EQ(mw.PointerDraws(), draws);
  // With inertia 1 the pointer overshoots near the target and swings back.
  m.SetMTraegheit(1);
  m.SetMWert(50);
  bool over = false;
  for (int i = 0; i < 40; ++i) {
    mw.InertiaTick();
    over = over || mw.ShownAngle < kPi;
  }
  EXPECT_TRUE(over);
  EXPECT_NEAR(mw.ShownAngle, kPi, 1e-3);
}

TEST(Meter, RecordIsByteExactAndKeepsAFallingRange) {
  TMeter a;
  a.SetRange(100, -50);
  a.SetMEinheit("V");
  a.SetCaption("Netz");
  a.SetMTraegheit(3);
  a.SetMSkalenteile(10);
  a.SetMGrossStart(2);
  a.SetMGrossSchritt(4);
  a.SetFarbStil(TFarbStil::schwarz);
  a.Messwerk()->Style = 4;
  a.Messwerk()->ScaleKind = 2;
  a.SetCharacteristic(1);
  a.resize(120, 120);
  ByteBuffer expected;
  TWriter w(expected);
  const double ends[2] = {100, -50};
  w.Raw(ends, 16);
  std::uint8_t unit[256] = {1, 'V'};
  w.Raw(unit, 256);
  std::uint8_t caption[21] = {4, 'N', 'e', 't', 'z'};
  w.Raw(caption, 21);
  w.RawI16(3);
  w.RawI16(10);
  w.RawI16(2);
  w.RawI16(4);
  w.RawU8(0);
  w.RawI16(120);
  w.RawI32(0xFFFFFF);
  w.RawI32(0x808000);
  w.RawI32(static_cast<std::int32_t>(0xFF00000F));
  w.RawI32(0x000000);
  w.Integer(120);
  w.Integer(4);
  w.Integer(1);
  w.Integer(2);
  EXPECT_EQ(OwnBytes(a), expected);
  const ByteBuffer rec = Record(a);
  TMeter b;
  ReadInto(b, rec);
  EXPECT_EQ(Record(b), rec);
  EXPECT_EQ(b.MLinks(), 100);
  EXPECT_EQ(b.MRechts(), -50);
  EXPECT_EQ(b.Messwerk()->RightText.Text, "-50");
}

TEST(Meter, DialogKeepsTheStyleProportions) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.HelpContext(), 18055);
    EXPECT_EQ(d.RowNamed("Typ").ImageList, "MeterBitmaps");
    d.RowNamed("Bereich").Text1 = "10";
    d.RowNamed("Bereich").Text2 = "-10";
    return static_cast<int>(mrOK);
  };
  TMeter wide;
  wide.resize(200, 96);
  wide.Eigenschaften();
  EXPECT_EQ(wide.size(), QSize(160, 96));
  EXPECT_EQ(wide.MLinks(), 10);  // the range may be turned round in one go
  EXPECT_EQ(wide.MRechts(), -10);
  TMeter tall;
  tall.resize(100, 120);
  tall.Eigenschaften();
  EXPECT_EQ(tall.size(), QSize(100, 60));
  EXPECT_EQ(MeterBitmaps().size(), 8u);
}

TEST(Meter, ComponentDropsThePointerAtStartAndFollowsTheInput) {
  TMeter m;
  m.SetMTraegheit(0);
  auto c = Make<TBTZeiger>("TBTZeiger");
  ASSERT_TRUE(c);
  c->SetFPElement(&m);
  EXPECT_EQ(c->Prefix, "M");
  EXPECT_EQ(c->BiboName(), "Zeigerinstrument");
  m.SetMWert(70);
  c->SimStart();
  EXPECT_EQ(m.MWert(), 0);
  Source s;
  s.Drive(*c, 0, 30);
  c->Calculate();
  EXPECT_EQ(m.MWert(), 30);
  m.SetMWert(80);
  c->Calculate();  // unchanged input
  EXPECT_EQ(m.MWert(), 80);
}

// ---- how they look ---------------------------------------------------------------------------------------

TEST(BarsAndMetersRender, EveryElementAtItsDefaultSize) {
  {
    TLEDBAR bar;
    bar.SetLEDAttack(0);
    bar.SetLEDDecay(0);
    bar.SetWert(65);
    const QImage img = bar.RenderToImage();
    SaveRender(img, "ledbar_65");
    EXPECT_EQ(img.size(), QSize(16, 160));
    // LED 3 (red zone, 80 %) is dark, LED 4 (orange) and LED 10 (green) are lit.
    const auto centre = [&](int n) {
      const TRect r = bar.LEDRect(n - 1);
      return PixelAt(img, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    EXPECT_EQ(centre(3), 0x808080);
    EXPECT_EQ(centre(4), 0x0080FF);
    EXPECT_EQ(centre(10), 0x00FF80);
  }
  {
    TLeuchtbalken bar;
    bar.SetLEDDecay(0);
    bar.SetWert(90);
    const QImage img = bar.RenderToImage();
    SaveRender(img, "lightbar_90");
    EXPECT_EQ(img.size(), QSize(16, 161));
    EXPECT_EQ(PixelAt(img, 8, 158), 0x00FF80);  // the green foot
    EXPECT_EQ(PixelAt(img, 8, 20), 0x0000FF);   // the red top below 90 %
    EXPECT_EQ(PixelAt(img, 8, 5), 0xC0C0C0);    // a stripe
    EXPECT_EQ(PixelAt(img, 8, 2), 0x808080);    // above the value
  }
  {
    TPLampe lamp;
    lamp.SetIstSpannung(5);
    QImage img = lamp.RenderToImage();
    SaveRender(img, "lamp_rated");
    EXPECT_EQ(img.size(), QSize(32, 32));
    EXPECT_GT(GetRValue(PixelAt(img, 16, 16)), 180);
    lamp.SetIstSpannung(1);
    img = lamp.RenderToImage();
    SaveRender(img, "lamp_dim");
    EXPECT_LT(GetRValue(PixelAt(img, 16, 16)), 100);
  }
  {
    TMeter meter;
    meter.SetMTraegheit(0);
    meter.SetCaption("Strom");
    meter.SetMWert(25);
    const QImage img = meter.RenderToImage();
    SaveRender(img, "meter_default");
    EXPECT_EQ(img.size(), QSize(160, 96));
    // The red pointer runs from the pivot below the face up towards the value.
    const QPoint at = meter.Messwerk()->pos();
    const TPoint tip = meter.Messwerk()->LastTip(), pivot = meter.Messwerk()->Pivot();
    const int x = at.x() + (tip.X * 3 + pivot.X) / 4, y = at.y() + (tip.Y * 3 + pivot.Y) / 4;
    EXPECT_TRUE(PixelAt(img, x, y) == 0x0000FF || PixelAt(img, x + 1, y) == 0x0000FF) << x << "," << y;
  }
}

TEST(BarsAndMetersRender, EightMeterStylesAndTheirPictures) {
  QImage sheet(8 * 130, 130, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  for (int s = 0; s < 8; ++s) {
    TMeter m;
    m.SetMTraegheit(0);
    m.Messwerk()->Style = static_cast<std::uint8_t>(s);
    m.Messwerk()->ScaleKind = static_cast<std::uint8_t>(s % 3);
    m.SetFarbStil(s % 3 == 0 ? TFarbStil::weiss : s % 3 == 1 ? TFarbStil::schwarz : TFarbStil::gelb);
    m.resize(s == 0 ? 160 : s <= 1 ? 160 : s <= 3 ? 80 : 120, s == 0 ? 96 : s <= 1 ? 60 : 120);
    m.UpdateTexts();
    m.SetMWert(60);
    const QImage img = m.RenderToImage();
    SaveRender(img, "meter_style" + std::to_string(s));
    p.drawImage(s * 130, 0, img);
    // The pointer tip lies inside the face and shows the pointer colour against the background.
    const TPoint tip = m.Messwerk()->LastTip();
    EXPECT_TRUE(tip.X >= 0 && tip.X < m.Messwerk()->width() && tip.Y >= 0 && tip.Y < m.Messwerk()->height())
        << s << ": " << tip.X << "," << tip.Y;
  }
  p.end();
  SaveRender(sheet, "meter_styles");
  const std::vector<QImage> pictures = MeterBitmaps();
  QImage row(8 * 44, 40, QImage::Format_RGB32);
  row.fill(Qt::white);
  QPainter q(&row);
  for (std::size_t i = 0; i < pictures.size(); ++i) q.drawImage(static_cast<int>(i) * 44, 2, pictures[i]);
  q.end();
  SaveRender(row, "meter_bitmaps");
  for (std::size_t i = 1; i < pictures.size(); ++i) EXPECT_NE(pictures[i], pictures[i - 1]) << i;
}

TEST(BarsAndMetersRender, BoardSymbols) {
  QImage sheet(4 * 160, 140, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QtCanvas c(&sheet);
  int i = 0;
  for (const char* cls : {"TBTLampe", "TBTLedBar", "TBTLeuchtbalken", "TBTZeiger"}) {
    std::unique_ptr<TBauteil> b = CreateBauteil(cls);
    ASSERT_TRUE(b) << cls;
    auto& comp = dynamic_cast<TIOBauteil&>(*b);
    comp.MoveBy({i * 160 + 80 - comp.X, 20 - comp.Y});
    comp.Paint(c);
    ++i;
  }
  SaveRender(sheet, "bars_meters_symbols");
  // The LED bar's red circle and the light bar's green block.
  int red = 0, green = 0;
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 160; x < 480; ++x) {
      red += PixelAt(sheet, x, y) == 0x0000FF;
      green += PixelAt(sheet, x, y) == 0x00FF00;
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(green, 200);
}

// ---- damaged records ------------------------------------------------------------------------------------

TEST(BarsAndMetersRecords, HostileFieldsAreKeptInRange) {
  // A meter record with a width beyond any panel, an unknown style, characteristic and scale,
  // no divisions and a negative inertia: clamped, and it still paints.
  TMeter fresh;
  ByteBuffer rec;
  TWriter w(rec);
  fresh.TFP_Element::writeToStream(w);
  const double ends[2] = {0, 10};
  w.Raw(ends, 16);
  std::uint8_t unit[256] = {255};
  w.Raw(unit, 256);
  std::uint8_t caption[21] = {200};  // a length beyond the field
  w.Raw(caption, 21);
  w.RawI16(-7);
  w.RawI16(0);
  w.RawI16(-3);
  w.RawI16(0);
  w.RawU8(9);
  w.RawI16(32767);
  for (int i = 0; i < 4; ++i) w.RawI32(0x123456);
  w.Integer(-5);
  w.Integer(99);
  w.Integer(-1);
  w.Integer(1000);
  TMeter m;
  ReadInto(m, rec);
  EXPECT_LE(m.width(), limits::kMaxElementExtent);
  EXPECT_GE(m.height(), 0);
  EXPECT_EQ(m.Messwerk()->Style, 0);
  EXPECT_EQ(m.Characteristic(), 0);
  EXPECT_EQ(m.Messwerk()->ScaleKind, 0);
  EXPECT_EQ(m.MTraegheit(), 0);
  EXPECT_EQ(m.Caption().size(), 20u);
  EXPECT_EQ(m.FarbStil(), TFarbStil::weiss);
  m.resize(160, 96);
  m.RenderToImage();

  // A light bar sized beyond any panel and an LED bar with an unknown mode and orientation.
  TLeuchtbalken lf;
  ByteBuffer lrec;
  TWriter lw(lrec);
  lf.TFP_Element::writeToStream(lw);
  lw.Integer(1 << 30);
  lw.Integer(-5);
  for (int i = 0; i < 4; ++i) lw.RawI32(0);
  for (int i = 0; i < 3; ++i) lw.RawI16(50);
  lw.RawU8(7);
  lw.RawI16(-1);
  lw.RawI16(-1);
  lw.RawU8(200);
  lw.Raw(ends, 16);
  TLeuchtbalken l;
  ReadInto(l, lrec);
  EXPECT_LE(l.width(), limits::kMaxElementExtent);
  EXPECT_EQ(l.LEDModus(), Balken);
  EXPECT_EQ(l.LEDOrientation(), LBoben);
  EXPECT_EQ(l.LEDAttack(), 0);
  l.RenderToImage();
}

// KEL_FUZZ_CORPUS_OUT=<fuzz/corpus/design>: the records of these elements as starting inputs of
// the design reader's fuzz target (first byte: 1 + the class's place among the element classes).
TEST(BarsAndMetersRecords, FuzzCorpusByOurWriter) {
  const char* out = std::getenv("KEL_FUZZ_CORPUS_OUT");
  if (!out) GTEST_SKIP() << "KEL_FUZZ_CORPUS_OUT not set";
  const std::vector<std::string> classes = RegisteredElementClasses();
  TDesign design;
  for (const char* cls : {"TLEDBAR", "TLeuchtbalken", "TPLampe", "TMeter"}) {
    const auto at = std::find(classes.begin(), classes.end(), cls);
    ASSERT_NE(at, classes.end()) << cls;
    TFP_Element* e = design.AddElement(cls);
    e->move(16, 24);
    if (auto* m = qobject_cast<TMeter*>(e)) {
      m->SetCaption("Netz");
      m->Messwerk()->Style = 5;
    }
    ByteBuffer rec;
    TWriter w(rec);
    design.writeElement(e, w);
    rec.insert(rec.begin(), static_cast<std::uint8_t>(at - classes.begin() + 1));
    const std::string path = std::string(out) + "/element_" + cls;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(rec.data(), 1, rec.size(), f);
    std::fclose(f);
  }
}
