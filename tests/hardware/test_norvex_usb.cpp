// The maker's QB704 devices on a fake library: the VRX relay board's shift-register transfer,
// the USB-LINE9 output word, the QB704A component's functions and counts, and the missing or
// incomplete library.
#include <gtest/gtest.h>

#include "VendorFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DeviceDialogs.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/io_Norvex.h"
#include "platform/IniFile.h"

namespace {

using Calls = std::vector<std::string>;

// The "QB704SetOutput d 63 63 v" calls as their values.
std::vector<int> OutputValues(const Calls& calls) {
  std::vector<int> v;
  for (const auto& c : calls) v.push_back(std::stoi(c.substr(c.rfind(' ') + 1)));
  return v;
}

// The relay transfer of Part of the board: all low, shift MSB first, latch.
std::vector<int> RelayTransfer(std::uint8_t pattern) {
  std::vector<int> v{0, 0};
  for (int bit = 7; bit >= 0; --bit) {
    const int d = (pattern >> bit) & 1 ? 0x20 : 0;
    v.insert(v.end(), {d, d | 8, d});
  }
  v.insert(v.end(), {0, 1, 0});
  return v;
}

void SetRelays(TIOInterface& d, std::uint8_t pattern) {
  for (int i = 0; i < 8; ++i) d.SetOutputValue(i, (pattern >> i) & 1 ? 5.0L : 0.0L);
}

}  // namespace

TEST_F(VendorDeviceTest, VrxShiftsThePatternAndWritesOnlyChanges) {
  Install("fake_qb704", "QB704DLL.dll");
  TNORVEX_VRX vrx;
  vrx.BaseAddress = 2;
  vrx.SimStart();
  FakeVendorLib lib = Lib();
  EXPECT_EQ(lib.Calls(), Calls{"QB704OpenDevice 2"});
  lib.Clear();
  vrx.MachEsJetzt();  // all relays off: never a first transfer
  EXPECT_TRUE(lib.Calls().empty());

  SetRelays(vrx, 0xA5);
  vrx.MachEsJetzt();
  const Calls calls = lib.Calls();
  ASSERT_EQ(calls.size(), 29u);
  EXPECT_EQ(calls[0], "QB704SetOutput 2 63 63 0");
  EXPECT_EQ(OutputValues(calls), RelayTransfer(0xA5));  // data bits 1,0,1,0,0,1,0,1, then the D0 pulse
  lib.Clear();
  vrx.MachEsJetzt();
  SetRelays(vrx, 0xA5);  // a pin already in its written state
  vrx.MachEsJetzt();
  EXPECT_TRUE(lib.Calls().empty());

  vrx.SimStop();
  EXPECT_EQ(lib.Calls(), Calls{"QB704CloseDevice 2"});
  lib.Clear();
  vrx.SimStart();  // the pattern survives the restart: nothing to write
  vrx.MachEsJetzt();
  SetRelays(vrx, 0x01);
  vrx.MachEsJetzt();
  EXPECT_EQ(OutputValues(lib.Calls("QB704SetOutput")), RelayTransfer(0x01));
  vrx.SimStop();
}

TEST_F(VendorDeviceTest, UsbLine9WritesTheModulesBitOrder) {
  EXPECT_EQ(UsbLine9Value(0x101), 0x20400);
  EXPECT_EQ(UsbLine9Value(0x1FF), 0x3EF00);
  Install("fake_qb704", "ULINE9DLL.dll");
  TUSBLINE9 line;
  line.BaseAddress = 5;
  line.UpdatePorts();
  line.SimStart();
  FakeVendorLib lib = Lib();
  line.MachEsJetzt();  // the first cycle writes, all low too
  EXPECT_EQ(lib.Calls(), (Calls{"QB704OpenDevice 5", "QB704SetOutput 5 -1 -1 0"}));
  lib.Clear();
  line.MachEsJetzt();
  EXPECT_TRUE(lib.Calls().empty());
  line.SetOutputValue(0, 5);
  line.SetOutputValue(8, 5);
  line.MachEsJetzt();
  for (int i = 0; i < 9; ++i) line.SetOutputValue(i, 5);
  line.MachEsJetzt();
  EXPECT_EQ(lib.Calls(), (Calls{"QB704SetOutput 5 -1 -1 132096", "QB704SetOutput 5 -1 -1 257792"}));
  line.SimStop();
  lib.Clear();
  line.SimStart();
  line.MachEsJetzt();  // every run's first cycle writes
  EXPECT_EQ(lib.Calls(), (Calls{"QB704OpenDevice 5", "QB704SetOutput 5 -1 -1 257792"}));
  line.SimStop();

  // Settings keys: "Name" and "Device" in hex.
  TMemIniFile ini("");
  line.SaveSettings(ini, "HW1");
  EXPECT_EQ(ini.ReadString("HW1", "Device", ""), "0005");
  ini.WriteString("HW1", "Device", "001F");
  line.LoadSettings(ini, "HW1");
  EXPECT_EQ(line.Port(0).BaseAddress, 31);
}

