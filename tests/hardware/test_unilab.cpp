// The PMD and RedLab modules on a fake Universal Library: the PMD frame's dialog, modes and
// ranges, the reset and the first writes; the PMD-1008's busy flag, direction lines and port C;
// the PMD-1608FS and PMD-1024; the RedLab temperature and output modules; refused reads; and
// every class's record, texts and settings.
#include <gtest/gtest.h>

#include "hardware/DeviceDialogs.h"
#include "VendorFixture.h"
#include "core/Props.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/unilab/io_PMD.h"
#include "hardware/unilab/io_RedLab.h"
#include "hardware/unilab/UniLab.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

// Gives the index of the first byte that differs, or the length of the shorter buffer when one is
// the start of the other: {1,2,3} against {1,2,4} gives 2. For two equal records the result is
// therefore their common size, and on a failed check the number shows where in the record to look.
std::size_t FirstDifference(const ByteBuffer& a, const ByteBuffer& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

using Calls = std::vector<std::string>;

// A clock set by hand (the tick wrap), moving 1 ms whenever read like the fixture's.
class WrapClock : public ClockSource {
 public:
  // The object is the clock source only while it lives, so it has to stay in scope for as long as
  // a test wants its own time.
  WrapClock() { SetClockSource(this); }
  ~WrapClock() override { SetClockSource(nullptr); }
  std::int64_t Counter() override { return now += 1000; }
  // A million counts a second makes one count a microsecond, so the 1000 added at each reading is
  // the 1 ms step.
  std::int64_t Frequency() override { return 1000000; }
  std::int64_t now = 0;
};

}  // namespace

class UniLabTest : public VendorDeviceTest {
 protected:
  UniLabTest() { Install("fake_cbw", "cbw32.dll"); }
  // The pin editor is shared, and its CurrentPin points into a device that belongs to one test.
  // Clearing it here keeps that pointer and the installed handler from reaching the next test.
  ~UniLabTest() override { PinEditor().Clear(); }
  // The fake, loaded as an earlier run or the options leave it (placing a box loads nothing), to
  // be set up before the run.
  FakeVendorLib LoadedLib() {
    // EXPECT and not ASSERT, because the fatal form can only be used in functions that return
    // void.
    EXPECT_TRUE(LoadUniLab());
    return Lib();
  }
  // The pin dialog of the device's custom editor on pin `pin` of port `port`, answered by `answer`.
  void EditPin(TIOInterface& d, int port, int pin, const std::function<int(ScriptedOptionsDialog&)>& answer) {
    // Two dialogs are needed: dlg holds the rows of the device itself, while pinDlg receives what
    // the pin's editor shows and runs the answer. The route must stay alive until OnEditPin has
    // returned.
    ScriptedOptionsDialog dlg, pinDlg;
    ScopedDeviceDialogs route(pinDlg);
    pinDlg.OnShow = answer;
    d.KonfigDlg = &dlg;
    d.getKonfigData();
    // CurrentPin is set after getKonfigData, the step that has to leave the device's handler in
    // OnEditPin, and before the call, since the handler takes the pin to edit from the editor and
    // not as an argument.
    PinEditor().CurrentPin = &d.Port(port).Pin(pin);
    ASSERT_TRUE(PinEditor().OnEditPin);
    PinEditor().OnEditPin(PinEditor());
    EXPECT_TRUE(PinEditor().OnEditPin) << "the editor installs itself again";
    // Ends the outer dialog as OK does, whatever the pin dialog answered: rows first, then
    // setKonfigData. A pin's new range, or one kept by Cancel, must therefore survive the device
    // taking over its own rows.
    for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
    d.setKonfigData();
    d.KonfigDlg = nullptr;
    PinEditor().Clear();
  }
  // Plays a user who picks an entry and presses OK. Setting the index only changes the row;
  // WriteBack is the step that hands the rows' values on, so a scripted Cancel can leave it out.
  static int Choose(ScriptedOptionsDialog& d, const std::string& row, int index) {
    d.RowNamed(row).SetItemIndex(index);
    for (int i = 0; i < d.RowCount(); ++i) d.RowAt(i).WriteBack();
    return mrOK;
  }
};

// ---- the PMD frame ---------------------------------------------------------------------------

