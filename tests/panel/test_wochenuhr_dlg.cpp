// The switching-time editor of the day and week timers, driven as a user drives it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "RenderUtil.h"
#include "core/Translator.h"
#include "panel/dialogs/DLG_WochenUhr.h"
#include "panel/dialogs/PanelDlg.h"
#include "panel/timers/FP_Schaltuhr.h"
#include "platform/Clock.h"
#include "platform/Locale.h"
#include "platform/ScriptedUi.h"
#include "platform/qt/PickColor.h"
#include "platform/qt/QtStrings.h"

namespace {
// Each test runs with a fixed language, locale and clock, so expected captions, dates and times
// can be written out literally.
class WochenUhrDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTranslator();
    LanguageIndex = 0;
    WallTime t;
    // 14 December 2026 is a Monday, and DayOfWeek counts from Sunday as 0. The preview texts, the
    // resync weekday and the switching state expected below all follow from this moment.
    t.Year = 2026, t.Month = 12, t.Day = 14, t.DayOfWeek = 1, t.Hour = 9, t.Minute = 41, t.Second = 7;
    wall_.Set(t);
  }
  // The runners capture locals of the test by reference, so they must not stay installed after it
  // ends. LanguageIndex is reset because a test may leave it on French.
  void TearDown() override {
    SetWochenUhrDlgRunner(nullptr);
    SetColorChooser(nullptr);
    LanguageIndex = 0;
  }
  // Declared before scopedLocale_, which is built from it; members are initialised in declaration
  // order and destroyed in reverse.
  FixedLocale locale_{",", "%H:%M:%S", "%d.%m.%Y"};
  ScopedLocale scopedLocale_{locale_};
  ScopedFakeWallClock wall_{WallTime{}};
  ui::ScopedScriptedUi ui_;
};

// Returns the entries in the order shown, so one comparison checks both the wording and the
// sorting.
std::vector<std::string> Lines(TWochenUhr_Dlg& d) {
  std::vector<std::string> out;
  for (int i = 0; i < d.ZeitenListbox->count(); ++i) out.push_back(LossyFromQ(d.ZeitenListbox->item(i)->text()));
  return out;
}

// Sets the fields one after another, as a user would. With an entry selected, each change rewrites
// that entry at once and may move it in the list; otherwise the values wait for NeuBtnClick().
void Edit(TWochenUhr_Dlg& d, int h, int m, int s, bool on, int dayIndex = 0) {
  d.STD->setValue(h);
  d.MIN->setValue(m);
  d.SEK->setValue(s);
  (on ? d.RB_Ein : d.RB_Aus)->setChecked(true);
  d.TagCombo->setCurrentIndex(dayIndex);
}
}  // namespace

