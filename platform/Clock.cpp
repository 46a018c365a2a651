#include "platform/Clock.h"

#include <chrono>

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
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>((c / f) * 1000 + (c % f) * 1000 / f));
}
