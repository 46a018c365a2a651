// The thumbwheel, the joystick and the ASCII keyboard with their components.
#include <gtest/gtest.h>

#include <QTest>

#include "core/Registry.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "panel/inputs/BT_InputComponents.h"
#include "panel/inputs/FP_Raendel.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {

// Puts a component and its panel element side by side and connects them. Both members are built
// before the constructor body runs, so the component is handed a pointer to a finished element.
// From then on a test acts on the element and reads the effect at the component's outputs after
// the next Calculate.
template <class C, class E>
struct Linked {
  C comp;
  E element;
  Linked() { comp.SetFPElement(&element); }
};

// The levels of "|CLK" and "U/D" over n steps, as "1"/"0" strings.
std::pair<std::string, std::string> Pulses(TBTRaendel& k, int n) {
  // Both outputs are sampled after each Calculate, so character i is the level after step i + 1.
  // The component keeps its state between calls: a pulse begun in one call goes on in the next.
  std::string clk, ud;
  for (int i = 0; i < n; ++i) {
    k.Calculate();
    clk += k.Output(0).Val > 2.5L ? '1' : '0';
    ud += k.Output(1).Val > 2.5L ? '1' : '0';
  }
  return {clk, ud};
}

}  // namespace

TEST(Thumbwheel, EveryStepIsOneClockPulseWithItsDirection) {
  Linked<TBTRaendel, TFPRaendel> w;
  EXPECT_EQ(w.comp.Output(0).Name(), "|CLK");
  EXPECT_EQ(w.comp.Output(1).Name(), "U/D");
  // Steps made before the run are discarded at its start.
  w.element.StepUp();
  w.comp.SimStart();
  EXPECT_TRUE(w.element.Queue.empty());

  // Three quick steps: three pulses 12 steps apart, 6 high, each with its own direction.
  w.element.StepUp();
  w.element.StepDown();
  w.element.StepUp();
  auto [clk, ud] = Pulses(w.comp, 40);
  // 40 steps hold three pulses of 12 (6 high, 6 low), which makes 36, and 4 idle steps that show
  // no further pulse follows once the queue is empty.
  EXPECT_EQ(clk, "111111000000111111000000111111000000""0000");
  // The direction is checked only while the clock is high: steps 0 to 5, 12 to 17 and 24 to 29,
  // for up, down and up.
  EXPECT_EQ(ud.substr(0, 6), "111111");
  EXPECT_EQ(ud.substr(12, 6), "000000");
  EXPECT_EQ(ud.substr(24, 6), "111111");
  EXPECT_TRUE(w.element.Queue.empty());

  // A vertical wheel turned with Page Up counts up; a horizontal one dragged left counts down.
  QTest::keyClick(&w.element, Qt::Key_PageUp);
  auto up = Pulses(w.comp, 1);
  EXPECT_EQ(up.second, "1");
  // One step of this pulse has run above; 12 more finish it, so the drag below starts a pulse of
  // its own and its direction shows at the first step.
  Pulses(w.comp, 12);
  w.element.Waagerecht = true;
  w.element.resize(32, 16);
  w.element.show();
  QWidget* knob = w.element.Knopf();
  QTest::mousePress(knob, Qt::LeftButton, {}, QPoint(20, 8));
  // Moving from x = 20 to x = 12 is 8 pixels to the left and must give exactly one step.
  QTest::mouseMove(knob, QPoint(12, 8));
  QTest::mouseRelease(knob, Qt::LeftButton, {}, QPoint(12, 8));
  ASSERT_EQ(w.element.Queue.size(), 1u);
  EXPECT_EQ(Pulses(w.comp, 1).second, "0");
  // Hotkeys, the mouse wheel and the web add steps too.
  w.element.Queue.clear();
  w.element.Hotkeys[0]->Key = 'U';
  w.element.Hotkeys[0]->Action = 1;
  w.element.HotkeyDown('U', 0);
  w.element.WebAction(5);
  // An angle delta of 120 is one notch of an ordinary mouse wheel, turned away from the user.
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&w.element, &wheel);
  // The queue holds 1 for up and 0 for down in the order the steps came: hotkey action 1, web
  // action 5, wheel notch.
  EXPECT_EQ(std::vector<std::uint8_t>(w.element.Queue.begin(), w.element.Queue.end()),
            (std::vector<std::uint8_t>{1, 0, 1}));
}

