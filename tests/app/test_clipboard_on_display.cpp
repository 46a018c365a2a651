// A run does not wait on another program: with the X11 clipboard held by a client that never
// answers (a frozen editor, a clipboard bridge that hangs), "kelvanto40 project /run" steps at
// once and opening a menu during the run leaves no gap in its steps. Needs an X server (the
// ctest entry ClipboardOnDisplay runs it under xvfb-run); elsewhere it is skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/HangBound.h"
#include "app/MainWindow.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "core/Project.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

void Pass(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The client that takes the clipboard, built only where X11 is; "" elsewhere.
QString ClipboardClient() {
#ifdef KEL_CLIPBOARD_HOG
  return QString::fromUtf8(KEL_CLIPBOARD_HOG);
#else
  return {};
#endif
}

}  // namespace

// A display whose clipboard another client can own, and the client. The notes a run shows of its
// devices are shown nowhere: these tests look at the clipboard alone.
class ClipboardOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ClipboardClient().isEmpty()) GTEST_SKIP() << "no X11 at build time";
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    UsePrivateHome();
    InitTranslator();
    devnotes::SetShower([](const std::string&) {});
  }
  void TearDown() override { devnotes::SetShower(nullptr); }
};

TEST_F(ClipboardOnDisplay, ARunDoesNotWaitOnAClipboardOwnerThatNeverAnswers) {
  const std::string folder = testfolders::Folder("clipboard_on_display");
  const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/Examples/25_Multiplexers_demultiplexers.prj");
  ASSERT_TRUE(bytes);
  const std::string project = folder + "Mux.prj";
  ASSERT_TRUE(files::WriteAllAtomic(project, *bytes));

  // From StartUp of "project /run" to the run's first step: on a display with no clipboard owner,
  // and again while the hung owner holds the clipboard.
  std::unique_ptr<ui::ScopedScriptedUi> uiP;
  std::unique_ptr<TForm1> wP;
  auto firstStep = [&] {
    uiP = std::make_unique<ui::ScopedScriptedUi>();
    wP = std::make_unique<TForm1>(false);
    wP->Project().SettingsIniPath = folder + "EXPKEL.INI";
    wP->SetFastMode(false);
    wP->setGeometry(0, 0, 1000, 700);
    TCommandLine cmd;
    cmd.Project = project;
    cmd.RunOnStart = true;
    QElapsedTimer start;
    start.start();
    wP->StartUp(cmd);
    while (!(Running && wP->Project().MainPlatine().StepCounter > 0) && start.elapsed() < kHangBoundMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(Running);
    EXPECT_GT(wP->Project().MainPlatine().StepCounter, 0);
    return start.elapsed();
  };
  auto close = [&] {
    if (Running) wP->Action("KeyStop")->trigger();
    uiP->Answers = {ui::idNo, ui::idNo};
    wP->close();
    wP.reset();
    uiP.reset();
  };
  const qint64 without = firstStep();
  close();

  QProcess hog;
  hog.start(ClipboardClient(), {});
  ASSERT_TRUE(hog.waitForStarted(kHangBoundMs));
  ASSERT_TRUE(hog.waitForReadyRead(kHangBoundMs));
  ASSERT_EQ(hog.readAllStandardOutput().trimmed(), QByteArray("owner"));
  // The toolkit hears of the new owner.
  Pass(300);
  EXPECT_FALSE(QApplication::clipboard()->ownsClipboard());

  {
    const qint64 with = firstStep();
    TForm1& w = *wP;
    std::printf("first step after %lld ms with the hung clipboard owner, %lld ms without an owner\n",
                static_cast<long long>(with), static_cast<long long>(without));
    // Against the same start without an owner, so that a slow debug build on a busy machine
    // does not count: one request to the hung owner alone costs the toolkit's 5 s.
    EXPECT_LT(with, without + 2500) << "the run waited on the clipboard before its first step";

    // The largest gap between two passes of the window's queue, where the run steps, while a
    // menu is opened, shown and closed.
    qint64 gap = 0;
    QElapsedTimer last;
    last.start();
    QTimer sampler;
    sampler.setInterval(2);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
      gap = std::max(gap, last.restart());
    });
    const int stepsBefore = w.Project().MainPlatine().StepCounter;
    sampler.start();
    Pass(100);
    QMenu* menu = w.Menu("Fenster1");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->menuAction()->isEnabled()) << "the window menu is on during a run";
    menu->popup(w.mapToGlobal(QPoint(50, 50)));
    Pass(200);
    menu->hide();
    Pass(100);
    sampler.stop();
    std::printf("largest step gap while a menu opened during the run: %lld ms\n", static_cast<long long>(gap));
    EXPECT_LT(gap, 1000) << "the run stood still while the menu opened";
    EXPECT_NE(w.Project().MainPlatine().StepCounter, stepsBefore);
    EXPECT_TRUE(Running);
    EXPECT_FALSE(w.Action("Einfgen1")->isEnabled()) << "Paste is off during a run";
    w.Action("KeyStop")->trigger();
    EXPECT_FALSE(Running);
    // Stopped, Paste is known without asking the clipboard: the copy buffer is empty and the
    // other program's data is not taken for a circuit.
    QElapsedTimer update;
    update.start();
    w.UpdateCommands();
    EXPECT_LT(update.elapsed(), 1000);
    EXPECT_FALSE(w.Action("Einfgen1")->isEnabled());
    close();
  }
  hog.kill();
  hog.waitForFinished(kHangBoundMs);
}

// Another copy of the program that copied a circuit (here a client that offers its format)
// turns Paste on here, known without a wait on the window's thread; a client that offers only
// other data does not.
TEST_F(ClipboardOnDisplay, AnotherProgramOfferingACircuitTurnsPasteOn) {
  struct Offer {
    const char* format;
    bool paste;
  };
  for (const Offer& o : {Offer{"application/x-kelvanto-circuit", true}, Offer{"text/plain", false}}) {
    SCOPED_TRACE(o.format);
    ui::ScopedScriptedUi ui;
    TForm1 w(false);
    w.Project().SettingsIniPath = testfolders::Folder("clipboard_offer") + "EXPKEL.INI";
    w.setGeometry(0, 0, 1000, 700);
    w.show();
    Pass(200);
    w.UpdateCommands();
    EXPECT_FALSE(w.Action("Einfgen1")->isEnabled()) << "nothing copied yet";
    QProcess other;
    other.start(ClipboardClient(), {"offer", o.format});
    ASSERT_TRUE(other.waitForStarted(kHangBoundMs));
    ASSERT_TRUE(other.waitForReadyRead(kHangBoundMs));
    ASSERT_EQ(other.readAllStandardOutput().trimmed(), QByteArray("owner"));
    // The answer comes by itself; meanwhile the window's queue is served at once.
    qint64 longest = 0;
    QElapsedTimer t, pass;
    t.start();
    while (t.elapsed() < kHangBoundMs && w.Action("Einfgen1")->isEnabled() != o.paste) {
      pass.start();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      longest = std::max(longest, pass.elapsed());
    }
    // Time enough for a wrong answer to arrive as well.
    Pass(o.paste ? 300 : 1500);
    EXPECT_EQ(w.Action("Einfgen1")->isEnabled(), o.paste);
    EXPECT_LT(longest, 1000) << "the window waited on the other program";
    ui.Answers = {ui::idNo, ui::idNo};
    w.close();
    other.kill();
    other.waitForFinished(kHangBoundMs);
  }
}
