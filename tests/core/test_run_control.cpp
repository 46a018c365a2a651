// Run control: start and stop sequences, fast and slow mode, the 50 ms tick with the step rate,
// the run-time value file, re-entry through the message queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <fstream>
#include <sstream>

#include "MapOnlyCanvas.h"
#include "RunFixture.h"
#include "core/Iobt.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/Locale.h"

namespace {

std::string MakeTempDir() {
  std::string tmpl = files::TempDir() + "runXXXXXX";
  char* d = mkdtemp(tmpl.data());
  return d ? std::string(d) + "/" : std::string();
}

std::string ReadText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The main window and panel side: every hook leaves a line in the run log.
struct FakeHost : TRunHost {
  std::string project;
  bool compiled = false, autoSave = false, closing = false;
  int backups = 0;
  std::string lastStatus, hint, error;
  void Log(const std::string& s) { RunLog().push_back(s); }
  bool CompiledMode() const override { return compiled; }
  std::string ProjectFile() const override { return project; }
  void StoreEditBounds() override { Log("edit bounds"); }
  std::string backupFailure;  // what the backup answers ("" written)
  std::string SaveBackup() override {
    ++backups;
    Log("backup");
    return backupFailure;
  }
  void LoadHardwareSettings() override { Log("hardware settings"); }
  void ClearStartRequest() override { Log("start request spent"); }
  void ShowStatus(const std::string& t) override {
    lastStatus = t;
    Log("status " + t);
  }
  void SetBusyCursor(bool b) override { Log(b ? "busy" : "idle"); }
  void EnableEditing(bool running) override { Log(running ? "editing off" : "editing on"); }
  void EnterRunMode() override { Log("run mode"); }
  void RepaintBoard() override { Log("repaint"); }
  bool PanelAutoSave() const override { return autoSave; }
  void LoadPanelDefaultSet(const std::string&) override { Log("panel load"); }
  void SavePanelDefaultSet(const std::string&) override { Log("panel save"); }
  void ResetPanel() override { Log("panel reset"); }
  void ShowPanel() override { Log("panel shown"); }
  void RefreshPanel() override { Log("panel refreshed"); }
  void ConnectWebLink() override { Log("web link"); }
  void LeaveRunMode() override { Log("edit mode"); }
  void AfterRunTools() override { Log("tools"); }
  void ShowDesign() override { Log("design"); }
  void ApplyWebPublishMode() override { Log("web publish"); }
  void PanelToFront() override { Log("panel front"); }
  bool CloseTimerEnabled() const override { return closing; }
  void SaveSpeed(bool fast) override { Log(fast ? "speed fast" : "speed slow"); }
  void ShowHoverHint(const std::string& t) override { hint = t; }
  void HideHoverHint() override { hint.clear(); }
  void ShowError(const std::string& t) override { error = t; }
};

struct FakePool : TNetPool {
  std::string name;
  explicit FakePool(std::string n) : name(std::move(n)) {}
  void SetActive(bool on) override { RunLog().push_back(name + (on ? " on" : " off")); }
  void Clear() override { RunLog().push_back(name + " cleared"); }
};

// A main board with a counter, and one inside a macro; a controller in slow mode.
struct RunFixture : ::testing::Test {
  FakePlatform ui;
  FakeTimer tick, sim;
  FakeHost host;
  TPlatine main;
  TRunCounter* outer;
  TRunCounter* inner;
  TMakro* makro;
  TRunController ctl{main, tick, sim, host};
  std::string dir = MakeTempDir();

  RunFixture() {
    Running = false;
    FastMode = false;
    StepRate = 0;
    RunLog().clear();
    outer = &Place<TRunCounter>(main, 1000, 1000);
    makro = &AddMakro(main, 2000, 1000, 1, 1);
    inner = &Place<TRunCounter>(*makro->InnerBoard(), 1000, 1000);
    main.SetBoardName("MAIN");
    host.project = dir + "Anlage.prj";
  }
  ~RunFixture() override {
    if (Running) ctl.StopSimulation();
    FastMode = true;
  }
  // Slow mode: every 1 ms event is one step.
  void SlowSteps(int n) {
    for (int i = 0; i < n; ++i) ctl.SimTimerTimer();
  }
  std::size_t At(const std::string& line) const {
    auto& log = RunLog();
    return static_cast<std::size_t>(std::find(log.begin(), log.end(), line) - log.begin());
  }
};

}  // namespace