TEST_F(UniLabTest, ModeSwitchInTheOpenDialogShowsFourPinsOkKeepsThemCancelBringsEightBack) {
  // Both answers run through the same steps, so the only difference between four and eight pins at
  // the end is how the dialog was left.
  for (const int answer : {mrOK, mrCancel}) {
    SCOPED_TRACE(answer);
    TPMD1208LS d;
    ScriptedOptionsDialog dlg;
    d.KonfigDlg = &dlg;
    d.getKonfigData();
    int shown = -1;
    dlg.OnShow = [&](ScriptedOptionsDialog& s) {
      s.RowNamed("Modus").SetItemIndex(1);
      // Read while the dialog is still open, because the pin list has to follow the mode at the
      // moment of the choice and not only after OK.
      shown = PinEditor().Portliste().at(0)->PinCount();
      // The rows are written back for Cancel too, so the device has already been given the new
      // mode and ShowKonfigDialog itself must bring the old one back.
      for (int i = 0; i < s.RowCount(); ++i) s.RowAt(i).WriteBack();
      return answer;
    };
    ASSERT_EQ(d.ShowKonfigDialog(), answer);
    if (answer == mrOK) d.setKonfigData();
    d.KonfigDlg = nullptr;
    PinEditor().Clear();
    EXPECT_EQ(shown, 4) << "at once, in the pin dialog";
    EXPECT_EQ(d.Port(0).PinCount(), answer == mrOK ? 4 : 8);
    EXPECT_EQ(d.Differential, answer == mrOK);
    EXPECT_EQ(d.Port(0).Pin(0).Editable, answer == mrOK);
  }
}

TEST_F(UniLabTest, DifferentialRangeReadsWithItsCodeSingleEndedAlwaysWithCodeOne) {
  TPMD1208LS d;
  d.SetDifferential(true);
  // Entry 5 of the range list is -2 to 2. Params[1] keeps the list index, not the library's code:
  // the cycle below turns index 5 into code 14 in the cbAIn call.
  EditPin(d, 0, 0, [](ScriptedOptionsDialog& s) { return Choose(s, "Bereich", 5); });
  EXPECT_EQ(d.Port(0).Pin(0).Min, -2.0L);
  EXPECT_EQ(d.Port(0).Pin(0).Max, 2.0L);
  EXPECT_EQ(d.Port(0).Pin(0).Params[1], 5);
  d.SetDifferential(true);  // the mode in force: the ranges stay
  EXPECT_EQ(d.Port(0).Pin(0).Max, 2.0L);

  FakeVendorLib lib = LoadedLib();
  // The key is channel and range code, so this count is only handed out if channel 0 is read with
  // code 14. 4095 is the highest 12-bit count and must come out as the top of the range, 2.0.
  lib.Set("ain.0.14", "4095");
  d.SimStart();
  // Clear empties the call log but keeps the values that were set, so the log then holds just the
  // one cycle while the count above still applies.
  lib.Clear();
  d.MachEsJetzt();
  EXPECT_EQ(lib.Calls("cbAIn"), (Calls{"cbAIn 0 0 14", "cbAIn 0 1 1", "cbAIn 0 2 1", "cbAIn 0 3 1"}));
  EXPECT_NEAR(static_cast<double>(d.Port(0).Pin(0).Val), 2.0, 1e-6);
  d.SimStop();

  TPMD1208LS se;
  // Set directly, past the dialog, to give a single-ended pin an index that would lead to code 14
  // if the mode were not looked at.
  se.Port(0).Pin(0).Params[1] = 5;
  se.SimStart();
  lib.Clear();
  se.MachEsJetzt();
  EXPECT_EQ(lib.Calls("cbAIn").size(), 8u);
  EXPECT_EQ(lib.Calls("cbAIn").front(), "cbAIn 0 0 1") << "single-ended: code 1 whatever the index says";
  se.SimStop();
}

