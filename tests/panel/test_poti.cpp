// The potentiometer element: steps and values, the drag arithmetic, detent, keys, hotkeys, web
// codes, record, run-time values, the ten knob looks and the settings dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <cstring>

#include "RenderUtil.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/inputs/FP_Poti.h"
#include "panel/Hotkeys.h"
#include "panel/inputs/PotiBitmaps.h"
#include "platform/ScriptedUi.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"

namespace {

// Drives the potentiometer through setters, synthetic Qt events, hotkeys, web codes, stored
// records, ini values and a scripted settings dialog, and checks that they agree on one state: the
// step in Schritt, from which range, resolution and characteristic give the value. Schritt is a
// plain field, so a test that writes it calls StepToValue before reading the value, or
// UpdatePointer before using the knob. Record serves the byte comparisons. LanguageIndex is global
// and decides the texts, so the tests that depend on it set it themselves.
ByteBuffer Record(TFP_Element& e) {
  ByteBuffer b;
  TWriter w(b);
  e.writeToStream(w);
  return b;
}

// Sends the event straight to the widget and returns when it has been handled; dy is in Qt's angle
// units, where 120 is one notch.
void Wheel(QWidget& w, int dy) {
  QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(&w, &e);
}

}  // namespace

TEST(Poti, DefaultsAndTheSetValueExamples) {
  // The language must be set before the element is built, because the constructor picks the hint
  // text; \xE8 is the single-byte ANSI form of the accented e.
  LanguageIndex = 2;
  TPoti p;
  EXPECT_EQ(p.Hint, "Potentiom\xE8tre");
  LanguageIndex = 0;
  EXPECT_EQ(p.size(), QSize(48, 48));
  EXPECT_EQ(p.Aufloesung, 200);
  EXPECT_EQ(p.BereichVon, 0);
  EXPECT_EQ(p.BereichBis, 100);
  EXPECT_EQ(p.GetAspectRatio(), 1);
  EXPECT_EQ(p.minimumSize(), QSize(30, 30));
  // Each wheel notch is half a unit.
  Wheel(p, 120);
  EXPECT_DOUBLE_EQ(p.GetValue(), 0.5);
  Wheel(p, -120);
  // The first notch down undoes the one up, the second meets step 0 and must not go below it.
  Wheel(p, -120);
  EXPECT_EQ(p.Schritt, 0);
  // The step whose value is the greatest one not above the wish.
  struct Row {
    double from, to;
    int r;
    std::uint8_t ch;
    double wish;
    int step;
    double value;
  };
  // With 0 to 100 in 200 steps a step is 0.5, so 33.3 gives step 66 and 33.0. In the falling range
  // 10 to 0 a step is 0.05 downwards: step 149 would be 2.55, above the wished 2.52, so step 150
  // with 2.5 is right. Wishes outside the range end at the nearer end.
  for (const Row& w : {Row{0, 100, 200, chLinear, 33.3, 66, 33.0}, Row{0, 100, 200, chLinear, 100, 200, 100},
                       Row{0, 100, 200, chLinear, 150, 200, 100}, Row{0, 100, 200, chLinear, -5, 0, 0},
                       Row{10, 0, 200, chLinear, 2.52, 150, 2.5}, Row{10, 0, 200, chLinear, 10, 0, 10},
                       Row{10, 0, 200, chLinear, 0, 200, 0}, Row{10, 0, 200, chLinear, -1, 200, 0}}) {
    TPoti q;
    q.SetBereichVon(w.from);
    q.SetBereichBis(w.to);
    q.SetAufloesung(w.r);
    q.SetCharakteristik(w.ch);
    q.SetValue(w.wish);
    EXPECT_EQ(q.Schritt, w.step) << w.from << ".." << w.to << " " << w.wish;
    EXPECT_DOUBLE_EQ(q.GetValue(), w.value) << w.from << ".." << w.to << " " << w.wish;
  }
  // The characteristics half way: 24.0 % and 76.0 % of the range.
  TPoti log;
  log.Schritt = 100;
  // The setter recalculates the value, so no StepToValue is needed after it. 24.025 is 100 x
  // (sqrt(10) - 1) / 9, and the other curve mirrors it: 100 - 24.025 = 75.975.
  log.SetCharakteristik(chLogAuf);
  EXPECT_NEAR(log.GetValue(), 24.025, 0.001);
  log.SetCharakteristik(chLogAb);
  EXPECT_NEAR(log.GetValue(), 75.975, 0.001);
  log.Schritt = 200;
  // Schritt was written directly, so the value is still that of step 100 until this call. The
  // tolerance allows for rounding in the curve.
  log.StepToValue();
  EXPECT_NEAR(log.GetValue(), 100, 1e-9);
  // A falling range: step 0 gives its start, the last step its end.
  TPoti falling;
  falling.SetBereichVon(10);
  falling.SetBereichBis(0);
  EXPECT_EQ(falling.GetValue(), 10);
  falling.Schritt = 200;
  falling.StepToValue();
  EXPECT_EQ(falling.GetValue(), 0);
}

