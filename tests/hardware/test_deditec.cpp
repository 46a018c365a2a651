// DEDITEC DELIB components on the fake library: the shared service rotation, analog outputs
// clamped to their range, the timeout's refresh on the fake clock, pins that follow the
// function, records and the missing library.
#include <gtest/gtest.h>

#include <algorithm>

#include "VendorFixture.h"
#include "core/Props.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/io_Deditec.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

using Calls = std::vector<std::string>;

// Writes the component to a record, holds it against the golden file, reads it into a fresh D and
// writes that again. Comparing bytes covers the fields without naming them, but one left at its
// default would match even if the reader dropped it, so most callers set values first.
template <class D>
ByteBuffer RoundTrip(D& d, const std::string& golden) {
  const ByteBuffer rec = RecordOf(d);
  ExpectGoldenRecord(rec, golden);
  D back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(RecordOf(back), rec) << golden;
  return rec;
}

}  // namespace

// The rotation list is shared by all components and outlives a test, so the destructor empties it
// for the next one. The fake's handles here are 100 plus the module number: 101 for module 1, 100
// where no number is set.
class Deditec : public VendorDeviceTest {
 protected:
  Deditec() { Install("fake_delib", "delib.dll"); }
  ~Deditec() override { TDEDITECInterface::Running().clear(); }
  // Clears the log before the step, so the result holds the calls of this one step and an empty
  // list means nothing was sent. Earlier calls must be checked before it runs.
  Calls Step(TIOInterface& d) {
    Lib().Clear();
    d.MachEsJetzt();
    return Lib().Calls();
  }
};

TEST_F(Deditec, RunningComponentsAreServedInARotation) {
  TDEDITEC_ReadDI a, b, c;
  int n = 1;
  for (TDEDITEC_ReadDI* d : {&a, &b, &c}) {
    d->ModuleType = 1;
    d->ModuleNumber = n++;
    d->SimStart();
  }
  EXPECT_EQ(Lib().Calls("DapiOpenModule"), (Calls{"DapiOpenModule 1 1", "DapiOpenModule 1 2", "DapiOpenModule 1 3"}));
  Lib().Set("di", "5");
  for (int step = 0; step < 2; ++step) {
    Lib().Clear();
    a.MachEsJetzt();
    b.MachEsJetzt();
    c.MachEsJetzt();
    // Three calls make three transfers in the order of the starts, and the second pass begins at
    // 101 again.
    EXPECT_EQ(Lib().Calls(), (Calls{"DapiDIGet8 101 0", "DapiDIGet8 102 0", "DapiDIGet8 103 0"})) << step;
  }
  // The answer 5 is binary 101: bits 0 and 2 put 5.0 on their pins, bit 1 gives 0.0.
  EXPECT_EQ(b.Port(0).Pin(0).GetValue(), 5.0L);
  EXPECT_EQ(b.Port(0).Pin(1).GetValue(), 0.0L);
  EXPECT_EQ(b.Port(0).Pin(2).GetValue(), 5.0L);
  a.SimStop();
  EXPECT_TRUE(TDEDITECInterface::Running().empty()) << "the stop empties the rotation";
  // Only the stopped component closes its module; b and c were not stopped, yet with the rotation
  // empty their steps send nothing.
  EXPECT_EQ(Lib().Calls("DapiCloseModule"), Calls{"DapiCloseModule 101"});
  EXPECT_TRUE(Step(b).empty());
  {
    TDEDITEC_ReadDI gone;
    gone.SimStart();
  }
  EXPECT_TRUE(TDEDITECInterface::Running().empty()) << "a deleted component leaves the rotation";
  EXPECT_TRUE(Step(c).empty());
}

