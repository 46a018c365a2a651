// During a run started as F9 starts it, in slow and in fast mode, on the main board and on a
// macro's tab opened before the start, the board is a view: every mouse gesture on the widget
// that receives them, at a component and at an empty point, and every entry of the board's
// popup menu opened before the start (with that selection, and with one made during the run)
// leave the same objects at the same places with the same wires and options, the run steps on,
// no popup and no dialog open, and the zoom changes as the view's gestures say.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/WaitFor.h"
#include "app/BiboView.h"
#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "common/MainWindowDriving.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "core/BT_Makro.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

std::string CopyOfExample(const std::string& example, const std::string& folder) {
  const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/Examples/" + example);
  if (!bytes) return {};
  const std::string path = testfolders::Folder(folder) + example;
  return files::WriteAllAtomic(path, *bytes) ? path : std::string();
}

// Every board of the project, the main one first, each macro's inner board after its macro's.
void Boards(TPlatine& b, std::vector<TPlatine*>& out) {
  out.push_back(&b);
  for (const auto& o : b.Objects())
    if (auto* m = dynamic_cast<TMakro*>(o.get()); m && m->InnerBoard()) Boards(*m->InnerBoard(), out);
}

// Which objects, in which order, and what each holds: places, pins, wires, options.
std::vector<std::string> Fingerprint(TPlatine& main) {
  std::vector<TPlatine*> boards;
  Boards(main, boards);
  std::vector<std::string> f;
  for (TPlatine* b : boards) {
    for (const auto& o : b->Objects()) {
      std::string s = std::to_string(reinterpret_cast<std::uintptr_t>(o.get())) + " " + o->ClassName() + " " +
                      std::to_string(o->X) + "," + std::to_string(o->Y);
      if (auto* seg = dynamic_cast<TSegment*>(o.get()))
        s += " " + std::to_string(seg->P1.X) + "," + std::to_string(seg->P1.Y) + "-" + std::to_string(seg->P2.X) +
             "," + std::to_string(seg->P2.Y);
      if (auto* c = dynamic_cast<TIOBauteil*>(o.get())) {
        s += " pins " + std::to_string(c->InputCount()) + "/" + std::to_string(c->OutputCount()) +
             (c->Mirrored() ? " mirrored" : "");
        for (const TBauteilPin& p : c->Inputs()) s += p.Inverted ? "i" : "-";
      }
      f.push_back(s);
    }
    ByteBuffer records;
    TWriter w(records);
    b->writeToStream(w, false, false);
    f.push_back(std::string(records.begin(), records.end()));
  }
  return f;
}

struct Case {
  std::string name;
  std::function<void()> play;
  std::function<double(double)> zoom;  // the zoom after, from the zoom before
};

struct BoardRun {
  ui::ScopedScriptedUi ui;
  TForm1 w{false};
  std::string project;

  BoardRun(const std::string& folder, const std::string& example) {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = 1;
    ShowMainWindow(w, testfolders::Folder(folder), 1000, 700);
    devnotes::SetShower(nullptr);
    project = CopyOfExample(example, folder);
    EXPECT_TRUE(w.Project().OpenProject(project));
  }
  ~BoardRun() {
    if (RunIsOn()) w.Action("KeyStop")->trigger();
    w.SetFastMode(true);
    LanguageIndex = 0;
  }
  TBoardView& View() { return w.BoardView(); }
  // The main board's (last) macro.
  TMakro* Macro() {
    TMakro* m = nullptr;
    for (const auto& o : w.Project().MainPlatine().Objects())
      if (auto* x = dynamic_cast<TMakro*>(o.get())) m = x;
    return m;
  }
  TPlatine& Shown() { return *View().Board(); }
  QPoint At(const TBauteil& o) {
    const TRect r = Shown().ToDevice(o.Bounds());
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // An empty point in the visible part of the board, away from every object.
  QPoint Empty() {
    TPlatine& b = Shown();
    QWidget* vp = w.ScrollBox1()->viewport();
    for (int y = 20; y < vp->height() - 20; y += 15)
      for (int x = 20; x < vp->width() - 20; x += 15) {
        const QPoint p = View().mapFrom(vp, QPoint(x, y));
        const TPoint bp = b.ToBoard({p.x(), p.y()});
        bool hit = false;
        for (const auto& o : b.Objects())
          if (o->Bounds().Inflated(40).Contains(bp)) hit = true;
        if (!hit) return p;
      }
    return View().mapFrom(vp, QPoint(5, 5));
  }
  // The component nearest the middle of the board's objects, brought into view at zoom 5.
  TIOBauteil* Component() {
    TIOBauteil* c = nullptr;
    for (const auto& o : Shown().Objects())
      if (auto* x = dynamic_cast<TIOBauteil*>(o.get()); x && !dynamic_cast<TMakro*>(x) && !c) c = x;
    return c;
  }
  // Zoom 5, from which each gesture's zoom is told.
  void Home() { Shown().SetZoom(5.0); }
};

// Closes any popup menu or modal dialog that opens while `act` runs and counts it.
int WithWindowsWatched(const std::function<void()>& act) {
  int opened = 0;
  QTimer watch;
  watch.setInterval(15);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* p = QApplication::activePopupWidget()) {
      ++opened;
      p->close();
    }
    if (QWidget* m = QApplication::activeModalWidget()) {
      ++opened;
      m->close();
    }
  });
  watch.start();
  act();
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 40) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return opened;
}

