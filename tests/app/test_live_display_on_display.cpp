// The live displays of a run as the screen shows them (ctest LiveDisplayOnDisplay: xvfb-run with
// a window manager): a shipped example opened in the main window, F9 in slow and in fast mode,
// the wire level display switched on before the start or during the run, on the main board and
// on a macro's tab opened before the start. The pixels are read back from the X server, not
// painted afresh for the test: what the run asked the view to paint is what is seen. Elsewhere
// (the offscreen platform of the other tests) the test is skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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
#include "panel/Frontplatte.h"
#include "panel/inputs/FP_Schalter.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

bool OnX11Display() { return QGuiApplication::platformName() == "xcb"; }

std::string CopyOfExample(const std::string& example, const std::string& folder) {
  const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/Examples/" + example);
  if (!bytes) return {};
  const std::string path = testfolders::Folder(folder) + example;
  return files::WriteAllAtomic(path, *bytes) ? path : std::string();
}

// F9 and Esc as the user presses them in the main window (the panel comes to the front at a
// start, and keys go to the window in front).
void PressInMainWindow(TForm1& w, Qt::Key key) {
  w.activateWindow();
  QElapsedTimer t;
  t.start();
  while (QApplication::activeWindow() != &w && t.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QTest::keyClick(&w, key);
}

// What the screen shows at one point of the board view: which of the live display's colours
// lie in the few pixels around it.
enum class Colour { Red, Lime };
bool Shows(const QImage& img, QPoint p, Colour c) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QPoint q = p + QPoint(dx, dy);
      if (!img.rect().contains(q)) continue;
      const QColor k = img.pixelColor(q);
      const bool red = k.red() > 180 && k.green() < 90 && k.blue() < 90;
      const bool lime = k.green() > 180 && k.red() < 90 && k.blue() < 90;
      if (c == Colour::Red ? red : lime) return true;
    }
  return false;
}

// One thing on the board whose colour follows a level of the run.
struct Probe {
  std::string what;
  TPoint board;                // where it is drawn, board units
  Colour colour;               // the colour it shows while its level is high
  std::function<bool()> high;  // the level the run has now, as the display computes it
  // What was seen: how often the screen came to show the run's level anew, and the longest
  // time from a change of the level (as the samples saw it) until the screen showed it.
  bool shown = false, seen = false;
  int follows = 0, wrongWhileOff = 0, levelChanges = 0;
  bool lastLevel = false;
  qint64 changedAt = -1, longestLag = 0;
};


// The segment (not a pin stub) that starts at a pin's free end.
TSegment* WireAt(TPlatine& b, const TBauteilPin& pin) {
  TSegment* best = nullptr;
  for (const auto& o : b.Objects()) {
    auto* s = dynamic_cast<TSegment*>(o.get());
    if (!s || s->IsPinStub()) continue;
    const bool touches = (s->P1.X == pin.X && s->P1.Y == pin.Y) || (s->P2.X == pin.X && s->P2.Y == pin.Y);
    const auto len = [](const TSegment* x) { return std::abs(x->P2.X - x->P1.X) + std::abs(x->P2.Y - x->P1.Y); };
    if (touches && (!best || len(s) > len(best))) best = s;
  }
  return best;
}

bool LeftSide(const TIOBauteil& c, bool isInput) { return isInput != c.Mirrored(); }

// The level line of an output pin (drawn from the pin's end into the body) and its status
// marker (on the body's edge), both following the output's value.
Probe PinLevelProbe(TIOBauteil& c, int output) {
  const TBauteilPin& p = c.Output(output);
  const int towardBody = LeftSide(c, false) ? 20 : -20;
  return {std::string(c.ClassName()) + " pin level", {p.X + towardBody, p.Y}, Colour::Red,
          [&c, output] { return c.Output(output).Val >= 2.5L; }};
}
Probe MarkerProbe(TIOBauteil& c, int output) {
  const TBauteilPin& p = c.Output(output);
  const int edge = LeftSide(c, false) ? c.Body.Left : c.Body.Right;
  return {std::string(c.ClassName()) + " status marker", {edge, p.Y}, Colour::Lime,
          [&c, output] { return c.Output(output).Val >= 2.5L; }};
}
Probe WireProbe(TSegment& s) {
  return {"wire", {(s.P1.X + s.P2.X) / 2, (s.P1.Y + s.P2.Y) / 2}, Colour::Red,
          [&s] { return !s.Driver || s.Driver->Val >= 2.5L; }};
}

