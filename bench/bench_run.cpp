// Steps per second of generated boards: headless (the board's step alone) and through the
// fast-mode run loop with a live Qt event loop (offscreen), which serves the message queue
// every 17 steps and keeps its 50 ms and 1 ms timers running.
//
// Two kinds of board, at 1,000 and 10,000 components: random gate networks (a quarter
// inverters, the rest two-input gates), and clocked boards (one tenth edge-triggered D
// flip-flops and nine tenths AND, OR, EXOR and NOT gates wired pseudo-randomly, the flip-flops
// clocked by an inverter fed back onto itself), the latter also at 100,000. They are built
// through the board's own operations (components with pin stubs, wire segments between pin
// ends) and prepared by SimStart, so the step runs on the same lists, links and plan as in the
// program. Every step benchmark reports steps_per_s and ns_per_eval (nanoseconds per component
// evaluation); the headless one also checks that a step allocates nothing.
//
// Beside the step: run start and stop of the clocked boards (the board alone, and through the
// run controller with its values file written at every stop and read at every start after the
// first; medians of the iterations), and the memory a clocked board takes per component.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "app/QtRunLoop.h"
#include "bench/BenchShared.h"
#include "components/digital/FlipFlops.h"
#include "components/digital/Gates.h"
#include "core/Iobt.h"
#include "core/Limits.h"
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
// The no-throw forms too (std::stable_sort takes its buffer so): every form must pair with the
// free below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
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

  // Up to 10,000 components 100 to a row on the board itself; larger boards fill the area a
  // project file may hold (core/Limits.h), so that they save and open like any other.
  static TPoint Cell(int k, int n) {
    if (n <= 10000) return {60 + (k % 100) * 200, 40 + (k / 100) * 200};
    return {limits::kMinBoardCoord + 60 + (k % 299) * 200, limits::kMinBoardCoord + 40 + (k / 299) * 170};
  }
  int size = 0;
  void Put(std::unique_ptr<TIOBauteil> g, int k) {
    const TPoint at = Cell(k, size);
    g->MoveBy({at.X - g->X, at.Y - g->Y});
    gates.push_back(static_cast<TIOBauteil*>(&board.AddBauteil(std::move(g))));
  }
  void Link(const TBauteilPin& out, const TBauteilPin& in) {
    board.AddBauteil(std::make_unique<TSegment>(End(out), End(in)));
  }

  // The clocked board: component 0 is the clock, an inverter whose output is wired to its own
  // input; every tenth component a D flip-flop clocked by it, with D from a random output
  // and /S, /R open; the rest AND, OR, EXOR and NOT gates whose inputs come from random
  // outputs (a flip-flop's Q or /Q).
  Network(int n, bool clocked) : size(n) {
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

// CPU seconds of the calling thread: on a shared, loaded machine the wall-clock rates tell the
// load more than the code, so every figure is also given per CPU second.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Report(benchmark::State& state, std::int64_t steps, int n, double seconds, double cpuSeconds) {
  state.counters["steps_per_s"] = static_cast<double>(steps) / seconds;
  state.counters["ns_per_eval"] = seconds * 1e9 / (static_cast<double>(steps) * n);
  state.counters["steps_per_cpu_s"] = static_cast<double>(steps) / cpuSeconds;
}