TEST(Poti, RangeSettersRefuseEqualEndsAndResolutionIsBounded) {
  TPoti p;
  // 100 is already the upper end; an empty range is refused and the old start stays.
  p.SetBereichVon(100);
  EXPECT_EQ(p.BereichVon, 0);
  p.SetBereichBis(0);
  EXPECT_EQ(p.BereichBis, 100);
  p.SetAufloesung(5);
  EXPECT_EQ(p.Aufloesung, 10);
  p.SetAufloesung(5000);
  EXPECT_EQ(p.Aufloesung, 1000);
  // Ends that a record made equal: setting a value does nothing.
  p.BereichVon = 5;
  p.BereichBis = 5;
  p.Schritt = 3;
  // A range of zero width has no step size to divide by, so the step must remain 3.
  p.SetValue(7);
  EXPECT_EQ(p.Schritt, 3);
  // The way back from step to value still works: any step of an empty range gives its start, 5.
  p.StepToValue();
  EXPECT_EQ(p.GetValue(), 5);

  TDPoti d;
  EXPECT_TRUE(d.Digital);
  EXPECT_EQ(d.Aufloesung, 255);
  // The digital kind has one step per unit, so value and step are the same number.
  d.SetValue(165);
  EXPECT_EQ(d.Schritt, 165);
  EXPECT_EQ(d.GetValue(), 165);
}

TEST(Poti, DragArithmeticRisingAndFalling) {
  struct Row {
    double from, to;
    QPoint move;
    int step;
  };
  // One step per pixel to the right or upwards; starting from step 100.
  for (const Row& r : {Row{0, 100, {5, 0}, 105}, Row{0, 100, {0, -7}, 107}, Row{0, 100, {-4, 3}, 93},
                       Row{0, 100, {300, 0}, 200}, Row{0, 100, {0, 300}, 0}, Row{10, 0, {10, -10}, 120},
                       Row{10, 0, {-30, 0}, 70}}) {
    TPoti p;
    p.SetBereichVon(r.from);
    p.SetBereichBis(r.to);
    p.show();
    // Starting in the middle leaves 100 steps of room on either side.
    p.Schritt = 100;
    p.UpdatePointer();
    const QPoint start(24, 24);
    QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, start);
    EXPECT_TRUE(p.Dragging);
    EXPECT_FALSE(p.ShowHint);  // no hint while turning
    QTest::mouseMove(&p, start + r.move);
    EXPECT_EQ(p.Schritt, r.step) << r.move.x() << "," << r.move.y();
    // In the falling range step 120 means 10 + (0 - 10) / 200 x 120 = 4.
    EXPECT_DOUBLE_EQ(p.GetValue(), r.from + (r.to - r.from) / 200 * r.step);
    // Relative: the next move counts from the last one.
    QTest::mouseMove(&p, start + r.move + QPoint(1, 0));
    // Overshoot is not remembered: after 300 pixels down the knob stands at 0, and one pixel to
    // the right gives 1 at once.
    EXPECT_EQ(p.Schritt, std::min(r.step + 1, 200));
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, start + r.move);
    EXPECT_FALSE(p.Dragging);
    EXPECT_TRUE(p.ShowHint);
    EXPECT_EQ(p.LastMouse, QPoint(0, 0));
  }
}

