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

#include <functional>
#include <string>
#include <vector>

#include "SerialFixture.h"
#include "hardware/FakeLineBackend.h"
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
    if (watch_ >= 0) ::inotify_add_watch(watch_, peer_.SlavePath().c_str(), IN_OPEN);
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
