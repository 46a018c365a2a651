// The numeric input, the text input and the hex selector with their components.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QTest>

#include "RenderUtil.h"
#include "core/Registry.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/inputs/BT_InputComponents.h"
#include "panel/inputs/FP_NumEingabe.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"
#include "platform/Locale.h"

namespace {

// Joins a component to its panel element for one test. Both members are fully constructed before
// the constructor body runs, so the component is handed a finished element.
template <class C, class E>
struct Linked {
  C comp;
  E element;
  Linked() { comp.SetFPElement(&element); }
};

// The key events go straight to the widget, so it needs no focus. No Return is sent, which leaves
// the typed text uncommitted until Enter or LoseFocus.
void Type(QWidget* w, const char* text) {
  QTest::keyClicks(w, QString::fromUtf8(text));
}

void Enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

// The event is sent directly because the tests never give the field real focus. sendEvent returns
// only after the handler has run, so the commit can be checked on the next line.
void LoseFocus(QWidget* w) {
  QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
  QApplication::sendEvent(w, &out);
}

// Overwrites hotkey slot index (counted from 0) and plays one press and release without shift. The
// action number belongs to the element: 2 is the default for the numeric and text inputs but the
// maximum for the hex selector. The slot keeps its setting for later presses.
void PressHotkey(TFP_Element& e, int index, std::uint16_t key, int action) {
  e.Hotkeys[index]->Key = key;
  e.Hotkeys[index]->Shift = 0;
  e.Hotkeys[index]->Action = action;
  e.HotkeyDown(key, 0);
  e.HotkeyUp(key, 0);
}

}  // namespace

TEST(NumericInput, TypedNumberIsCommittedShownAndClearedByTheNextKey) {
  FixedLocale point(".");
  ScopedLocale use(point);
  TNumEingabe e;
  int fired = 0;
  e.OnSetWert = [&](TValueEdit&) { ++fired; };
  EXPECT_EQ(e.FieldText(), " 0");
  // A comma is accepted although the locale's separator is a point; the commit then rewrites the
  // text with the locale's separator.
  Type(e.EditField(), "1,5");
  EXPECT_EQ(e.FieldText(), "1,5");  // the first key replaced the number shown
  EXPECT_EQ(fired, 0);
  // Until the commit the field shows the complement of its cyan text colour: red.
  EXPECT_EQ(e.EditField()->palette().color(QPalette::Base), QColor(255, 0, 0));
  Enter(e.EditField());
  EXPECT_EQ(e.EditField()->palette().color(QPalette::Base), QColor(0, 0, 0));
  EXPECT_DOUBLE_EQ(e.Wert, 1.5);
  EXPECT_EQ(e.FieldText(), " 1.5");
  EXPECT_EQ(fired, 1);
  // The commit arms this flag, which is why the 7 typed next replaces " 1.5" instead of being
  // added to it.
  EXPECT_TRUE(e.ClearOnNextKey);
  Type(e.EditField(), "7");
  EXPECT_EQ(e.FieldText(), "7");
  // Leaving the field commits too.
  LoseFocus(e.EditField());
  EXPECT_DOUBLE_EQ(e.Wert, 7);
  EXPECT_EQ(fired, 2);

  // Text that is no number keeps its leading number, or 0; there is no message.
  for (auto [typed, value, shown] : {std::tuple{"12abc", 12.0, " 12"}, std::tuple{"abc", 0.0, " 0"},
                                     std::tuple{"-3,25e2x", -325.0, " -325"}, std::tuple{"1e999", 0.0, " 0"},
                                     std::tuple{"  .5", 0.5, " 0.5"}}) {
    // Sets the text without key events, so the commit has to be called by hand. In "-3,25e2x" the
    // comma counts as the decimal separator and the x ends the number: -3.25 times 100 is -325.
    // "1e999" is too large for a double and gives 0.
    e.SetFieldText(typed);
    e.SetWert();
    EXPECT_DOUBLE_EQ(e.Wert, value) << typed;
    EXPECT_EQ(e.FieldText(), shown) << typed;
  }

  FixedLocale comma(",");
  SetLocaleService(&comma);
  Type(e.EditField(), "1,5");
  Enter(e.EditField());
  EXPECT_EQ(e.FieldText(), " 1,5");
  // comma is destroyed before the scoped locale declared at the top, so point is put back while
  // both objects still exist.
  SetLocaleService(&point);
}

