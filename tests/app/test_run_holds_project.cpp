// A run started as F9 starts it, in slow and in fast mode, holds its project: every action of the
// menu bar, the tool bars, the window's keys, the recent list and the board's and the panel's
// context menus that can be used is one a run allows, using each leaves the run going and the
// project in place, and once the run stops the recent entries work again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <set>

#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "common/MainWindowDriving.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "common/WaitFor.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

// What a run allows: the keys and buttons that start, stop, show windows or switch the board's
// displays, and the window menu's entries that show the panel and step between open boards.
const std::set<std::string> kRunAllows = {
    "FPAnzeigen", "FensterFrontplatte", "naechstes1", "Makrofensterschliessen1",  // menu entries
    "KeyStart", "KeyStop", "KeyHelp",                                              // F9, Esc, F1
    "SB_Start", "SB_Stop", "SB_HILO", "SB_Status", "SB_Front", "HintBtn", "CloseBibo", "cbSpeed"};
// Used by the walk but not triggered: they end the run.
const std::set<std::string> kEndsTheRun = {"KeyStop", "SB_Stop", "cbSpeed"};

std::string CopyOfExample(const std::string& example, const std::string& folder, const std::string& name) {
  const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/Examples/" + example);
  if (!bytes) return {};
  const std::string path = testfolders::Folder(folder) + name;
  return files::WriteAllAtomic(path, *bytes) ? path : std::string();
}

std::string NameOf(const QObject* o) {
  return o->objectName().isEmpty() ? std::string("(unnamed: ") + o->metaObject()->className() + ")"
                                   : o->objectName().toStdString();
}

// Usable as the user meets it: enabled, and reached by its key or through menus that are all
// enabled up to the menu bar.
bool Reachable(QAction* a) {
  if (!a->isEnabled() || !a->isVisible() || a->isSeparator()) return false;
  if (!a->shortcut().isEmpty()) return true;
  for (QObject* w : a->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(w)) {
      QAction* up = m->menuAction();
      if (!up || !Reachable(up)) return false;
    }
  return true;
}

void Collect(QMenu* m, std::vector<QAction*>& out) {
  for (QAction* a : m->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu()) Collect(a->menu(), out);
    else out.push_back(a);
  }
}

struct Walk {
  std::vector<std::string> refused;  // on, though a run does not allow it
  std::vector<std::string> broke;    // used, and the run ended or the project went
};

// Runs `act` while any popup menu that opens is looked at and closed: a context menu the road
// opens must hold only what a run allows.
void WithPopupsWatched(const std::function<void()>& act, Walk& walk) {
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      std::vector<QAction*> in;
      Collect(m, in);
      for (QAction* a : in)
        if (a->isEnabled() && a->isVisible() && !kRunAllows.count(NameOf(a)))
          walk.refused.push_back(NameOf(m) + "/" + NameOf(a));
      m->close();
    }
  });
  watch.start();
  act();
  // A menu the road opens a moment later (a posted event) is looked at as one it opens at once.
  QCoreApplication::processEvents();
  EXPECT_TRUE(WaitFor([] { return !qobject_cast<QMenu*>(QApplication::activePopupWidget()); })) << "a menu stayed open";
}

struct RunWindow {
  ui::ScopedScriptedUi ui;
  TForm1 w{false};
  std::string running, other;
  int objects = 0;

  explicit RunWindow(const std::string& folder) {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = 1;
    ShowMainWindow(w, testfolders::Folder(folder), 1000, 700);
    devnotes::SetShower(nullptr);
    other = CopyOfExample("Macro_half_adder.prj", folder, "Other.prj");
    running = CopyOfExample("25_Multiplexers_demultiplexers.prj", folder, "Mux.prj");
    // Both in the recent list, the running one opened last.
    EXPECT_TRUE(w.Project().OpenProject(other));
    EXPECT_TRUE(w.Project().OpenProject(running));
    objects = w.Project().MainPlatine().Count();
  }
  ~RunWindow() {
    if (Running) w.Action("KeyStop")->trigger();
    w.SetFastMode(true);
    LanguageIndex = 0;
  }

  bool InPlace() {
    return Running && w.Project().ProjectFile() == running && w.Project().MainPlatine().Count() == objects;
  }

