// The HygroSens sensor systems against a line simulator on a pty: sensor assignment by
// identification code, readings, the humidity sensor and the weather station's channels,
// lines that arrive together, the capped receive text, the channel count and the records.
#include <gtest/gtest.h>

#include <poll.h>

#include "SerialFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/receivers/io_Hygrosens.h"

namespace {

class HygrosensTest : public SerialTest {
 protected:
  void Start(TSerialInterface& itf) {
    peer = &Peer(1);
    itf.SetCom(1);
    itf.UpdatePorts();
    itf.SimStart();
    ASSERT_TRUE(itf.Comm().Connected());
  }
  static std::vector<Value> Values(TIOInterface& itf) {
    std::vector<Value> v;
    for (auto& p : itf.Port(0).Pins) v.push_back(p->Val);
    return v;
  }
  TPtyPeer* peer = nullptr;
};

}  // namespace

TEST_F(HygrosensTest, SensorsTakeTheirChannelsByCode) {
  THT_Temp16 t;
  t.InPort().SetChannelCount(2);
  t.BuildPinList();
  t.InPort().Pin(1).Description = "Sensor 2?0123456789CD";  // typed in the pin editor
  Start(t);
  struct Case {
    const char* line;
    int current;
    std::vector<Value> values;
  } cases[] = {
      {"V01FF9C\r", -1, {0, 0}},  // a reading before the first announcement of the run is dropped
      {"I01xxxx0123456789AB\r", 0, {0, 0}},
      {"V01FF9C\r", 0, {-1, 0}},
      {"I01xxxx0123456789CD\r", 1, {-1, 0}},  // the typed "?" becomes "#", channel 2 current
      {"V010898\r", 1, {-1, 22}},
      {"I01xxxxFFFFFFFFFFFF\r", -1, {-1, 22}},  // a third code with both channels taken
      {"V010100\r", -1, {-1, 22}},              // its readings change nothing
      {"I01xxxx01234\r", -1, {-1, 22}},           // a code cut short announces nothing
      {"V01\r", -1, {-1, 22}},                    // too short
  };
  for (const auto& c : cases) {
    peer->Send(c.line);
    t.MachEsJetzt();
    EXPECT_EQ(t.InPort().Current, c.current) << c.line;
    EXPECT_EQ(Values(t), c.values) << c.line;
  }
  EXPECT_EQ(t.InPort().Pin(0).Description, "Sensor 1#0123456789AB");
  EXPECT_EQ(t.InPort().Pin(1).Description, "Sensor 2#0123456789CD");
  // A known sensor keeps its channel in the next run.
  t.SimStop();
  t.SimStart();
  peer->Send("I01xxxx0123456789CD\rV010064\r");
  for (int i = 0; i < 2; ++i) t.MachEsJetzt();
  EXPECT_EQ(t.InPort().Pin(1).Val, 1);
}

TEST_F(HygrosensTest, LinesThatCameTogetherAreAllTaken) {
  THT_Wetter w;
  Start(w);
  peer->Send("V010898\rV022710\rV09447A0000\r");
  w.MachEsJetzt();  // one read, one line a step; the others follow without new bytes
  EXPECT_EQ(w.Port(0).Pin(0).Val, 22);
  w.MachEsJetzt();
  EXPECT_EQ(w.Port(0).Pin(1).Val, 50);
  w.MachEsJetzt();
  EXPECT_EQ(w.Port(0).Pin(8).Val, 1000);
}

TEST_F(HygrosensTest, WeatherStationChannels) {
  THT_Wetter w;
  Start(w);
  struct Case {
    const char* line;
    int pin;
    Value value;
  } cases[] = {
      {"V010898", 0, 22},         {"V01FF9C", 0, -1},     {"V022710", 1, 50},      {"V03F830", 2, -20},
      {"V04FFFF", 3, 655.35L},    {"V05FFFF", 4, 65535},  {"V081234", 7, 0x1234},  {"V09447A0000", 8, 1000},
      {"V0947C35000", 8, 100000}, {"V09447A", 8, 100000}, // a pressure line too short for its float
      {"V097FC00000", 8, 100000},                         // no number
      {"V0A1234", -1, 0},         {"I01xxxx0123456789AB", -1, 0},
  };
  for (const auto& c : cases) {
    const auto before = Values(w);
    peer->Send(std::string(c.line) + "\r");
    w.MachEsJetzt();
    auto expected = before;
    if (c.pin >= 0) expected[static_cast<std::size_t>(c.pin)] = c.value;
    EXPECT_EQ(Values(w), expected) << c.line;
  }
}