TEST_F(UniLabTest, ResetLowAtStartDoesNotResetNextFallDoesAndOutputPortsWriteFirstCycle) {
  TPMD1208LS d;
  d.Port(2).SetInputPort(false);  // port A "Ausgang"
  d.BuildPinList();
  // The reset works on a falling edge. Low at the start has no edge and gives no cbCLoad32; the
  // later change from 5 to 0 over two cycles gives exactly one.
  d.Port(4).Pin(0).Val = 0;  // /RES low from the start
  d.SimStart();  // the first run of a box just placed: its start loads the library
  FakeVendorLib lib = Lib();
  ASSERT_FALSE(lib.Calls("cbDConfigPort").empty()) << "the first run sets the directions up";
  // The last direction set is that of port 11, which stayed an input: 2 stands for input in these
  // calls and 1 for output.
  EXPECT_EQ(lib.Calls("cbDConfigPort").back(), "cbDConfigPort 0 11 2");
  lib.Clear();
  d.MachEsJetzt();
  EXPECT_TRUE(lib.Calls("cbCLoad32").empty());
  // The pins have not changed since the start, yet the first cycle writes them, so that the
  // module's outputs agree with the pins from then on.
  EXPECT_EQ(lib.Calls("cbDOut"), Calls{"cbDOut 0 10 0"}) << "all pins 0, written at the first cycle";
  EXPECT_EQ(lib.Calls("cbAOut"), (Calls{"cbAOut 0 0 101 0", "cbAOut 0 1 101 0"}));
  lib.Clear();
  d.MachEsJetzt();
  EXPECT_TRUE(lib.Calls("cbDOut").empty()) << "then only on change";
  d.Port(4).Pin(0).Val = 5;
  d.MachEsJetzt();
  d.Port(4).Pin(0).Val = 0;
  d.MachEsJetzt();
  EXPECT_EQ(lib.Calls("cbCLoad32"), Calls{"cbCLoad32 0 1 0"});
  d.SimStop();

  TPMD1208FS fs;
  fs.SimStart();
  lib.Clear();
  fs.MachEsJetzt();
  // The FS model passes 114 where the LS above passes 101, so the output range code belongs to the
  // class and not to the shared frame.
  EXPECT_EQ(lib.Calls("cbAOut").front(), "cbAOut 0 0 114 0");
  fs.SimStop();
}

TEST_F(UniLabTest, StoredDifferentialLoadsFourPinsBeforeThePortRecords) {
  TPMD1208LS d;
  d.SetDifferential(true);
  d.Port(0).Pin(2).Params[1] = 7;
  d.BaseAddress = 3;
  d.UpdatePorts();
  d.BuildPinList();
  const ByteBuffer rec = RecordOf(d);
  ExpectGoldenRecord(rec, "pmd1208ls_diff.rec");
  // A new device is single-ended with eight pins. The mode has to be read and applied before the
  // port records, or the reader would expect eight pins where four were stored and lose its place
  // in the stream.
  TPMD1208LS back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_TRUE(back.Differential);
  EXPECT_EQ(back.Port(0).PinCount(), 4);
  EXPECT_EQ(back.Port(0).Pin(2).Params[1], 7);
  EXPECT_EQ(RecordOf(back), rec);
}

TEST_F(UniLabTest, WithoutTheLibraryTheDialogIsNotShownAndTheStartWarnsOnce) {
  // The old folder is ended first on purpose: a plain assignment would build the new one while the
  // old still stands and run the old one's destructor last.
  folder.reset();
  folder = std::make_unique<ScopedVendorFolder>();  // empty
  TPMD1024 d;
  ScriptedOptionsDialog dlg;
  d.KonfigDlg = &dlg;
  d.getKonfigData();
  EXPECT_EQ(d.ShowKonfigDialog(), mrCancel);
  EXPECT_EQ(dlg.ShowCount(), 0);
  d.KonfigDlg = nullptr;
  d.SimStart();
  d.MachEsJetzt();
  d.SimStop();
  // One box comes from the refused dialog and one from the start; the cycle and the stop add none.
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].substr(0, 10), "PMD-1024: ");
}

// A refused read leaves its pin as it was, for every kind of read.
TEST_F(UniLabTest, RefusedReadsLeaveThePins) {
  struct Row {
    const char* entry;
    int port, pin;
  };
  // Each row names the call that fails and a pin fed by it. The library is given values other than
  // 3.25 beforehand, so a read that went through would show on the pin.
  for (const Row& row : {Row{"cbAIn", 0, 0}, Row{"cbToEngUnits", 0, 1}, Row{"cbDIn", 2, 0}, Row{"cbCIn32", 5, 0}}) {
    SCOPED_TRACE(row.entry);
    TPMD1208LS d;
    FakeVendorLib lib = LoadedLib();
    lib.Reset();
    lib.Set("ain.0.1", "4095");
    lib.Set("ain.1.1", "4095");
    lib.Set("din.10", "255");
    lib.Set("count", "7");
    lib.Set(std::string("fail.") + row.entry, "1");
    d.SimStart();
    // Set after the start, so that nothing the start does to the pins can hide the result. 3.25 is
    // exact in binary, which allows the comparison for equality.
    d.Port(row.port).Pin(row.pin).Val = 3.25L;
    d.MachEsJetzt();
    EXPECT_EQ(d.Port(row.port).Pin(row.pin).Val, 3.25L);
    d.SimStop();
  }
}

