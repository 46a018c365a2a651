// Boards wired as people wire them, at 1,000, 10,000 and 100,000 components: opening, saving
// and starting a run, and the edits that touch a large part of the board (select all, moving,
// deleting and pasting a tenth of it, zoom to objects, the object tree).
//
// The board: components on a grid of cells 220 units wide and 140 high, two-input gates and
// inverters, and every fifth column of every other row an edge-triggered D flip-flop that takes
// the cell below as well. Each component's output is routed to the inputs of its right-hand
// neighbour: a step right into the channel between the columns, along the channel with a
// T-junction where it branches, and into each input. A clock made of an inverter fed back
// through a long wire drives a trunk down the left edge; from the trunk a bus runs along the
// channel below every row of flip-flops, and each flip-flop's clock input hangs off the bus by a
// drop with a corner. The wires are cut where an end meets them, as the program leaves them.
//
// Costs are given per segment (pin stubs included): a linear operation shows the same figure at
// every size. The targets: opening 10,000 components below 0.1 s and 100,000 below 1 s, a run
// start of 100,000 below 1 s, each edit of a 10,000 board below 0.2 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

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

constexpr int kCellW = 220, kCellH = 140;

struct XorShift {
  std::uint64_t s;
  int Below(int n) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<int>(s % static_cast<std::uint64_t>(n));
  }
};

// Up to 10,000 components on the board itself (so that the view can move them); larger boards
// fill the area a project file may hold (core/Limits.h).
struct Layout {
  int cols, x0, y0;
  explicit Layout(int n) {
    if (n <= 10000) {
      cols = std::min(90, static_cast<int>(std::ceil(std::sqrt(n * 1.1))));
      x0 = 100;
      y0 = 40;
    } else {
      cols = 272;
      x0 = limits::kMinBoardCoord + 100;
      y0 = limits::kMinBoardCoord + 40;
    }
  }
  int X(int c) const { return x0 + c * kCellW; }
  int Y(int r) const { return y0 + r * kCellH; }
  int Trunk() const { return x0 - 100; }
};

// Every segment as drawn, then cut where an end (of a wire or a pin) lies on its inside.
class Wiring {
 public:
  void Add(TPoint a, TPoint b) {
    if (a == b) return;
    if (b.X < a.X || b.Y < a.Y) std::swap(a, b);
    raw_.push_back({a, b});
    Point(a);
    Point(b);
  }
  void Point(TPoint p) {
    onX_[p.X].push_back(p.Y);
    onY_[p.Y].push_back(p.X);
  }
  void AddTo(TPlatine& board) {
    for (auto* m : {&onX_, &onY_})
      for (auto& [k, v] : *m) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
      }
    for (auto [a, b] : raw_) {
      const bool vertical = a.X == b.X;
      const std::vector<int>& on = vertical ? onX_[a.X] : onY_[a.Y];
      const int lo = vertical ? a.Y : a.X, hi = vertical ? b.Y : b.X;
      TPoint from = a;
      for (auto it = std::upper_bound(on.begin(), on.end(), lo); it != on.end() && *it < hi; ++it) {
        TPoint cut = vertical ? TPoint{a.X, *it} : TPoint{*it, a.Y};
        board.AddBauteil(std::make_unique<TSegment>(from, cut));
        from = cut;
      }
      board.AddBauteil(std::make_unique<TSegment>(from, b));
    }
  }

 private:
  std::vector<std::pair<TPoint, TPoint>> raw_;
  std::unordered_map<int, std::vector<int>> onX_, onY_;
};

TPoint End(const TBauteilPin& p) { return {p.X, p.Y}; }