namespace {

class QB704ATest : public VendorDeviceTest {
 protected:
  QB704ATest() {
    Install("fake_qb704", "QB704DLL.dll");
  }
  void Start(int function) {
    a.Function = function;
    a.SimStart();
    Lib().Clear();
  }
  // The inputs wa, wb, wc and $w, then one clock fall.
  void Fall(Value wa, Value wb = 0, Value wc = 0, const std::string& w = "") {
    a.SetOutputValue(0, wa);
    a.SetOutputValue(1, wb);
    a.SetOutputValue(2, wc);
    a.SetOutputText(4, w);
    a.SetOutputValue(5, 5);
    a.MachEsJetzt();
    a.SetOutputValue(5, 0);
    a.MachEsJetzt();
  }
  TPin& Out(int i) { return a.Port(0).Pin(6 + i); }
  TQB704A a;
};

}  // namespace

TEST_F(QB704ATest, OnlyAClockFallCalls) {
  Start(18);  // SetStream
  FakeVendorLib lib = Lib();
  for (Value clk : {0.0L, 0.0L, 5.0L, 5.0L}) {  // low, held low, rising, held high
    a.SetOutputValue(5, clk);
    a.MachEsJetzt();
  }
  EXPECT_TRUE(lib.Calls().empty());
  a.SetOutputValue(5, 0);
  a.MachEsJetzt();
  a.MachEsJetzt();
  EXPECT_EQ(lib.Calls(), Calls{"QB704SetStream 0 0"});
  Fall(2.5L);  // halves to even
  Fall(3.5L);
  EXPECT_EQ(lib.Calls("QB704SetStream"), (Calls{"QB704SetStream 0 0", "QB704SetStream 0 2", "QB704SetStream 0 4"}));
  EXPECT_EQ(Out(5).GetValue(), 0);
  lib.Set("result", "0");
  Fall(1);
  EXPECT_EQ(Out(5).GetValue(), 5);  // ERR
}

TEST_F(QB704ATest, ResultsAndTexts) {
  Start(9);  // GetStatus
  FakeVendorLib lib = Lib();
  lib.Set("value.QB704GetStatus", "0x12345678");
  Fall(0);
  EXPECT_EQ(Out(0).GetValue(), 0x78);
  EXPECT_EQ(Out(1).GetValue(), 0x56);
  EXPECT_EQ(Out(2).GetValue(), 0x34);
  EXPECT_EQ(Out(3).GetValue(), 0x12);
  EXPECT_EQ(Out(4).Text, "12345678");
  a.SimStop();

  Start(2);  // MemReadAddr0: zero bytes stay in the text
  lib.Set("data.QB704MemReadAddr0", "41 00 42 00 43");
  Fall(4);
  EXPECT_EQ(Out(4).Text, std::string("A\0B\0", 4));
  lib.Set("count.QB704MemReadAddr0", "5000");  // a library that claims more than the buffer
  Fall(5000);
  EXPECT_EQ(lib.Calls("QB704MemReadAddr0").back(), "QB704MemReadAddr0 0 1000");
  EXPECT_EQ(Out(4).Text.size(), 1000u);
  a.SimStop();

  Start(19);  // BitStreamSPI: at most n characters of $w, the rest zeros
  Fall(3, 0, 0, "ABCDE");
  Fall(5, 0, 0, "ABC");
  EXPECT_EQ(lib.Calls("QB704BitStreamSPI"), (Calls{"QB704BitStreamSPI 0 3 41 42 43", "QB704BitStreamSPI 0 5 41 42 43 00 00"}));
  a.SimStop();

  Start(0);  // MemWriteAddr0: the count is also cut to the text
  Fall(5000, 0, 0, "XY");
  Fall(-3, 0, 0, "XY");
  EXPECT_EQ(lib.Calls("QB704MemWrite"), (Calls{"QB704MemWriteAddr0 0 2 58 59", "QB704MemWriteAddr0 0 0 "}));
  a.SimStop();

  Start(13);  // StreamI2C: write count to the text, read count to the buffer
  lib.Set("data.QB704StreamI2C", "01 02");
  Fall(9, 5000, 0, "\x10\x20");
  EXPECT_EQ(lib.Calls("QB704StreamI2C"), Calls{"QB704StreamI2C 0 2 10 20 1000"});
  EXPECT_EQ(Out(4).Text.substr(0, 3), std::string("\x01\x02\0", 3));
  a.SimStop();
}

