// The COM control lines as digital inputs and outputs: lines driven and read on the fake line
// back end, old records, the settings dialog's reset, a COM that cannot be used, and a smoke
// test on a real serial port where the machine has one.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "HwFixture.h"
#include "SerialFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Schaltung.h"
#include "hardware/BT_Hardware.h"
#include "hardware/FakeLineBackend.h"
#include "hardware/Pin_edit.h"
#include "hardware/lines/IO_Com_D.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"

namespace {

// Remembers every line state it saw.
struct TLineRecorder : TLineDevice {
  void Lines(bool dtr, bool rts, bool brk) override { Seen.push_back({dtr, rts, brk}); }
  struct S {
    bool Dtr, Rts, Brk;
  };
  std::vector<S> Seen;
};

class ComDTest : public SerialTest {
 protected:
  TFakeLineBackend lines;
  TCOM_D d;
};

}  // namespace

TEST_F(ComDTest, OutputsDriveTheirLinesInputsFollowTheirs) {
  Peer(3);
  d.BaseAddress = 3;
  d.UpdatePorts();
  d.SimStart();
  const int fd = d.Handle().Fd();
  ASSERT_GE(fd, 0);
  EXPECT_EQ(d.OutputCount, 3);
  EXPECT_EQ(d.GetOutputName(0), "DTR");
  EXPECT_EQ(d.GetOutputName(2), "TXD");
  struct Case {
    Value dtr, rts, txd;
  };
  for (Case c : {Case{5, 0, 0}, Case{0, 5, 0}, Case{0, 0, 5}, Case{5, 5, 5}, Case{0, 0, 0}}) {
    Step(d, {c.dtr, c.rts, c.txd});
    const auto l = lines.Of(fd);
    EXPECT_EQ(l.Dtr, c.dtr > 2.5L);
    EXPECT_EQ(l.Rts, c.rts > 2.5L);
    EXPECT_EQ(l.Break, c.txd > 2.5L) << "TXD is held in the break state";
  }
  const std::pair<int, int> inputs[] = {{TIOCM_CTS, 0}, {TIOCM_DSR, 1}, {TIOCM_RNG, 2}, {TIOCM_CAR, 3}};
  for (auto [bit, pin] : inputs) {
    lines.SetInputs(fd, bit);
    d.MachEsJetzt();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(d.Port(1).Pin(k).Val, k == pin ? 5.0L : 0.0L) << bit << "/" << k;
  }
  d.SimStop();
  EXPECT_FALSE(d.Handle().IsOpen());
}

// A status that cannot be read reads as four low inputs, as a COM without a device does: not the
// levels the line last showed (a door contact frozen high). A line that is lost is said as before.
TEST_F(ComDTest, AStatusThatCannotBeReadReadsFourLowInputs) {
  auto peer = std::make_unique<TPtyPeer>();
  peer->MapCom(3);
  d.BaseAddress = 3;
  d.UpdatePorts();
  devnotes::BeginRun("Start:", "Run:");
  d.SimStart();
  const int fd = d.Handle().Fd();
  ASSERT_GE(fd, 0);
  const auto inputs = [&] {
    std::vector<Value> v;
    for (int k = 0; k < 4; ++k) v.push_back(d.Port(1).Pin(k).Val);
    return v;
  };
  const std::vector<Value> high(4, 5.0L), low(4, 0.0L);
  lines.SetInputs(fd, TIOCM_CTS | TIOCM_DSR | TIOCM_RNG | TIOCM_CAR);
  d.MachEsJetzt();
  ASSERT_EQ(inputs(), high);
  // The status read refused while the line stays open.
  lines.SetRefuse(true);
  d.MachEsJetzt();
  EXPECT_EQ(inputs(), low) << "a refused status read";
  lines.SetRefuse(false);
  d.MachEsJetzt();
  ASSERT_EQ(inputs(), high);
  // The line lost: the inputs read low from the step that finds it gone, and the loss is said.
  peer.reset();
  d.TimerTick();
  d.MachEsJetzt();
  EXPECT_FALSE(d.Handle().IsOpen());
  EXPECT_EQ(inputs(), low) << "a lost line";
  std::string notes;
  for (const auto& n : devnotes::RunNotes()) notes += n.Text + "\n";
  EXPECT_NE(notes.find("COM 3"), std::string::npos) << notes;
  d.SimStop();
  devnotes::EndRun();
}

TEST_F(ComDTest, OldRecordsTakeTheirComFromTheUartAddressAndGainTXD) {
  struct Case {
    int stored, com;
  };
  for (Case c : {Case{0x3F8, 1}, Case{0x2F8, 2}, Case{0x3E8, 3}, Case{0x2E8, 4}, Case{0x300, 0}, Case{5, 5}, Case{20, 0}}) {
    TCOM_D old;
    old.BaseAddress = static_cast<std::uint16_t>(c.stored);
    old.Port(0).Pins.pop_back();  // DTR and RTS only, as before TXD existed
    old.BuildPinList();
    const ByteBuffer rec = RecordOf(old);
    TCOM_D back;
    TReader r(rec);
    back.readFromStream(r);
    EXPECT_EQ(back.BaseAddress, c.com) << c.stored;
    ASSERT_EQ(back.Port(0).PinCount(), 3);
    EXPECT_EQ(back.Port(0).Pin(2).Name, "TXD");
    EXPECT_EQ(back.Port(0).Pin(2).Direction, 1) << "an output, like the TXD of a new object";
    EXPECT_EQ(back.OutputCount, 3);
    EXPECT_EQ(back.GetOutputName(2), "TXD");
  }
}

