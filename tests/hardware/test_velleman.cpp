// The Velleman boards on fake libraries: the K8055's transfers, counters and waits, the
// K8061's shared library that the first stop frees, and the K8000 printer-port card in both
// drivers, polled every 500 ms inside the permitted port ranges.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "VendorFixture.h"
#include "core/Schaltung.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DRV_NT40.h"
#include "hardware/FakePortSpace.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/DLL_Velleman.h"
#include "hardware/vendor/io_Velleman.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/VendorLibrary.h"

namespace {

using Calls = std::vector<std::string>;

// Sets component input i (device output i) and makes one transfer.
void StepWith(TIOInterface& d, const std::vector<std::pair<int, Value>>& levels = {}) {
  // Inputs that are not listed keep the level of an earlier step, so a test names only what
  // changes.
  for (const auto& [i, v] : levels) d.SetOutputValue(i, v);
  d.MachEsJetzt();
}

// Hardware input i by the interface's aggregated order (AI1, AI2, DI1..DI5, C1, C2 for a K8055).
Value In(TIOInterface& d, int i) { return d.GetInputValue(i); }

// Matches the prefix at the start of a call only and keeps the order of the rest. With "Read" it
// leaves a transfer's writes and resets, since the reads recur whether or not anything changed.
Calls Without(const Calls& calls, const std::string& prefix) {
  Calls out;
  for (const auto& c : calls)
    if (c.rfind(prefix, 0) != 0) out.push_back(c);
  return out;
}

}  // namespace

// Puts the fake library in place before the test body runs, so that SimStart finds it under the
// name the driver asks for. Tests that need it absent or incomplete use VendorDeviceTest directly.
class K8055Test : public VendorDeviceTest {
 protected:
  K8055Test() { Install("fake_k8055", "K8055D.dll"); }
};

// Follows one card from start to stop. The call log is cleared between the steps, so each
// comparison covers a single transfer and also fixes the order of its calls.
TEST_F(K8055Test, OpensTheCardAndWritesEveryOutputOnceThenOnlyChanges) {
  TK8055 k;
  EXPECT_EQ(k.OutputCount, 12) << "AO1, AO2, DO1..DO8, /RC1, /RC2";
  EXPECT_EQ(k.InputPinCount(), 9) << "AI1, AI2, DI1..DI5, C1, C2";
  k.BaseAddress = 3;
  k.UpdatePorts();
  k.SimStart();
  FakeVendorLib lib = Lib();
  EXPECT_EQ(lib.Calls(), Calls{"OpenDevice 3"});
  lib.Clear();
  lib.Set("analog1", "255");
  lib.Set("analog2", "0x10033");  // only the low 16 bits count: 51
  // F5 is 1111 0101 in binary: bits 0, 2 and 4 are the three inputs named, bit 1 leaves DI2 low,
  // and the top three bits lie beyond the card's five inputs.
  lib.Set("digital", "0xF5");     // DI1, DI3, DI5
  StepWith(k);
  EXPECT_EQ(lib.Calls(), (Calls{"ReadAllAnalog", "ReadAllDigital", "OutputAllAnalog 0 0", "WriteAllDigital 0",
                                "ReadCounter 1", "ReadCounter 2", "ResetCounter 1", "ResetCounter 2"}))
      << "the first step writes all outputs even at 0; /RC open reads low and resets once";
  // Raw 255 is full scale, 5 V; the 51 left of the second value gives 51 * 5 / 255 = 1 V.
  EXPECT_DOUBLE_EQ(static_cast<double>(In(k, 0)), 5.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(In(k, 1)), 1.0);
  EXPECT_EQ(In(k, 2), 5.0L);
  EXPECT_EQ(In(k, 3), 0.0L);
  EXPECT_EQ(In(k, 4), 5.0L);
  EXPECT_EQ(In(k, 6), 5.0L);

  lib.Clear();
  // One raw step is about 0.0196 V, so 0.009 V comes to 0.46 raw and rounds to the 0 already
  // written.
  StepWith(k, {{0, 0.009L}});  // below half a raw step of 5/255
  EXPECT_EQ(Without(lib.Calls(), "Read"), Calls{}) << "a move below one raw step writes nothing";
  lib.Clear();
  // 2.5 V is 127.5 raw and rounds up to 128. Inputs 2 and 9 are DO1 and DO8, bits 0 and 7 of the
  // digital byte: 1 + 128 = 129.
  StepWith(k, {{0, 2.5L}, {1, 5.0L}, {2, 5.0L}, {9, 5.0L}});
  EXPECT_EQ(Without(lib.Calls(), "Read"), (Calls{"OutputAllAnalog 128 255", "WriteAllDigital 129"}));
  k.SimStop();
  EXPECT_EQ(Lib().Calls("CloseDevice"), Calls{"CloseDevice"});
}

