// The run start as a user meets it on the main window when a device's peer does not answer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QCursor>
#include <string>
#include <vector>

#include "platform/HangBound.h"
#include "app/MainWindow.h"
#include "common/FullListener.h"
#include "common/PrivateHome.h"
#include "core/Project.h"
#include "components/strings/SystemComponents.h"
#include "core/Registry.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "hardware/BT_Hardware.h"
#include "hardware/net/NetPools.h"
#include "hardware/net/PureTcp.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"
#include "platform/UiServices.h"

namespace {

void FreshSettings() {
  UsePrivateHome();
  files::RemoveFile(files::SettingsDir() + "EXPKEL.INI");
  files::RemoveFile(files::SettingsDir() + "SPEED.INI");
}

}  // namespace

// A start whose raw TCP client has a peer that never answers its connect: the start does not
// wait for it (the client connects beside the step), and Esc, or a click on Stop, ends the run
// with the connect still open: the window is back in edit mode with nothing of the run left and
// no message.
TEST(RunStartCancel, EscOrStopEndsARunWhoseClientStillWaitsForASilentPeer) {
  LanguageIndex = 0;
  FreshSettings();
  ui::ScopedScriptedUi ui;
  TFullListener silent;
  TForm1 w(false);
  w.StartUp(TCommandLine{});
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w, kHangBoundMs));
  auto& hw = static_cast<TBTHardware&>(w.Project().MainPlatine().AddBauteil(TBTHardware::CreateForInterface("TPureTCP")));
  auto* tcp = dynamic_cast<TPureTCP*>(hw.Interface());
  ASSERT_NE(tcp, nullptr);
  tcp->Type = 0;
  tcp->Host = "127.0.0.1";
  tcp->TcpPort = silent.Port();
  w.SetFastMode(false);
  for (const char* how : {"Esc", "Stop"}) {
    SCOPED_TRACE(how);
    QTest::keyClick(&w, Qt::Key_F9);
    ASSERT_TRUE(Running) << "the start went on without the connect";
    ASSERT_TRUE(w.Project().MainPlatine().RunMode);
    QTest::qWait(100);
    ASSERT_TRUE(Running);
    if (std::string(how) == "Esc")
      QTest::keyClick(&w, Qt::Key_Escape);
    else
      QTest::mouseClick(w.Button("SB_Stop"), Qt::LeftButton);
    EXPECT_FALSE(Running);
    EXPECT_FALSE(StartCancelled);
    EXPECT_FALSE(w.Project().MainPlatine().RunMode);
    EXPECT_EQ(tcp->ClientEntry, nullptr);
    ASSERT_NE(PureClientPool(), nullptr);
    EXPECT_TRUE(PureClientPool()->Entries.empty()) << "no connection left to the peer";
    EXPECT_EQ(w.Status()->text(), "---");
    EXPECT_TRUE(w.Button("SB_Stop")->isChecked());
    EXPECT_TRUE(w.Button("SB_Start")->isEnabled());
    EXPECT_TRUE(w.Action("DateiNeuBtn")->isEnabled());
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
  }
  w.SetFastMode(true);
  ui.Answers = {ui::idNo};
  w.close();
}

namespace {

// Notes what the window shows at each question: the status line and whether the program says it
// is busy.
class WatchingUi : public ui::ScopedScriptedUi {
 public:
  TForm1* Window = nullptr;
  struct Seen {
    std::string Status;
    bool Busy;
  };
  std::vector<Seen> AtQuestion;
  ui::Answer MessageBox(const std::string& caption, const std::string& text, ui::Buttons buttons,
                        ui::Icon icon) override {
    const QCursor* c = QApplication::overrideCursor();
    if (Window) AtQuestion.push_back({Window->Status()->text().toStdString(), c && c->shape() == Qt::WaitCursor});
    return ScopedScriptedUi::MessageBox(caption, text, buttons, icon);
  }
};

}  // namespace

// The check before the trust question looks through the folders a start uses, which takes seconds
// in a large tree: meanwhile the status line says what the program does, in the user's language,
// and the cursor is busy. Both are gone once the run is on.
TEST(RunStartCancel, TheCheckBeforeTheQuestionShowsThatTheProgramIsBusy) {
  FreshSettings();
  const char* const expected[3] = {"Das Projekt wird vor dem Start geprüft ...", "Checking the project before the run ...",
                                   "Vérification du projet avant l'exécution ..."};
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    LanguageIndex = language;
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    WatchingUi ui;
    TForm1 w(false);
    ui.Window = &w;
    w.StartUp(TCommandLine{});
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, kHangBoundMs));
    auto& start = static_cast<TBTEXE&>(w.Project().MainPlatine().AddBauteil(CreateBauteil("TBTEXE")));
    start.File = "/bin/true";
    w.SetFastMode(false);
    ui.Answers = {ui::idNo};
    QTest::keyClick(&w, Qt::Key_F9);
    ASSERT_TRUE(Running);
    ASSERT_EQ(ui.AtQuestion.size(), 1u) << "the trust question";
    EXPECT_EQ(ui.AtQuestion[0].Status, expected[language]);
    EXPECT_TRUE(ui.AtQuestion[0].Busy);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the run is on: the program waits for nothing";
    EXPECT_NE(w.Status()->text().toStdString(), expected[language]);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(Running);
    w.Project().NewProject();
  }
  LanguageIndex = 0;
}
