// Painting the Y(t) recorder: the curves show thinned display lists of about one sample per
// pixel, so a repaint of the whole recording costs the same for 1,000 samples a channel as for
// the 72,000 a recording holds at most; a zoom (which rebuilds the lists) grows only with the
// pixels as well.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QWidget>
#include <cmath>

#include "bench/BenchShared.h"
#include "panel/instruments/FP_Graf.h"

namespace {

struct Filled {
  explicit Filled(int samples) {
    host.resize(640, 360);
    e = new TFPGraf(&host);
    e->setGeometry(0, 0, 640, 360);
    e->TimebaseIndex = 0;
    e->ApplyTimeBase();
    for (auto& ch : e->Channels)
      // The same five periods whatever the count: the picture, and so its pixels, stay alike.
      for (int i = 0; i < samples; ++i) ch.push_back({i * 0.001, 8 * std::sin(i * 31.4159 / samples)});
    e->ZoomAll();
  }
  ~Filled() {
    for (TKurve* k : e->Graf()->Kurven) k->Points.clear();
  }
  bool app = (BenchApp(), true);  // before the widgets
  QWidget host;
  TFPGraf* e;
};

}  // namespace

static void BM_RecorderRepaint(benchmark::State& state) {
  Filled f(static_cast<int>(state.range(0)));
  QImage img(640, 360, QImage::Format_RGB32);
  for (auto _ : state) {
    f.e->render(&img);
    benchmark::DoNotOptimize(img.bits());
  }
}
BENCHMARK(BM_RecorderRepaint)->Arg(1000)->Arg(72000)->Unit(benchmark::kMillisecond);

static void BM_RecorderZoom(benchmark::State& state) {
  Filled f(static_cast<int>(state.range(0)));
  bool in = true;
  for (auto _ : state) {
    in ? f.e->Graf()->ZoomXIn() : f.e->Graf()->ZoomXOut();
    in = !in;
  }
}
BENCHMARK(BM_RecorderZoom)->Arg(1000)->Arg(72000)->Unit(benchmark::kMicrosecond);