template <class T>
T* First(TPlatine& b, const std::string& cls) {
  for (const auto& o : b.Objects())
    if (o->ClassName() == cls) return dynamic_cast<T*>(o.get());
  return nullptr;
}

struct LiveRun {
  ui::ScopedScriptedUi ui;
  TForm1 w{false};

  explicit LiveRun(const std::string& example) {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = 1;
    const std::string folder = "live_display_" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
    ShowMainWindow(w, testfolders::Folder(folder), 1000, 700);
    devnotes::SetShower(nullptr);
    // The pointer away from the board: a hover hint over it would hide what is looked at.
    QCursor::setPos(1590, 990);
    const std::string project = CopyOfExample(example, folder);
    EXPECT_FALSE(project.empty()) << example;
    EXPECT_TRUE(w.Project().OpenProject(project));
  }
  ~LiveRun() {
    if (RunIsOn()) w.Action("KeyStop")->trigger();
    if (w.Button("SB_HILO")->isChecked()) w.Button("SB_HILO")->click();
    if (w.Button("SB_Status")->isChecked()) w.Button("SB_Status")->click();
    w.SetFastMode(true);
    LanguageIndex = 0;
  }
  TBoardView& View() { return w.BoardView(); }

  // The board view's pixels as the X server has them now.
  QImage Screen() {
    TBoardView& v = View();
    QWidget* vp = w.ScrollBox1()->viewport();
    const QPoint origin = vp->mapToGlobal(QPoint(0, 0));
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage img =
        screen->grabWindow(0, origin.x(), origin.y(), vp->width(), vp->height()).toImage();
    (void)v;
    return img;
  }
  // A board point in the viewport's pixels (the image's).
  QPoint InViewport(TPoint board) {
    const TPoint d = View().Board()->ToDevice(board);
    return View().mapTo(w.ScrollBox1()->viewport(), QPoint(d.X, d.Y));
  }
  // The panel window comes up at a start: kept beside the main window, not over the board.
  void PanelAside() {
    QWidget& panel = w.PanelView();
    if (panel.isVisible() && panel.frameGeometry().intersects(w.frameGeometry())) panel.move(1040, 0);
  }
};

struct Case {
  std::string name;
  bool fast;
  bool lineBefore;  // else switched on during the run
  bool status;
};

