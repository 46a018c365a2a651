// The ELV weather receiver and the SLA1 against a line simulator on a pty: telegrams of several
// sensors on one receiver, the decoding of each sensor type, stray bytes, the SLA1's frames and
// escapes, the settings dialog and the records.
#include <gtest/gtest.h>

#include "platform/HangBound.h"
#include "SerialFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/receivers/Io_Wetter.h"
#include "hardware/receivers/io_ELV_SLA1.h"

namespace {

// A weather telegram: 0x02, the ID, five data bytes, 0x03; the receiver sets bit 7 of the ID
// and data bytes, so they never look like the frame's own bytes.
std::string Telegram(std::uint8_t id, std::uint8_t d1, std::uint8_t d2, std::uint8_t d3 = 0, std::uint8_t d4 = 0,
                     std::uint8_t d5 = 0) {
  std::string t{'\x02'};
  for (std::uint8_t b : {id, d1, d2, d3, d4, d5}) t += static_cast<char>(b | 0x80);
  return t + '\x03';
}

class WeatherTest : public SerialTest {
 protected:
  void Start(TWettersensor& w, std::uint8_t id) {
    w.InPort().SetSensorID(id);
    w.BuildPinList();
    w.SetCom(1);
    w.UpdatePorts();
    w.SimStart();
  }
  // Steps every interface until the line is read empty.
  void Drain(std::initializer_list<TWettersensor*> all) {
    for (int i = 0; i < 200 && all.begin()[0]->Comm().InQueCount() > 0; ++i)
      for (auto* w : all) w->MachEsJetzt();
    for (auto* w : all) w->MachEsJetzt();
  }
  std::vector<Value> Values(TWettersensor& w) {
    std::vector<Value> v;
    for (auto& p : w.InPort().Pins) v.push_back(p->Val);
    return v;
  }
};

}  // namespace

TEST_F(WeatherTest, TwoSensorsOnOneReceiverEachShowTheirOwn) {
  TPtyPeer& peer = Peer(1);
  TWettersensor outdoor, rain;
  Start(outdoor, 2);
  Start(rain, 32);
  ASSERT_TRUE(outdoor.Comm().Connected());
  ASSERT_EQ(&outdoor.Comm(), &rain.Comm());
  peer.Send(Telegram(2, 0x01, 0x2C) + Telegram(32, 0x01, 0x05) + Telegram(3, 0x7F, 0x4E));
  // Each step reads at most one byte per interface: 24 bytes need 12 steps of the pair.
  for (int i = 0; i < 11; ++i) {
    outdoor.MachEsJetzt();
    rain.MachEsJetzt();
  }
  EXPECT_EQ(outdoor.Comm().InQueCount(), 2);
  Drain({&outdoor, &rain});
  EXPECT_EQ(Values(outdoor), std::vector<Value>{17.2L});   // ID 3's telegram is not ours
  EXPECT_EQ(Values(rain), std::vector<Value>{128 + 5});
}

TEST_F(WeatherTest, EachSensorTypeDecodes) {
  TPtyPeer& peer = Peer(1);
  struct Case {
    std::uint8_t id;
    std::string telegram;
    std::vector<Value> values;
  } cases[] = {
      {2, Telegram(2, 0x01, 0x2C), {17.2L}},
      {10, Telegram(10, 0x7F, 0x4E), {-5.0L}},
      {17, Telegram(17, 0x00, 0xFA & 0x7F, 55), {12.2L, 55}},
      {33, Telegram(33, 0x7F, 0x01), {15 * 128 + 1}},  // only the low four bits of d1
      {50, Telegram(50, 0x00, 0x64, 0x7, 0x01, 0x0E), {10, 142, 3}},
      {64, Telegram(64, 0x01, 0x2C, 40, 0x07, 0x6C), {17.2L, 40, 1004}},
      {88, Telegram(88, 0x01, 0x00, 0x02), {12800}},
      {105, Telegram(105, 0x00, 0x07, 0x03), {7000}},
      {127, Telegram(127, 0x0F, 0x09, 0x02, 0x7F, 0x03), {7, 1, 2, 7, 3}},
  };
  for (const auto& c : cases) {
    FreeComPortTable();
    TWettersensor w;
    Start(w, c.id);
    peer.Send(c.telegram);
    Drain({&w});
    EXPECT_EQ(Values(w), c.values) << int(c.id);
    w.SimStop();
  }
}

