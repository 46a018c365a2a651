// Elements at the size limit: a panel holding three plastic lamps of 4,096 x 4,096 pixels is
// read from its records and its run started (each lamp gets a voltage, which changes its
// colour) and the panel is shown through a window of 1,280 x 1,024 pixels, then the voltage
// changes once more (a step of the run) and the window is shown again. One iteration is the
// whole of it; the argument is the lamp's shape (0 rectangle, 1 circle).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

#include "BenchShared.h"
#include "core/Stream.h"
#include "panel/displays/FP_Lampe.h"
#include "panel/displays/IAgaloLED.h"

namespace {

constexpr int kSide = 4096;
constexpr int kViewW = 1280, kViewH = 1024;

ByteBuffer LampRecord(TIALedClass shape) {
  TPLampe lamp;
  lamp.resize(kSide, kSide);
  lamp.Lampe()->SetLedClass(shape);
  ByteBuffer rec;
  TWriter w(rec);
  lamp.writeToStream(w);
  return rec;
}

void BM_StartLargeElements(benchmark::State& state) {
  BenchApp();
  const ByteBuffer rec = LampRecord(static_cast<TIALedClass>(state.range(0)));
  QImage view(kViewW, kViewH, QImage::Format_RGB32);
  for (auto _ : state) {
    QWidget panel;
    panel.resize(3 * kSide, kSide);
    std::vector<TPLampe*> lamps;
    for (int i = 0; i < 3; ++i) {
      auto* lamp = new TPLampe(&panel);
      TReader r(rec);
      lamp->readFromStream(r, 44);
      // Side by side, the window over the corner where the first two meet.
      lamp->move(i * kSide, 0);
      lamps.push_back(lamp);
    }
    panel.render(&view, QPoint(), QRegion(kSide - kViewW / 2, 0, kViewW, kViewH));
    for (TPLampe* lamp : lamps) lamp->SetIstSpannung(4);
    panel.render(&view, QPoint(), QRegion(kSide - kViewW / 2, 0, kViewW, kViewH));
    for (TPLampe* lamp : lamps) lamp->SetIstSpannung(6);
    panel.render(&view, QPoint(), QRegion(kSide - kViewW / 2, 0, kViewW, kViewH));
    benchmark::DoNotOptimize(view.constBits());
  }
}
BENCHMARK(BM_StartLargeElements)->Arg(ialcRect)->Arg(ialcRound)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