TEST(TextInput, TypingNeverClearsAndEveryCommitFires) {
  TFP_Str_Edit e;
  std::vector<std::string> got;
  // Records the value at the moment of each commit, so the list proves both the number of commits
  // and their order.
  e.OnSetWert = [&](TValueEdit&) { got.push_back(static_cast<TFP_Str_Edit&>(e).Wert); };
  Type(e.EditField(), "ab");
  Enter(e.EditField());
  Type(e.EditField(), "c");
  EXPECT_EQ(e.FieldText(), "abc");
  LoseFocus(e.EditField());
  EXPECT_EQ(got, (std::vector<std::string>{"ab", "abc"}));
  EXPECT_EQ(e.Wert, "abc");
  // Hotkeys: "= CLR" empties, "= RST" gives the default.
  e.Vorgabe = "Start";
  PressHotkey(e, 0, 'C', 1);
  EXPECT_EQ(e.Wert, "");
  PressHotkey(e, 1, 'R', 2);
  EXPECT_EQ(e.Wert, "Start");
  EXPECT_EQ(e.FieldText(), "Start");
}

TEST(NumericInput, HotkeysDefaultsSettingsAndWebValue) {
  FixedLocale point(".");
  ScopedLocale use(point);
  TNumEingabe e;
  e.ElementName = "NE1";
  e.Vorgabe = 4.25;
  e.SetzeVorgabe();
  EXPECT_DOUBLE_EQ(e.Wert, 4.25);
  PressHotkey(e, 0, 'N', 1);
  EXPECT_DOUBLE_EQ(e.Wert, 0);
  PressHotkey(e, 4, 'R', 2);
  EXPECT_DOUBLE_EQ(e.Wert, 4.25);
  // Takes the leading number and drops the unit, as a commit of typed text does.
  e.WebSetValue("3,5 V");
  EXPECT_DOUBLE_EQ(e.Wert, 3.5);

  // The settings file keeps the field's text, leading blank included; it loads back.
  TMemIniFile ini("");
  // The section is the given path, a point and the element's name; without the ElementName set
  // above, the lookup under "MainModul.P.NE1" would fail.
  e.EinstellungenSpeichern(ini, "MainModul.P");
  EXPECT_EQ(ini.ReadString("MainModul.P.NE1", "Value", ""), " 3.5");
  EXPECT_TRUE(e.EinstellungenLaden(ini, "MainModul.P", true));
  ini.WriteString("MainModul.P.NE1", "Value", " 2.5");
  int fired = 0;
  // Attached only now, so the earlier default, hotkey and web changes are not counted.
  e.OnSetWert = [&](TValueEdit&) { ++fired; };
  e.EinstellungenLaden(ini, "MainModul.P", false);
  EXPECT_DOUBLE_EQ(e.Wert, 2.5);
  EXPECT_EQ(e.FieldText(), " 2.5");
  EXPECT_EQ(fired, 2);  // once for the value read, once for the commit
  TMemIniFile empty("");
  EXPECT_FALSE(e.EinstellungenLaden(empty, "MainModul.P", true));
}

TEST(NumericInput, SettingsDialogRowsAndDefault) {
  FixedLocale point(".");
  ScopedLocale use(point);
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  TNumEingabe e;
  e.userEdit = true;
  // Runs in place of the user while Eigenschaften is open, so it must be set before that call.
  // Returning mrOK accepts the edited rows.
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.HelpContext(), 18160);
    EXPECT_EQ(d.Caption(), "Numerische Eingabe");
    d.RowNamed("Vorgabe").SetText("0,123456789");
    d.RowNamed("Farbe").SetIntValue(0x0000FF);
    EXPECT_NE(d.FindRow("Hotkey 5"), nullptr);
    // The position in this list is the action number PressHotkey takes: 1 sets zero, 2 the
    // default. The rows count hotkeys from 1, so "Hotkey 5" is slot 4.
    const std::vector<std::string>* actions = d.RowNamed("Hotkey 1").Actions;
    EXPECT_TRUE(actions && *actions == (std::vector<std::string>{" ---", "= NUL", "= RST"}));
    EXPECT_EQ(d.FindRow("Hotkey 6"), nullptr);
    EXPECT_NE(d.FindRow("Zur Laufzeit einstellbar"), nullptr);
    EXPECT_NE(d.FindRow("Hintergrund"), nullptr);
    return static_cast<int>(mrOK);
  };
  EXPECT_EQ(e.Eigenschaften(), mrOK);
  EXPECT_DOUBLE_EQ(e.Vorgabe, 0.123456789);
  EXPECT_EQ(e.ZeichenFarbe(), 0x0000FFu);
}

