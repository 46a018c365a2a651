/*
 * Builds option rows bound to local variables, plays the user's part from a script, and checks
 * which variables have changed once the dialog closes. Rows go in through the shared
 * OptionsDialog(), while the scoped object in the test finds the same rows by caption, edits them
 * and supplies the answer. The order matters: rows are added first, edits are made while they
 * exist, and ShowModal then writes back or discards and empties the list. The last two tests need
 * no scripted dialog: one checks the behaviour when none is registered, the other the plain
 * conversion of day fractions.
 */
#include <gtest/gtest.h>

#include "core/ScriptedOptionsDialog.h"

namespace {
// The variables an options operation binds, with values that differ from what the test sets.
struct Vars {
  std::int32_t colour = 255, combo = 1, spin = 5, dialogResult = 0;
  std::string edit = "alt", editCombo = "x", file = "a.txt", rangeMin = "0", rangeMax = "10", sync = "13", prefix = "", suffix = "13 10";
  std::vector<std::string> memo{"eins"};
  bool check = false;
  double time = (13 * 3600 + 45 * 60 + 30.75) / 86400.0;
  TFormat format;

  // The rows write into these members when the dialog closes, so the Vars object has to outlive
  // ShowModal. The captions double as lookup keys for EditAll and must match there exactly.
  void AddAll(TPropRows& rows) {
    rows.AddCaptionProp("Kopf");
    rows.AddColorProp("Farbe", colour);
    rows.AddComboProp("Liste", combo, 80, {"a", "b", "c"});
    rows.AddSpinProp("Zahl", spin, 50, 10, 0);
    rows.AddEditProp("Text", edit, 100, 5);
    // The last two numbers are the maximum and then the minimum: 99 entered here ends as 10.
    rows.AddEditComboProp("Wahl", editCombo, 80, {"x", "y"});
    rows.AddFileProp("Datei", file, "txt", "Text|*.txt", 120, 0);
    rows.AddRangeProp("Bereich", rangeMin, 0, rangeMax);
    rows.AddMemoProp("Memo", memo, 40, 100);
    rows.AddCheckProp("Haken", check);
    rows.AddDayTimeProp("Zeit", time);
    rows.AddSyncProp("Sync", sync);
    rows.AddFrameProp("Rahmen", prefix, suffix);
    rows.AddFormatProp("Format", format);
    rows.AddDialogProp("Dialog", dialogResult, [] { return int(mrOK); });
  }
};

void EditAll(ScriptedOptionsDialog& d) {
  d.RowNamed("Farbe").SetIntValue(0x00FF00);
  d.RowNamed("Liste").SetItemIndex(2);
  d.RowNamed("Zahl").SetIntValue(99);  // the spin edit stops at its maximum
  d.RowNamed("Text").SetText("neuer Text");  // cut to 5 characters as typing would
  d.RowNamed("Wahl").SetText("frei");
  d.RowNamed("Datei").SetText("b.txt");
  d.RowNamed("Bereich").SetRange("-5", "5");
  d.RowNamed("Memo").SetLines({"zwei", "drei"});
  d.RowNamed("Haken").SetChecked(true);
  d.RowNamed("Zeit").SetTime(7, 8, 9);
  // The value stays text in the notation entered: "13" becomes "$0D", not a number.
  d.RowNamed("Sync").EditSync("$0D");
  d.RowNamed("Rahmen").EditFrame("\"A\"", "10");
  TFormat f;
  f.Options = {TFormatOption::Fixed};
  f.Digits = 4;
  f.Decimals = 1;
  d.RowNamed("Format").EditFormat(f);
  d.RowNamed("Dialog").OpenDialog();
}
}  // namespace

TEST(ScriptedOptionsDialog, RowsWriteBackOnlyOnOkAndSomeAtOnce) {
  for (int answer : {int(mrCancel), int(mrOK)}) {
    ScopedScriptedOptionsDialog d;
    Vars v;
    OptionsDialog().SetCaption("Test");
    v.AddAll(OptionsDialog().Rows());
    // The edits run inside ShowModal, and the value returned here becomes its result, so one
    // script serves both answers.
    d.OnShow = [&](ScriptedOptionsDialog& dlg) {
      EditAll(dlg);
      return answer;
    };
    EXPECT_EQ(OptionsDialog().ShowModal(), answer);
    SCOPED_TRACE(answer == mrOK ? "OK" : "Cancel");
    // These four write when their own dialog closes, whatever the options dialog answers.
    EXPECT_EQ(v.sync, "$0D");
    EXPECT_EQ(v.prefix, "\"A\"");
    EXPECT_EQ(v.suffix, "10");
    EXPECT_TRUE(v.format.Options.Has(TFormatOption::Fixed));
    EXPECT_EQ(v.format.Digits, 4);
    EXPECT_EQ(v.format.Decimals, 1);
    EXPECT_EQ(v.dialogResult, mrOK);
    if (answer == mrCancel) {
      EXPECT_EQ(v.colour, 255);
      EXPECT_EQ(v.combo, 1);
      EXPECT_EQ(v.spin, 5);
      EXPECT_EQ(v.edit, "alt");
      EXPECT_FALSE(v.check);
      EXPECT_EQ(v.memo, std::vector<std::string>{"eins"});
    } else {
      EXPECT_EQ(v.colour, 0x00FF00);
      EXPECT_EQ(v.combo, 2);
      EXPECT_EQ(v.spin, 10);
      EXPECT_EQ(v.edit, "neuer");
      EXPECT_EQ(v.editCombo, "frei");
      EXPECT_EQ(v.file, "b.txt");
      EXPECT_EQ(v.rangeMin, "-5");
      EXPECT_EQ(v.rangeMax, "5");
      EXPECT_EQ(v.memo, (std::vector<std::string>{"zwei", "drei"}));
      EXPECT_TRUE(v.check);
      EXPECT_DOUBLE_EQ(v.time, (7 * 3600 + 8 * 60 + 9) / 86400.0);
    }
    EXPECT_EQ(d.RowCount(), 0) << "rows are cleared when the dialog closes";
    // The live rows are gone by now, so the closed dialog is examined through the copy kept in
    // Last().
    EXPECT_EQ(d.Last().Caption, "Test");
    ASSERT_NE(d.Last().Find("Rahmen"), nullptr);
    EXPECT_EQ(d.Last().Find("Rahmen")->Shown, "\"A\" // 10");
  }
}

