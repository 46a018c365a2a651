// The digital, multifunction and measuring boards on device controls (meM-PIO, USB-PIO,
// PC16/PC20, AD-USB 3 and 4, LabJack U12) with the fake control plug-in: a machine without the
// control, records, dialogs, the run cycles, and controls that fail.
#include <gtest/gtest.h>

#include <algorithm>

#include <set>

#include "ControlsFixture.h"
#include "core/MainFlags.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Schaltung.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DeviceDialogs.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/controls/AdUsb.h"
#include "hardware/controls/BmcPc20.h"
#include "hardware/controls/BmcPio.h"
#include "hardware/controls/LabJackU12.h"
#include "platform/IniFile.h"

namespace {

// Shared setup for the boards. Waits do not sleep, and language 1 gives the English port names
// that the tests compare. The destructor puts the wait flag back and clears CompiledMode, which
// one test switches on, so that a later test does not inherit it.
class BoardsTest : public ControlsTest {
 protected:
  BoardsTest() {
    noSleep_ = WaitNoSleep;
    WaitNoSleep = true;
    LanguageIndex = 1;
  }
  ~BoardsTest() override {
    WaitNoSleep = noSleep_;
    ::CompiledMode = false;
  }
  // The plug-in installed and loaded, so that the test can script it before the board asks.
  FakeVendorLib Lib(const ctl::TControlClass& cls) {
    // Runs once per plug-in and test. The control made here takes the first number in the call
    // log, so the board's own control then appears as "c2".
    if (!installed_.count(cls.Plugin)) {
      Install(cls.Plugin);
      ctl::Create(cls);  // loads it; this control is gone again at once
      installed_.insert(cls.Plugin);
    }
    return FakeVendorLib(cls.Plugin);
  }
  // The calls after the board's control was made, the creation and settings left out.
  static Calls Without(const Calls& calls, const std::vector<std::string>& prefixes) {
    // A prefix match decides what is dropped, and the order of the remaining calls is kept, so
    // callers can compare whole sequences.
    Calls out;
    for (const std::string& s : calls) {
      bool drop = s.rfind("create", 0) == 0 || s.rfind("destroy", 0) == 0;
      for (const std::string& p : prefixes) drop = drop || s.rfind(p, 0) == 0;
      if (!drop) out.push_back(s);
    }
    return out;
  }

 private:
  bool noSleep_ = false;
  std::set<std::string> installed_;
};

// Checks a device's record three ways: against the golden file, by loading it into a new T and
// saving again, and by loading shortened copies, each of which must throw StreamError. T needs a
// default constructor.
template <class T>
void RoundTrip(T& itf, const std::string& golden) {
  // As the settings dialog's OK leaves a device.
  itf.UpdatePorts();
  itf.BuildPinList();
  const ByteBuffer rec = RecordOf(itf);
  ExpectGoldenRecord(rec, golden);
  T back;
  TReader r(rec);
  back.readFromStream(r);
  const ByteBuffer again = RecordOf(back);
  EXPECT_EQ(again.size(), rec.size()) << golden;
  // The loop stops at the shorter length, so records of different size are not read past their
  // end, and only the first difference is reported.
  for (std::size_t i = 0; i < rec.size() && i < again.size(); ++i)
    if (again[i] != rec[i]) {
      ADD_FAILURE() << golden << ": differs at " << i;
      break;
    }
  // The step of size / 16 + 1 gives at most 16 cuts and is never zero, even for a tiny record. 100
  // bytes give a step of 7 and cuts at 0, 7, up to 98. The full length is not among them.
  for (std::size_t n = 0; n < rec.size(); n += rec.size() / 16 + 1) {
    T cut;
    TReader rc(rec.data(), n);
    EXPECT_THROW(cut.readFromStream(rc), StreamError) << golden << " cut at " << n;
  }
}

// Saves the whole component, not just its interface as RecordOf does, so the bytes can be placed
// in a board's stream.
ByteBuffer ComponentRecord(TBTHardware& h) {
  ByteBuffer b;
  TWriter w(b);
  h.writeToStream(w);
  return b;
}

const char* const kClasses[] = {"TBMCMEMPIO", "TBMCUSBPIO", "TBMC_PC20", "TVoltcraft_AD_USB4", "TVoltcraft_AD_USB3", "TLabJack_U12"};

}  // namespace

