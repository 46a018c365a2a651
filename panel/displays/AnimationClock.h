#pragma once
// The timers of the bars and meters. A panel may carry dozens of bar graphs and meters, each
// with an attack, a decay or an inertia timer that runs all the time, in design and run mode.
// They all share one system timer: every TAnimationTimer keeps its own interval and due time,
// and the shared timer, running at the shortest interval in use, calls each one that is due.
#include <cstdint>
#include <functional>

class TAnimationTimer {
 public:
  explicit TAnimationTimer(std::function<void()> onTick);
  ~TAnimationTimer();
  TAnimationTimer(const TAnimationTimer&) = delete;
  TAnimationTimer& operator=(const TAnimationTimer&) = delete;

  // Milliseconds between ticks; 0 stops the timer.
  void SetInterval(int ms);
  int Interval() const { return interval_; }
  // The tick handler; a timer without one does nothing when due.
  std::function<void()> OnTick;

  // Calls every running timer whose interval has passed since its last tick (by the platform
  // clock, so a fake clock drives them in tests). The shared system timer calls this.
  static void DispatchDue();
  // How many timers exist and how many system timers serve them (0 or 1).
  static int TimerCount();
  static int SystemTimerCount();
  // The interval the shared system timer runs at; 0 while it is stopped.
  static int SystemInterval();

 private:
  friend struct TAnimationClock;
  int interval_ = 0;
  std::int64_t due_ = 0;  // in milliseconds of the platform clock
};