// The reset hangs on the change from high to low and not on the level. Both inputs are raised
// first because an open input reads low and would cause a reset of its own; /RC2 then stays high,
// so counter 2 must not appear in the log.
TEST_F(K8055Test, CounterResetsOncePerFallAndCountsShowAsRead) {
  TK8055 k;
  k.SimStart();
  FakeVendorLib lib = Lib();
  // /RC1 and /RC2 are component inputs 10 and 11; held high first.
  StepWith(k, {{10, 5.0L}, {11, 5.0L}});
  lib.Clear();
  lib.Set("counter1", "70000");
  for (int i = 0; i < 5; ++i) StepWith(k, {{10, 0.0L}});
  EXPECT_EQ(lib.Calls("ResetCounter"), Calls{"ResetCounter 1"}) << "held low: one reset";
  EXPECT_EQ(In(k, 7), 70000.0L) << "counts above 65535 show as read";
  lib.Clear();
  // The rising edge resets nothing, it only arms the next fall.
  StepWith(k, {{10, 5.0L}});
  EXPECT_TRUE(lib.Calls("ResetCounter").empty());
  StepWith(k, {{10, 0.0L}});
  EXPECT_EQ(lib.Calls("ResetCounter"), Calls{"ResetCounter 1"}) << "again only after high and low";
  k.SimStop();
}

TEST_F(K8055Test, SettingsKeepTheCardAddressAndTheDialogOffersZeroToThree) {
  TK8055 k;
  ScriptedOptionsDialog dlg;
  k.KonfigDlg = &dlg;
  k.getKonfigData();
  auto& row = dlg.RowNamed("Adresse [0..3]");
  EXPECT_EQ(row.Maximum, 3);
  row.SetIntValue(3);
  // Every row is written back before setKonfigData takes the values over, the untouched ones
  // included.
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  k.setKonfigData();
  k.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(k.BaseAddress, 3);
  TMemIniFile ini(files::TempDir() + "k8055.ini");
  k.SaveSettings(ini, "HW");
  EXPECT_EQ(ini.ReadString("HW", "Device", ""), "0003");
  TK8055 back;
  back.LoadSettings(ini, "HW");
  EXPECT_EQ(back.BaseAddress, 3);
  // Loading must carry the address down to the ports as well, since UpdatePorts is not called
  // here.
  EXPECT_EQ(back.Port(5).BaseAddress, 3);
  ExpectGoldenRecord(RecordOf(k), "velleman_k8055.rec");
  TK8055 again;
  const ByteBuffer rec = RecordOf(k);
  TReader r(rec);
  again.readFromStream(r);
  // Comparing whole records covers every stored field, not just the address.
  EXPECT_EQ(RecordOf(again), RecordOf(k));
}

// Runs the card as a part of a board, because its waits can only step other components when there
// is a board to step.
TEST_F(K8055Test, ItsWaitsLetTheOtherComponentsStep) {
  TPlatine board;
  auto h = TBTHardware::CreateForInterface("TK8055");
  ASSERT_TRUE(h);
  board.AddBauteil(std::move(h));
  board.SimStart();
  // Set to zero after the start so that only the single Step below counts. That step alone would
  // give 1; more means the board was stepped again from within it.
  board.StepCounter = 0;
  board.Step();
  EXPECT_GT(board.StepCounter, 1) << "the board stepped inside the 10 ms waits";
  EXPECT_FALSE(Lib().Calls("ReadAllAnalog").empty());
  board.SimStop();
}

// Two different failures: an absent library passes without a message, while one that lacks an
// entry gives a single message box. In neither case may the card call into the library. The first
// card lives in its own block so that it is gone before the incomplete library is installed.
TEST_F(VendorDeviceTest, K8055WithoutItsLibraryOrWithAnEntryMissing) {
  {
    TK8055 k;  // no library: silent, nothing runs
    k.SimStart();
    StepWith(k, {{2, 5.0L}});
    k.SimStop();
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_FALSE(K8055Binding().Loaded());
  }
  Install("fake_k8055_noreset", "K8055D.dll");
  TK8055 k;
  k.SimStart();
  // Has to be an ASSERT, as the next check indexes the first box.
  ASSERT_EQ(ui.Boxes.size(), 1u) << "a library lacking an entry counts as missing, and the message names it";
  EXPECT_NE(ui.Boxes[0].Text.find("ResetCounter"), std::string::npos);
  StepWith(k);
  k.SimStop();
  EXPECT_TRUE(Lib().Calls().empty()) << "no entry called";
}