// A library that hands out NaN or infinity reads as one that refused: the pins keep their values.
TEST_F(UniLabTest, ValuesThatAreNoNumberLeaveThePins) {
  for (const char* bad : {"nan", "inf", "-inf"}) {
    SCOPED_TRACE(bad);
    TPMD1208LS d;      // cbAIn, then cbToEngUnits
    TPMD_Temp t;       // cbTIn
    TPMD_RLTempAI ai;  // cbTIn and cbVIn
    FakeVendorLib lib = LoadedLib();
    lib.Reset();
    lib.Set("eng", bad);
    // Covers all 256 channel numbers because the cold junctions are read through cbTIn as well, as
    // channels 128 and 129.
    for (int ch = 0; ch < 256; ++ch) {
      lib.Set("tin." + std::to_string(ch), bad);
      if (ch < 8) lib.Set("vin." + std::to_string(ch), bad);
    }
    const std::vector<TIOInterface*> devices{&d, &t, &ai};
    // The ports whose pins those reads set.
    const std::vector<TIOPort*> read{&d.Port(0), &t.Port(0), &ai.Port(0), &ai.Port(1)};
    for (TIOInterface* itf : devices) itf->SimStart();
    for (TIOPort* port : read)
      for (auto& pin : port->Pins) pin->Val = 3.25L;
    // The temperature modules read once a second. Without this step they might not read at all and
    // the pins would keep 3.25 for the wrong reason; the ASSERTs below make sure that each kind of
    // read took place.
    clock.AdvanceMs(1000);
    lib.Clear();
    for (TIOInterface* itf : devices) itf->MachEsJetzt();
    ASSERT_FALSE(lib.Calls("cbToEngUnits").empty());
    ASSERT_FALSE(lib.Calls("cbTIn").empty());
    ASSERT_FALSE(lib.Calls("cbVIn").empty());
    for (TIOPort* port : read)
      for (auto& pin : port->Pins) EXPECT_EQ(pin->Val, 3.25L) << port->Name << " " << pin->Name;
    for (TIOInterface* itf : devices) itf->SimStop();
  }
}

// ---- PMD-1008 --------------------------------------------------------------------------------

TEST_F(UniLabTest, Pmd1008SkipsItsCycleWhileAnotherIsInside) {
  TPMD1008 a;
  FakeVendorLib lib = LoadedLib();
  a.SimStart();
  lib.Clear();
  // The flag is one for all PMD-1008 objects, which is why the test can set it without a second
  // device. It must be cleared again below, or each later PMD-1008 cycle would be skipped.
  TPMD1008::CycleBusy() = true;  // another PMD-1008 waits inside its cycle
  a.MachEsJetzt();
  EXPECT_TRUE(lib.Calls().empty());
  TPMD1008::CycleBusy() = false;
  a.MachEsJetzt();
  EXPECT_FALSE(lib.Calls().empty()) << "a later step runs it";
  EXPECT_FALSE(TPMD1008::CycleBusy());
  a.SimStop();
}