// ---- a machine without the control; records --------------------------------------------------

TEST_F(BoardsTest, WithoutTheControlEveryBoardOnlyWarnsLoadsSavesAndRunsIdle) {
  ScriptedOptionsDialog device;
  // Device dialogs opened while this object lives go to the scripted dialog, which lets the test
  // count and answer them.
  ScopedDeviceDialogs forward{device};
  for (const char* cls : kClasses) {
    auto h = TBTHardware::CreateForInterface(cls);
    ASSERT_TRUE(h) << cls;
    TIOInterface& itf = *h->Interface();
    EXPECT_TRUE(itf.ListedLast == (std::string(cls) != "TLabJack_U12")) << cls;
    itf.BaseAddress = 0x21;
    itf.UpdatePorts();
    // Taken before the dialog, as the reference for both the cancelled settings and the reloaded
    // board.
    const ByteBuffer before = ComponentRecord(*h);
    ui.Boxes.clear();
    // The PC16/PC20 and the U12 warn and then open their settings all the same, so that a
    // project is set up without the device; the others stop at the warning.
    const bool opens = std::string(cls) == "TBMC_PC20" || std::string(cls) == "TLabJack_U12";
    // The dialog object is shared by all classes in the loop, so only the increase of its counter
    // belongs to this one.
    const int shown = device.ShowCount();
    device.OnShow = [](ScriptedOptionsDialog&) { return mrCancel; };
    EXPECT_NE(h->Eigenschaften(), mrOK) << cls;
    EXPECT_EQ(device.ShowCount() - shown, opens ? 1 : 0) << cls;
    device.OnShow = nullptr;
    EXPECT_EQ(Boxes(), Calls{itf.Name + ": " + DriverMissingText()}) << cls;
    EXPECT_EQ(ComponentRecord(*h), before) << cls;

    // Loaded into a board and saved again: the same bytes.
    ByteBuffer section;
    // Builds by hand what the board reads: the integer 1, the class name, the component's bytes
    // and a closing false. The order matters, since the reader takes them one after the other.
    TWriter w(section);
    w.Integer(1);
    w.String("TBTHardware");
    section.insert(section.end(), before.begin(), before.end());
    TWriter(section).Boolean(false);
    TPlatine board;
    TReader r(section);
    board.readFromStream(r, 44, false);
    auto* back = dynamic_cast<TBTHardware*>(board.Object(0));
    ASSERT_TRUE(back && back->Interface()) << cls;
    EXPECT_EQ(back->Interface()->ClassName(), std::string(cls));
    EXPECT_EQ(ComponentRecord(*back), before) << cls;

    ui.Boxes.clear();
    h->HardwareInterface()->SimPrepare();
    h->SimStart();
    for (int i = 0; i < 3; ++i) {
      // 150 ms is longer than the U12's 100 ms transfer interval, so each step would be due for a
      // transfer.
      clock.AdvanceMs(150);
      h->Calculate();
    }
    h->SimStop();
    EXPECT_EQ(Boxes(), Calls{}) << cls << ": a run without the control reports nothing";
    EXPECT_FALSE(h->DeviceFailed()) << cls;
  }
}

TEST_F(BoardsTest, RecordsRoundTripByteExactAgainstOurWriter) {
  TBMCMEMPIO pio;
  pio.BaseAddress = 0x21;
  // Mode bits 0x10, 0x08, 0x02 and 0x01 make A, C high, B and C low inputs, so 0x9B has all four
  // groups as inputs.
  pio.Mode = 0x9B;
  pio.UpdatePorts();
  RoundTrip(pio, "controls_mempio.rec");
  TBMCUSBPIO usbPio;
  RoundTrip(usbPio, "controls_usbpio.rec");
  TBMC_PC20 pc20;
  pc20.BaseAddress = 12;
  pc20.RangeCode = 2;
  pc20.Group(1).SetInputPort(false);
  pc20.BuildPinList();
  RoundTrip(pc20, "controls_pc20.rec");
  TVoltcraft_AD_USB4 usb4;
  usb4.BaseAddress = 126;
  RoundTrip(usb4, "controls_adusb4.rec");
  TVoltcraft_AD_USB3 usb3;
  usb3.BaseAddress = 3;
  RoundTrip(usb3, "controls_adusb3.rec");
  TLabJack_U12 u12;
  u12.BaseAddress = 7;
  // The same state that the pin dialog leaves for a differential pair at +/- 4 V: mode 1, range 3
  // and matching limits.
  TPin& ai2 = u12.AIn().Pin(2);
  ai2.Option1 = 1;
  ai2.Option2 = 3;
  ai2.Max = 4;
  ai2.Min = -4;
  RoundTrip(u12, "controls_u12.rec");

  // What a record positions is checked: a PC20 range code beyond its four texts is refused.
  ByteBuffer bad;
  {
    TWriter w(bad);
    // The qualified call writes the base class part alone. The range code 4 follows, one past the
    // last valid code 3, and then four directions, so the record is complete and the code is its
    // only flaw.
    pc20.TIOInterface::writeToStream(w);
    w.Integer(4);
    for (int i = 0; i < 4; ++i) w.Boolean(true);
  }
  TBMC_PC20 refused;
  TReader r(bad);
  EXPECT_THROW(refused.readFromStream(r), StreamError);
}

