#pragma once
// Circuits on a real board for the run tests: components placed by class name, wires between
// pin ends, a level source, and a run controller in slow mode whose run-time values go to a
// real "<project>_Default.set" in a fresh folder.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GrundBT.h"
#include "core/Registry.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "platform/Files.h"

// Writes Level on its outputs in every step (Value; 5 is high).
class TLevelSource : public TGrundBT {
  KEL_CLASS(TLevelSource)

 public:
  explicit TLevelSource(int outputs = 1) {
    SetOutputCount(outputs);
    Prefix = "SRC";
    Levels.assign(static_cast<std::size_t>(outputs), 0.0L);
  }
  void Calculate() override {
    for (int i = 0; i < OutputCount(); ++i) SetOutputValue(i, Levels[static_cast<std::size_t>(i)]);
  }
  void Set(int i, bool high) { Levels[static_cast<std::size_t>(i)] = high ? 5.0L : 0.0L; }
  std::vector<Value> Levels;
};

template <class T = TIOBauteil>
T& PlaceClass(TPlatine& b, const std::string& cls, int x, int y) {
  std::unique_ptr<TBauteil> o = CreateBauteil(cls);
  o->MoveBy({x - o->X, y - o->Y});
  T& ref = dynamic_cast<T&>(b.AddBauteil(std::move(o)));
  b.SelectAll(false);
  return ref;
}

inline TLevelSource& PlaceSource(TPlatine& b, int outputs, int x, int y) {
  auto o = std::make_unique<TLevelSource>(outputs);
  o->MoveBy({x - o->X, y - o->Y});
  auto& ref = static_cast<TLevelSource&>(b.AddBauteil(std::move(o)));
  b.SelectAll(false);
  return ref;
}

// A straight segment between two pin ends; nets join at segment ends only.
inline void Link(TPlatine& b, const TBauteilPin& from, const TBauteilPin& to) {
  b.AddBauteil(std::make_unique<TSegment>(TPoint{from.X, from.Y}, TPoint{to.X, to.Y}));
  b.SelectAll(false);
}

struct NetTimer : TRunTimer {
  void SetEnabled(bool on) override { On = on; }
  bool Enabled() const override { return On; }
  bool On = false;
};

struct NetHost : TRunHost {
  std::string Project;
  std::string ProjectFile() const override { return Project; }
};

// The main board "MAIN" under a run controller in slow mode: one step per 1 ms event.
class NetRun {
 public:
  NetRun() {
    std::string tmpl = files::TempDir() + "netXXXXXX";
    char* d = mkdtemp(tmpl.data());
    dir_ = d ? d : "";
    host.Project = dir_ + "/Schaltung.prj";
    main.SetBoardName("MAIN");
    FastMode = false;
  }
  ~NetRun() {
    if (Running) ctl.StopSimulation();
    FastMode = true;
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  void Start() { ctl.StartSimulation(); }
  void Stop() { ctl.StopSimulation(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) ctl.SimTimerTimer();
  }
  void Tick() { ctl.TickTimerTimer(); }
  std::string ValueFile() const { return TRunController::DefaultSetFile(host.Project, ""); }

  TPlatine main;
  NetTimer tick, sim;
  NetHost host;
  TRunController ctl{main, tick, sim, host};

 private:
  std::string dir_;
};
