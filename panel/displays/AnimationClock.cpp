#include "panel/displays/AnimationClock.h"

#include <QTimer>
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/Clock.h"

namespace {
std::int64_t NowMs() {
  const std::int64_t f = PerformanceFrequency();
  return f > 0 ? PerformanceCounter() * 1000 / f : 0;
}
}  // namespace

struct TAnimationClock {
  std::vector<TAnimationTimer*> timers;
  std::unordered_set<TAnimationTimer*> live;
  QTimer* system = nullptr;
  bool dispatching = false;

  static TAnimationClock& Get() {
    static TAnimationClock clock;
    return clock;
  }

  // The system timer runs at the shortest interval in use and stops when none runs.
  void Retune() {
    int shortest = 0;
    for (TAnimationTimer* t : timers)
      if (t->interval_ > 0 && (shortest == 0 || t->interval_ < shortest)) shortest = t->interval_;
    if (shortest == 0) {
      if (system) system->stop();
      if (timers.empty() && system && !dispatching) {
        delete system;
        system = nullptr;
      }
      return;
    }
    if (!system) {
      system = new QTimer;
      system->setTimerType(Qt::PreciseTimer);
      QObject::connect(system, &QTimer::timeout, [] { TAnimationTimer::DispatchDue(); });
    }
    if (system->interval() != shortest || !system->isActive()) system->start(shortest);
  }
};

TAnimationTimer::TAnimationTimer(std::function<void()> onTick) : OnTick(std::move(onTick)) {
  TAnimationClock& c = TAnimationClock::Get();
  c.timers.push_back(this);
  c.live.insert(this);
}

TAnimationTimer::~TAnimationTimer() {
  TAnimationClock& c = TAnimationClock::Get();
  c.live.erase(this);
  c.timers.erase(std::remove(c.timers.begin(), c.timers.end(), this), c.timers.end());
  c.Retune();
}

void TAnimationTimer::SetInterval(int ms) {
  ms = std::max(ms, 0);
  if (ms == interval_) return;
  interval_ = ms;
  due_ = NowMs() + ms;
  TAnimationClock::Get().Retune();
}

void TAnimationTimer::DispatchDue() {
  TAnimationClock& c = TAnimationClock::Get();
  if (c.dispatching) return;
  c.dispatching = true;
  const std::int64_t now = NowMs();
  // A handler may free other timers (an element deleted from its tick); each is checked
  // before it is called.
  const std::vector<TAnimationTimer*> due = c.timers;
  for (TAnimationTimer* t : due) {
    if (!c.live.count(t) || t->interval_ <= 0) continue;
    // A due time more than one interval ahead means the clock went back (another clock
    // source was installed): the timer starts over from now.
    if (t->due_ - now > t->interval_) t->due_ = now;
    if (now < t->due_) continue;
    t->due_ = now + t->interval_;
    if (t->OnTick) t->OnTick();
  }
  c.dispatching = false;
  if (c.timers.empty()) c.Retune();
}

int TAnimationTimer::TimerCount() { return static_cast<int>(TAnimationClock::Get().timers.size()); }
int TAnimationTimer::SystemTimerCount() { return TAnimationClock::Get().system ? 1 : 0; }
int TAnimationTimer::SystemInterval() {
  QTimer* s = TAnimationClock::Get().system;
  return s && s->isActive() ? s->interval() : 0;
}