// ---- meM-PIO ------------------------------------------------------------------------------------

TEST_F(BoardsTest, MemPioDirectionsFollowTheDialogAtOnceAndCancelRestoresThem) {
  TBMCMEMPIO fresh;
  // 0x8A is 0x80 + 0x08 + 0x02: B and C high are inputs, 8 + 4 = 12 pins, while A and C low are
  // the 12 outputs.
  EXPECT_EQ(fresh.Mode, 0x8A);
  EXPECT_EQ(fresh.InputPinCount(), 12);
  EXPECT_EQ(fresh.OutputCount, 12);

  [[maybe_unused]] FakeVendorLib lib = Lib(bmcpio::kMeMPIO);  // installed while the dialog runs
  ScriptedOptionsDialog device;
  ScopedDeviceDialogs forward{device};
  auto h = TBTHardware::CreateForInterface("TBMCMEMPIO");
  auto& pio = static_cast<TBMCMEMPIO&>(*h->Interface());
  std::string shownWhileOpen;
  // The handler looks at the pin editor while the dialog is still open. This shows that the port
  // is renamed on the change of the row, not on OK.
  device.OnShow = [&](ScriptedOptionsDialog& d) {
    d.RowNamed("Port A").SetItemIndex(0);  // input
    shownWhileOpen = PinEditor().Portliste().at(0)->Name;
    return mrCancel;
  };
  EXPECT_EQ(h->Eigenschaften(), mrCancel);
  EXPECT_EQ(shownWhileOpen, "Port A as input");
  EXPECT_EQ(pio.Port(0).Name, "Port A as output");
  EXPECT_EQ(pio.Mode, 0x8A);
  EXPECT_FALSE(pio.Port(0).InputPort);

  device.OnShow = [&](ScriptedOptionsDialog& d) {
    d.RowNamed("Port A").SetItemIndex(0);
    d.RowNamed("Port CH").SetItemIndex(1);  // output
    d.RowNamed(Translate("Ger\xE4t") + " [hex]").SetText("2A");
    return mrOK;
  };
  EXPECT_EQ(h->Eigenschaften(), mrOK);
  // Starting from 0x8A, A as input adds 0x10 and C high as output removes 0x08, which leaves 0x92.
  EXPECT_EQ(pio.Mode, 0x80 | 0x10 | 0x02);
  EXPECT_EQ(pio.BaseAddress, 0x2A);
  EXPECT_EQ(pio.Port(3).Name, "Port C as output (Bit 4..7)");
  EXPECT_EQ(h->InputCount(), 8) << "C0..C7 drive the module";

  // A compiled program: only the device row, and the mode stays.
  ::CompiledMode = true;
  device.OnShow = [&](ScriptedOptionsDialog& d) {
    // The device row is read as hexadecimal, so the four digits give address 3.
    d.RowAt(0).SetText("0003");
    return mrOK;
  };
  EXPECT_EQ(h->Eigenschaften(), mrOK);
  ASSERT_EQ(device.Last().Rows.size(), 1u);
  EXPECT_EQ(pio.BaseAddress, 3);
  EXPECT_EQ(pio.Mode, 0x92);
}