TEST_F(HygrosensTest, HumiditySensor) {
  THT_Feuchte f;
  Start(f);
  peer->Send("V010898\rV022710\rV032710\rI01xxxx0123456789AB\r");
  for (int i = 0; i < 4; ++i) f.MachEsJetzt();
  EXPECT_EQ(Values(f), (std::vector<Value>{22, 50}));
  EXPECT_EQ(f.GetInputName(1), "F");
  ScriptedOptionsDialog dlg;
  f.KonfigDlg = &dlg;
  f.getKonfigData();
  EXPECT_FALSE(dlg.RowNamed("Kan\xE4le").Enabled());
  f.RestoreKonfigData();
  f.KonfigDlg = nullptr;
  EXPECT_EQ(f.InPort().PinCount(), 2);
}

TEST_F(HygrosensTest, AnEndlessLineStaysWithinItsCap) {
  THT_Temp16 t;
  Start(t);
  peer->StartFlood(std::string(4096, 'x'), 1 << 18);
  std::size_t most = 0;
  for (int i = 0; i < 100000 && (peer->Flooded() < (1u << 18) || t.Comm().InQueCount() > 0); ++i) {
    t.MachEsJetzt();
    most = std::max(most, t.InPort().Received.size());
  }
  peer->JoinFlood();
  // The last flooded bytes may still be on their way through the pty: read until the line
  // has stayed quiet for a while, so the next line finds room in the terminal's queue.
  for (int quiet = 0, i = 0; quiet < 10 && i < 100000; ++i) {
    t.MachEsJetzt();
    most = std::max(most, t.InPort().Received.size());
    if (t.Comm().InQueCount() > 0) {
      quiet = 0;
    } else {
      ++quiet;
      poll(nullptr, 0, 2);
    }
  }
  EXPECT_LE(most, THygrosensLinePort::kReceiveMax);
  peer->Send("\rI01xxxx0123456789AB\rV010064\r");
  // Flood bytes may still be on their way: steps until everything is read and taken.
  for (int i = 0; i < 1000 && (t.Comm().InQueCount() > 0 || t.InPort().Received.find('\r') != std::string::npos); ++i)
    t.MachEsJetzt();
  EXPECT_EQ(t.InPort().Pin(0).Val, 1);
}

TEST_F(HygrosensTest, ChannelCountDialogAndRecord) {
  THT_Temp16 t;
  ASSERT_EQ(t.InPort().PinCount(), 20);
  t.InPort().Pin(2).Description += "#0123456789AB";
  ScriptedOptionsDialog dlg;
  t.KonfigDlg = &dlg;
  t.getKonfigData();
  auto& spin = dlg.RowNamed("Kan\xE4le");
  EXPECT_EQ(spin.Value, 20);
  EXPECT_EQ(spin.Maximum, 64);
  spin.SetIntValue(4);  // applies at once
  EXPECT_EQ(t.PinCount(), 4);
  EXPECT_EQ(PinEditor().Grid.size(), 4u);  // the pin editor shows them
  t.RestoreKonfigData();  // Cancel: all twenty again
  t.KonfigDlg = nullptr;
  EXPECT_EQ(t.PinCount(), 20);
  EXPECT_EQ(t.InPort().Pin(2).Description, "Sensor 3#0123456789AB");

  ScriptedOptionsDialog ok;
  t.KonfigDlg = &ok;
  t.getKonfigData();
  ok.RowNamed("Kan\xE4le").SetIntValue(4);
  ok.RowNamed("COM").SetItemIndex(2);
  for (int i = 0; i < ok.RowCount(); ++i) ok.RowAt(i).WriteBack();
  t.setKonfigData();
  t.KonfigDlg = nullptr;
  PinEditor().Clear();
  ASSERT_EQ(t.PinCount(), 4);
  EXPECT_EQ(t.InPort().Pin(2).Description, "Sensor 3#0123456789AB");
  EXPECT_EQ(t.GetInputName(3), "T4");

  t.UpdatePorts();
  const ByteBuffer rec = RecordOf(t);
  ExpectGoldenRecord(rec, "hygrosens_temp.rec");
  THT_Temp16 back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.PinCount(), 4);
  EXPECT_EQ(back.ComNumber, 2);
  EXPECT_EQ(back.InPort().FindSensor("0123456789AB"), 2);
  EXPECT_EQ(RecordOf(back), rec);

  for (TSerialInterface* itf : std::initializer_list<TSerialInterface*>{new THT_Feuchte, new THT_Wetter}) {
    std::unique_ptr<TSerialInterface> owned(itf);
    itf->SetCom(3);
    itf->UpdatePorts();
    const ByteBuffer r2 = RecordOf(*itf);
    ExpectGoldenRecord(r2, std::string(itf->ClassName()) == "THT_Feuchte" ? "hygrosens_humidity.rec" : "hygrosens_weather.rec");
    std::unique_ptr<TSerialInterface> again(std::string(itf->ClassName()) == "THT_Feuchte"
                                                ? static_cast<TSerialInterface*>(new THT_Feuchte)
                                                : new THT_Wetter);
    TReader rr(r2);
    again->readFromStream(rr);
    EXPECT_EQ(RecordOf(*again), r2);
  }
}
