// Every class on a COM line has roads of its own that close its line and open it again within a
// run: a reconnect after a silence, a reset, a watchdog, the stop and start of a reconnect. Each
// such open goes through the same gate as the loss road: a name that has come to lead to another
// device (a link moved, adapters renumbered) opens nothing there. An open alone raises DTR and
// RTS on a real adapter - a board behind it resets - so the other pair is watched for opens.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/HangBound.h"
#include "KernelOpens.h"
#include "ComReceiverRun.h"
#include "FakeDeviceTree.h"
#include "HeldSettingsLock.h"
#include "HwFixture.h"
#include "SerialFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/serial/Io_com.h"
#include "hardware/FakeLineBackend.h"
#include "hardware/HardwareConnections.h"
#include "hardware/OpenWatch.h"
#include "hardware/Pin_edit.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DeviceDialogs.h"
#include "platform/ScriptedUi.h"
#include "core/RunControl.h"
#include "hardware/TestInterface.h"
#include "hardware/dmm/Multimeter.h"
#include "hardware/lines/IO_Com_D.h"
#include "hardware/lines/IO_VModul.h"
#include "hardware/receivers/io_HTronic.h"
#include "platform/Clock.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/LineHandle.h"
#include "platform/devices/NetSocket.h"
#include "platform/devices/SerialPortList.h"

namespace {

constexpr int kCom = 5;

// The adapter the name leads to once the run has begun: opens of its node are counted by the
// kernel, bytes sent to it wait on its master side.
class WatchedPair {
 public:
  WatchedPair() : watch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // Closes are watched as well: the kernel folds an event into an identical one before it that
    // was not read yet, so two opens in a row would count as one; the close between keeps them
    // apart.
    if (watch_ >= 0) ::inotify_add_watch(watch_, peer_.SlavePath().c_str(), IN_OPEN | IN_CLOSE);
  }
  ~WatchedPair() {
    if (watch_ >= 0) ::close(watch_);
  }
  bool Watching() const { return watch_ >= 0; }
  const std::string& Path() const { return peer_.SlavePath(); }
  int Opens() {
    alignas(inotify_event) char events[4096];
    for (;;) {
      const ssize_t n = ::read(watch_, events, sizeof events);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        if (e->mask & IN_OPEN) ++opens_;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return opens_;
  }
  std::size_t Written() {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(peer_.Master(), buf, sizeof buf);
      if (n <= 0) break;
      written_ += static_cast<std::size_t>(n);
    }
    return written_;
  }

 private:
  TPtyPeer peer_;
  int watch_;
  int opens_ = 0;
  std::size_t written_ = 0;
};

class ReopenRoadTest : public SerialTest {
 protected:
  ScopedFakeClock clock;
  // A class that sleeps or waits within its step moves the run's clock as a real sleep would,
  // instead of holding the test for the real time of every time-out.
  FakeRunPlatform platform{clock};
  FastModeScope slow{false};
  ScopedManualMMTimers manual;
  TFakeLineBackend lines;  // a pty has no modem lines; modules clocked through them read these
  std::string link = files::TempDir() + "kelRoad" + std::to_string(::getpid());

  void SetUp() override {
    SerialTest::SetUp();
    LanguageIndex = 1;
    comrun::Map(kCom, link);
  }
  void TearDown() override {
    ::unlink(link.c_str());
    SerialTest::TearDown();
  }
  void Point(const std::string& to) {
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink(to.c_str(), link.c_str()), 0);
  }

  static void Quietly(const std::function<void()>& f) {
    try {
      f();
    } catch (...) {
      // A device whose peer never answers may give up; only what it opens counts here.
    }
  }
  // Steps and ticks for ms of the fake clock; a tick every 250 ms is enough for every time-out
  // and the loss road's look once a second.
  void Run(TIOInterface& itf, int ms) {
    for (int t = 0; t < ms; t += 250) {
      Quietly([&] { itf.MachEsJetzt(); });
      clock.AdvanceMs(250);
      Quietly([&] { itf.TimerTick(); });
    }
  }
};

std::string NotesText() {
  std::string out;
  for (const auto& n : devnotes::RunNotes()) out += n.Device + ": " + n.Text + "\n";
  return out;
}

bool OnComLine(const TIOInterface& itf) { return itf.Need().Kind == TDeviceWay::Com; }

// The registered classes on a COM line: those that work through the shared serial line, or
// (ownHandle) those that drive a COM's control lines through a handle of their own. Stand-ins
// that other tests register (no library file, or the tests' own interface) are left out.
std::vector<std::string> ComClasses(bool ownHandle) {
  InitTranslator();
  std::vector<std::string> names;
  for (const TInterfaceClassInfo& info : RegisteredInterfaceClasses()) {
    if (info.LibraryFile.empty()) continue;
    std::unique_ptr<TIOInterface> made = FindInterfaceClass(info.Name)();
    if (!OnComLine(*made) || dynamic_cast<TTestInterface*>(made.get())) continue;
    if ((dynamic_cast<TSerialInterface*>(made.get()) == nullptr) == ownHandle) names.push_back(info.Name);
  }
  FreeComPortTable();
  // Made while the test program starts: the other tests find the dictionary as they left it.
  FreeTranslator();
  return names;
}

std::string ParamName(const ::testing::TestParamInfo<std::string>& info) {
  std::string out;
  for (char ch : info.param) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return out;
}

}  // namespace

// The Bluetooth module's own road, step by step: silent for 5 s, it stops its line and starts
// it again; the name meanwhile leads to another adapter, which gets neither an open nor the
// module's output command, and the note says why the module is silent.
TEST_F(ReopenRoadTest, BluetoothModuleReconnectingAfterSilenceLeavesAnotherAdapterUntouched) {
  TPtyPeer own;
  Point(own.SlavePath());
  devnotes::BeginRun("Start:", "Run:");
  THTronic_BT_Modul bt;
  bt.SetCom(kCom);
  bt.UpdatePorts();
  bt.SimStart();
  ASSERT_TRUE(bt.Comm().Connected());
  Run(bt, 200);
  EXPECT_NE(own.Receive(3, 500), "") << "asked on its own adapter";

  WatchedPair other;
  Point(other.Path());
  // Out of range: no answer and no hang-up. Three reconnects' worth of silence.
  Run(bt, 16000);
  EXPECT_EQ(other.Opens(), 0);
  EXPECT_EQ(other.Written(), 0u) << "the module's output command reached the other adapter";
  const auto notes = devnotes::RunNotes();
  ASSERT_EQ(notes.size(), 1u) << NotesText();
  EXPECT_NE(notes[0].Text.find(" - now leads to another device ("), std::string::npos) << notes[0].Text;
  EXPECT_TRUE(bt.Reconnecting() || !bt.Comm().Connected());
  bt.SimStop();
  devnotes::EndRun();
}

// The line keeps one note through the module's own reconnects: its adapter taken back by the
// loss road ("back at"), the name then led elsewhere again and the module's own stop and start
// met that - the same note turns back and says why the module is silent; none is added beside a
// "back" that no longer holds, and the refusal is not forgotten to be said anew.
TEST_F(ReopenRoadTest, OwnReconnectKeepsTheLinesOneNoteThroughReturnAndRefusal) {
  ScopedFakeWallClock wall({2026, 12, 15, 2, 10, 0, 0, 0});
  const auto at = [&](int second) { wall.Set({2026, 12, 15, 2, 10, 0, second, 0}); };
  WatchedPair own;
  Point(own.Path());
  devnotes::BeginRun("Start:", "Run:");
  THTronic_BT_Modul bt;
  bt.SetCom(kCom);
  bt.UpdatePorts();
  bt.SimStart();
  ASSERT_TRUE(bt.Comm().Connected());

  WatchedPair other;
  Point(other.Path());
  Run(bt, 10000);  // silent: its own reconnect meets the other adapter
  ASSERT_EQ(devnotes::RunNotes().size(), 1u) << NotesText();
  EXPECT_NE(NotesText().find("lost at 10:00:00 - now leads to another device ("), std::string::npos) << NotesText();

  at(20);
  Point(own.Path());
  Run(bt, 1500);
  ASSERT_TRUE(bt.Comm().Connected()) << "its own adapter taken back";
  ASSERT_EQ(devnotes::RunNotes().size(), 1u) << NotesText();
  EXPECT_NE(NotesText().find("lost at 10:00:00, back at 10:00:20"), std::string::npos) << NotesText();

  at(40);
  Point(other.Path());
  Run(bt, 10000);  // silent again: stopped and started by itself, every 5 s
  EXPECT_EQ(other.Opens(), 0);
  EXPECT_EQ(other.Written(), 0u);
  ASSERT_EQ(devnotes::RunNotes().size(), 1u) << "one note for the line\n" << NotesText();
  EXPECT_NE(NotesText().find("lost at 10:00:40 - now leads to another device ("), std::string::npos) << NotesText();
  EXPECT_EQ(NotesText().find("back at"), std::string::npos) << NotesText();

  // Back again, and a stop and start of the module's own (its reconnect) opens it: that open is
  // the line's return - the same note follows, and the loss road does not open it once more.
  at(59);
  Point(own.Path());
  const int opensBefore = own.Opens();
  bt.SimStop();
  bt.SimStart();
  Run(bt, 1500);
  EXPECT_TRUE(bt.Comm().Connected());
  EXPECT_EQ(own.Opens() - opensBefore, 1) << "opened once";
  ASSERT_EQ(devnotes::RunNotes().size(), 1u) << NotesText();
  EXPECT_NE(NotesText().find("lost at 10:00:40, back at 10:00:59"), std::string::npos) << NotesText();
  bt.SimStop();
  devnotes::EndRun();
}

// Over the registry, one case per class so that the classes run side by side: each class on a
// COM line is started on its adapter, the name then moved to another pair, and every road of its
// own run - its steps and ticks for longer than any of its time-outs (the Bluetooth modules
// reconnect after 5 s of silence), its reset, the stop and start of a reconnect - followed by
// the run's loss road.
class EveryComClass : public ReopenRoadTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryComClass, NoRoadOfItsOwnOpensTheDeviceANameNowLeadsTo) {
  std::unique_ptr<TIOInterface> made = FindInterfaceClass(GetParam())();
  auto* itf = dynamic_cast<TSerialInterface*>(made.get());
  ASSERT_NE(itf, nullptr);
  TPtyPeer own;
  Point(own.SlavePath());
  devnotes::BeginRun("Start:", "Run:");
  itf->SetCom(kCom);
  itf->UpdatePorts();
  for (int i = 0; i < itf->OutputCount; ++i) itf->SetOutputUsed(i, true);
  Quietly([&] { itf->SimStart(); });
  ASSERT_TRUE(itf->Comm().Connected()) << "started on its own adapter";
  Run(*itf, 500);

  WatchedPair other;
  ASSERT_TRUE(other.Watching());
  Point(other.Path());
  // Its own time-outs, reconnects and probes.
  Run(*itf, 12000);
  // Its reset.
  Quietly([&] { itf->ResetPins(); });
  Run(*itf, 3000);
  // A reconnect that stops and starts the line, as a device class's own may.
  Quietly([&] { itf->SimStop(); });
  Quietly([&] { itf->SimStart(); });
  Run(*itf, 3000);

  EXPECT_EQ(other.Opens(), 0) << "the other device was opened";
  EXPECT_EQ(other.Written(), 0u) << "bytes went to the other device";
  EXPECT_FALSE(itf->Comm().Connected());
  const std::string notes = NotesText();
  EXPECT_NE(notes.find("COM " + std::to_string(kCom) + " (" + link + ") lost at "), std::string::npos) << notes;
  EXPECT_NE(notes.find(" - now leads to another device (" + other.Path().substr(5) + "): not opened;"),
            std::string::npos)
      << notes;

  // Its own adapter back under the name: the run takes it again, as after any loss.
  Point(own.SlavePath());
  Run(*itf, 1500);
  EXPECT_TRUE(itf->Comm().Connected()) << "back on its own adapter";
  EXPECT_NE(NotesText().find(", back at "), std::string::npos) << NotesText();
  Quietly([&] { itf->SimStop(); });
  devnotes::EndRun();
  made.reset();
  FreeComPortTable();
  EXPECT_EQ(other.Opens(), 0);
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryComClass, ::testing::ValuesIn(ComClasses(false)), ParamName);