TEST_F(BoardsTest, MemPioWritesPortCAsOneByteOnChange) {
  FakeVendorLib lib = Lib(bmcpio::kMeMPIO);
  TBMCMEMPIO pio;
  pio.BaseAddress = 1;
  pio.SimStart();
  // Run start: directions of every group from the mode, then the card number.
  const Calls start = Without(lib.Calls(), {"c2 put 9", "c2 put 3 I4:0"});
  // In the direction calls 5 to 8, 1 means output and 0 input. Mode 0x8A gives 1, 0, 1, 0 for A,
  // B, C low and C high.
  EXPECT_EQ(start, (Calls{"c2 put 3 I4:1", "c2 put 5 I4:1", "c2 put 6 I4:0", "c2 put 7 I4:1", "c2 put 8 I4:0"}));
  lib.Set("get.17.3", "I4:0xF0");  // C4..C7 high as read
  struct Row {
    const char* what;
    std::vector<int> lowHigh;  // C0..C3 pins set high
    std::vector<int> highHigh;  // C4..C7 pins (0..3) set high
    bool highAsInput;
    Calls written;  // port 3 writes of this step
  } rows[] = {
      {"C0, C2 and C7 high", {0, 2}, {3}, false, {"c2 put 14 I2:3 I4:133"}},
      {"the same state again", {0, 2}, {3}, false, {}},
      {"C high an input: the low nibble alone", {1}, {}, true, {"c2 put 14 I2:3 I4:2"}},
      {"unchanged", {1}, {}, true, {}},
  };
  // The rows build on each other: the second and fourth repeat the state before them and expect no
  // write. C0, C2 and C7 make 0x01 + 0x04 + 0x80 = 133. With C high as input, C1 alone gives 2.
  for (const Row& r : rows) {
    // The board starts with C high as input, so the first row already has to switch it.
    // UpdatePorts must follow the change of Mode for the groups to take the new direction.
    if (r.highAsInput != pio.Group(3).InputPort) {
      pio.Mode = static_cast<std::uint8_t>(r.highAsInput ? pio.Mode | 0x08 : pio.Mode & ~0x08);
      pio.UpdatePorts();
    }
    // Pins keep their values between steps, so they are cleared before the row's pins are set.
    for (int i = 0; i < 4; ++i) pio.Group(2).Pin(i).SetValue(0);
    for (int i : r.lowHigh) pio.Group(2).Pin(i).SetValue(5);
    // As an input the high group is left alone here; its expected 0xF must come from the 0xF0 that
    // the control returns.
    if (!r.highAsInput) {
      for (int i = 0; i < 4; ++i) pio.Group(3).Pin(i).SetValue(0);
      for (int i : r.highHigh) pio.Group(3).Pin(i).SetValue(5);
    }
    lib.Clear();
    pio.MachEsJetzt();
    EXPECT_EQ(lib.Calls("c2 put 14 I2:3"), r.written) << r.what;
    if (r.highAsInput) {
      EXPECT_EQ(pio.Group(3).PinsToWord(), 0xF) << r.what;
    }
  }
  // Device number 0: nothing is transferred, not even the refresh.
  pio.SimStop();
  pio.BaseAddress = 0;
  pio.SimStart();
  // Cleared after the start, so the check covers the step alone, with 100 ms passed to make a
  // refresh due.
  lib.Clear();
  clock.AdvanceMs(100);
  pio.MachEsJetzt();
  EXPECT_EQ(lib.Calls(), Calls{});
}

// ---- PC16/PC20 ----------------------------------------------------------------------------------