TEST(Poti, DetentStopsAtTheMiddleStepAndIgnoresFifteenMoves) {
  TPoti p;
  p.MittelstellungEinrasten = true;
  p.show();
  p.Schritt = 95;
  QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  // The move from 95 to 105 crosses the middle step 100, so the knob is caught there and the skip
  // counter is loaded.
  QTest::mouseMove(&p, QPoint(20, 10));  // would be 105
  EXPECT_EQ(p.Schritt, 100);
  EXPECT_EQ(p.DetentSkip, 15);
  // The counter counts move events, not pixels; each of these fifteen is one pixel wide and leaves
  // the pointer at x = 35.
  for (int i = 1; i <= 15; ++i) QTest::mouseMove(&p, QPoint(20 + i, 10));
  EXPECT_EQ(p.Schritt, 100);
  // Ignored moves still update the last mouse position. Otherwise this one would count from x = 20
  // and jump to 118 instead of 103.
  QTest::mouseMove(&p, QPoint(38, 10));  // 3 from the last ignored move
  EXPECT_EQ(p.Schritt, 103);
  // 8 pixels back would give 95, which crosses the middle again, so the detent catches in this
  // direction too and reloads the counter.
  QTest::mouseMove(&p, QPoint(30, 10));  // back down across the middle
  EXPECT_EQ(p.Schritt, 100);
  EXPECT_EQ(p.DetentSkip, 15);
  QTest::mouseRelease(&p, Qt::LeftButton);
}

TEST(Poti, KeysHotkeysWebCodesAndTheClickAfterTheDialog) {
  TPoti p;
  QTest::keyClick(&p, Qt::Key_End);
  EXPECT_EQ(p.Schritt, 200);
  QTest::keyClick(&p, Qt::Key_PageUp);
  EXPECT_EQ(p.Schritt, 200);
  QTest::keyClick(&p, Qt::Key_PageDown);
  EXPECT_EQ(p.Schritt, 199);
  QTest::keyClick(&p, Qt::Key_Home);
  EXPECT_EQ(p.Schritt, 0);
  QTest::keyClick(&p, Qt::Key_PageDown);
  EXPECT_EQ(p.Schritt, 0);

  // Keys '1' to '6' get the actions of the same number: 1 start, 2 end, 3 middle, 4 preset, 5 one
  // step up, 6 one step down.
  for (int a = 1; a <= 6; ++a) {
    p.Hotkeys[a - 1]->Key = static_cast<std::uint16_t>('0' + a);
    p.Hotkeys[a - 1]->Action = a;
  }
  // The preset lies between two steps of 0.5, so action 4 has to land on 42.0, the lower one.
  p.Vorgabe = 42.2;
  auto press = [&](char k) {
    p.HotkeyDown(static_cast<std::uint16_t>(k), 0);
    p.HotkeyUp(static_cast<std::uint16_t>(k), 0);
  };
  press('2');
  EXPECT_EQ(p.Schritt, 200);
  press('3');
  EXPECT_EQ(p.Schritt, 100);
  press('5');
  EXPECT_EQ(p.Schritt, 101);
  press('6');
  press('6');
  EXPECT_EQ(p.Schritt, 99);
  press('1');
  EXPECT_EQ(p.Schritt, 0);
  press('4');
  EXPECT_DOUBLE_EQ(p.GetValue(), 42.0);

  // Codes 100 .. 110 turn to 0 % .. 100 % of the steps; others end at an end.
  for (auto [code, step] : {std::pair{100, 0}, {105, 100}, {110, 200}, {103, 60}, {50, 0}, {200, 200}}) {
    p.WebAction(code);
    EXPECT_EQ(p.Schritt, step) << code;
  }
  // One area for each code from 100 to 110; the first point checked is the centre of the 48 x 48
  // element.
  const auto wedges = p.WebAreas();
  ASSERT_EQ(wedges.size(), 11u);
  EXPECT_EQ(wedges[0].Code, 100);
  EXPECT_EQ(wedges[0].Points[0], (TPoint{24, 24}));
  EXPECT_EQ(wedges[0].Points[1], (TPoint{10, 48}));  // Round(0.2 x 48) = Round(9.6)
  EXPECT_EQ(wedges[0].Points[2], (TPoint{0, 34}));   // Round(33.6)
  EXPECT_EQ(wedges[10].Text, "100%");
  EXPECT_EQ(wedges[10].Points[2], (TPoint{38, 48}));  // Round(38.4)

  // After the dialog the next press is ignored (it is the end of the double-click).
  p.show();
  // The flag works once: the press it swallows also clears it.
  p.IgnoreNextClick = true;
  QTest::mousePress(&p, Qt::LeftButton);
  EXPECT_FALSE(p.Dragging);
  EXPECT_FALSE(p.IgnoreNextClick);
  QTest::mouseRelease(&p, Qt::LeftButton);
}