TEST_F(RunFixture, StartSequence) {
  ctl.StartSimulation();
  EXPECT_TRUE(Running);
  EXPECT_TRUE(tick.On);
  EXPECT_TRUE(sim.On);
  EXPECT_TRUE(main.RunMode);
  EXPECT_EQ(StepRate, 0);
  EXPECT_EQ(RunLog(), (std::vector<std::string>{
                          "edit bounds", "backup", "start request spent",
                          // the check before the run says the program is at work
                          "status " + ByLanguage("Das Projekt wird vor dem Start gepr\xFC" "ft ...",
                                                 "Checking the project before the run ...",
                                                 "V\xE9rification du projet avant l'ex\xE9" "cution ..."),
                          "busy", "idle",
                          // editing goes off before the preparation lets the message queue run
                          "editing off", "status Start...", "busy", "prepare MAIN.CNT1", "prepare MAIN_MCR1.CNT1",
                          "start MAIN.CNT1", "start MAIN_MCR1.CNT1", "idle", "run mode", "repaint", "panel reset",
                          "panel shown", "load MAIN.CNT1", "load MAIN_MCR1.CNT1", "panel refreshed", "web link"}));

  // A second start while running only writes the backup again.
  RunLog().clear();
  ctl.StartSimulation();
  EXPECT_EQ(RunLog(), (std::vector<std::string>{"edit bounds", "backup", "start request spent"}));
}

TEST_F(RunFixture, CompiledModeReadsHardwareSettingsAndKeepsEditingOff) {
  host.compiled = true;
  host.autoSave = true;
  ctl.StartSimulation();
  EXPECT_EQ(host.backups, 0);
  EXPECT_LT(At("hardware settings"), At("editing off"));
  EXPECT_LT(At("panel load"), At("panel shown"));
  RunLog().clear();
  ctl.StopSimulation();
  EXPECT_EQ(At("editing on"), RunLog().size());
  EXPECT_LT(At("panel save"), At("save MAIN.CNT1"));
  EXPECT_EQ(At("panel reset"), RunLog().size()) << "the panel keeps its last settings";
}

TEST_F(RunFixture, StopSavesValuesBeforeStopOperationsAndTheNextStartRestoresThem) {
  const std::string file = dir + "ANLAGE_Default.set";
  ASSERT_TRUE(files::WriteAllAtomic(file, std::string("[MainModul.Panel.LED1]\r\nState=1\r\n")));
  ctl.StartSimulation();
  SlowSteps(5);
  EXPECT_EQ(outer->Count, 5);
  RunLog().clear();
  ctl.StopSimulation();

  EXPECT_FALSE(Running);
  EXPECT_FALSE(tick.On || sim.On);
  EXPECT_FALSE(main.RunMode);
  EXPECT_EQ(RunLog(), (std::vector<std::string>{"save MAIN.CNT1", "save MAIN_MCR1.CNT1", "edit mode", "editing on",
                                                "status ---", "tools", "start MAIN.CNT1", "start MAIN_MCR1.CNT1",
                                                "repaint", "design", "web publish", "panel reset", "panel front"}));
  EXPECT_EQ(outer->Count, 0) << "the stop operation ran after the save";

  const std::string text = ReadText(file);
  EXPECT_EQ(text.find("[MainModul.Panel.LED1]\r\nState=1"), 0u) << "the panel's part stays";
  EXPECT_NE(text.find("[MAIN.CNT1]\r\nState=5"), std::string::npos) << text;
  EXPECT_NE(text.find("[MAIN_MCR1.CNT1]\r\nState=5"), std::string::npos) << text;

  ctl.StartSimulation();
  EXPECT_EQ(outer->Count, 5) << "restored after the start operation";
  EXPECT_EQ(inner->Count, 5);
  SlowSteps(1);
  EXPECT_EQ(outer->Count, 6);
}