// The list the cases above are made from: a registry that lost its classes would pass them all
// by covering nothing.
TEST(ReopenRoadRegistry, CoversEveryClassOnAComLine) {
  EXPECT_GE(ComClasses(false).size(), 40u) << "registered classes on a COM line";
  EXPECT_GE(ComClasses(true).size(), 2u) << "classes with a line handle of their own";
}

// The classes that drive a COM's control lines through a handle of their own: their reset within
// the run opens the COM again, and their start does when a reconnect stops and starts them.
class EveryLineHandleClass : public ReopenRoadTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryLineHandleClass, NoRoadOfItsOwnOpensTheDeviceANameNowLeadsTo) {
  std::unique_ptr<TIOInterface> itf = FindInterfaceClass(GetParam())();
  TPtyPeer own;
  Point(own.SlavePath());
  devnotes::BeginRun("Start:", "Run:");
  itf->BaseAddress = kCom;
  itf->UpdatePorts();
  bool started = true;
  try {
    itf->SimStart();
  } catch (...) {
    started = false;
  }
  ASSERT_TRUE(started) << "started on its own adapter";
  Run(*itf, 500);

  WatchedPair other;
  ASSERT_TRUE(other.Watching());
  Point(other.Path());
  Run(*itf, 12000);
  Quietly([&] { itf->ResetPins(); });
  Run(*itf, 3000);
  Quietly([&] { itf->SimStop(); });
  bool restarted = true;
  try {
    itf->SimStart();
  } catch (...) {
    restarted = false;  // told as a start the device could not make
  }
  Run(*itf, 3000);

  EXPECT_EQ(other.Opens(), 0) << "the other device was opened";
  EXPECT_EQ(other.Written(), 0u) << "bytes went to the other device";
  EXPECT_FALSE(restarted) << "the start within the run met another device and took it";
  const std::string notes = NotesText();
  const bool told = notes.find(" - now leads to another device (" + other.Path().substr(5) + "): not opened;") !=
                    std::string::npos;
  // A reset while running opens the COM again on these; the others only at their start.
  const bool resetOpens = dynamic_cast<TCOM_D*>(itf.get()) || dynamic_cast<TVModul*>(itf.get());
  if (resetOpens) {
    EXPECT_TRUE(told) << notes;
  }
  Quietly([&] { itf->SimStop(); });
  devnotes::EndRun();
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryLineHandleClass, ::testing::ValuesIn(ComClasses(true)), ParamName);

// Over the registry again, across two runs: the first run keeps the adapter its line met, and
// the next one finds the kernel names given out the other way round (a reboot, a hub reset).
// Whatever handle a class opens - the shared line or one of its own for the control lines - its
// start takes the route to its own adapter: the other adapter, now under the line's name, gets
// no open (an open alone raises DTR and RTS) and no byte, and the class reads its own.
// The adapters a test's runs keep are that test's: the settings folder is the test program's.
class KeptAdaptersTest : public ReopenRoadTest {
 protected:
  void SetUp() override {
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    ReopenRoadTest::SetUp();
  }
  void TearDown() override {
    ReopenRoadTest::TearDown();
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
  }
};

class EveryClassOverTwoRuns : public KeptAdaptersTest, public ::testing::WithParamInterface<std::string> {
 protected:
  FakeDeviceTree tree{"tworuns"};
  // The line's start as the run makes it: the shared line's classes by their COM number, the
  // others by their base address.
  static bool Start(TIOInterface& itf) {
    if (auto* s = dynamic_cast<TSerialInterface*>(&itf)) {
      s->SetCom(kCom);
    } else {
      itf.BaseAddress = kCom;
    }
    itf.UpdatePorts();
    for (int i = 0; i < itf.OutputCount; ++i) itf.SetOutputUsed(i, true);
    devnotes::TCollect collect;
    devnotes::TDeviceScope scope(itf.Name);
    try {
      itf.SimStart();
    } catch (...) {
      return false;
    }
    return true;
  }
};

TEST_P(EveryClassOverTwoRuns, TheNextRunAfterARenumberingOpensOnlyItsOwnAdapter) {
  WatchedPair own, other;
  ASSERT_TRUE(own.Watching() && other.Watching());
  FakeAdapter a{"ttyUSB0", "1a86", "7523", "", "1-1.3"}, b{"ttyUSB1", "1a86", "7523", "", "1-1.4"};
  tree.Plug(own.Path(), a);
  tree.Plug(other.Path(), b);
  Point(own.Path());
  {
    std::unique_ptr<TIOInterface> itf = FindInterfaceClass(GetParam())();
    devnotes::BeginRun("Start:", "Run:");
    ASSERT_TRUE(Start(*itf)) << "started on its adapter\n" << NotesText();
    Run(*itf, 500);
    Quietly([&] { itf->SimStop(); });
    devnotes::EndRun();
    FreeComPortTable();
  }
  ASSERT_GT(own.Opens(), 0);
  ASSERT_EQ(other.Opens(), 0);
  EXPECT_EQ(TIniFile(files::SettingsDir() + "Devices.ini").ReadString("COM identity", "COM5.UsbPort", ""), "1-1.3")
      << "the adapter the line met is kept for the next run";

  // The next run: the kernel names the other way round, the map as it was.
  a.Kernel = "ttyUSB1", b.Kernel = "ttyUSB0";
  tree.Plug(own.Path(), a);
  tree.Plug(other.Path(), b);
  Point(other.Path());
  const int ownBefore = own.Opens();
  std::unique_ptr<TIOInterface> itf = FindInterfaceClass(GetParam())();
  devnotes::BeginRun("Start:", "Run:");
  EXPECT_TRUE(Start(*itf)) << NotesText();
  EXPECT_EQ(other.Opens(), 0) << "the other adapter was opened at the first open";
  if (auto* s = dynamic_cast<TSerialInterface*>(itf.get())) {
    ASSERT_TRUE(s->Comm().Connected()) << NotesText();
    EXPECT_EQ(s->Comm().Node(), own.Path());
  }
  Run(*itf, 3000);
  Quietly([&] { itf->ResetPins(); });
  Run(*itf, 1000);
  EXPECT_EQ(other.Opens(), 0) << "the other adapter was opened";
  EXPECT_EQ(other.Written(), 0u) << "bytes went to the other adapter";
  EXPECT_GT(own.Opens(), ownBefore) << "its own adapter was not opened";
  EXPECT_NE(NotesText().find("COM 5's adapter (1a86:7523 at 1-1.3) is now ttyUSB1: opened there"), std::string::npos)
      << NotesText();
  Quietly([&] { itf->SimStop(); });
  devnotes::EndRun();
  itf.reset();
  FreeComPortTable();
}

std::vector<std::string> EveryComAndLineHandleClass() {
  std::vector<std::string> all = ComClasses(false);
  for (auto& n : ComClasses(true)) all.push_back(n);
  return all;
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryClassOverTwoRuns, ::testing::ValuesIn(EveryComAndLineHandleClass()), ParamName);

// Over the registry: during a run the component's COM number is changed through its options (OK)
// from COM 10 to COM 9, which keeps another adapter. What the run met on COM 10 is COM 10's: the
// open for COM 9 takes COM 9's own adapter by COM 9's route; COM 10's adapter gets no open and no
// byte under the new number, COM 9's kept entry stays as it was, and the next run on COM 9 opens
// COM 9's adapter.
class EveryClassChangingItsNumber : public EveryClassOverTwoRuns {
 protected:
  std::string link9 = files::TempDir() + "kelNine" + std::to_string(::getpid());
  std::string link10 = files::TempDir() + "kelTen" + std::to_string(::getpid());
  void TearDown() override {
    ::unlink(link9.c_str());
    ::unlink(link10.c_str());
    EveryClassOverTwoRuns::TearDown();
  }
  // Two adapters of one model, A behind COM 9's name and B behind COM 10's, each number chosen
  // under Hardware... so that each keeps its own adapter.
  const FakeAdapter adapterA{"ttyUSB0", "1a86", "7523", "", "1-1.3"};
  const FakeAdapter adapterB{"ttyUSB1", "1a86", "7523", "", "1-1.4"};
  void PlugBoth(WatchedPair& onA, WatchedPair& onB) {
    tree.PlugNamed(onA.Path(), adapterA, link9);
    tree.PlugNamed(onB.Path(), adapterB, link10);
  }
  void PlugAndChooseBoth(WatchedPair& onA, WatchedPair& onB) {
    PlugBoth(onA, onB);
    serial::SetComDevicePath(9, link9);
    serial::SetComDevicePath(10, link10);
  }
  // The component's run started on COM 10, as F9 starts it.
  static void StartOnTen(TIOInterface& itf) {
    if (auto* s = dynamic_cast<TSerialInterface*>(&itf)) {
      s->SetCom(10);
    } else {
      itf.BaseAddress = 10;
    }
    itf.UpdatePorts();
    for (int i = 0; i < itf.OutputCount; ++i) itf.SetOutputUsed(i, true);
    devnotes::BeginRun("Start:", "Run:");
    devnotes::TCollect collect;
    itf.SimStart();
  }
  static std::string KeptOf(int com) {
    std::string out;
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    for (const std::string& key : ini.ReadSection("COM identity"))
      if (key.rfind("COM" + std::to_string(com), 0) == 0 && (key.size() == 4 || key[4] == '.' || key[4] == '@'))
        out += key + "=" + ini.ReadString("COM identity", key, "") + "\n";
    return out;
  }
  // The options road as the user takes it: the dialog's rows, COM changed, every row written
  // back, OK. False when the class offers no COM row during a run.
  static bool ChangeNumberInOptions(TIOInterface& itf, int com) {
    ScriptedOptionsDialog dlg;
    itf.KonfigDlg = &dlg;
    Quietly([&] { itf.getKonfigData(); });
    bool offered = false;
    for (int i = 0; i < dlg.RowCount(); ++i)
      if (dlg.RowAt(i).Name() == "COM") offered = true;
    if (offered) {
      dlg.RowNamed("COM").SetItemIndex(com);
      for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
      Quietly([&] { itf.setKonfigData(); });
    }
    itf.KonfigDlg = nullptr;
    PinEditor().Clear();
    return offered;
  }
};

TEST_P(EveryClassChangingItsNumber, WhatTheRunMetForOneNumberIsNeverAnothersAfterTheOptionsChangeIt) {
  WatchedPair onA, onB;
  ASSERT_TRUE(onA.Watching() && onB.Watching());
  PlugAndChooseBoth(onA, onB);
  const std::string kept9 = KeptOf(9);
  ASSERT_NE(kept9.find("1-1.3"), std::string::npos) << kept9;

  std::unique_ptr<TIOInterface> itf = FindInterfaceClass(GetParam())();
  if (auto* ser = dynamic_cast<TSerialInterface*>(itf.get())) {
    ser->SetCom(10);
  } else {
    itf->BaseAddress = 10;
  }
  itf->UpdatePorts();
  for (int i = 0; i < itf->OutputCount; ++i) itf->SetOutputUsed(i, true);
  devnotes::BeginRun("Start:", "Run:");
  {
    devnotes::TCollect collect;
    devnotes::TDeviceScope scope(itf->Name);
    Quietly([&] { itf->SimStart(); });
  }
  Run(*itf, 500);
  ASSERT_GT(onB.Opens(), 0) << "started on COM 10's adapter\n" << NotesText();
  ASSERT_EQ(onA.Opens(), 0);
  const int opensB = onB.Opens();

  const bool offered = ChangeNumberInOptions(*itf, 9);
  // What the OK itself sent while the number was still COM 10 (a class that writes its settings
  // to its device) is COM 10's; from here on the component is COM 9's.
  const std::size_t writtenB = onB.Written();
  Run(*itf, 3000);
  Quietly([&] { itf->ResetPins(); });
  Run(*itf, 1000);
  EXPECT_EQ(onB.Opens(), opensB) << "COM 10's adapter opened under COM 9\n" << NotesText();
  EXPECT_EQ(onB.Written(), writtenB) << "bytes went to COM 10's adapter under COM 9";
  EXPECT_EQ(KeptOf(9), kept9) << "COM 9's kept adapter changed by the run";
  // Within the run, the component is COM 9's from the OK on: COM 9's own adapter is opened at
  // once, whatever the class.
  if (offered) {
    EXPECT_GT(onA.Opens(), 0) << "COM 9's own adapter not opened\n" << NotesText();
  }
  Quietly([&] { itf->SimStop(); });
  devnotes::EndRun();
  itf.reset();
  FreeComPortTable();

  // The next run of the number the component has now: COM 9's own adapter.
  const int opensA = onA.Opens();
  const int opensB2 = onB.Opens();
  std::unique_ptr<TIOInterface> next = FindInterfaceClass(GetParam())();
  if (auto* ser = dynamic_cast<TSerialInterface*>(next.get())) {
    ser->SetCom(9);
  } else {
    next->BaseAddress = 9;
  }
  next->UpdatePorts();
  for (int i = 0; i < next->OutputCount; ++i) next->SetOutputUsed(i, true);
  devnotes::BeginRun("Start:", "Run:");
  {
    devnotes::TCollect collect;
    devnotes::TDeviceScope scope(next->Name);
    Quietly([&] { next->SimStart(); });
  }
  Run(*next, 500);
  EXPECT_GT(onA.Opens(), opensA) << "the next run on COM 9 did not open COM 9's adapter\n" << NotesText();
  EXPECT_EQ(onB.Opens(), opensB2) << "the next run on COM 9 opened COM 10's adapter";
  EXPECT_EQ(KeptOf(9), kept9);
  Quietly([&] { next->SimStop(); });
  devnotes::EndRun();
  next.reset();
  FreeComPortTable();
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryClassChangingItsNumber, ::testing::ValuesIn(EveryComAndLineHandleClass()),
                         ParamName);

