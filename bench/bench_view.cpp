// Painting the board: a repaint costs what the visible part holds, not what the board holds.
// A 20,000 x 20,000 board with 1,000 gates at the largest zoom (25,196 pixels square) is
// painted through a window of 1,280 x 1,024 pixels in its middle; the same window over a board
// that holds only the gates that are visible there is the yardstick.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "bench/BenchShared.h"
#include "core/Iobt.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "platform/qt/QtCanvas.h"

namespace {

// The benchmarks' one application: it goes before the end of main, ahead of Qt's own statics.
void EnsureApp() { BenchApp(); }

constexpr int kViewW = 1280, kViewH = 1024;

// 1,000 gates on a 40 x 25 grid over the whole board, each wired to its right neighbour.
// With onlyIn set, just the gates (and wires) whose bounds meet that board rectangle.
std::unique_ptr<TPlatine> MakeBoard(const TRect* onlyIn) {
  auto b = std::make_unique<TPlatine>();
  b->SetZoom(TPlatine::kMaxZoom);
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 40; ++col) {
      int x = 200 + col * 490, y = 200 + row * 780;
      std::unique_ptr<TBauteil> g = CreateBauteil("TBTAnd");
      g->MoveBy({x - g->X, y - g->Y});
      if (onlyIn && !g->Bounds().Intersects(*onlyIn)) continue;
      auto& c = static_cast<TIOBauteil&>(b->AddBauteil(std::move(g)));
      if (col + 1 < 40) {
        TPoint out{c.Output(0).X, c.Output(0).Y};
        auto w = std::make_unique<TSegment>(out, TPoint{out.X + 250, out.Y});
        if (!onlyIn || w->Bounds().Intersects(*onlyIn)) b->AddBauteil(std::move(w));
      }
    }
  b->SelectAll(false);
  return b;
}

// The view's part of the board: scrolled to the middle.
TPoint ScrollOf(const TPlatine& b) { return {b.PixelWidth() / 2 - kViewW / 2, b.PixelHeight() / 2 - kViewH / 2}; }

void PaintView(benchmark::State& state, TPlatine& b) {
  QImage img(kViewW, kViewH, QImage::Format_RGB32);
  TPoint s = ScrollOf(b);
  for (auto _ : state) {
    QtCanvas c(&img);
    b.Paint(c, {-s.X, -s.Y});
    benchmark::DoNotOptimize(img.bits());
  }
  int objects = b.Count();
  state.counters["objects_on_board"] = objects;
}

void BM_PaintVisiblePart_FullBoard(benchmark::State& state) {
  EnsureApp();
  auto b = MakeBoard(nullptr);
  PaintView(state, *b);
}
BENCHMARK(BM_PaintVisiblePart_FullBoard)->Unit(benchmark::kMicrosecond);

void BM_PaintVisiblePart_VisibleGatesOnly(benchmark::State& state) {
  EnsureApp();
  TPlatine probe;
  probe.SetZoom(TPlatine::kMaxZoom);
  TPoint s = ScrollOf(probe);
  TRect visible = probe.Mapping().DPtoLP(TRect{s.X, s.Y, s.X + kViewW, s.Y + kViewH});
  auto b = MakeBoard(&visible);
  PaintView(state, *b);
}
BENCHMARK(BM_PaintVisiblePart_VisibleGatesOnly)->Unit(benchmark::kMicrosecond);

// The grid is drawn only where the view is, too.
void BM_PaintVisiblePart_FullBoardWithGrid(benchmark::State& state) {
  EnsureApp();
  auto b = MakeBoard(nullptr);
  b->GridVisible = true;
  PaintView(state, *b);
}
BENCHMARK(BM_PaintVisiblePart_FullBoardWithGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Moving everything: select all, one drag by one grid step. The wire tidy-up at the start and
// the end of the drag sees every segment; the figures show how it grows with the board.
void BM_DragEverything(benchmark::State& state) {
  EnsureApp();
  const int n = static_cast<int>(state.range(0));
  auto b = std::make_unique<TPlatine>();
  int cols = 40;
  for (int i = 0; i < n; ++i) {
    int x = 200 + (i % cols) * 490, y = 200 + (i / cols) * 780;
    std::unique_ptr<TBauteil> g = CreateBauteil("TBTAnd");
    g->MoveBy({x - g->X, y - g->Y});
    auto& c = static_cast<TIOBauteil&>(b->AddBauteil(std::move(g)));
    TPoint out{c.Output(0).X, c.Output(0).Y};
    b->AddBauteil(std::make_unique<TSegment>(out, TPoint{out.X + 250, out.Y}));
  }
  b->SelectAll(true);
  TIOBauteil* first = nullptr;
  for (auto& o : b->Objects())
    if ((first = dynamic_cast<TIOBauteil*>(o.get()))) break;
  int step = 0;
  for (auto _ : state) {
    TPoint from = b->ToDevice(TPoint{first->X + 50, first->Y + 50});
    TPoint to = b->ToDevice(TPoint{first->X + 50, first->Y + 50 + ((step++ & 1) ? -20 : 20)});
    b->MouseDown(TPlatine::kButtonLeft, false, from);
    b->MouseMove(false, false, to);
    b->MouseUp(TPlatine::kButtonLeft, to);
  }
  state.counters["objects_on_board"] = b->Count();
}
BENCHMARK(BM_DragEverything)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
