// The serial meters end to end: a pty stands in for the meter, the telegram window is closed
// by hand on the fake clock, the watchdog runs on the run's tick. Also the interface's model
// table, pins, dialog rows and records.
#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/HangBound.h"
#include "SerialFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/FakeLineBackend.h"
#include "hardware/MeterTelegrams.h"
#include "hardware/Pin_edit.h"
#include "hardware/dmm/Io_dmm.h"
#include "hardware/dmm/Mm_instr.h"
#include "hardware/dmm/Mm_text.h"
#include "platform/Clock.h"
#include "platform/DeviceNotes.h"
#include "platform/IniFile.h"

namespace {

// Stands in for the GUI thread's queue: the ports' event threads post, the test runs what came.
class QueuedCalls {
 public:
  QueuedCalls() {
    serial::SetEventPoster([this](std::function<void()> f) {
      std::lock_guard<std::mutex> lk(m_);
      calls_.push_back(std::move(f));
    });
  }
  ~QueuedCalls() { serial::SetEventPoster(nullptr); }
  bool RunUntil(const std::function<bool()>& pred, int ms = kHangBoundMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
      std::deque<std::function<void()>> now;
      {
        std::lock_guard<std::mutex> lk(m_);
        now.swap(calls_);
      }
      for (auto& f : now) {
        f();
        ++ran_;
      }
      if (pred()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      poll(nullptr, 0, 1);
    }
    return true;
  }
  // Calls run so far.
  int Ran() const { return ran_; }

 private:
  std::mutex m_;
  std::deque<std::function<void()>> calls_;
  int ran_ = 0;
};

std::string L14(const std::string& mode, const std::string& number, const std::string& unit) {
  std::string s = mode;
  s.resize(2, ' ');
  s += std::string(7 - number.size(), ' ') + number;
  s += unit + std::string(4 - unit.size(), ' ');
  return s + "\r";
}

class DmmTest : public SerialTest {
 protected:
  ScopedFakeClock clock;
  ScopedManualMMTimers manual;
  QueuedCalls gui;

