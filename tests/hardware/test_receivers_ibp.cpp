// The IBP interface against a device simulator on a pty, on a fake clock: measurement on after
// the settling pause, requests and lines, the channel count, the watchdog's restart as states
// of the tick while the board goes on stepping, the dialog and the record.
#include <gtest/gtest.h>

#include "HwFixture.h"
#include "SerialFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/Pin_edit.h"
#include "hardware/receivers/io_IBP.h"
#include "platform/Clock.h"

namespace {

class IbpTest : public SerialTest {
 protected:
  void Start(int channels) {
    peer = &Peer(1);
    ibp.InPort().SetChannelCount(channels);
    ibp.BuildPinList();
    ibp.SetCom(1);
    ibp.UpdatePorts();
    ibp.SimStart();
    ASSERT_TRUE(ibp.Comm().Connected());
  }
  // Time passes in ticks of 50 ms, one step each.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      clock.AdvanceMs(50);
      ibp.TimerTick();
      ibp.MachEsJetzt();
    }
  }
  std::vector<Value> Values() {
    std::vector<Value> v;
    for (auto& p : ibp.InPort().Pins) v.push_back(p->Val);
    return v;
  }
  ScopedFakeClock clock;
  TIBP ibp;
  TPtyPeer* peer = nullptr;
};

}  // namespace

TEST_F(IbpTest, LinesFillTheChannels) {
  Start(3);
  ibp.MachEsJetzt();
  EXPECT_EQ(peer->Receive(64, 20), "") << "nothing before the settling pause ends";
  Run(500);
  EXPECT_EQ(peer->Receive(11), "HDMCMO\rhdm\r");
  struct Case {
    const char* line;
    std::vector<Value> values;
  } cases[] = {
      {"1.5/2.25/-3\r\n", {1.5L, 2.25L, -3}},
      {"7/8\r\n", {7, 8, 0}},
      {" 4 / x /\t9\t/10\r\n", {4, 0, 9}},  // surplus fields ignored, no digit gives 0
  };
  for (const auto& c : cases) {
    peer->Send(c.line);
    ibp.MachEsJetzt();
    EXPECT_EQ(Values(), c.values) << c.line;
    ibp.MachEsJetzt();
    EXPECT_EQ(peer->Receive(64, 20), "") << "the device's pause after a line";
    Run(500);
    EXPECT_EQ(peer->Receive(4), "hdm\r");
  }
  // The port's stop switches the measurement off (read before the interface's stop purges the
  // pty, which on a real line would have sent it already).
  ibp.InPort().SimStop();
  EXPECT_EQ(peer->Receive(7), "HDMCMF\r");
  ibp.SimStop();
}

TEST_F(IbpTest, WatchdogRestartsWhileTheBoardSteps) {
  FakeRunPlatform ui(clock);
  peer = &Peer(1);
  TPlatine main;
  auto hw = TBTHardware::CreateForInterface("TIBP");
  auto& itf = dynamic_cast<TIBP&>(*hw->Interface());
  itf.SetCom(1);
  itf.UpdatePorts();
  TBTHardware& h = Place<TBTHardware>(main, 1000, 1000, std::move(hw));
  THwProbe& probe = Place<THwProbe>(main, 3000, 1000);
  (void)h;
  main.SimStart();
  // Steps of 10 ms, a tick every 50 ms; what the line carried and when.
  std::string seen;
  std::vector<std::pair<std::string, int>> sent;
  int ms = 0;
  auto run = [&](int until) {
    for (; ms < until; ms += 10) {
      clock.AdvanceMs(10);
      main.Step();
      if (ms % 50 == 40) main.Tick();
      const std::string got = peer->Receive(64, 0);
      if (!got.empty()) sent.emplace_back(got, ms);
    }
  };
  run(600);
  ASSERT_GE(sent.size(), 1u);
  EXPECT_EQ(sent[0].first.substr(0, 7), "HDMCMO\r");
  sent.clear();
  run(6000);  // the device never answers
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0].first, "HDMCMF\r");
  EXPECT_EQ(sent[1].first.substr(0, 7), "HDMCMO\r");
  EXPECT_GE(sent[1].second - sent[0].second, 500);
  EXPECT_LE(sent[1].second - sent[0].second, 550);
  EXPECT_EQ(probe.Steps, main.StepCounter) << "the board stepped throughout";
  EXPECT_EQ(main.StepCounter, ms / 10);
  // Requests resume, and an answer keeps the watchdog quiet.
  const std::string after = sent[1].first.size() > 7 ? sent[1].first.substr(7) : peer->Receive(4);
  EXPECT_EQ(after, "hdm\r");
  sent.clear();
  for (int i = 0; i < 10; ++i) {
    peer->Send("1/2\r\n");
    run(ms + 600);
  }
  for (const auto& s : sent) EXPECT_EQ(s.first, "hdm\r");
  EXPECT_EQ(itf.InPort().Pin(1).Val, 2);
  main.SimStop();
}

TEST_F(IbpTest, DialogChannelsAndRecord) {
  ScriptedOptionsDialog dlg;
  ibp.KonfigDlg = &dlg;
  ibp.getKonfigData();
  auto& spin = dlg.RowNamed("Kan\xE4le");
  EXPECT_EQ(spin.Value, 2);
  EXPECT_EQ(spin.Maximum, 40);
  spin.SetIntValue(5);
  dlg.RowNamed("COM").SetItemIndex(2);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  ibp.setKonfigData();
  ibp.KonfigDlg = nullptr;
  PinEditor().Clear();
  ASSERT_EQ(ibp.PinCount(), 5);
  EXPECT_EQ(ibp.InPort().Pin(4).Name, "CH5");
  EXPECT_EQ(ibp.InPort().Pin(4).Description, "Kanal 5");
  ibp.UpdatePorts();
  const ByteBuffer rec = RecordOf(ibp);
  ExpectGoldenRecord(rec, "ibp.rec");
  TIBP back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.PinCount(), 5);
  EXPECT_EQ(back.ComNumber, 2);
  EXPECT_EQ(RecordOf(back), rec);
  ibp.InPort().SetChannelCount(2);
  ibp.BuildPinList();
  EXPECT_EQ(ibp.PinCount(), 2);
}
