// The slider element: track geometry, the value mappings, steps, detent, turning, record,
// run-time values, web codes, scale drawing and the settings dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "RenderUtil.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/inputs/FP_Slider.h"
#include "panel/Hotkeys.h"
#include "platform/ScriptedUi.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"

namespace {

ByteBuffer Record(TFP_Element& e) {
  ByteBuffer b;
  TWriter w(b);
  e.writeToStream(w);
  return b;
}

// The slider with a range, whole values and a characteristic.
void Range(TSlider& s, int lo, int hi, std::uint8_t ch = chLinear) {
  s.SetMinWert(static_cast<std::int16_t>(lo));
  s.SetMaxWert(static_cast<std::int16_t>(hi));
  s.Charakteristik = ch;
}

int CountColour(const QImage& img, TColor c, QRect area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += PixelAt(img, x, y) == c;
  return n;
}

}  // namespace

TEST(Slider, TrackTravelAndTheLinearMapping) {
  LanguageIndex = 0;
  TSlider s;
  EXPECT_EQ(s.size(), QSize(32, 160));
  EXPECT_EQ(s.FrameWidth(), 2);
  EXPECT_EQ(s.Track, Rect(14, 5, 17, 154));
  EXPECT_EQ(s.TravelStart, 11);
  EXPECT_EQ(s.TravelEnd, 149);
  EXPECT_EQ(s.Hint, "Einsteller");
  EXPECT_EQ(*s.ActionNames, (std::vector<std::string>{" ---", "= MIN", "= MAX", "= CTR", "= RST", "= INC", "= DEC"}));
  // The preset 0 stands at the bottom: the knob's centre 11 above the element's lower edge.
  EXPECT_EQ(s.GetStellung(), 11);
  EXPECT_EQ(s.Knob()->geometry(), QRect(3, 160 - 11 - 5, 26, 10));
  EXPECT_EQ(s.GetWert(), 0);
  s.SetWert(255);
  EXPECT_EQ(s.GetStellung(), 149);
  EXPECT_EQ(s.Knob()->y(), 160 - 149 - 5);
  // Position 80: 255 x 69 / 138 = 127.5, and halves go to the even neighbour.
  s.SetStellung(80);
  EXPECT_EQ(s.GetWert(), 128);
  s.GanzWert = false;
  EXPECT_DOUBLE_EQ(s.GetWert(), 127.5);
  // Positions beyond the travel stop at its ends.
  s.SetStellung(500);
  EXPECT_EQ(s.GetStellung(), 149);
  s.SetStellung(-3);
  EXPECT_EQ(s.GetStellung(), 11);

  // A horizontal slider measures from the left.
  s.SetSenkrecht(false);
  EXPECT_EQ(s.size(), QSize(160, 32));
  EXPECT_EQ(s.Track, Rect(5, 14, 154, 17));
  EXPECT_EQ(s.Knob()->size(), QSize(10, 26));
  s.SetWert(255);
  EXPECT_EQ(s.Knob()->x(), 149 - 5);
}

TEST(Slider, LogarithmicCharacteristicsAtTheMiddle) {
  struct Row {
    std::uint8_t ch;
    bool whole;
    double middle;
  };
  for (const Row& r : {Row{chLinear, true, 50}, Row{chLogAuf, true, 24}, Row{chLogAb, true, 76},
                       Row{chLogAuf, false, 100 * (std::sqrt(10.0) - 1) / 9},
                       Row{chLogAb, false, 100 - 100 * (std::sqrt(10.0) - 1) / 9}}) {
    TSlider s;
    Range(s, 0, 100, r.ch);
    s.GanzWert = r.whole;
    s.SetStellung(80);
    EXPECT_NEAR(s.GetWert(), r.middle, 1e-9) << int(r.ch);
    // The two mappings are each other's inverse, up to the pixel.
    for (int p = s.TravelStart; p <= s.TravelEnd; p += 23) {
      s.SetStellung(p);
      const int back = s.ValueToPosition(s.GetWert());
      EXPECT_LE(std::abs(back - p), r.whole ? 3 : 0) << int(r.ch) << " at " << p;
    }
    // The ends map to the limits, and values beyond them to the ends.
    EXPECT_EQ(s.ValueToPosition(0), 11);
    EXPECT_EQ(s.ValueToPosition(100), 149);
    EXPECT_EQ(s.ValueToPosition(-1e9), 11);
    EXPECT_EQ(s.ValueToPosition(1e9), 149);
  }
}