TEST_F(WeatherTest, StrayBytesAfterATelegramChangeNothing) {
  TPtyPeer& peer = Peer(1);
  TWettersensor outdoor, rain;
  Start(outdoor, 2);
  Start(rain, 32);
  peer.Send(Telegram(2, 0x01, 0x2C));
  Drain({&outdoor, &rain});
  outdoor.InPort().Pin(0).SetValue(99);  // a telegram is decoded once, not in every step
  // Bytes before the next start byte: the second would be rain's ID, and a 0x03 falls on the
  // eighth place.
  peer.Send(std::string("\x85\xA0\x81\x85\x80\x80\x80\x03", 8));
  Drain({&outdoor, &rain});
  EXPECT_EQ(Values(outdoor), std::vector<Value>{99});
  EXPECT_EQ(Values(rain), std::vector<Value>{0});
  peer.Send(Telegram(2, 0x00, 0x0A));
  Drain({&outdoor, &rain});
  EXPECT_EQ(Values(outdoor), std::vector<Value>{1});
}

TEST_F(WeatherTest, DialogPicksTheSensorAndCancelRestoresIt) {
  TWettersensor w;
  w.InPort().SetSensorID(18);  // outdoor II V1.1, address 2
  w.BuildPinList();
  ScriptedOptionsDialog dlg;
  w.KonfigDlg = &dlg;
  w.getKonfigData();
  auto& type = dlg.RowNamed("Sensor");
  auto& address = dlg.RowNamed("Adresse");
  EXPECT_EQ(type.ItemIndex(), 3);
  EXPECT_EQ(address.IntValue(), 2);
  EXPECT_EQ(w.TypeList[1], "Aussensensor I   V1.1");
  type.SetItemIndex(0);  // remote control: its pins at once, the address row off
  EXPECT_EQ(w.InPort().SensorID(), 127);
  EXPECT_FALSE(address.Enabled());
  EXPECT_EQ(w.InPort().Pin(4).Name, "B");
  type.SetItemIndex(9);
  address.SetIntValue(5);
  EXPECT_EQ(w.InPort().SensorID(), 69);
  EXPECT_EQ(w.InPort().Name, "Innensensor V1.1");
  w.RestoreKonfigData();  // Cancel
  w.KonfigDlg = nullptr;
  EXPECT_EQ(w.InPort().SensorID(), 18);
  EXPECT_EQ(w.InPort().Name, "Aussensensor V1.1 mit Feuchte");
  ASSERT_EQ(w.InPort().PinCount(), 2);
  EXPECT_EQ(w.InPort().Pin(1).Name, "F");

  ScriptedOptionsDialog ok;
  w.KonfigDlg = &ok;
  w.getKonfigData();
  ok.RowNamed("Sensor").SetItemIndex(11);
  ok.RowNamed("Adresse").SetIntValue(1);
  ok.RowNamed("COM").SetItemIndex(3);
  for (int i = 0; i < ok.RowCount(); ++i) ok.RowAt(i).WriteBack();
  w.setKonfigData();
  w.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(w.InPort().SensorID(), 89);
  EXPECT_EQ(w.ComNumber, 3);
  EXPECT_EQ(w.GetInputName(0), "H");
}

TEST_F(WeatherTest, RecordRoundTripAndTheRemoteControlOfOld) {
  TWettersensor w;
  w.InPort().SetSensorID(50);
  w.BuildPinList();
  w.SetCom(4);
  w.UpdatePorts();
  const ByteBuffer rec = RecordOf(w);
  ExpectGoldenRecord(rec, "elv_weather.rec");
  TWettersensor back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.InPort().SensorID(), 50);
  EXPECT_EQ(back.ComNumber, 4);
  EXPECT_EQ(back.PinCount(), 3);
  EXPECT_EQ(RecordOf(back), rec);

  TWettersensor remote;
  remote.InPort().SetSensorID(127);
  ByteBuffer stored = RecordOf(remote);
  stored[1] = 0xFF;  // the Integer's low byte: an ID of 255 from an older file
  TWettersensor read;
  TReader r2(stored);
  read.readFromStream(r2);
  EXPECT_EQ(read.InPort().SensorID(), 127);
  EXPECT_EQ(read.InPort().PinCount(), 5);
}

// ---- SLA1 ---------------------------------------------------------------------------------

namespace {

class Sla1Test : public SerialTest {
 protected:
  void Start() {
    peer = &Peer(1);
    sla.SetCom(1);
    sla.UpdatePorts();
    sla.SimStart();
    ASSERT_TRUE(sla.Comm().Connected());
  }
  std::vector<Value> Values() {
    std::vector<Value> v;
    for (auto& p : sla.Port(0).Pins) v.push_back(p->Val);
    return v;
  }
  TELV_SLA1& Itf() { return sla; }
  TELV_SLA1 sla;
  TPtyPeer* peer = nullptr;
};

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

}  // namespace