TEST_F(BoardsTest, Pc20GroupsDeviceNumberAndRange) {
  // The 48 inputs are 16 analog channels and four digital groups of 8; the 2 outputs are analog.
  // Turning one group round moves 8 pins, which gives the 10 and 40 expected below.
  TBMC_PC20 fresh;
  EXPECT_EQ(fresh.OutputCount, 2);
  EXPECT_EQ(fresh.InputPinCount(), 48);

  clock.Tick = 100;  // the ports' 0.1 ms waits pass
  FakeVendorLib lib = Lib(pc20::kPC20);
  ScriptedOptionsDialog device;
  ScopedDeviceDialogs forward{device};
  auto h = TBTHardware::CreateForInterface("TBMC_PC20");
  auto& pc = static_cast<TBMC_PC20&>(*h->Interface());
  std::string deviceRow;
  device.OnShow = [&](ScriptedOptionsDialog& d) {
    d.RowNamed("Digital [09..16]").SetItemIndex(1);
    ScriptedRow& range = d.RowNamed(Translate("Bereich") + " [Jumper]");
    // Picks the range by its text, which starts with a blank, and so tests that this text leads to
    // range code 1.
    for (int i = 0; i < static_cast<int>(range.Items().size()); ++i)
      if (range.Items()[static_cast<std::size_t>(i)] == " 5 V") range.SetItemIndex(i);
    d.RowNamed(Translate("Ger\xE4t")).SetText("12");
    return mrOK;
  };
  EXPECT_EQ(h->Eigenschaften(), mrOK);
  EXPECT_EQ(pc.OutputCount, 10);
  EXPECT_EQ(pc.InputPinCount(), 40);
  EXPECT_EQ(pc.RangeCode, 1);
  device.OnShow = [&](ScriptedOptionsDialog& d) {
    deviceRow = d.RowNamed(Translate("Ger\xE4t")).Text();
    return mrCancel;
  };
  h->Eigenschaften();
  EXPECT_EQ(deviceRow, "12");
  TMemIniFile ini;
  pc.SaveSettings(ini, "HW");
  // The dialog shows the device number in decimal, but the settings store it as four hexadecimal
  // digits: 12 becomes 000C.
  EXPECT_EQ(ini.ReadString("HW", "Basisadresse", ""), "000C");

  // Run start tells the card its number, range and directions; every step moves everything.
  lib.Clear();
  pc.SimStart();
  const Calls start = Without(lib.Calls(), {});
  // Device number and range go out before the four directions. Only the second group has a 1,
  // because it was made an output.
  EXPECT_EQ(start, (Calls{"c2 put 2 I4:12", "c2 put 10 I4:1", "c2 put 6 I4:0", "c2 put 7 I4:1", "c2 put 8 I4:0", "c2 put 9 I4:0"}));
  lib.Set("get.5.17", "I4:1");
  pc.Port(1).Pin(1).SetValue(7.5L);
  pc.Group(1).Pin(0).SetValue(5);
  lib.Clear();
  pc.MachEsJetzt();
  // One step reads all 16 analog inputs, writes both analog outputs and writes the 8 lines of the
  // single output group.
  EXPECT_EQ(lib.Calls("c2 get 3").size(), 16u);
  EXPECT_EQ(lib.Calls("c2 put 4"), (Calls{"c2 put 4 I2:1 R8:0", "c2 put 4 I2:2 R8:7.5"}));
  EXPECT_EQ(lib.Calls("c2 put 5").size(), 8u);
  EXPECT_EQ(lib.Calls("c2 put 5 I2:9"), Calls{"c2 put 5 I2:9 I4:1"});
  EXPECT_EQ(pc.Group(2).Pin(0).GetValue(), 5) << "line 17 read high";
  pc.SimStop();

  // Device number 0: the card stays out of the run.
  pc.BaseAddress = 0;
  // Cleared before the start, so that start, step and stop together must leave the log empty.
  lib.Clear();
  pc.SimStart();
  pc.MachEsJetzt();
  pc.SimStop();
  EXPECT_EQ(lib.Calls(), Calls{});
}

// ---- AD-USB 3 and 4 -----------------------------------------------------------------------------

