#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/dialogs/DlgSprache.h"

namespace {

// One application object for the test program, gone before the program's statics are.
class AppEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { app_.reset(); }
  void Ensure() {
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) app_ = std::make_unique<QApplication>(argc, argv);
  }

 private:
  std::unique_ptr<QApplication> app_;
};
AppEnvironment* const g_env =
    static_cast<AppEnvironment*>(::testing::AddGlobalTestEnvironment(new AppEnvironment));
void EnsureApp() { g_env->Ensure(); }

TEST(DlgSprache, HasItsThreeLanguagesAndTwoButtons) {
  EnsureApp();
  TDlgSprache dlg;
  EXPECT_EQ(dlg.windowTitle(), "Sprache");
  auto* combo = dlg.findChild<QComboBox*>("SpracheCombo");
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

  dlg.show();
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
