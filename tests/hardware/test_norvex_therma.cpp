// The µKOV THERMA module against a pty simulator: the upload's packets and their order, limits
// in the module's units, the poll's request and reply line, time-outs, the record and the
// configuration file.
#include <gtest/gtest.h>

#include <cstring>

#include "SerialFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/norvex/ThermaConfigSeam.h"
#include "hardware/norvex/io_NORVEX_THERMA.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace {

// The module's side: takes 21-byte packets and acknowledges each with a line.
class ThermaSim {
 public:
  explicit ThermaSim(TPtyPeer& p) : peer(p) {}
  void Serve() {
    buf += peer.Receive(64, 0);
    if (buf.size() > 21) overlapped = true;  // a packet came before the last was acknowledged
    while (buf.size() >= 21) {
      packets.push_back(buf.substr(0, 21));
      buf.erase(0, 21);
      if (!silent) peer.Send("OK\n");
    }
  }
  TPtyPeer& peer;
  std::string buf;
  std::vector<std::string> packets;
  bool overlapped = false, silent = false;
};

std::string Reply(const std::vector<std::string>& values) {
  std::string s;
  for (std::size_t i = 0; i < 16; ++i) s += "K" + std::to_string(i) + ";" + (i < values.size() ? values[i] : "0") + ";";
  return s + "\n";
}

class ThermaTest : public SerialTest {
 protected:
  ThermaTest() : savedIdle_(TNORVEX_THERMA::UploadIdle) {
    TNORVEX_THERMA::UploadIdle = [this] {
      clock.AdvanceMs(1);
      if (sim) sim->Serve();
      return !cancelAfter || --cancelAfter > 0;
    };
  }
  ~ThermaTest() override { TNORVEX_THERMA::UploadIdle = savedIdle_; }
  TPtyPeer& Start(bool autoUpload) {
    TPtyPeer& p = Peer(1);
    simStore = std::make_unique<ThermaSim>(p);
    sim = simStore.get();
    itf.AutoUpload = autoUpload;
    itf.SetCom(1);
    itf.UpdatePorts();
    itf.SimStart();
    EXPECT_TRUE(itf.Comm().Connected());
    if (!autoUpload) clock.AdvanceMs(TNORVEX_THERMA::kSettleMs);
    return p;
  }
  std::vector<Value> ReadPins(int port) {
    std::vector<Value> v;
    for (auto& p : itf.Port(port).Pins) v.push_back(p->Val);
    return v;
  }

  TThermaIdle savedIdle_;
  ScopedFakeClock clock;
  ScopedFakeWallClock wall{WallTime{2026, 12, 13, 0, 10, 44, 5, 0}};
  TNORVEX_THERMA itf;
  std::unique_ptr<ThermaSim> simStore;
  ThermaSim* sim = nullptr;
  int cancelAfter = 0;
};

TEST_F(ThermaTest, UploadSendsEveryPacketAcknowledgedInOrder) {
  TChannelData& b0 = itf.Config.Channels[0];
  b0.Mode = 1;
  b0.SensUnit = "\xB0" "C";
  b0.HighLimit = 30.0;
  b0.ChannelName = "Kessel";
  itf.Config.Channels[7].Mode = 5;
  Start(true);
  EXPECT_TRUE(itf.LastUploadOk);
  ASSERT_EQ(sim->packets.size(), 25u);
  EXPECT_FALSE(sim->overlapped);
  std::string letters;
  for (auto& p : sim->packets) letters += p[0];
  EXPECT_EQ(letters, "IANOCDEFGHPQRSTUVWXYZ[\\]^");
  const std::string& clk = sim->packets[0];
  EXPECT_EQ(clk.substr(1, 6), std::string({10, 44, 5, 13, 12, 26}));
  const std::string& a = sim->packets[1];
  EXPECT_EQ(a[1], 1);
  EXPECT_EQ(a[8], 5);
  EXPECT_EQ(a[17], 0);  // the program's language
  EXPECT_EQ(sim->packets[3].substr(13), a.substr(13));  // 'O' repeats the tail of 'A'
  const std::string& c = sim->packets[4];
  EXPECT_EQ(static_cast<unsigned char>(c[1]) | static_cast<unsigned char>(c[2]) << 8, 480);
  EXPECT_EQ(sim->packets[19].substr(1, 3), std::string("\x03\0\0", 3));  // "°C" is byte 3
  EXPECT_EQ(sim->packets[21].substr(1, 7), std::string("Kessel\0", 7));
  float f;
  std::memcpy(&f, sim->packets[11].data() + 1, 4);
  EXPECT_EQ(f, 1.0f);

  // To EEPROM one packet more, last.
  sim->packets.clear();
  EXPECT_TRUE(itf.Config.Upload(itf.Comm(), true, 1, TNORVEX_THERMA::UploadIdle));
  ASSERT_EQ(sim->packets.size(), 26u);
  EXPECT_EQ(sim->packets.back()[0], '_');
  EXPECT_EQ(sim->packets[1][17], 1);
}