TEST_F(UniLabTest, Pmd1008DirectionLinesPortCAndRawScaling) {
  TPMD1008 d;
  TIOPort& dir = d.Port(4);
  for (int i = 1; i < 4; ++i) dir.Pin(i).Val = 5;
  d.Port(7).SetInputPort(false);
  // Port C goes out as two nibbles: pins 0 to 3 to port 12 and pins 4 to 7 to port 13. Pins 0 and
  // 4 high give 1 in each; with pin 5 added later the high nibble becomes 3.
  d.Port(7).Pin(4).Val = 5;
  d.Port(7).Pin(0).Val = 5;
  d.SetDifferential(true);
  // This class scales the raw count itself between Min and Max: count 0 gives -1 and 4095 gives 1.
  // Index 7 appears in the call as code 4.
  d.Port(0).Pin(0).Min = -1;
  d.Port(0).Pin(0).Max = 1;
  d.Port(0).Pin(0).Params[1] = 7;
  FakeVendorLib lib = LoadedLib();
  lib.Set("ain.0.4", "0");
  d.SimStart();
  lib.Clear();
  d.MachEsJetzt();
  EXPECT_EQ(lib.Calls("cbDConfigBit"), Calls{"cbDConfigBit 0 1 0 1"}) << "only line 0, as output";
  EXPECT_EQ(lib.Calls("cbDOut"), (Calls{"cbDOut 0 13 1", "cbDOut 0 12 1"}));
  EXPECT_EQ(lib.Calls("cbAIn").front(), "cbAIn 0 0 4");
  EXPECT_EQ(d.Port(0).Pin(0).Val, -1.0L);
  lib.Clear();
  lib.Set("ain.0.4", "4095");
  dir.Pin(0).Val = 5;
  d.Port(7).Pin(5).Val = 5;
  d.MachEsJetzt();
  EXPECT_EQ(lib.Calls("cbDConfigBit"), Calls{"cbDConfigBit 0 1 0 2"}) << "raised: input";
  EXPECT_EQ(lib.Calls("cbDOut"), Calls{"cbDOut 0 13 3"}) << "only the high nibble changed";
  EXPECT_EQ(d.Port(0).Pin(0).Val, 1.0L);
  d.SimStop();

  // A stored port C output opens as output and OK keeps it so.
  const ByteBuffer rec = RecordOf(d);
  TPMD1008 back;
  TReader r(rec);
  back.readFromStream(r);
  ScriptedOptionsDialog dlg;
  back.KonfigDlg = &dlg;
  back.getKonfigData();
  // Entry 1 is output. If the row opened on the other entry, pressing OK without touching anything
  // would turn the stored output into an input.
  EXPECT_EQ(dlg.RowNamed("Port C").ItemIndex(), 1);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  back.setKonfigData();
  back.KonfigDlg = nullptr;
  EXPECT_FALSE(back.Port(7).InputPort);
}

// ---- PMD-1608FS and PMD-1024 -----------------------------------------------------------------

TEST_F(UniLabTest, Pmd1608LineToOutputAndRangeTwoVolts) {
  TPMD1608 d;
  const int outputsBefore = d.OutputCount;
  // Switching one line changes the device's pin lists as well: the output count grows by one and
  // the new output stands last.
  EditPin(d, 3, 3, [](ScriptedOptionsDialog& s) { return Choose(s, "Richtung", 1); });
  EXPECT_EQ(d.OutputCount, outputsBefore + 1);
  EXPECT_EQ(d.GetOutputName(d.OutputCount - 1), "DIO3");
  // Entry 2 leads to code 14 here, the code that entry 5 has on the PMD-1208LS. The index is only
  // valid within the list of its own class.
  EditPin(d, 0, 2, [](ScriptedOptionsDialog& s) { return Choose(s, "Bereich", 2); });
  EXPECT_EQ(d.Port(0).Pin(2).Max, 2.0L);
  FakeVendorLib lib = LoadedLib();
  lib.Set("ain.2.14", "65535");
  // Cleared before the start and not after it, because the line's direction is set during the
  // start and is checked next.
  lib.Clear();
  d.SimStart();
  EXPECT_EQ(lib.Calls("cbDConfigBit 0 1 3"), Calls{"cbDConfigBit 0 1 3 1"});
  d.Port(3).Pin(3).Val = 5;
  for (int k = 0; k < 2; ++k) d.MachEsJetzt();
  // Single lines are written again in each cycle even when unchanged, unlike the PMD-1208LS ports,
  // which are written on change.
  EXPECT_EQ(lib.Calls("cbDBitOut"), (Calls{"cbDBitOut 0 1 3 1", "cbDBitOut 0 1 3 1"})) << "every cycle";
  EXPECT_EQ(lib.Calls("cbAIn 0 2"), (Calls{"cbAIn 0 2 14", "cbAIn 0 2 14"}));
  EXPECT_EQ(d.Port(0).Pin(2).Val, 2.0L);
  d.SimStop();
}

TEST_F(UniLabTest, Pmd1024PortCInputTakesBothNibbles) {
  TPMD1024 d;
  FakeVendorLib lib = LoadedLib();
  // Port 12 supplies the low nibble and port 13 the high one: 0xA shifted up by four plus 0x5 is
  // 0xA5. Different values show a swap of the two.
  lib.Set("din.12", "0x5");
  lib.Set("din.13", "0xA");
  d.SimStart();
  d.MachEsJetzt();
  EXPECT_EQ(d.Port(2).PinsToWord(), 0xA5);
  d.SimStop();
}