TEST(Slider, EqualLimitsOrATinyElementDoNotDivideByZero) {
  TSlider s;
  Range(s, 7, 7, chLogAuf);  // only a record can hold this
  s.SetWert(9);
  EXPECT_EQ(s.GetStellung(), s.TravelStart);
  EXPECT_EQ(s.GetWert(), 7);
  TSlider tiny;
  tiny.resize(32, 20);
  tiny.Relayout();
  EXPECT_LE(tiny.TravelEnd, tiny.TravelStart);
  tiny.SetWert(100);
  EXPECT_EQ(tiny.GetWert(), 0);
}

TEST(Slider, WebCodesPutTheKnobAtMinMiddleAndMax) {
  TSlider s;
  struct Row {
    int code, position, value;
  };
  for (const Row& r : {Row{100, 11, 0}, Row{110, 80, 128}, Row{120, 149, 255}, Row{99, 11, 0}, Row{250, 149, 255}}) {
    s.WebAction(r.code);
    EXPECT_EQ(s.GetStellung(), r.position) << r.code;
    EXPECT_EQ(s.GetWert(), r.value) << r.code;
  }
  const auto bands = s.WebAreas();
  ASSERT_EQ(bands.size(), 21u);
  EXPECT_EQ(bands[0].Code, 100);
  EXPECT_EQ(bands[0].Text, "0%");
  EXPECT_EQ(bands[0].Rect, Rect(0, 149, 32, 149 - 7));  // Round(138 / 21) = 7
  EXPECT_EQ(bands[10].Text, "50%");
  EXPECT_EQ(bands[20].Code, 120);
  EXPECT_EQ(bands[20].Text, "100%");
  EXPECT_EQ(bands[20].Rect.Bottom, 11);
  s.SetSenkrecht(false);
  EXPECT_EQ(s.WebAreas()[0].Rect, Rect(11, 0, 18, 32));
}

TEST(Slider, StepsKeysWheelAndHotkeys) {
  TSlider s;
  Range(s, 0, 10);
  s.SetWert(3);
  // 138 pixels for 10 values: a step is one value.
  s.StepUp();
  EXPECT_EQ(s.GetWert(), 4);
  QTest::keyClick(&s, Qt::Key_PageUp);
  EXPECT_EQ(s.GetWert(), 5);
  QTest::keyClick(&s, Qt::Key_PageDown);
  QTest::keyClick(&s, Qt::Key_PageDown);
  EXPECT_EQ(s.GetWert(), 3);
  QTest::keyClick(&s, Qt::Key_End);
  EXPECT_EQ(s.GetStellung(), s.TravelEnd);
  QTest::keyClick(&s, Qt::Key_Home);
  EXPECT_EQ(s.GetStellung(), s.TravelStart);

  // 1000 values on 138 pixels: a step is one pixel.
  Range(s, 0, 1000);
  s.SetStellung(50);
  s.StepUp();
  EXPECT_EQ(s.GetStellung(), 51);
  QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(&s, &down);
  QApplication::sendEvent(&s, &down);
  EXPECT_EQ(s.GetStellung(), 49);
  EXPECT_TRUE(down.isAccepted());

  // Hotkeys act on key-down only.
  const std::uint16_t keys[6] = {'1', '2', '3', '4', '5', '6'};
  for (int a = 1; a <= 6; ++a) {
    s.Hotkeys[a - 1]->Key = keys[a - 1];
    s.Hotkeys[a - 1]->Action = a;
  }
  s.Vorgabe = 250;
  auto press = [&](std::uint16_t k) {
    s.HotkeyDown(k, 0);
    s.HotkeyUp(k, 0);
  };
  press('2');
  EXPECT_EQ(s.GetStellung(), 149);
  press('1');
  EXPECT_EQ(s.GetStellung(), 11);
  press('3');
  EXPECT_EQ(s.GetStellung(), 80);
  press('6');
  EXPECT_EQ(s.GetStellung(), 79);
  press('5');
  press('5');
  EXPECT_EQ(s.GetStellung(), 81);
  press('4');
  EXPECT_EQ(s.GetWert(), s.PositionToValue(s.ValueToPosition(250)));
}