TEST(Thumbwheel, KnurlTurnsAndTheDialogSwapsTheSizeWithTheOrientation) {
  InitTranslator();
  TFPRaendel w;
  EXPECT_EQ(w.Knopf()->Offset, 0);
  w.StepUp();  // vertical: back by one, wrapping to the pitch
  EXPECT_EQ(w.Knopf()->Offset, 4);
  w.StepDown();
  // The opposite step wraps the other way, from 4 to 0, so one step up and one down leave the
  // knurl where it was.
  EXPECT_EQ(w.Knopf()->Offset, 0);
  ScopedScriptedOptionsDialog dlg;
  // The callback plays the user and has to be in place before Eigenschaften opens the dialog. It
  // ticks the row, and its result mrOK has the change taken over.
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.HelpContext(), 18135);
    EXPECT_NE(d.FindRow("Rändelung"_a), nullptr);
    EXPECT_NE(d.FindRow("Rad"), nullptr);
    d.RowNamed("Waagerecht").SetChecked(true);
    return static_cast<int>(mrOK);
  };
  w.Eigenschaften();
  EXPECT_TRUE(w.Waagerecht);
  EXPECT_EQ(w.width(), 32);
  EXPECT_EQ(w.height(), 16);
  EXPECT_TRUE(w.SkipNextPress);
}

TEST(Joystick, LimitsValuesAndTheCentreDetent) {
  TFPJoystick j;
  EXPECT_EQ(j.FrameWidth(), 8);
  EXPECT_EQ(j.XMin, 18);
  EXPECT_EQ(j.XMax, 78);
  EXPECT_EQ(j.YMin, 18);
  EXPECT_EQ(j.YMax, 78);
  // The middle of 18 to 78 is 48, and 30 pixels to either side are 100 units. Y counts from the
  // bottom here, so 18 is the lower end and gives -100.
  EXPECT_EQ(j.ValueAt({48, 48}), (TPoint{0, 0}));
  EXPECT_EQ(j.ValueAt({78, 18}), (TPoint{100, -100}));
  EXPECT_EQ(j.GetValue(), (TPoint{0, 0}));
  j.SetValue({100, 50});
  // 100 units are 30 pixels and 50 are 15: 48 + 30 = 78 and 48 + 15 = 63.
  EXPECT_EQ(j.KnobCentre(), (TPoint{78, 63}));
  EXPECT_EQ(j.GetValue(), (TPoint{100, 50}));
  j.SetValue({-300, 300});  // clamped to the field
  EXPECT_EQ(j.GetValue(), (TPoint{-100, 100}));

  // Dragging: 3 pixels right of the middle snaps to it; without the detent it does not.
  j.show();
  j.KnobPress(Qt::LeftButton);
  EXPECT_TRUE(j.Pressed);
  // Mouse points count from the top of the 96 pixel high field, so 96 - 70 is 70 from the bottom:
  // (70 - 48) * 100 / 30 = 73 after cutting.
  j.KnobMove(QPoint(51, 96 - 70));
  EXPECT_EQ(j.GetValue().X, 0);
  EXPECT_EQ(j.GetValue().Y, 73);
  j.Mittelstellung = false;
  // The same point is sent again because the detent acts on a move. Now the 3 pixels count: 3 *
  // 100 / 30 = 10.
  j.KnobMove(QPoint(51, 96 - 70));
  EXPECT_EQ(j.GetValue().X, 10);
  j.KnobRelease(Qt::LeftButton);
  EXPECT_FALSE(j.Pressed);
  EXPECT_EQ(j.GetValue().X, 10);  // no automatic return
  j.AutoRueckstellung = true;
  j.Vorgabe = {20, -20};
  j.KnobPress(Qt::LeftButton);
  // The knob was not moved between press and release, yet it leaves (10, 73) for the preset: the
  // release alone brings the return.
  j.KnobRelease(Qt::LeftButton);
  EXPECT_EQ(j.GetValue(), (TPoint{20, -20}));
}