// ---- RedLab --------------------------------------------------------------------------------------

TEST_F(UniLabTest, RedLabColdJunctionsUnitsAndFilter) {
  TPMD_Temp t;
  TPMD_RLTempAI ai;
  EditPin(t, 0, 1, [](ScriptedOptionsDialog& s) {
    s.RowNamed("Einheit").SetItemIndex(2);
    s.RowNamed("Filter").SetChecked(true);
    for (int i = 0; i < s.RowCount(); ++i) s.RowAt(i).WriteBack();
    return mrOK;
  });
  FakeVendorLib lib = LoadedLib();
  t.SimStart();
  ai.SimStart();
  lib.Clear();
  clock.AdvanceMs(1000);
  t.MachEsJetzt();
  ai.MachEsJetzt();
  const Calls tin = lib.Calls("cbTIn");
  // Ten calls come from the first module, eight channels and the cold junctions 128 and 129, and
  // five from the second, four channels and one cold junction. The edited channel 1 shows its unit
  // index 2 and, for the ticked filter, 1024.
  ASSERT_EQ(tin.size(), 15u);
  EXPECT_EQ(tin[1], "cbTIn 0 1 2 1024");
  EXPECT_EQ(tin[8], "cbTIn 0 128 0 0");
  EXPECT_EQ(tin[9], "cbTIn 0 129 0 0");
  EXPECT_EQ(tin[14], "cbTIn 0 128 0 0") << "the TC-AI's single CJC";
  EXPECT_EQ(lib.Calls("cbVIn").size(), 4u);
  lib.Clear();
  t.MachEsJetzt();
  EXPECT_TRUE(lib.Calls("cbTIn").empty()) << "once a second";
  t.SimStop();
  ai.SimStop();
}

TEST_F(UniLabTest, RedLabReadingsGoOnAcrossTheTickWrap) {
  TPMD_Temp t;
  FakeVendorLib lib = LoadedLib();
  WrapClock wrap;
  // The counter runs in microseconds and the tick in milliseconds, so the 32-bit tick wraps at
  // 2^32 times 1000 counts. The loop passes that point after about ten of its sixty steps.
  wrap.now = (std::int64_t{1} << 32) * 1000 - 500 * 1000;  // 500 ms before the wrap
  t.SimStart();
  lib.Clear();
  int readings = 0;
  for (int ms = 0; ms < 3000; ms += 50) {
    wrap.now += 50 * 1000;
    t.MachEsJetzt();
    // The log is not cleared in the loop, so this is the running total. The blank after the second
    // 0 ends the channel number, which limits the count to channel 0.
    readings = static_cast<int>(lib.Calls("cbTIn 0 0 ").size());
  }
  // If the next reading were awaited at a tick beyond the wrap, the small tick values after it
  // would hold readings back for weeks.
  EXPECT_GE(readings, 2) << "the interval restarts at the wrap";
  t.SimStop();
}

TEST_F(UniLabTest, RedLab31xxWritesChangesOnlyAndCancelKeepsTheRange) {
  TPMD_31xx d;
  ASSERT_EQ(d.Outputs->PinCount(), 16);
  FakeVendorLib lib = LoadedLib();
  d.SimStart();
  lib.Clear();
  d.MachEsJetzt();
  EXPECT_TRUE(lib.Calls("cbAOut").empty()) << "a channel that stays 0 is never written";
  // The value 0.5 goes out as 500, and the second of the two cycles finds it unchanged and writes
  // nothing.
  d.Outputs->Pin(3).Val = 0.5L;
  d.MachEsJetzt();
  d.MachEsJetzt();
  EXPECT_EQ(lib.Calls("cbAOut"), Calls{"cbAOut 0 3 100 500"});
  d.SimStop();

  // The row is changed but not written back, and the answer is Cancel. EditPin still completes the
  // outer dialog as OK, so this also checks that the device does not take the range over there.
  EditPin(d, 2, 4, [](ScriptedOptionsDialog& s) {
    s.RowNamed("Bereich ( InstaCal )").SetItemIndex(1);
    return mrCancel;
  });
  EXPECT_EQ(d.Outputs->Pin(4).Params[2], 0);
  EXPECT_EQ(d.Outputs->Pin(4).Min, 0.0L);
  EXPECT_EQ(d.Outputs->Pin(4).Max, 10.0L);
  EditPin(d, 2, 4, [](ScriptedOptionsDialog& s) { return Choose(s, "Bereich ( InstaCal )", 1); });
  EXPECT_EQ(d.Outputs->Pin(4).Min, -10.0L);
}

