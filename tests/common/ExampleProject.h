#pragma once
// What the tests of the example projects share: finding a component or its panel element by
// the name the board shows, saving a project for the examples folder, reading a shipped example
// and opening a copy of it, pictures of the panel, and a run of the project on a fake clock.
//
// Header only, so that every test program that knows the panel (test_panel, test_app,
// test_strings) can use it without the test support library linking the panel.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <optional>
#include <string>

#include "components/analog/Functions.h"
#include "core/RunControl.h"
#include "core/Stream.h"
#include "panel/ProjectRig.h"
#include "panel/ProjectRunHost.h"
#include "panel/RenderUtil.h"
#include "panel/displays/FP_PanelLED.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace example {

// A run timer that only remembers its switch: the tests tick and step the board themselves.
struct FakeTimer : TRunTimer {
  void SetEnabled(bool on) override { enabled = on; }
  bool Enabled() const override { return enabled; }
  bool enabled = false;
};

template <class T = TIOBauteil>
T* Find(TPlatine& b, const std::string& shownName) {
  for (const auto& o : b.Objects())
    if (auto* c = dynamic_cast<T*>(o.get()); c && c->ShownName() == shownName) return c;
  return nullptr;
}

template <class E>
E* ElementOf(TPlatine& b, const std::string& shownName) {
  auto* c = Find<TIOBauteil>(b, shownName);
  return c ? qobject_cast<E*>(c->FPElement) : nullptr;
}

// A fixed value component dropped at (x, y).
inline TIOBauteil& Fixed(ProjectRig& rig, TPlatine& b, Value v, int x, int y) {
  auto& f = static_cast<TBTFest&>(rig.Drop(b, "TBTFest", x, y));
  f.Wert = v;
  return f;
}

// The byte on eight panel LEDs named LED<firstLed> .. LED<firstLed + 7>, the first one bit 0; a
// missing LED counts as dark.
inline int LedByte(TPlatine& b, int firstLed = 1) {
  int v = 0;
  for (int k = 0; k < 8; ++k) {
    auto* led = ElementOf<TPLED>(b, "LED" + std::to_string(firstLed + k));
    if (led && led->Eingeschaltet()) v |= 1 << k;
  }
  return v;
}

// Components stacked in bands of their own from the top down, so that no two pins of different
// components share a height; each wire's vertical leg at the x its lane hands out, the lane
// moving on by its step, so that no two legs lie on each other.
struct Bands {
  struct Lane {
    int x;
    int step;
  };
  ProjectRig& rig;
  TPlatine& b;
  int nextY = 100;
  TIOBauteil& Place(const std::string& cls, int x) {
    TIOBauteil& c = rig.Drop(b, cls, x, nextY);
    nextY = c.Body.Bottom + 160;
    return c;
  }
  void Wire(const TBauteilPin& from, const TBauteilPin& to, Lane& lane) {
    rig.Connect(b, from, to, lane.x);
    lane.x += lane.step;
  }
};

// KEL_EXAMPLES_OUT=<folder>: the shipped examples are made by saving the project there. True
// when it is not set.
inline bool SaveExample(TProject& project, const std::string& name) {
  const char* out = std::getenv("KEL_EXAMPLES_OUT");
  return !out || !*out || project.SaveProject(std::string(out) + "/" + name);
}
inline bool SaveExample(ProjectRig& rig, const std::string& name) { return SaveExample(rig.project, name); }

// The examples folder of the source tree, ending in "/" (the build names the tree, so a build
// folder anywhere finds it).
inline std::string ExamplesDir(const std::string& /*name*/) { return std::string(KEL_SOURCE_DIR) + "/examples/"; }

// The bytes of examples/<name>; nothing when the file is missing, which the caller reports as
// a failure: a shipped example that is gone is a fault, not a reason to skip.
inline std::optional<ByteBuffer> ReadShippedExample(const std::string& name) {
  return files::ReadAll(ExamplesDir(name) + name);
}

// A copy in the rig's folder, opened: the run's value and data files land beside it, not in
// the source tree.
inline bool OpenCopy(ProjectRig& rig, const std::string& name, const ByteBuffer& bytes) {
  return files::WriteAllAtomic(rig.dir + name, bytes) && rig.project.OpenProject(rig.dir + name);
}
inline bool OpenShippedCopy(ProjectRig& rig, const std::string& name) {
  const auto bytes = ReadShippedExample(name);
  return bytes && OpenCopy(rig, name, *bytes);
}

// With KEL_RENDER_DIR set, the widget as a picture for a person to look at; under xvfb-run with
// QT_QPA_PLATFORM=xcb the screen as well, with the windows around it.
inline void Snapshot(QWidget& w, const std::string& name) {
  QApplication::processEvents();
  SaveRender(w.grab().toImage(), name);
  const char* dir = std::getenv("KEL_RENDER_DIR");
  if (dir && *dir && QGuiApplication::platformName() == "xcb" && QGuiApplication::primaryScreen())
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(std::string(dir) + "/screen_" + name + ".png"));
}

// The project's main board run in slow mode on a fake clock, started at once; a run still going
// at the end is stopped, so that a failed assertion leaves no run behind for the next test.
struct ExampleRun {
  explicit ExampleRun(ProjectRig& rig) : board(rig.project.MainPlatine()), host(rig.project, rig.panel), ctl(board, tick, sim, host) {
    FastMode = false;
    ctl.StartSimulation();
  }
  ~ExampleRun() {
    if (Running) ctl.StopSimulation();
  }
  ExampleRun(const ExampleRun&) = delete;
  ExampleRun& operator=(const ExampleRun&) = delete;

  void Start() { ctl.StartSimulation(); }
  void Stop() { ctl.StopSimulation(); }
  // n board steps, the clock moving on by ms after each.
  void Steps(int n, double ms = 10) {
    for (int i = 0; i < n; ++i, time.AdvanceMs(ms)) board.Step();
  }
  // One period of a clock that toggles at every tick: two ticks, three 1 ms steps after each.
  void Period() {
    for (int h = 0; h < 2; ++h) {
      board.Tick();
      Steps(3, 1);
    }
  }

  TPlatine& board;
  ScopedFakeClock time;
  FakeTimer tick, sim;
  TProjectRunHost host;
  TRunController ctl;
};

}  // namespace example