TEST_F(RunFixture, UnnamedProjectKeepsItsValuesInTheUnsavedFile) {
  host.project.clear();
  ctl.StartSimulation();
  SlowSteps(2);
  ctl.StopSimulation();
  EXPECT_TRUE(files::FileExists(files::UserDir() + "UNSAVED_Default.set"));
  files::RemoveFile(files::UserDir() + "UNSAVED_Default.set");
}

TEST_F(RunFixture, StopWhenTheValueFileCannotBeWrittenStillEndsTheRun) {
  host.project = dir + "missing/folder/Anlage.prj";
  ctl.StartSimulation();
  SlowSteps(2);
  RunLog().clear();
  ctl.StopSimulation();
  EXPECT_FALSE(Running);
  EXPECT_LT(At("start MAIN.CNT1"), RunLog().size()) << "the components were stopped";
  EXPECT_LT(At("panel front"), RunLog().size());
  // The folder refuses the file: the values are kept in the per-user folder instead, and
  // nothing needs reporting.
  EXPECT_TRUE(host.error.empty()) << host.error;
  EXPECT_TRUE(files::FileExists(TRunController::UserValuesFile(host.project, host.UnsavedFolder())));
}

TEST_F(RunFixture, StopWithoutRunOnlySwitchesTheSlowTimerOff) {
  sim.On = true;
  ctl.StopSimulation();
  EXPECT_FALSE(sim.On);
  EXPECT_TRUE(RunLog().empty());
}

TEST_F(RunFixture, NoStartAndNoEditsWhilePreparing) {
  // A start that arrives from a message pass of the preparation is refused; the passes keep
  // user input out in the first place.
  ui.OnGuardedPass = [&](int) {
    EXPECT_TRUE(ctl.Preparing());
    ctl.StartSimulation();
  };
  ctl.StartSimulation();
  ui.OnGuardedPass = nullptr;
  EXPECT_EQ(host.backups, 1);
  EXPECT_GT(ui.GuardedPasses, 0);
  EXPECT_EQ(ui.OpenPasses, 0);
  EXPECT_FALSE(ctl.Preparing());
  EXPECT_EQ(std::count(RunLog().begin(), RunLog().end(), "start MAIN.CNT1"), 1);
}

TEST_F(RunFixture, FailedStartGivesEditingBack) {
  struct Failing : TRunSource {
    void SimStart() override { throw std::runtime_error("kaputt"); }
  };
  main.AddBauteil(std::make_unique<Failing>());
  EXPECT_THROW(ctl.StartSimulation(), std::runtime_error);
  EXPECT_FALSE(Running);
  EXPECT_FALSE(ctl.Preparing());
  EXPECT_EQ(RunLog().back(), "editing on");
  EXPECT_EQ(host.lastStatus, "---");
}

// Stop or Esc from a pass of the preparation (a start that waits on a silent peer) gives the
// start up: what was started is stopped and the pools emptied, the window edits again, and no
// run, values file or run mode is left behind. The next start runs as usual.
TEST_F(RunFixture, AStopDuringThePreparationGivesTheStartUp) {
  struct Stopped : TRunSource {
    void SimStop() override { RunLog().push_back("stop SRC"); }
  };
  main.AddBauteil(std::make_unique<Stopped>());
  FakePool pureClients("raw clients");
  NetPools() = {nullptr, nullptr, &pureClients, nullptr};
  bool cancelledInPass = false;
  ui.OnGuardedPass = [&](int pass) {
    if (pass != 1) return;
    ctl.StopSimulation();
    cancelledInPass = StartCancelled;
  };
  ctl.StartSimulation();
  ui.OnGuardedPass = nullptr;
  EXPECT_TRUE(cancelledInPass) << "the waits of the preparation see the cancel";
  EXPECT_FALSE(StartCancelled);
  EXPECT_FALSE(Running);
  EXPECT_FALSE(ctl.Preparing());
  EXPECT_FALSE(main.RunMode);
  EXPECT_FALSE(tick.On);
  EXPECT_FALSE(sim.On);
  EXPECT_EQ(host.lastStatus, "---");
  const auto& log = RunLog();
  EXPECT_LT(At("start MAIN.CNT1"), At("stop SRC"));
  EXPECT_LT(At("stop SRC"), At("raw clients cleared"));
  EXPECT_LT(At("raw clients cleared"), At("editing on"));
  for (const char* never : {"run mode", "panel shown", "load MAIN.CNT1", "save MAIN.CNT1", "web link"})
    EXPECT_EQ(std::count(log.begin(), log.end(), never), 0) << never;
  EXPECT_FALSE(files::FileExists(TRunController::DefaultSetFile(host.project, host.UnsavedFolder())));
  EXPECT_FALSE(files::FileExists(TRunController::UserValuesFile(host.project, host.UnsavedFolder())));

  RunLog().clear();
  ctl.StartSimulation();
  EXPECT_TRUE(Running);
  EXPECT_LT(At("start MAIN.CNT1"), At("run mode"));
  NetPools() = {};
}

