// Conrad's relay card chain and the DLP modules on a pty: frames, card counts, channel modes,
// answers that are lost, stray or short, restarts, and their records.
#include <gtest/gtest.h>

#include "RelayIoFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/DeviceDialogs.h"
#include "hardware/Pin_edit.h"
#include "hardware/relayio/Conrad.h"
#include "hardware/relayio/Dlp.h"

TEST_F(RelayIoTest, ConradFramesAfterTheSetUp) {
  TSerRelais c;
  c.SetKartenAnz(2);
  Start(c);
  EXPECT_EQ(Sent(4), Bytes({0x01, 0x01, 0x00, 0x00}));
  // All off at the first cycle: nothing, the cards are off already.
  Step(c, {});
  EXPECT_TRUE(NothingSent());
  Step(c, {0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 5});
  EXPECT_EQ(Sent(4), Bytes({0x03, 0x02, 0x81, 0x80}));
  Step(c, {5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 5});
  EXPECT_EQ(Sent(4), Bytes({0x03, 0x01, 0xFF, 0xFD}));
  EXPECT_TRUE(NothingSent());
  // A restart sends the set-up again but no card whose relays did not change.
  c.SimStop();
  c.SimStart();
  Step(c, {5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 5});
  EXPECT_EQ(Sent(4), Bytes({0x01, 0x01, 0x00, 0x00}));
  EXPECT_TRUE(NothingSent());
}

TEST_F(RelayIoTest, ConradCardCountRowRecordAndLimits) {
  TSerRelais c;
  for (auto [in, out] : {std::pair{0, 1}, {61, 60}, {3, 3}}) {
    c.SetKartenAnz(in);
    EXPECT_EQ(static_cast<int>(c.Ports.size()), out);
    EXPECT_EQ(c.OutputCount, out * 8);
  }
  c.SetKartenAnz(61);
  EXPECT_EQ(c.GetOutputName(60 * 8 - 1), "60K8");

  TSerRelais d;
  ScriptedOptionsDialog dlg;
  d.KonfigDlg = &dlg;
  d.getKonfigData();
  auto& row = dlg.RowNamed("Karten");
  row.SetIntValue(3);
  ASSERT_TRUE(row.OnChange);
  row.OnChange(row);  // the spin row makes the cards at once
  EXPECT_EQ(d.Ports.size(), 3u);
  EXPECT_EQ(PinEditor().Portliste().size(), 3u);
  d.RestoreKonfigData();  // Cancel
  EXPECT_EQ(d.Ports.size(), 1u);
  ScriptedOptionsDialog again;
  d.KonfigDlg = &again;
  d.getKonfigData();
  again.RowNamed("Karten").SetIntValue(3);
  for (int i = 0; i < again.RowCount(); ++i) again.RowAt(i).WriteBack();
  d.setKonfigData();
  d.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(d.Ports.size(), 3u);
  const ByteBuffer rec = RecordOf(d);
  ExpectGoldenRecord(rec, "conrad_relay.rec");
  TSerRelais back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.KartenAnz, 3);
  EXPECT_EQ(RecordOf(back), rec);
  // A card count the chain cannot have is no record of ours.
  ByteBuffer bad = rec;
  bad[1] = 61;
  TSerRelais refused;
  TReader rb(bad);
  EXPECT_THROW(refused.readFromStream(rb), StreamError);
}

namespace {
class DlpTest : public RelayIoTest {
 protected:
  void SetUp() override {
    RelayIoTest::SetUp();
    // Channel 1 DS18B20 in degrees F, 2 disabled, 3 analog, 4 digital input, 8 digital output.
    TPin& ch1 = io.Port(0).Pin(0);
    ch1.Params[1] = dlpDS18B20;
    ch1.Params[2] = dlpFahrenheit;
    io.SetChannel(0, dlpTemperature, 0, false);
    io.SetChannel(1, dlpAnalog, 0, true);
    io.SetChannel(3, dlpDigital, 0, false);
    for (int i : {4, 5, 6}) io.SetChannel(i, dlpAnalog, 0, true);
    io.SetChannel(7, dlpDigital, 1, false);
    Start(io);
    ASSERT_EQ(Sent(1), "\\");
  }
  TPin& Ch(int k) { return io.Port(0).Pin(k - 1); }
  TDLP_IO8 io;
};
}  // namespace