TEST_F(Sla1Test, FramesEscapesAndStrayBytes) {
  Start();
  struct Case {
    const char* what;
    std::string sent;
    std::vector<Value> values;
  } cases[] = {
      {"SL1 1.00", Bytes({2, 0, 0, 0, 0x64, 0, 0, 0, 3}), {1, 0, 0, 0}},
      {"SL3 -1.00", Bytes({2, 2, 0, 0, 0x9C, 0xFF, 0xFF, 0xFF, 3}), {1, 0, -1, 0}},
      {"escaped 0x03 is data", Bytes({2, 1, 0, 0, 0xE8, 0x10, 3, 0, 0, 3}), {1, 10, -1, 0}},
      {"stray 0x55 spoils the next frame", Bytes({0x55, 2, 0x10, 3, 0, 0, 1, 0, 0, 0, 3}), {1, 10, -1, 0}},
      {"channel above 3", Bytes({2, 4, 0, 0, 1, 0, 0, 0, 3}), {1, 10, -1, 0}},
      {"too short", Bytes({2, 0x10, 3, 0, 0, 1, 0, 3}), {1, 10, -1, 0}},
      {"escaped 0x10 as the last data byte ends its frame", Bytes({2, 0x10, 3, 0, 0, 0x10, 0x10, 0x27, 0, 0x10, 0x10, 3}),
       {1, 10, -1, 0x10002710 / 100.0L}},
      {"the frame after it stands alone", Bytes({2, 0, 0, 0, 0xC8, 0, 0, 0, 3}), {2, 10, -1, 0x10002710 / 100.0L}},
      {"split over two reads: first half", Bytes({2, 1, 0, 0, 0x2C}), {2, 10, -1, 0x10002710 / 100.0L}},
      {"second half", Bytes({1, 0, 0, 3}), {2, 3, -1, 0x10002710 / 100.0L}},
  };
  for (const auto& c : cases) {
    peer->Send(c.sent);
    sla.MachEsJetzt();
    EXPECT_EQ(Values(), c.values) << c.what;
  }
}

TEST_F(Sla1Test, AFrameThatNeverEndsStaysWithinItsCap) {
  Start();
  peer->StartFlood(std::string(4096, 'x'), 1 << 18);
  std::size_t most = 0;
  // Read until the whole flood went through: a busy machine may need many more passes than an
  // idle one, so only the hang bound ends the wait.
  ASSERT_TRUE(WaitUntil([&] {
    sla.MachEsJetzt();
    most = std::max(most, dynamic_cast<TELV_SLA1DInPort&>(sla.Port(0)).Received.size());
    return peer->Flooded() >= (1u << 18) && sla.Comm().InQueCount() == 0;
  }));
  peer->JoinFlood();
  sla.MachEsJetzt();
  EXPECT_LE(most, TELV_SLA1DInPort::kReceiveMax);
  peer->Send(Bytes({3, 2, 0, 0, 0, 0x64, 0, 0, 0, 3}));  // the endless frame ends, the next counts
  for (int i = 0; i < 1000 && sla.Comm().InQueCount() > 0; ++i) sla.MachEsJetzt();  // flood bytes still on their way
  EXPECT_EQ(Values(), (std::vector<Value>{1, 0, 0, 0}));
}

TEST_F(Sla1Test, LineDialogAndRecord) {
  Start();
  serial::TLineSettings s;
  ASSERT_TRUE(serial::ReadLineSettings(peer->Slave(), s));
  EXPECT_EQ(s.Baud, 9600);
  EXPECT_TRUE(sla.Comm().Multimeter);
  sla.SimStop();
  ScriptedOptionsDialog dlg;
  sla.KonfigDlg = &dlg;
  sla.getKonfigData();
  EXPECT_EQ(dlg.RowAt(0).Name(), "BAUDRATE => 9600");
  EXPECT_EQ(dlg.RowAt(0).Kind(), TPropKind::Caption);
  sla.RestoreKonfigData();
  sla.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(sla.GetInputName(0), "SL1");
  const ByteBuffer rec = RecordOf(sla);
  ExpectGoldenRecord(rec, "elv_sla1.rec");
  TELV_SLA1 back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.ComNumber, 1);
  EXPECT_EQ(RecordOf(back), rec);
}
