// Every class on a COM line has roads of its own that close its line and open it again within a
// run: a reconnect after a silence, a reset, a watchdog, the stop and start of a reconnect. Each
// such open goes through the same gate as the loss road: a name that has come to lead to another
// device (a link moved, adapters renumbered) opens nothing there. An open alone raises DTR and
// RTS on a real adapter - a board behind it resets - so the other pair is watched for opens.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HwFixture.h"
#include "SerialFixture.h"
#include "core/Translator.h"
#include "hardware/FakeLineBackend.h"
#include "hardware/TestInterface.h"
#include "hardware/dmm/Multimeter.h"
#include "hardware/lines/IO_Com_D.h"
#include "hardware/lines/IO_VModul.h"
#include "hardware/receivers/io_HTronic.h"
#include "platform/Clock.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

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
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    ini.WriteString("COM", "COM" + std::to_string(kCom), link);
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
