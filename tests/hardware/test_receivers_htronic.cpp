// The H-TRONIC modules against a module simulator on a pty, on a fake clock: analog answers,
// output commands, the HB628's watchdog command, the HB627's ports, a module that stops
// answering (asked again every five seconds until it answers), and the records.
#include <gtest/gtest.h>

#include "SerialFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/Pin_edit.h"
#include "hardware/receivers/io_HTronic.h"
#include "platform/Clock.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (unsigned char c : bytes) {
    if (!s.empty()) s += ' ';
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

// The module: answers every request it finds on the line while Plugged; keeps a log of them.
struct ModuleSim {
  TPtyPeer* peer = nullptr;
  std::string Analog = std::string(17, '\0');  // the answer to "c09" and "s9"
  bool Plugged = true;
  std::vector<std::string> Log;
  void Serve() {
    std::string got = peer->Receive(4096, 0);  // what the step wrote has drained into the line
    std::string answer;
    while (!got.empty()) {
      std::size_t n = 0;
      if (got.rfind("c09", 0) == 0) n = 3, answer += Analog;
      else if (got.rfind("s9", 0) == 0) n = 2, answer += Analog;
      else if (got.rfind("c19", 0) == 0) n = std::min<std::size_t>(5, got.size()), answer += "c19ok\r";
      else if (got.rfind("c10", 0) == 0) n = std::min<std::size_t>(4, got.size()), answer += "c10ok\r";
      else n = got.size();
      Log.push_back(got.substr(0, n));
      got.erase(0, n);
    }
    if (Plugged && !answer.empty()) peer->Send(answer);
  }
};

class HTronicTest : public SerialTest {
 protected:
  void Start(TSerialInterface& itf) {
    sim.peer = &Peer(1);
    itf.SetCom(1);
    itf.UpdatePorts();
    itf.SimStart();
    ASSERT_TRUE(itf.Comm().Connected());
  }
  // A step of the device and one of the module, 50 ms apart unless told.
  void Cycle(TIOInterface& itf, int n = 1, int ms = 50) {
    for (int i = 0; i < n; ++i) {
      clock.AdvanceMs(ms);
      itf.MachEsJetzt();
      sim.Serve();
    }
  }
  ScopedFakeClock clock;
  ModuleSim sim;
};

}  // namespace

TEST_F(HTronicTest, BluetoothAnalogAnswersAndOutputs) {
  THTronic_BT_Modul bt;
  Start(bt);
  struct Case {
    std::string pair;
    Value ain0;
  } cases[] = {{"\x0F\xFF", 4.095L}, {"\xFF\xFF", 4.095L}, {std::string("\x08\x00", 2), 2.048L}, {std::string("\x00\x01", 2), 0.001L}};
  for (const auto& c : cases) {
    sim.Analog = c.pair + std::string(15, '\x01');
    Cycle(bt, 8);
    EXPECT_NEAR(static_cast<double>(bt.Port(0).Pin(0).Val), static_cast<double>(c.ain0), 1e-9) << Hex(c.pair);
    EXPECT_NEAR(static_cast<double>(bt.Port(0).Pin(1).Val), 0.257, 1e-9);  // 01 01
  }
  sim.Log.clear();
  bt.SetOutputValue(0, 5);  // DO0
  bt.SetOutputValue(7, 5);  // DO7
  Cycle(bt, 8);
  ASSERT_FALSE(sim.Log.empty());
  int commands = 0;
  for (const auto& l : sim.Log)
    if (l.rfind("c19", 0) == 0) {
      EXPECT_EQ(Hex(l), "63 31 39 81 7E");
      ++commands;
    }
  EXPECT_EQ(commands, 1);
  sim.Log.clear();
  Cycle(bt, 6);  // unchanged outputs send nothing; the polling goes on
  for (const auto& l : sim.Log) EXPECT_EQ(l, "c09");
  EXPECT_GE(sim.Log.size(), 2u);
}

TEST_F(HTronicTest, UsbAnswers) {
  THTronic_USB_Modul usb;
  Start(usb);
  for (const std::string pair : {"\x03\xFF", "\x07\xFF"}) {
    sim.Analog = pair + std::string(15, '\x02');
    Cycle(usb, 6);
    EXPECT_NEAR(static_cast<double>(usb.Port(0).Pin(0).Val), 2.047, 1e-9) << Hex(pair);
    EXPECT_NEAR(static_cast<double>(usb.Port(0).Pin(1).Val), 2.0 * 2.047 / 1023 * 257 / 1, 1e-9);  // 02 02 = 514
  }
  EXPECT_EQ(sim.Log.front(), "s9");
}