TEST(Slider, DetentStopsAtTheMiddleAndIgnoresTenMoves) {
  TSlider s;
  s.MittelstellungEinrasten = true;
  s.show();
  QWidget* knob = s.Knob();
  // Element y of a position: 160 - position; the middle is 149 - 69 = 80.
  auto moveTo = [&](int position) { QTest::mouseMove(knob, knob->mapFrom(&s, QPoint(16, 160 - position))); };
  QTest::mousePress(knob, Qt::LeftButton, Qt::NoModifier, QPoint(13, 5));
  EXPECT_TRUE(s.Dragging);
  moveTo(40);
  EXPECT_EQ(s.GetStellung(), 40);
  moveTo(120);  // across the middle
  EXPECT_EQ(s.GetStellung(), 80);
  EXPECT_EQ(s.DetentSkip, 10);
  for (int i = 0; i < 10; ++i) moveTo(100 + i);
  EXPECT_EQ(s.GetStellung(), 80);
  EXPECT_EQ(s.DetentSkip, 0);
  moveTo(120);
  EXPECT_EQ(s.GetStellung(), 120);
  // Reaching the middle from above snaps as well; a release ends the drag.
  moveTo(80);
  EXPECT_EQ(s.GetStellung(), 80);
  EXPECT_EQ(s.DetentSkip, 10);
  QTest::mouseRelease(knob, Qt::LeftButton);
  EXPECT_FALSE(s.Dragging);

  // Without the detent the knob follows the mouse and snaps to whole values.
  TSlider free;
  free.show();
  Range(free, 0, 3);
  QTest::mousePress(free.Knob(), Qt::LeftButton);
  QTest::mouseMove(free.Knob(), free.Knob()->mapFrom(&free, QPoint(16, 160 - 70)));
  EXPECT_EQ(free.GetWert(), 1);
  EXPECT_EQ(free.GetStellung(), free.ValueToPosition(1));
  QTest::mouseRelease(free.Knob(), Qt::LeftButton);
}

TEST(Slider, TurningKeepsTheValue) {
  TSlider s;
  Range(s, 0, 255);
  s.SetWert(77);
  const double v = s.GetWert();  // 255 values on 138 pixels: the nearest the knob can show
  EXPECT_NEAR(v, 77, 1);
  s.move(40, 50);
  s.SetSenkrecht(false);
  EXPECT_EQ(s.geometry(), QRect(40, 50, 160, 32));
  EXPECT_EQ(s.GetWert(), v);
  EXPECT_EQ(s.Knob()->y(), 3);
  s.SetSenkrecht(true);
  EXPECT_EQ(s.size(), QSize(32, 160));
  EXPECT_EQ(s.GetWert(), v);
}

TEST(Slider, RecordRoundTripsByteForByteAndStandsAtItsPreset) {
  TSlider s;
  s.SetSkalenFarbe(0x123456);
  s.HintergrundWieFrontplatte = false;
  s.SetHintergrundFarbe(0x00AA00);
  Range(s, -20, 300, chLogAb);
  s.GanzWert = false;
  s.SetSenkrecht(false);
  s.resize(200, 40);
  s.Relayout();
  s.Vorgabe = 100;
  s.SkalenCharakteristik = skLogAuf;
  s.SkalenTeilungen = 7;
  s.SkalenStart = 2;
  s.SkalenAbstand = 3;
  s.MittelstellungEinrasten = true;
  s.Hotkeys[2]->Key = 'Q';
  s.Hotkeys[2]->Action = 5;
  s.SetWert(250);
  const ByteBuffer a = Record(s);
  // The slider's own part: colours, GanzWert, limits, Senkrecht, height, width, then typed values.
  ByteBuffer base;
  {
    TWriter w(base);
    s.TFP_Element::writeToStream(w);
  }
  const ByteBuffer own(a.begin() + static_cast<long>(base.size()), a.end());
  const ByteBuffer expected = {0x56, 0x34, 0x12, 0, 0, 0xAA, 0, 0, 0, 0x2C, 1, 0xEC, 0xFF, 0, 40, 0, 200, 0,
                               2,    100,  2,    2, 2, 2,    2, 7, 2, 2,    2, 3,    9};
  EXPECT_EQ(own, expected);

  TSlider t;
  TReader r(a);
  t.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(Record(t), a);
  EXPECT_FALSE(t.Senkrecht());
  EXPECT_EQ(t.size(), QSize(200, 40));
  EXPECT_EQ(t.GetWert(), t.PositionToValue(t.ValueToPosition(100)));  // the preset, to the pixel
  EXPECT_EQ(t.Hotkeys[2]->Action, 5);

  // A record of version 2 ends after the preset: characteristics, ticks and snapping keep their
  // defaults.
  ByteBuffer old;
  {
    TWriter w(old);
    w.Integer(0);  // the element base of version 2: Z order and transparency
    w.Boolean(false);
    w.Raw(own.data(), own.size() - 11);
  }
  TSlider u;
  TReader r2(old);
  u.readFromStream(r2, 2);
  EXPECT_TRUE(r2.AtEnd());
  EXPECT_EQ(u.MaxWert(), 300);
  EXPECT_EQ(u.Charakteristik, chLinear);
  EXPECT_EQ(u.SkalenCharakteristik, skLinear);
  EXPECT_EQ(u.SkalenTeilungen, 20);
  EXPECT_FALSE(u.MittelstellungEinrasten);

  // Truncated records are refused with the stream's error.
  for (size_t cut : {a.size() - 1, base.size() + 5, base.size() + 15}) {
    ByteBuffer part(a.begin(), a.begin() + static_cast<long>(cut));
    TSlider v;
    TReader r3(part);
    EXPECT_THROW(v.readFromStream(r3, 44), StreamError) << cut;
  }
}

