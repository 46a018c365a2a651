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

namespace {

// A run's first record into a recording of 150 MB that earlier runs left (ms a run): one write at
// its end, on a disk the kernel serves and on a FUSE view (bindfs, as a share, sshfs or an NTFS
// drive through ntfs-3g serve theirs), where the disk is asked once a run whether it appends as
// asked. Making the file anew there cost a copy of it: seconds, and room for it twice.
void FirstRecordOfARun(benchmark::State& state, bool view) {
  const std::string base = AppendFolder() + (view ? "viewed/" : "large/");
  files::MakeDirs(base);
  if (view) {
    // The benchmark is called again for each count of iterations: the view is mounted once.
    static const bool viewed = [&] {
      const std::string at = AppendFolder() + "view/";
      files::MakeDirs(at);
      if (std::system(("bindfs '" + base + "' '" + at + "' >/dev/null 2>&1").c_str()) != 0) return false;
      AtBenchEnd([at] { (void)std::system(("fusermount -u '" + at + "' >/dev/null 2>&1").c_str()); });
      return true;
    }();
    if (!viewed) {
      state.SkipWithError("bindfs cannot mount here");
      return;
    }
  }
  const std::string folder = view ? AppendFolder() + "view/" : base;
  files::RefuseAppendsForTests("");
  // Sparse: the disk need not hold it, the append does not care.
  if (::truncate((base + "Rec.TXT").c_str(), 0) != 0 && !files::WriteAllAtomic(base + "Rec.TXT", std::string())) {
    state.SkipWithError("no recording can be made");
    return;
  }
  if (::truncate((base + "Rec.TXT").c_str(), 150ll << 20) != 0) {
    state.SkipWithError("no recording can be made");
    return;
  }
  const std::string file = folder + "Rec.TXT";
  const char line[] = "1;0.0010;0.5000\r\n";
  for (auto _ : state) {
    if (!fileaccess::Append(file, line, sizeof line - 1)) state.SkipWithError("an append failed");
    files::CloseKeptAppends();  // the run stops
  }
}

}  // namespace

static void BM_FirstRecordOfARunInto150MB(benchmark::State& state) { FirstRecordOfARun(state, false); }
BENCHMARK(BM_FirstRecordOfARunInto150MB)->Unit(benchmark::kMillisecond);

static void BM_FirstRecordOfARunInto150MBThroughAFuseView(benchmark::State& state) { FirstRecordOfARun(state, true); }
BENCHMARK(BM_FirstRecordOfARunInto150MBThroughAFuseView)->Unit(benchmark::kMillisecond);
