#pragma once
// Components, fakes and builders for the run tests: a settable or counting source, a probe that
// records what its input read, a counter that keeps its count in the run-time value file, a
// hardware component whose transfer waits, and a message queue, timers and a view that record
// what the run asked of them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "core/BT_Makro.h"
#include "core/GrundBT.h"
#include "core/RunControl.h"
#include "core/RunSeams.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

// What happened in which order, across components and fakes.
inline std::vector<std::string>& RunLog() {
  static std::vector<std::string> log;
  return log;
}

class TRunSource : public TGrundBT {
  KEL_CLASS(TRunSource)

 public:
  TRunSource() {
    SetOutputCount(1);
    Prefix = "SRC";
  }
  void Calculate() override {
    if (Counting) Out += 1;
    if (Digital)
      SetOutputBool(0, Out >= 2.5L);
    else
      SetOutputValue(0, Out);
  }
  Value Out = 0;
  bool Counting = false;
  bool Digital = false;
};

class TRunProbe : public TGrundBT {
  KEL_CLASS(TRunProbe)

 public:
  TRunProbe() {
    SetInputCount(1);
    Prefix = "PRB";
  }
  void Calculate() override {
    Seen.push_back(GetInputValue(0));
    High.push_back(GetInputBool(0));
  }
  void SimStart() override {
    Seen.clear();
    High.clear();
  }
  std::vector<Value> Seen;
  std::vector<bool> High;
};

// Counts its steps; the count survives between runs in the run-time value file.
class TRunCounter : public TGrundBT {
  KEL_CLASS(TRunCounter)

 public:
  TRunCounter() {
    SetOutputCount(1);
    Prefix = "CNT";
    Ticked = true;
  }
  void Calculate() override {
    ++Count;
    SetOutputValue(0, Count);
  }
  void TimerTick() override { ++Ticks; }
  void SimPrepare() override { RunLog().push_back("prepare " + Name()); }
  void SimStart() override {
    Count = 0;
    RunLog().push_back("start " + Name());
  }
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override {
    ini.WriteInteger(section + "." + ShownName(), "State", Count);
    RunLog().push_back("save " + section + "." + ShownName());
  }
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override {
    Count = ini.ReadInteger(section + "." + ShownName(), "State", Count);
    RunLog().push_back("load " + section + "." + ShownName());
  }
  std::string Name() const { return Board ? Board->BoardName() + "." + ShownName() : ShownName(); }
  int Count = 0;
  int Ticks = 0;
};

// A hardware interface with one port; the component's transfer waits on the port.
class FakePort : public TWaitPort {};
class FakeInterface : public TWaitInterface {
 public:
  std::vector<TWaitPort*> WaitPorts() override { return {&Port}; }
  void SimPrepare() override { ++Prepared; }
  FakePort Port;
  int Prepared = 0;
};

class TRunHardware : public TGrundBT, public THardwareComponent {
  KEL_CLASS(TRunHardware)

 public:
  TRunHardware() {
    SetOutputCount(1);
    Prefix = "HW";
  }
  TWaitInterface* HardwareInterface() override { return &Itf; }
  void Calculate() override {
    ++Calls;
    ++depth_;
    if (depth_ > MaxDepth) MaxDepth = depth_;
    Itf.Port.Wait(WaitMs);
    --depth_;
  }
  FakeInterface Itf;
  double WaitMs = 3.0;
  int Calls = 0;
  int MaxDepth = 0;

 private:
  int depth_ = 0;
};

// The GUI's message queue: counts passes, remembers whether user input was kept out, runs a
// scripted action on a chosen pass, and lets a fake clock run on during sleeps.
class FakePlatform : public TRunPlatform {
 public:
  // Slow mode: waits sleep, and the sleeps move the fake clock.
  FakePlatform() : fast_(FastMode) {
    SetRunPlatform(this);
    FastMode = false;
  }
  ~FakePlatform() override {
    SetRunPlatform(nullptr);
    FastMode = fast_;
  }
  void ProcessMessages(bool excludeUserInput) override {
    ++Passes;
    if (excludeUserInput) {
      ++GuardedPasses;
      if (OnGuardedPass) OnGuardedPass(GuardedPasses);
    } else {
      ++OpenPasses;
      if (OnPass) OnPass(OpenPasses);
    }
  }
  void Sleep(int ms) override {
    ++Sleeps;
    if (Clock) Clock->AdvanceMs(ms);
  }
  int Passes = 0, GuardedPasses = 0, OpenPasses = 0, Sleeps = 0;
  std::function<void(int)> OnPass;         // with the number of the open pass
  std::function<void(int)> OnGuardedPass;  // with the number of the pass without user input
  FakeClock* Clock = nullptr;

 private:
  bool fast_;
};

class FakeTimer : public TRunTimer {
 public:
  void SetEnabled(bool on) override { On = on; }
  bool Enabled() const override { return On; }
  bool On = false;
};

class FakeView : public TRunView {
 public:
  void PaintObject(TBauteil&) override { ++Painted; }
  void Update() override { ++Updates; }
  void DrawPinLevels(TIOBauteil&) override { ++PinLevels; }
  void DrawStatus(TIOBauteil&) override { ++Status; }
  int Painted = 0, Updates = 0, PinLevels = 0, Status = 0;
};

// A plain segment between two pin ends. Nets join at segment ends only, so a straight segment
// between the two ends is a wire whatever its slope.
inline TSegment& Link(TPlatine& b, const TBauteilPin& from, const TBauteilPin& to) {
  auto s = std::make_unique<TSegment>(End(from), End(to));
  auto& seg = static_cast<TSegment&>(b.AddBauteil(std::move(s)));
  seg.Selected = false;
  return seg;
}

// A macro with `inputs` + `outputs` macro pin components on an empty inner board; the test
// wires the inside. Placed on `outer` at (x, y).
inline TMakro& AddMakro(TPlatine& outer, int x, int y, int inputs, int outputs) {
  auto m = std::make_unique<TMakro>();
  m->SetInnerBoard(std::make_unique<TPlatine>());
  TPlatine& in = *m->InnerBoard();
  for (int k = 0; k < inputs + outputs; ++k) Place<TBTPin>(in, 200, 400 + 200 * k);
  m->SetPinCount(in.CountMakroPins());
  m->MoveBy({x - m->X, y - m->Y});
  auto& ref = static_cast<TMakro&>(outer.AddBauteil(std::move(m)));
  outer.SelectAll(false);
  return ref;
}

inline TBTPin& MakroPin(TMakro& m, int number) { return *m.InnerBoard()->FindMakroPin(number); }