TEST_F(WochenUhrDlgTest, WeekTimerEntriesAreAddedSortedEditedAndDeleted) {
  TWochenSchaltuhr e;
  e.Hint = "Heizung";
  e.userEdit = true;
  e.TextColor = 0x0000FF;
  bool checked = false;
  // The runner gets the dialog during Eigenschaften(), and its return value becomes the result: 1
  // accepts, 2 cancels. The checked flag shows that the expectations inside really ran.
  SetWochenUhrDlgRunner([&](TWochenUhr_Dlg& d) {
    checked = true;
    EXPECT_EQ(LossyFromQ(d.windowTitle()), "Heizung");
    EXPECT_EQ(d.HelpContextNo, 18215);
    EXPECT_FALSE(d.TagCombo->isHidden());
    EXPECT_FALSE(d.cb_Editierbar->isHidden());
    EXPECT_EQ(d.TagCombo->count(), 7);
    EXPECT_EQ(LossyFromQ(d.TagCombo->itemText(0)), "Sonntag");
    EXPECT_EQ(LossyFromQ(d.L_Vorschau->text()), "14.12.2026");
    EXPECT_EQ(LossyFromQ(d.L_Vorschau2->text()), "09:41:07");
    EXPECT_FALSE(d.DeleteBtn->isEnabled());
    EXPECT_FALSE(d.DeleteAllBtn->isEnabled());
    Edit(d, 17, 0, 0, false, 5);  // Friday off
    d.NeuBtnClick();
    // The new entry is selected, and the editor edits the selected entry: a second entry is a
    // copy of the first, then edited.
    d.NeuBtnClick();
    Edit(d, 8, 0, 0, true, 1);  // Monday on
    EXPECT_EQ(Lines(d), (std::vector<std::string>{"Mo. 08:00:00 einschalten", "Fr. 17:00:00 ausschalten"}));
    EXPECT_EQ(d.ZeitenListbox->currentRow(), 0) << "the new entry is selected";
    EXPECT_TRUE(d.DeleteBtn->isEnabled());
    // A click loads the entry; every change of the editor then rewrites it and re-sorts.
    d.ZeitenListboxClick(1);
    EXPECT_EQ(d.STD->value(), 17);
    EXPECT_EQ(d.TagCombo->currentIndex(), 5);
    EXPECT_TRUE(d.RB_Aus->isChecked());
    d.TagCombo->setCurrentIndex(0);  // Sunday: now the first entry
    EXPECT_EQ(Lines(d)[0], "So. 17:00:00 ausschalten");
    EXPECT_EQ(d.ZeitenListbox->currentRow(), 0);
    // The selection followed the entry to row 0, so this edit still reaches the same one: 17:00
    // becomes 17:30.
    d.MIN->setValue(30);
    EXPECT_EQ(Lines(d)[0], "So. 17:30:00 ausschalten");
    d.DeleteBtnClick();
    EXPECT_EQ(Lines(d), (std::vector<std::string>{"Mo. 08:00:00 einschalten"}));
    Edit(d, 12, 0, 0, true, 3);
    d.NeuBtnClick();
    SaveRender(d.grab().toImage(), "dialog_week_timer");
    return 1;
  });
  EXPECT_EQ(e.Eigenschaften(), 1);
  ASSERT_TRUE(checked);
  ASSERT_EQ(e.Zeiten().size(), 2u);
  // Stored days count from Sunday as 1, so combo index 3, Wednesday, becomes 4. Zero is left for
  // entries that apply daily.
  EXPECT_EQ(e.Zeiten()[1].Day, 4);
  EXPECT_EQ(e.Zeiten()[1].Hour, 12);
  EXPECT_FALSE(e.Zeiten()[1].Selected) << "the editor's marks stay in the editor";
  EXPECT_EQ(e.Werk().ResyncWeekday, 2) << "OK resynchronises";
  EXPECT_TRUE(e.State()) << "Monday 09:41, after Monday 08:00 on";

  // Cancel keeps the list; "delete all" asks first.
  SetWochenUhrDlgRunner([&](TWochenUhr_Dlg& d) {
    // The answer has to be queued before the click, because the question is asked inside it.
    ui_.Answers.push_back(ui::idNo);
    d.DeleteAllBtnClick();
    EXPECT_EQ(d.ZeitenListbox->count(), 2);
    ui_.Answers.push_back(ui::idYes);
    d.DeleteAllBtnClick();
    EXPECT_EQ(d.ZeitenListbox->count(), 0);
    EXPECT_FALSE(d.DeleteAllBtn->isEnabled());
    return 2;
  });
  // The dialog's list was emptied, yet the timer still has both entries, since result 2 discards
  // the edits.
  EXPECT_EQ(e.Eigenschaften(), 2);
  EXPECT_EQ(e.Zeiten().size(), 2u);
  ASSERT_EQ(ui_.Boxes.size(), 2u);
  EXPECT_EQ(ui_.Boxes[0].Text, "Liste mit Schaltzeiten komplett l\xF6schen?");
}

TEST_F(WochenUhrDlgTest, DayTimerHidesTheWeekdayAndAppliesColoursAndHint) {
  TTagesSchaltuhr e;
  SetColorChooser([](std::int32_t, TCustomColors&) { return std::optional<std::int32_t>(0x00FF00); });
  SetWochenUhrDlgRunner([&](TWochenUhr_Dlg& d) {
    EXPECT_TRUE(d.TagCombo->isHidden());
    EXPECT_TRUE(d.cb_Editierbar->isHidden());
    EXPECT_EQ(d.HelpContextNo, 18210);
    // A weekday is passed although the combo is hidden; the stored Day must still come out as 0.
    Edit(d, 6, 30, 0, true, 4);
    d.NeuBtnClick();
    EXPECT_EQ(Lines(d), (std::vector<std::string>{"06:30:00 einschalten"}));
    d.S_BKMouseDown();
    EXPECT_EQ(d.S_Vorschau->Colour(), 0x00FF00);
    d.HintEdit->setText("Licht");
    return 1;
  });
  EXPECT_EQ(e.Eigenschaften(), 1);
  ASSERT_EQ(e.Zeiten().size(), 1u);
  EXPECT_EQ(e.Zeiten()[0].Day, 0) << "day timer entries are for every day";
  EXPECT_EQ(e.HintergrundFarbe(), 0x00FF00);
  EXPECT_EQ(e.Hint, "Licht");

  // Set before the dialog is constructed, because its captions are checked without a further call.
  LanguageIndex = 2;
  TWochenUhr_Dlg fr;
  EXPECT_EQ(LossyFromQ(fr.windowTitle()), "Timer semaine");
  EXPECT_EQ(LossyFromQ(fr.DeleteAllBtn->text()), "&Effacer tout");
  EXPECT_EQ(LossyFromQ(fr.TagCombo->itemText(6)), "Samedi");
  fr.cb_Editierbar->show();
  fr.FormShow();
  SaveRender(fr.grab().toImage(), "dialog_week_timer_fr");
}