  void WalkEverything(Walk& walk) {
    std::vector<QAction*> actions;
    for (QAction* top : w.menuBar()->actions())
      if (top->menu()) Collect(top->menu(), actions);
    for (QAction* a : w.actions()) actions.push_back(a);
    for (QAction* a : actions) {
      if (!Reachable(a)) continue;
      const std::string name = NameOf(a);
      if (!kRunAllows.count(name)) {
        walk.refused.push_back(name);
        continue;
      }
      if (kEndsTheRun.count(name)) continue;
      WithPopupsWatched([&] { a->trigger(); }, walk);
      if (!InPlace()) walk.broke.push_back(name);
    }
    for (QToolBar* bar : w.findChildren<QToolBar*>()) {
      if (!bar->isVisible()) continue;
      for (QWidget* c : bar->findChildren<QWidget*>()) {
        auto* b = qobject_cast<QToolButton*>(c);
        auto* box = qobject_cast<QComboBox*>(c);
        if ((!b && !box) || !c->isVisible() || !c->isEnabled() || c->objectName().isEmpty()) continue;
        const std::string name = NameOf(c);
        if (!kRunAllows.count(name)) {
          walk.refused.push_back(name);
          continue;
        }
        if (!b || kEndsTheRun.count(name)) continue;
        WithPopupsWatched([&] { b->click(); }, walk);
        if (!InPlace()) walk.broke.push_back(name);
      }
    }
    // The recent list, chosen whatever its menu shows: the project is the one that refuses.
    for (QAction* a : w.Menu("Datei1")->actions())
      if (a->objectName().startsWith("History") && a->isVisible()) {
        a->trigger();
        if (!InPlace()) walk.broke.push_back(NameOf(a));
      }
    // The context menus, asked for the user's way: a right click on the board, on the panel and
    // on the panel's tabs.
    QWidget* board = w.ScrollBox1()->viewport();
    WithPopupsWatched([&] { QTest::mouseClick(board, Qt::RightButton, {}, board->rect().center()); }, walk);
    // And on the board itself, on a component selected during the run, where a user looks for
    // its properties: the board is a view, no menu opens.
    TPlatine& shown = *w.BoardView().Board();
    for (const auto& o : shown.Objects())
      if (auto* c = dynamic_cast<TIOBauteil*>(o.get())) {
        shown.SelectAll(false);
        shown.Select(c, true);
        const TRect r = shown.ToDevice(c->Bounds());
        const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        WithPopupsWatched([&] { QTest::mouseClick(&w.BoardView(), Qt::RightButton, {}, at); }, walk);
        shown.SelectAll(false);
        break;
      }
    TFrontplatte& panel = w.PanelView();
    if (TDesign* d = panel.Document()->MainDesign()) {
      WithPopupsWatched(
          [&] {
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), d->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(d, &e);
          },
          walk);
    }
    if (QTabBar* tabs = panel.Document()->TabBar())
      WithPopupsWatched(
          [&] {
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), tabs->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(tabs, &e);
          },
          walk);
    if (!InPlace()) walk.broke.push_back("context menus");
  }
};

QAction* MenuAction(TForm1& w, const char* menu, const char* name) {
  for (QAction* a : w.Menu(menu)->actions())
    if (a->objectName() == name) return a;
  return nullptr;
}

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
  return s;
}

}  // namespace