TEST_F(RunFixture, FastLoopServesTheQueueEvery17Steps) {
  FastMode = true;
  ui.OnPass = [&](int pass) {
    EXPECT_EQ(main.StepCounter, 17 * pass);
    if (pass == 3) ctl.StopSimulation();
  };
  ctl.StartSimulation();  // returns when the run stops
  EXPECT_FALSE(Running);
  EXPECT_EQ(ui.OpenPasses, 3);
  EXPECT_FALSE(ctl.InFastLoop());
}

TEST_F(RunFixture, SpeedChangesDuringARun) {
  FastMode = true;
  // Fast to slow inside the loop: it ends after the current step, the 1 ms timer takes over.
  ui.OnPass = [&](int pass) {
    if (pass == 2) ctl.SetFastMode(false);
  };
  ctl.StartSimulation();
  EXPECT_TRUE(Running);
  EXPECT_EQ(main.StepCounter, 34);
  EXPECT_TRUE(sim.On);

  // Slow to fast enters the loop from the speed box; a switch back and forth within one of its
  // passes does not nest a second loop.
  int nested = 0;
  ui.OnPass = [&](int pass) {
    if (pass == 3) {
      ctl.SetFastMode(false);
      ctl.SetFastMode(true);
      ++nested;
    }
    if (pass == 4) ctl.StopSimulation();
  };
  ctl.SetFastMode(true);
  EXPECT_EQ(nested, 1);
  EXPECT_FALSE(Running);
  EXPECT_EQ(main.StepCounter, 68) << "one loop stepped on through passes 3 and 4";
  EXPECT_EQ(RunLog().back(), "panel front");
  EXPECT_EQ(std::count(RunLog().begin(), RunLog().end(), "speed fast"), 2);

  // The speed box without a run only stores the choice.
  ctl.SetFastMode(true);
  EXPECT_FALSE(Running);
}

TEST_F(RunFixture, StopAndStartFromAPassOfTheFastLoopKeepsOneLoop) {
  FastMode = true;
  ui.OnPass = [&](int pass) {
    if (pass == 1) {
      ctl.StopSimulation();
      ctl.StartSimulation();  // the running loop carries the new run on
      EXPECT_TRUE(ctl.InFastLoop());
    }
    if (pass == 2) ctl.StopSimulation();
  };
  ctl.StartSimulation();
  EXPECT_FALSE(Running);
  EXPECT_EQ(std::count(RunLog().begin(), RunLog().end(), "start MAIN.CNT1"), 4);  // 2 starts, 2 stops
}

TEST_F(RunFixture, SlowTimer) {
  ctl.StartSimulation();
  ui.Passes = ui.OpenPasses = 0;
  ctl.SimTimerTimer();
  EXPECT_EQ(main.StepCounter, 1);
  EXPECT_EQ(ui.OpenPasses, 200);
  EXPECT_TRUE(sim.On);

  // The handler does not nest into itself from its own message passes.
  ui.OnPass = [&](int) { ctl.SimTimerTimer(); };
  ui.Passes = 0;
  ctl.SimTimerTimer();
  EXPECT_EQ(ui.Passes, 200);
  EXPECT_EQ(main.StepCounter, 2);
  ui.OnPass = nullptr;

  // A close waiting for the run: nothing.
  host.closing = true;
  ctl.SimTimerTimer();
  EXPECT_EQ(main.StepCounter, 2);
  host.closing = false;

  // Fast mode: the passes without a step.
  FastMode = true;
  ui.Passes = 0;
  ctl.SimTimerTimer();
  EXPECT_EQ(ui.Passes, 100);
  EXPECT_EQ(main.StepCounter, 2);
  FastMode = false;

  // Without a run its first event switches it off.
  ctl.StopSimulation();
  sim.On = true;
  ctl.SimTimerTimer();
  EXPECT_FALSE(sim.On);
}

