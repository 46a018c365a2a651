// What devices and peers say while a run starts, steps and stops goes into the run's one list
// of notes and never into a box: a box would hold every device and all logic until someone
// clicks it. Real runs of the run controller, with peers that misbehave: TCP peers that never
// read, a bad [TCP] AllowedPeers entry, a COM line that takes nothing, and vendor devices whose
// maker's library is missing (said at the start and at every stop).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "HwFixture.h"
#include "NetFixture.h"
#include "VendorFixture.h"
#include "core/RunControl.h"
#include "hardware/BT_Hardware.h"
#include "hardware/Io_helpers.h"
#include "hardware/net/PureTcp.h"
#include "hardware/net/ValueLink.h"
#include "platform/DeviceNotes.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialPort.h"
#include "common/SilentPeer.h"

namespace {

// A text and a pulse: a server sends the text at every fall of its SND input.
class TSendPulse : public TGrundBT {
  KEL_CLASS(TSendPulse)

 public:
  TSendPulse() {
    SetOutputCount(2);
    Output(0).SetName("$T");
    Output(1).SetName("P");
    Prefix = "PLS";
  }
  void Calculate() override {
    SetOutputString(0, Text);
    high_ = !high_;
    SetOutputBool(1, high_);
    ++Steps;
  }
  std::string Text;
  int Steps = 0;

 private:
  bool high_ = false;
};

// Writes a chunk to its COM line at every step, as a sending device does.
class TLineWriter : public TGrundBT {
  KEL_CLASS(TLineWriter)

 public:
  TLineWriter() { Prefix = "WR"; }
  void SimStart() override {
    line_.WriteTimeout = 20;
    line_.SetPort(Com);
  }
  void Calculate() override {
    const std::string chunk(10000, 'w');
    line_.Write(chunk.data(), static_cast<int>(chunk.size()));
    ++Steps;
  }
  void SimStop() override { line_.SetPort(0); }
  int Com = 0;
  int Steps = 0;

 private:
  serial::TCate line_;
};

class FixedTimer : public TRunTimer {
 public:
  void SetEnabled(bool on) override { On = on; }
  bool Enabled() const override { return On; }
  bool On = false;
};

// The run controller over one board in slow mode; every note shown is kept.
struct TRunRig {
  TPlatine main;
  FixedTimer tick, sim;
  TRunHost host;
  TRunController ctl{main, tick, sim, host};
  std::vector<std::string> shown;
  bool wasFast = FastMode;
  TRunRig() {
    FastMode = false;
    devnotes::SetShower([this](const std::string& t) { shown.push_back(t); });
  }
  ~TRunRig() {
    if (Running) ctl.StopSimulation();
    devnotes::SetShower(nullptr);
    FastMode = wasFast;
  }
};

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The name a component's notes go under, as the board shows it ("TCP 1"), without its label.
std::string Title(const TIOBauteil& c) {
  return (c.Prefix.empty() ? std::string(c.ClassName()) : c.Prefix + std::to_string(c.Number));
}

class RunNotesNet : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // Both server pools read [TCP] AllowedPeers at every start, as in the program.
    CreateValueLinkPools();
  }
  void TearDown() override {
    rig.reset();
    ClearNetPools();
    FreeValueLinkClientPool();
    FreeRawClientPool();
    FreeValueLinkServerPool();
    FreeRawServerPool();
    SerialTest::TearDown();
  }
  std::unique_ptr<TRunRig> rig = std::make_unique<TRunRig>();
};

// Named *Threads: the server's service thread races the step.
class RunNotesNetThreads : public RunNotesNet {};

}  // namespace