TEST_F(QB704ATest, SettingsRowsAndRecord) {
  ScriptedOptionsDialog dlg;
  a.KonfigDlg = &dlg;
  a.getKonfigData();
  EXPECT_EQ(dlg.RowNamed("Ger\xE4t").Maximum, 255);
  auto& fn = dlg.RowNamed("Funktion");
  ASSERT_EQ(fn.Items().size(), 22u);
  EXPECT_EQ(fn.Items()[19], "BitStreamSPI");
  fn.SetItemIndex(19);
  dlg.RowNamed("Ger\xE4t").SetIntValue(7);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  a.setKonfigData();
  a.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(a.Function, 19);
  EXPECT_EQ(a.Port(0).BaseAddress, 7);
  EXPECT_TRUE(ui.Boxes.empty());

  const ByteBuffer rec = RecordOf(a);
  ExpectGoldenRecord(rec, "qb704a.rec");
  TQB704A back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.Function, 19);
  EXPECT_EQ(RecordOf(back), rec);
  ByteBuffer bad = rec;
  bad[bad.size() - 4] = 22;  // a function beyond the list
  TReader rb(bad);
  EXPECT_THROW(back.readFromStream(rb), StreamError);

  TNORVEX_VRX vrx;
  TUSBLINE9 line;
  ExpectGoldenRecord(RecordOf(vrx), "norvex_vrx.rec");
  ExpectGoldenRecord(RecordOf(line), "usbline9.rec");
}

TEST_F(VendorDeviceTest, MissingOrIncompleteLibrariesWarnAndCallNothing) {
  // No library: a warning at the settings and at the start, nothing runs.
  {
    TNORVEX_VRX vrx;
    ScriptedOptionsDialog dlg;
    vrx.KonfigDlg = &dlg;
    vrx.getKonfigData();
    vrx.KonfigDlg = nullptr;
    PinEditor().Clear();
    vrx.SimStart();
    SetRelays(vrx, 0xFF);
    vrx.MachEsJetzt();
    vrx.SimStop();
    EXPECT_FALSE(vrx.Opened);
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[1].Caption, "USB VRX");
    EXPECT_NE(ui.Boxes[1].Text.find("Treiber"), std::string::npos);
  }
  ui.Boxes.clear();
  // A library without the entry the board calls: the warning names it; other devices of the
  // same library still run.
  Install("fake_qb704_nosetoutput", "QB704DLL.dll");
  TNORVEX_VRX vrx;
  vrx.SimStart();
  SetRelays(vrx, 0xFF);
  vrx.MachEsJetzt();
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_NE(ui.Boxes[0].Text.find("\"QB704SetOutput\""), std::string::npos) << ui.Boxes[0].Text;
  TQB704A a;
  a.Function = 18;
  a.SimStart();
  EXPECT_TRUE(a.Opened);
  EXPECT_EQ(Lib().Calls(), Calls{"QB704OpenDevice 0"});
  a.SimStop();
  a.Function = 11;  // SetOutput: missing
  a.SimStart();
  EXPECT_FALSE(a.Opened);
  EXPECT_EQ(ui.Boxes.size(), 2u);
}

// Without the library, the settings dialog of each QB704 device warns with the device's name
// from its settings rows and again before it shows; the USB-LINE9, on a library of its own,
// warns from its rows only.
TEST_F(VendorDeviceTest, SettingsOfTheQB704DevicesWarnFromTheRowsAndAgainBeforeTheDialog) {
  ScriptedOptionsDialog device;
  device.OnShow = [](ScriptedOptionsDialog&) { return mrCancel; };
  ScopedDeviceDialogs forward{device};
  const struct {
    const char* cls;
    const char* caption;
    std::size_t warnings;
  } rows[] = {
      {"TNORVEX_VRX", "USB VRX", 2},          {"TNORVEX_ADC", "USB ADC", 2}, {"TNORVEX_ADC_PT100", "USB ADC(PT100)", 2},
      {"TNORVEX_DAC", "USB DAC", 2},          {"TQB704A", "QB704A", 2},      {"TUSBLINE9", "USB-LINE9", 1},
  };
  for (const auto& r : rows) {
    ui.Boxes.clear();
    auto hw = TBTHardware::CreateForInterface(r.cls);
    ASSERT_TRUE(hw) << r.cls;
    hw->Eigenschaften();
    EXPECT_EQ(Boxes(), std::vector<std::string>(r.warnings, std::string(r.caption) + ": " + DriverMissingText())) << r.cls;
  }
}