TEST_F(RunFixture, TickTimerTakesTheRateOnceASecond) {
  ctl.StartSimulation();
  main.StepCounter = 537;
  for (int i = 0; i < 19; ++i) ctl.TickTimerTimer();
  EXPECT_EQ(StepRate, 0);
  EXPECT_EQ(outer->Ticks, 19);
  EXPECT_EQ(inner->Ticks, 19);
  ctl.TickTimerTimer();
  EXPECT_EQ(StepRate, 537);
  EXPECT_EQ(host.lastStatus, "537 Hz");
  EXPECT_EQ(main.StepCounter, 0);
  EXPECT_EQ(ctl.TickCounter(), 0);

  // The hover hint shows the pin under the mouse.
  ctl.HoverPin = &outer->Output(0);
  outer->Output(0).Val = 2.5L;
  ctl.TickTimerTimer();
  EXPECT_EQ(host.hint, "A0 = 2.5");
  ctl.HoverPin = nullptr;
  ctl.TickTimerTimer();
  EXPECT_EQ(host.hint, "");

  // Without a run, or while a close waits, the tick does nothing.
  host.closing = true;
  ctl.TickTimerTimer();
  EXPECT_EQ(ctl.TickCounter(), 2);
  host.closing = false;
  ctl.StopSimulation();
  ctl.TickTimerTimer();
  EXPECT_EQ(ctl.TickCounter(), 2);
}

TEST_F(RunFixture, NetServersFollowTheRun) {
  FakePool clients("clients"), servers("servers"), pureClients("raw clients"), pureServers("raw servers");
  NetPools() = {&clients, &servers, &pureClients, &pureServers};
  ctl.StartSimulation();
  EXPECT_LT(At("servers on"), At("raw servers on"));
  EXPECT_LT(At("load MAIN.CNT1"), At("servers on"));
  RunLog().clear();
  ctl.StopSimulation();
  std::vector<std::string> net;
  for (auto& l : RunLog())
    if (l.find("servers") != std::string::npos || l.find("clients") != std::string::npos) net.push_back(l);
  EXPECT_EQ(net, (std::vector<std::string>{"raw servers off", "raw servers cleared", "raw clients cleared", "servers off",
                                           "servers cleared", "clients cleared"}));
  NetPools() = {};
}

TEST(RunControl, RateText) {
  FixedLocale c("."), german(",");
  ScopedLocale scope(c);
  struct {
    int rate;
    const char* text;
  } cases[] = {{0, "0 Hz"}, {537, "537 Hz"}, {9999, "9999 Hz"}, {10000, "10.0 kHz"}, {12345, "12.3 kHz"},
               {12350, "12.4 kHz"}, {12450, "12.4 kHz"},
               {12451, "12.5 kHz"}, {999999, "1000.0 kHz"}};
  for (auto& k : cases) EXPECT_EQ(TRunController::RateText(k.rate), k.text) << k.rate;
  SetLocaleService(&german);
  EXPECT_EQ(TRunController::RateText(12345), "12,3 kHz");
}

TEST(RunControl, DefaultSetFile) {
  struct {
    std::string project, file;
  } cases[] = {
      {"/home/u/Projekte/Anlage.prj", "/home/u/Projekte/ANLAGE_Default.set"},
      {"/home/u/p.v2/Mixer.PRJ", "/home/u/p.v2/MIXER_Default.set"},
      {"/home/u/Z\xE4hler.prj", "/home/u/Z\xC4HLER_Default.set"},
      {"/home/u/noext", "/home/u/NOEXT_Default.set"},
      {"", "/prog/UNSAVED_Default.set"},
  };
  for (auto& c : cases) EXPECT_EQ(TRunController::DefaultSetFile(c.project, "/prog"), c.file) << c.project;
  // Every letter in upper case, those the code page lacks too, as the compiler names its folder.
  const struct {
    const char* name;  // as the user typed it, UTF-8
    const char* upper;
  } named[] = {
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\x93" "D\xC5\xB9"},                        // Łódź
      {"\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82", "\xD0\x9F\xD0\xA0\xD0\x9E\xD0\x95\xD0\x9A\xD0\xA2"},  // проект
      {"\xCE\xBC\xCE\xAD\xCF\x84\xCF\x81\xCE\xB7\xCF\x83\xCE\xB7", "\xCE\x9C\xCE\x88\xCE\xA4\xCE\xA1\xCE\x97\xCE\xA3\xCE\x97"},  // μέτρηση
      {"\xC4\x85\xC5\xA1\xC3\xA9", "\xC4\x84\xC5\xA0\xC3\x89"},  // ąšé
  };
  for (const auto& n : named)
    EXPECT_EQ(files::Shown(TRunController::DefaultSetFile(files::FromOsPath(std::string("/home/u/") + n.name + ".prj"), "")),
              std::string("/home/u/") + n.upper + "_Default.set")
        << n.name;
}