TEST(Poti, RecordRoundTripsByteForByteAndVersionTwoIsForty) {
  TPoti p;
  p.ZeigerFarbe = 0x0000FF;
  p.SetBereichVon(-2.5);
  p.SetBereichBis(7.25);
  p.SetAufloesung(300);
  p.SetCharakteristik(chLogAb);
  p.Vorgabe = 3;
  p.KnopfStil = 7;
  p.PotiSkalenFarbe = 0x00FF00;
  p.SkalenCharakteristik = skLogAuf;
  p.SkalenTeilungen = 12;
  p.SkalenStart = 2;
  p.SkalenAbstand = 4;
  p.resize(64, 64);
  p.MittelstellungEinrasten = true;
  p.Hotkeys[0]->Key = 'P';
  p.Hotkeys[0]->Action = 2;
  // The step is not part of the record. It differs from the preset's step, so a stored step would
  // break the byte comparison below.
  p.Schritt = 17;
  const ByteBuffer a = Record(p);
  ByteBuffer base;
  {
    TWriter w(base);
    // The qualified call writes the inherited part alone; its length tells where the
    // potentiometer's own bytes begin in the full record.
    p.TFP_Element::writeToStream(w);
  }
  ByteBuffer own(a.begin() + static_cast<long>(base.size()), a.end());
  ASSERT_EQ(own.size(), 4u + 8 + 8 + 2 + 1 + 8 + 2 + 4 + 2 * 6 + 1);
  double von = 0;
  std::memcpy(&von, own.data() + 4, 8);
  EXPECT_EQ(von, -2.5);
  // The resolution is stored low byte first: 0x2C + 1 x 256 = 44 + 256 = 300.
  EXPECT_EQ(own[20], 0x2C);  // 300
  EXPECT_EQ(own[21], 1);
  EXPECT_EQ(own[22], chLogAb);

  TPoti t;
  TReader r(a);
  t.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(Record(t), a);
  EXPECT_EQ(t.size(), QSize(64, 64));
  EXPECT_EQ(t.KnopfStil, 7);
  EXPECT_TRUE(t.KnobBitmap == PotiKnobPicture(7));
  // It stands at its preset: the greatest step value not above 3.
  EXPECT_LE(t.GetValue(), 3);
  // One step further must exceed 3, which shows that the reader chose the greatest fitting step
  // and not just some lower one.
  t.Schritt = static_cast<std::int16_t>(t.Schritt + 1);
  t.StepToValue();
  EXPECT_GT(t.GetValue(), 3);

  // Version 2 ends after the preset; the element becomes 40 x 40.
  ByteBuffer old;
  {
    TWriter w(old);
    w.Integer(0);
    w.Boolean(false);
    // 31 bytes are 4 + 8 + 8 + 2 + 1 + 8, which ends exactly behind the preset. What follows in
    // newer records must therefore come from the defaults, such as 10 divisions.
    w.Raw(own.data(), 31);
  }
  TPoti u;
  TReader r2(old);
  u.readFromStream(r2, 2);
  EXPECT_TRUE(r2.AtEnd());
  EXPECT_EQ(u.size(), QSize(40, 40));
  EXPECT_EQ(u.Aufloesung, 300);
  EXPECT_EQ(u.SkalenTeilungen, 10);
  EXPECT_FALSE(u.MittelstellungEinrasten);

  // A damaged resolution is held within 10 .. 1000, a damaged knob style shows the first knob,
  // a truncated record is refused.
  ByteBuffer bad = a;
  // 0xFF and 0x7F together read as 32767, far above the upper limit.
  bad[base.size() + 20] = 0xFF;
  bad[base.size() + 21] = 0x7F;
  bad[base.size() + 32] = 99;  // KnopfStil
  TPoti v;
  TReader r3(bad);
  v.readFromStream(r3, 44);
  EXPECT_EQ(v.Aufloesung, 1000);
  // The odd style number itself is kept; just the picture falls back to the first one.
  EXPECT_EQ(v.KnopfStil, 99);
  EXPECT_TRUE(v.KnobBitmap == PotiKnobPicture(0));
  ByteBuffer cut(a.begin(), a.end() - 2);
  TPoti w2;
  TReader r4(cut);
  EXPECT_THROW(w2.readFromStream(r4, 44), StreamError);
}