TEST_F(DlpTest, OneRoundOfChannels) {
  EXPECT_EQ(io.OutputCount, 1);
  EXPECT_EQ(Ch(1).FilterLength, 3);
  Step(io, {5});
  EXPECT_EQ(Sent(1), "9");
  Step(io, {5});  // no answer yet: the same channel waits
  peer->Send(Bytes({0x90, 0x01}));
  Step(io, {5});
  EXPECT_NEAR(static_cast<double>(Ch(1).Val), 77.0, 1e-9);
  Ch(2).SetValue(3);
  Step(io, {5});  // disabled: reads 0, one step
  EXPECT_EQ(Ch(2).Val, 0);
  Step(io, {5});
  EXPECT_EQ(Sent(1), "C");
  peer->Send(Bytes({0x03, 0xFF, 0x77}));  // a byte after the answer stays queued
  Step(io, {5});
  EXPECT_NEAR(static_cast<double>(Ch(3).Val), 5.0, 1e-12);
  EXPECT_EQ(io.Comm().InQueCount(), 1);
  Step(io, {5});  // the digital request first drops what nobody asked for
  EXPECT_EQ(Sent(1), "F");
  peer->Send(Bytes({0x01}));
  Step(io, {5});
  EXPECT_EQ(Ch(4).Val, 5.0L);
  for (int i = 0; i < 3; ++i) Step(io, {5});
  Step(io, {5});
  EXPECT_EQ(Sent(1), "8");
  EXPECT_TRUE(NothingSent());
}

TEST_F(DlpTest, DecodingTable) {
  struct Case {
    int mode, sensor, unit;
    std::initializer_list<int> answer;
    double value;
  } cases[] = {
      {dlpAnalog, 0, 0, {0x03, 0xFF}, 5.0},
      {dlpAnalog, 0, 0, {0x00, 0x00}, 0.0},
      {dlpTemperature, dlpDS18B20, dlpFahrenheit, {0x90, 0x01}, 77.0},
      {dlpTemperature, dlpDS1820, dlpCelsius, {0xCE, 0xFF}, -25.0},
      {dlpTemperature, dlpDS18S20, dlpKelvin, {0x32, 0x00}, 298.15},
      {dlpDigital, 0, 0, {0x00}, 0.0},
      {dlpDigital, 0, 0, {0x40}, 5.0},
  };
  for (const auto& c : cases) {
    TPin p;
    p.PinKind = static_cast<std::uint8_t>(c.mode);
    p.Params[1] = c.sensor;
    p.Params[2] = c.unit;
    std::uint8_t b[2] = {0, 0};
    int i = 0;
    for (int x : c.answer) b[i++] = static_cast<std::uint8_t>(x);
    EXPECT_EQ(dlp::AnswerBytes(p), i);
    EXPECT_NEAR(static_cast<double>(dlp::Decode(p, b)), c.value, 1e-9) << c.mode << " " << c.sensor;
  }
}

TEST_F(DlpTest, LostStrayAndSilentRecoverWithinOneTimeOut) {
  Step(io, {0});
  EXPECT_EQ(Sent(1), "9");
  peer->Send(Bytes({0x90}));  // one byte of two lost
  Step(io, {0});
  Advance(relayio::TAnswerWatch::kMinimumMs);
  Step(io, {0});  // the half answer is dropped and the channel asked again
  EXPECT_EQ(Sent(1), "9");
  EXPECT_EQ(io.Comm().InQueCount(), 0);
  EXPECT_EQ(Ch(1).Val, 0);  // a short reply changes no pin
  peer->Send(Bytes({0x90, 0x01}));
  Step(io, {0});
  EXPECT_NEAR(static_cast<double>(Ch(1).Val), 77.0, 1e-9);
  Step(io, {0});
  Step(io, {0});
  EXPECT_EQ(Sent(1), "C");
  Advance(relayio::TAnswerWatch::kMinimumMs);  // silent
  Step(io, {0});
  EXPECT_EQ(Sent(1), "C");
  peer->Send(Bytes({0x01, 0xFF}));
  Step(io, {0});
  EXPECT_NEAR(static_cast<double>(Ch(3).Val), 511 * 5.0 / 1023, 1e-9);
  peer->Send(Bytes({0x55}));  // stray before the next request
  Step(io, {0});
  EXPECT_EQ(Sent(1), "F");
  peer->Send(Bytes({0x00}));
  Step(io, {0});
  EXPECT_EQ(Ch(4).Val, 0);
}