void Wheel(QWidget* v, QPoint p, int delta) {
  QWheelEvent e(p, v->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                false);
  QApplication::sendEvent(v, &e);
}

// F9 or Esc as the user presses it in the main window. A start shows the panel in front and a
// stop puts it there again, and a window's keys reach only the window in front: the main window
// is brought there first, as the user's click on it would.
void PressInMainWindow(TForm1& w, Qt::Key key) {
  w.activateWindow();
  WaitFor([&] { return QApplication::activeWindow() == &w; });
  QTest::keyClick(&w, key);
}

// Plays the cases one per timer event, so that the run steps between two of them in fast mode
// too (a fast run serves the window only from its loop).
void PlayDuringRun(BoardRun& r, bool fast, const std::function<std::vector<Case>()>& make,
                   const std::function<void()>& beforeStart) {
  r.w.SetFastMode(fast);
  beforeStart();
  // Taken once the run steps: what the start itself sets (values read back) is no edit.
  std::vector<std::string> before;
  std::vector<Case> cases;
  std::size_t next = 0;
  int lastSteps = -1;
  bool done = false;
  QElapsedTimer since, after;
  since.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &r.w, [&] {
    if (done) return;
    TPlatine& main = r.w.Project().MainPlatine();
    if (RunPhase() != TRunPhase::Stepping) {
      if (since.elapsed() > 60000) {
        done = true;
        PressInMainWindow(r.w, Qt::Key_Escape);
      }
      return;
    }
    if (cases.empty() && next == 0) {
      cases = make();
      before = Fingerprint(main);
    }
    if (next == cases.size()) {
      // The run steps on after them all: a second's rate taken wholly after the last case.
      if (!after.isValid()) after.start();
      if (after.elapsed() < 2200) return;
      EXPECT_GT(StepRate, 0) << "the run steps on after the gestures";
      done = true;
      PressInMainWindow(r.w, Qt::Key_Escape);
      return;
    }
    const Case& c = cases[next++];
    SCOPED_TRACE(c.name);
    const double z = r.Shown().Zoom();
    const int opened = WithWindowsWatched(c.play);
    EXPECT_EQ(opened, 0) << c.name << ": no popup, no dialog";
    EXPECT_TRUE(Fingerprint(main) == before) << c.name << ": the board changed during the run";
    if (c.zoom) {
      EXPECT_NEAR(r.Shown().Zoom(), c.zoom(z), 1e-9) << c.name;
    }
    EXPECT_EQ(RunPhase(), TRunPhase::Stepping) << c.name;
    lastSteps = main.StepCounter;
  });
  poll.start(fast ? 30 : 40);
  PressInMainWindow(r.w, Qt::Key_F9);
  while (!done && since.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  poll.stop();
  EXPECT_TRUE(done);
  EXPECT_EQ(next, cases.size()) << "every case was played";
  if (RunIsOn()) PressInMainWindow(r.w, Qt::Key_Escape);
  EXPECT_FALSE(RunIsOn());
}