// Samples the screen while the run steps, one sample per timer event (a fast run serves the
// window only from its loop), until every probe has followed its level both ways twice or the
// bound against a hang has passed. `nudge` is called between samples: a board whose levels
// change only when the user acts gets its switch clicked there.
void Watch(LiveRun& r, const Case& c, std::vector<Probe>& probes, const std::function<void(int)>& nudge) {
  r.w.SetFastMode(c.fast);
  if (c.lineBefore) r.w.Button("SB_HILO")->click();
  if (c.status) r.w.Button("SB_Status")->click();
  bool done = false, switched = c.lineBefore;
  int samples = 0, levelChangesWhileOff = 0;
  bool lastWireLevel = false;
  QElapsedTimer since;
  since.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &r.w, [&] {
    if (done) return;
    if (since.elapsed() > 90000) {
      done = true;
      PressInMainWindow(r.w, Qt::Key_Escape);
      return;
    }
    if (RunPhase() != TRunPhase::Stepping) return;
    r.PanelAside();
    ++samples;
    const QImage img = r.Screen();
    const qint64 now = since.elapsed();
    for (Probe& p : probes) {
      const bool level = p.high();
      const bool shown = Shows(img, r.InViewport(p.board), p.colour);
      if (samples > 1 && level != p.lastLevel) ++p.levelChanges;
      p.lastLevel = level;
      if (!switched && p.colour == Colour::Red) {
        // Off: the wires and pins stay black whatever their level.
        if (shown) ++p.wrongWhileOff;
        if (&p == &probes.front()) {
          if (samples > 1 && level != lastWireLevel) ++levelChangesWhileOff;
          lastWireLevel = level;
        }
        continue;
      }
      if (p.changedAt < 0 && level != p.shown) p.changedAt = now;
      if (shown != p.shown || !p.seen) {
        if (shown == level && p.seen) {
          ++p.follows;
          if (p.changedAt >= 0) p.longestLag = std::max(p.longestLag, now - p.changedAt);
        }
        p.shown = shown;
        p.seen = true;
        p.changedAt = -1;
      }
    }
    if (!switched && levelChangesWhileOff >= 1) {
      // The user switches the display on while the run goes on.
      r.w.Button("SB_HILO")->click();
      switched = true;
    }
    if (nudge) nudge(samples);
    if (switched && std::all_of(probes.begin(), probes.end(), [](const Probe& p) { return p.follows >= 2; })) {
      done = true;
      PressInMainWindow(r.w, Qt::Key_Escape);
    }
  });
  poll.start(15);
  PressInMainWindow(r.w, Qt::Key_F9);
  while (!done && since.elapsed() < 100000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  poll.stop();
  if (RunIsOn()) PressInMainWindow(r.w, Qt::Key_Escape);
  EXPECT_TRUE(done);
  EXPECT_FALSE(RunIsOn());
  EXPECT_TRUE(switched) << "the run's levels changed while the display was off";
  for (const Probe& p : probes) {
    // The screen came to show the run's level anew, red (or lime) while high. How often depends
    // on how often the run changed it (a slow run on a loaded machine changes its clock rarely).
    EXPECT_GE(p.follows, 1) << p.what << ": the screen followed the run's level";
    EXPECT_EQ(p.wrongWhileOff, 0) << p.what << ": drawn red while the display was off";
    std::printf("[ live display ] %s, %s: %s followed %d times (the level changed %d times), longest lag %lld ms\n",
                c.name.c_str(), c.fast ? "fast" : "slow", p.what.c_str(), p.follows, p.levelChanges,
                static_cast<long long>(p.longestLag));
  }
}

std::vector<Case> Cases() {
  return {
      {"line display on before F9", false, true, false},
      {"line display on before F9", true, true, false},
      {"line display switched on during the run", false, false, false},
      {"line display switched on during the run, status display on", true, false, true},
  };
}

}  // namespace

// The clock's wire, its output's level line and status marker on the main board of the clock
// counter example.
TEST(LiveDisplayOnDisplay, TheMainBoardFollowsTheRun) {
  if (!OnX11Display()) GTEST_SKIP() << "needs an X11 display";
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name + (c.fast ? ", fast" : ", slow"));
    LiveRun r("02_Clock_counter.prj");
    TPlatine& b = r.w.Project().MainPlatine();
    auto* clock = First<TIOBauteil>(b, "TBTTaktgeber");
    ASSERT_TRUE(clock);
    TSegment* wire = WireAt(b, clock->Output(0));
    ASSERT_TRUE(wire);
    r.View().ZoomObjects();
    std::vector<Probe> probes = {WireProbe(*wire), PinLevelProbe(*clock, 0)};
    if (c.status) probes.push_back(MarkerProbe(*clock, 0));
    Watch(r, c, probes, nullptr);
    if (HasFailure()) break;
  }
}