TEST_F(ThermaTest, SilentModuleFailsTheUploadAtTheFirstPacket) {
  TPtyPeer& p = Peer(1);
  ThermaSim s(p);
  s.silent = true;
  sim = &s;
  itf.SetCom(1);
  itf.UpdatePorts();
  itf.SimStart();
  EXPECT_FALSE(itf.LastUploadOk);
  EXPECT_TRUE(itf.Config.Failed);
  EXPECT_EQ(s.packets.size(), 1u);
  // Polling goes on all the same.
  itf.MachEsJetzt();
  s.Serve();
  EXPECT_EQ(s.packets.size(), 2u);
  EXPECT_EQ(s.packets[1][0], 'B');
  sim = nullptr;
}

TEST_F(ThermaTest, CancelStopsTheUpload) {
  cancelAfter = 406;  // past the two settling pauses of 200 rounds, a few packets in
  Start(true);
  EXPECT_FALSE(itf.LastUploadOk);
  EXPECT_GT(sim->packets.size(), 0u);
  EXPECT_LT(sim->packets.size(), 25u);
}

TEST(ThermaLimits, RawValues) {
  struct Case {
    int mode;
    float factor, offset;
    int vref;
    double limit;
    int raw;
  };
  const Case cases[] = {
      {1, 1, 0, 5000, 30.0, 480},     {1, 2, 10, 5000, 30.0, 160},  {5, 1, 0, 5000, 2.5, 512},
      {5, 1, 0, 5000, 1e9, 32767},    {5, 1, 0, 5000, -1e9, -32768}, {1, 1, 0, 5000, -55, -880},
      {2, 1, 0, 5000, 30.0, 0},       {1, 0, 0, 5000, 30.0, 32767},
  };
  for (const auto& c : cases) {
    TChannelData ch(6);
    ch.Mode = static_cast<std::uint8_t>(c.mode);
    ch.Factor = c.factor;
    ch.Offset = c.offset;
    ch.VRefMV = c.vref;
    EXPECT_EQ(ch.RawValue(c.limit), c.raw) << c.mode << " " << c.limit;
  }
}

TEST(ThermaLimits, TextsAndNames) {
  EXPECT_EQ(TThermaConfig::EncodeText("\xB0" "C\xB0" "F\xB0K\xB0\xB5\x80"), std::string("\x03\x04\x05\x02\x01\x06"));
  TThermaConfig cfg;
  EXPECT_EQ(cfg.Channels[0].ChannelName, "B0-DIS");
  cfg.Channels[9].Mode = 1;
  EXPECT_EQ(cfg.Channels[9].DefaultName(), "C3-TMP");
  EXPECT_EQ(cfg.Channels[13].ChannelName, "C0-C2 ");
  cfg.ParseReply("a;1;b;EIN;c");
  EXPECT_EQ(cfg.Channels[0].Value, "1");
  EXPECT_EQ(cfg.Channels[1].Value, "EIN");
  EXPECT_EQ(cfg.Channels[2].Value, "");
}

TEST_F(ThermaTest, PollRequestAndReplyValues) {
  TPtyPeer& peer = Start(false);
  itf.Port(2).Pin(0).SetValue(5);
  itf.Port(3).Pin(5).SetValue(3);
  itf.MachEsJetzt();
  const std::string req = peer.Receive(21);
  ASSERT_EQ(req.size(), 21u);
  EXPECT_EQ(req.substr(0, 13), "B100000000001");
  // Values, then the start of the next reply in the same burst.
  peer.Send(Reply({"EIN", "AUS", "ON", "OFF", "ERR", "21,5", "Sensor ERR", "-3.25"}) + "K0;7;");
  itf.MachEsJetzt();
  EXPECT_EQ(ReadPins(0), (std::vector<Value>{5, 0, 5, 0, 1e12L, 21.5L}));
  EXPECT_EQ(ReadPins(1)[0], 1e12L);
  EXPECT_EQ(ReadPins(1)[1], -3.25L);
  EXPECT_FALSE(itf.AwaitingAnswer);
  // Delay 0: the next request goes out in the next step; the rest left over begins its reply.
  itf.MachEsJetzt();
  EXPECT_EQ(peer.Receive(21).size(), 21u);
  peer.Send("K0;8;K1;0;K2;0;K3;0;K4;0;K5;0;K6;0;K7;0;K8;0;K9;0;K10;0;K11;0;K12;0;K13;0;K14;0;\n");
  itf.MachEsJetzt();
  EXPECT_EQ(ReadPins(0)[0], 7);  // "K0;7;" was the first field pair
}

TEST_F(ThermaTest, ASilentModuleIsPolledAgain) {
  TPtyPeer& peer = Start(false);
  itf.MachEsJetzt();
  EXPECT_EQ(peer.Receive(21).size(), 21u);
  peer.Send("K0;4");  // a partial line, then nothing
  clock.AdvanceMs(2000);
  itf.MachEsJetzt();
  EXPECT_TRUE(itf.AwaitingAnswer);
  clock.AdvanceMs(1);
  itf.MachEsJetzt();
  EXPECT_FALSE(itf.AwaitingAnswer);
  EXPECT_EQ(itf.ReplyTimeouts, 1);
  EXPECT_EQ(ReadPins(0)[0], 0);
  itf.MachEsJetzt();
  EXPECT_EQ(peer.Receive(21).size(), 21u);
  peer.Send(Reply({"12"}));
  itf.MachEsJetzt();
  EXPECT_EQ(ReadPins(0)[0], 12);
}