std::vector<Case> Gestures(BoardRun& r) {
  std::vector<Case> cases;
  const QSize client = r.w.ScrollBox1()->viewport()->size();
  auto clampZ = [](double z) { return std::clamp(z, TPlatine::kMinZoom, TPlatine::kMaxZoom); };
  auto frame = [client, clampZ](double z) {
    return clampZ(z * std::min(client.width() / 200.0, client.height() / 150.0));
  };
  for (const bool onComponent : {true, false}) {
    const std::string where = onComponent ? " on a component" : " on an empty point";
    auto point = [&r, onComponent] {
      r.Home();
      return onComponent ? r.At(*r.Component()) : r.Empty();
    };
    QWidget* v = &r.View();
    cases.push_back({"left click" + where,
                     [=] {
                       const QPoint p = point();
                       QTest::mousePress(v, Qt::LeftButton, {}, p);
                       QTest::mouseRelease(v, Qt::LeftButton, {}, p);
                     },
                     nullptr});
    cases.push_back({"left press, drag and release (a frame)" + where,
                     [=] {
                       const QPoint p = point();
                       QTest::mousePress(v, Qt::LeftButton, {}, p);
                       QTest::mouseMove(v, p + QPoint(100, 75));
                       QTest::mouseMove(v, p + QPoint(200, 150));
                       QTest::mouseRelease(v, Qt::LeftButton, {}, p + QPoint(200, 150));
                     },
                     nullptr});
    cases.push_back({"right click" + where,
                     [=] {
                       const QPoint p = point();
                       QTest::mouseClick(v, Qt::RightButton, {}, p);
                     },
                     nullptr});
    cases.push_back({"double click" + where,
                     [=] {
                       const QPoint p = point();
                       // As a user's: press and release, then the second press as a double click.
                       QTest::mouseClick(v, Qt::LeftButton, {}, p);
                       QTest::mouseDClick(v, Qt::LeftButton, {}, p);
                       QTest::mouseRelease(v, Qt::LeftButton, {}, p);
                     },
                     nullptr});
    cases.push_back({"wheel" + where,
                     [=] {
                       const QPoint p = point();
                       Wheel(v, p, 120);
                     },
                     nullptr});
    // The zoom each leaves, from 5 (point() goes home first).
    const std::size_t n = cases.size();
    cases[n - 5].zoom = [clampZ](double) { return clampZ(5.0 * 1.4); };
    cases[n - 4].zoom = [frame](double) { return frame(5.0); };
    cases[n - 3].zoom = [](double) { return 5.0 / 1.4; };
    cases[n - 2].zoom = [clampZ](double) { return clampZ(5.0 * 1.4 * 1.4); };
    cases[n - 1].zoom = [](double) { return 5.0 * 1.1; };
  }
  return cases;
}

// The entries of the popup opened before the start, with that selection and again with all
// selected during the run.
std::vector<Case> PopupEntries(BoardRun& r) {
  std::vector<Case> cases;
  QMenu* m = r.View().PopupMenu();
  EXPECT_NE(m, nullptr);
  if (!m) return cases;
  for (const bool all : {false, true})
    for (QAction* a : m->actions()) {
      const std::string name = a->objectName().toStdString();
      // Help pages open beside the run; the macro entry switches tabs (last, on the main board).
      if (a->isSeparator() || name == "Hilfe2" || name == "HerstellerDatenblattVertrieb1" || name == "Bearbeiten2")
        continue;
      cases.push_back({"popup entry " + name + (all ? ", three selected during the run" : ", selection before the run"),
                       [&r, a, all] {
                         if (all) {
                           int n = 0;
                           for (const auto& o : r.Shown().Objects())
                             if (dynamic_cast<TIOBauteil*>(o.get()) && n++ < 3) r.Shown().Select(o.get(), true);
                         }
                         a->trigger();
                       },
                       nullptr});
    }
  return cases;
}

void OpenPopupBeforeTheRun(BoardRun& r) {
  TPlatine& b = r.Shown();
  b.SelectAll(false);
  b.Select(r.Component(), true);
  r.View().ShowPopup(r.View().mapToGlobal(r.At(*r.Component())));
  ASSERT_NE(r.View().PopupMenu(), nullptr);
  r.View().PopupMenu()->hide();  // the entries stay what they were when it opened
}

}  // namespace

TEST(BoardDuringRun, EveryGestureOnTheMainBoardOnlyZooms) {
  BoardRun r("board_during_run_main", "25_Multiplexers_demultiplexers.prj");
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "slow");
    PlayDuringRun(r, fast, [&] { return Gestures(r); }, [] {});
  }
  EXPECT_TRUE(r.ui.Boxes.empty());
}

TEST(BoardDuringRun, EveryEntryOfAPopupOpenedBeforeTheRunIsRefused) {
  BoardRun r("board_during_run_popup", "25_Multiplexers_demultiplexers.prj");
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "slow");
    PlayDuringRun(r, fast, [&] { return PopupEntries(r); }, [&] { OpenPopupBeforeTheRun(r); });
  }
  EXPECT_TRUE(r.ui.Boxes.empty());
}