TEST(ScriptedOptionsDialog, DayTimeDropsMillisecondsAndDate) {
  ScopedScriptedOptionsDialog d;
  // Day 40000 plus 49530.75 seconds; OK without any edit still writes the row back, leaving 49530
  // / 86400.
  double t = 40000.0 + (13 * 3600 + 45 * 60 + 30.75) / 86400.0;
  OptionsDialog().Rows().AddDayTimeProp("Zeit", t);
  // With no OnShow script set, this is the answer ShowModal gives.
  d.Answer = mrOK;
  OptionsDialog().ShowModal();
  EXPECT_DOUBLE_EQ(t, (13 * 3600 + 45 * 60 + 30) / 86400.0);
}

TEST(ScriptedOptionsDialog, FoldingHidesTheSectionAndMarksTheHeader) {
  ScopedScriptedOptionsDialog d;
  bool a = false, b = false, c = false;
  auto& rows = OptionsDialog().Rows();
  rows.AddCaptionProp("Eins");
  rows.AddCheckProp("a", a);
  rows.AddCheckProp("b", b);
  rows.AddCaptionProp("Zwei");
  rows.AddCheckProp("c", c);
  auto& head = d.RowNamed("Eins");
  // A click on a caption row toggles its section, which reaches only to the next caption: "a" and
  // "b" hide, "Zwei" and "c" stay.
  head.Click();
  EXPECT_EQ(head.Name(), "Eins...");
  EXPECT_FALSE(d.RowNamed("a").Visible());
  EXPECT_FALSE(d.RowNamed("b").Visible());
  EXPECT_TRUE(d.RowNamed("Zwei").Visible());
  EXPECT_TRUE(d.RowNamed("c").Visible());
  head.Click();
  EXPECT_EQ(head.Name(), "Eins");
  EXPECT_TRUE(d.RowNamed("a").Visible());
}

TEST(ScriptedOptionsDialog, ChangeEventsAndItemCodes) {
  ScopedScriptedOptionsDialog d;
  std::int32_t mode = 0, count = 3;
  auto& rows = OptionsDialog().Rows();
  auto& list = rows.AddComboProp("Modus", mode, 80, {"a", "b"});
  auto& spin = rows.AddSpinProp("Anzahl", count, 50, 8, 1);
  // An options operation enables the spin row only for the second mode.
  spin.SetEnabled(false);
  // The handler keeps a reference to the spin row, so that row must stay alive and in place while
  // the list can change.
  list.OnChange = [&spin](TPropRow& r) { spin.SetEnabled(r.ItemIndex() == 1); };
  list.SetItems({"x", "y", "z"}, {10, 20, 30});
  EXPECT_EQ(&rows.Row(rows.RowCount() - 1), &spin);
  d.OnShow = [](ScriptedOptionsDialog& dlg) {
    dlg.RowNamed("Modus").SetItemIndex(1);
    EXPECT_TRUE(dlg.RowNamed("Anzahl").Enabled());
    EXPECT_EQ(dlg.RowNamed("Modus").ItemCode(1), 20);
    dlg.RowNamed("Anzahl").SetIntValue(0);  // below the minimum
    return int(mrOK);
  };
  OptionsDialog().ShowModal();
  // The bound variable receives the item's index, 1, not its code, 20.
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(count, 1);
}

TEST(ScriptedOptionsDialog, WithoutARegisteredDialogEverythingIsCancelled) {
  std::int32_t v = 4;
  OptionsDialog().Rows().AddSpinProp("x", v, 50, 10, 0);
  OptionsDialog().ShowPinButton(true);
  EXPECT_EQ(OptionsDialog().ShowModal(), mrCancel);
  EXPECT_EQ(v, 4);
  // The shared row list is emptied on this path too; otherwise the row bound to the local v would
  // outlive it.
  EXPECT_EQ(OptionsDialog().Rows().RowCount(), 0);
  auto own = NewOptionsDialog();
  EXPECT_EQ(own->ShowModal(), mrCancel);
}

TEST(ScriptedOptionsDialog, DayTimeConversion) {
  int h, m, s;
  // 13:45:30 exactly must not read as 13:45:29 through rounding of the fraction.
  DayTimeToHMS(HMSToDayTime(13, 45, 30), h, m, s);
  EXPECT_EQ(h * 10000 + m * 100 + s, 134530);
  // About 86 nanoseconds before midnight: the rounding allowance must not carry this to 24:00:00.
  DayTimeToHMS(1.0 - 1e-12, h, m, s);
  EXPECT_EQ(h * 10000 + m * 100 + s, 235959);
  DayTimeToHMS(-2.25, h, m, s);  // a date before 1899 keeps its time of day
  // The fraction counts by its size, so .25 of a day gives 6:00:00 and not 18:00:00.
  EXPECT_EQ(h * 10000 + m * 100 + s, 60000);
}