// The half adder macro's tab, opened before the start: its input wire, the XOR's output level
// line and marker follow the switch the user clicks on the panel.
TEST(LiveDisplayOnDisplay, AMacrosOpenTabFollowsTheRun) {
  if (!OnX11Display()) GTEST_SKIP() << "needs an X11 display";
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name + (c.fast ? ", fast" : ", slow"));
    LiveRun r("Macro_half_adder.prj");
    TPlatine& main = r.w.Project().MainPlatine();
    TMakro* m = First<TMakro>(main, "TMakro");
    ASSERT_TRUE(m && m->InnerBoard());
    auto* a = First<TIOBauteil>(main, "TBTSchalter");
    ASSERT_TRUE(a);
    auto* sw = qobject_cast<TSchalter*>(a->FPElement);
    ASSERT_TRUE(sw);
    // Opened as the popup's "Edit macro" opens it.
    main.SelectAll(false);
    main.Select(m, true);
    r.View().EditMakro();
    TPlatine& inner = *m->InnerBoard();
    ASSERT_EQ(r.View().Board(), &inner);
    inner.SelectAll(false);
    auto* xr = First<TIOBauteil>(inner, "TBTExor");
    ASSERT_TRUE(xr);
    // The macro's first pin (A): the top left pin component of the inner board.
    TIOBauteil* pinA = nullptr;
    for (const auto& o : inner.Objects())
      if (auto* p = dynamic_cast<TIOBauteil*>(o.get()); p && std::string(o->ClassName()) == "TBTPin")
        if (!pinA || p->Y < pinA->Y || (p->Y == pinA->Y && p->X < pinA->X)) pinA = p;
    ASSERT_TRUE(pinA);
    TSegment* wire = WireAt(inner, pinA->Input(0));
    ASSERT_TRUE(wire);
    r.View().ZoomObjects();
    std::vector<Probe> probes = {WireProbe(*wire), PinLevelProbe(*xr, 0)};
    if (c.status) probes.push_back(MarkerProbe(*xr, 0));
    // A click on switch A every few samples once the screen has caught up with the last one.
    int lastClick = 0;
    auto click = [&](int sample) {
      if (sample - lastClick < 8) return;
      for (const Probe& p : probes)
        if (p.seen && p.shown != p.high() && r.w.Button("SB_HILO")->isChecked()) return;
      lastClick = sample;
      const QPoint centre = sw->rect().center();
      QWidget* target = sw->childAt(centre) ? sw->childAt(centre) : sw;
      QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(sw, centre));
    };
    Watch(r, c, probes, click);
    if (HasFailure()) break;
  }
}

// What the displays cost a fast run: the step rate of the same run with the displays off, with
// the line display and with both. Printed, not judged (the rates of a shared machine vary).
TEST(LiveDisplayOnDisplay, StepRatesWithTheDisplaysOffAndOn) {
  if (!OnX11Display()) GTEST_SKIP() << "needs an X11 display";
  struct Setting {
    const char* name;
    bool line, status;
  } settings[] = {{"displays off", false, false}, {"line display on", true, false}, {"both displays on", true, true}};
  for (const Setting& s : settings) {
    LiveRun r("02_Clock_counter.prj");
    r.View().ZoomObjects();
    r.w.SetFastMode(true);
    if (s.line) r.w.Button("SB_HILO")->click();
    if (s.status) r.w.Button("SB_Status")->click();
    // The rate of the run's third second: the first is 0, the second may hold the start's work.
    std::vector<int> rates;
    int lastRate = -1;
    bool done = false;
    QElapsedTimer since;
    since.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &r.w, [&] {
      if (done || RunPhase() != TRunPhase::Stepping) return;
      r.PanelAside();
      if (StepRate != lastRate && StepRate > 0) rates.push_back(StepRate);
      lastRate = StepRate;
      if (rates.size() >= 3 || since.elapsed() > 90000) {
        done = true;
        PressInMainWindow(r.w, Qt::Key_Escape);
      }
    });
    poll.start(50);
    PressInMainWindow(r.w, Qt::Key_F9);
    while (!done && since.elapsed() < 100000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GE(rates.size(), 3u) << s.name;
    std::printf("[ step rate ] fast run, %s: %d steps/s\n", s.name, rates.back());
  }
}
