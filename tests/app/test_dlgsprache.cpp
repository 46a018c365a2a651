/*
 * Builds the language dialog on the stack, looks up its child widgets by object name, and checks
 * their texts and that a click on Cancel rejects and hides it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/DlgSprache.h"

namespace {

TEST(DlgSprache, HasItsThreeLanguagesAndTwoButtons) {
  TDlgSprache dlg;
  EXPECT_EQ(dlg.windowTitle(), "Sprache");
  auto* combo = dlg.findChild<QComboBox*>("SpracheCombo");
  // ASSERT rather than EXPECT: a failed lookup ends the test before the null pointer is used.
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->isEditable());
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), "Deutsch");
  EXPECT_EQ(combo->itemText(1), "English");
  EXPECT_EQ(combo->itemText(2), "Francaise");
  auto* ok = dlg.findChild<QPushButton*>("OK");
  auto* cancel = dlg.findChild<QPushButton*>("CancelBtn");
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(ok->text(), "&OK");
  EXPECT_EQ(cancel->text(), "&Abbrechen");

  // Shown first, so that being hidden at the end can only come from the click.
  dlg.show();
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