// range(0): components; range(1): 1 for the clocked board, 0 for the random gate network.
void BM_StepHeadless(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Network& net = NetworkOf(n, state.range(1) != 0);
  net.board.SimStart();
  net.stopper->Remaining = -1;  // never reaches 0 here
  std::int64_t steps = 0;
  std::uint64_t allocsBefore = g_allocs.load();
  const double cpu0 = ThreadCpuSeconds();
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    net.board.Step();
    ++steps;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double cpu = ThreadCpuSeconds() - cpu0;
  std::uint64_t allocs = g_allocs.load() - allocsBefore;
  const std::size_t kernels = net.board.Plan ? net.board.Plan->KernelCount() : 0;
  net.board.SimStop();
  Report(state, steps, n, seconds, cpu);
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);
  state.counters["kernels"] = static_cast<double>(kernels);
  if (allocs != 0) state.SkipWithError("the step allocated");
}
BENCHMARK(BM_StepHeadless)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Args({100000, 1})
    ->ArgNames({"n", "clocked"});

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
  const double cpu0 = ThreadCpuSeconds();
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    net.stopper->Remaining = kSteps;
    FastMode = true;
    loop.Controller().RunFast();
    steps += kSteps;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double cpu = ThreadCpuSeconds() - cpu0;
  loop.Controller().StopSimulation();
  FastMode = true;
  Report(state, steps, n, seconds, cpu);
  std::filesystem::remove_all(host.dir);
}
BENCHMARK(BM_StepFastLoop)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Args({100000, 1})
    ->ArgNames({"n", "clocked"});

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Run start and stop of a clocked board. range(1) 0: the board's SimStart and SimStop alone,
// no file; 1: through the run controller in slow mode, which writes the values file at every
// stop and reads it at the next start (the first start finds none).
void BM_RunStartStop(benchmark::State& state) {
  App();
  const int n = static_cast<int>(state.range(0));
  const bool values = state.range(1) != 0;
  Network& net = NetworkOf(n, true);
  std::vector<double> starts, stops, startsCpu, stopsCpu;
  QuietHost host;
  char tmpl[] = "/tmp/kelbenchXXXXXX";
  host.dir = std::string(mkdtemp(tmpl)) + "/";
  QtRunLoop loop(net.board, host);
  FastMode = false;
  bool first = true;
  for (auto _ : state) {
    const double c0 = ThreadCpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    if (values)
      loop.Controller().StartSimulation();
    else
      net.board.SimStart();
    const double c1 = ThreadCpuSeconds();
    auto t1 = std::chrono::steady_clock::now();
    if (values)
      loop.Controller().StopSimulation();
    else
      net.board.SimStop();
    const double c2 = ThreadCpuSeconds();
    auto t2 = std::chrono::steady_clock::now();
    if (!first || !values) {
      starts.push_back(std::chrono::duration<double>(t1 - t0).count());
      startsCpu.push_back(c1 - c0);
    }
    first = false;
    stops.push_back(std::chrono::duration<double>(t2 - t1).count());
    stopsCpu.push_back(c2 - c1);
  }
  FastMode = true;
  state.counters["start_s"] = Median(starts);  // with the values file: starts that read it
  state.counters["stop_s"] = Median(stops);
  state.counters["start_cpu_s"] = Median(startsCpu);
  state.counters["stop_cpu_s"] = Median(stopsCpu);
  std::filesystem::remove_all(host.dir);
}
BENCHMARK(BM_RunStartStop)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"n", "values"})
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

// The memory of a clocked board per component, built afresh: resident bytes the build added,
// and what the run start added on top; peak_mib is the process's peak so far (run this one
// alone, --benchmark_filter=BM_BoardMemory/n:100000, for the peak of one board).
void BM_BoardMemory(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const std::int64_t before = ResidentBytes();
    auto net = std::make_unique<Network>(n, true);
    const std::int64_t built = ResidentBytes();
    net->board.SimStart();
    const std::int64_t running = ResidentBytes();
    net->board.SimStop();
    state.counters["board_bytes_per_comp"] = static_cast<double>(built - before) / n;
    state.counters["run_bytes_per_comp"] = static_cast<double>(running - built) / n;
    net.reset();
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["peak_mib"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_BoardMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One pass of the message queue with nothing pending, as the fast loop makes one every 17 steps
// and the 1 ms timer makes 100 of them in every tick, also in fast mode.
void BM_MessagePass(benchmark::State& state) {
  App();
  for (auto _ : state) QCoreApplication::processEvents(QEventLoop::AllEvents);
}
BENCHMARK(BM_MessagePass);

}  // namespace

QApplication& BenchApp() { return App(); }

namespace {
std::vector<std::function<void()>>& AtEnd() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void AtBenchEnd(std::function<void()> f) { AtEnd().push_back(std::move(f)); }

void ReleaseBenchResources() {
  Networks().clear();
  for (auto it = AtEnd().rbegin(); it != AtEnd().rend(); ++it) (*it)();
  AtEnd().clear();
  AppHolder().reset();
}