TEST(HexSelector, StepsWrapInBothRanges) {
  THexInput h;
  h.SetStand(15);
  h.PlusClick();
  EXPECT_EQ(h.Stand(), 0);
  EXPECT_EQ(h.ShownChar(), '0');
  h.MinusClick();
  EXPECT_EQ(h.Stand(), 15);
  EXPECT_EQ(h.ShownChar(), 'F');
  // Moves the upper end of the range from 15 to 9; both the steps and the "= MAX" action follow
  // it.
  h.Dezimal = true;
  h.SetStand(9);
  h.PlusClick();
  EXPECT_EQ(h.Stand(), 0);
  h.MinusClick();
  EXPECT_EQ(h.Stand(), 9);
  // "= MAX" in the decimal range gives 9, "= MIN" 0, "= RST" the default.
  PressHotkey(h, 0, 'X', 2);
  EXPECT_EQ(h.Stand(), 9);
  PressHotkey(h, 1, 'N', 1);
  EXPECT_EQ(h.Stand(), 0);
  h.Vorgabe = 5;
  PressHotkey(h, 2, 'R', 3);
  EXPECT_EQ(h.Stand(), 5);
  // Action 4 steps up and 5 steps down: from 5 to 6, then twice down to 4.
  PressHotkey(h, 3, 'I', 4);
  PressHotkey(h, 4, 'D', 5);
  PressHotkey(h, 4, 'D', 5);
  EXPECT_EQ(h.Stand(), 4);
  h.Dezimal = false;
  PressHotkey(h, 0, 'X', 2);
  EXPECT_EQ(h.Stand(), 15);
  // Keys and web actions.
  QTest::keyClick(&h, Qt::Key_Home);
  EXPECT_EQ(h.Stand(), 0);
  QTest::keyClick(&h, Qt::Key_PageDown);
  EXPECT_EQ(h.Stand(), 15);
  // Web actions use the hotkey numbers, so 4 steps up from 15 and wraps to 0, and 5 steps back to
  // 15.
  h.WebAction(4);
  EXPECT_EQ(h.Stand(), 0);
  h.WebAction(5);
  EXPECT_EQ(h.Stand(), 15);
  // A click on the buttons.
  h.show();
  QTest::mouseClick(h.PlusButton(), Qt::LeftButton);
  EXPECT_EQ(h.Stand(), 0);
}