// Fills an empty board; returns false when the wires were not tidy as drawn.
bool FillRouted(TPlatine& board, int n) {
  const Layout L(n);
  XorShift rng{0x6A09E667F3BCC909ull};
  std::map<std::pair<int, int>, TIOBauteil*> at;  // (row, column)
  std::vector<std::pair<int, int>> blocked;       // cells a flip-flop above takes
  Wiring w;
  int placed = 0, lastRow = 0;
  for (int r = 0; placed < n; ++r) {
    for (int c = 0; c < L.cols && placed < n; ++c) {
      if (r % 2 == 1 && c % 5 == 2) continue;  // the lower half of a flip-flop
      std::unique_ptr<TIOBauteil> comp;
      if (r == 0 && c == 0) {
        comp = std::make_unique<TBTInverter>();  // the clock
      } else if (r % 2 == 0 && c % 5 == 2) {
        comp = std::make_unique<TBTDFFF>();
      } else {
        switch (rng.Below(4)) {
          case 0: comp = std::make_unique<TBTAnd>(); break;
          case 1: comp = std::make_unique<TBTOr>(); break;
          case 2: comp = std::make_unique<TBTExor>(); break;
          default: comp = std::make_unique<TBTInverter>(); break;
        }
      }
      comp->MoveBy({L.X(c) - comp->X, L.Y(r) - comp->Y});
      auto& placedComp = static_cast<TIOBauteil&>(board.AddBauteil(std::move(comp)));
      at[{r, c}] = &placedComp;
      for (const TBauteilPin& p : placedComp.Inputs()) w.Point(End(p));
      for (const TBauteilPin& p : placedComp.Outputs()) w.Point(End(p));
      ++placed;
      lastRow = r;
    }
  }
  // Each output to the inputs of the right-hand neighbour (a flip-flop's D input only).
  for (auto& [rc, src] : at) {
    auto [r, c] = rc;
    if (r == 0 && c == 0) continue;
    auto it = at.find({r, c + 1});
    if (it == at.end()) continue;
    TIOBauteil& dst = *it->second;
    const TPoint out = End(src->Output(src->OutputCount() - 1));
    std::vector<int> ys;
    if (dynamic_cast<TBTDFFF*>(&dst))
      ys.push_back(dst.Input(1).Y);
    else
      for (const TBauteilPin& p : dst.Inputs()) ys.push_back(p.Y);
    const int lane = L.X(c) + 160, inX = dst.Input(0).X;
    if (ys.size() == 1 && ys[0] == out.Y) {
      w.Add(out, {inX, out.Y});
      continue;
    }
    w.Add(out, {lane, out.Y});
    int lo = out.Y, hi = out.Y;
    for (int y : ys) {
      lo = std::min(lo, y);
      hi = std::max(hi, y);
      w.Add({lane, y}, {inX, y});
    }
    w.Add({lane, lo}, {lane, hi});
  }
  // The clock: its output up and round to the trunk, its input from the trunk.
  TIOBauteil& clock = *at[{0, 0}];
  const int trunk = L.Trunk(), feed = L.y0 - 20;
  const TPoint cOut = End(clock.Output(0)), cIn = End(clock.Input(0));
  w.Add(cOut, {cOut.X + 20, cOut.Y});
  w.Add({cOut.X + 20, cOut.Y}, {cOut.X + 20, feed});
  w.Add({cOut.X + 20, feed}, {trunk, feed});
  w.Add({trunk, cIn.Y}, cIn);
  int trunkEnd = feed;
  for (int r = 0; r <= lastRow; r += 2) {
    const int bus = L.Y(r) + 140;
    int busEnd = trunk;
    for (int c = 2; c < L.cols; c += 5) {
      auto it = at.find({r, c});
      if (it == at.end()) continue;
      const TPoint clk = End(it->second->Input(2));
      const int drop = clk.X - 20;
      w.Add({drop, bus}, {drop, clk.Y});
      w.Add({drop, clk.Y}, clk);
      busEnd = drop;
    }
    if (busEnd == trunk) continue;
    w.Add({trunk, bus}, {busEnd, bus});
    trunkEnd = bus;
  }
  w.Add({trunk, feed}, {trunk, trunkEnd});
  w.AddTo(board);
  const int before = board.Count();
  board.TidyAllWires();
  board.SelectAll(false);
  return board.Count() == before;
}