TEST_F(BoardsTest, AdUsbServesOnePortPerStepInTurn) {
  clock.Tick = 1000;  // every 3 ms wait passes after a few reads
  // The two devices share one sequence and differ in their call numbers and in how they close:
  // only the AD-USB 3 makes a call at the stop.
  struct Row {
    const char* cls;
    const ctl::TControlClass& control;
    const char* analog;   // get/put DISPID
    const char* digital;
    Calls stop;
  } rows[] = {{"TVoltcraft_AD_USB4", adusb::kAdUsb4, "10", "8", {}},
              {"TVoltcraft_AD_USB3", adusb::kAdUsb3, "13", "14", {"call 12"}}};
  for (const Row& r : rows) {
    FakeVendorLib lib = Lib(r.control);
    auto itf = FindInterfaceClass(r.cls)();
    auto& usb = static_cast<TVoltcraftAdUsb&>(*itf);

    // The device row: 0..126, stored as four hexadecimal digits.
    ScriptedOptionsDialog device;
    ScopedDeviceDialogs forward{device};
    usb.KonfigDlg = &device;
    usb.getKonfigData();
    ScriptedRow& row = device.RowNamed(Translate("Ger\xE4t") + " #");
    EXPECT_EQ(row.Maximum, 126);
    EXPECT_EQ(row.Minimum, 0);
    // The device lets go of the dialog, which is local to this pass of the loop.
    usb.KonfigDlg = nullptr;
    usb.PendingAddress = 126;
    usb.setKonfigData();
    TMemIniFile ini;
    usb.SaveSettings(ini, "HW");
    EXPECT_EQ(ini.ReadString("HW", "Device", ""), "007E") << r.cls;

    usb.BaseAddress = 5;
    lib.Reset();
    lib.Set("get." + std::string(r.digital), "I2:0x1A5");
    usb.SimStart();
    usb.Port(3).Pin(1).SetValue(5);
    // Four steps serve the four ports once: eight analog reads, two analog writes, the digital
    // read, the digital write. Pin 1 alone is high, so the last one writes 2.
    for (int step = 0; step < 4; ++step) usb.MachEsJetzt();
    Calls got;
    // Cuts the control's number off each entry, so the comparison does not depend on how many
    // controls were made before.
    for (const std::string& s : Without(lib.Calls(), {})) got.push_back(s.substr(s.find(' ') + 1));
    const std::string a = r.analog, d = r.digital;
    Calls want{"call 1 I2:5"};
    for (int n = 0; n < 8; ++n) want.push_back("get " + a + " I2:5 I2:" + std::to_string(n));
    want.push_back("put " + a + " I2:5 I2:0 R8:0");
    want.push_back("put " + a + " I2:5 I2:1 R8:0");
    want.push_back("get " + d + " I2:5");
    want.push_back("put " + d + " I2:5 I2:2");
    EXPECT_EQ(got, want) << r.cls;
    // The control returned 0x1A5, and the port with its eight pins keeps the low byte.
    EXPECT_EQ(usb.Port(2).PinsToWord(), 0xA5) << r.cls;

    lib.Clear();
    // Stopped twice on purpose: the second stop must not close the device again.
    usb.SimStop();
    usb.SimStop();
    got.clear();
    for (const std::string& s : lib.Calls()) got.push_back(s.substr(s.find(' ') + 1));
    EXPECT_EQ(got, r.stop) << r.cls << ": closed once";

    // A device that does not open stays out of the run.
    lib.Set("call.1", "BOOL:0");
    usb.SimStart();
    lib.Clear();
    usb.MachEsJetzt();
    usb.SimStop();
    EXPECT_EQ(lib.Calls(), Calls{}) << r.cls;
  }
}

// ---- LabJack U12 --------------------------------------------------------------------------------