TEST(HexSelector, ComponentPutsBitsAndTextOutOnChangeAndAtEveryRunStart) {
  Linked<TBTHexInput, THexInput> k;
  ASSERT_EQ(k.comp.OutputCount(), 5);
  EXPECT_EQ(k.comp.Output(0).Name(), "D3");
  EXPECT_EQ(k.comp.Output(3).Name(), "D0");
  EXPECT_EQ(k.comp.Output(4).Name(), "$");
  // Ten is 1010 in binary. The outputs run from the highest bit to the lowest, so D3 and D1 carry
  // 5.0 while D2 and D0 carry 0.
  k.element.SetStand(10);
  k.comp.SimStart();
  k.comp.Calculate();
  EXPECT_EQ(k.comp.Output(4).Text, "A");
  EXPECT_EQ(k.comp.Output(0).Val, 5.0L);
  EXPECT_EQ(k.comp.Output(1).Val, 0.0L);
  EXPECT_EQ(k.comp.Output(2).Val, 5.0L);
  EXPECT_EQ(k.comp.Output(3).Val, 0.0L);
  // Unchanged: nothing written.
  k.comp.Output(3).Val = 1;
  k.comp.Calculate();
  EXPECT_EQ(k.comp.Output(3).Val, 1.0L);
  // The next run shows the digit at its first step even when it did not change.
  k.comp.SimStart();
  k.comp.Calculate();
  EXPECT_EQ(k.comp.Output(3).Val, 0.0L);
  // A value outside the range from a settings file: stored, shown character unchanged, the
  // hexadecimal text and the low four bits go out.
  TMemIniFile ini("");
  ini.WriteInteger("P.HI1", "Value", 20);
  k.element.ElementName = "HI1";
  // Twenty is 14 in hexadecimal, and its low four bits are 0100, so only D2 is set. The shown
  // character stays the A of the earlier 10.
  k.element.EinstellungenLaden(ini, "P", false);
  EXPECT_EQ(k.element.Stand(), 20);
  EXPECT_EQ(k.element.ShownChar(), 'A');
  k.comp.Calculate();
  EXPECT_EQ(k.comp.Output(4).Text, "14");
  EXPECT_EQ(k.comp.Output(1).Val, 5.0L);
  EXPECT_EQ(k.comp.Output(3).Val, 0.0L);
}

TEST(ValueInputComponents, NumericAndTextOutputsFollowCommitsOnly) {
  FixedLocale point(".");
  ScopedLocale use(point);
  // The language is global and is read when a component is built, so it must be set before the
  // component is created.
  LanguageIndex = 1;
  {
    Linked<TBTNumEingabe, TNumEingabe> n;
    EXPECT_EQ(n.comp.Prefix, "NI");
    EXPECT_EQ(n.comp.BiboName(), "Numeric\rinput");
    EXPECT_EQ(n.comp.Output(0).Name(), "A");
    n.element.SetFieldText("2,75");
    n.comp.SimStart();  // binds and commits once
    EXPECT_EQ(n.comp.Output(0).Val, 2.75L);
    // Replaces the field's text but commits nothing, so Calculate still leaves 2.75 on the output.
    // Enter then puts out 9 without another Calculate.
    Type(n.element.EditField(), "9");
    n.comp.Calculate();
    EXPECT_EQ(n.comp.Output(0).Val, 2.75L);
    Enter(n.element.EditField());
    EXPECT_EQ(n.comp.Output(0).Val, 9.0L);
  }
  {
    // The text input component, found by its stored name.
    auto obj = CreateBauteil("TBTStrEdit");
    auto* c = dynamic_cast<TIOBauteil*>(obj.get());
    ASSERT_NE(c, nullptr);
    TFP_Str_Edit element;
    c->SetFPElement(&element);
    EXPECT_EQ(c->Prefix, "$EDT");
    EXPECT_EQ(c->FPElementClass, "TFP_Str_Edit");
    EXPECT_EQ(c->Output(0).Name(), "$");
    element.SetFieldText("Hallo");
    c->SimStart();
    EXPECT_EQ(c->Output(0).Text, "Hallo");
    // The element is declared after obj and is destroyed first, so it is unlinked here before the
    // component could be left pointing to it.
    c->SetFPElement(nullptr);
  }
  LanguageIndex = 0;
  for (const char* cls : {"TBTNumEingabe", "TBTHexInput", "TBTStrEdit"}) {
    auto obj = CreateBauteil(cls);
    auto* c = dynamic_cast<TIOBauteil*>(obj.get());
    ASSERT_NE(c, nullptr) << cls;
    EXPECT_EQ(c->InputCount(), 0);
  }
  EXPECT_EQ(TBTNumEingabe().Prefix, "NE");
  EXPECT_EQ(TBTHexInput().BiboName(), "Einsteller\rhexadezimal");
  LanguageIndex = 2;
  EXPECT_EQ(TBTNumEingabe().Prefix, "EN");
  EXPECT_EQ(TNumEingabe().Hint, "Entrée numérique"_a);
  // Puts the global language back to German for the tests that run later in the same process.
  LanguageIndex = 0;
}