// The other way boards get wired in generated projects: every input joined by one straight,
// slanted wire to the output of a random component (a tenth of them D flip-flops), as
// the run benchmarks build them. Reading such a board once compared its segments pairwise.
bool FillPinToPin(TPlatine& board, int n) {
  const Layout L(n);
  XorShift rng{0xBB67AE8584CAA73Bull};
  std::vector<TIOBauteil*> comps;
  for (int k = 0; k < n; ++k) {
    std::unique_ptr<TIOBauteil> comp;
    if (k % 10 == 5) {
      comp = std::make_unique<TBTDFFF>();
    } else {
      switch (rng.Below(4)) {
        case 0: comp = std::make_unique<TBTAnd>(); break;
        case 1: comp = std::make_unique<TBTOr>(); break;
        case 2: comp = std::make_unique<TBTExor>(); break;
        default: comp = std::make_unique<TBTInverter>(); break;
      }
    }
    const int r = k / L.cols, c = k % L.cols;
    comp->MoveBy({L.X(c) - comp->X, L.Y(r) - comp->Y});  // a flip-flop reaches into the row below, between its pins
    comps.push_back(static_cast<TIOBauteil*>(&board.AddBauteil(std::move(comp))));
  }
  for (TIOBauteil* c : comps)
    for (const TBauteilPin& in : c->Inputs()) {
      TPoint out;
      do {  // a level wire would run through the pins between its ends
        TIOBauteil* from = comps[static_cast<std::size_t>(rng.Below(n))];
        out = End(from->Output(rng.Below(from->OutputCount())));
      } while (out.Y == in.Y);
      board.AddBauteil(std::make_unique<TSegment>(out, End(in)));
    }
  const int before = board.Count();
  board.TidyAllWires();
  board.SelectAll(false);
  return board.Count() == before;
}

// KEL_BENCH_KEEP names a folder where the generated projects stay (to open them in the program);
// a later run takes them from there instead of generating them, so that a run can measure an
// opened board without the generator's board in the same process.
std::string Folder() {
  static std::string dir = [] {
    if (const char* keep = std::getenv("KEL_BENCH_KEEP")) return std::string(keep) + "/";
    char tmpl[] = "/tmp/kelbenchroutedXXXXXX";
    return std::string(mkdtemp(tmpl)) + "/";
  }();
  return dir;
}