TEST(Joystick, HotkeysWebActionsAndTheComponent) {
  // The return after a web action depends on time, so the clock advances only where the test says
  // so.
  ScopedFakeClock clock(1000);
  Linked<TBTJoyst, TFPJoystick> j;
  EXPECT_EQ(j.comp.Output(0).Name(), "MOV");
  // Y comes before X among the outputs: index 1 is Y and index 2 is X in all the checks below.
  EXPECT_EQ(j.comp.Output(1).Name(), "Y");
  EXPECT_EQ(j.comp.Output(2).Name(), "X");
  j.element.AutoRueckstellung = true;
  // Hotkey "= NW" (action 4): (-100, 100) while held, the preset after the release.
  j.element.Hotkeys[0]->Key = 'Q';
  j.element.Hotkeys[0]->Action = 4;
  j.element.HotkeyDown('Q', 0);
  j.comp.Calculate();
  EXPECT_EQ(j.comp.Output(2).Val, -100.0L);
  EXPECT_EQ(j.comp.Output(1).Val, 100.0L);
  j.element.HotkeyUp('Q', 0);
  j.comp.Calculate();
  EXPECT_EQ(j.comp.Output(2).Val, 0.0L);

  // The web's top-left area; the return follows 251 ms later.
  clock.AdvanceMs(1000);
  j.element.WebAction(100);
  j.comp.Calculate();
  EXPECT_EQ(j.comp.Output(2).Val, -100.0L);
  EXPECT_EQ(j.comp.Output(1).Val, 100.0L);
  clock.AdvanceMs(250);
  j.comp.Calculate();
  // At exactly 250 ms the position still holds; the return needs more than that.
  EXPECT_EQ(j.comp.Output(2).Val, -100.0L);
  clock.AdvanceMs(1);
  j.comp.Calculate();
  EXPECT_EQ(j.comp.Output(2).Val, 0.0L);
  EXPECT_EQ(j.comp.Output(1).Val, 0.0L);
  // The time mark is back at 0 once the return has been carried out.
  EXPECT_EQ(j.element.WebTime, 0u);
  j.element.AutoRueckstellung = false;
  j.element.WebAction(113);  // row 2, column 3: (50, 0)
  clock.AdvanceMs(500);
  EXPECT_EQ(j.element.GetValue(), (TPoint{50, 0}));
  // Codes count five areas to a row from 100 at the top left, 50 units apart. 124 - 100 = 24 is
  // row 4, column 4: X = -100 + 4 * 50 = 100, Y = 100 - 4 * 50 = -100.
  j.element.WebAction(124);
  EXPECT_EQ(j.element.GetValue(), (TPoint{100, -100}));

  // "MOV" is the knob held.
  j.element.KnobPress(Qt::RightButton);
  j.comp.Calculate();
  EXPECT_EQ(j.comp.Output(0).Val, 5.0L);

  // Run-time values.
  TMemIniFile ini("");
  j.element.ElementName = "JST1";
  // The section name is the given prefix, a dot and the ElementName, so the name has to be set
  // before saving.
  j.element.EinstellungenSpeichern(ini, "P");
  EXPECT_EQ(ini.ReadInteger("P.JST1", "ValueX", 0), 100);
  EXPECT_EQ(ini.ReadInteger("P.JST1", "ValueY", 0), -100);
  ini.DeleteKey("P.JST1", "ValueY");
  EXPECT_FALSE(j.element.EinstellungenLaden(ini, "P", true));
  // With the last argument false a missing key is filled from the preset: X = 100 still comes from
  // the file, Y = 40 from here.
  j.element.Vorgabe = {0, 40};
  j.element.EinstellungenLaden(ini, "P", false);
  EXPECT_EQ(j.element.GetValue(), (TPoint{100, 40}));
}