TEST_F(Deditec, AnalogOutputsByFunctionAndRange) {
  // In is the value at the pin, First and Second the calls expected of two steps with that value
  // unchanged. Range 1 cuts 7 to 5 and range 4 cuts -7 to -5, each sent once, while 2 mA raised to
  // 4 is sent in both steps.
  struct Row {
    const char* Name;
    int Function, Range;
    Value In;
    Calls First, Second;
  } rows[] = {
      {"volts clamped high", 1, 1, 7, {"DapiDASetVolt 100 0 5"}, {}},
      {"volts clamped low", 1, 4, -7, {"DapiDASetVolt 100 0 -5"}, {}},
      {"mA below the range goes every step", 2, 7, 2, {"DapiDASetmA 100 0 4"}, {"DapiDASetmA 100 0 4"}},
      {"mA inside", 2, 7, 12, {"DapiDASetmA 100 0 12"}, {}},
      {"integer, halves to even", 0, 0, 2.5L, {"DapiDASet 100 0 2"}, {}},
      {"mode", 3, 0, 3, {"DapiDASetMode 100 0 3"}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    TDEDITEC_WriteDA d;
    d.ModuleType = 7;
    d.SetFunction(row.Function);
    d.DelibPort().Range = row.Range;
    d.SetOutputValue(0, row.In);
    ClearCalls();
    d.SimStart();
    // Checked before the first step, which clears the log; with function 3 the step itself sends
    // DapiDASetMode too.
    EXPECT_EQ(Lib().Calls("DapiDASetMode"),
              Calls{"DapiDASetMode 100 0 " + std::to_string(TDEDITECInterface::RangeCode(row.Range))});
    EXPECT_EQ(Step(d), row.First);
    EXPECT_EQ(Step(d), row.Second);
    d.SimStop();
  }
}

// Seconds is 10, so a renewal is due 5000 ms after the last one: the step at 4900 ms sends
// nothing, the one at 5100 ms does. The 100 ms on either side leave room for the clock, which also
// moves on as it is read.
TEST_F(Deditec, TimeoutRefreshesEveryHalfTimeout) {
  TDEDITEC_Timeout t;
  t.ModuleType = 9;
  static_cast<TDEDITEC_TimeoutPort&>(t.DelibPort()).Seconds = 10;
  t.SetOutputValue(0, 5);
  t.SimStart();
  EXPECT_EQ(Lib().Calls("DapiSpecialCommand"), (Calls{"DapiSpecialCommand 100 2 1 10 0", "DapiSpecialCommand 100 2 3 0 0"}));
  EXPECT_EQ(Step(t), Calls{"DapiSpecialCommand 100 2 2 0 0"}) << "EN went high";
  clock.Tick = 100;  // the 1 ms wait of each transfer takes ten reads
  for (int round = 0; round < 3; ++round) {
    clock.AdvanceMs(4900);
    EXPECT_TRUE(Step(t).empty()) << round;
    clock.AdvanceMs(200);
    EXPECT_EQ(Step(t), Calls{"DapiSpecialCommand 100 2 2 0 0"}) << "renewed after half the timeout, " << round;
  }
  // A low input sends the same command 3 that ended the start sequence, not the renewing command
  // 2.
  t.SetOutputValue(0, 0);
  EXPECT_EQ(Step(t), Calls{"DapiSpecialCommand 100 2 3 0 0"});
  t.SimStop();
  RoundTrip(t, "deditec_timeout.rec");
}

TEST_F(Deditec, FunctionSetsThePinsAndOutputsGoOnChange) {
  TDEDITEC_ReadDI di;
  EXPECT_EQ(di.InputPinCount(), 8);
  ScriptedOptionsDialog dlg;
  di.KonfigDlg = &dlg;
  di.getKonfigData();
  EXPECT_EQ(dlg.RowAt(0).Name(), "DEDITEC DELIB");
  dlg.RowNamed("Funktion").SetItemIndex(3);
  dlg.RowNamed("Interface").SetItemIndex(11);
  dlg.RowNamed("DevNo").SetIntValue(4);
  dlg.RowNamed("Channel").SetIntValue(2);
  // The dialog isn't shown here, so the rows are written back by hand before setKonfigData takes
  // over the settings.
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  di.setKonfigData();
  // dlg is declared after di and so destroyed first; the pointer must not outlive it.
  di.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(di.InputPinCount(), 32) << "DapiDIGet32 gives the component 32 outputs";
  EXPECT_EQ(di.Port(0).Pin(31).Name, "IN32");
  TMemIniFile ini(files::TempDir() + "delib.ini");
  di.SaveSettings(ini, "HW");
  EXPECT_EQ(ini.ReadString("HW", "Device", ""), "0004");
  RoundTrip(di, "deditec_readdi.rec");

  TDEDITEC_WriteDO out;
  out.ModuleType = 1;
  out.SetFunction(2);
  EXPECT_EQ(out.OutputCount, 16);
  out.SetOutputValue(0, 5);
  out.SetOutputValue(15, 5);
  out.SimStart();
  // Inputs 0 and 15 are high: 1 + 32768 = 32769. With input 0 low again, 32768 remains.
  EXPECT_EQ(Step(out), Calls{"DapiDOSet16 100 0 32769"});
  EXPECT_TRUE(Step(out).empty()) << "unchanged";
  out.SetOutputValue(0, 0);
  EXPECT_EQ(Step(out), Calls{"DapiDOSet16 100 0 32768"});
  out.SimStop();
  RoundTrip(out, "deditec_writedo.rec");

  TDEDITEC_ReadAD ad;
  ad.ModuleType = 1;
  ad.SetFunction(1);
  ad.DelibPort().Range = 3;
  ad.SimStart();
  EXPECT_EQ(Lib().Calls("DapiADSetMode"), Calls{"DapiADSetMode 100 0 64"});
  Lib().Set("advolt", "-2.5");
  Step(ad);
  EXPECT_EQ(ad.GetInputValue(0), -2.5L);
  ad.SimStop();
  RoundTrip(ad, "deditec_readad.rec");
  TDEDITEC_WriteDA da;
  RoundTrip(da, "deditec_writeda.rec");
}

// Without an open module there is nothing to step and no handle to close, and neither case brings
// up a message box.
TEST_F(Deditec, ModuleTypeZeroOrAModuleThatDoesNotOpenStaysIdle) {
  TDEDITEC_ReadDI none;
  none.SimStart();
  EXPECT_TRUE(Lib().Calls("DapiOpenModule").empty());
  EXPECT_TRUE(Step(none).empty());
  none.SimStop();
  Lib().Set("open.fail", "1");
  TDEDITEC_ReadDI failed;
  failed.ModuleType = 1;
  failed.SimStart();
  EXPECT_TRUE(Step(failed).empty());
  failed.SimStop();
  EXPECT_TRUE(Lib().Calls("DapiCloseModule").empty());
  EXPECT_TRUE(ui.Boxes.empty());
}

// Installs no fake, so the library isn't found when a component asks for it.
class DeditecMissing : public VendorDeviceTest {
 protected:
  ~DeditecMissing() override { TDEDITECInterface::Running().clear(); }
};

TEST_F(DeditecMissing, WarnsAtStartAndBeforeTheSettingsWhichOpenAllTheSame) {
  TDEDITEC_WriteDA d;
  d.ModuleType = 1;
  d.SimStart();
  d.MachEsJetzt();
  d.SimStop();
  // Start, step and stop together give one warning, not one each.
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].Caption, "DELIB");
  // A project is set up on a machine without the library: the warning, then the dialog.
  ScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog& shown) {
    shown.RowNamed(Translate("Funktion")).SetItemIndex(1);
    return mrOK;
  };
  d.KonfigDlg = &dlg;
  d.getKonfigData();
  EXPECT_EQ(d.ShowKonfigDialog(), mrOK);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  d.setKonfigData();
  d.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(dlg.ShowCount(), 1);
  // The settings add a second box of their own, although the start has already warned.
  ASSERT_EQ(ui.Boxes.size(), 2u);
  EXPECT_EQ(ui.Boxes[1].Caption, "DELIB");
  EXPECT_EQ(d.DelibPort().Function, 1) << "the settings were taken";
  EXPECT_FALSE(DelibBinding().Loaded());
}