struct RemoveFolder {
  RemoveFolder() {
    AtBenchEnd([] {
      if (std::getenv("KEL_BENCH_KEEP")) return;
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
  }
} removeFolder;

// A project as the program holds it: the board with its front panel.
struct Opened {
  bool app = (BenchApp(), true);  // before the panel's widgets
  std::unique_ptr<TPanelDocument> panel = std::make_unique<TPanelDocument>();
  std::unique_ptr<TProject> project;
  Opened() {
    project = std::make_unique<TProject>(panel.get());
    project->SettingsIniPath = Folder() + "EXPKEL.INI";
  }
  ~Opened() {
    project.reset();
    panel.reset();
  }
  TPlatine& Board() { return project->MainPlatine(); }
};

// The saved project of n components ("" when it could not be made).
const std::string& ProjectOf(int n, bool pinToPin = false) {
  static std::map<std::pair<int, bool>, std::string> made;
  auto [it, fresh] = made.try_emplace({n, pinToPin});
  if (fresh) {
    const std::string path = Folder() + (pinToPin ? "pintopin" : "routed") + std::to_string(n) + ".prj";
    if (std::getenv("KEL_BENCH_KEEP") && std::filesystem::exists(path)) return it->second = path;
    Opened p;
    if ((pinToPin ? FillPinToPin(p.Board(), n) : FillRouted(p.Board(), n)) && p.project->SaveProject(path))
      it->second = path;
  }
  return it->second;
}

double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int Segments(const TPlatine& b) {
  int n = 0;
  for (auto& o : b.Objects())
    if (dynamic_cast<const TSegment*>(o.get())) ++n;
  return n;
}

// Times one action per iteration (wall and thread CPU, medians); `prepare` runs untimed before it.
template <class Prepare, class Act>
void Measure(benchmark::State& state, Prepare prepare, Act act, const char* name, int segments) {
  std::vector<double> wall, cpu;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    const double c0 = ThreadCpu();
    const auto t0 = std::chrono::steady_clock::now();
    act();
    wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    cpu.push_back(ThreadCpu() - c0);
  }
  state.counters[std::string("ms_per_") + name] = Median(wall) * 1e3;
  state.counters[std::string("cpu_ms_per_") + name] = Median(cpu) * 1e3;
  state.counters["segments"] = segments;
  if (segments > 0) state.counters["us_per_segment"] = Median(cpu) * 1e6 / segments;
}

void OpenBoard(benchmark::State& state, bool pinToPin) {
  const int n = static_cast<int>(state.range(0));
  const std::string& path = ProjectOf(n, pinToPin);
  if (path.empty()) return state.SkipWithError("the routed board was not tidy as drawn, or not saved");
  std::unique_ptr<Opened> p;
  int segments = 0;
  double openedMib = 0;
  std::int64_t before = 0;
  Measure(
      state,
      [&] {
        p.reset();
        before = ResidentBytes();
        p = std::make_unique<Opened>();
      },
      [&] {
        if (!p->project->OpenProject(path)) state.SkipWithError("the project did not open");
      },
      "open", 0);
  segments = Segments(p->Board());
  openedMib = static_cast<double>(ResidentBytes() - before) / (1 << 20);
  state.counters["segments"] = segments;
  state.counters["us_per_segment"] = state.counters["cpu_ms_per_open"] * 1e3 / segments;
  state.counters["opened_board_mib"] = openedMib;
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["peak_mib"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}
void BM_OpenRoutedBoard(benchmark::State& state) { OpenBoard(state, false); }
BENCHMARK(BM_OpenRoutedBoard)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OpenPinToPinBoard(benchmark::State& state) { OpenBoard(state, true); }
BENCHMARK(BM_OpenPinToPinBoard)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SaveRoutedBoard(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string& path = ProjectOf(n);
  Opened p;
  if (path.empty() || !p.project->OpenProject(path)) return state.SkipWithError("the project did not open");
  const std::string out = Folder() + "saved_routed" + std::to_string(n) + ".prj";
  Measure(
      state, [] {},
      [&] {
        if (!p.project->SaveProject(out)) state.SkipWithError("the project could not be saved");
      },
      "save", Segments(p.Board()));
}
BENCHMARK(BM_SaveRoutedBoard)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

// Writes and reads more memory than the processor's caches hold, so that what a start reads
// next comes from memory.
void EvictCaches() {
  static std::vector<std::uint64_t> sweep(std::size_t{256} << 17);  // 256 MiB
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < sweep.size(); i += 8) sum += ++sweep[i];
  benchmark::DoNotOptimize(sum);
}

// A start as the user makes it: after other work, with the board's memory no longer in the
// caches (cold), or the same start again at once (hot: a board of 1,000 components then lies
// in the caches whole, one of 100,000 never does).
void RunStartRouted(benchmark::State& state, bool cold) {
  const int n = static_cast<int>(state.range(0));
  const std::string& path = ProjectOf(n);
  Opened p;
  if (path.empty() || !p.project->OpenProject(path)) return state.SkipWithError("the project did not open");
  TPlatine& b = p.Board();
  bool running = false;
  Measure(
      state,
      [&] {
        if (running) b.SimStop();
        running = false;
        if (cold) EvictCaches();
      },
      [&] {
        b.SimStart();
        running = true;
      },
      "start", Segments(b));
  if (running) b.SimStop();
}
void BM_RunStartRoutedBoard(benchmark::State& state) { RunStartRouted(state, true); }
void BM_RunStartRoutedBoardHot(benchmark::State& state) { RunStartRouted(state, false); }
BENCHMARK(BM_RunStartRoutedBoard)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunStartRoutedBoardHot)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