TEST_F(ThermaTest, RequestDelayAndTickWrap) {
  clock.Set(static_cast<std::int64_t>(0xFFFFFFFFull - 700) * 1000);
  TPtyPeer& peer = Start(false);
  itf.RequestDelay = 500;
  itf.MachEsJetzt();  // the first request at once
  EXPECT_EQ(peer.Receive(21).size(), 21u);
  peer.Send(Reply({}));
  itf.MachEsJetzt();
  clock.AdvanceMs(400);  // the tick wrapped: below the last request, the delay starts anew
  itf.MachEsJetzt();
  EXPECT_EQ(peer.Receive(21, 50), "");
  clock.AdvanceMs(499);
  itf.MachEsJetzt();
  EXPECT_EQ(peer.Receive(21, 50), "");
  clock.AdvanceMs(1);
  itf.MachEsJetzt();
  EXPECT_EQ(peer.Receive(21).size(), 21u);
}

TEST_F(ThermaTest, RecordAndConfigurationFile) {
  itf.SetCom(7);
  itf.RequestDelay = 120;
  itf.AutoUpload = false;
  itf.Config.Channels[3].Mode = 1;
  itf.Config.Channels[3].HighLimit = 45.5;
  itf.Config.Channels[10].Mode = 5;
  itf.Config.Channels[10].VRefSource = 1;
  itf.Config.Channels[10].VRefMV = 1100;
  itf.Config.Channels[10].SensUnit = "\xB5V";
  itf.UpdatePorts();
  const ByteBuffer rec = RecordOf(itf);
  ExpectGoldenRecord(rec, "norvex_therma.rec");
  TNORVEX_THERMA back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(RecordOf(back), rec);
  EXPECT_EQ(back.Config.Channels[10].SensUnit, "\xB5V");
  for (std::size_t n = 0; n < rec.size(); n += rec.size() / 16 + 1) {
    TNORVEX_THERMA cut;
    TReader rc(rec.data(), n);
    EXPECT_THROW(cut.readFromStream(rc), StreamError) << n;
  }

  const std::string path = files::UserDir() + "test.THERMA";
  ASSERT_TRUE(SaveThermaFile(path, itf.Config, {5, 1, 1}));
  TThermaConfig cfg;
  TThermaFileExtras ex;
  ASSERT_TRUE(LoadThermaFile(path, cfg, ex));
  EXPECT_EQ(ex.Com, 5);
  EXPECT_EQ(ex.Language, 1);
  EXPECT_EQ(ex.Target, 1);
  EXPECT_EQ(cfg.Channels[3].HighLimit, 45.5);
  // Without its trailing numbers: COM 3, German, RAM.
  auto bytes = *files::ReadAll(path);
  bytes.resize(bytes.size() - 3);
  ASSERT_TRUE(files::WriteAllAtomic(path, bytes));
  ASSERT_TRUE(LoadThermaFile(path, cfg, ex));
  EXPECT_EQ(ex.Com, 3);
  EXPECT_EQ(ex.Language, 0);
  // A mode the channel cannot have refuses the file and leaves the configuration.
  TThermaConfig other;
  other.Channels[0].Mode = 5;
  ASSERT_TRUE(SaveThermaFile(path, other, {}));
  EXPECT_THROW(LoadThermaFile(path, cfg, ex), StreamError);
  EXPECT_EQ(cfg.Channels[3].Mode, 1);
}

}  // namespace

namespace {

// The form as the settings row sees it: sets a channel and a COM number, answers OK.
struct FakeEditor : TThermaConfigEditor {
  int Edit(TThermaConfig& cfg, std::int32_t& com) override {
    seenCom = com;
    cfg.Channels[2].Mode = 1;
    com = 4;
    return 1;
  }
  int seenCom = -1;
};

TEST_F(ThermaTest, SettingsRowsOpenTheForm) {
  FakeEditor editor;
  SetThermaConfigEditor(&editor);
  itf.SetCom(2);
  ScriptedOptionsDialog dlg;
  itf.KonfigDlg = &dlg;
  itf.getKonfigData();
  EXPECT_EQ(dlg.RowNamed("Konfiguration").OpenDialog(), 1);
  EXPECT_EQ(editor.seenCom, 2);
  EXPECT_EQ(itf.Config.Channels[2].Mode, 1);
  dlg.RowNamed("Auto-Upload").SetChecked(false);
  auto& delay = dlg.RowNamed("Request Delay [ms] ");
  EXPECT_EQ(delay.Maximum, 5300);
  delay.SetIntValue(250);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  itf.setKonfigData();
  itf.KonfigDlg = nullptr;
  SetThermaConfigEditor(nullptr);
  PinEditor().Clear();
  EXPECT_EQ(itf.ComNumber, 4);
  EXPECT_FALSE(itf.AutoUpload);
  EXPECT_EQ(itf.RequestDelay, 250);
}

}  // namespace
