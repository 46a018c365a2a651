// Opening and saving projects of 1,000, 10,000 and 100,000 components (ms_per_open, ms_per_save), with
// their front panel as the program holds it.
//
// The boards are laid out as a person wires them: rows of gates and D flip-flops, each
// component's inputs wired to the output of its left neighbour through a short vertical run in
// the gap between them, with junctions where a wire branches. Every wire is horizontal or
// vertical and already tidy, as the program saves it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <time.h>
#include <vector>

#include "bench/BenchShared.h"
#include "components/digital/FlipFlops.h"
#include "components/digital/Gates.h"
#include "core/Iobt.h"
#include "core/Limits.h"
#include "core/Project.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "panel/PanelDocument.h"

namespace {

// KEL_BENCH_KEEP names a folder where the generated projects stay (to open them in the
// program); otherwise they go into a temporary folder that goes with the program.
bool Keep() { return std::getenv("KEL_BENCH_KEEP") != nullptr; }

std::string BenchFolder() {
  static std::string dir = [] {
    if (Keep()) return std::string(std::getenv("KEL_BENCH_KEEP")) + "/";
    char tmpl[] = "/tmp/kelbenchfilesXXXXXX";
    return std::string(mkdtemp(tmpl)) + "/";
  }();
  return dir;
}

// Fills the board with n components, 100 to a row, and their wires.
// Larger boards than 10,000 fill the area a project file may hold (core/Limits.h), 299 to a row.
void Fill(TPlatine& board, int n) {
  const bool large = n > 10000;
  const int cols = large ? 299 : 100;
  const int x0 = large ? limits::kMinBoardCoord + 100 : 100, y0 = x0, dy = large ? 170 : 220;
  std::vector<TIOBauteil*> comps;
  std::uint64_t s = 0x2545F4914F6CDD1Dull;
  for (int k = 0; k < n; ++k) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    std::unique_ptr<TIOBauteil> c;
    if (k % 10 == 5) {
      c = std::make_unique<TBTDFFF>();
    } else {
      switch (s % 4) {
        case 0: c = std::make_unique<TBTAnd>(); break;
        case 1: c = std::make_unique<TBTOr>(); break;
        case 2: c = std::make_unique<TBTExor>(); break;
        default: c = std::make_unique<TBTInverter>(); break;
      }
    }
    c->MoveBy({x0 + (k % cols) * 200 - c->X, y0 + (k / cols) * dy - c->Y});
    comps.push_back(static_cast<TIOBauteil*>(&board.AddBauteil(std::move(c))));
  }
  auto seg = [&](TPoint a, TPoint b) {
    if (a == b) return;
    auto w = std::make_unique<TSegment>(a, b);
    w->Normalize();
    board.AddBauteil(std::move(w));
  };
  for (int k = 0; k < n; ++k) {
    if (k % cols == 0) continue;  // the first of a row keeps its inputs open
    TIOBauteil& from = *comps[static_cast<std::size_t>(k - 1)];
    TIOBauteil& to = *comps[static_cast<std::size_t>(k)];
    const TBauteilPin& out = from.Output(from.OutputCount() - 1);
    const int xm = out.X + 10;
    std::set<int> ys{out.Y};
    for (const TBauteilPin& in : to.Inputs()) ys.insert(in.Y);
    if (ys.size() == 1) {  // straight across
      seg({out.X, out.Y}, {to.Input(0).X, out.Y});
      continue;
    }
    seg({out.X, out.Y}, {xm, out.Y});
    for (auto it = ys.begin(); std::next(it) != ys.end(); ++it) seg({xm, *it}, {xm, *std::next(it)});
    for (const TBauteilPin& in : to.Inputs()) seg({xm, in.Y}, {in.X, in.Y});
  }
  board.TidyAllWires();
  board.SelectAll(false);
}

std::string ProjectOf(int n) {
  static std::map<int, std::string> made;
  auto& path = made[n];
  if (path.empty()) {
    BenchApp();
    TPanelDocument panel;
    TProject p{&panel};
    p.SettingsIniPath = BenchFolder() + "EXPKEL.INI";
    Fill(p.MainPlatine(), n);
    path = BenchFolder() + "board" + std::to_string(n) + ".prj";
    if (!p.SaveProject(path)) path.clear();
  }
  return path;
}

void BM_OpenProject(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = ProjectOf(n);
  if (path.empty()) {
    state.SkipWithError("the project could not be written");
    return;
  }
  std::vector<double> times, cpuTimes;
  auto threadCpu = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  for (auto _ : state) {
    state.PauseTiming();
    auto panel = std::make_unique<TPanelDocument>();
    auto p = std::make_unique<TProject>(panel.get());
    p->SettingsIniPath = BenchFolder() + "EXPKEL.INI";
    state.ResumeTiming();
    const double c0 = threadCpu();
    auto t0 = std::chrono::steady_clock::now();
    bool ok = p->OpenProject(path);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    cpuTimes.push_back(threadCpu() - c0);
    state.PauseTiming();
    if (!ok || p->MainPlatine().Count() < n) state.SkipWithError("the project did not open");
    p.reset();
    panel.reset();
    state.ResumeTiming();
  }
  auto median = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2] * 1e3;
  };
  state.counters["ms_per_open"] = median(times);
  state.counters["cpu_ms_per_open"] = median(cpuTimes);  // the thread's own time, whatever the load
}
BENCHMARK(BM_OpenProject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveProject(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = ProjectOf(n);
  TPanelDocument panel;
  TProject p{&panel};
  p.SettingsIniPath = BenchFolder() + "EXPKEL.INI";
  if (path.empty() || !p.OpenProject(path)) {
    state.SkipWithError("the project did not open");
    return;
  }
  const std::string out = BenchFolder() + "saved" + std::to_string(n) + ".prj";
  double seconds = 0;
  std::int64_t saves = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (!p.SaveProject(out)) state.SkipWithError("the project could not be saved");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++saves;
  }
  state.counters["ms_per_save"] = seconds * 1e3 / static_cast<double>(saves);
}
BENCHMARK(BM_SaveProject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The folder goes with the program.
struct RemoveFolder {
  RemoveFolder() {
    AtBenchEnd([] {
      if (Keep()) return;
      std::error_code ec;
      std::filesystem::remove_all(BenchFolder(), ec);
    });
  }
} removeFolder;

}  // namespace