  // The meter answers: its bytes arrive, the receive event opens the window, the window closes
  // after `window` ms on the fake clock.
  void Answer(TPtyPeer& peer, TSerialMultimeter& m, const std::string& bytes, int window = 200) {
    peer.Send(bytes);
    ASSERT_TRUE(gui.RunUntil([&] { return m.TelegramTimer.Enabled(); }));
    clock.AdvanceMs(window);
    FireDueMMTimers();
    ASSERT_FALSE(m.TelegramTimer.Enabled());
  }
  // The run's 50 ms ticks over ms milliseconds.
  void Ticks(TIOInterface& itf, int ms) {
    for (int t = 0; t < ms; t += 50) {
      clock.AdvanceMs(50);
      itf.TimerTick();
    }
  }
  Value Pin(TDMMInterface& itf, int i) { return itf.MeterPort().GetInputValue(i); }
  Value Err(TDMMInterface& itf) { return itf.MeterPort().GetInputValue(itf.MeterPort().PinCount() - 1); }
};

TEST_F(DmmTest, M3610DAsksAtStartAndAfterEachAnswerAndReadsItsLines) {
  TFakeLineBackend lines;
  TPtyPeer& peer = Peer(5);
  TDMMInterface itf;
  ASSERT_EQ(itf.Name, "M 3610 D");
  itf.SetCom(5);
  itf.SimStart();
  TSerialMultimeter& m = itf.Meter();
  ASSERT_TRUE(m.SerialPort->Connected());
  EXPECT_EQ(&itf.Comm(), m.SerialPort.get()) << "the decoder reads through the one line of its COM number";
  const serial::TLineSettings& line = m.SerialPort->AppliedLine();
  EXPECT_EQ(line.Baud, 1200);
  EXPECT_EQ(line.DataBits, 7);
  EXPECT_EQ(line.Parity, 'N');
  EXPECT_EQ(line.StopBits, 2);
  EXPECT_TRUE(lines.Of(m.SerialPort->Handle()).Dtr);
  EXPECT_FALSE(lines.Of(m.SerialPort->Handle()).Rts);
  EXPECT_EQ(peer.Receive(2), "DD");  // the base asks when the port is set, the model once more
  EXPECT_EQ(Err(itf), 5.0L);         // not online before the first telegram

  Answer(peer, m, L14("DC", "-123.4", "mV"));
  EXPECT_NEAR(static_cast<double>(Pin(itf, 0)), -0.1234, 1e-12);
  EXPECT_EQ(Pin(itf, 1), 0);
  EXPECT_EQ(Err(itf), 0);
  EXPECT_EQ(peer.Receive(1), "D");

  Answer(peer, m, L14("DC", "-123.4", "mV").substr(1));  // 13 characters: ignored
  EXPECT_NEAR(static_cast<double>(Pin(itf, 0)), -0.1234, 1e-12);
  EXPECT_EQ(peer.Receive(1), "D");

  Answer(peer, m, L14("OH", "O.L", "MOhm"));
  EXPECT_NEAR(static_cast<double>(Pin(itf, 0)), -0.1234, 1e-12);  // channel 1 kept
  EXPECT_EQ(Pin(itf, 1), 5.0L);                                   // OL
  EXPECT_EQ(Err(itf), 5.0L);                                      // the display shows O.L
  EXPECT_EQ(peer.Receive(1), "D");
  itf.SimStop();
  EXPECT_FALSE(m.SerialPort->Connected());
}

TEST_F(DmmTest, BytesDuringTheWindowJoinTheTelegramAndAZeroEndsOnlyTheFirstChunk) {
  TPtyPeer& peer = Peer(5);
  TMetex m(0);
  m.SetPort(5);
  peer.Receive(2);
  const std::string line = L14("DC", "-123.4", "mV");
  peer.Send(line.substr(0, 7));
  ASSERT_TRUE(gui.RunUntil([&] { return m.TelegramTimer.Enabled(); }));
  peer.Send(line.substr(7));  // while the window is open: left for the window's end
  gui.RunUntil([] { return false; }, 2000);  // what the line does meanwhile
  EXPECT_EQ(m.Telegram, line.substr(0, 7));
  clock.AdvanceMs(200);
  FireDueMMTimers();
  EXPECT_NEAR(m.ChannelValue(1), -0.1234, 1e-12);

  peer.Receive(1);
  peer.Send(std::string("AB\0CD", 5));
  ASSERT_TRUE(gui.RunUntil([&] { return m.TelegramTimer.Enabled(); }));
  EXPECT_EQ(m.Telegram, "AB");
  peer.Send(std::string("E\0F", 3));
  clock.AdvanceMs(200);
  FireDueMMTimers();
  EXPECT_EQ(m.Telegram, std::string("ABE\0F", 5));  // the window's bytes keep their zeros
  m.StopTimers();
}

TEST_F(DmmTest, ME32AsksFourHundredMillisecondsAfterItsWindow) {
  TPtyPeer& peer = Peer(6);
  TDMMInterface itf;
  itf.SetModel(itf.ModelOfDevice("ME-32"));
  itf.Name = "ME-32";
  itf.SetCom(6);
  itf.SimStart();
  TSerialMultimeter& m = itf.Meter();
  EXPECT_EQ(m.SerialPort->AppliedLine().Baud, 600);
  EXPECT_EQ(peer.Receive(1, 50), "");  // asked for, not sent yet
  clock.AdvanceMs(400);
  FireDueMMTimers();
  EXPECT_EQ(peer.Receive(1), "D");
  Answer(peer, m, L14("DC", "1.500", "V"), 400);
  EXPECT_NEAR(m.ChannelValue(1), 1.5, 1e-12);
  clock.AdvanceMs(399);
  FireDueMMTimers();
  EXPECT_EQ(peer.Receive(1, 50), "");
  clock.AdvanceMs(1);
  FireDueMMTimers();
  EXPECT_EQ(peer.Receive(1), "D");
  itf.SimStop();
}

TEST_F(DmmTest, SilenceMarksTheMeterAndThenZeroesItsChannelsUntilTheNextTelegram) {
  TPtyPeer& peer = Peer(5);
  TDMMInterface itf;
  itf.SetCom(5);
  itf.SimStart();
  TSerialMultimeter& m = itf.Meter();
  peer.Receive(2);
  Answer(peer, m, L14("DC", "2.000", "V"));
  peer.Receive(1);
  Ticks(itf, 1800);  // the first period ends at 2 s: a telegram came in it
  EXPECT_EQ(Err(itf), 0);
  EXPECT_EQ(m.SilentTicks.load(), 0);
  Ticks(itf, 1950);  // 3.95 s: the silent period has not ended
  EXPECT_EQ(Err(itf), 0);
  Ticks(itf, 50);  // 4 s: one silent period
  EXPECT_EQ(Err(itf), 5.0L);
  EXPECT_EQ(Pin(itf, 0), 2.0L);
  EXPECT_EQ(peer.Receive(1), "D");  // asked again
  Ticks(itf, 2000);  // two silent periods
  EXPECT_EQ(Pin(itf, 0), 0);
  EXPECT_EQ(Err(itf), 5.0L);
  peer.Receive(1);
  Answer(peer, m, L14("DC", "3.000", "V"));
  EXPECT_EQ(Pin(itf, 0), 3.0L);
  EXPECT_EQ(Err(itf), 0);
  Ticks(itf, 2000);
  EXPECT_EQ(m.SilentTicks.load(), 0);
  EXPECT_FALSE(m.Received.load());  // the tick found it received and took it
  EXPECT_EQ(Err(itf), 0);
  itf.SimStop();
}

TEST_F(DmmTest, GdmReadsTheLastFrameOnItsOwnTickAndGoesOfflineAfterOneSecond) {
  TFakeLineBackend lines;
  TPtyPeer& peer = Peer(7);
  TDMMInterface itf;
  itf.SetModel(itf.ModelOfDevice("GDM 703"));
  itf.Name = "GDM 703";
  itf.SetCom(7);
  itf.SimStart();
  TSerialMultimeter& m = itf.Meter();
  ASSERT_TRUE(m.SerialPort->Connected());
  EXPECT_EQ(&itf.Comm(), m.SerialPort.get());
  EXPECT_TRUE(lines.Of(m.SerialPort->Handle()).Rts);
  EXPECT_FALSE(lines.Of(m.SerialPort->Handle()).Dtr);
  EXPECT_EQ(m.SerialPort->AppliedLine().Baud, 9600);
  // Two telegrams in one read: only the one between the last two STX counts.
  peer.Send("\x02" "DC 1.000 V    2.000 V  " "\x02" "DC 3.000 V    4.000 V  " "\x02");
  Ticks(itf, 50);
  EXPECT_EQ(m.DisplayText(), "3.000 V");
  EXPECT_TRUE(m.Online());
  EXPECT_EQ(Pin(itf, 0), 3.0L);
  EXPECT_EQ(Pin(itf, 1), 4.0L);
  EXPECT_EQ(Err(itf), 0);
  Ticks(itf, 950);  // the bytes came with the first 10 ms period
  EXPECT_EQ(Err(itf), 0);
  Ticks(itf, 50);
  EXPECT_EQ(Err(itf), 5.0L);  // a second without bytes
  EXPECT_EQ(Pin(itf, 0), 3.0L);  // values kept
  Ticks(itf, 10000);
  EXPECT_EQ(Pin(itf, 1), 4.0L);
  itf.SimStop();
  // The other GDM form drives the lines as the multimeters do.
  TDMMInterface dmm750;
  dmm750.SetModel(19);
  dmm750.SetCom(7);
  dmm750.SimStart();
  EXPECT_TRUE(lines.Of(dmm750.Meter().SerialPort->Handle()).Dtr);
  EXPECT_FALSE(lines.Of(dmm750.Meter().SerialPort->Handle()).Rts);
  dmm750.SimStop();
}

TEST_F(DmmTest, StreamingMetersParseOnTheirOwnLines) {
  TPtyPeer& peer = Peer(8);
  {
    TVC6x5 m;
    m.SetPort(8);
    peer.Send("DC  1 .2");
    gui.RunUntil([] { return false; }, 2000);  // what the line does meanwhile
    EXPECT_FALSE(m.Online());
    peer.Send("34 V\r\n");
    ASSERT_TRUE(gui.RunUntil([&] { return m.Online(); }));
    EXPECT_NEAR(m.ChannelValue(1), 1.234, 1e-12);
    EXPECT_EQ(m.Telegram, "");
    EXPECT_EQ(peer.Receive(1, 50), "");  // it streams: nothing asked
  }
  {
    TSartoriusWaage m;
    m.SetPort(8);
    EXPECT_EQ(peer.Receive(8), "\x1BP\r\n\x1BP\r\n");
    EXPECT_EQ(m.LongNames[0], "Wert");
    EXPECT_EQ(m.ShortNames[1], "RDY");
    Answer(peer, m, "-   12.500 g \r\n");
    EXPECT_EQ(m.ChannelValue(1), -12.5);
    EXPECT_EQ(m.ChannelValue(2), 5.0);
    EXPECT_EQ(peer.Receive(4), "\x1BP\r\n");
    m.StopTimers();
  }
  {
    TVC350 m(8);
    m.SetPort(8);
    EXPECT_EQ(peer.Receive(2), "\xE0\x0D");
    EXPECT_EQ(m.WatchdogTimer.Interval, 300u);
    m.StopTimers();
  }
}

TEST_F(DmmTest, ModelTablePinsAndTheDialogRows) {
  TDMMInterface itf;
  EXPECT_EQ(DMMModelTable().size(), 49u);
  EXPECT_EQ(itf.ModelOfDevice("VC 830"), 31);
  EXPECT_EQ(itf.ModelOfDevice("nothing"), 0);
  EXPECT_EQ(itf.MeterPort().PinCount(), 3);  // value, OL, ERR
  EXPECT_EQ(itf.MeterPort().Pin(1).Name, "OL");
  EXPECT_EQ(itf.MeterPort().Pin(2).Name, "ERR");
  EXPECT_EQ(itf.MeterPort().Pin(2).Description, "Error");
  itf.SetModel(1);
  EXPECT_EQ(itf.MeterPort().PinCount(), 6);
  EXPECT_EQ(itf.InputPinCount(), 6);
  itf.SetModel(0);
  EXPECT_EQ(itf.MeterPort().PinCount(), 3);
  EXPECT_EQ(itf.OutputCount, 0);
  // Only models whose decoder is there are offered; every text-line model is.
  for (const char* name : {"M 3610 D", "ME-42", "GDM 704", "VC 650", "VC 350 (neu)", "VC 675", "Protek 506", "LX 1108"})
    EXPECT_NE(std::find(itf.DeviceList.begin(), itf.DeviceList.end(), name), itf.DeviceList.end()) << name;

  ScriptedOptionsDialog dlg;
  itf.KonfigDlg = &dlg;
  itf.getKonfigData();
  EXPECT_EQ(dlg.RowCount(), 4) << "model, COM, the port beside it and the box that lists every pseudo-terminal";
  EXPECT_FALSE(dlg.PinButtonShown());
  EXPECT_EQ(dlg.Caption(), "Multimeter\r(COM)");
  dlg.RowNamed("Ger\xE4t").SetItemIndex(static_cast<int>(
      std::find(itf.SortedDevices.begin(), itf.SortedDevices.end(), "M 4660") - itf.SortedDevices.begin()));
  dlg.RowNamed("COM").SetItemIndex(4);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  itf.setKonfigData();
  itf.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(itf.Name, "M 4660");
  EXPECT_EQ(itf.ModelType, 1);
  EXPECT_EQ(itf.ComNumber, 4);
  EXPECT_EQ(itf.MeterPort().PinCount(), 6);

  // In a run or a compiled program the model stays.
  for (int mode = 0; mode < 2; ++mode) {
    ScriptedOptionsDialog d;
    itf.KonfigDlg = &d;
    (mode == 0 ? itf.SimRunning : itf.CompiledMode) = true;
    itf.getKonfigData();
    EXPECT_EQ(d.RowCount(), 3);
    EXPECT_EQ(d.RowAt(0).Name(), "COM");
    for (int i = 0; i < d.RowCount(); ++i) d.RowAt(i).WriteBack();
    itf.setKonfigData();
    EXPECT_EQ(itf.Name, "M 4660");
    EXPECT_EQ(itf.MeterPort().PinCount(), 6);
    itf.SimRunning = itf.CompiledMode = false;
    itf.KonfigDlg = nullptr;
    PinEditor().Clear();
  }
}

TEST_F(DmmTest, RecordsRoundTripAgainstTheirGoldenFilesAndTheNameDecides) {
  LanguageIndex = 1;
  TDMMInterface dmm;
  dmm.SetModel(dmm.ModelOfDevice("M 4660"));
  dmm.Name = "M 4660";
  dmm.SetCom(3);
  dmm.UpdatePorts();
  TSartoriusInterface sar;
  THygrotecInterface hyg;
  hyg.SetModel(18);
  hyg.Name = "Thermometer 8856";
  TTrumeter dpm;
  struct Item {
    TDMMInterface* itf;
    const char* file;
  };
  for (const Item& it : {Item{&dmm, "dmm_m4660.rec"}, Item{&sar, "dmm_sartorius.rec"}, Item{&hyg, "dmm_hygrotec.rec"},
                         Item{&dpm, "dmm_trumeter.rec"}}) {
    SCOPED_TRACE(it.file);
    const ByteBuffer rec = RecordOf(*it.itf);
    ExpectGoldenRecord(rec, it.file);
    auto back = FindInterfaceClass(it.itf->ClassName())();
    TReader r(rec);
    back->readFromStream(r);
    EXPECT_TRUE(r.AtEnd());
    auto& b = dynamic_cast<TDMMInterface&>(*back);
    EXPECT_EQ(b.Name, it.itf->Name);
    EXPECT_EQ(b.ComNumber, it.itf->ComNumber);
    EXPECT_EQ(b.MeterPort().PinCount(), it.itf->MeterPort().PinCount());
    const ByteBuffer again = RecordOf(b);
    ASSERT_EQ(again.size(), rec.size());
    for (std::size_t i = 0; i < rec.size(); ++i) ASSERT_EQ(again[i], rec[i]) << "at " << i;
  }
  // A stored type that disagrees with the name is ignored.
  ByteBuffer rec = RecordOf(dmm);
  TDMMInterface other;
  {
    TDMMInterface liar;
    liar.Name = "M 4660";
    liar.SetModel(0);
    liar.SetCom(3);
    liar.UpdatePorts();
    // Same name, type 0 stored and the pins of type 0.
    rec = RecordOf(liar);
  }
  TReader r(rec);
  other.readFromStream(r);
  EXPECT_EQ(other.ModelType, 1);
  EXPECT_EQ(other.MeterPort().PinCount(), 6);
  LanguageIndex = 0;
}

TEST_F(DmmTest, SettingsKeysAreTheSerialBasesAndLoadingThemLeavesTheLineFree) {
  Peer(4);
  TDMMInterface itf;
  itf.Name = "VC 650";
  itf.SetCom(4);
  TMemIniFile ini;
  itf.SaveSettings(ini, "1.DMM1");
  EXPECT_EQ(ini.ReadString("1.DMM1", "Name", ""), "VC 650");
  EXPECT_EQ(ini.ReadInteger("1.DMM1", "COM", 0), 4);
  TDMMInterface other;
  other.LoadSettings(ini, "1.DMM1");
  EXPECT_EQ(other.ComNumber, 4);
  EXPECT_EQ(other.Name, "M 3610 D");  // the model is not read back from the settings
  EXPECT_FALSE(other.Meter().SerialPort->Connected());  // held only while a run is on
  other.SimStart();
  EXPECT_TRUE(other.Meter().SerialPort->Connected());
  other.SimStop();
  EXPECT_FALSE(other.Meter().SerialPort->Connected());
}

// The meter and its siblings open their COM number once: a second open of the same device
// beside the decoder's is refused by the lock, and the run start said "busy - another program
// has the port open" while the readings arrived.
TEST_F(DmmTest, MetersOpenTheirComNumberOnceAndStartWithoutABusyNote) {
  TFakeLineBackend lines;
  TPtyPeer& peer = Peer(5);
  std::vector<devnotes::TNote> notes;
  TDMMInterface itf;
  itf.SetCom(5);
  {
    devnotes::TCollect collect;
    devnotes::TDeviceScope scope("DMM 1 (M 3610 D)");
    itf.SimStart();
    notes = collect.Notes();
  }
  EXPECT_TRUE(notes.empty()) << devnotes::Format(notes);
  TSerialMultimeter& m = itf.Meter();
  ASSERT_TRUE(m.SerialPort->Connected());
  EXPECT_EQ(peer.Receive(2), "DD");
  Answer(peer, m, L14("DC", "-123.4", "mV"));
  EXPECT_NEAR(static_cast<double>(Pin(itf, 0)), -0.1234, 1e-12) << "the readings arrive";
  EXPECT_EQ(Err(itf), 0);
  itf.SimStop();
  EXPECT_FALSE(m.SerialPort->Connected());

  // A second run takes the line again, without a note either.
  {
    devnotes::TCollect collect;
    itf.SimStart();
    notes = collect.Notes();
  }
  EXPECT_TRUE(notes.empty()) << devnotes::Format(notes);
  EXPECT_TRUE(itf.Meter().SerialPort->Connected());
  itf.SimStop();

  TSartoriusInterface sar;
  THygrotecInterface hyg;
  TTrumeter dpm;
  for (TDMMInterface* sibling : std::initializer_list<TDMMInterface*>{&sar, &hyg, &dpm}) {
    SCOPED_TRACE(sibling->Name);
    sibling->SetCom(5);
    {
      devnotes::TCollect collect;
      devnotes::TDeviceScope scope(sibling->Praefix() + " 1");
      sibling->SimStart();
      notes = collect.Notes();
    }
    EXPECT_TRUE(notes.empty()) << devnotes::Format(notes);
    EXPECT_TRUE(sibling->Meter().SerialPort->Connected());
    EXPECT_EQ(&sibling->Comm(), sibling->Meter().SerialPort.get());
    sibling->SimStop();
    EXPECT_FALSE(sibling->Meter().SerialPort->Connected()) << "the line is free again after the stop";
  }
}

// The meters that read on their own tick (the panel meter's blocks, the GDM's frames) keep
// their receive event off on the shared line too: a handler there took the tick's bytes into a
// telegram window, and the window's end set the reading to 0.
TEST_F(DmmTest, TickReadersKeepTheirBytesAndReadingsOnTheSharedLine) {
  struct Row {
    const char* device;
    std::function<std::unique_ptr<TDMMInterface>()> make;
    std::string bytes;
    Value value;
  };
  const Row rows[] = {
      {"DPM822", [] { return std::make_unique<TTrumeter>(); }, metersim::DPM('6', "0012", '?', 0), 1200000.0L},
      {"GDM 703",
       [] {
         auto itf = std::make_unique<TDMMInterface>();
         itf->SetModel(itf->ModelOfDevice("GDM 703"));
         return itf;
       },
       "\x02" "DC 1.500 V    2.000 V  " "\x02", 1.5L},
  };
  int com = 6;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.device);
    TPtyPeer& peer = Peer(com);
    std::unique_ptr<TDMMInterface> itf = r.make();
    itf->SetCom(com++);
    itf->SimStart();
    TSerialMultimeter& m = itf->Meter();
    ASSERT_TRUE(m.SerialPort->Connected());
    const int ran = gui.Ran();
    peer.Send(r.bytes);
    ASSERT_TRUE(gui.RunUntil([&] { return gui.Ran() > ran; })) << "the line's receive event reaches the GUI thread";
    EXPECT_FALSE(m.TelegramTimer.Enabled());
    EXPECT_EQ(peer.SlaveQueued(), static_cast<int>(r.bytes.size())) << "the bytes wait for the tick";
    Ticks(*itf, 300);
    EXPECT_EQ(Pin(*itf, 0), r.value);
    clock.AdvanceMs(200);
    FireDueMMTimers();
    EXPECT_EQ(Pin(*itf, 0), r.value) << "no telegram window ends on the reading";
    EXPECT_EQ(Err(*itf), 0);
    itf->SimStop();
  }
}

