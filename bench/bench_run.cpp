// Steps per second of generated boards: headless (the board's step alone) and through the
// fast-mode run loop with a live Qt event loop (offscreen), which serves the message queue
// every 17 steps and keeps its 50 ms and 1 ms timers running.
//
// Two kinds of board, at 1,000 and 10,000 components: random gate networks (a quarter
// inverters, the rest two-input gates), and clocked boards (one tenth edge-triggered D
// flip-flops and nine tenths AND, OR, EXOR and NOT gates wired pseudo-randomly, the flip-flops
// clocked by an inverter fed back onto itself). They are built through the board's own
// operations (components with pin stubs, wire segments between pin ends) and prepared by
// SimStart, so the step runs on the same lists, links and plan as in the program. Every
// benchmark reports steps_per_s and ns_per_eval (nanoseconds per component evaluation); the
// headless one also checks that a step allocates nothing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>

#include "app/QtRunLoop.h"
#include "bench/BenchShared.h"
#include "components/digital/FlipFlops.h"
#include "components/digital/Gates.h"
#include "core/Iobt.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/StepPlan.h"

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

  void Put(std::unique_ptr<TIOBauteil> g, int k) {
    g->MoveBy({60 + (k % 100) * 200 - g->X, 40 + (k / 100) * 200 - g->Y});
    gates.push_back(static_cast<TIOBauteil*>(&board.AddBauteil(std::move(g))));
  }
  void Link(const TBauteilPin& out, const TBauteilPin& in) {
    board.AddBauteil(std::make_unique<TSegment>(End(out), End(in)));
  }

  // The clocked board: component 0 is the clock, an inverter whose output is wired to its own
  // input; every tenth component a D flip-flop clocked by it, with D from a random output
  // and /S, /R open; the rest AND, OR, EXOR and NOT gates whose inputs come from random
  // outputs (a flip-flop's Q or /Q).
  Network(int n, bool clocked) {
    if (!clocked) {
      Random(n);
      return;
    }
    XorShift rng{0xD1B54A32D192ED03ull ^ static_cast<std::uint64_t>(n)};
    gates.reserve(static_cast<std::size_t>(n));
    Put(std::make_unique<TBTInverter>(), 0);
    for (int k = 1; k < n; ++k) {
      if (k % 10 == 5) {
        Put(std::make_unique<TBTDFFF>(), k);
        continue;
      }
      switch (rng.Below(4)) {
        case 0: Put(std::make_unique<TBTAnd>(), k); break;
        case 1: Put(std::make_unique<TBTOr>(), k); break;
        case 2: Put(std::make_unique<TBTExor>(), k); break;
        default: Put(std::make_unique<TBTInverter>(), k); break;
      }
    }
    TIOBauteil* clock = gates[0];
    Link(clock->Output(0), clock->Input(0));
    auto anyOutput = [&]() -> const TBauteilPin& {
      TIOBauteil* g = gates[static_cast<std::size_t>(rng.Below(n))];
      return g->Output(rng.Below(g->OutputCount()));
    };
    for (std::size_t k = 1; k < gates.size(); ++k) {
      TIOBauteil* g = gates[k];
      if (auto* ff = dynamic_cast<TBTDFFF*>(g)) {
        Link(clock->Output(0), ff->Input(2));
        Link(anyOutput(), ff->Input(1));
        continue;
      }
      for (TBauteilPin& in : g->Inputs()) Link(anyOutput(), in);
    }
    stopper = static_cast<RunBenchStopper*>(&board.AddBauteil(std::make_unique<RunBenchStopper>()));
  }

  void Random(int n) {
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
      Put(std::move(g), k);
    }
    for (TIOBauteil* g : gates)
      for (TBauteilPin& in : g->Inputs()) Link(gates[static_cast<std::size_t>(rng.Below(n))]->Output(0), in);
    stopper = static_cast<RunBenchStopper*>(&board.AddBauteil(std::make_unique<RunBenchStopper>()));
  }
};

std::map<std::pair<int, bool>, std::unique_ptr<Network>>& Networks() {
  static std::map<std::pair<int, bool>, std::unique_ptr<Network>> cache;
  return cache;
}

Network& NetworkOf(int n, bool clocked) {
  auto& p = Networks()[{n, clocked}];
  if (!p) p = std::make_unique<Network>(n, clocked);
  return *p;
}

void Report(benchmark::State& state, std::int64_t steps, int n, double seconds) {
  state.counters["steps_per_s"] = static_cast<double>(steps) / seconds;
  state.counters["ns_per_eval"] = seconds * 1e9 / (static_cast<double>(steps) * n);
}

// range(0): components; range(1): 1 for the clocked board, 0 for the random gate network.
void BM_StepHeadless(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Network& net = NetworkOf(n, state.range(1) != 0);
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
  const std::size_t kernels = net.board.Plan ? net.board.Plan->KernelCount() : 0;
  net.board.SimStop();
  Report(state, steps, n, seconds);
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);
  state.counters["kernels"] = static_cast<double>(kernels);
  if (allocs != 0) state.SkipWithError("the step allocated");
}
BENCHMARK(BM_StepHeadless)->ArgsProduct({{1000, 10000}, {0, 1}})->ArgNames({"n", "clocked"});

// ---- through the fast-mode run loop --------------------------------------------------------

std::unique_ptr<QApplication>& AppHolder() {
  static std::unique_ptr<QApplication> app;
  return app;
}

QApplication& App() {
  static int argc = 1;
  static char name[] = "kel_bench";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QApplication>& app = AppHolder();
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
  Network& net = NetworkOf(n, state.range(1) != 0);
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
  std::filesystem::remove_all(host.dir);
}
BENCHMARK(BM_StepFastLoop)->ArgsProduct({{1000, 10000}, {0, 1}})->ArgNames({"n", "clocked"});

// One pass of the message queue with nothing pending, as the fast loop makes one every 17 steps
// and the 1 ms timer makes 100 of them in every tick, also in fast mode.
void BM_MessagePass(benchmark::State& state) {
  App();
  for (auto _ : state) QCoreApplication::processEvents(QEventLoop::AllEvents);
}
BENCHMARK(BM_MessagePass);

}  // namespace

QApplication& BenchApp() { return App(); }

void ReleaseBenchResources() {
  Networks().clear();
  AppHolder().reset();
}