// ---- edits on an opened board ----------------------------------------------------------------

// A band of whole rows, a tenth of the board, picked with the selection frame as a user would.
struct Block {
  TRect boardRect;
  int components = 0;
};

Block MiddleRows(int n) {
  const Layout L(n);
  int rows = 0;
  for (int placed = 0, r = 0; placed < n; ++r, ++rows)
    for (int c = 0; c < L.cols && placed < n; ++c)
      if (!(r % 2 == 1 && c % 5 == 2)) ++placed;
  const int take = std::max(2, (rows / 10) & ~1);
  const int r0 = (rows / 2) & ~1;
  Block b;
  b.boardRect = {L.Trunk() - 40, L.Y(r0) - 10, L.X(L.cols - 1) + 200, L.Y(r0 + take) - 10};
  return b;
}

// Selects with the frame: pressed on empty board left of everything, dragged to the far corner.
int FrameSelect(TPlatine& b, const TRect& r) {
  b.SetMode(TPlatine::kModeSelect, TPlatine::kCursorDefault);
  b.SelectAll(false);
  b.MouseDown(TPlatine::kButtonLeft, false, b.ToDevice(TPoint{r.Left, r.Top}));
  b.MouseMove(false, false, b.ToDevice(TPoint{r.Right, r.Bottom}));
  b.MouseUp(TPlatine::kButtonLeft, b.ToDevice(TPoint{r.Right, r.Bottom}));
  return b.SelectedCount();
}

// A component of the selection to take hold of.
TIOBauteil* SelectedComponent(TPlatine& b) {
  for (auto& o : b.Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && c->GetSelected()) return c;
  return nullptr;
}

void BM_RoutedSelectAll(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Opened p;
  if (!p.project->OpenProject(ProjectOf(n))) return state.SkipWithError("the project did not open");
  TPlatine& b = p.Board();
  Measure(
      state, [&] { b.SelectAll(false); }, [&] { b.SelectAll(true); }, "select_all", Segments(b));
}
BENCHMARK(BM_RoutedSelectAll)->Arg(1000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_RoutedZoomToObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Opened p;
  if (!p.project->OpenProject(ProjectOf(n))) return state.SkipWithError("the project did not open");
  TPlatine& b = p.Board();
  Measure(
      state, [&] { b.SetZoom(5.0); }, [&] { b.ZoomToObjects(false); }, "zoom", Segments(b));
}
BENCHMARK(BM_RoutedZoomToObjects)->Arg(1000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);

// Finding a component: the object tree of the configuration window, every component listed.
void BM_RoutedFind(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Opened p;
  if (!p.project->OpenProject(ProjectOf(n))) return state.SkipWithError("the project did not open");
  TPlatine& b = p.Board();
  std::vector<std::unique_ptr<TObjectTreeNode>> tree;
  Measure(
      state, [&] { tree.clear(); },
      [&] { b.FillObjectTree(tree, false, [](const TBauteil&) { return true; }); }, "find", Segments(b));
  state.counters["nodes"] = static_cast<double>(tree.size());
}
BENCHMARK(BM_RoutedFind)->Arg(1000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);

