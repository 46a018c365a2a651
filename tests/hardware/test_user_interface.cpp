// The user-defined serial interface: backslash-separated values per line on a pty, line ends,
// unterminated lines across steps and runs, a capped line buffer, settings and its record.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/HangBound.h"
#include "SerialFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/FakeLineBackend.h"
#include "hardware/Pin_edit.h"
#include "hardware/serial/io_User.h"

namespace {

class UserTest : public SerialTest {
 protected:
  // A user interface with n channels on COM 1, started.
  void Start(int channels) {
    peer = &Peer(1);
    auto& port = dynamic_cast<TUserInterfacePort&>(itf.Port(0));
    port.SetChannelCount(channels);
    itf.BuildPinList();
    itf.SetCom(1);
    itf.UpdatePorts();
    itf.SimStart();
    ASSERT_TRUE(itf.Comm().Connected());
  }
  std::vector<Value> Channels() {
    std::vector<Value> v;
    for (auto& p : itf.Port(0).Pins) v.push_back(p->Val);
    return v;
  }
  TUserInterfacePort& Port() { return dynamic_cast<TUserInterfacePort&>(itf.Port(0)); }

  TUserInterface itf;
  TPtyPeer* peer = nullptr;
};

}  // namespace

TEST_F(UserTest, LinesGiveTheChannels) {
  Start(3);
  struct Case {
    const char* sent;
    std::vector<Value> channels;
  };
  const Case cases[] = {
      {"1.5\\2\\abc\r", {1.5L, 2, 0}},
      {"1\\2\\3\\4\\5\n", {1, 2, 3}},           // extra fields ignored
      {"7\r\n", {7, 0, 0}},                     // fewer fields: 0; CR LF ends one line
      {" 2,5 \\\t-3\t\\TRUE\r", {2.5L, -3, 5}},  // decimal comma, blanks and tabs trimmed
      {"\r\n\r\n", {2.5L, -3, 5}},              // empty lines are ignored
      {"8\\9", {2.5L, -3, 5}},                  // not ended yet
      {"\\10\r", {8, 9, 10}},
  };
  for (const auto& c : cases) {
    peer->Send(c.sent);
    Step(itf, {});
    EXPECT_EQ(Channels(), c.channels) << c.sent;
  }
}

TEST_F(UserTest, AnUnendedLineSurvivesStepsAndRuns) {
  Start(1);
  peer->Send("4");
  Step(itf, {});
  itf.SimStop();
  EXPECT_EQ(Port().LineBuffer, "4");
  itf.SimStart();  // bytes that came between the runs are dropped, the buffer stays
  peer->Send("2\r");
  Step(itf, {});
  EXPECT_EQ(Channels(), std::vector<Value>{42});
}

TEST_F(UserTest, AnUnterminatedFloodStaysWithinTheCap) {
  Start(2);
  peer->StartFlood(std::string(4096, 'x'), 1 << 20);
  std::size_t most = 0;
  // Steps until the flood is in; every byte is read by some step.
  for (int i = 0; i < 100000 && (peer->Flooded() < (1u << 20) || itf.Comm().InQueCount() > 0); ++i) {
    Step(itf, {});
    most = std::max(most, Port().LineBuffer.size());
  }
  peer->JoinFlood();
  Step(itf, {});
  EXPECT_EQ(peer->Flooded(), 1u << 20);
  EXPECT_LE(most, TUserInterfacePort::kLineBufferMax);
  EXPECT_EQ(Port().LineBuffer.size(), TUserInterfacePort::kLineBufferMax);
  peer->Send("\\3\r");  // the end of the flood's line: its kept tail is the first field
  // The pseudo-terminal hands written bytes on to the reading side on a kernel worker: the last
  // of the flood and the line's end may come a moment after the queue looked empty.
  const std::vector<Value> want{0, 3};
  WaitUntil([&] {
    Step(itf, {});
    return Channels() == want;
  });
  EXPECT_EQ(Channels(), want);
}

TEST_F(UserTest, DefaultsReachTheLineAtEveryStart) {
  TFakeLineBackend lines;
  itf.BaudIndex = serial::br38400;
  itf.ParityIndex = serial::paOdd;
  Start(1);
  serial::TLineSettings s;
  ASSERT_TRUE(serial::ReadLineSettings(peer->Slave(), s));
  EXPECT_EQ(s.Baud, 38400);
  EXPECT_TRUE(s.OddBit);
  EXPECT_FALSE(itf.Comm().Multimeter);
  EXPECT_TRUE(lines.Of(itf.Comm().Handle()).Log.empty());  // the device's own lines stay
}

TEST_F(UserTest, SettingsRowsChannelsAndRecord) {
  ScriptedOptionsDialog dlg;
  itf.KonfigDlg = &dlg;
  itf.getKonfigData();
  auto& spin = dlg.RowAt(dlg.RowCount() - 1);  // the header above it has the same name
  EXPECT_EQ(spin.Name(), "Kan\xE4le");
  EXPECT_EQ(spin.Kind(), TPropKind::Spin);
  EXPECT_EQ(spin.Maximum, 100);
  EXPECT_EQ(spin.Minimum, 1);
  EXPECT_EQ(spin.Value, 1);
  spin.SetIntValue(3);
  dlg.RowNamed("COM").SetItemIndex(2);
  dlg.RowNamed("Baud").SetItemIndex(serial::br57600);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  itf.setKonfigData();
  itf.KonfigDlg = nullptr;
  PinEditor().Clear();
  ASSERT_EQ(itf.PinCount(), 3);
  EXPECT_EQ(itf.Port(0).Pin(2).Name, "CH3");
  EXPECT_EQ(itf.Port(0).Pin(2).Description, "Kanal 3");
  EXPECT_EQ(itf.ComNumber, 2);
  EXPECT_EQ(itf.BaudIndex, serial::br57600);

  itf.UpdatePorts();
  const ByteBuffer rec = RecordOf(itf);
  ExpectGoldenRecord(rec, "user_interface.rec");
  TUserInterface back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.PinCount(), 3);
  EXPECT_EQ(back.BaudIndex, serial::br57600);
  EXPECT_EQ(RecordOf(back), rec);

  // A line setting outside its list is no record of ours.
  ByteBuffer bad = rec;
  bad[bad.size() - 1] = 9;  // parity 9
  TUserInterface refused;
  TReader rb(bad);
  EXPECT_THROW(refused.readFromStream(rb), StreamError);
}