// The user's road: a component on COM 10 runs; its options, opened during the run, OK with COM 9.
// From then on it works on COM 9's own adapter (the string sender's text arrives there) and
// nothing reaches COM 10's; where COM 9 cannot be opened (its adapter gone, its name now leading
// to COM 10's adapter), the refusal is among the run's notes and COM 10's adapter is not opened
// under COM 9. The shared line's string sender, and the classes with a line handle of their own.
class ComponentChangingItsNumber : public EveryClassChangingItsNumber {};

TEST_F(ComponentChangingItsNumber, WorksOnTheNewNumbersAdapterFromTheOptionsOkOnOrSaysWhyNot) {
  enum class Nine { There, NameAtTen, Busy, LinesUnreadable };
  struct Case {
    const char* what;
    Nine nine;
    bool ownAdapterThere;
  };
  const Case cases[] = {
      {"COM 9's adapter there", Nine::There, true},
      {"COM 9's adapter gone, its name at COM 10's", Nine::NameAtTen, false},
      // COM direct's own handle: what its open meets on the new number is the run's to hear.
      {"COM 9's adapter held by another program", Nine::Busy, false},
      {"COM 9's control lines unreadable", Nine::LinesUnreadable, false},
  };
  for (const char* cls : {"TComStringSenden", "TCOM_D", "TVModul", "TVModulAD"}) {
    for (const Case& c : cases) {
      if ((c.nine == Nine::Busy || c.nine == Nine::LinesUnreadable) && std::string(cls) != "TCOM_D") continue;
      SCOPED_TRACE(std::string(cls) + ": " + c.what);
      ui::ScopedScriptedUi ui;
      WatchedPair onA, onB;
      ASSERT_TRUE(onA.Watching() && onB.Watching());
      PlugAndChooseBoth(onA, onB);
      const std::string kept9 = KeptOf(9);

      std::unique_ptr<TBTHardware> h = TBTHardware::CreateForInterface(cls);
      TIOInterface& itf = *h->Interface();
      auto* sender = dynamic_cast<TSerialInterface*>(&itf);
      StartOnTen(itf);
      const auto send = [&] {
        if (!sender) return;
        itf.SetOutputText(0, "Hello Kelvanto");
        Step(itf, {0, 5});
        Step(itf, {0, 0});
      };
      send();
      Run(itf, 500);
      ASSERT_GT(onB.Opens(), 0);
      if (sender) {
        EXPECT_NE(onB.Written(), 0u) << "sent on COM 10 before the change";
      }
      const std::size_t writtenB = onB.Written();
      const int opensB = onB.Opens();
      ASSERT_EQ(onA.Opens(), 0);

      int holder = -1;
      if (c.nine == Nine::NameAtTen) {
        tree.Unplug(onA.Path(), adapterA);
        PointName(link9, onB.Path());
      } else if (c.nine == Nine::Busy) {
        holder = ::open(onA.Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
      } else if (c.nine == Nine::LinesUnreadable) {
        lines.SetRefuse(true);
      }
      const std::string notesBefore = NotesText();
      ScriptedOptionsDialog dlg;
      ScopedDeviceDialogs forward{dlg};
      dlg.OnShow = [](ScriptedOptionsDialog& d) {
        d.RowNamed("COM").SetItemIndex(9);
        return mrOK;
      };
      ::Running = true;
      const int result = h->Eigenschaften();
      ::Running = false;
      ASSERT_EQ(result, mrOK);
      ASSERT_EQ(sender ? sender->ComNumber : itf.BaseAddress, 9);
      send();
      Run(itf, 1500);
      send();

      EXPECT_EQ(onB.Opens(), opensB) << "COM 10's adapter opened under COM 9\n" << NotesText();
      EXPECT_EQ(onB.Written(), writtenB) << "bytes went to COM 10's adapter after the change";
      EXPECT_EQ(KeptOf(9), kept9) << "COM 9's kept adapter changed by the run";
      if (c.ownAdapterThere) {
        EXPECT_GT(onA.Opens(), 0) << NotesText();
        if (sender) {
          EXPECT_EQ(onA.Written(), 2 * std::string("Hello Kelvanto\r\n").size()) << NotesText();
        }
        EXPECT_EQ(NotesText(), "");
      } else if (c.nine == Nine::NameAtTen) {
        EXPECT_EQ(onA.Opens(), 0);
        // "COM 9 (...): " where the options' OK met the refusal, "COM 9 (...) lost at" where the
        // run's tick did.
        EXPECT_NE(NotesText().find("9 (" + link9 + ")"), std::string::npos) << NotesText();
      } else {
        // Said as a refusal of COM 9, beside whatever the start said of COM 10.
        const std::string notes = NotesText();
        EXPECT_NE(notes, notesBefore) << "nothing said of COM 9\n" << notes;
        if (c.nine == Nine::Busy) {
          EXPECT_NE(notes.find("9 (" + link9 + ")"), std::string::npos) << notes;
          EXPECT_NE(notes.find(SerialRefusalReason({9, link9, serial::OpenFailure::Busy, EWOULDBLOCK})), std::string::npos)
              << notes;
        } else {
          // Its lines are there to open, only not to read: no line lost and waited for.
          EXPECT_NE(notes.find(ComLinesUnavailable(9)), std::string::npos) << notes;
        }
      }
      lines.SetRefuse(false);
      if (holder >= 0) ::close(holder);
      EXPECT_TRUE(ui.Boxes.empty()) << "no box during a run";
      Quietly([&] { itf.SimStop(); });
      devnotes::EndRun();
      h.reset();
      FreeComPortTable();
    }
  }
}

// One settings folder on two machines; the other machine maps COM 9 to another name, which here
// leads to another instrument. This machine's next start opens its own adapter for COM 9 (said),
// or, with its adapter away, says it does not - never the instrument the new name leads to here -
// and its own entry stays as it was.
class SharedMapChangedElsewhere : public KeptAdaptersTest {
 protected:
  FakeDeviceTree tree{"sharedmap"};
  std::string link9 = files::TempDir() + "kelMapNine" + std::to_string(::getpid());
  std::string elsewhere = files::TempDir() + "kelMapElse" + std::to_string(::getpid());
  void TearDown() override {
    ::unlink(link9.c_str());
    ::unlink(elsewhere.c_str());
    KeptAdaptersTest::TearDown();
  }
  static std::string OwnEntry(const std::string& machine) {
    ScopedMachineId id(machine);
    const std::string key = serial::KeptAdapterKey(9);
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    std::string out;
    for (const std::string& k : ini.ReadSection("COM identity"))
      if (k == key || k.rfind(key + ".", 0) == 0) out += k + "=" + ini.ReadString("COM identity", k, "") + "\n";
    return out;
  }
};

TEST_F(SharedMapChangedElsewhere, ThisMachinesEntryStaysItsAdapterAndTheOtherInstrumentIsNotTaken) {
  const char* here = "11111111111111111111111111111111";
  const char* there = "22222222222222222222222222222222";
  WatchedPair own, instrument;
  ASSERT_TRUE(own.Watching() && instrument.Watching());
  FakeAdapter a{"ttyUSB0", "1a86", "7523", "", "1-1.3"}, b{"ttyUSB1", "0403", "6001", "K9", "1-1.4"};
  tree.PlugNamed(own.Path(), a, link9);
  tree.PlugNamed(instrument.Path(), b, elsewhere);
  {
    ScopedMachineId id(here);
    serial::SetComDevicePath(9, link9);
  }
  const std::string mine = OwnEntry(here);
  ASSERT_NE(mine.find("1-1.3"), std::string::npos) << mine;
  {
    // The other machine, whose own instrument is under that name there.
    ScopedMachineId id(there);
    serial::SetComDevicePath(9, elsewhere);
  }
  ASSERT_EQ(serial::ComDevicePath(9), elsewhere);

  struct Case {
    const char* what;
    bool ownPresent;
  };
  for (const Case c : {Case{"own adapter present", true}, Case{"own adapter away", false}}) {
    SCOPED_TRACE(c.what);
    if (!c.ownPresent) tree.Unplug(own.Path(), a);
    ScopedMachineId id(here);
    const int opensOwn = own.Opens(), opensOther = instrument.Opens();
    comrun::Receivers run;
    Quietly([&] { comrun::Start(run, {9}); });
    const std::string notes = NotesText();
    EXPECT_EQ(instrument.Opens(), opensOther) << "another instrument opened as COM 9's\n" << notes;
    EXPECT_EQ(instrument.Written(), 0u);
    if (c.ownPresent) {
      EXPECT_GT(own.Opens(), opensOwn) << notes;
      ASSERT_FALSE(run.empty());
      EXPECT_TRUE(run[0]->Comm().Connected()) << notes;
      EXPECT_NE(notes.find("COM 9's adapter (1a86:7523 at 1-1.3) is now ttyUSB0: opened there"), std::string::npos)
          << notes;
    } else {
      EXPECT_EQ(own.Opens(), opensOwn);
      EXPECT_NE(notes.find("COM 9 (" + elsewhere + "): leads to another device (ttyUSB1, 0403:6001"), std::string::npos) << notes;
    }
    Quietly([&] { comrun::Stop(run, comrun::Notes::End); });
    EXPECT_EQ(OwnEntry(here), mine) << "this machine's entry changed";
  }
}

// One settings folder on two machines (a home on a network share, a compiled program on a
// stick): a run here, one on the other machine with adapters of its own under the same name, and
// one here again after a reboot gave the kernel names out the other way round. The other
// machine's start keeps its own adapter beside this machine's, never over it, so the third run
// still follows this machine's own adapter: the one under the name gets no open and no byte.
class EveryClassOnTwoMachines : public EveryClassOverTwoRuns {
 protected:
  // One run on the machine, as a start makes it, with its steps, ticks and a reset; seen:
  // where the shared line is open meanwhile ("" for a class with a handle of its own).
  bool RunOn(const char* machine, std::string& seen) {
    ScopedMachineId id(machine);
    std::unique_ptr<TIOInterface> itf = FindInterfaceClass(GetParam())();
    devnotes::BeginRun("Start:", "Run:");
    const bool started = Start(*itf);
    Run(*itf, 1000);
    Quietly([&] { itf->ResetPins(); });
    Run(*itf, 500);
    seen = Node(*itf);
    notes_ = NotesText();
    Quietly([&] { itf->SimStop(); });
    devnotes::EndRun();
    itf.reset();
    FreeComPortTable();
    return started;
  }
  std::string notes_;
  // The line of a class on the shared serial line: where it is open.
  static std::string Node(TIOInterface& itf) {
    auto* s = dynamic_cast<TSerialInterface*>(&itf);
    return s && s->Comm().Connected() ? s->Comm().Node() : std::string();
  }
};

TEST_P(EveryClassOnTwoMachines, EachMachineKeepsItsOwnAdapterAndTheFirstOneFollowsItsOwnAgain) {
  const char* here = "11111111111111111111111111111111";
  const char* there = "22222222222222222222222222222222";
  WatchedPair own, other;
  ASSERT_TRUE(own.Watching() && other.Watching());
  FakeAdapter a{"ttyUSB0", "1a86", "7523", "", "1-1.3"}, b{"ttyUSB1", "1a86", "7523", "", "1-1.4"};
  tree.Plug(own.Path(), a);
  tree.Plug(other.Path(), b);
  Point(own.Path());
  const bool shared = dynamic_cast<TSerialInterface*>(FindInterfaceClass(GetParam())().get()) != nullptr;
  FreeComPortTable();
  std::string node;
  ASSERT_TRUE(RunOn(here, node)) << "run 1 started on its adapter\n" << notes_;
  if (shared) {
    EXPECT_EQ(node, own.Path()) << "run 1";
  }
  ASSERT_GT(own.Opens(), 0);
  ASSERT_EQ(other.Opens(), 0);

  // The other machine: none of this machine's adapters, two of its own, one under the name.
  tree.Unplug(own.Path(), a);
  tree.Unplug(other.Path(), b);
  WatchedPair thereOwn, thereOther;
  FakeAdapter c{"ttyUSB0", "0403", "6001", "B7QX1", "3-2"}, d{"ttyUSB1", "0403", "6001", "B7QX2", "3-4"};
  tree.Plug(thereOwn.Path(), c);
  tree.Plug(thereOther.Path(), d);
  Point(thereOwn.Path());
  const int ownOpens = own.Opens(), otherOpens = other.Opens();
  ASSERT_TRUE(RunOn(there, node)) << "run 2 started on the other machine's adapter\n" << notes_;
  if (shared) {
    EXPECT_EQ(node, thereOwn.Path()) << "run 2";
  }
  EXPECT_GT(thereOwn.Opens(), 0);
  EXPECT_EQ(thereOther.Opens(), 0);
  EXPECT_EQ(thereOther.Written(), 0u);
  EXPECT_EQ(own.Opens(), ownOpens);
  EXPECT_EQ(other.Opens(), otherOpens);

  // Here again, rebooted: this machine's adapters back, the kernel names the other way round.
  tree.Unplug(thereOwn.Path(), c);
  tree.Unplug(thereOther.Path(), d);
  a.Kernel = "ttyUSB1", b.Kernel = "ttyUSB0";
  tree.Plug(own.Path(), a);
  tree.Plug(other.Path(), b);
  Point(other.Path());
  EXPECT_TRUE(RunOn(here, node)) << "run 3\n" << notes_;
  if (shared) {
    EXPECT_EQ(node, own.Path()) << "run 3 is on its own adapter\n" << notes_;
  }
  EXPECT_EQ(other.Opens(), otherOpens) << "the other adapter was opened";
  EXPECT_EQ(other.Written(), 0u) << "bytes went to the other adapter";
  EXPECT_GT(own.Opens(), ownOpens) << "its own adapter was not opened";
  EXPECT_NE(notes_.find("COM 5's adapter (1a86:7523 at 1-1.3) is now ttyUSB1: opened there"), std::string::npos)
      << notes_;
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryClassOnTwoMachines, ::testing::ValuesIn(EveryComAndLineHandleClass()),
                         ParamName);

// A loose cable within the run, for every class that holds its COM's control lines on a handle of
// its own: the adapter goes, and the kernel gives its name to the other adapter meanwhile. The loss
// is said in the line's note as the shared line says it, the other adapter gets no open, and the
// own adapter plugged back in (under yet another kernel name) is taken back within the run: said,
// and driven again on its new node.
namespace {
const serial::TLineHandle* LineHandleOf(const TIOInterface& itf) {
  if (auto* d = dynamic_cast<const TCOM_D*>(&itf)) return &d->Handle();
  if (auto* m = dynamic_cast<const TVModul*>(&itf)) return &m->Handle();
  if (auto* a = dynamic_cast<const TVModulAD*>(&itf)) return &a->Handle();
  return nullptr;
}
}  // namespace

class EveryLineHandleClassLoose : public KeptAdaptersTest, public ::testing::WithParamInterface<std::string> {
 protected:
  FakeDeviceTree tree{"loose"};
  ScopedFakeWallClock wall{{2026, 12, 15, 2, 10, 0, 0, 0}};
};

TEST_P(EveryLineHandleClassLoose, ALooseCableIsSaidAndTheLineComesBackOnItsOwnAdapter) {
  auto own = std::make_unique<TPtyPeer>();
  WatchedPair other;
  ASSERT_TRUE(other.Watching());
  FakeAdapter a{"ttyUSB0", "1a86", "7523", "", "1-1.3"}, b{"ttyUSB1", "1a86", "7523", "", "1-1.4"};
  tree.Plug(own->SlavePath(), a);
  tree.Plug(other.Path(), b);
  Point(own->SlavePath());
  std::unique_ptr<TIOInterface> itf = FindInterfaceClass(GetParam())();
  const serial::TLineHandle* handle = LineHandleOf(*itf);
  ASSERT_NE(handle, nullptr) << "a class with a line handle of its own that this test does not know";
  itf->BaseAddress = kCom;
  itf->UpdatePorts();
  for (int i = 0; i < itf->OutputCount; ++i) itf->SetOutputUsed(i, true);
  devnotes::BeginRun("Start:", "Run:");
  ASSERT_NO_THROW(itf->SimStart());
  Run(*itf, 500);
  ASSERT_TRUE(handle->IsOpen());

  // Made now, so that it does not get the number the pair that goes leaves behind.
  TPtyPeer back;
  tree.Unplug(own->SlavePath(), a);
  own.reset();
  Point(other.Path());
  Run(*itf, 2000);
  EXPECT_FALSE(handle->IsOpen());
  EXPECT_EQ(other.Opens(), 0) << "the other adapter was opened";
  ASSERT_EQ(devnotes::RunNotes().size(), 1u) << NotesText();
  EXPECT_EQ(devnotes::RunNotes()[0].Text,
            "COM 5 (" + link + ") lost at 10:00:00 - now leads to another device (ttyUSB1, 1a86:7523 at 1-1.4): not "
            "opened; COM 5's adapter (1a86:7523 at 1-1.3) is not found; if it is the right one, choose it under "
            "Hardware... and start the run again");

  wall.Set({2026, 12, 15, 2, 10, 0, 3, 0});
  a.Kernel = "ttyUSB2";
  tree.Plug(back.SlavePath(), a);
  Run(*itf, 1500);
  ASSERT_TRUE(handle->IsOpen()) << NotesText();
  char node[256] = {};
  ASSERT_GT(::readlink(("/proc/self/fd/" + std::to_string(handle->Fd())).c_str(), node, sizeof node - 1), 0);
  EXPECT_EQ(std::string(node), back.SlavePath()) << "opened where its adapter is now";
  ASSERT_EQ(devnotes::RunNotes().size(), 1u) << NotesText();
  EXPECT_EQ(devnotes::RunNotes()[0].Text,
            "COM 5 (" + link + ") lost at 10:00:00, back at 10:00:03 (ttyUSB2, 1a86:7523 at 1-1.3)");
  // Driven again: the outputs, the module's reset or the next reading reach the adapter.
  Run(*itf, 500);
  EXPECT_FALSE(lines.Of(handle->Fd()).Log.empty()) << "nothing driven on the line since it is back";
  EXPECT_EQ(other.Opens(), 0) << "the other adapter was opened";
  EXPECT_EQ(other.Written(), 0u);
  itf->SimStop();
  devnotes::EndRun();
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryLineHandleClassLoose, ::testing::ValuesIn(ComClasses(true)), ParamName);

namespace {

// A pseudo-terminal bridge as a user starts one: socat with a link name for the line's side.
class SocatBridge {
 public:
  explicit SocatBridge(std::string link) : link_(std::move(link)) {
    const auto before = Stamp();
    std::string line = "pty,link=" + link_ + ",raw,echo=0", far = "pty,raw,echo=0";
    char socat[] = "socat";
    char* argv[] = {socat, line.data(), far.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    if (::posix_spawnp(&pid_, "socat", &quiet, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&quiet);
    // Up once it has made its link anew (a link left behind may name a terminal that is there).
    if (pid_ > 0)
      up_ = WaitUntil([&] {
        struct stat st {};
        return Stamp() != before && ::stat(link_.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
      });
  }
  ~SocatBridge() { Kill(); }
  bool Up() const { return up_; }
  // The pseudo-terminal number its link leads to.
  std::string Number() const { return serial::ResolvedNode(link_); }
  // Killed as a bridge is killed (no clean-up): its link stays behind, naming the number.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  std::pair<ino_t, long long> Stamp() const {
    struct stat st {};
    if (::lstat(link_.c_str(), &st) != 0) return {0, 0};
    return {st.st_ino, st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
  }
  std::string link_;
  pid_t pid_ = -1;
  bool up_ = false;
};

// Where an open handle's descriptor leads, as the kernel names it.
std::string NodeOf(const serial::TLineHandle& handle) {
  char node[256] = {};
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(handle.Fd())).c_str(), node, sizeof node - 1);
  return n > 0 ? std::string(node, static_cast<std::size_t>(n)) : std::string();
}

// Each class in one of the three languages, so that every language's note is read.
using ClassInLanguage = std::pair<std::string, int>;
std::vector<ClassInLanguage> LineHandleClassesInTurn() {
  std::vector<ClassInLanguage> out;
  for (const std::string& n : ComClasses(true)) out.emplace_back(n, static_cast<int>(out.size() % 3));
  return out;
}
std::string ClassInLanguageName(const ::testing::TestParamInfo<ClassInLanguage>& info) {
  static const char* const kLanguage[] = {"de", "en", "fr"};
  return ParamName(::testing::TestParamInfo<std::string>(info.param.first, info.index)) + "_" + kLanguage[info.param.second];
}

}  // namespace

// A bridge behind a link is killed within the run; its link stays, and the kernel gives its
// number to the next terminal made - another program's, before any shell runs in it. Every class
// that holds its COM's control lines on a handle of its own gives the number up as the shared
// line does: the terminal gets no open on any road (the run's look once a second, the class's
// own reset), the note says why once, in the user's language. A bridge started again makes its
// link anew: under its number it is the line's device again within the run, under another one
// it is another device until the next run takes it.
class EveryLineHandleClassKilledBridge : public KeptAdaptersTest,
                                         public ::testing::WithParamInterface<ClassInLanguage> {
 protected:
  ScopedFakeWallClock wall{{2026, 12, 15, 2, 10, 0, 0, 0}};
};

TEST_P(EveryLineHandleClassKilledBridge, ItsNumberGivenToAnotherTerminalIsNeverOpenedAndTheBridgeMadeAnewIsTaken) {
  const auto& [name, language] = GetParam();
  LanguageIndex = language;
  auto bridge = std::make_unique<SocatBridge>(link);
  ASSERT_TRUE(bridge->Up()) << "socat did not start a bridge";
  const std::string number = bridge->Number();
  ASSERT_TRUE(serial::IsPseudoTerminalNumber(number)) << number;
  std::unique_ptr<TIOInterface> itf = FindInterfaceClass(name)();
  const serial::TLineHandle* handle = LineHandleOf(*itf);
  ASSERT_NE(handle, nullptr) << "a class with a line handle of its own that this test does not know";
  itf->BaseAddress = kCom;
  itf->UpdatePorts();
  for (int i = 0; i < itf->OutputCount; ++i) itf->SetOutputUsed(i, true);
  devnotes::BeginRun("Start:", "Run:");
  ASSERT_NO_THROW(itf->SimStart());
  Run(*itf, 500);
  ASSERT_TRUE(handle->IsOpen());
  ASSERT_EQ(NodeOf(*handle), number);

  bridge->Kill();
  Run(*itf, 250);  // the hang-up is seen and the dead descriptor goes: the number is free
  ASSERT_FALSE(handle->IsOpen());
  // The kernel gives the lowest free number: terminals are made until one has the bridge's.
  std::vector<std::unique_ptr<TPtyPeer>> others;
  std::unique_ptr<TPtyPeer> terminal;
  for (int i = 0; i < 32 && !terminal; ++i) {
    auto t = std::make_unique<TPtyPeer>();
    if (t->SlavePath() == number)
      terminal = std::move(t);
    else
      others.push_back(std::move(t));
  }
  if (!terminal) GTEST_SKIP() << "another process took the number meanwhile";
  ASSERT_EQ(serial::ResolvedNode(link), number) << "the link left behind names the number";
  termios settings{};
  ASSERT_EQ(::tcgetattr(terminal->Slave(), &settings), 0);

  {
    // Any open of the terminal, by any name and any layer (the kernel's count), and every open
    // this process asks for (a look at the node through an open counts too).
    KernelOpens opens(number);
    ASSERT_TRUE(opens.Watching());
    TOpenWatch watch;
    Run(*itf, 5000);
    Quietly([&] { itf->ResetPins(); });
    Run(*itf, 3000);
    const auto paths = watch.Paths();
    EXPECT_EQ(std::count_if(paths.begin(), paths.end(), [&](const std::string& p) { return p == link || p == number; }),
              0)
        << "the link left behind or the number was opened";
    EXPECT_EQ(opens.Count(), 0) << "the other program's terminal was opened";
  }
  EXPECT_FALSE(handle->IsOpen());
  termios after{};
  ASSERT_EQ(::tcgetattr(terminal->Slave(), &after), 0);
  EXPECT_EQ(std::memcmp(&settings, &after, sizeof after), 0) << "the terminal's settings were changed";
  const std::string line = "COM 5 (" + link + ")";
  const std::string said[] = {
      line + " um 10:00:00 verloren - die Nummer der Br\xFC" "cke ist vergeben und wird nicht wieder ge\xF6" "ffnet, "
             "solange der zur\xFC" "ckgelassene Link sie nennt (" + number + "): eine unter derselben Nummer neu "
             "gestartete Br\xFC" "cke wird von selbst wieder ge\xF6" "ffnet, unter einer anderen mit dem n\xE4" "chsten "
             "Lauf (oder w\xE4hlen Sie den Anschluss unter Hardware... neu)",
      line + " lost at 10:00:00 - the bridge's number is gone and is not opened again while the link left behind "
             "names it (" + number + "): a bridge started anew under the same number is opened again on its own, "
             "under another one at the next run (or choose the port again under Hardware...)",
      line + " perdu \xE0 10:00:00 - le num\xE9" "ro du pont est parti et n'est plus ouvert tant que le lien laiss\xE9 "
             "derri\xE8re le nomme (" + number + ") : un pont relanc\xE9 sous le m\xEAme num\xE9ro est rouvert de "
             "lui-m\xEAme, sous un autre \xE0 la prochaine ex\xE9" "cution (ou choisissez \xE0 nouveau le port sous "
             "Mat\xE9riel...)"};
  ASSERT_EQ(devnotes::RunNotes().size(), 1u) << "said once\n" << NotesText();
  EXPECT_EQ(devnotes::RunNotes()[0].Text, said[language]);

  // The other program is done with its terminal; the bridge is started again and makes its link
  // anew, most likely on the number just freed (the lower ones are still taken).
  terminal.reset();
  bridge = std::make_unique<SocatBridge>(link);
  ASSERT_TRUE(bridge->Up()) << "socat did not start a bridge";
  others.clear();
  wall.Set({2026, 12, 15, 2, 10, 0, 9, 0});
  Run(*itf, 1500);
  const std::string now = bridge->Number();
  ASSERT_EQ(devnotes::RunNotes().size(), 1u) << NotesText();
  const std::string note = devnotes::RunNotes()[0].Text;
  if (now == number) {
    EXPECT_TRUE(handle->IsOpen()) << "the bridge made anew under its number was not taken\n" << NotesText();
    EXPECT_EQ(NodeOf(*handle), number);
    EXPECT_NE(note.find("10:00:09"), std::string::npos) << "its return is said\n" << note;
  } else {
    EXPECT_FALSE(handle->IsOpen()) << "another pseudo-terminal is another device within the run";
    EXPECT_NE(note.find("(" + now.substr(5)), std::string::npos) << "the other device is named\n" << note;
  }
  Quietly([&] { itf->SimStop(); });
  devnotes::EndRun();

  devnotes::BeginRun("Start:", "Run:");
  ASSERT_NO_THROW(itf->SimStart()) << "the next run takes what the link leads to now";
  Run(*itf, 500);
  EXPECT_TRUE(handle->IsOpen());
  EXPECT_EQ(NodeOf(*handle), now);
  EXPECT_TRUE(devnotes::RunNotes().empty()) << NotesText();
  Quietly([&] { itf->SimStop(); });
  devnotes::EndRun();
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryLineHandleClassKilledBridge, ::testing::ValuesIn(LineHandleClassesInTurn()),
                         ClassInLanguageName);

namespace {

// Two alike adapters without serial numbers behind COM 9 and COM 10, met in a first run; the
// second finds their kernel names the other way round, so each line follows its adapter.
class FollowedLineTest : public KeptAdaptersTest {
 protected:
  FakeDeviceTree tree{"followed"};
  ScopedFakeWallClock wall{{2026, 12, 15, 2, 10, 0, 0, 0}};
  std::string usb0 = files::TempDir() + "ttyUSB0." + std::to_string(::getpid());
  std::string usb1 = files::TempDir() + "ttyUSB1." + std::to_string(::getpid());
  FakeAdapter a{"ttyUSB0", "1a86", "7523", "", "1-1.3"}, b{"ttyUSB1", "1a86", "7523", "", "1-1.4"};

  void SetUp() override {
    KeptAdaptersTest::SetUp();
    comrun::Map(9, usb0);
    comrun::Map(10, usb1);
  }
  void TearDown() override {
    ::unlink(usb0.c_str());
    ::unlink(usb1.c_str());
    KeptAdaptersTest::TearDown();
  }
  // The first run, on adapters that are gone after it (the machine is rebooted).
  void FirstRun() {
    ASSERT_NO_FATAL_FAILURE(comrun::RunOnTwoThenUnplug(tree, a, usb0, b, usb1, comrun::Notes::End));
    a.Kernel = "ttyUSB1", b.Kernel = "ttyUSB0";
  }
};

}  // namespace

// The second run's COM 9 followed its adapter to ttyUSB1, since ttyUSB0 is COM 10's now. Its
// cable comes loose: the note names the device under its name as COM 10's adapter and says that
// its own is not found; back in (under yet another name), the line takes it again within the
// run, and COM 10's adapter is never opened a second time. The start's note of the follow stands
// under a heading of its own: those lines did start.
TEST_F(FollowedLineTest, AFollowedLinesLooseCableComesBackWithinTheRun) {
  FirstRun();
  auto nowA = std::make_unique<TPtyPeer>();
  WatchedPair nowB;
  tree.Plug(nowB.Path(), b);
  tree.Plug(nowA->SlavePath(), a);
  PointName(usb0, nowB.Path());
  PointName(usb1, nowA->SlavePath());
  comrun::Receivers run;
  comrun::Start(run, {9, 10});
  ASSERT_TRUE(run[0]->Comm().Connected());
  ASSERT_EQ(run[0]->Comm().Node(), nowA->SlavePath());
  EXPECT_EQ(comrun::Read(*run[0], nowA.get(), "901\r"), 901);
  const std::string started = devnotes::RunText();
  EXPECT_EQ(started.find("Start:"), std::string::npos) << "a line that followed its adapter did start\n" << started;
  EXPECT_EQ(started.rfind(AdapterFollowedHeading() + "\n\nCOM receiver 9:\n  COM 9's adapter", 0), 0u) << started;
  const int opensOfB = nowB.Opens();

  // The node it comes back on: made now, so that it does not get the number the pair that goes
  // leaves behind (a bare pseudo-terminal number is never opened again; a USB node has none).
  TPtyPeer back;
  // The cable comes loose: the pair goes, and its node and link with it.
  tree.Unplug(nowA->SlavePath(), a);
  nowA.reset();
  ::unlink(usb1.c_str());
  Run(*run[0], 2000);
  EXPECT_FALSE(run[0]->Comm().Connected());
  // The start's two follows, and the loss.
  ASSERT_EQ(devnotes::RunNotes().size(), 3u) << NotesText();
  EXPECT_EQ(devnotes::RunNotes()[2].Text,
            "COM 9 (" + usb0 + ") lost at 10:00:00 - now leads to another device (ttyUSB0, 1a86:7523 at 1-1.4; COM 10's "
            "adapter): not opened; COM 9's adapter (1a86:7523 at 1-1.3) is not found; if it is the right one, choose it "
            "under Hardware... and start the run again");

  // Back in its port; the kernel gives it a name of its own this time.
  a.Kernel = "ttyUSB2";
  tree.Plug(back.SlavePath(), a);
  Run(*run[0], 1500);
  ASSERT_TRUE(run[0]->Comm().Connected()) << NotesText();
  EXPECT_EQ(run[0]->Comm().Node(), back.SlavePath());
  EXPECT_EQ(comrun::Read(*run[0], &back, "902\r"), 902);
  EXPECT_NE(NotesText().find("lost at 10:00:00, back at 10:00:00 (ttyUSB2, 1a86:7523 at 1-1.3)"), std::string::npos)
      << NotesText();
  EXPECT_EQ(nowB.Opens(), opensOfB) << "COM 10's adapter was opened for COM 9";
  comrun::Stop(run, comrun::Notes::End);
}

// Both lines' names lead to one device (COM 10's choice made to COM 9's adapter, say): the
// second open is refused as busy, and the note says that this program's own COM 9 holds it -
// for the shared line and for a line handle of its own alike - never that another program does.
TEST_F(FollowedLineTest, APortHeldByThisProgramsOtherComLineIsNeverAnotherPrograms) {
  TPtyPeer device;
  PointName(usb0, device.SlavePath());
  PointName(usb1, device.SlavePath());
  const std::string busy = "COM 10 (" + usb1 + "): busy - this program's COM 9 holds the device open: two COM numbers "
                           "lead to the same device; choose each its own under Hardware...";
  comrun::Receivers run;
  comrun::Start(run, {9, 10});
  ASSERT_TRUE(run[0]->Comm().Connected());
  EXPECT_FALSE(run[1]->Comm().Connected());
  EXPECT_EQ(NotesText(), "COM receiver 10: " + busy + "\n");
  {
    devnotes::TCollect collect;
    devnotes::TDeviceScope scope("COM direct");
    TCOM_D direct;
    direct.BaseAddress = 10;
    direct.UpdatePorts();
    std::string said;
    try {
      direct.SimStart();
    } catch (const std::exception& e) {
      said = e.what();
    }
    EXPECT_EQ(said, busy);
    direct.SimStop();
  }
  EXPECT_EQ(NotesText(), "COM receiver 10: " + busy + "\nCOM direct: " + busy + "\n");
  comrun::Stop(run, comrun::Notes::End);
}

// A kept entry without this machine's mark - written by hand - names an adapter that is present
// under a name no COM line has. It may keep the line from another device, but never leads the
// open there: that adapter gets no open, the device under the line's name none either.
TEST_F(FollowedLineTest, AKeptEntryWithoutTheMachinesMarkReachesNoFurtherThanTheName) {
  WatchedPair unnamed, there;
  tree.Plug(unnamed.Path(), {"ttyUSB1", "1a86", "7523", "", "1-1.3"});
  tree.PlugNamed(there.Path(), {"ttyUSB0", "1a86", "7523", "", "1-1.5"}, usb0);
  struct stat st {};
  ASSERT_EQ(::stat(there.Path().c_str(), &st), 0);
  {
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    ini.WriteString("COM identity", "COM9", usb0);
    ini.WriteString("COM identity", "COM9.Major", std::to_string(major(st.st_rdev)));
    ini.WriteString("COM identity", "COM9.Device", "1a86:7523");
    ini.WriteString("COM identity", "COM9.Interface", "1.0");
    ini.WriteString("COM identity", "COM9.UsbPort", "1-1.3");
  }
  for (bool lineHandle : {false, true}) {
    SCOPED_TRACE(lineHandle ? "COM direct" : "COM receiver");
    devnotes::BeginRun("Start:", "Run:");
    devnotes::TCollect collect;
    devnotes::TDeviceScope scope("COM 9");
    if (lineHandle) {
      TCOM_D direct;
      direct.BaseAddress = 9;
      direct.UpdatePorts();
      EXPECT_THROW(direct.SimStart(), std::exception);
      direct.SimStop();
    } else {
      TComZahlEmpfangen itf;
      itf.SetCom(9);
      itf.UpdatePorts();
      itf.SimStart();
      EXPECT_FALSE(itf.Comm().Connected());
      itf.SimStop();
    }
    EXPECT_EQ(unnamed.Opens(), 0) << "an adapter no COM line names was opened";
    EXPECT_EQ(there.Opens(), 0);
    EXPECT_EQ(NotesText(), "COM 9: COM 9 (" + usb0 + "): leads to another device (ttyUSB0, 1a86:7523 at 1-1.5) - not "
                           "opened. COM 9's adapter (1a86:7523 at 1-1.3) is now ttyUSB1. If the device there is the right "
                           "one, choose it under Hardware... (COM 9, Modify..., OK).\n");
    devnotes::EndRun();
    FreeComPortTable();
  }
}

// The user chose COM 9's and COM 10's adapters under Hardware...; after a reboot the kernel gives
// the names out the other way round. A port row the user left as it opened chooses nothing: a
// component's options confirmed for its baud rate, or a component moved from COM 9 to COM 10 (in
// its options or under Hardware...), leave each number with its own adapter, where before the
// row's preset - the old number's port - was written as the choice.
TEST_F(FollowedLineTest, APortRowLeftAsItOpenedChoosesNoPort) {
  TPtyPeer onA, onB;
  tree.PlugNamed(onA.SlavePath(), a, usb0);
  tree.PlugNamed(onB.SlavePath(), b, usb1);
  serial::SetComDevicePath(9, usb0);
  serial::SetComDevicePath(10, usb1);
  // The reboot.
  a.Kernel = "ttyUSB1", b.Kernel = "ttyUSB0";
  tree.PlugNamed(onA.SlavePath(), a, usb1);
  tree.PlugNamed(onB.SlavePath(), b, usb0);
  const auto keptPort = [](int com, const std::string& path) { return serial::RememberedAdapter(com, path).UsbPort; };
  const auto unchanged = [&] {
    const auto map = serial::ComMap();
    EXPECT_EQ(map.count(9) ? map.at(9) : "", usb0);
    EXPECT_EQ(map.count(10) ? map.at(10) : "", usb1) << "COM 10 was mapped to COM 9's port";
    EXPECT_EQ(keptPort(9, usb0), "1-1.3") << "COM 9 took the adapter its name leads to now";
    EXPECT_EQ(keptPort(10, usb1), "1-1.4");
  };
  ASSERT_NO_FATAL_FAILURE(unchanged());
  for (int moveTo : {9, 10}) {
    SCOPED_TRACE(moveTo);
    TComZahlEmpfangen rx;
    rx.SetCom(9);
    ScriptedOptionsDialog dlg;
    rx.KonfigDlg = &dlg;
    rx.getKonfigData();
    ASSERT_GT(dlg.RowNamed("Port").ItemIndex(), 0) << "the row opens on COM 9's port";
    dlg.RowNamed("COM").SetItemIndex(moveTo);
    if (moveTo != 9) {
      EXPECT_EQ(dlg.RowNamed("Port").ItemIndex(), 0) << "beside COM 10, COM 9's port";
    }
    dlg.RowNamed("Baud").SetItemIndex(serial::br19200);
    for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
    rx.setKonfigData();
    rx.KonfigDlg = nullptr;
    PinEditor().Clear();
    EXPECT_EQ(rx.ComNumber, moveTo);
    unchanged();
  }
  // Under Hardware...: the component's row, Modify..., COM 10, OK.
  TMemIniFile handOver;
  handOver.WriteString("HW1", "Name", "Receiver");
  handOver.WriteString("HW1", "COM", "9");
  THardwareConnections model;
  model.LoadFromIni(handOver);
  TConnectionEditor e;
  ASSERT_TRUE(model.EditorFor(0, e));
  e.Index = 10;
  model.ApplyEdit({0}, 0, e);
  EXPECT_EQ(model.Rows()[0].Value, "10");
  unchanged();
  // Hardware..., COM 9, Modify..., OK: the row opens where COM 9's own adapter is now, and OK
  // keeps COM 9 on it. The device under COM 9's name is COM 10's adapter, and says so; taking it
  // for COM 9 is a choice of its row.
  TConnectionEditor keep;
  handOver.WriteString("HW1", "COM", "9");
  model.LoadFromIni(handOver);
  ASSERT_TRUE(model.EditorFor(0, keep));
  const auto row = [](const TComPortChoice& c, const std::string& path) {
    const auto at = std::find(c.Paths.begin(), c.Paths.end(), path);
    return at == c.Paths.end() ? -1 : static_cast<int>(at - c.Paths.begin());
  };
  ASSERT_GT(row(keep.Port, usb0), 0);
  ASSERT_GT(row(keep.Port, usb1), 0);
  EXPECT_EQ(keep.Port.Index, row(keep.Port, usb1));
  const std::string underTheName = keep.Port.Items[static_cast<std::size_t>(row(keep.Port, usb0))];
  EXPECT_NE(underTheName.find(" - COM 10's adapter"), std::string::npos) << underTheName;
  model.ApplyEdit({0}, 0, keep);
  EXPECT_EQ(keptPort(9, serial::ComMap().at(9)), "1-1.3");
  TConnectionEditor take;
  ASSERT_TRUE(model.EditorFor(0, take));
  take.Port.ListAllPseudoTerminals(true);
  take.Port.Index = row(take.Port, usb0);
  model.ApplyEdit({0}, 0, take);
  EXPECT_EQ(keptPort(9, usb0), "1-1.4");
  FreeComPortTable();
}

// What the notes say of another number's adapter, of this program's own line that holds a
// device, and the heading of the lines that followed their adapter, in each language.
TEST(AdapterNotes, SayWhoseAdapterAndWhichLineInEveryLanguage) {
  InitTranslator();
  serial::TOpenRefusal other{9, "/dev/ttyUSB0", serial::OpenFailure::OtherDevice, 0};
  other.Found.Known = true, other.Found.Name = "ttyUSB0", other.Found.Vendor = "1a86", other.Found.Product = "7523";
  other.Found.UsbPort = "1-1.4";
  other.Own = other.Found;
  other.Own.UsbPort = "1-1.3";
  other.FoundCom = 10;
  serial::TOpenRefusal busy{10, "/dev/ttyUSB1", serial::OpenFailure::Busy, EWOULDBLOCK};
  busy.HeldBy = 9;
  struct Case {
    int lang;
    std::string lost, held, heading;
  };
  const Case cases[] = {
      {0,
       "COM 9 (/dev/ttyUSB0) um 10:00:00 verloren - f\xFChrt jetzt zu einem anderen Ger\xE4t (ttyUSB0, 1a86:7523 an 1-1.4; "
       "der Adapter von COM 10): nicht ge\xF6""ffnet; der Adapter von COM 9 (1a86:7523 an 1-1.3) ist nicht zu finden; ist "
       "es das richtige, w\xE4hlen Sie es unter Hardware... und starten den Lauf neu",
       "COM 10 (/dev/ttyUSB1): belegt - COM 9 dieses Programms h\xE4lt das Ger\xE4t offen: zwei COM-Nummern f\xFChren zum "
       "selben Ger\xE4t; w\xE4hlen Sie jeder ihr eigenes unter Hardware...",
       "Diese Ger\xE4te wurden an ihrem Adapter unter seinem neuen Namen ge\xF6" "ffnet:"},
      {1,
       "COM 9 (/dev/ttyUSB0) lost at 10:00:00 - now leads to another device (ttyUSB0, 1a86:7523 at 1-1.4; COM 10's "
       "adapter): not opened; COM 9's adapter (1a86:7523 at 1-1.3) is not found; if it is the right one, choose it under "
       "Hardware... and start the run again",
       "COM 10 (/dev/ttyUSB1): busy - this program's COM 9 holds the device open: two COM numbers lead to the same "
       "device; choose each its own under Hardware...",
       "These devices were opened on their adapter under its new name:"},
      {2,
       "COM 9 (/dev/ttyUSB0) perdu \xE0 10:00:00 - m\xE8ne maintenant \xE0 un autre appareil (ttyUSB0, 1a86:7523 sur "
       "1-1.4 ; l'adaptateur de COM 10) : non ouvert ; l'adaptateur de COM 9 (1a86:7523 sur 1-1.3) est introuvable ; si "
       "c'est le bon, choisissez-le sous Mat\xE9riel... et relancez l'ex\xE9" "cution",
       "COM 10 (/dev/ttyUSB1) : occup\xE9 - le COM 9 de ce programme tient l'appareil ouvert : deux num\xE9ros COM m\xE8nent "
       "au m\xEAme appareil ; choisissez pour chacun le sien sous Mat\xE9riel...",
       "Ces appareils ont \xE9t\xE9 ouverts sur leur adaptateur sous son nouveau nom :"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    LanguageIndex = c.lang;
    EXPECT_EQ(LineRefusedText(9, "/dev/ttyUSB0", "10:00:00", other), c.lost);
    EXPECT_EQ(SerialRefusalText(busy), c.held);
    EXPECT_EQ(AdapterFollowedHeading(), c.heading);
  }
  LanguageIndex = 0;
  FreeTranslator();
}

// Two components share COM 10, as the example's senders and receivers share their number. One
// moves to COM 9 during the run and back: the other sends on COM 10's line throughout, and the one
// that comes back shares that line again - its own program's open is no refusal.
TEST_F(ComponentChangingItsNumber, AComponentLeavingASharedNumberAndComingBackSharesItsLineAgain) {
  ui::ScopedScriptedUi ui;
  WatchedPair onA, onB;
  ASSERT_TRUE(onA.Watching() && onB.Watching());
  PlugAndChooseBoth(onA, onB);

  std::unique_ptr<TBTHardware> h = TBTHardware::CreateForInterface("TComStringSenden");
  auto& moving = dynamic_cast<TSerialInterface&>(*h->Interface());
  TComStringSenden staying;
  for (TSerialInterface* s : {&moving, static_cast<TSerialInterface*>(&staying)}) {
    s->SetCom(10);
    s->UpdatePorts();
  }
  devnotes::BeginRun("Start:", "Run:");
  {
    devnotes::TCollect collect;
    moving.SimStart();
    staying.SimStart();
  }
  const auto send = [](TSerialInterface& s, const std::string& text) {
    s.SetOutputText(0, text);
    Step(s, {0, 5});
    Step(s, {0, 0});
  };
  const auto optionsOk = [&](int com) {
    ScriptedOptionsDialog dlg;
    ScopedDeviceDialogs forward{dlg};
    dlg.OnShow = [com](ScriptedOptionsDialog& d) {
      d.RowNamed("COM").SetItemIndex(com);
      return mrOK;
    };
    ::Running = true;
    const int result = h->Eigenschaften();
    ::Running = false;
    return result;
  };
  ASSERT_EQ(optionsOk(9), mrOK);
  send(moving, "m9");
  send(staying, "s10");
  Run(moving, 500);
  EXPECT_EQ(onA.Written(), std::string("m9\r\n").size());
  // The staying sender's frame is its constructor's (none); the moving one's took its options'.
  EXPECT_EQ(onB.Written(), std::string("s10").size()) << "the other component lost COM 10's line";

  ASSERT_EQ(optionsOk(10), mrOK);
  send(moving, "m10");
  send(staying, "s10");
  Run(moving, 500);
  EXPECT_EQ(onB.Written(), std::string("s10m10\r\ns10").size()) << NotesText();
  EXPECT_EQ(&moving.Comm(), &staying.Comm()) << "one line for COM 10";
  EXPECT_EQ(NotesText(), "");
  EXPECT_TRUE(ui.Boxes.empty());
  moving.SimStop();
  staying.SimStop();
  devnotes::EndRun();
  h.reset();
  FreeComPortTable();
}

// Two components share COM 10's open line; one moves to COM 9 during the run. The one that stays
// is still on the line the run opened: a class that asks for its line at each request (a Modbus
// request, its options' rows, the project's save) and the options' OK of the staying component
// with its number unchanged reach that line, not a closed second line of COM 10 made beside it -
// which would take every byte of the rest of the run without a word and leave COM 10's adapter
// held by nobody's run after the stop.
TEST_F(ComponentChangingItsNumber, AComponentStayingOnASharedNumberKeepsTheRunsLineWhenAnotherLeaves) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "the staying component's options closed with OK" : "... with Cancel");
    ui::ScopedScriptedUi ui;
    WatchedPair onA, onB;
    ASSERT_TRUE(onA.Watching() && onB.Watching());
    PlugAndChooseBoth(onA, onB);

    std::unique_ptr<TBTHardware> h = TBTHardware::CreateForInterface("TComStringSenden");
    auto& moving = dynamic_cast<TSerialInterface&>(*h->Interface());
    auto staying = std::make_unique<TComStringSenden>();
    for (TSerialInterface* s : {&moving, static_cast<TSerialInterface*>(staying.get())}) {
      s->SetCom(10);
      s->UpdatePorts();
    }
    devnotes::BeginRun("Start:", "Run:");
    {
      devnotes::TCollect collect;
      moving.SimStart();
      staying->SimStart();
    }
    ASSERT_TRUE(staying->Comm().Connected());
    const int opensB = onB.Opens();
    {
      ScriptedOptionsDialog dlg;
      ScopedDeviceDialogs forward{dlg};
      dlg.OnShow = [](ScriptedOptionsDialog& d) {
        d.RowNamed("COM").SetItemIndex(9);
        return mrOK;
      };
      ::Running = true;
      ASSERT_EQ(h->Eigenschaften(), mrOK);
      ::Running = false;
    }
    ASSERT_EQ(moving.ComNumber, 9);
    EXPECT_TRUE(staying->Comm().Connected()) << "the staying component's line asked anew is a closed one";
    ::Running = true;
    if (ok) {
      EXPECT_TRUE(ChangeNumberInOptions(*staying, 10));
    } else {
      ScriptedOptionsDialog dlg;
      staying->KonfigDlg = &dlg;
      Quietly([&] { staying->getKonfigData(); });
      staying->KonfigDlg = nullptr;
      PinEditor().Clear();
    }
    ::Running = false;
    staying->SetOutputText(0, "s10");
    Step(*staying, {0, 5});
    Step(*staying, {0, 0});
    Run(*staying, 500);
    // The options' OK applies the frame they show (CR LF after the text); Cancel leaves the
    // component as it was.
    EXPECT_EQ(onB.Written(), std::string(ok ? "s10\r\n" : "s10").size())
        << "the staying component's bytes did not reach COM 10\n" << NotesText();
    EXPECT_EQ(onB.Opens(), opensB);
    moving.SimStop();
    staying->SimStop();
    devnotes::EndRun();
    // After the run nothing of this program holds COM 10's adapter, though the components stay
    // on the board.
    serial::TLineHandle probe;
    EXPECT_TRUE(probe.Open(10)) << "COM 10's adapter is still held after the run";
    probe.Close();
    staying.reset();
    h.reset();
    FreeComPortTable();
  }
}