// Moves the band of rows one grid step right and, in the next iteration, back: press on a
// component of the selection, one move, release (the rubber band joins the trunk again).
void BM_RoutedMoveTenth(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Opened p;
  if (!p.project->OpenProject(ProjectOf(n))) return state.SkipWithError("the project did not open");
  TPlatine& b = p.Board();
  const Block block = MiddleRows(n);
  const int picked = FrameSelect(b, block.boardRect);
  TIOBauteil* grip = SelectedComponent(b);
  if (!grip) return state.SkipWithError("nothing selected");
  int step = 0;
  Measure(
      state, [] {},
      [&] {
        const int dx = (step++ & 1) ? -TPlatine::kGrid : TPlatine::kGrid;
        const TPoint from = b.ToDevice(TPoint{grip->X + 50, grip->Y + 30});
        const TPoint to = b.ToDevice(TPoint{grip->X + 50 + dx, grip->Y + 30});
        b.MouseDown(TPlatine::kButtonLeft, false, from);
        b.MouseMove(false, false, to);
        b.MouseUp(TPlatine::kButtonLeft, to);
      },
      "move", Segments(b));
  state.counters["components_moved"] = picked;
  // The band holds a tenth of the rows only at 10,000 (flip-flops take rows in pairs): the
  // cost per component of the band compares the sizes as well.
  if (picked > 0) state.counters["us_per_component"] = state.counters["cpu_ms_per_move"] * 1e3 / picked;
}
BENCHMARK(BM_RoutedMoveTenth)->Arg(1000)->Arg(10000)->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_RoutedDeleteTenth(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Block block = MiddleRows(n);
  std::unique_ptr<Opened> p;
  int picked = 0, segments = 0;
  Measure(
      state,
      [&] {
        p.reset();
        p = std::make_unique<Opened>();
        if (!p->project->OpenProject(ProjectOf(n))) state.SkipWithError("the project did not open");
        segments = Segments(p->Board());
        picked = FrameSelect(p->Board(), block.boardRect);
      },
      [&] { p->Board().DeleteSelected(); }, "delete", 0);
  state.counters["segments"] = segments;
  state.counters["us_per_segment"] = state.counters["cpu_ms_per_delete"] * 1e3 / segments;
  state.counters["components_deleted"] = picked;
  if (picked > 0) state.counters["us_per_component"] = state.counters["cpu_ms_per_delete"] * 1e3 / picked;
}
BENCHMARK(BM_RoutedDeleteTenth)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Copies the band of rows and pastes it below the board's circuit: the paste, one move to the
// free place, the click that drops it.
void BM_RoutedPasteTenth(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Block block = MiddleRows(n);
  std::unique_ptr<Opened> p;
  int picked = 0, segments = 0;
  TPoint drop;
  Measure(
      state,
      [&] {
        p.reset();
        p = std::make_unique<Opened>();
        TPlatine& b = p->Board();
        if (!p->project->OpenProject(ProjectOf(n))) state.SkipWithError("the project did not open");
        segments = Segments(b);
        const TRect all = b.SelectionBounds(false);
        picked = FrameSelect(b, block.boardRect);
        const TRect sel = b.SelectionBounds(true);
        b.CopySelection();
        b.SelectAll(false);
        // The pasted band's middle, where the mouse drops it: just below everything.
        drop = {(sel.Left + sel.Right) / 2, all.Bottom + 40 + (sel.Bottom - sel.Top) / 2};
      },
      [&] {
        TPlatine& b = p->Board();
        b.PasteFromStream(*b.CopyBuffer, 44);
        const TPoint to = b.ToDevice(drop);
        b.MouseMove(false, false, to);
        b.MouseUp(TPlatine::kButtonLeft, to);
      },
      "paste", 0);
  state.counters["segments"] = segments;
  state.counters["us_per_segment"] = state.counters["cpu_ms_per_paste"] * 1e3 / segments;
  state.counters["components_pasted"] = picked;
  if (picked > 0) state.counters["us_per_component"] = state.counters["cpu_ms_per_paste"] * 1e3 / picked;
}
BENCHMARK(BM_RoutedPasteTenth)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