TEST_F(BoardsTest, U12TransfersEveryHundredMillisecondsWithItsPairsAndLines) {
  FakeVendorLib lib = Lib(u12::kLjackuwx);
  TLabJack_U12 lj;
  lj.BaseAddress = 9;

  // AI2 differential at +/- 4 V through the device's own pin dialog.
  ScriptedOptionsDialog pinDialog;
  {
    ScopedDeviceDialogs forward{pinDialog};
    pinDialog.OnShow = [](ScriptedOptionsDialog& d) {
      d.RowNamed("Mode").SetItemIndex(1);
      d.RowNamed(Translate("Bereich")).SetItemIndex(3);
      return mrOK;
    };
    TPinEdit& editor = PinEditor();
    // The editor gets a pointer to the device's own port, so it is cleared before the block ends.
    editor.SetPortliste({&lj.AIn()});
    editor.PinSelected(2);
    lj.EditPin(editor);
    editor.Clear();
  }
  EXPECT_EQ(pinDialog.Last().Caption, "Analogue IN2");
  const TPin& ai2 = lj.AIn().Pin(2);
  EXPECT_EQ(ai2.Option1, 1);
  EXPECT_EQ(ai2.Option2, 3);
  EXPECT_EQ(ai2.Max, 4);
  EXPECT_EQ(ai2.Min, -4);

  // The four values answer the four packing calls in turn: 100, 200 and 300 stand for the channel
  // lists, 4000 for the gain list. The transfer below must hand each of them on in its place.
  lib.Set("call.2", "I4:100;I4:200;I4:300;I4:4000");
  lj.SimStart();
  // Channels 0 to 7 are the single inputs and 8 to 11 the pairs. AI2 with AI3 is channel 9, second
  // in the third list, so its code 3 is second in the gain list.
  EXPECT_EQ(lib.Calls("c2 call 2"), (Calls{"c2 call 2 I4:0 I4:1 I4:2 I4:3", "c2 call 2 I4:4 I4:5 I4:6 I4:7",
                                          "c2 call 2 I4:8 I4:9 I4:10 I4:11", "c2 call 2 I4:0 I4:3 I4:0 I4:0"}))
      << "the gain list holds code 3 for the second pair";

  // Inputs of the circuit: DIO1 high (IO1 an input), DD0 high, IO2 and DO15 high, /RES high, LED
  // high, AO0 at 7.
  lj.Port(TLabJack_U12::kIODir).Pin(1).SetValue(5);
  lj.Port(TLabJack_U12::kDDir).Pin(0).SetValue(5);
  lj.Port(TLabJack_U12::kIOOut).Pin(2).SetValue(5);
  lj.Port(TLabJack_U12::kDOut).Pin(15).SetValue(5);
  lj.Port(TLabJack_U12::kControl).Pin(0).SetValue(5);
  lj.Port(TLabJack_U12::kControl).Pin(1).SetValue(5);
  lj.Port(TLabJack_U12::kAOut).Pin(0).SetValue(7);
  lj.Port(TLabJack_U12::kAOut).Pin(1).SetValue(1.5L);
  lib.Set("ref.6.5", "I4:0x8001");
  lib.Set("ref.6.6", "I4:0x9");
  lib.Set("ref.6.9", "R8:42");
  // The three values answer the three analog calls in turn, as the second channel of each: AI1,
  // AI5 and the pair AI2/AI3. The next line does the same for the third channel, so AI2 first
  // reads 0.5 on its own.
  lib.Set("ref.1.12", "R4:1;R4:2;R4:-3.5");
  lib.Set("ref.1.13", "R4:0.5;R4:0;R4:0");

  // Steps 30 ms apart: the fourth step is the first more than 100 ms after the start.
  std::vector<int> transferred;
  // The transfer is due once more than 100 ms have passed since the last one. Step 4 comes at 120
  // ms; step 7 is only 90 ms after it, so step 8 is the next.
  for (int step = 1; step <= 8; ++step) {
    clock.AdvanceMs(30);
    lib.Clear();
    lj.MachEsJetzt();
    if (!lib.Calls("c2 call 6").empty()) transferred.push_back(step);
    if (step == 4) {
      // A high direction pin clears its bit: 65535 - 1 = 65534 and 15 - 2 = 13. DO15 is 32768 and
      // IO2 is 4. The 7 at AO0 is limited to 5, and /RES high means no counter reset. The third
      // analog call alone carries the gains.
      EXPECT_EQ(lib.Calls(), (Calls{"c2 call 6 &I4:9 I4:0 I4:65534 I4:13 &I4:32768 &I4:4 I4:1 I4:0 &R8:0 R4:5 R4:1.5",
                                    "c2 call 1 &I4:9 I4:0 &I4:0 I4:0 I4:1 I4:4 I4:100 I4:0 I4:0 &I4:0 &R4:0 &R4:0 &R4:0 &R4:0",
                                    "c2 call 1 &I4:9 I4:0 &I4:0 I4:0 I4:1 I4:4 I4:200 I4:0 I4:0 &I4:0 &R4:0 &R4:0 &R4:0 &R4:0",
                                    "c2 call 1 &I4:9 I4:0 &I4:0 I4:0 I4:1 I4:4 I4:300 I4:4000 I4:0 &I4:0 &R4:0 &R4:0 &R4:0 &R4:0"}));
      const TIOPort& ain = lj.AIn();
      EXPECT_EQ(ain.Pin(1).GetValue(), 1.0L);
      EXPECT_EQ(ain.Pin(5).GetValue(), 2.0L);
      EXPECT_EQ(ain.Pin(2).GetValue(), -3.5L) << "the pair's differential reading";
      // Both pins of a pair show the same differential value; for AI2 it replaces the single
      // reading of 0.5.
      EXPECT_EQ(ain.Pin(3).GetValue(), -3.5L);
      EXPECT_EQ(lj.Port(TLabJack_U12::kCounter).Pin(0).GetValue(), 42);
      EXPECT_EQ(lj.Port(TLabJack_U12::kIOIn).PinsToWord(), 0x9);
      EXPECT_EQ(lj.Port(TLabJack_U12::kDIn).PinsToWord(), 0x8001);
    }
  }
  EXPECT_EQ(transferred, (std::vector<int>{4, 8}));
  // What comes back by reference keeps its type, or the call fails.
  lib.Set("ref.6.9", "I4:42");
  clock.AdvanceMs(150);
  ui.Boxes.clear();
  EXPECT_NO_THROW(lj.MachEsJetzt()) << "dropped, told once";
  EXPECT_EQ(ui.Boxes.size(), 1u);
  lj.SimStop();

  // A project saved with an odd analogue pin editable loads it not editable.
  lj.AIn().Pin(3).Editable = true;
  lj.AIn().Pin(3).Max = 3;
  const ByteBuffer rec = RecordOf(lj);
  TLabJack_U12 back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_FALSE(back.AIn().Pin(3).Editable);
  // The test sets only Max on this pin, so the -3 shows that loading derives the lower limit from
  // the upper one.
  EXPECT_EQ(back.AIn().Pin(3).Min, -3);
  EXPECT_TRUE(back.AIn().Pin(2).Editable);
}