TEST(Slider, DigitalSliderAndRunTimeValues) {
  TDSlider d;
  EXPECT_EQ(d.ClassName(), "TDSlider");
  EXPECT_TRUE(d.BisteDigital());
  EXPECT_EQ(d.MinWert(), 0);
  EXPECT_EQ(d.MaxWert(), 255);
  EXPECT_TRUE(d.GanzWert);

  TMemIniFile ini("");
  TSlider s;
  s.ElementName = "SR1";
  Range(s, 0, 200);
  s.Vorgabe = 10;
  EXPECT_FALSE(s.EinstellungenLaden(ini, "MainModul.Frontplatte", true));
  s.SetWert(200);
  s.EinstellungenSpeichern(ini, "MainModul.Frontplatte");
  EXPECT_EQ(ini.ReadString("MainModul.Frontplatte.SR1", "Value", ""), "200");
  s.SetzeVorgabe();
  EXPECT_EQ(s.GetWert(), 10);
  EXPECT_TRUE(s.EinstellungenLaden(ini, "MainModul.Frontplatte", true));
  EXPECT_TRUE(s.EinstellungenLaden(ini, "MainModul.Frontplatte", false));
  EXPECT_EQ(s.GetWert(), 200);
  // A value that does not convert reads as the preset.
  ini.WriteString("MainModul.Frontplatte.SR1", "Value", "viel");
  s.EinstellungenLaden(ini, "MainModul.Frontplatte", false);
  EXPECT_EQ(s.GetWert(), 10);
}

TEST(Slider, ScaleTicksAndGroove) {
  auto render = [](TSlider& s, const char* name) {
    QImage img = s.RenderToImage();
    SaveRender(img, name);
    return img;
  };
  TSlider s;
  s.SetSkalenFarbe(clBlue);
  s.SetWert(128);
  QImage img = render(s, "slider_vertical_linear");
  // 21 ticks from y 149 up to y 11, the first long one at tick 0, then every second.
  EXPECT_EQ(PixelAt(img, 3, 149), clBlue);   // long: from x 3 ...
  EXPECT_EQ(PixelAt(img, 28, 149), clBlue);  // ... to x 28 (the knob lies elsewhere)
  const int y1 = 149 - 7;                    // tick 1: Round(149 - 6.9)
  EXPECT_NE(PixelAt(img, 3, y1), clBlue);    // short ...
  EXPECT_EQ(PixelAt(img, 8, y1), clBlue);    // ... from x 3 + 27 div 6 = 7
  EXPECT_EQ(PixelAt(img, 15, 100), 0xC0C0C0);  // the groove without focus
  EXPECT_EQ(PixelAt(img, 14, 100), clBlack);   // its shaded left edge
  EXPECT_EQ(PixelAt(img, 17, 100), clWhite);   // and its lit right edge
  // The knob: raised, lit at its top left, grey at its bottom.
  const QRect k = s.Knob()->geometry();
  EXPECT_EQ(PixelAt(img, k.left(), k.top()), GetSysColor(20));

  s.SkalenCharakteristik = skKeine;
  img = render(s, "slider_no_ticks");
  EXPECT_EQ(CountColour(img, clBlue, img.rect()), 0);
  s.SkalenCharakteristik = skLinear;
  s.SkalenStart = 0;
  img = render(s, "slider_short_ticks_only");
  EXPECT_EQ(CountColour(img, clBlue, QRect(0, 0, 7, 160)), 0);
  EXPECT_GT(CountColour(img, clBlue, img.rect()), 0);
  s.SkalenStart = 1;
  s.SkalenCharakteristik = skLogAuf;
  s.SetSenkrecht(false);
  img = render(s, "slider_horizontal_log_up");
  // Logarithmic up on a horizontal slider: dense at the right end, x = 11 + 138 log10(1 + 9 i / 20).
  EXPECT_EQ(PixelAt(img, 11, 4), clBlue);
  EXPECT_EQ(PixelAt(img, 11 + static_cast<int>(std::nearbyint(138 * std::log10(1 + 9.0 / 20))), 10), clBlue);
  s.SkalenCharakteristik = skLogAb;
  s.setFocusPolicy(Qt::StrongFocus);
  s.show();
  s.setFocus();
  QApplication::processEvents();
  img = render(s, "slider_horizontal_log_down_focused");
  EXPECT_EQ(PixelAt(img, 100, 15), 0x808080);  // the groove with focus
  EXPECT_EQ(PixelAt(img, 3, 1), clRed);        // the focus mark
}

