// The write check every writer makes before it writes, against the account's notes of started
// folders: a start on a big tree (a lab share's project folder with its measurement folders)
// notes tens of thousands of folders, and every project's every write looks up each folder on
// its way. The check should cost the same for 1,000 notes as for 40,000.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/BenchShared.h"
#include "core/Trust.h"
#include "platform/Files.h"
#include "platform/Sha256.h"

namespace {

std::string NotesFolder() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/kelbenchnotesXXXXXX";
    const std::string d = std::string(mkdtemp(tmpl)) + "/";
    AtBenchEnd([d] {
      std::error_code ec;
      std::filesystem::remove_all(d, ec);
    });
    return d;
  }();
  return dir;
}

}  // namespace

static void BM_WriteCheckAgainstNotes(benchmark::State& state) {
  const std::string dir = NotesFolder(), notes = dir + "TrustNotes" + std::to_string(state.range(0)) + ".ini";
  std::string text = "[Started]\n";
  for (int i = 0; i < state.range(0); ++i)
    text += sha256::Hex("folder " + std::to_string(i)) + "=" + sha256::Hex("owner") + "\n";
  files::WriteAllAtomic(notes, text);
  ::setenv("KELVANTO_TEST_NOTES", notes.c_str(), 1);
  files::MakeDirs(dir + "data/a/b/c");
  const std::string target = dir + "data/a/b/c/Rec.TXT";
  // The notes are read once when they change; the checks after that are measured.
  benchmark::DoNotOptimize(trust::InStartedTree(target));
  for (auto _ : state) benchmark::DoNotOptimize(trust::InStartedTree(target));
  ::unsetenv("KELVANTO_TEST_NOTES");
}
BENCHMARK(BM_WriteCheckAgainstNotes)->Arg(1000)->Arg(40000)->Unit(benchmark::kMicrosecond);
