#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

#include "bench/BenchShared.h"
#include "core/Stream.h"

// Writing and reading a component-sized record: the stream sits under every file and paste.
static void BM_StreamRoundTrip(benchmark::State& state) {
  ByteBuffer buf;
  for (auto _ : state) {
    buf.clear();
    TWriter w(buf);
    for (int i = 0; i < 64; ++i) {
      w.Integer(i * 1000);
      w.Float(i * 0.5L);
      w.String("Counter");
      w.Boolean(i & 1);
    }
    TReader r(buf);
    Value sum = 0;
    while (!r.AtEnd()) {
      sum += r.Integer();
      sum += r.Float();
      sum += r.String().size();
      sum += r.Boolean();
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_StreamRoundTrip);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The boards and the Qt application go while main still runs: left to the destructors of
  // statics, the application would be torn down after the Qt state it needs.
  ReleaseBenchResources();
  // The application was the only Qt object left: Qt's own statics go after it, as Qt expects.
  return 0;
}

std::int64_t ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE);
}
