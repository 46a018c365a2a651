#pragma once
// Boards with hardware components for the hardware tests: placing, wiring, a settable source,
// a probe, and a message queue whose sleeps move a fake clock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GrundBT.h"
#include "core/RunControl.h"
#include "core/RunSeams.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "platform/Clock.h"

template <class T>
T& Place(TPlatine& b, int x, int y, std::unique_ptr<T> o = std::make_unique<T>()) {
  o->MoveBy({x - o->X, y - o->Y});
  T& ref = static_cast<T&>(b.AddBauteil(std::move(o)));
  b.SelectAll(false);
  return ref;
}

inline TSegment& Link(TPlatine& b, const TBauteilPin& from, const TBauteilPin& to) {
  auto s = std::make_unique<TSegment>(TPoint{from.X, from.Y}, TPoint{to.X, to.Y});
  auto& seg = static_cast<TSegment&>(b.AddBauteil(std::move(s)));
  seg.Selected = false;
  return seg;
}

class THwSource : public TGrundBT {
  KEL_CLASS(THwSource)
 public:
  THwSource() {
    SetOutputCount(1);
    Prefix = "SRC";
  }
  void Calculate() override {
    if (!Text.empty())
      SetOutputString(0, Text);
    else
      SetOutputValue(0, Out);
  }
  Value Out = 0;
  std::string Text;
};

class THwProbe : public TGrundBT {
  KEL_CLASS(THwProbe)
 public:
  THwProbe() {
    SetInputCount(1);
    Prefix = "PRB";
  }
  void Calculate() override {
    Seen = GetInputValue(0);
    Text = GetInputString(0);
    ++Steps;
  }
  Value Seen = 0;
  std::string Text;
  int Steps = 0;
};

// The GUI's queue: counts passes and sleeps; a sleep moves the fake clock on.
class FakeRunPlatform : public TRunPlatform {
 public:
  explicit FakeRunPlatform(FakeClock& c) : clock_(c) { SetRunPlatform(this); }
  ~FakeRunPlatform() override { SetRunPlatform(nullptr); }
  void ProcessMessages(bool) override {
    ++Passes;
    if (OnPass) OnPass();
  }
  void Sleep(int ms) override {
    ++Sleeps;
    clock_.AdvanceMs(ms);
  }
  int Passes = 0, Sleeps = 0;
  std::function<void()> OnPass;

 private:
  FakeClock& clock_;
};

// A clock that moves 1 ms whenever it is read: a wait that never sleeps still ends.
class ScopedTickingClock : public ClockSource {
 public:
  ScopedTickingClock() { SetClockSource(this); }
  ~ScopedTickingClock() override { SetClockSource(nullptr); }
  std::int64_t Counter() override { return now_ += 1000; }
  std::int64_t Frequency() override { return 1000000; }

 private:
  std::int64_t now_ = 0;
};

struct FastModeScope {
  explicit FastModeScope(bool on) : old(FastMode) { FastMode = on; }
  ~FastModeScope() { FastMode = old; }
  bool old;
};