// ---- K8061 ------------------------------------------------------------------------------------

class K8061Test : public VendorDeviceTest {
 protected:
  K8061Test() { Install("fake_k8061", "K8061.dll"); }
};

// The first number of each write is the card address, 2 here. Component inputs 0 to 7 are the
// analog outputs and 16 is the PWM, which takes percent instead of volts.
TEST_F(K8061Test, AnalogOutputsGoTogetherAndPwmOnce) {
  TK8061 k;
  EXPECT_EQ(k.OutputCount, 17);
  EXPECT_EQ(k.InputPinCount(), 16);
  k.BaseAddress = 2;
  k.UpdatePorts();
  k.SimStart();
  FakeVendorLib lib = Lib();
  // One start opens eight times, whichever address the card has.
  EXPECT_EQ(lib.Calls("OpenDevice").size(), 8u);
  lib.Clear();
  lib.Set("analog", "1023;512;0;0;0;0;0;70000");
  StepWith(k);
  EXPECT_EQ(Without(lib.Calls(), "Read"), (Calls{"OutputAllAnalog 2 0 0 0 0 0 0 0 0", "OutputAllDigital 2 0", "OutputPWM 2 0"}))
      << "the first step writes everything";
  // Raw 1023 is full scale and reads as 10 V.
  EXPECT_DOUBLE_EQ(static_cast<double>(In(k, 0)), 10.0);
  lib.Clear();
  // 10 V is raw 255 at the fifth place. The call carries all eight channels, so the seven
  // unchanged ones are sent along at their remembered 0.
  StepWith(k, {{4, 10.0L}});  // AO5
  EXPECT_EQ(Without(lib.Calls(), "Read"), Calls{"OutputAllAnalog 2 0 0 0 0 255 0 0 0"}) << "all eight values";
  lib.Clear();
  StepWith(k, {{16, 50.0L}});
  StepWith(k, {{16, 50.0L}});
  EXPECT_EQ(lib.Calls("OutputPWM"), Calls{"OutputPWM 2 512"}) << "50 % is raw 512 (511.5 rounded), written once";
  k.SimStop();
}

// Both boards go through one shared binding, so a stop by either takes the library from the other.
// The board still running must bear that: its step and its own later stop may not reach into the
// freed library.
TEST_F(K8061Test, TwoBoardsOpenSixteenTimesAndTheFirstStopFreesTheLibrary) {
  TK8061 a, b;
  b.BaseAddress = 1;
  b.UpdatePorts();
  a.SimStart();
  b.SimStart();
  EXPECT_EQ(Lib().Calls("OpenDevice").size(), 16u);
  a.SimStop();
  EXPECT_FALSE(K8061Binding().Loaded()) << "the first stop frees the library";
  EXPECT_EQ(vendor::Loaded("K8061.dll"), nullptr);
  StepWith(b, {{4, 10.0L}});  // the other's ports do nothing
  b.SimStop();
  EXPECT_FALSE(K8061Binding().Loaded());

  // The handle is fetched again after the restart because the library has been loaded anew. The
  // exact comparison shows that a start makes the eight open calls and no others.
  a.SimStart();  // the next start loads it again
  FakeVendorLib lib = Lib();
  EXPECT_EQ(lib.Calls(), Calls(8, "OpenDevice")) << "a fresh library: nothing from before";
  a.SimStop();
}

TEST_F(K8061Test, SettingsOfferZeroToSevenAndKeepTheCard) {
  TK8061 k;
  ScriptedOptionsDialog dlg;
  k.KonfigDlg = &dlg;
  k.getKonfigData();
  auto& row = dlg.RowNamed("Adresse [0..7]");
  EXPECT_EQ(row.Maximum, 7);
  row.SetIntValue(6);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  k.setKonfigData();
  k.KonfigDlg = nullptr;
  PinEditor().Clear();
  TMemIniFile ini(files::TempDir() + "k8061.ini");
  k.SaveSettings(ini, "HW");
  // The address is saved as four digits, as with the K8055.
  EXPECT_EQ(ini.ReadString("HW", "Device", ""), "0006");
  ExpectGoldenRecord(RecordOf(k), "velleman_k8061.rec");
}

// ---- K8000 ------------------------------------------------------------------------------------

