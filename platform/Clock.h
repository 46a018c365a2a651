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

// Installs a FakeClock for the lifetime of the object.
class ScopedFakeClock : public FakeClock {
 public:
  explicit ScopedFakeClock(std::int64_t frequency = 1000000) : FakeClock(frequency) { SetClockSource(this); }
  ~ScopedFakeClock() override { SetClockSource(nullptr); }
};