TEST(Slider, SettingsRowsAndApplying) {
  InitTranslator();
  LanguageIndex = 0;
  ScopedScriptedOptionsDialog dlg;
  ui::ScopedScriptedUi uiScript;
  TSlider s;
  s.userEdit = true;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    std::vector<std::string> names;
    for (int i = 0; i < d.RowCount(); ++i) names.push_back(d.RowAt(i).Name());
    const std::vector<std::string> head = {"Bereich", "Ganze Werte", "Vorgabe", "Charakteristik", "Senkrecht", "Knopf",
                                           "Mittelstellung einrastend", "Skale", "Farbe", "Teilungen", "Abstand", "Start",
                                           "Charakteristik", "Hotkeys", "Hotkey 1"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 15), head);
    EXPECT_EQ(names[24], "Optionen");
    EXPECT_EQ(names[25], "Hinweistext");
    EXPECT_EQ(names[26], "Zur Laufzeit einstellbar");
    EXPECT_EQ(names.size(), 27u);
    EXPECT_EQ(d.RowNamed("Charakteristik").Items(),
              (std::vector<std::string>{"Linear", "Logarithmisch Auf", "Logarithmisch Ab"}));
    EXPECT_EQ(d.RowAt(12).Items().size(), 4u);
    EXPECT_EQ(d.RowNamed("Bereich").Text1, "0");
    EXPECT_EQ(d.RowNamed("Bereich").Text2, "255");
    EXPECT_EQ(d.RowNamed("Teilungen").Maximum, 100);
    d.RowNamed("Bereich").SetRange("-50", "50");
    d.RowNamed("Vorgabe").SetText("80");  // beyond the range: held at its end
    d.RowNamed("Charakteristik").SetItemIndex(1);
    d.RowNamed("Senkrecht").SetChecked(false);
    d.RowNamed("Teilungen").SetIntValue(10);
    d.RowNamed("Hotkey 3").SetHotkey<THotkey>('K', ssCtrl, 4);
    d.RowNamed("Hinweistext").SetText("Lautstärke"_a);
    return static_cast<int>(mrOK);
  };
  EXPECT_EQ(s.Eigenschaften(), mrOK);
  EXPECT_EQ(s.Hotkeys[2]->Key, 'K');
  EXPECT_EQ(s.Hotkeys[2]->Shift, ssCtrl);
  EXPECT_EQ(s.Hotkeys[2]->Action, 4);
  EXPECT_EQ(s.Hint, "Lautstärke"_a);
  s.Hint = "Einsteller";
  EXPECT_EQ(dlg.Last().Caption, "Einsteller");
  EXPECT_EQ(dlg.Last().HelpContext, 18155);
  EXPECT_EQ(s.MinWert(), -50);
  EXPECT_EQ(s.MaxWert(), 50);
  EXPECT_EQ(s.Vorgabe, 50);
  EXPECT_EQ(s.Charakteristik, chLogAuf);
  EXPECT_FALSE(s.Senkrecht());
  EXPECT_EQ(s.SkalenTeilungen, 10);
  EXPECT_EQ(s.GetWert(), 50);  // preset applied while editing
  EXPECT_TRUE(uiScript.Boxes.empty());

  // Refused before anything is applied: equal limits, texts that are no whole numbers of the
  // limits' width, a preset that is no number.
  struct Bad {
    const char *lo, *hi, *preset;
  };
  for (const Bad& b : {Bad{"5", "5", "5"}, Bad{"abc", "10", "0"}, Bad{"0", "1,5", "0"}, Bad{"0", "40000", "0"},
                       Bad{"", "10", "0"}, Bad{"0", "10", "x"}}) {
    dlg.OnShow = [&](ScriptedOptionsDialog& d) {
      d.RowNamed("Bereich").SetRange(b.lo, b.hi);
      d.RowNamed("Vorgabe").SetText(b.preset);
      d.RowNamed("Charakteristik").SetItemIndex(2);
      d.RowNamed("Senkrecht").SetChecked(true);
      d.RowNamed("Ganze Werte").SetChecked(false);
      d.RowNamed("Mittelstellung einrastend").SetChecked(true);
      d.RowNamed("Hinweistext").SetText("anders");
      d.RowNamed("Hotkey 1").SetHotkey<THotkey>('A', 0, 1);
      return static_cast<int>(mrOK);
    };
    const size_t boxes = uiScript.Boxes.size();
    EXPECT_EQ(s.Eigenschaften(), mrCancel) << b.lo << " " << b.hi;
    EXPECT_EQ(uiScript.Boxes.size(), boxes + 1);
    EXPECT_EQ(s.MinWert(), -50);
    EXPECT_EQ(s.MaxWert(), 50);
    EXPECT_EQ(s.Charakteristik, chLogAuf);
    EXPECT_FALSE(s.Senkrecht());
    EXPECT_TRUE(s.GanzWert);
    EXPECT_FALSE(s.MittelstellungEinrasten);
    EXPECT_EQ(s.Hint, "Einsteller");
    EXPECT_EQ(s.Hotkeys[0]->Key, 0);
  }
  EXPECT_EQ(uiScript.Boxes.back().IconKind, ui::Icon::Error);

  // The digital slider has no range row; its help is 18115.
  TDSlider d;
  dlg.OnShow = [](ScriptedOptionsDialog& dd) {
    EXPECT_EQ(dd.FindRow("Bereich"), nullptr);
    EXPECT_EQ(dd.FindRow("Zur Laufzeit einstellbar"), nullptr);
    dd.RowNamed("Vorgabe").SetText("300");
    return static_cast<int>(mrOK);
  };
  d.Eigenschaften();
  EXPECT_EQ(dlg.Last().HelpContext, 18115);
  EXPECT_EQ(d.Vorgabe, 255);
  EXPECT_EQ(d.MaxWert(), 255);
}