TEST(BoardDuringRun, AMacroTabOpenedBeforeTheRunIsAViewToo) {
  BoardRun r("board_during_run_macro", "Macro_half_adder.prj");
  TMakro* m = r.Macro();
  ASSERT_NE(m, nullptr);
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "slow");
    r.w.Project().MakroOpen(*m);
    ASSERT_EQ(r.View().Board(), m->InnerBoard());
    PlayDuringRun(
        r, fast,
        [&] {
          std::vector<Case> c = Gestures(r), p = PopupEntries(r);
          c.insert(c.end(), p.begin(), p.end());
          return c;
        },
        [&] { OpenPopupBeforeTheRun(r); });
  }
  EXPECT_TRUE(r.ui.Boxes.empty());
}

// After Esc the same gestures edit again: a frame selects, a drag moves, a right click opens
// the popup.
TEST(BoardDuringRun, AfterTheRunTheSameGesturesEditAgain) {
  BoardRun r("board_after_run", "25_Multiplexers_demultiplexers.prj");
  PlayDuringRun(r, true, [&] { return Gestures(r); }, [] {});
  r.Home();
  TPlatine& b = r.Shown();
  TIOBauteil* c = r.Component();
  b.SelectAll(false);
  const QPoint e = r.Empty();
  QTest::mousePress(&r.View(), Qt::LeftButton, {}, e);
  QTest::mouseMove(&r.View(), r.At(*c) + QPoint(5, 5));
  QTest::mouseRelease(&r.View(), Qt::LeftButton, {}, r.At(*c) + QPoint(5, 5));
  EXPECT_TRUE(c->GetSelected() || b.AnySelected()) << "the frame selects";
  b.SelectAll(false);
  const int x = c->X;
  const QPoint p = r.At(*c);
  QTest::mousePress(&r.View(), Qt::LeftButton, {}, p);
  QTest::mouseMove(&r.View(), p + QPoint(60, 0));
  QTest::mouseMove(&r.View(), p + QPoint(120, 0));
  QTest::mouseRelease(&r.View(), Qt::LeftButton, {}, p + QPoint(120, 0));
  EXPECT_GT(c->X, x) << "the drag moves";
  int popups = 0;
  QTimer watch;
  watch.setInterval(15);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* m = QApplication::activePopupWidget()) {
      ++popups;
      m->close();
    }
  });
  watch.start();
  QTest::mouseClick(&r.View(), Qt::RightButton, {}, r.At(*c));
  // A loaded machine may take longer than the watch's period to paint the moved component;
  // wait for the popup, then a little longer for a second one that should not come.
  WaitFor([&] { return popups > 0; });
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(popups, 1) << "the right click opens the popup";
}

// The roads of the code that place on a board, which the running window offers no way to (the
// library is off during a run, Import macro... too): the library's macro and component entries
// and the macro import, at the mouse and where it was. Each asks the board, which takes nothing
// during a run: a macro read into it stayed there, stepped by nothing, and was saved after Esc.
TEST(BoardDuringRun, NoRoadThatPlacesOnABoardAddsDuringTheRun) {
  BoardRun r("board_during_run_place", "Macro_half_adder.prj");
  TMakro* m = r.Macro();
  ASSERT_NE(m, nullptr);
  r.w.Project().MakroOpen(*m);
  const std::string mak = files::FolderPart(r.project) + "half.mak";
  ASSERT_TRUE(r.w.Project().SaveProject(mak));
  TBibo& bibo = r.w.Bibo().Bibo();
  bibo.MakroPaths = {mak};
  bibo.LastMakro = 0;
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "slow");
    PlayDuringRun(
        r, fast,
        [&] {
          return std::vector<Case>{
              {"the library's macro entry", [&] { r.w.Bibo().BiboDropMakro(); }, nullptr},
              {"a macro imported to follow the mouse", [&] { r.w.Project().ImportMakro(mak, true, r.Shown()); }, nullptr},
              {"a macro imported where it was",
               [&] { r.w.Project().ImportMakro(mak, false, r.w.Project().MainPlatine()); }, nullptr},
              {"the library's component entry", [&] { r.w.Bibo().PlaceClass("TBTAnd"); }, nullptr},
          };
        },
        [] {});
  }
  EXPECT_TRUE(r.ui.Boxes.empty());
}