// A values file named while the letters the code page lacks kept their case is found under the
// new name, its values the project's still.
TEST(RunControl, AValuesFileOfTheOldSpellingIsTakenOver) {
  const std::string dir = files::TempDir() + "values_spelling/";
  files::MakeDirs(dir);
  const std::string project = files::FromOsPath(dir + "\xC5\x81\xC3\xB3" "d\xC5\xBA.prj");
  const std::string old = files::FromOsPath(dir + "\xC5\x81\xC3\x93" "D\xC5\xBA_Default.set");
  ASSERT_TRUE(files::WriteAllAtomic(old, std::string("[Values]\nkept=1\n")));
  const std::string now = TRunController::ValuesFile(project, "");
  EXPECT_EQ(now, TRunController::DefaultSetFile(project, ""));
  const auto bytes = files::ReadAll(now);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "[Values]\nkept=1\n");
  EXPECT_FALSE(files::FileExists(old));
}

TEST(RunControl, HoverPinIsTheDriverOfTheLastWireUnderTheMouse) {
  TPlatine main;
  TRunSource& s = Place<TRunSource>(main, 1000, 1000);
  TRunProbe& p = Place<TRunProbe>(main, 3000, 1000);
  TSegment& w = Link(main, s.Output(0), p.Input(0));
  main.SimStart();
  MapOnlyCanvas canvas;  // identity mapping
  TPoint onWire{(w.P1.X + w.P2.X) / 2, w.P1.Y};
  EXPECT_EQ(TRunController::FindHoverPin(main, onWire, canvas), &s.Output(0));
  EXPECT_EQ(TRunController::FindHoverPin(main, {10, 10}, canvas), nullptr);
  s.Output(0).SetName("$T");
  s.Output(0).Text = "Hallo";
  EXPECT_EQ(TRunController::PinHintText(s.Output(0)), "$T = Hallo");
}

TEST(RunControl, SpeedSettingKeepsTheRunMode) {
  files::RemoveFile(files::SettingsDir() + "SPEED.INI");
  EXPECT_TRUE(ReadFastModeSetting()) << "fast unless chosen otherwise";
  TRunHost host;
  host.SaveSpeed(false);
  EXPECT_FALSE(ReadFastModeSetting());
  EXPECT_NE(ReadText(files::SettingsDir() + "SPEED.INI").find("[Speed]\r\nFast=0"), std::string::npos);
  host.SaveSpeed(true);
  EXPECT_TRUE(ReadFastModeSetting());
}

// In fast mode the 1 ms tick serves the queue only until a pass finds nothing to do; in slow
// mode it makes all its passes around the step.
TEST_F(RunFixture, FastTickEndsWithAnIdlePass) {
  struct IdleAfterThree : FakePlatform {
    int busy = 3;
    bool ProcessPendingMessages() override {
      ProcessMessages(false);
      return busy-- > 0;
    }
  } queue;
  ctl.StartSimulation();
  FastMode = true;
  queue.Passes = 0;
  ctl.SimTimerTimer();
  EXPECT_EQ(queue.Passes, 4);
  EXPECT_EQ(main.StepCounter, 0);
  FastMode = false;
  queue.Passes = 0;
  ctl.SimTimerTimer();
  EXPECT_EQ(queue.Passes, 200);
  EXPECT_EQ(main.StepCounter, 1);
}