namespace {

// Any old file is removed first, so neither its content nor its mode carries over from an earlier
// test.
std::string PortsIni(const std::string& ranges) {
  const std::string path = files::TempDir() + "k8000_ports.ini";
  ::unlink(path.c_str());
  // The stream is a temporary and closes at the end of this statement, so the ranges are on disk
  // before the mode is set.
  std::ofstream(path) << "[Ports]\n" << ranges;
  ::chmod(path.c_str(), 0644);
  return path;
}

}  // namespace

class K8000Test : public VendorDeviceTest {
 protected:
  // The default ranges cover LPT2 and LPT3 but not LPT1 at 378, so a test that is to transfer must
  // choose one of those two. The fake port space is a member and thus exists before this body
  // runs.
  explicit K8000Test(const std::string& ranges = "LPT=278-27F\nLPT3=3BC-3BF\n") {
    PortAccess().SetPortsIniPath(PortsIni(ranges));
    clock.Tick = 0;
  }
  // Only moves the clock to where the first transfer is due; the transfer itself happens in the
  // next StepWith.
  void StartAndWaitAPoll(TK8000Base& k) {
    k.SimStart();
    clock.AdvanceMs(500);
  }
  ScopedFakePortSpace ports;
};

TEST_F(K8000Test, Lpt2Card3PacksItsBaseAndIsServedEvery500Ms) {
  Install("fake_k8d", "K8D.dll");
  TK8000 k;
  EXPECT_EQ(k.OutputCount, 25);
  EXPECT_EQ(k.InputPinCount(), 20);
  ScriptedOptionsDialog dlg;
  k.KonfigDlg = &dlg;
  k.getKonfigData();
  dlg.RowNamed("Port [LPT]").SetItemIndex(1);
  dlg.RowNamed("Karte").SetItemIndex(3);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  k.setKonfigData();
  k.KonfigDlg = nullptr;
  PinEditor().Clear();
  // The card number is the high hex digit and the index of the printer port the low one: card 3 on
  // LPT2, index 1, gives 31 hex.
  EXPECT_EQ(k.BaseAddress, 0x31);
  TMemIniFile ini(files::TempDir() + "k8000.ini");
  k.SaveSettings(ini, "HW");
  EXPECT_EQ(ini.ReadString("HW", "Device", ""), "31");
  ExpectGoldenRecord(RecordOf(k), "velleman_k8000.rec");

  k.SimStart();
  FakeVendorLib lib = Lib();
  EXPECT_EQ(lib.Calls(), (Calls{"Start_K8000", "SelectI2CprinterPort 2", "ConfigAllIOasOutput"}));
  EXPECT_TRUE(ports.Space().Permitted[0x278] && ports.Space().Permitted[0x27B]);
  lib.Clear();
  // A5 remains of 1A5, binary 1010 0101, so IO1 reads high and IO2 low.
  lib.Set("io6", "0x1A5");  // only the low 8 bits count
  lib.Set("ad13", "255");
  // A 1 kHz step rate: a millisecond a step for a second.
  int transfers = 0;
  for (int ms = 0; ms < 1000; ++ms) {
    clock.AdvanceMs(1);
    // A transfer is recognised by new chip reads in the log, as the reads take place even when no
    // output has changed.
    const std::size_t before = lib.Calls("ReadIOchip").size();
    StepWith(k, {{0, 5.0L}});
    if (lib.Calls("ReadIOchip").size() != before) ++transfers;
  }
  EXPECT_EQ(transfers, 2) << "served every 500 ms";
  const Calls first = lib.Calls();
  ASSERT_GE(first.size(), 4u);
  // A card has two chips, numbered from twice its card number, hence 6 and 7 for card 3. Only IO1
  // is high, which makes the low byte 1 and the high byte 0.
  EXPECT_EQ(first[0], "IOoutput 6 1") << "both bytes on the first transfer, card 3's chips 6 and 7";
  EXPECT_EQ(first[1], "IOoutput 7 0");
  EXPECT_EQ(Without(first, "IOoutput").size(), first.size() - 2) << "the second transfer writes nothing unchanged";
  EXPECT_EQ(lib.Calls("OutputDAC").size(), 0u) << "a DAC at its remembered 0 is not written";
  EXPECT_EQ(In(k, 0), 5.0L) << "IO1 from chip 6 bit 0";
  EXPECT_EQ(In(k, 1), 0.0L);
  EXPECT_EQ(In(k, 8), 0.0L) << "IO9: chip 7 reads 0";
  // Four analog channels belong to each card, so card 3 begins at 3 * 4 + 1 = 13.
  EXPECT_EQ(In(k, 16), 5.0L) << "AD1 is channel 13 of card 3";
  k.SimStop();
  EXPECT_EQ(Lib().Calls("Stop_K8000"), Calls{"Stop_K8000"});
}