TEST(Poti, RunTimeValuesRestoreTheKnob) {
  TMemIniFile ini("");
  TPoti p;
  p.ElementName = "PT1";
  p.Vorgabe = 12;
  // 61.2 settles on step 122, which is 61.0, so "61" is what gets written. The section name is the
  // given path, a dot and the element name.
  p.SetValue(61.2);
  p.EinstellungenSpeichern(ini, "MainModul.Frontplatte");
  EXPECT_EQ(ini.ReadString("MainModul.Frontplatte.PT1", "Value", ""), "61");
  // Moving to the preset first makes sure that the 61 seen later comes from the ini file.
  p.SetzeVorgabe();
  EXPECT_EQ(p.GetValue(), 12);
  // With true as last argument the result tells whether there is an entry for this element; the
  // call with false below is the one whose restored value is checked.
  EXPECT_TRUE(p.EinstellungenLaden(ini, "MainModul.Frontplatte", true));
  EXPECT_FALSE(p.EinstellungenLaden(ini, "Other", true));
  p.EinstellungenLaden(ini, "MainModul.Frontplatte", false);
  EXPECT_EQ(p.GetValue(), 61);
  EXPECT_EQ(p.Schritt, 122);
}

TEST(Poti, TenKnobLooksPointerAndScale) {
  // Each look is its own picture with a transparent corner.
  for (int i = 0; i < kPotiKnobCount; ++i) {
    const TBitmap& a = PotiKnobPicture(i);
    ASSERT_FALSE(a.Empty());
    EXPECT_TRUE(a.Transparent);
    EXPECT_EQ(a.Pixel(0, a.Height() - 1), RGB(255, 0, 255));
    // Comparing with the earlier pictures is enough, since each pair comes up once.
    for (int j = 0; j < i; ++j) EXPECT_FALSE(a == PotiKnobPicture(j)) << i << " " << j;
  }
  // The picture function itself does not fall back: an index one past the end gives an empty
  // bitmap.
  EXPECT_TRUE(PotiKnobPicture(10).Empty());

  // In knob order, used for the names of the saved images.
  const char* names[kPotiKnobCount] = {"metallic_silver", "plastic_grey", "plastic_blue",   "plastic_green",
                                       "plastic_red",     "plastic_yellow", "metallic_blue", "metallic_green",
                                       "metallic_red",    "metallic_yellow"};
  for (int i = 0; i < kPotiKnobCount; ++i) {
    TPoti p;
    p.resize(96, 96);
    p.KnopfStil = i;
    p.ZeigerFarbe = clYellow;
    p.PotiSkalenFarbe = clBlue;
    ScopedScriptedOptionsDialog dlg;  // applies the style as the dialog does
    dlg.OnShow = [](ScriptedOptionsDialog&) { return static_cast<int>(mrCancel); };
    p.Eigenschaften();
    // Steps 0 to 180 put the dot in a different place for each look.
    p.Schritt = static_cast<std::int16_t>(i * 20);
    p.UpdatePointer();
    QImage img = p.RenderToImage();
    SaveRender(img, std::string("poti_") + names[i]);
    // The corner shows the panel, not the picture's background colour.
    EXPECT_NE(PixelAt(img, 20, 20), RGB(255, 0, 255));
    // The dot sits on its circle: step 0 at the lower left, the last at the lower right.
    const TPoint dot = p.PointerPosition();
    EXPECT_EQ(PixelAt(img, dot.X, dot.Y), clYellow) << i;
  }
  TPoti p;
  p.resize(96, 96);
  const TPoint first = p.PointerPosition();
  p.Schritt = 200;
  const TPoint last = p.PointerPosition();
  p.Schritt = 100;
  const TPoint middle = p.PointerPosition();
  EXPECT_LT(first.X, 48);
  EXPECT_GT(first.Y, 48);
  EXPECT_GT(last.X, 48);
  EXPECT_GT(last.Y, 48);
  // The angle -1.6 is almost straight up, as y grows downwards. The radius is 94 / 5 = 18.8 around
  // the centre 48, which rounds to the point (47, 29).
  EXPECT_EQ(middle, (TPoint{static_cast<int>(std::nearbyint(std::cos(-1.6) * 94 / 5 + 48)),
                            static_cast<int>(std::nearbyint(std::sin(-1.6) * 94 / 5 + 48))}));
  // Scale: the linear ring's first long tick runs to the lower left, its last to the lower right,
  // in the ring outside the knob.
  p.PotiSkalenFarbe = clBlue;
  QImage img = p.RenderToImage();
  SaveRender(img, "poti_scale_linear");
  // Integer division makes ring 92 / 8 = 11 and R = 35, so a long tick ends 35 + 11 - 1 = 45
  // pixels from the centre, still inside the image.
  const int ring = (96 - 4) / 8, R = 46 - ring;
  auto tickEnd = [&](double a, int len) {
    // Sine gives x and cosine gives y, so angle 0 points straight down and pi straight up. pi +
    // 2.4 ends near (18, 81), at the lower left.
    return QPoint(48 + static_cast<int>(std::nearbyint(std::sin(a) * (R + len - 1))),
                  48 + static_cast<int>(std::nearbyint(std::cos(a) * (R + len - 1))));
  };
  const double pi = 3.14159265358979323846;
  // Searching the neighbouring pixels as well tolerates one pixel of rounding in the drawn line.
  auto blueNear = [&](QPoint q) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (PixelAt(img, q.x() + dx, q.y() + dy) == clBlue) return true;
    return false;
  };
  EXPECT_TRUE(blueNear(tickEnd(pi + 2.4, ring)));
  EXPECT_TRUE(blueNear(tickEnd(pi - 2.4, ring)));
  EXPECT_TRUE(blueNear(tickEnd(pi, ring)));  // tick 5 of 10, straight above
  EXPECT_FALSE(blueNear(tickEnd(0, ring)));  // nothing straight below
  p.SkalenCharakteristik = skKeine;
  img = p.RenderToImage();
  // Blue was given to the scale alone, so a single blue pixel would mean that part of it is still
  // drawn.
  int blue = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) blue += PixelAt(img, x, y) == clBlue;
  EXPECT_EQ(blue, 0);
}