// Start and stop touch each component a fixed number of times, and the preparation's message
// passes go by time, not by component: the same counts for 20 components as for 2,000, with a
// values file written and read back.
TEST_F(RunFixture, StartAndStopTouchEachComponentABoundedNumberOfTimes) {
  ScopedFakeClock clock;  // still: no preparation pass is due after the first
  struct Counts {
    int guardedPasses = 0;
    std::map<std::string, int> perComponent;
  };
  auto runTwice = [&](int n) {
    for (int k = 0; k < n; ++k) Place<TRunCounter>(main, 3000 + 200 * (k % 50), 1000 + 200 * (k / 50));
    files::RemoveFile(dir + "ANLAGE_Default.set");
    Counts c;
    for (int run = 0; run < 2; ++run) {  // the second start reads the file the first stop wrote
      RunLog().clear();
      ui.GuardedPasses = 0;
      ctl.StartSimulation();
      SlowSteps(3);
      ctl.StopSimulation();
      c.guardedPasses = std::max(c.guardedPasses, ui.GuardedPasses);
      for (const std::string& line : RunLog()) {
        if (line == "start request spent") continue;
        const auto sp = line.find(' ');
        const std::string what = line.substr(0, sp);
        if (what == "prepare" || what == "start" || what == "save" || what == "load") ++c.perComponent[what];
      }
    }
    return c;
  };
  const Counts small = runTwice(20);
  const int smallComponents = 20 + 2;
  const Counts large = runTwice(1980);  // 2,000 counters and the fixture's two
  const int largeComponents = 2000 + 2;
  EXPECT_EQ(small.guardedPasses, 1);
  EXPECT_EQ(large.guardedPasses, 1);
  // Per run: prepared once, started once, loaded once, saved once, shown its start state once
  // at the stop (two runs).
  const std::map<std::string, int> per = {{"prepare", 2}, {"start", 4}, {"load", 2}, {"save", 2}};
  for (const auto& [what, times] : per) {
    EXPECT_EQ(small.perComponent.at(what), times * smallComponents) << what;
    EXPECT_EQ(large.perComponent.at(what), times * largeComponents) << what;
  }
}

namespace {
// A device that cannot start: its start says why, twice (as a port tried again would).
class TRefusingPart : public TGrundBT {
  KEL_CLASS(TRefusingPart)

 public:
  TRefusingPart() { Prefix = "DEV"; }
  void SimStart() override {
    devnotes::Add({}, Why);
    devnotes::Add({}, Why);
  }
  void SimStop() override {}  // says nothing more at the stop
  std::string Why = "node refused";
};
}  // namespace

TEST_F(RunFixture, DevicesThatCannotStartAreNamedInOneMessageAfterTheRunStarted) {
  std::vector<std::string> shown;
  devnotes::SetShower([&](const std::string& t) {
    shown.push_back(t);
    RunLog().push_back("device notes");
  });
  struct Restore {
    ~Restore() { devnotes::SetShower(nullptr); }
  } restore;
  // Without a refusal nothing is shown.
  ctl.StartSimulation();
  EXPECT_TRUE(shown.empty());
  ctl.StopSimulation();

  auto& a = Place<TRefusingPart>(main, 3000, 1000);
  auto& b = Place<TRefusingPart>(*makro->InnerBoard(), 3000, 1000);
  a.Number = 1;
  b.Number = 2;
  b.Why = "library missing";
  b.SetLabel("Relais");
  RunLog().clear();
  ctl.StartSimulation();
  ASSERT_EQ(shown.size(), 1u) << "one message for all devices of the run";
  const std::string t = shown[0];
  EXPECT_NE(t.find("DEV1:\n  node refused\n"), std::string::npos) << t;
  EXPECT_NE(t.find("DEV2 (Relais):\n  library missing\n"), std::string::npos) << t;
  EXPECT_EQ(t.find("node refused"), t.rfind("node refused")) << "the same refusal is said once";
  // The message comes once the run is going, and the run goes on.
  EXPECT_GT(At("device notes"), At("web link"));
  EXPECT_TRUE(Running);
  EXPECT_FALSE(devnotes::Collecting());

  // What a device says while the run steps joins the same list, which is shown again at once
  // with it; the same note again is not.
  EXPECT_TRUE(devnotes::Add("DEV 1", "peer dropped"));
  EXPECT_TRUE(devnotes::Add("DEV 1", "peer dropped"));
  ASSERT_EQ(shown.size(), 2u);
  const std::string later = shown[1];
  EXPECT_EQ(later.rfind(t, 0), 0u) << "the start's notes stay at the top:\n" << later;
  EXPECT_NE(later.find("DEV 1:\n  peer dropped\n", t.size()), std::string::npos) << later;
  EXPECT_TRUE(Running);

  // Each run says it once more; after the stop nothing is kept for the run.
  ctl.StopSimulation();
  EXPECT_FALSE(devnotes::Add({}, "late")) << "after the stop a caller shows its own box";
  ctl.StartSimulation();
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2], t) << "a new run's list holds only its own notes";
}

