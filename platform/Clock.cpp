/*
 * Serves monotonic ticks and local calendar time through two separate source pointers, each
 * starting at a system-backed static object. The free functions ask whichever source is installed
 * at the moment of the call, so a replacement must stay alive until another takes its place.
 * WeekDay is pure arithmetic and consults neither.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace {
class SteadyClock : public ClockSource {
 public:
  std::int64_t Counter() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  std::int64_t Frequency() override { return 1000000000; }
};
SteadyClock g_steady;
ClockSource* g_source = &g_steady;
}  // namespace

ClockSource& Clock() { return *g_source; }
void SetClockSource(ClockSource* source) { g_source = source ? source : &g_steady; }
std::int64_t PerformanceCounter() { return g_source->Counter(); }
std::int64_t PerformanceFrequency() { return g_source->Frequency(); }
std::uint32_t TickCount() {
  auto c = g_source->Counter();
  auto f = g_source->Frequency();
  // Whole seconds and remainder are scaled apart, because c * 1000 would overflow 64 bits after
  // about 107 days of nanoseconds. At f = 1000000, c = 2500000 gives 2000 + 500.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>((c / f) * 1000 + (c % f) * 1000 / f));
}

namespace {
class SystemWallClock : public WallClockSource {
 public:
  WallTime Now() override {
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&secs, &tm);
    WallTime t;
    t.Year = tm.tm_year + 1900;
    t.Month = tm.tm_mon + 1;
    t.Day = tm.tm_mday;
    t.DayOfWeek = tm.tm_wday;
    t.Hour = tm.tm_hour;
    t.Minute = tm.tm_min;
    t.Second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second shows as :59
    t.Millisecond = static_cast<int>(ms < 0 ? ms + 1000 : ms);
    return t;
  }
};
SystemWallClock g_systemWall;
WallClockSource* g_wall = &g_systemWall;
}  // namespace

WallTime WallNow() { return g_wall->Now(); }
void SetWallClockSource(WallClockSource* source) { g_wall = source ? source : &g_systemWall; }

int WeekDay(int year, int month, int day) {
  // Sakamoto's method.
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so a leap day weighs only from March:
  // 2024-02-29 sums to 2513 + 3 + 29 = 2545, remainder 4, Thursday.
  if (month < 3) year -= 1;
  int m = (month - 1) % 12;
  if (m < 0) m += 12;
  int w = (year + year / 4 - year / 100 + year / 400 + t[m] + day) % 7;
  return w < 0 ? w + 7 : w;
}
