// The run start as a user meets it on the main window when a device's peer does not answer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <string>

#include "app/MainWindow.h"
#include "common/FullListener.h"
#include "common/PrivateHome.h"
#include "core/Project.h"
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

// A start whose raw TCP client waits 20 s for a peer that never answers its connect: Esc, or a
// click on Stop, gives the start up at once, and the window is back in edit mode with nothing
// of the run left and no message.
TEST(RunStartCancel, EscOrStopGivesUpAStartThatWaitsForASilentPeer) {
  LanguageIndex = 0;
  FreshSettings();
  ui::ScopedScriptedUi ui;
  TFullListener silent;
  TForm1 w(false);
  w.StartUp(TCommandLine{});
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  auto& hw = static_cast<TBTHardware&>(w.Project().MainPlatine().AddBauteil(TBTHardware::CreateForInterface("TPureTCP")));
  auto* tcp = dynamic_cast<TPureTCP*>(hw.Interface());
  ASSERT_NE(tcp, nullptr);
  tcp->Type = 0;
  tcp->Host = "127.0.0.1";
  tcp->TcpPort = silent.Port();
  w.SetFastMode(false);  // a start that is not given up returns at once
  for (const char* how : {"Esc", "Stop"}) {
    SCOPED_TRACE(how);
    QElapsedTimer sinceStop;
    QTimer::singleShot(300, &w, [&] {
      sinceStop.start();
      if (std::string(how) == "Esc")
        QTest::keyClick(&w, Qt::Key_Escape);
      else
        QTest::mouseClick(w.Button("SB_Stop"), Qt::LeftButton);
    });
    QTest::keyClick(&w, Qt::Key_F9);  // returns when the start is over
    ASSERT_TRUE(sinceStop.isValid()) << "the start gave the window's events no pass";
    const qint64 ms = sinceStop.elapsed();
    std::printf("[ %s ] stop to edit mode: %lld ms\n", how, static_cast<long long>(ms));
    EXPECT_LT(ms, 10000) << "the stop ended the 20 s connect";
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