// What each window hook finds when it looks at the run: the run is on before a window is told
// to show it (its commands read the state there), it stays on through the whole stop, and it is
// off when the window takes its commands back.
TEST_F(RunFixture, EveryHookFindsTheRunInTheStateItShows) {
  struct Seen : FakeHost {
    std::vector<std::string> seen;
    void Look(const char* hook) {
      const char* phase = RunPhase() == TRunPhase::Stopped     ? "stopped"
                          : RunPhase() == TRunPhase::Preparing ? "preparing"
                          : RunPhase() == TRunPhase::Stepping  ? "stepping"
                                                               : "stopping";
      seen.push_back(std::string(hook) + ": " + phase + (Running ? " running" : "") + (RunIsOn() ? " on" : ""));
    }
    void EnableEditing(bool running) override { Look(running ? "editing off" : "editing on"); }
    void EnterRunMode() override { Look("run mode"); }
    void LeaveRunMode() override { Look("edit mode"); }
    void AfterRunTools() override { Look("tools"); }
    void PanelToFront() override { Look("panel front"); }
  } seen;
  seen.project = host.project;
  TRunController c{main, tick, sim, seen};
  c.StartSimulation();
  c.StopSimulation();
  EXPECT_EQ(seen.seen, (std::vector<std::string>{"editing off: preparing on", "run mode: stepping running on",
                                                 "edit mode: stopping on", "editing on: stopping on",
                                                 "tools: stopping on", "panel front: stopped"}));
  // Once the stop has ended, nothing is on.
  EXPECT_FALSE(RunIsOn());
}

// A backup that cannot be written (a settings folder on a write-protected stick) holds no start
// at a box: the run starts, and its notes say what is missing, in the run's language.
TEST_F(RunFixture, ABackupThatCannotBeWrittenIsSaidAmongTheRunsNotesNotInABox) {
  devnotes::SetShower(nullptr);
  const char* said[3] = {"der Lauf startet ohne Sicherung", "the run starts without a backup",
                         "l'ex\xE9" "cution d\xE9marre sans sauvegarde"};
  const char* heading[3] = {"Die Sicherung vor dem Start:", "The backup before the run:",
                            "La sauvegarde avant l'ex\xE9" "cution :"};
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    LanguageIndex = static_cast<std::uint8_t>(language);
    host.backupFailure = "/stick/Backup.prj: no write permission";
    ctl.StartSimulation();
    EXPECT_TRUE(Running) << "the run starts without its backup";
    EXPECT_EQ(host.error, "") << "no box";
    const std::vector<devnotes::TNote> notes = devnotes::RunNotes();
    ASSERT_EQ(notes.size(), 1u) << devnotes::RunText();
    EXPECT_EQ(notes[0].Heading, heading[language]);
    EXPECT_EQ(notes[0].Device, "Backup.prj");
    EXPECT_EQ(notes[0].Text.rfind("/stick/Backup.prj: no write permission - ", 0), 0u) << notes[0].Text;
    EXPECT_NE(notes[0].Text.find(said[language]), std::string::npos) << notes[0].Text;
    // A second start within the run writes the backup again: its failure joins the same notes.
    ctl.StartSimulation();
    EXPECT_EQ(devnotes::RunNotes().size(), 1u);
    ctl.StopSimulation();
  }
  LanguageIndex = 0;
  host.backupFailure.clear();
}
