// The run's device notes on screen: one window, reused by every run start and every later
// note, that does not hold the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "app/DeviceNotesWindow.h"
#include "core/Translator.h"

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
