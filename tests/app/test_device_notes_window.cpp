// The run's device notes on screen: one window, reused by every run start and every later
// note, that does not hold the run.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "app/DeviceNotesWindow.h"
#include "app/MainWindow.h"
#include "common/English.h"
#include "common/PrivateHome.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "panel/ProjectRig.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

TEST(DeviceNotesWindow, SevenRunsAndTheirNotesLeaveOneWindowShowingTheLatestList) {
  InitTranslator();
  QWidget main;
  TDeviceNotesWindow notes(&main);
  const auto shownWindows = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->isWindow() && w->windowTitle() == "Hinweise zum Lauf") ++n;
    return n;
  };
  for (int run = 1; run <= 7; ++run) {
    notes.ShowText("These devices could not start:\n\nK8055 " + std::to_string(run) + ":\n  library missing\n");
    notes.ShowText("During the run:\r\rTCP 1:\r  a peer that took nothing was dropped.\r");
  }
  EXPECT_EQ(shownWindows(), 1);
  EXPECT_FALSE(notes.isModal()) << "the run goes on while it is read";
  EXPECT_EQ(notes.Text(), "During the run:\n\nTCP 1:\n  a peer that took nothing was dropped.\n")
      << "the latest list in place of the earlier, old line ends as line ends";
  // Closed by the user, the same window comes back with the next note.
  notes.hide();
  notes.ShowText("K8055 1:\n  library missing\n");
  EXPECT_EQ(shownWindows(), 1);
  EXPECT_TRUE(notes.isVisible());
  // Its title says what it holds, not "Hardware" (the setup dialog's), and follows the
  // language chosen since it was made.
  const char* const titles[3] = {"Hinweise zum Lauf", "Run notes", "Remarques sur l'exécution"};
  for (int lang : {2, 1, 0}) {
    LanguageIndex = static_cast<std::uint8_t>(lang);
    notes.ShowText("K8055 1:\n  library missing\n");
    EXPECT_EQ(notes.windowTitle().toStdString(), titles[lang]);
  }
  LanguageIndex = 0;
}

// The window as the program sets it up, over the main window's roads: what a run said stayed on
// screen through the next run, which had nothing to say, and through New, as if it were about
// the run or project the user has before him now.
TEST(DeviceNotesWindow, ARunWithoutNotesAndANewProjectShowNoEarlierText) {
  UsePrivateHome();
  English english;
  ui::ScopedScriptedUi ui;
  TForm1 w(false);
  w.Project().SettingsIniPath = files::TempDir() + "notes_EXPKEL.INI";
  TDeviceNotesWindow notes(&w);
  devnotes::SetShower([&notes](const std::string& text) { notes.ShowText(text); });
  struct Uninstall {
    ~Uninstall() { devnotes::SetShower(nullptr); }
  } uninstall;
  w.show();
  w.SetFastMode(false);
  w.activateWindow();
  (void)QTest::qWaitForWindowActive(&w);  // best effort: the keys go to the window itself
  {
    ProjectRig hands;  // its scripted answers only while it drops
    hands.Drop(w.Project().MainPlatine(), "TBTTaktgeber", 100, 200);
  }
  // F9 and Esc as the user presses them, in the main window he works in.
  const auto key = [&w](Qt::Key k) {
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
    QTest::keyClick(&w, k);
  };
  // A run in which a device reports while the run steps; its note is shown.
  auto runWithNote = [&] {
    key(Qt::Key_F9);
    ASSERT_TRUE(Running);
    devnotes::Add("TCP 1", "a peer that took nothing was dropped.");
    key(Qt::Key_Escape);
    ASSERT_FALSE(Running);
    ASSERT_NE(notes.Text().indexOf("a peer that took nothing was dropped."), -1);
    ASSERT_TRUE(notes.isVisible());
  };
  runWithNote();
  key(Qt::Key_F9);
  ASSERT_TRUE(Running);
  EXPECT_EQ(notes.Text().toStdString(), "") << "a run without notes shows none of the last run's";
  EXPECT_FALSE(notes.isVisible());
  key(Qt::Key_Escape);

  runWithNote();
  ui.Answers = {ui::idNo};  // the save question
  w.Action("DateiNeuBtn")->trigger();
  EXPECT_TRUE(w.Project().MainPlatine().Objects().empty());
  EXPECT_EQ(notes.Text().toStdString(), "") << "a new project shows nothing of the previous one's runs";
  EXPECT_FALSE(notes.isVisible());
  ui.Answers = {ui::idNo};
  w.close();
}