TEST_F(UniLabTest, TcAiVoltagePinEditorOnlyPointsToInstaCal) {
  TPMD_RLTempAI ai;
  std::vector<std::string> rows;
  // A copy, not a reference, so that it still holds the old limits after the dialog.
  const TPin before = ai.Port(1).Pin(0);
  EditPin(ai, 1, 0, [&](ScriptedOptionsDialog& s) {
    for (int i = 0; i < s.RowCount(); ++i) rows.push_back(s.RowAt(i).Name());
    return mrOK;
  });
  EXPECT_EQ(rows, std::vector<std::string>{"To be configured with InstaCal!"});
  EXPECT_EQ(ai.Port(1).Pin(0).Min, before.Min);
  EXPECT_EQ(ai.Port(1).Pin(0).Max, before.Max);
}

// ---- every class -----------------------------------------------------------------------------

TEST_F(UniLabTest, EveryClassRegisteredWithTextsSettingsAndGoldenRecord) {
  struct Row {
    const char* cls;
    const char* name;
    const char* praefix;
    int ports, pins;
  };
  const Row rows[] = {
      {"TPMD1208LS", "PMD-1208LS", "1208LS-", 6, 28},   {"TPMD1208FS", "PMD-1208FS", "1208FS-", 6, 28},
      {"TPMD1408FS", "PMD-1408FS", "1408FS-", 6, 28},   {"TPMD1008", "PMD-1008", "PMD", 10, 48},
      {"TPMD1608", "PMD-1608FS", "1608FS-", 4, 18},     {"TPMD1024", "PMD-1024", "1024-", 5, 26},
      {"TPMD_Temp", "RedLab TEMP / TC", "RLTEMP-", 2, 18}, {"TPMD_RL5201", "RedLab RL5201", "RLTEMP-", 2, 18},
      {"TPMD_RL5203", "RedLab RL5203", "RLTEMP-", 2, 18}, {"TPMD_RLTempAI", "RL TEMP/TC-AI", "RLTEMP-", 4, 19},
      {"TPMD_31xx", "RedLab PMD 31xx", "PMD31xx-", 4, 26},
  };
  const auto classes = RegisteredInterfaceClasses();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cls);
    auto it = std::find_if(classes.begin(), classes.end(), [&](const TInterfaceClassInfo& c) { return c.Name == row.cls; });
    // Fatal, because the iterator is dereferenced on the next line.
    ASSERT_NE(it, classes.end());
    EXPECT_EQ(it->LibraryFile, "HW_Andere.bib");
    std::unique_ptr<TIOInterface> d = FindInterfaceClass(row.cls)();
    EXPECT_EQ(d->Name, row.name);
    EXPECT_EQ(d->Praefix(), row.praefix);
    EXPECT_EQ(d->BiboName(), std::string("Meilhaus\r") + row.name);
    EXPECT_EQ(static_cast<int>(d->Ports.size()), row.ports);
    EXPECT_EQ(d->PinCount(), row.pins);
    d->BaseAddress = 0x12;
    d->UpdatePorts();
    TMemIniFile ini(files::TempDir() + "unilab.ini");
    d->SaveSettings(ini, "HW");
    // The address is stored as four hexadecimal digits, so 0x12 reads "0012".
    EXPECT_EQ(ini.ReadString("HW", "Device", ""), "0012");
    // A new object, whose address can only come from the settings. It is used again below to read
    // the record.
    std::unique_ptr<TIOInterface> back = FindInterfaceClass(row.cls)();
    back->LoadSettings(ini, "HW");
    EXPECT_EQ(back->BaseAddress, 0x12);
    const ByteBuffer rec = RecordOf(*d);
    ExpectGoldenRecord(rec, std::string("unilab_") + row.cls + ".rec");
    TReader r(rec);
    back->readFromStream(r);
    EXPECT_EQ(FirstDifference(RecordOf(*back), rec), rec.size());
  }
  LanguageIndex = 1;
  EXPECT_EQ(TPMD1008().Praefix(), "mLb");
  EXPECT_EQ(TPMD1208LS().Port(0).Name, "Analogue IN");
  // The language is global, and other tests here look dialog rows up by their German names, so it
  // has to be set back.
  LanguageIndex = 0;
}
