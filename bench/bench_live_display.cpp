// What the live displays cost a fast run in the main window: the shipped counter family example
// (many counters, most of their wires change level between two redraws) opened in the designer's
// main window, zoomed so that the whole board is in view, run fast with the displays off, the
// wire level display on, the status display on, and both. The redraws come about 57 times a
// second in every setting but the first; what they cost is painted on the run's own thread, so
// it shows as fewer steps a second. Offscreen unless a platform is set (QT_QPA_PLATFORM=xcb under
// xvfb-run adds what handing the pixels to the X server costs).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/BoardView.h"
#include "app/MainWindow.h"
#include "bench/BenchShared.h"
#include "core/Project.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

struct LiveWindow {
  ui::ScopedScriptedUi ui;
  std::unique_ptr<TForm1> w;
  std::string folder;
  bool opened = false;

  LiveWindow() {
    BenchApp();
    char tmpl[] = "/tmp/kelbench_liveXXXXXX";
    folder = std::string(mkdtemp(tmpl)) + "/";
    // The window's settings, values and notes in a folder of the benchmark's own.
    ::setenv("KELVANTO_HOME", (folder + "home/").c_str(), 1);
    ::setenv("KELVANTO_TEST_NOTES", (folder + "home/Settings/TrustNotes.ini").c_str(), 1);
    ::setenv("KELVANTO_SYSCONFDIR", (folder + "etc/").c_str(), 1);
    files::MakeDirs(folder + "home/");
    files::MakeDirs(folder + "etc/");
    InitTranslator();
    LanguageIndex = 1;
    w = std::make_unique<TForm1>(false);
    w->Project().SettingsIniPath = folder + "EXPKEL.INI";
    w->setGeometry(0, 0, 1000, 700);
    w->show();
    devnotes::SetShower(nullptr);
    const std::string example = "22_Counter_family.prj";
    const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/Examples/" + example);
    if (!bytes || !files::WriteAllAtomic(folder + example, *bytes)) return;
    opened = w->Project().OpenProject(folder + example);
    QApplication::processEvents();
    w->BoardView().ZoomObjects();
    QApplication::processEvents();
  }
  ~LiveWindow() {
    w.reset();
    std::filesystem::remove_all(folder);
  }
};

LiveWindow& Window() {
  static LiveWindow* lw = [] {
    auto* p = new LiveWindow;
    AtBenchEnd([p] { delete p; });
    return p;
  }();
  return *lw;
}

// The steps of the run's fast loop over `ms` milliseconds, after `warmUpMs` in which the step
// rate the redraw throttle reads has settled. The board's step counter starts again at every
// second's tick, which sets the rate to the count it had: a reset seen between two samples adds
// that rate.
struct Measured {
  long long steps = 0;
  double seconds = 0;
};
Measured FastRun(TForm1& w, int warmUpMs, int ms) {
  Measured m;
  const TPlatine& board = w.Project().MainPlatine();
  long long last = 0;
  bool measuring = false;
  std::chrono::steady_clock::time_point t0;
  QTimer sample;
  QObject::connect(&sample, &QTimer::timeout, [&] {
    if (!measuring) return;
    const long long now = board.StepCounter;
    if (now < last) m.steps += StepRate - last + now;
    else m.steps += now - last;
    last = now;
  });
  QTimer::singleShot(warmUpMs, [&] {
    measuring = true;
    last = board.StepCounter;
    t0 = std::chrono::steady_clock::now();
  });
  QTimer::singleShot(warmUpMs + ms, [&] {
    const long long now = board.StepCounter;
    if (now < last) m.steps += StepRate - last + now;
    else m.steps += now - last;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    measuring = false;
    FastMode = false;  // the loop returns; the run goes on in slow mode
  });
  sample.start(5);
  FastMode = true;
  w.SetFastMode(true);
  sample.stop();
  return m;
}

// range(0): 0 displays off, 1 wire level display, 2 status display, 3 both.
void BM_LiveDisplayFastRun(benchmark::State& state) {
  LiveWindow& lw = Window();
  if (!lw.opened) {
    state.SkipWithError("the example could not be opened");
    return;
  }
  TForm1& w = *lw.w;
  const bool line = state.range(0) & 1, status = state.range(0) & 2;
  if (w.Button("SB_HILO")->isChecked() != line) w.Button("SB_HILO")->click();
  if (w.Button("SB_Status")->isChecked() != status) w.Button("SB_Status")->click();
  w.SetFastMode(false);
  w.FPStart();
  Measured total;
  for (auto _ : state) {
    const Measured m = FastRun(w, 1500, 2000);
    total.steps += m.steps;
    total.seconds += m.seconds;
  }
  w.FPStop();
  if (line) w.Button("SB_HILO")->click();
  if (status) w.Button("SB_Status")->click();
  if (total.seconds <= 0) {
    state.SkipWithError("the run did not step");
    return;
  }
  state.counters["steps_per_s"] = static_cast<double>(total.steps) / total.seconds;
  static const char* const names[] = {"displays off", "wire level display", "status display", "both displays"};
  std::printf("[ live display ] 22_Counter_family, fast run, %s: %.0f steps/s\n", names[state.range(0)],
              static_cast<double>(total.steps) / total.seconds);
}
BENCHMARK(BM_LiveDisplayFastRun)->DenseRange(0, 3)->ArgName("displays")->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
