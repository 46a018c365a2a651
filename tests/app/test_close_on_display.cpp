// Closing the main window while a fast run steps, on a real X11 display with a window manager
// (ctest MainWindowCloseOnDisplay: xvfb-run and openbox): a shipped example opened in the main
// window, F9 as the user presses it, then the close the window manager sends (the close event
// of the window system's window, as a click on the frame's close button or Alt+F4 brings it).
// The run stops in order first (its values written, the board out of run mode), the window is
// gone from the screen afterwards, and the save question still comes where a changed project
// asks it. The time from the close to the window's unmap is printed, not judged. Elsewhere (the
// offscreen platform of the other tests) the test is skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <string>

#include "app/MainWindow.h"
#include "common/MainWindowDriving.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/HangBound.h"
#include "platform/ScriptedUi.h"

// Last: its macros (None, Bool, Status) would clash with names of the headers above.
#include "X11Windows.h"

namespace {

bool OnX11Display() { return QGuiApplication::platformName() == "xcb"; }

using x11windows::XDisplay;

using x11windows::Mapped;

std::string CopyOfExample(const std::string& example, const std::string& folder) {
  const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/Examples/" + example);
  if (!bytes) return {};
  const std::string path = testfolders::Folder(folder) + example;
  return files::WriteAllAtomic(path, *bytes) ? path : std::string();
}

// What the window saw of the run at the moment it was hidden by its close.
struct AtHide : QObject {
  bool hidden = false;
  TRunPhase phase = TRunPhase::Stepping;
  bool boardInRunMode = true, valuesWritten = false;
  std::string valuesFile, userValuesFile;  // where the stop writes the run's values
  TForm1* w = nullptr;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == w && e->type() == QEvent::Hide && !hidden) {
      hidden = true;
      phase = RunPhase();
      boardInRunMode = w->Project().MainPlatine().RunMode;
      valuesWritten = files::FileExists(valuesFile) || files::FileExists(userValuesFile);
    }
    return false;
  }
};

// Serves the event loop until the close has had its say: the window unmapped, or the save
// question answered with Cancel and the window still there. False only after the hang bound.
template <class F>
bool WaitForTheClose(F settled) {
  QElapsedTimer t;
  t.start();
  while (!settled()) {
    if (t.elapsed() > kHangBoundMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

struct CloseCase {
  const char* name;
  bool changed;       // the project was changed before F9: the close asks to save it
  ui::Answer answer;  // the answer to that question
  bool gone;          // the window goes
};

}  // namespace

TEST(MainWindowCloseOnDisplay, AFastRunStopsInOrderAndTheWindowGoesAfterTheCloseTimer) {
  if (!OnX11Display()) GTEST_SKIP() << "needs an X11 display";
  Display* d = XDisplay();
  ASSERT_TRUE(d);
  const CloseCase cases[] = {
      {"unchanged project", false, ui::idNo, true},
      {"changed project, No to the save question", true, ui::idNo, true},
      {"changed project, Cancel to the save question", true, ui::idCancel, false},
  };
  UsePrivateHome();
  InitTranslator();
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui::ScopedScriptedUi ui;
    LanguageIndex = 1;
    const std::string folder = std::string("close_on_display_") + std::to_string(&c - cases);
    const std::string project = CopyOfExample("22_Counter_family.prj", folder);
    ASSERT_FALSE(project.empty());
    {
      TForm1 w(false);
      ShowMainWindow(w, testfolders::Folder(folder), 1000, 700);
      devnotes::SetShower(nullptr);
      ASSERT_TRUE(w.Project().OpenProject(project));
      if (c.changed)
        for (const auto& o : w.Project().MainPlatine().Objects())
          if (auto* comp = dynamic_cast<TIOBauteil*>(o.get())) {
            comp->MoveBy({24, 0});
            break;
          }
      ASSERT_EQ(w.Project().Modified(), c.changed);
      ui.Answers = {c.answer};
      w.SetFastMode(true);

      AtHide seen;
      seen.w = &w;
      seen.valuesFile = TRunController::DefaultSetFile(project, files::UserDir());
      seen.userValuesFile = TRunController::UserValuesFile(project, files::UserDir());
      files::RemoveFile(seen.valuesFile);
      files::RemoveFile(seen.userValuesFile);
      w.installEventFilter(&seen);

      // The close comes once the run steps: from the loop's own passes, as the window system's
      // event comes in a fast run.
      QElapsedTimer sinceClose;
      bool closed = false;
      QTimer closer;
      QObject::connect(&closer, &QTimer::timeout, &w, [&] {
        if (closed || RunPhase() != TRunPhase::Stepping || w.Project().MainPlatine().StepCounter < 1000) return;
        closed = true;
        sinceClose.start();
        QCoreApplication::postEvent(w.windowHandle(), new QCloseEvent);
      });
      closer.start(20);
      w.activateWindow();
      QTest::keyClick(&w, Qt::Key_F9);  // a fast run returns from here once it has stopped
      closer.stop();
      ASSERT_TRUE(closed) << "the run stepped";
      // The window goes after the close timer, from the event loop.
      ASSERT_TRUE(WaitForTheClose([&] { return c.gone ? !Mapped(d, w) : !ui.Boxes.empty(); }));
      const qint64 ms = sinceClose.elapsed();
      const bool unmapped = !Mapped(d, w);
      std::printf("[ close during a run ] %s: the window %s %lld ms after the close\n", c.name,
                  c.gone ? "was gone" : "still there", static_cast<long long>(ms));
      EXPECT_EQ(unmapped, c.gone);
      EXPECT_EQ(ui.Boxes.size(), c.changed ? 1u : 0u) << "the save question, after the run stopped";
      EXPECT_FALSE(RunIsOn());
      if (c.gone) {
        ASSERT_TRUE(seen.hidden);
        EXPECT_EQ(seen.phase, TRunPhase::Stopped) << "the run had stopped when the window went";
        EXPECT_FALSE(seen.boardInRunMode);
        EXPECT_TRUE(seen.valuesWritten) << "the run's stop wrote its values before the window went";
      } else {
        EXPECT_FALSE(seen.hidden);
        EXPECT_TRUE(w.Project().Modified()) << "Cancel keeps the project with its change";
      }
      w.removeEventFilter(&seen);
    }
    LanguageIndex = 0;
  }
}