// Three components share COM 10's line during a run; the user gives COM 10 another adapter (C)
// while they run: in one component's options (its port row, OK) or under Hardware... (the
// compiled program's F6, which leaves the run on). The number's line is taken at once where the
// user said, as a changed number's is: every component on it works on C from then on, COM 10's
// old adapter (B) gets nothing more and is free. Where C cannot be taken (another program holds
// it) the run's notes say so.
TEST_F(ComponentChangingItsNumber, APortChosenAnewForTheNumberDuringTheRunIsTakenAtOnceBySharingComponents) {
  enum class Road { OptionsPortRow, HardwareDialog };
  struct Case {
    const char* what;
    Road road;
    bool busy;
  };
  const Case cases[] = {
      {"the options' port row", Road::OptionsPortRow, false},
      {"Hardware... during the run", Road::HardwareDialog, false},
      {"the options' port row, the new adapter held by another program", Road::OptionsPortRow, true},
  };
  const std::string linkC = files::TempDir() + "kelThird" + std::to_string(::getpid());
  const FakeAdapter adapterC{"ttyUSB2", "0403", "6001", "C0FFEE", "1-1.6"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::ScopedScriptedUi ui;
    WatchedPair onA, onB, onC;
    ASSERT_TRUE(onA.Watching() && onB.Watching() && onC.Watching());
    PlugAndChooseBoth(onA, onB);
    tree.PlugNamed(onC.Path(), adapterC, linkC);

    std::unique_ptr<TBTHardware> h = TBTHardware::CreateForInterface("TComStringSenden");
    auto& chooser = dynamic_cast<TSerialInterface&>(*h->Interface());
    TComStringSenden second, third;
    std::vector<TSerialInterface*> all{&chooser, &second, &third};
    for (TSerialInterface* s : all) {
      s->SetCom(10);
      s->UpdatePorts();
    }
    devnotes::BeginRun("Start:", "Run:");
    {
      devnotes::TCollect collect;
      for (TSerialInterface* s : all) s->SimStart();
    }
    const auto sendAll = [&](const std::string& text) {
      for (TSerialInterface* s : all) {
        s->SetOutputText(0, text);
        Step(*s, {0, 5});
        Step(*s, {0, 0});
      }
    };
    sendAll("b");
    ASSERT_EQ(onB.Written(), 3u) << "the three run on COM 10's adapter\n" << NotesText();
    const int opensB = onB.Opens();
    int holder = -1;
    if (c.busy) {
      holder = ::open(onC.Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
      ASSERT_GE(holder, 0);
      ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    }
    TComPortChoice lookup;
    lookup.Fill(10, true);
    const auto at = std::find(lookup.Paths.begin(), lookup.Paths.end(), linkC);
    ASSERT_NE(at, lookup.Paths.end()) << "C is offered";
    const int rowOfC = static_cast<int>(at - lookup.Paths.begin());

    if (c.road == Road::OptionsPortRow) {
      ScriptedOptionsDialog dlg;
      ScopedDeviceDialogs forward{dlg};
      dlg.OnShow = [rowOfC](ScriptedOptionsDialog& d) {
        d.RowNamed("Show pseudo-terminals").SetChecked(true);
        d.RowNamed("Port").SetItemIndex(rowOfC);
        return mrOK;
      };
      ::Running = true;
      ASSERT_EQ(h->Eigenschaften(), mrOK);
      ::Running = false;
      ASSERT_EQ(chooser.ComNumber, 10);
      if (!c.busy) {
        EXPECT_GT(onC.Opens(), 0) << "C taken at the OK, as a changed number's adapter is\n" << NotesText();
      }
    } else {
      TMemIniFile handOver;
      handOver.WriteString("HW1", "Name", "Sender");
      handOver.WriteString("HW1", "COM", "10");
      THardwareConnections model;
      model.LoadFromIni(handOver);
      TConnectionEditor e;
      ASSERT_TRUE(model.EditorFor(0, e));
      e.Port.ListAllPseudoTerminals(true);
      e.Port.Index = rowOfC;
      model.ApplyEdit({0}, 0, e);
    }
    ASSERT_EQ(serial::ComMap().at(10), linkC);
    Run(chooser, 500);
    for (TSerialInterface* s : all) Run(*s, 250);
    const std::size_t writtenB = onB.Written();
    sendAll("c");
    Run(chooser, 500);
    EXPECT_EQ(onB.Written(), writtenB) << "bytes went to COM 10's old adapter after the choice";
    EXPECT_EQ(onB.Opens(), opensB);
    if (!c.busy) {
      // The chooser's options apply the frame they show (CR LF after the text).
      const std::size_t chooserFrame = c.road == Road::OptionsPortRow ? std::string("c\r\n").size() : 1;
      EXPECT_EQ(onC.Written(), chooserFrame + 2) << "every component on COM 10 works on C\n" << NotesText();
      EXPECT_EQ(NotesText(), "");
      // Nothing of this program holds the old adapter any more.
      const int probe = ::open(onB.Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
      ASSERT_GE(probe, 0);
      EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0) << "COM 10's old adapter still held";
      ::close(probe);
    } else {
      EXPECT_EQ(onC.Written(), 0u);
      const std::string notes = NotesText();
      EXPECT_NE(notes.find("COM 10 (" + linkC + ")"), std::string::npos) << notes;
      EXPECT_NE(notes.find(SerialRefusalReason({10, linkC, serial::OpenFailure::Busy, EWOULDBLOCK})), std::string::npos)
          << notes;
    }
    if (holder >= 0) ::close(holder);
    EXPECT_TRUE(ui.Boxes.empty()) << "no box during a run";
    for (TSerialInterface* s : all) s->SimStop();
    devnotes::EndRun();
    h.reset();
    FreeComPortTable();
    tree.Unplug(onC.Path(), adapterC);
    ::unlink(linkC.c_str());
  }
}

// The same for a class that holds the number's control lines on a handle of its own (COM direct):
// COM 10 given adapter C under Hardware... during the run, the handle leaves B at the next tick
// and drives C.
TEST_F(ComponentChangingItsNumber, APortChosenAnewDuringTheRunIsTakenByALineHandleAtTheNextTick) {
  const std::string linkC = files::TempDir() + "kelThird" + std::to_string(::getpid());
  const FakeAdapter adapterC{"ttyUSB2", "0403", "6001", "C0FFEE", "1-1.6"};
  ui::ScopedScriptedUi ui;
  WatchedPair onA, onB, onC;
  ASSERT_TRUE(onA.Watching() && onB.Watching() && onC.Watching());
  PlugAndChooseBoth(onA, onB);
  tree.PlugNamed(onC.Path(), adapterC, linkC);
  std::unique_ptr<TBTHardware> h = TBTHardware::CreateForInterface("TCOM_D");
  TIOInterface& itf = *h->Interface();
  StartOnTen(itf);
  Run(itf, 500);
  ASSERT_GT(onB.Opens(), 0) << NotesText();
  const int opensB = onB.Opens();

  TMemIniFile handOver;
  handOver.WriteString("HW1", "Name", "COM direct");
  handOver.WriteString("HW1", "COM", "10");
  THardwareConnections model;
  model.LoadFromIni(handOver);
  TConnectionEditor e;
  ASSERT_TRUE(model.EditorFor(0, e));
  e.Port.ListAllPseudoTerminals(true);
  const auto at = std::find(e.Port.Paths.begin(), e.Port.Paths.end(), linkC);
  ASSERT_NE(at, e.Port.Paths.end());
  e.Port.Index = static_cast<std::int32_t>(at - e.Port.Paths.begin());
  model.ApplyEdit({0}, 0, e);
  Run(itf, 500);
  EXPECT_GT(onC.Opens(), 0) << "C not taken\n" << NotesText();
  EXPECT_EQ(onB.Opens(), opensB);
  EXPECT_EQ(NotesText(), "");
  const int probe = ::open(onB.Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0) << "COM 10's old adapter still held";
  ::close(probe);
  EXPECT_TRUE(ui.Boxes.empty());
  Quietly([&] { itf.SimStop(); });
  devnotes::EndRun();
  h.reset();
  FreeComPortTable();
  tree.Unplug(onC.Path(), adapterC);
  ::unlink(linkC.c_str());
}

// COM 10 given adapter C under Hardware... during the run while another program holds C, as the
// note's "close it" asks; the other program lets go 2 s later. Both kinds of line - the shared
// port of a COM receiver and COM direct's own handle - look for C again on the run's tick and
// read from it within 2 s of the release (printed, in the run's time); the refusal is said once,
// in the line's one note, which says "back" once C is taken.
TEST_F(ComponentChangingItsNumber, APortChosenDuringTheRunThatAnotherProgramHoldsIsTakenOnceItLetsGo) {
  const std::string linkC = files::TempDir() + "kelHeld" + std::to_string(::getpid());
  const FakeAdapter adapterC{"ttyUSB2", "0403", "6001", "C0FFEE", "1-1.6"};
  // The modem lines COM direct reads, counted: a read of C is one once the handle is on it.
  struct CountedLines : TLineDevice {
    mutable std::atomic<int> reads{0};
    int Outputs() const override {
      ++reads;
      return TIOCM_CTS;
    }
  } counted;
  lines.Attach(&counted);
  for (const char* cls : {"TComZahlEmpfangen", "TCOM_D"}) {
    SCOPED_TRACE(cls);
    ui::ScopedScriptedUi ui;
    WatchedPair onA, onB;
    ASSERT_TRUE(onA.Watching() && onB.Watching());
    PlugAndChooseBoth(onA, onB);
    TPtyPeer onC;
    tree.PlugNamed(onC.SlavePath(), adapterC, linkC);
    std::unique_ptr<TBTHardware> h = TBTHardware::CreateForInterface(cls);
    TIOInterface& itf = *h->Interface();
    auto* receiver = dynamic_cast<TComZahlEmpfangen*>(&itf);
    StartOnTen(itf);
    Run(itf, 500);
    ASSERT_GT(onB.Opens(), 0) << NotesText();

    const int holder = ::open(onC.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    TMemIniFile handOver;
    handOver.WriteString("HW1", "Name", cls);
    handOver.WriteString("HW1", "COM", "10");
    THardwareConnections model;
    model.LoadFromIni(handOver);
    TConnectionEditor e;
    ASSERT_TRUE(model.EditorFor(0, e));
    e.Port.ListAllPseudoTerminals(true);
    const auto at = std::find(e.Port.Paths.begin(), e.Port.Paths.end(), linkC);
    ASSERT_NE(at, e.Port.Paths.end());
    e.Port.Index = static_cast<std::int32_t>(at - e.Port.Paths.begin());
    model.ApplyEdit({0}, 0, e);
    Run(itf, 2000);
    const std::string busy = SerialRefusalReason({10, linkC, serial::OpenFailure::Busy, EWOULDBLOCK});
    const auto count = [](const std::string& text, const std::string& part) {
      int n = 0;
      for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
      return n;
    };
    const std::string whileHeld = NotesText();
    EXPECT_EQ(count(whileHeld, busy), 1) << "the refusal said once\n" << whileHeld;
    EXPECT_NE(whileHeld.find("COM 10 (" + linkC + ")"), std::string::npos) << whileHeld;

    ::close(holder);  // the other program quits
    counted.reads = 0;
    const auto readFromC = [&] {
      if (!receiver) return counted.reads.load() > 0;
      serial::TCate& c = receiver->Comm();
      return c.Connected() && c.Node() == onC.SlavePath() && comrun::Read(*receiver, &onC, "42\r\n") == 42;
    };
    int ms = 0;
    // Bounded against a hang only: a minute of the run's time.
    for (; ms <= 60000 && !readFromC(); ms += 250) Run(itf, 250);
    std::printf("[ %s ] first read of the released port %d ms after the release\n", cls, ms);
    EXPECT_LE(ms, 2000) << "C not read within 2 s of its release\n" << NotesText();
    const std::string after = NotesText();
    EXPECT_EQ(count(after, busy), 0) << after;
    EXPECT_EQ(count(after, "COM 10 (" + linkC + ")"), 1) << "one note for the line\n" << after;
    EXPECT_NE(after.find(", back at "), std::string::npos) << after;
    EXPECT_TRUE(ui.Boxes.empty());
    Quietly([&] { itf.SimStop(); });
    devnotes::EndRun();
    h.reset();
    FreeComPortTable();
    tree.Unplug(onC.SlavePath(), adapterC);
    ::unlink(linkC.c_str());
  }
  lines.Attach(nullptr);
}

// The new number's adapter is unplugged at the moment of the options' OK during a run (its name
// leads nowhere) and plugged in again a moment later. The line is lost as any line that goes
// away: said among the run's notes, and opened again by the new number's route when the adapter
// returns - the component works on the new number for the rest of the run, without a new start.
TEST_F(ComponentChangingItsNumber, ANewNumbersAdapterAwayAtTheOptionsOkIsTakenWhenItReturnsWithinTheRun) {
  for (const char* cls : {"TComStringSenden", "TCOM_D"}) {
    SCOPED_TRACE(cls);
    ui::ScopedScriptedUi ui;
    WatchedPair onA, onB;
    ASSERT_TRUE(onA.Watching() && onB.Watching());
    PlugAndChooseBoth(onA, onB);

    std::unique_ptr<TBTHardware> h = TBTHardware::CreateForInterface(cls);
    TIOInterface& itf = *h->Interface();
    auto* sender = dynamic_cast<TSerialInterface*>(&itf);
    StartOnTen(itf);
    Run(itf, 500);
    // Unplugged: the adapter and its name are gone.
    tree.Unplug(onA.Path(), adapterA);
    ::unlink(link9.c_str());
    ScriptedOptionsDialog dlg;
    {
      ScopedDeviceDialogs forward{dlg};
      dlg.OnShow = [](ScriptedOptionsDialog& d) {
        d.RowNamed("COM").SetItemIndex(9);
        return mrOK;
      };
      ::Running = true;
      ASSERT_EQ(h->Eigenschaften(), mrOK);
      ::Running = false;
    }
    Run(itf, 1500);
    const std::string whileAway = NotesText();
    EXPECT_NE(whileAway.find("9 (" + link9 + ")"), std::string::npos) << "the missing adapter is not said\n" << whileAway;
    EXPECT_EQ(onA.Opens(), 0);
    // Plugged in again under its name.
    tree.PlugNamed(onA.Path(), adapterA, link9);
    Run(itf, 3000);
    EXPECT_GT(onA.Opens(), 0) << "COM 9's adapter, back, was never opened in this run\n" << NotesText();
    if (sender) {
      itf.SetOutputText(0, "nine");
      Step(itf, {0, 5});
      Step(itf, {0, 0});
      Run(itf, 500);
      EXPECT_NE(onA.Written(), 0u) << "nothing reached COM 9's adapter after its return\n" << NotesText();
    }
    EXPECT_TRUE(ui.Boxes.empty());
    Quietly([&] { itf.SimStop(); });
    devnotes::EndRun();
    h.reset();
    FreeComPortTable();
  }
}

// The options' OK during a run takes a number whose adapter this machine has not kept yet, and
// the settings disk is full: the component works on the adapter, and that it was not kept for
// the next run is said among the run's notes, as a run start says it.
TEST_F(ComponentChangingItsNumber, AnAdapterTheOptionsOkCannotKeepOnAFullSettingsDiskIsSaid) {
  ui::ScopedScriptedUi ui;
  WatchedPair onA, onB;
  ASSERT_TRUE(onA.Watching() && onB.Watching());
  PlugBoth(onA, onB);
  comrun::Map(9, link9);  // mapped by hand: no adapter kept for it yet
  serial::SetComDevicePath(10, link10);
  std::unique_ptr<TBTHardware> h = TBTHardware::CreateForInterface("TComStringSenden");
  auto& sender = dynamic_cast<TSerialInterface&>(*h->Interface());
  sender.SetCom(10);
  sender.UpdatePorts();
  devnotes::BeginRun("Start:", "Run:");
  {
    devnotes::TCollect collect;
    sender.SimStart();
  }
  rlimit was{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
  const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
  rlimit full = was;
  full.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  ScriptedOptionsDialog dlg;
  int result = 0;
  {
    ScopedDeviceDialogs forward{dlg};
    dlg.OnShow = [](ScriptedOptionsDialog& d) {
      d.RowNamed("COM").SetItemIndex(9);
      return mrOK;
    };
    ::Running = true;
    result = h->Eigenschaften();
    ::Running = false;
  }
  ::setrlimit(RLIMIT_FSIZE, &was);
  ::signal(SIGXFSZ, oldSignal);
  ASSERT_EQ(result, mrOK);
  Run(sender, 500);
  EXPECT_GT(onA.Opens(), 0);
  EXPECT_EQ(KeptOf(9), "");
  const std::string notes = NotesText();
  EXPECT_NE(notes.find("Devices.ini"), std::string::npos) << "the adapter not kept is not said\n" << notes;
  EXPECT_TRUE(ui.Boxes.empty());
  sender.SimStop();
  devnotes::EndRun();
  h.reset();
  FreeComPortTable();
}

// This machine kept adapter A for COM 9; its name now leads to another instrument (a hub reset,
// another machine's map); and this start the machine id cannot be read (a moment's failure).
// Whose the kept entry is cannot be told meanwhile - which is no word that the instrument under
// the name is COM 9's: it is not opened, and why is said.
TEST_F(SharedMapChangedElsewhere, AMachineIdThatCannotBeReadNeverLetsAnotherInstrumentBeTakenAsTheNumbers) {
  WatchedPair own, instrument;
  ASSERT_TRUE(own.Watching() && instrument.Watching());
  FakeAdapter a{"ttyUSB0", "1a86", "7523", "", "1-1.3"}, b{"ttyUSB1", "0403", "6001", "K9", "1-1.4"};
  tree.PlugNamed(own.Path(), a, link9);
  tree.Plug(instrument.Path(), b);
  ScopedMachineId id("11111111111111111111111111111111");
  serial::SetComDevicePath(9, link9);
  ASSERT_NE(OwnEntry("11111111111111111111111111111111").find("1-1.3"), std::string::npos);
  tree.Unplug(own.Path(), a);
  PointName(link9, instrument.Path());
  const std::string idDir = files::TempDir() + "kel-unread-id." + std::to_string(::getpid());
  ASSERT_EQ(::mkdir(idDir.c_str(), 0700), 0);
  serial::SetMachineIdFile(idDir);
  comrun::Receivers run;
  Quietly([&] { comrun::Start(run, {9}); });
  const std::string notes = NotesText();
  EXPECT_EQ(instrument.Opens(), 0) << "another instrument opened as COM 9's while the machine id was unread\n" << notes;
  EXPECT_NE(notes, "") << "nothing said";
  Quietly([&] { comrun::Stop(run, comrun::Notes::End); });
  ::rmdir(idDir.c_str());
}

// Another copy holds the settings' lock. During a run the options' OK takes a number whose
// adapter is not kept yet, so its open waits for the lock with the window's events running; the
// user presses Esc meanwhile, and the run stops (every component's stop) inside that wait. The
// program goes on: nothing crashes, and once stopped no line of the run stays open.
TEST_F(ComponentChangingItsNumber, EscWhileAnOpenWaitsForTheSettingsLockStopsTheRunCleanly) {
  ui::ScopedScriptedUi ui;
  WatchedPair onA, onB;
  ASSERT_TRUE(onA.Watching() && onB.Watching());
  PlugBoth(onA, onB);
  comrun::Map(9, link9);  // mapped by hand: its adapter is kept at its first open
  serial::SetComDevicePath(10, link10);
  std::unique_ptr<TBTHardware> h = TBTHardware::CreateForInterface("TComStringSenden");
  auto& sender = dynamic_cast<TSerialInterface&>(*h->Interface());
  sender.SetCom(10);
  sender.UpdatePorts();
  devnotes::BeginRun("Start:", "Run:");
  {
    devnotes::TCollect collect;
    sender.SimStart();
  }
  THeldSettingsLock holder;
  ASSERT_TRUE(holder.Held());
  bool stopped = false;
  // The window's events during the wait: Esc, which stops the run as the run's stop does.
  net::WaitPump previous = net::SetWaitPump([&] {
    if (!stopped) {
      stopped = true;
      ::Running = false;
      sender.SimStop();
    }
    return ::Running;
  });
  ScriptedOptionsDialog dlg;
  {
    ScopedDeviceDialogs forward{dlg};
    dlg.OnShow = [](ScriptedOptionsDialog& d) {
      d.RowNamed("COM").SetItemIndex(9);
      return mrOK;
    };
    ::Running = true;
    Quietly([&] { h->Eigenschaften(); });
    ::Running = false;
  }
  net::SetWaitPump(std::move(previous));
  holder.Release();
  EXPECT_TRUE(stopped) << "the open never waited for the lock";
  EXPECT_FALSE(sender.Comm().Connected()) << "a line is open after the run's stop";
  serial::TLineHandle probe;
  EXPECT_TRUE(probe.Open(9)) << "COM 9's adapter is held after the run's stop";
  probe.Close();
  devnotes::EndRun();
  h.reset();
  FreeComPortTable();
}