// ---- controls that fail -------------------------------------------------------------------------

TEST_F(BoardsTest, AControlThatFailsIsReportedOnceAndTheOthersStep) {
  clock.Tick = 100;
  ScriptedOptionsDialog device;
  ScopedDeviceDialogs forward{device};
  // The meM-ADDA is the healthy neighbour in each pass, so its plug-in is needed throughout.
  Install("meMADDA.ocx");
  struct Row {
    const char* cls;
    const ctl::TControlClass& control;
    const char* atStart;
    const char* inStep;
  } rows[] = {{"TBMCMEMPIO", bmcpio::kMeMPIO, "throw.9", "throw.17"},
              {"TBMC_PC20", pc20::kPC20, "throw.2", "throw.3"},
              {"TVoltcraft_AD_USB4", adusb::kAdUsb4, "throw.1", "throw.10"},
              {"TVoltcraft_AD_USB3", adusb::kAdUsb3, "throw.1", "throw.13"},
              {"TLabJack_U12", u12::kLjackuwx, "throw.2", "throw.6"}};
  for (const Row& r : rows) {
    // Each board fails once in a call made at the start of the run and once in a call made during
    // a step.
    for (const char* key : {r.atStart, r.inStep}) {
      FakeVendorLib lib = Lib(r.control);
      // Clears what the previous pass scripted, so that only the current key throws.
      lib.Reset();
      auto bad = TBTHardware::CreateForInterface(r.cls);
      auto good = TBTHardware::CreateForInterface("TBMCMEMADDA");
      ASSERT_TRUE(bad && good);
      bad->Interface()->BaseAddress = 1;
      bad->Interface()->UpdatePorts();
      lib.Set(key, "module gone");
      ui.Boxes.clear();
      for (auto* h : {bad.get(), good.get()}) {
        h->HardwareInterface()->SimPrepare();
        h->SimStart();
      }
      FakeVendorLib other("meMADDA.ocx");
      // Start calls are dropped, so the count below comes from the five steps alone.
      other.Clear();
      for (int i = 0; i < 5; ++i) {
        clock.AdvanceMs(150);
        bad->Calculate();
        good->Calculate();
      }
      // The U12's failed transfer is dropped and made again at the next one.
      const bool dropped = std::string(r.cls) == "TLabJack_U12" && key == r.inStep;
      EXPECT_EQ(bad->DeviceFailed(), !dropped) << r.cls << " " << key;
      if (dropped) {
        const Calls calls = lib.Calls();
        EXPECT_GE(std::count_if(calls.begin(), calls.end(),
                                [](const std::string& c) { return c.find(" call 6 ") != std::string::npos; }),
                  2)
            << "tried again";
      }
      EXPECT_EQ(ui.Boxes.size(), 1u) << r.cls << " " << key;
      // At least 16 calls in each of five steps, 80 in all, so the neighbour did not miss a step
      // while the other board failed.
      EXPECT_GE(other.Calls("c").size(), 5u * 16) << r.cls << ": the meM-ADDA stepped every time";
      for (auto* h : {bad.get(), good.get()}) h->SimStop();
    }
  }
}
