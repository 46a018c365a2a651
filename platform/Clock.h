#pragma once
// Monotonic time for the run: the performance counter and the millisecond tick. Tests install
// a fake source so that time-based components can be driven step by step.
#include <cstdint>

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  // Counts of the performance counter and its frequency (counts per second).
  virtual std::int64_t Counter() = 0;
  virtual std::int64_t Frequency() = 0;
};

// The process-wide clock; the steady system clock unless a test replaced it.
ClockSource& Clock();
// Installs a replacement (nullptr restores the system clock). The caller keeps ownership.
void SetClockSource(ClockSource* source);

std::int64_t PerformanceCounter();
std::int64_t PerformanceFrequency();
// Milliseconds since an arbitrary start, wrapping at 2^32 like the system's tick count.
std::uint32_t TickCount();

// A clock that moves only when told: for tests and benchmarks.
class FakeClock : public ClockSource {
 public:
  explicit FakeClock(std::int64_t frequency = 1000000) : freq_(frequency) {}
  std::int64_t Counter() override { return now_; }
  std::int64_t Frequency() override { return freq_; }
  void Advance(std::int64_t counts) { now_ += counts; }
  void AdvanceMs(double ms) { now_ += static_cast<std::int64_t>(ms * freq_ / 1000.0); }
  void Set(std::int64_t counts) { now_ = counts; }

 private:
  std::int64_t now_ = 0;
  std::int64_t freq_;
};

// The local date and time of day, for components that show the calendar. It is a source of its
// own beside the monotonic counter, so tests can set a date without moving run time.
struct WallTime {
  int Year = 1899, Month = 12, Day = 30;  // Month 1..12, Day 1..31
  int DayOfWeek = 0;                      // 0 Sunday .. 6 Saturday
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};

class WallClockSource {
 public:
  virtual ~WallClockSource() = default;
  virtual WallTime Now() = 0;
};

// The local time of the system clock unless a test replaced it.
WallTime WallNow();
// Installs a replacement (nullptr restores the system clock). The caller keeps ownership.
void SetWallClockSource(WallClockSource* source);
// Day of the week (0 Sunday) of a date of the proleptic Gregorian calendar.
int WeekDay(int year, int month, int day);

// A wall clock standing at the time it was set to, for the lifetime of the object.
class ScopedFakeWallClock : public WallClockSource {
 public:
  explicit ScopedFakeWallClock(WallTime t) : t_(t) { SetWallClockSource(this); }
  ~ScopedFakeWallClock() override { SetWallClockSource(nullptr); }
  WallTime Now() override { return t_; }
  void Set(WallTime t) { t_ = t; }

 private:
  WallTime t_;
};

// Installs a FakeClock for the lifetime of the object.
class ScopedFakeClock : public FakeClock {
 public:
  explicit ScopedFakeClock(std::int64_t frequency = 1000000) : FakeClock(frequency) { SetClockSource(this); }
  ~ScopedFakeClock() override { SetClockSource(nullptr); }
};