TEST_F(RunNotesNetThreads, APeerThatNeverReadsAndABadAllowedPeersEntryWaitInTheNotesWhileTheRunSteps) {
  TPlatine& main = rig->main;
  auto& pulse = Place<TSendPulse>(main, 1000, 1000);
  auto& hw = Place<TBTHardware>(main, 4000, 1000, TBTHardware::CreateForInterface("TPureTCP"));
  auto& tcp = static_cast<TPureTCP&>(*hw.Interface());
  tcp.Type = 1;
  tcp.TcpPort = 0;
  tcp.FrameSuffix = "13";
  Link(main, pulse.Output(0), hw.Input(0));
  Link(main, pulse.Output(1), hw.Input(1));
  pulse.Text = std::string(16 * 1024, 'q');
  const auto steps = [&](int n) {
    for (int i = 0; i < n; ++i) {
      clock.AdvanceMs(2);
      main.Step();
    }
  };

  // Semicolons do not separate entries: the whole text is no address, and every peer is refused.
  TIniFile(DevicesIniPath()).WriteString("TCP", "AllowedPeers", "127.0.0.1;10.1.2.3");
  testing::internal::CaptureStderr();
  rig->ctl.StartSimulation();
  ASSERT_TRUE(Running);
  EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
  // The list is looked up beside the start, and the servers run meanwhile: the note comes while
  // the run steps, among what happened during the run, not among devices that could not start.
  WaitUntil([&] {
    steps(1);
    return !rig->shown.empty();
  });
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(rig->shown.size(), 1u) << "the note is shown once";
  const std::string said = rig->shown[0];
  EXPECT_EQ(said.find("nicht starten"), std::string::npos) << said;
  EXPECT_EQ(said.rfind("W\xE4hrend des Laufs:", 0), 0u) << said;
  EXPECT_EQ(Count(said, "AllowedPeers"), 1u) << "said once, though two server pools read the list:\n" << said;
  EXPECT_NE(said.find("\"127.0.0.1;10.1.2.3\""), std::string::npos) << said;
  EXPECT_NE(said.find("durch Kommas getrennt"), std::string::npos) << said;
  EXPECT_EQ(Count(err, "AllowedPeers"), 1u) << "one line on standard error:\n" << err;
  const int stepped = pulse.Steps;
  steps(20);
  EXPECT_EQ(pulse.Steps, stepped + 20);
  rig->ctl.StopSimulation();

  // Four peers that never read, with small receive windows: the server drops them once what it
  // keeps for them is full, and the run steps on.
  TIniFile(DevicesIniPath()).WriteString("TCP", "AllowedPeers", "");
  rig->ctl.StartSimulation();
  ASSERT_TRUE(Running);
  ASSERT_TRUE(tcp.ServerEntry);
  EXPECT_TRUE(rig->shown.size() == 1u) << "a start without notes shows nothing";
  net::TTcpServer& server = tcp.ServerEntry->Server;
  std::vector<int> silent;
  for (int i = 0; i < 4; ++i) {
    const int fd = ConnectSilentPeer(server.LocalPort());
    ASSERT_GE(fd, 0);
    silent.push_back(fd);
  }
  ASSERT_TRUE(WaitFor([&] { return server.PeerCount() == 4; }));
  const int before = pulse.Steps;
  for (int i = 0; i < 20000 && rig->shown.size() < 2; ++i) steps(1);
  ASSERT_EQ(rig->shown.size(), 2u) << "the dropped peers are told at once, during the run";
  steps(50);
  EXPECT_GE(pulse.Steps, before + 50) << "the run stepped on after the report";
  EXPECT_TRUE(Running);
  EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
  const std::string& during = rig->shown.back();
  const std::string under = Title(hw);
  const auto named = during.find(under);
  ASSERT_NE(named, std::string::npos) << "the note names the component:\n" << during;
  EXPECT_NE(during.find("4 Partner nehmen nichts an", named), std::string::npos) << "with their number:\n" << during;
  EXPECT_EQ(Count(during, "nichts an"), 1u) << "once per cause and run:\n" << during;
  EXPECT_EQ(rig->shown.size(), 2u) << "the same cause again is no new note";
  rig->ctl.StopSimulation();
  for (int fd : silent) ::close(fd);
}

TEST_F(RunNotesNet, ALineThatTakesNothingIsANoteOfTheRunNotABox) {
  TPtyPeer& peer = Peer(11);  // never reads
  (void)peer;
  auto& writer = Place<TLineWriter>(rig->main, 1000, 1000);
  writer.Com = 11;
  rig->ctl.StartSimulation();
  ASSERT_TRUE(Running);
  for (int i = 0; i < 40 && rig->shown.empty(); ++i) rig->main.Step();
  ASSERT_EQ(rig->shown.size(), 1u);
  EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
  EXPECT_NE(rig->shown[0].find("COM 11 nimmt keine Daten an"), std::string::npos) << rig->shown[0];
  for (int i = 0; i < 5; ++i) rig->main.Step();
  EXPECT_EQ(rig->shown.size(), 1u) << "said once per open line";
  rig->ctl.StopSimulation();
}

TEST_F(VendorDeviceTest, PhidgetsWithoutTheLibraryAreNotedOncePerRunWithNoBoxAtStartOrStop) {
  TRunRig rig;
  auto& kit = Place<TBTHardware>(rig.main, 1000, 1000, TBTHardware::CreateForInterface("TPhidgets_IFK"));
  auto& encoder = Place<TBTHardware>(rig.main, 1000, 4000, TBTHardware::CreateForInterface("TPhidgets_Encoder"));
  ui.Boxes.clear();
  for (int run = 1; run <= 3; ++run) {
    rig.ctl.StartSimulation();
    ASSERT_TRUE(Running);
    for (int i = 0; i < 3; ++i) rig.main.Step();
    rig.ctl.StopSimulation();
    EXPECT_TRUE(ui.Boxes.empty()) << "run " << run << ": " << ui.Boxes.front().Caption << ": " << ui.Boxes.front().Text;
    ASSERT_EQ(rig.shown.size(), static_cast<std::size_t>(run)) << "one list a run, shown at its start";
    const std::string& t = rig.shown.back();
    EXPECT_EQ(Count(t, Title(kit) + " "), 1u) << t;
    EXPECT_EQ(Count(t, Title(encoder) + " "), 1u) << t;
  }
}