TEST_F(ComDTest, RecordSettingsAndTexts) {
  d.BaseAddress = 12;
  d.UpdatePorts();
  const ByteBuffer rec = RecordOf(d);
  ExpectGoldenRecord(rec, "com_d.rec");
  TCOM_D back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.BaseAddress, 12);
  EXPECT_EQ(RecordOf(back), rec);

  TMemIniFile ini;
  d.SaveSettings(ini, "S");
  EXPECT_EQ(ini.ReadInteger("S", "COM", -1), 12);
  EXPECT_EQ(ini.ReadString("S", "Name", ""), "COM-Port");
  ini.WriteInteger("S", "COM", 4);
  back.LoadSettings(ini, "S");
  EXPECT_EQ(back.Port(1).BaseAddress, 4);

  const char* out[] = {"COM-Ausg\xE4nge", "COM outputs", "Sorties COM"};
  const char* bibo[] = {"COM-Port\r(direkt)", "COM-Port\r(direct)", "Port COM\r(direct)"};
  for (int lang = 0; lang < 3; ++lang) {
    LanguageIndex = lang;
    TCOM_D t;
    EXPECT_EQ(t.Port(0).Name, out[lang]);
    EXPECT_EQ(t.BiboName(), bibo[lang]);
    EXPECT_EQ(t.Praefix(), "COMD");
  }
}

TEST_F(ComDTest, ConfirmedDialogOutsideARunOpensZeroesAndCloses) {
  Peer(2);
  TLineRecorder rec;
  lines.Attach(&rec);
  d.Port(0).Pin(0).SetValue(5);
  d.Port(0).Pin(2).SetValue(5);
  ScriptedOptionsDialog dlg;
  d.KonfigDlg = &dlg;
  d.getKonfigData();
  auto& com = dlg.RowNamed("COM");
  EXPECT_EQ(com.Items().size(), 100u);
  com.SetItemIndex(2);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  d.setKonfigData();
  d.KonfigDlg = nullptr;
  PinEditor().Clear();
  lines.Attach(nullptr);
  EXPECT_EQ(d.BaseAddress, 2);
  EXPECT_EQ(d.Port(0).Pin(0).Val, 0.0L);
  EXPECT_EQ(d.Port(0).Pin(2).Val, 0.0L);
  ASSERT_FALSE(rec.Seen.empty()) << "the device was opened and its lines set";
  EXPECT_FALSE(rec.Seen.back().Dtr);
  EXPECT_FALSE(rec.Seen.back().Rts);
  EXPECT_FALSE(rec.Seen.back().Brk);
  EXPECT_FALSE(d.Handle().IsOpen()) << "closed again outside a run";
}

TEST_F(ComDTest, AComThatCannotBeUsedIsReportedOnceAndTheRunGoesOn) {
  ui::ScopedScriptedUi ui;
  TPlatine main;
  TBTHardware& h = Place<TBTHardware>(main, 1000, 1000, TBTHardware::CreateForInterface("TCOM_D"));
  THwProbe& probe = Place<THwProbe>(main, 3000, 1000);
  // No device mapped, whatever an earlier test of this program mapped COM 7 to: a
  // pseudo-terminal that test freed may be another process's by now.
  TIniFile(files::SettingsDir() + "Devices.ini").DeleteKey("COM", "COM7");
  h.Interface()->BaseAddress = 7;
  h.Interface()->UpdatePorts();
  for (int run = 1; run <= 2; ++run) {
    main.SimStart();
    for (int i = 0; i < 3; ++i) main.Step();
    main.SimStop();
    EXPECT_EQ(probe.Steps, 3 * run);
    ASSERT_EQ(ui.Boxes.size(), static_cast<std::size_t>(run));
    EXPECT_NE(ui.Boxes.back().Text.find("COM 7"), std::string::npos) << ui.Boxes.back().Text;
  }
  // A pty opens but has no modem lines: the real back end cannot read them.
  TCOM_D pty;
  Peer(8);
  lines.SetRefuse(true);
  pty.BaseAddress = 8;
  pty.UpdatePorts();
  EXPECT_THROW(pty.SimStart(), std::runtime_error);
  pty.SimStop();
  lines.SetRefuse(false);
  EXPECT_FALSE(pty.Handle().IsOpen());
}

// The real back end on the first serial port of the machine whose lines can be read.
TEST_F(ComDTest, RealSerialPortSmoke) {
  // It switches the lines of a real port of this machine: only when asked for.
  if (!std::getenv("KEL_REAL_SERIAL")) GTEST_SKIP() << "KEL_REAL_SERIAL=1 tries the machine's own serial ports";
  std::string found;
  for (int i = 0; i < 32 && found.empty(); ++i) {
    const std::string path = "/dev/ttyS" + std::to_string(i);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    int bits = 0;
    if (ioctl(fd, TIOCMGET, &bits) == 0) found = path;
    ::close(fd);
  }
  if (found.empty()) GTEST_SKIP() << "no serial port whose modem lines can be read";
  serial::SetLineBackend(nullptr);  // the real ioctls
  {
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    ini.WriteString("COM", "COM1", found);
  }
  TCOM_D real;
  real.BaseAddress = 1;
  real.UpdatePorts();
  real.SimStart();
  Step(real, {5, 5, 0});
  Step(real, {0, 0, 0});
  real.SimStop();
  serial::SetLineBackend(&lines);
}