TEST_F(HTronicTest, HB628WatchdogAndHB627Ports) {
  THTronic_HB628 hb;
  hb.Watchdog = true;
  Start(hb);
  Cycle(hb, 3);
  ASSERT_FALSE(sim.Log.empty());
  EXPECT_EQ(Hex(sim.Log.front()), "63 31 30 31");
  Cycle(hb, 6);
  // After the watchdog's answer, the first output command: one request on the line at a time.
  std::size_t c19 = 0;
  while (c19 < sim.Log.size() && sim.Log[c19].rfind("c19", 0) != 0) ++c19;
  ASSERT_LT(c19, sim.Log.size());
  EXPECT_EQ(Hex(sim.Log[c19]), "63 31 39 00 FF");

  ScriptedOptionsDialog dlg;
  THTronic_HB628 off;
  off.KonfigDlg = &dlg;
  off.getKonfigData();
  EXPECT_FALSE(dlg.RowNamed("Watchdog [3s]").Checked());
  off.RestoreKonfigData();
  off.KonfigDlg = nullptr;
  PinEditor().Clear();

  auto hw = TBTHardware::CreateForInterface("THTronic_HB627");
  EXPECT_EQ(hw->InputCount(), 0);
  EXPECT_EQ(hw->OutputCount(), 8);
  EXPECT_EQ(hw->Interface()->GetInputName(0), "AIN0");
}

TEST_F(HTronicTest, AnUnpluggedModuleIsAskedAgainEveryFiveSeconds) {
  for (int kind = 0; kind < 2; ++kind) {
    FreeComPortTable();
    std::unique_ptr<TSerialInterface> itf;
    if (kind == 0) itf = std::make_unique<THTronic_BT_Modul>();
    else itf = std::make_unique<THTronic_USB_Modul>();
    Start(*itf);
    sim.Plugged = false;
    sim.Log.clear();
    std::vector<int> asked;  // when an analog request went out
    for (int ms = 0; ms < 16000; ms += 100) {
      const std::size_t before = sim.Log.size();
      Cycle(*itf, 1, 100);
      for (std::size_t i = before; i < sim.Log.size(); ++i)
        if (sim.Log[i] == "c09" || sim.Log[i] == "s9" || sim.Log[i].rfind("c19", 0) == 0) asked.push_back(ms);
    }
    ASSERT_GE(asked.size(), 3u) << kind;
    for (std::size_t i = 1; i < asked.size(); ++i) {
      EXPECT_GE(asked[i] - asked[i - 1], 5000) << kind;
      EXPECT_LE(asked[i] - asked[i - 1], 5600) << kind;  // the pause, and a busy line's delay
    }
    sim.Plugged = true;  // plugged in again: it answers and stays
    sim.Analog = std::string("\x01\x00", 2) + std::string(15, '\0');
    Cycle(*itf, 5 * 20 + 10);
    EXPECT_NEAR(static_cast<double>(itf->Port(0).Pin(0).Val), kind == 0 ? 0.256 : 2.047 * 256 / 1023, 1e-9) << kind;
    sim.Analog = std::string("\x00\x10", 2) + std::string(15, '\0');
    Cycle(*itf, 8);
    EXPECT_NEAR(static_cast<double>(itf->Port(0).Pin(0).Val), kind == 0 ? 0.016 : 2.047 * 16 / 1023, 1e-9) << kind;
    itf->SimStop();
    sim.peer->Receive(4096, 5);
  }
}

TEST_F(HTronicTest, Records) {
  THTronic_HB628 hb;
  hb.Watchdog = true;
  hb.SetCom(2);
  hb.UpdatePorts();
  const ByteBuffer rec = RecordOf(hb);
  ExpectGoldenRecord(rec, "htronic_hb628.rec");
  THTronic_HB628 back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_TRUE(back.Watchdog);
  EXPECT_EQ(back.ComNumber, 2);
  EXPECT_EQ(RecordOf(back), rec);
  auto roundTrip = [](TSerialInterface& a, TSerialInterface& b, const char* golden) {
    a.SetCom(3);
    a.UpdatePorts();
    const ByteBuffer bytes = RecordOf(a);
    ExpectGoldenRecord(bytes, golden);
    TReader rr(bytes);
    b.readFromStream(rr);
    EXPECT_EQ(RecordOf(b), bytes) << golden;
  };
  THTronic_BT_Modul bt, bt2;
  roundTrip(bt, bt2, "htronic_bt.rec");
  THTronic_HB627 h7, h72;
  roundTrip(h7, h72, "htronic_hb627.rec");
  THTronic_USB_Modul u, u2;
  roundTrip(u, u2, "htronic_usb.rec");
}