TEST_F(DmmTest, SubclassesNameTheirDevicesAndDecoders) {
  TSartoriusInterface sar;
  EXPECT_EQ(sar.Name, "Sartorius-Waage");
  EXPECT_EQ(sar.ModelOfDevice("anything"), 12);
  EXPECT_EQ(sar.MeterPort().Pin(0).Name, "Z");
  EXPECT_EQ(sar.MeterPort().Pin(1).Name, "RDY");
  EXPECT_EQ(sar.HelpContext, 18765);
  THygrotecInterface hyg;
  EXPECT_EQ(hyg.Name, "Hygrometer 8711");
  EXPECT_EQ(hyg.ModelOfDevice("Thermometer 8856"), 18);
  EXPECT_EQ(hyg.ModelOfDevice("unknown"), 10);
  EXPECT_EQ(hyg.DeviceList.size(), 9u);
  EXPECT_TRUE(hyg.ListedLast);
  EXPECT_EQ(hyg.MeterPort().PinCount(), 3);
  TTrumeter dpm;
  EXPECT_EQ(dpm.Name, "DPM822");
  EXPECT_EQ(dpm.ModelOfDevice("DPM821"), 25);
  EXPECT_EQ(dpm.MeterPort().Pin(dpm.MeterPort().PinCount() - 1).Name, "ERR");
  ScriptedOptionsDialog dlg;
  hyg.KonfigDlg = &dlg;
  hyg.getKonfigData();
  EXPECT_EQ(dlg.Caption(), "Hygrosens");
  hyg.KonfigDlg = nullptr;
  PinEditor().Clear();
}

}  // namespace