// The counterpart to the test above: there the lines differ from the remembered state and both
// bytes go out, here they equal it and only the two analog values are written.
TEST_F(K8000Test, AllLinesHighWriteNothingFirstAndDacsWriteOnChange) {
  Install("fake_k8d", "K8D.dll");
  TK8000 k;
  k.BaseAddress = 0x02;  // LPT3, card 0
  k.UpdatePorts();
  StartAndWaitAPoll(k);
  FakeVendorLib lib = Lib();
  lib.Clear();
  std::vector<std::pair<int, Value>> high;
  for (int i = 0; i < 16; ++i) high.push_back({i, 5.0L});
  // Input 16 is the first DAC after the 16 lines, and 10 V gives its full raw value, 63. Input 24
  // comes after the eight DACs.
  high.push_back({16, 10.0L});  // DAC1 full
  high.push_back({24, 1.0L});   // DA1
  StepWith(k, high);
  EXPECT_EQ(Without(lib.Calls(), "Read"), (Calls{"OutputDACchannel 1 63", "OutputDAchannel 1 100"}))
      << "16 lines high equal the remembered 65535";
  k.SimStop();
}

// This driver stores the port address itself in BaseAddress, which leaves no room for the card
// number there; the card is kept with the pins and has to survive a record on its own.
TEST_F(K8000Test, NewDriverReadsItsAddressAndCardFromThePins) {
  Install("fake_k8d", "K8D.dll");
  TK8000N k;
  ScriptedOptionsDialog dlg;
  k.KonfigDlg = &dlg;
  k.getKonfigData();
  // Typed in lower case without a leading zero, yet saved below as 03BC.
  dlg.RowNamed("Adresse [hex]").SetText("3bc");
  dlg.RowNamed("Karte").SetItemIndex(2);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  k.setKonfigData();
  k.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(k.BaseAddress, 0x03BC);
  EXPECT_EQ(k.Card(), 2);
  ExpectGoldenRecord(RecordOf(k), "velleman_k8000n.rec");
  TK8000N back;
  const ByteBuffer rec = RecordOf(k);
  TReader r(rec);
  back.readFromStream(r);
  // The ports are updated after reading and before the card number is asked for.
  back.UpdatePorts();
  EXPECT_EQ(back.Card(), 2) << "the card travels with the pins";
  TMemIniFile ini(files::TempDir() + "k8000n.ini");
  k.SaveSettings(ini, "HW");
  EXPECT_EQ(ini.ReadString("HW", "Basisadresse", ""), "03BC");

  StartAndWaitAPoll(k);
  // 956 is 3BC in decimal.
  EXPECT_EQ(Lib().Calls("SetI2CprinterPortAddress"), Calls{"SetI2CprinterPortAddress 956"});
  Lib().Clear();
  StepWith(k);
  // Card 2 has chips 2 * 2 = 4 and 5.
  EXPECT_EQ(Lib().Calls("ReadIOchip"), (Calls{"ReadIOchip 4", "ReadIOchip 5"}));
  k.SimStop();
}

TEST_F(K8000Test, WithoutItsLibraryNoCallAndNoCrash) {
  TK8000 k;
  // LPT2 lies in the permitted ranges, so the card stays idle here for want of the library and not
  // because of its ports.
  k.BaseAddress = 0x01;
  StartAndWaitAPoll(k);
  StepWith(k, {{0, 5.0L}});
  k.SimStop();
  EXPECT_FALSE(K8DBinding().Loaded());
  EXPECT_TRUE(ui.Boxes.empty());
}

// Hands the base fixture a list whose only range matches no printer port, so that the refusal
// happens at the start of the simulation.
class K8000RefusedTest : public K8000Test {
 protected:
  K8000RefusedTest() : K8000Test("Other=300-30F\n") {}
};

// The library is installed on purpose: if it is still not loaded, the refused range is the reason.
// The step after the start must not add a second message.
TEST_F(K8000RefusedTest, ARangeOutsideThePermittedListLeavesItIdleWithOneMessage) {
  Install("fake_k8d", "K8D.dll");
  TK8000 k;  // LPT1: 378..37B is not permitted
  StartAndWaitAPoll(k);
  StepWith(k, {{0, 5.0L}});
  k.SimStop();
  EXPECT_EQ(ui.Boxes.size(), 1u);
  EXPECT_FALSE(K8DBinding().Loaded()) << "the library is not even loaded for an idle card";
}