TEST(Slider, HintAndDialogTextsInEveryLanguage) {
  InitTranslator();
  const char* hints[3] = {"Einsteller", "Adjustor", "Ajusteur"};
  for (int lang = 0; lang < 3; ++lang) {
    LanguageIndex = static_cast<std::uint8_t>(lang);
    TSlider s;
    EXPECT_EQ(s.Hint, hints[lang]);
    for (const char* key : {"Bereich", "Ganze Werte", "Vorgabe", "Charakteristik", "Senkrecht", "Knopf",
                            "Mittelstellung einrastend", "Skale", "Farbe", "Teilungen", "Abstand", "Start", "Hotkeys",
                            "Hotkey", "Optionen", "Hintergrund", "Hinweistext", "Zur Laufzeit einstellbar", "Linear",
                            "Logarithmisch", "Auf", "Ab", "Keine", "Rechts", "Links", "Auflösung", "Zeiger",
                            "Metallisch", "Silber", "Plastik", "Grau", "Blau", "Grün", "Rot", "Gelb",
                            "Bereich und Vorgabe müssen ganze Zahlen von -32768 bis 32767 sein, die Grenzen verschieden.",
                            "Bereich und Vorgabe müssen Zahlen sein, die Grenzen verschieden."})
      EXPECT_NE(Translate(Utf8ToAnsi(key)), "???") << key << " " << lang;
  }
  LanguageIndex = 0;
}

TEST(Slider, DoubleClickOnTheKnobOpensTheSettingsWhereAllowed) {
  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog&) { return static_cast<int>(mrCancel); };
  TSlider s;
  s.show();
  // (The test driver sends no release after the double-click; a real mouse does.)
  QTest::mouseDClick(s.Knob(), Qt::LeftButton);
  QTest::mouseRelease(s.Knob(), Qt::LeftButton);
  EXPECT_EQ(dlg.ShowCount(), 0);
  EXPECT_FALSE(s.Dragging);
  s.Einstellbar = true;
  QTest::mouseDClick(s.Knob(), Qt::LeftButton);
  QTest::mouseRelease(s.Knob(), Qt::LeftButton);
  EXPECT_EQ(dlg.ShowCount(), 1);
  EXPECT_FALSE(s.Dragging);
}