TEST_F(DlpTest, OutputsSendOnlyOnChangeAlsoAcrossRestarts) {
  auto round = [&](Value out) {
    for (int i = 0; i < 8; ++i) {
      Step(io, {out});
      // Answer whatever input was asked for, so the round goes on.
      const std::string got = peer->Receive(1, 60);
      if (got == "9" || got == "C") peer->Send(Bytes({0, 0}));
      if (got == "F") peer->Send(Bytes({0}));
      if (got == "8" || got == "I") return got;
      if (!got.empty()) Step(io, {out});
    }
    return std::string();
  };
  EXPECT_EQ(round(5), "8");
  EXPECT_EQ(round(5), "");
  EXPECT_EQ(round(0), "I");
  io.SimStop();
  io.SimStart();
  EXPECT_EQ(Sent(1), "\\");
  EXPECT_EQ(round(0), "");
}

TEST_F(RelayIoTest, DlpIor4RelaysAndRecords) {
  TDLP_IOR4 r4;
  Start(r4);
  Step(r4, {0, 5, 0, 0});  // relay 1 unchanged
  Step(r4, {0, 5, 0, 0});
  EXPECT_EQ(Sent(1), "2");
  for (int i = 0; i < 4; ++i) Step(r4, {0, 0, 0, 0});
  EXPECT_EQ(Sent(1), "W");
  EXPECT_TRUE(NothingSent());
  EXPECT_EQ(r4.Comm().BaudRate(), serial::br9600);
  const ByteBuffer rec4 = RecordOf(r4);
  ExpectGoldenRecord(rec4, "dlp_ior4.rec");

  TDLP_IO8 io;
  io.SetChannel(7, dlpDigital, 1, false);
  io.Port(0).Pin(2).Params[1] = dlpDS18B20;
  io.SetChannel(2, dlpTemperature, 0, false);
  io.SetCom(4);
  io.UpdatePorts();
  const ByteBuffer rec = RecordOf(io);
  ExpectGoldenRecord(rec, "dlp_io8.rec");
  TDLP_IO8 back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.Port(0).Pin(7).Direction, 1);
  EXPECT_EQ(back.Port(0).Pin(2).PinKind, dlpTemperature);
  EXPECT_EQ(back.Port(0).Pin(2).Params[1], dlpDS18B20);
  EXPECT_EQ(back.OutputCount, 1);
  const ByteBuffer again = RecordOf(back);
  ASSERT_EQ(again.size(), rec.size());
  for (std::size_t i = 0; i < rec.size(); ++i) ASSERT_EQ(again[i], rec[i]) << i;
}

TEST_F(RelayIoTest, DlpChannelDialogFollowsTheMode) {
  TDLP_IO8 io;
  io.SetChannel(0, dlpDigital, 1, false);
  ScriptedOptionsDialog dlg;
  ScopedDeviceDialogs devices(dlg);
  dlg.OnShow = [&](ScriptedOptionsDialog& d) {
    EXPECT_TRUE(d.RowNamed("Richtung").Enabled());
    EXPECT_FALSE(d.RowNamed("Sensor").Enabled());
    d.RowNamed("Modus").SetItemIndex(dlpAnalog);
    d.RowNamed("Modus").OnChange(d.RowNamed("Modus"));
    EXPECT_FALSE(d.RowNamed("Richtung").Enabled());
    EXPECT_EQ(d.RowNamed("Richtung").ItemIndex(), 0);
    return 1;
  };
  EXPECT_EQ(io.EditChannel(0), 1);
  EXPECT_EQ(io.Port(0).Pin(0).PinKind, dlpAnalog);
  EXPECT_EQ(io.Port(0).Pin(0).Direction, 0);  // an analog channel is an input
  EXPECT_EQ(io.OutputCount, 0);
  PinEditor().Clear();
}
