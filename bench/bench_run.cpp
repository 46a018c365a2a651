// Steps per second of generated gate networks: headless (the board's step alone) and through
// the fast-mode run loop with a live Qt event loop (offscreen), which serves the message queue
// every 17 steps and keeps its 50 ms and 1 ms timers running.
//
// The networks are made of the digital gates and inverters, built through the board's own
// operations (components with pin stubs, wire segments between pin ends) and prepared by
// SimStart, so the step runs on the same lists, links and partner lists as in the program. Every benchmark reports steps_per_s and
// ns_per_eval (nanoseconds per component evaluation); the headless one also checks that a step
// allocates nothing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>

#include "app/QtRunLoop.h"
#include "components/digital/Gates.h"
#include "core/Iobt.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Segment.h"

// ---- allocation counter -------------------------------------------------------------------

namespace {
std::atomic<std::uint64_t> g_allocs{0};
}

void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Ends a fast-loop measurement after a set number of steps by switching the loop's mode, so the
// run itself goes on between measurements.
class RunBenchStopper : public TIOBauteil {
 public:
  void Calculate() override {
    if (--Remaining == 0) FastMode = false;
  }
  long Remaining = 0;
};

// A deterministic generator, the same on every machine and library.
struct XorShift {
  std::uint64_t s;
  std::uint64_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
};

TPoint End(const TBauteilPin& p) { return {p.X, p.Y}; }

// n components on a grid of 200-unit cells (100 per row), a quarter inverters and the rest
// two-input AND, NAND, OR, NOR and EXOR gates in random order; every input is wired to the
// output of a randomly chosen component (earlier or later in the step order), so most nets
// have one driver and several readers.
struct Network {
  TPlatine board;
  std::vector<TIOBauteil*> gates;
  RunBenchStopper* stopper = nullptr;

  explicit Network(int n) {
    XorShift rng{0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(n)};
    gates.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      std::unique_ptr<TIOBauteil> g;
      if (rng.Below(4) == 0) {
        g = std::make_unique<TBTInverter>();
      } else {
        switch (rng.Below(5)) {
          case 0: g = std::make_unique<TBTAnd>(); break;
          case 1: g = std::make_unique<TBTNand>(); break;
          case 2: g = std::make_unique<TBTOr>(); break;
          case 3: g = std::make_unique<TBTNor>(); break;
          default: g = std::make_unique<TBTExor>(); break;
        }
      }
      g->MoveBy({60 + (k % 100) * 200 - g->X, 40 + (k / 100) * 200 - g->Y});
      gates.push_back(static_cast<TIOBauteil*>(&board.AddBauteil(std::move(g))));
    }
    for (TIOBauteil* g : gates)
      for (TBauteilPin& in : g->Inputs()) {
        const TBauteilPin& out = gates[static_cast<std::size_t>(rng.Below(n))]->Output(0);
        board.AddBauteil(std::make_unique<TSegment>(End(out), End(in)));
      }
    stopper = static_cast<RunBenchStopper*>(&board.AddBauteil(std::make_unique<RunBenchStopper>()));
  }
};

Network& NetworkOf(int n) {
  static std::map<int, std::unique_ptr<Network>> cache;
  auto& p = cache[n];
  if (!p) p = std::make_unique<Network>(n);
  return *p;
}

void Report(benchmark::State& state, std::int64_t steps, int n, double seconds) {
  state.counters["steps_per_s"] = static_cast<double>(steps) / seconds;
  state.counters["ns_per_eval"] = seconds * 1e9 / (static_cast<double>(steps) * n);
}

void BM_StepHeadless(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Network& net = NetworkOf(n);
  net.board.SimStart();
  net.stopper->Remaining = -1;  // never reaches 0 here
  std::int64_t steps = 0;
  std::uint64_t allocsBefore = g_allocs.load();
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    net.board.Step();
    ++steps;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::uint64_t allocs = g_allocs.load() - allocsBefore;
  net.board.SimStop();
  Report(state, steps, n, seconds);
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);
  if (allocs != 0) state.SkipWithError("the step allocated");
}
BENCHMARK(BM_StepHeadless)->Arg(1000)->Arg(10000);

// ---- through the fast-mode run loop --------------------------------------------------------

QApplication& App() {
  static int argc = 1;
  static char name[] = "kel_bench";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app;
  if (!app) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
  }
  return *app;
}

struct QuietHost : TRunHost {
  std::string UnsavedFolder() const override { return dir; }
  std::string dir;
};

void BM_StepFastLoop(benchmark::State& state) {
  App();
  const int n = static_cast<int>(state.range(0));
  Network& net = NetworkOf(n);
  QuietHost host;
  char tmpl[] = "/tmp/kelbenchXXXXXX";
  host.dir = std::string(mkdtemp(tmpl)) + "/";
  QtRunLoop loop(net.board, host);
  FastMode = false;  // the start returns; each measurement then enters the fast loop
  loop.Controller().StartSimulation();

  // One measurement: the fast loop for 17 * 100 steps, with the timers live.
  constexpr int kSteps = 1700;
  std::int64_t steps = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    net.stopper->Remaining = kSteps;
    FastMode = true;
    loop.Controller().RunFast();
    steps += kSteps;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  loop.Controller().StopSimulation();
  FastMode = true;
  Report(state, steps, n, seconds);
}
BENCHMARK(BM_StepFastLoop)->Arg(1000)->Arg(10000);

}  // namespace
