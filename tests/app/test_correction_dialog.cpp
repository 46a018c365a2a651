// The correction table's form, driven as a user drives it: the grid shows the points, the
// buttons follow the fields, OK hands the list to the component. With KEL_RENDER_DIR=<folder>
// the form is left there as correction_table_dialog.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "app/dialogs/DLG_Korrekturtabelle.h"
#include "core/Props.h"
#include "core/Translator.h"
#include "platform/ScriptedUi.h"
#include "platform/qt/QtStrings.h"

namespace {

// Clears the list first, so that it holds just these three points whatever a new setup starts
// with; the row numbers checked below rely on that.
TKorrekturtabelleSetup ThreePoints() {
  TKorrekturtabelleSetup s;
  s.Caption = "KT1";
  s.List.Clear();
  s.List.Add(0, 0);
  s.List.Add(10, 100);
  s.List.Add(20, 150);
  return s;
}

TEST(CorrectionTableDialog, ShowsThePointsAndFollowsTheFields) {
  InitTranslator();
  ui::ScopedScriptedUi ui;
  TKorrekturtabelleDlg d;
  d.Fill(ThreePoints());
  EXPECT_EQ(d.windowTitle(), "KT1");
  ASSERT_EQ(d.Grid->rowCount(), 3);
  EXPECT_EQ(d.Grid->item(1, 0)->text(), "10");
  EXPECT_EQ(d.Grid->item(2, 1)->text(), "150");
  EXPECT_EQ(d.Grid->horizontalHeaderItem(0)->text(), "Eingang");
  EXPECT_TRUE(d.B_Loeschen->isEnabled());
  EXPECT_FALSE(d.B_Hinzufuegen->isEnabled());

  d.show();
  // The click goes to the viewport because visualRect gives its rectangle in the viewport's
  // coordinates, not the grid's.
  QTest::mouseClick(d.Grid->viewport(), Qt::LeftButton, {}, d.Grid->visualRect(d.Grid->model()->index(2, 0)).center());
  EXPECT_EQ(d.E_Eingang->text(), "20");
  EXPECT_EQ(d.E_Ausgang->text(), "150");
  d.E_Eingang->clear();
  // Typed with a decimal comma; the grid shows the same number with a point once it is added.
  QTest::keyClicks(d.E_Eingang, "12,5");
  EXPECT_TRUE(d.B_Hinzufuegen->isEnabled());
  // Typing into the field leaves the grid's current row where the click put it.
  EXPECT_EQ(d.Grid->currentRow(), 2);
  d.E_Ausgang->selectAll();
  QTest::keyClicks(d.E_Ausgang, "111");
  d.B_Hinzufuegen->click();
  // 12.5 lies between 10 and 20, so the new point takes row 2 and the old row 2 moves down to row
  // 3.
  ASSERT_EQ(d.Grid->rowCount(), 4);
  EXPECT_EQ(d.Grid->item(2, 0)->text(), "12.5");
  EXPECT_EQ(d.Grid->item(2, 1)->text(), "111");

  if (const char* dir = std::getenv("KEL_RENDER_DIR")) {
    QImage img = d.grab().toImage();
    img.save(QString::fromStdString(std::string(dir) + "/correction_table_dialog.png"));
    // The English and French forms, for a look at their texts.
    const std::uint8_t keep = LanguageIndex;
    // Each form is built after the language is switched, so that it comes up with that language's
    // texts.
    for (std::uint8_t l : {1, 2}) {
      LanguageIndex = l;
      TKorrekturtabelleDlg other;
      other.Fill(ThreePoints());
      other.show();
      other.grab().toImage().save(
          QString::fromStdString(std::string(dir) + "/correction_table_dialog_" + std::to_string(l) + ".png"));
    }
    // LanguageIndex is global: left changed, it would carry over into the checks and tests that
    // follow.
    LanguageIndex = keep;
  }

  // Delete all asks and leaves the two default points.
  ui.Answers = {ui::idYes};
  d.B_AllesLoeschen->click();
  EXPECT_EQ(d.Grid->rowCount(), 2);
  // With three points Delete was enabled; with just the two default ones left, neither delete
  // button is.
  EXPECT_FALSE(d.B_Loeschen->isEnabled());
  EXPECT_FALSE(d.B_AllesLoeschen->isEnabled());
}

TEST(CorrectionTableDialog, OkHandsTheListToTheComponent) {
  InitTranslator();
  InstallKorrekturtabelleDlg();
  TBTKorrekturtabelle k;
  // A new component already holds two points, so this one is the third, at index 2.
  k.Werte.Add(5, 50);
  // The form is modal: its buttons are pressed once it shows.
  QTimer::singleShot(0, [] {
    // Eigenschaften creates the form itself and returns only when it closes, so the timer's code
    // has to find it among the open windows.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TKorrekturtabelleDlg*>(w); d && d->isVisible()) {
        d->E_Eingang->selectAll();
        QTest::keyClicks(d->E_Eingang, "7");
        d->E_Ausgang->selectAll();
        QTest::keyClicks(d->E_Ausgang, "70");
        d->B_Hinzufuegen->click();
        d->CB_Laufzeit->setChecked(true);
        d->B_OK->click();
      }
  });
  EXPECT_EQ(k.Eigenschaften(), mrOK);
  // Two default points, the 5 added above and the 7 typed into the form make four, in order of
  // their inputs.
  ASSERT_EQ(k.Werte.Count(), 4);
  EXPECT_EQ(k.Werte[2].Eingang, 5);
  EXPECT_EQ(k.Werte[3].Ausgang, 70);
  EXPECT_TRUE(k.RuntimeAdjustable);
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TKorrekturtabelleDlg*>(w); d && d->isVisible()) {
        // Deletes a point and then cancels: the count below must still be 4, as the form's changes
        // reach the component only with OK.
        d->B_Loeschen->click();
        d->B_Abbrechen->click();
      }
  });
  EXPECT_EQ(k.Eigenschaften(), mrCancel);
  EXPECT_EQ(k.Werte.Count(), 4);
  // Takes out the form installed at the start, so that it does not stay set for later tests.
  SetKorrekturtabelleForm(nullptr);
}

}  // namespace