namespace {

// The timer thread parses while the step reads the values, the online flag and the display
// text: under ThreadSanitizer nothing may race.
class DmmThreads : public SerialTest {
 protected:
  QueuedCalls gui;
};

TEST_F(DmmThreads, TheWindowThreadParsesWhileTheStepReads) {
  TPtyPeer& peer = Peer(9);
  TDMMInterface itf;
  itf.SetCom(9);
  itf.Meter().TelegramTimer.SetInterval(2);  // many windows in little time
  itf.SimStart();
  TSerialMultimeter& m = itf.Meter();
  ASSERT_TRUE(m.SerialPort->Connected());
  ASSERT_EQ(peer.Receive(2), "DD");
  for (int round = 1; round <= 20; ++round) {
    peer.Send(L14("DC", std::to_string(round) + ".0", "V"));
    ASSERT_TRUE(gui.RunUntil([&] { return m.TelegramTimer.Enabled() || m.ChannelValue(1) == round; }))
        << "round " << round << " value " << m.ChannelValue(1) << " telegram " << m.Telegram;
    // The step reads while the window thread parses and publishes.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::string text;
    while (itf.MeterPort().GetInputValue(0) != round && std::chrono::steady_clock::now() < until) {
      (void)itf.MeterPort().GetInputValue(2);
      text = m.DisplayText();
    }
    EXPECT_EQ(itf.MeterPort().GetInputValue(0), round);
    EXPECT_EQ(peer.Receive(1), "D");
  }
  itf.SimStop();
}

}  // namespace