TEST(Poti, SettingsRowsAndRefusedRanges) {
  InitTranslator();
  LanguageIndex = 0;
  ScopedScriptedOptionsDialog dlg;
  ui::ScopedScriptedUi uiScript;
  TPoti p;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    std::vector<std::string> names;
    for (int i = 0; i < d.RowCount(); ++i) names.push_back(d.RowAt(i).Name());
    // "Knopf" and "Charakteristik" each occur twice, so those rows are reached by position: 5 is
    // the list of looks, 13 the scale's characteristic. Rows with a unique name are looked up by
    // it.
    const std::vector<std::string> head = {"Bereich", "Vorgabe", "Auflösung"_a, "Charakteristik", "Knopf", "Knopf",
                                           "Zeiger", "Mittelstellung einrastend", "Skale", "Farbe", "Teilungen",
                                           "Abstand", "Start", "Charakteristik", "Hotkeys", "Hotkey 1"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 16), head);
    EXPECT_EQ(names.back(), "Hinweistext");
    EXPECT_EQ(d.RowAt(3).Items(), (std::vector<std::string>{"Linear", "Logarithmisch Rechts", "Logarithmisch Links"}));
    EXPECT_EQ(d.RowAt(5).Items().size(), 10u);
    EXPECT_EQ(d.RowAt(5).Items()[3], "Plastik Grün"_a);
    EXPECT_EQ(d.RowAt(13).Items()[2], "Logarithmisch Auf");
    EXPECT_EQ(d.RowNamed("Auflösung"_a).Minimum, 10);
    EXPECT_EQ(d.RowNamed("Auflösung"_a).Maximum, 1000);
    // Comma and point are both accepted as decimal sign, even within one range.
    d.RowNamed("Bereich").SetRange("-1,5", "1.5");
    d.RowNamed("Vorgabe").SetText("0,75");
    d.RowNamed("Auflösung"_a).SetIntValue(30);
    d.RowAt(5).SetItemIndex(4);
    return static_cast<int>(mrOK);
  };
  EXPECT_EQ(p.Eigenschaften(), mrOK);
  EXPECT_EQ(dlg.Last().HelpContext, 18150);
  EXPECT_EQ(p.BereichVon, -1.5);
  EXPECT_EQ(p.BereichBis, 1.5);
  EXPECT_EQ(p.Vorgabe, 0.75);
  EXPECT_EQ(p.Aufloesung, 30);
  EXPECT_EQ(p.KnopfStil, 4);
  EXPECT_TRUE(p.KnobBitmap == PotiKnobPicture(4));
  EXPECT_TRUE(p.IgnoreNextClick);

  struct Bad {
    const char *from, *to;
  };
  // Refused are equal ends, ends too close to count as different, text that is not a number, an
  // empty field and infinity.
  for (const Bad& b : {Bad{"3", "3"}, Bad{"3", "3,0000001"}, Bad{"x", "1"}, Bad{"0", ""}, Bad{"inf", "1"}}) {
    dlg.OnShow = [&](ScriptedOptionsDialog& d) {
      d.RowNamed("Bereich").SetRange(b.from, b.to);
      // The other rows are changed too, to show that a refused range stops the whole dialog: it
      // must be checked before anything is applied, and the result is Cancel although OK was
      // pressed.
      d.RowNamed("Auflösung"_a).SetIntValue(500);
      d.RowAt(5).SetItemIndex(9);
      d.RowNamed("Mittelstellung einrastend").SetChecked(true);
      d.RowNamed("Hinweistext").SetText("anders");
      d.RowNamed("Hotkey 2").SetHotkey<THotkey>('B', 0, 2);
      return static_cast<int>(mrOK);
    };
    EXPECT_EQ(p.Eigenschaften(), mrCancel) << b.from << " " << b.to;
    EXPECT_EQ(p.BereichVon, -1.5);
    EXPECT_EQ(p.BereichBis, 1.5);
    EXPECT_EQ(p.Aufloesung, 30);
    EXPECT_EQ(p.KnopfStil, 4);
    EXPECT_FALSE(p.MittelstellungEinrasten);
    EXPECT_EQ(p.Hint, "Potentiometer");
    EXPECT_EQ(p.Hotkeys[1]->Key, 0);
  }
  // One message for each of the five refused ranges.
  EXPECT_EQ(uiScript.Boxes.size(), 5u);
  EXPECT_EQ(uiScript.Boxes[0].Text, "Bereich und Vorgabe müssen Zahlen sein, die Grenzen verschieden."_a);

  TDPoti d;
  dlg.OnShow = [](ScriptedOptionsDialog& dd) {
    // The digital kind offers neither range nor resolution, so applying its dialog must cope
    // without these rows and leave the 255 steps alone.
    EXPECT_EQ(dd.FindRow("Bereich"), nullptr);
    EXPECT_EQ(dd.FindRow("Auflösung"_a), nullptr);
    return static_cast<int>(mrOK);
  };
  d.Eigenschaften();
  EXPECT_EQ(dlg.Last().HelpContext, 18110);
  EXPECT_EQ(d.Aufloesung, 255);
}

TEST(Poti, DoubleClickOpensTheSettingsWhereAllowedAndStartsNoTurn) {
  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog&) { return static_cast<int>(mrCancel); };
  TPoti p;
  p.show();
  // In a run, not adjustable: a double-click is two presses; the settings stay closed.
  // (The test driver sends no release after the double-click; a real mouse does.)
  QTest::mouseDClick(&p, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  EXPECT_EQ(dlg.ShowCount(), 0);
  EXPECT_FALSE(p.Dragging);
  // This is the one condition changed between the two double-clicks, so it accounts for the dialog
  // opening now.
  p.Einstellbar = true;
  QTest::mouseDClick(&p, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  EXPECT_EQ(dlg.ShowCount(), 1);
  EXPECT_FALSE(p.Dragging);
  EXPECT_FALSE(p.IgnoreNextClick);  // the double-click's own press was the one to pass
  // A fresh press must turn the knob again; a flag left over from the dialog would swallow it and
  // Dragging would stay false.
  QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  EXPECT_TRUE(p.Dragging);
  QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
}