TEST(RunHoldsProject, EveryActionOnDuringARunIsAllowedAndLeavesTheRunAndTheProjectInPlace) {
  RunWindow r("run_holds_project");
  ASSERT_FALSE(r.running.empty());
  ASSERT_FALSE(r.other.empty());
  ASSERT_EQ(r.w.Project().History()[1], r.other);
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "slow");
    r.w.SetFastMode(fast);
    Walk walk;
    bool walked = false;
    auto walkAndStop = [&] {
      walked = true;
      EXPECT_TRUE(r.InPlace());
      r.WalkEverything(walk);
      QTest::keyClick(&r.w, Qt::Key_Escape);
    };
    if (fast) {
      // A fast run's start returns only at its end: the walk runs from a pass of its loop, once
      // the run steps (its preparation may take long on a loaded machine; a walk then would meet
      // no run). A run that never steps is ended, so that the start returns and the test fails.
      QTimer poll;
      QElapsedTimer since;
      since.start();
      QObject::connect(&poll, &QTimer::timeout, &r.w, [&] {
        if (walked) return;
        if (RunPhase() == TRunPhase::Stepping) {
          poll.stop();
          walkAndStop();
        } else if (since.elapsed() > 60000) {
          poll.stop();
          QTest::keyClick(&r.w, Qt::Key_Escape);
        }
      });
      poll.start(50);
      QTest::keyClick(&r.w, Qt::Key_F9);
    } else {
      QTest::keyClick(&r.w, Qt::Key_F9);
      ASSERT_TRUE(Running);
      walkAndStop();
    }
    EXPECT_TRUE(walked);
    EXPECT_FALSE(Running) << "Esc ends the run";
    EXPECT_TRUE(walk.refused.empty()) << "on during the run: " << Joined(walk.refused);
    EXPECT_TRUE(walk.broke.empty()) << "used during the run, the run or the project went: " << Joined(walk.broke);
    EXPECT_EQ(r.w.Project().ProjectFile(), r.running);
    EXPECT_TRUE(r.ui.Boxes.empty()) << r.ui.Boxes[0].Text;

    // Stopped, the recent entries can be chosen again.
    EXPECT_TRUE(r.w.Menu("Datei1")->menuAction()->isEnabled());
    ASSERT_NE(MenuAction(r.w, "Datei1", "History2"), nullptr);
    EXPECT_TRUE(MenuAction(r.w, "Datei1", "History2")->isEnabled());
  }
  MenuAction(r.w, "Datei1", "History2")->trigger();
  EXPECT_EQ(r.w.Project().ProjectFile(), r.other);
}

// "kelvanto40 project.prj /run" with a settings folder that refuses the backup (a write-protected
// stick, a read-only share; here a folder stands where the file would go, which refuses it for
// every account): the run starts and steps with nobody at the screen, and its notes say that it
// runs without a backup, in the program's language.
TEST(RunHoldsProject, AnUnattendedStartWhoseBackupCannotBeWrittenRunsWithoutABox) {
  const char* said[3] = {"der Lauf startet ohne Sicherung", "the run starts without a backup",
                         "l'ex\xE9" "cution d\xE9marre sans sauvegarde"};
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    UsePrivateHome();
    InitTranslator();
    const std::string folder = "run_unattended" + std::to_string(language);
    const std::string project = CopyOfExample("25_Multiplexers_demultiplexers.prj", folder, "Mux.prj");
    ASSERT_FALSE(project.empty());
    const std::string backup = TProject::BackupFile();
    files::RemoveFile(backup);
    ASSERT_TRUE(files::MakeDirs(backup + "/"));
    std::vector<std::string> shown;
    devnotes::SetShower([&](const std::string& text) { shown.push_back(text); });
    {
      ui::ScopedScriptedUi ui;
      LanguageIndex = static_cast<std::uint8_t>(language);
      TForm1 w(false);
      w.Project().SettingsIniPath = testfolders::Folder(folder) + "EXPKEL.INI";
      w.SetFastMode(false);
      LanguageIndex = static_cast<std::uint8_t>(language);
      TCommandLine cmd;
      cmd.Project = project;
      cmd.RunOnStart = true;
      w.StartUp(cmd);
      WaitFor([&] { return Running && w.Project().MainPlatine().StepCounter > 0; });
      EXPECT_TRUE(Running) << "the run started";
      EXPECT_GT(w.Project().MainPlatine().StepCounter, 0) << "and stepped";
      EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes[0].Text;
      ASSERT_FALSE(shown.empty()) << "the run's notes are shown";
      const std::string& notes = shown.back();
      EXPECT_NE(notes.find("Backup.prj"), std::string::npos) << notes;
      EXPECT_NE(notes.find(said[language]), std::string::npos) << notes;
      EXPECT_NE(notes.find(BackupNoteHeading()), std::string::npos) << notes;
      w.Action("KeyStop")->trigger();
      EXPECT_FALSE(Running);
      ui.Answers = {ui::idNo, ui::idNo};
      w.close();
    }
    devnotes::SetShower(nullptr);
    std::filesystem::remove_all(files::OsPath(backup));
  }
  LanguageIndex = 0;
}
