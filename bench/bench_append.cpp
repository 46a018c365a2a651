// A recorder's 10,000 samples appended to one file (ms for the whole recording), on a disk that
// writes on at a file's end and on one that refuses to once the file is opened again (a FAT stick
// through FUSE, stood in here). There the file is made anew once and each sample written once:
// the recording costs about what it costs on a plain disk, not a rewrite of the whole file a sample.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchShared.h"
#include "components/analog/FileAccess.h"
#include "platform/Files.h"

namespace {

std::string AppendFolder() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/kelbenchappendXXXXXX";
    std::string d = std::string(::mkdtemp(tmpl)) + "/";
    AtBenchEnd([d] { std::filesystem::remove_all(d); });
    return d;
  }();
  return dir;
}

void Record(benchmark::State& state, bool refusing) {
  const std::string folder = AppendFolder() + (refusing ? "refusing/" : "plain/");
  files::MakeDirs(folder);
  files::RefuseAppendsForTests(refusing ? folder : "");
  const std::string file = folder + "Rec.TXT";
  char line[64];
  for (auto _ : state) {
    fileaccess::CreateEmpty(file);
    for (int i = 0; i < 10000; ++i) {
      const int n = std::snprintf(line, sizeof line, "%d;%.4f;%.4f\r\n", i, i * 0.001, i * 0.5);
      if (!fileaccess::Append(file, line, static_cast<std::size_t>(n))) state.SkipWithError("an append failed");
    }
    files::CloseKeptAppends();
  }
  files::RefuseAppendsForTests("");
}

}  // namespace

static void BM_Append10000Plain(benchmark::State& state) { Record(state, false); }
BENCHMARK(BM_Append10000Plain)->Unit(benchmark::kMillisecond);

static void BM_Append10000OnADiskThatRefusesAppends(benchmark::State& state) { Record(state, true); }
BENCHMARK(BM_Append10000OnADiskThatRefusesAppends)->Unit(benchmark::kMillisecond);