TEST(AsciiKeyboard, TypedCharacterGoesOutWithAClockUntilTheKeyIsReleased) {
  Linked<TBTTastatur, TTastatur> k;
  EXPECT_EQ(k.comp.Input(0).Name(), "/CLR");
  EXPECT_EQ(k.comp.Output(0).Name(), "CLK");
  EXPECT_EQ(k.comp.Output(1).Name(), "D7");
  EXPECT_EQ(k.comp.Output(8).Name(), "D0");
  TBauteilPin clr;
  // This loose pin plays the wire at "/CLR". The input acts when low, so 5 V keeps it idle from
  // the start of the run.
  clr.Val = 5;
  k.comp.Input(0).Source = &clr;
  k.comp.SimStart();
  // Press and release are sent as separate events, because a whole key click would leave no moment
  // to see the clock high.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
  QApplication::sendEvent(k.element.Memo(), &press);
  k.comp.Calculate();
  EXPECT_EQ(k.element.LastChar, 65);
  EXPECT_EQ(k.comp.Output(0).Val, 5.0L);
  std::string bits;
  // Output 1 is D7 and output 8 is D0, so the string reads as a binary number, highest bit first:
  // 65 = 64 + 1.
  for (int i = 1; i <= 8; ++i) bits += k.comp.Output(i).Val > 2.5L ? '1' : '0';
  EXPECT_EQ(bits, "01000001");  // D7 .. D0
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
  QApplication::sendEvent(k.element.Memo(), &release);
  k.comp.Calculate();
  EXPECT_EQ(k.comp.Output(0).Val, 0.0L);
  EXPECT_EQ(k.comp.Output(8).Val, 5.0L);  // the code stays
  EXPECT_EQ(k.element.Memo()->toPlainText(), "A");

  // "/CLR" pulled low once clears the field once.
  QTest::keyClicks(k.element.Memo(), "bc");
  clr.Val = 0;
  k.comp.Calculate();
  EXPECT_EQ(k.element.Memo()->toPlainText(), "");
  // The input is still low here. The "d" survives the next Calculate because only the change to
  // low clears the field, not the low level itself.
  QTest::keyClicks(k.element.Memo(), "d");
  k.comp.Calculate();
  EXPECT_EQ(k.element.Memo()->toPlainText(), "d");
  clr.Val = 5;
  k.comp.Calculate();
  // A non-ASCII character goes out as its code page byte.
  QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Adiaeresis, Qt::NoModifier, QString::fromUtf8("ä"));
  QApplication::sendEvent(k.element.Memo(), &umlaut);
  k.comp.Calculate();
  // In the Windows code page "ä" is the single byte 0xE4; UTF-8 would need two bytes, more than
  // the eight data outputs carry.
  EXPECT_EQ(k.element.LastChar, 0xE4);
  // "= CLR" hotkey.
  k.element.Hotkeys[0]->Key = 'X';
  k.element.Hotkeys[0]->Action = 1;
  k.element.HotkeyDown('X', 0);
  EXPECT_EQ(k.element.Memo()->toPlainText(), "");
  TMemIniFile ini("");
  k.element.ElementName = "KB1";
  k.element.EinstellungenSpeichern(ini, "P");
  // The stored value is the last code sent out, which outlives the clearing of the field just
  // before.
  EXPECT_EQ(ini.ReadInteger("P.KB1", "Value", 0), 0xE4);
}

TEST(WheelJoystickKeyboard, RegisteredWithPrefixesNamesAndHelp) {
  struct Row {
    const char* cls;
    const char* element;
    const char* prefix;
    int in, out, help;
    const char* names[3];
  };
  for (const Row& r : {Row{"TBTRaendel", "TFPRaendel", "RDL", 0, 2, 18135, {"Einstellrad", "Thumbwheel", "Molette"}},
                       Row{"TBTJoyst", "TFPJoystick", "JST", 0, 3, 18175,
                           {"Joystick\r(virt.)", "Joystick\r(virt.)", "Joystick\r(virt.)"}},
                       Row{"TBTTastatur", "TTastatur", "KB", 1, 9, 18130,
                           {"ASCII\rEingabe", "ASCII\rInput", "Entrée\rASCII"}}}) {
    for (int lang = 0; lang < 3; ++lang) {
      // LanguageIndex picks the column of names: 0 German, 1 English, 2 French. It is set before
      // the component is created.
      LanguageIndex = static_cast<std::uint8_t>(lang);
      auto obj = CreateBauteil(r.cls);
      auto* c = dynamic_cast<TIOBauteil*>(obj.get());
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->FPElementClass, r.element);
      EXPECT_EQ(c->Prefix, r.prefix);
      EXPECT_EQ(c->InputCount(), r.in);
      EXPECT_EQ(c->OutputCount(), r.out);
      EXPECT_EQ(c->HelpContext, r.help);
      // The table is UTF-8 while BiboName gives code page bytes, so "Entrée" matches only after
      // conversion.
      EXPECT_EQ(c->BiboName(), Utf8ToAnsi(r.names[lang])) << r.cls << lang;
    }
  }
  // The language is global, so it is put back to German for the tests that follow.
  LanguageIndex = 0;
}
