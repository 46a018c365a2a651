// LabJack U3, UE9 and U6 on the fake UD library: the request batches of run start and step,
// lines that timers and counters take, outputs sent on change (or every step on the UE9),
// counter resets on a falling edge, the pin dialogs, records and the missing library.
#include <gtest/gtest.h>

#include <algorithm>

#include "hardware/DeviceDialogs.h"
#include "VendorFixture.h"
#include "core/Props.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/IO_LabJack_UE9.h"
#include "hardware/vendor/LabJackUD.h"
#include "hardware/vendor/io_LabJack_U3.h"
#include "hardware/vendor/io_LabJack_U6.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

using Calls = std::vector<std::string>;

// The match is on the whole recorded line, so an expectation must spell every argument.
// "AddRequest 7 10 9 0 0 0" is not found in a call that differs only in its last number.
bool Has(const Calls& calls, const std::string& line) { return std::find(calls.begin(), calls.end(), line) != calls.end(); }

// Counts by prefix, so a closing blank matters: "AddRequest 7 20 " counts only requests of type
// 20, while without the blank it would also take in 2006, 2008 and 2012.
std::size_t CountOf(const Calls& calls, const std::string& prefix) {
  return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
    return c.compare(0, prefix.size(), prefix) == 0;
  }));
}

// The settings dialog of a device, answered by `edit`; OK writes every row back.
template <class D, class F>
void Settings(D& d, F edit) {
  ScriptedOptionsDialog dlg;
  // The device gets a bare pointer to a dialog that lives on this function's stack. It has to be
  // set before getKonfigData, which supplies the rows `edit` looks up, and cleared before the
  // return, or the device would keep a dangling pointer.
  d.KonfigDlg = &dlg;
  d.getKonfigData();
  edit(dlg);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  d.setKonfigData();
  d.KonfigDlg = nullptr;
}

// The change button on pin `pin` of the device's settings, with the pin dialog answered by `edit`.
template <class D, class F>
void EditPin(D& d, TPin& pin, F edit) {
  // Two dialogs are nested here. Settings runs the device's own dialog, whose answer is only to
  // press the change button through PinEditor. The pin dialog this opens is routed to pinDlg, and
  // its OnShow hands it to `edit`, which returns mrOK or mrCancel.
  ScriptedOptionsDialog pinDlg;
  ScopedDeviceDialogs route(pinDlg);
  pinDlg.OnShow = [&](ScriptedOptionsDialog& dlg) {
    const int r = edit(dlg);
    // Only an OK writes the pin rows back. The outer settings dialog is confirmed in either case,
    // so a test that returns mrCancel cancels the pin dialog alone.
    if (r == mrOK)
      for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
    return r;
  };
  Settings(d, [&](ScriptedOptionsDialog&) {
    PinEditor().CurrentPin = &pin;
    // An ASSERT leaves only this lambda; Settings still writes its rows back and clears the dialog
    // pointer afterwards.
    ASSERT_TRUE(PinEditor().OnEditPin);
    PinEditor().OnEditPin(PinEditor());
  });
  // The editor is shared between calls and was given the address of the caller's pin, so it is
  // cleared before that pin can go out of scope.
  PinEditor().Clear();
}

// Writes the device, compares the bytes with the golden record, reads them into a fresh D and
// writes that again. Comparing bytes covers every written field without naming it, but a field
// lost in reading shows only if its value differs from D's default. Callers therefore pass a
// device that was edited first.
template <class D>
void ExpectRoundTrip(D& d, const std::string& golden) {
  const ByteBuffer rec = RecordOf(d);
  ExpectGoldenRecord(rec, golden);
  D back;
  TReader r(rec);
  back.readFromStream(r);
  const ByteBuffer again = RecordOf(back);
  // The sizes must agree before the loop, which indexes both buffers by the length of the first.
  ASSERT_EQ(again.size(), rec.size()) << golden;
  for (std::size_t i = 0; i < rec.size(); ++i) ASSERT_EQ(again[i], rec[i]) << golden << " at " << i;
}

}  // namespace

class LabJack : public VendorDeviceTest {
 protected:
  // The fake library is installed in the constructor, so it is in place before a test body creates
  // its first device.
  LabJack() { Install("fake_labjackud", "LabJackUD.dll"); }
  // The calls of one step.
  template <class D>
  Calls Step(D& d) {
    // Clearing first limits the result to this one step, so calls of the run start must be read
    // before the first Step. Replies given with Set survive the clearing: the tests set them
    // before they call Step.
    Lib().Clear();
    d.MachEsJetzt();
    return Lib().Calls();
  }
};

TEST_F(LabJack, U3RunStartOpensConfiguresAndExecutesOneBatch) {
  TLabJack_U3 u;
  u.SimStart();
  const Calls c = Lib().Calls();
  // Guards the iterator range below, which would run past the end if fewer than nine calls were
  // recorded.
  ASSERT_GE(c.size(), 9u);
  // The first nine calls are compared in order: the open, one direct ePut, five queued requests,
  // the GoOne that executes them, and the ePut after it. The later calls are looked up with Has,
  // so their order is left free.
  EXPECT_EQ(Calls(c.begin(), c.begin() + 9),
            (Calls{"OpenLabJack 3 1 1 0", "ePut 7 2017 0 0 0", "AddRequest 7 1000 1003 4 0 0", "AddRequest 7 1000 1002 1 0 0",
                   "AddRequest 7 1000 1001 22 0 0", "AddRequest 7 1000 1000 0 0 0", "AddRequest 7 2002 1 1 0 0", "GoOne 7",
                   "ePut 7 2002 0 1 0"}));
  EXPECT_TRUE(Has(c, "ePut 7 2013 0 1 0")) << "FIO0 is an analog input";
  EXPECT_TRUE(Has(c, "ePut 7 2013 16 0 0")) << "CIO0 is digital";
  u.SimStop();
  EXPECT_EQ(Lib().Calls().back(), "ePut 7 1000 1000 0 0") << "the stop switches the timers off";

  TLabJack_U3 net;
  net.Address = "192.168.1.7";
  // Drops the first device's calls, so that front() below is the open of this one.
  Lib().Clear();
  net.SimStart();
  EXPECT_EQ(Lib().Calls().front(), "OpenLabJack 3 2 192.168.1.7 0") << "a dotted address opens over Ethernet";
  net.SimStop();
  EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(LabJack, U3TimersAndCountersTakeTheirLinesFromThePinOffset) {
  TLabJack_U3 u;
  u.NumTimers = 2;
  u.PinOffset = 6;
  u.CounterOn[0] = true;
  u.SimStart();
  EXPECT_EQ(u.TimerLine[0], 6);
  EXPECT_EQ(u.TimerLine[1], 7);
  EXPECT_EQ(u.CounterLine[0], 8);
  Lib().Set("r.10.6", "3");
  Lib().Set("r.10.8", "3");
  Lib().Set("r.10.9", "2.5");
  Lib().Set("r.60.1", "-1");
  // One turn of 32 bits is 4294967296, so 4294967302 must arrive as 6. The timer reply of -1 above
  // becomes 4294967295 in the same way.
  Lib().Set("r.50.0", "4294967302");
  const Calls c = Step(u);
  for (int line : {6, 7, 8}) EXPECT_FALSE(Has(c, "AddRequest 7 10 " + std::to_string(line) + " 0 0 0")) << line;
  EXPECT_TRUE(Has(c, "AddRequest 7 10 9 0 0 0"));
  auto& f = u.PortOf('F');
  auto& e = u.PortOf('E');
  EXPECT_EQ(f.Pin(6).GetValue(), 0.0L);
  EXPECT_EQ(f.Pin(7).GetValue(), 0.0L);
  EXPECT_EQ(e.Pin(0).GetValue(), 0.0L);
  EXPECT_EQ(e.Pin(1).GetValue(), 2.5L);
  auto& t = u.PortOf('T');
  EXPECT_EQ(t.Pin(5).GetValue(), 4294967295.0L) << "T1R: the low 32 bits, unsigned";
  EXPECT_EQ(t.Pin(0).GetValue(), 6.0L) << "CNT0 wraps at 32 bits";
  EXPECT_EQ(t.Pin(1).GetValue(), 0.0L) << "counter 1 is off";
  u.SimStop();

  TLabJack_U3 both;
  both.NumTimers = 2;
  both.PinOffset = 6;
  both.CounterOn = {true, true};
  both.SimStart();
  EXPECT_EQ(both.CounterLine[1], 9) << "counter 1 would take EIO1";
  EXPECT_EQ(both.PortOf('E').Pin(1).Params[ljpin::kReserved], 1);
  both.SimStop();
}

// The start changes the device's own CounterOn[0], not a copy for the run, so the settings opened
// after the stop show the box unchecked. Counter 1 keeps its setting. Clock base index 5 goes out
// as 25, the index plus 20.
TEST_F(LabJack, U3DividedClockBaseSwitchesCounterZeroOff) {
  TLabJack_U3 u;
  u.ClockBase = 5;  // "12 MHz / Divisor"
  u.CounterOn = {true, true};
  u.SimStart();
  EXPECT_FALSE(u.CounterOn[0]);
  EXPECT_FALSE(Has(Lib().Calls(), "AddRequest 7 2008 0 1 0 0"));
  EXPECT_TRUE(Has(Lib().Calls(), "AddRequest 7 1000 1001 25 0 0"));
  u.SimStop();
  Settings(u, [](ScriptedOptionsDialog& d) {
    EXPECT_FALSE(d.RowNamed("Counter 0 enabled").Checked());
    EXPECT_TRUE(d.RowNamed("Counter 1 enabled").Checked());
    EXPECT_EQ(d.RowNamed("Base").ItemIndex(), 5);
  });
}

TEST_F(LabJack, CounterResetOnAFallingEdgeOnly) {
  // The same edge sequence runs for three setups. Mode 8 on timer 0 makes the reset write timer 0
  // as well, but only on the U3; the U6 row has the same mode and expects no such write.
  struct Row {
    const char* Device;
    std::int32_t Timer0Mode;
    bool TouchesTimer;
  } rows[] = {{"U3", 10, false}, {"U3 quadrature", 8, true}, {"U6 quadrature", 8, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Device);
    std::unique_ptr<TLabJackFlex> d;
    if (std::string(row.Device).rfind("U6", 0) == 0)
      d = std::make_unique<TLabJack_U6>();
    else
      d = std::make_unique<TLabJack_U3>();
    d->CounterOn[0] = true;
    d->TimerMode[0] = row.Timer0Mode;
    TPin& rst = d->PortOf('T').Pin(2);
    // The pin must be low before the start, so that the first step sees no change of level. The
    // levels of the four steps are then 0, 5, 0, 0, and only the third, the fall from 5 to 0, may
    // queue a reset.
    rst.SetValue(0);
    d->SimStart();
    EXPECT_EQ(CountOf(Step(*d), "AddRequest 7 2012"), 0u) << "low at the start does not reset";
    rst.SetValue(5);
    EXPECT_EQ(CountOf(Step(*d), "AddRequest 7 2012"), 0u);
    rst.SetValue(0);
    // The calls of this step are kept because two requests are checked in it; another Step would
    // no longer contain the edge.
    const Calls c = Step(*d);
    EXPECT_TRUE(Has(c, "AddRequest 7 2012 0 1 0 0"));
    EXPECT_EQ(Has(c, "AddRequest 7 2006 0 0 0 0"), row.TouchesTimer);
    EXPECT_EQ(CountOf(Step(*d), "AddRequest 7 2012"), 0u) << "once";
    d->SimStop();
    EXPECT_TRUE(Has(Lib().Calls(), "ePut 7 2008 0 0 0"));
  }
}

TEST_F(LabJack, U3PinRequestsByMode) {
  TLabJack_U3 u;
  auto& f = u.PortOf('F');
  // The index of the negative channel is translated for the request: 17 becomes 30 and 18 becomes
  // 32, while 9 becomes 8, the line number of EIO0.
  f.Pin(2).Params[ljpin::kNeg] = 17;  // "V ref"
  f.Pin(3).Params[ljpin::kNeg] = 18;  // "0 - 3.6"
  f.Pin(4).Params[ljpin::kNeg] = 9;   // EIO0
  f.Pin(5).Params[ljpin::kDisabled] = 1;
  auto& cio = u.PortOf('C');
  cio.Pin(0).Direction = 1;
  cio.Pin(0).SetValue(5);  // its level at the start
  cio.Pin(1).Direction = 1;
  u.SimStart();
  EXPECT_EQ(cio.Pin(0).Params[ljpin::kMode], 1) << "an output CIO line is a digital output";
  Lib().Set("r.15.2", "1.25");
  Lib().Set("r.30.18", "0.6");
  Calls c = Step(u);
  EXPECT_TRUE(Has(c, "AddRequest 7 15 2 0 30 0"));
  EXPECT_TRUE(Has(c, "AddRequest 7 15 3 0 32 0"));
  EXPECT_TRUE(Has(c, "AddRequest 7 15 4 0 8 0"));
  EXPECT_FALSE(Has(c, "AddRequest 7 10 5 0 0 0")) << "disabled";
  EXPECT_FALSE(Has(c, "AddRequest 7 40 16 1 0 0")) << "equal to its start level";
  EXPECT_TRUE(Has(c, "AddRequest 7 30 18 0 0 0"));
  EXPECT_EQ(CountOf(c, "AddRequest 7 20 "), 2u) << "both DACs go out once";
  EXPECT_EQ(CountOf(c, "AddRequest 7 300"), 0u) << "a buzzer at 0 in the first run queues nothing";
  EXPECT_EQ(f.Pin(2).GetValue(), 1.25L);
  EXPECT_EQ(cio.Pin(2).GetValue(), 5.0L) << "above 0.5 is high";

  cio.Pin(0).SetValue(0);
  cio.Pin(1).SetValue(5);
  c = Step(u);
  EXPECT_TRUE(Has(c, "AddRequest 7 40 16 0 0 0"));
  EXPECT_TRUE(Has(c, "AddRequest 7 40 17 1 0 0"));
  EXPECT_EQ(CountOf(c, "AddRequest 7 20 "), 0u) << "DACs only on change";

  // The buzzer: value -> the request it queues.
  struct Buz {
    Value In;
    const char* Request;
  } buz[] = {{5, "AddRequest 7 300 0 0 0 0"}, {0, "AddRequest 7 300 1 50 0 0"}, {3, "AddRequest 7 300 1 30 0 0"}};
  // The order of the rows matters, because a request is queued only when the value differs from
  // the last one. The buzzer goes from 0 to 5, then 0, then 3; repeating a value would break the
  // expected count of one.
  for (const Buz& b : buz) {
    u.PortOf('B').Pin(0).SetValue(b.In);
    c = Step(u);
    EXPECT_EQ(CountOf(c, "AddRequest 7 300"), 1u) << static_cast<double>(b.In);
    EXPECT_TRUE(Has(c, b.Request)) << static_cast<double>(b.In);
  }
  EXPECT_EQ(CountOf(Step(u), "AddRequest 7 300"), 0u) << "unchanged";
  u.SimStop();
}

TEST_F(LabJack, U3PinDialogsAndSettings) {
  TLabJack_U3 u;
  TPin& fio1 = u.PortOf('F').Pin(1);
  EditPin(u, fio1, [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.Caption(), "Flexible FIO 1");
    EXPECT_FALSE(d.PinButtonShown());
    auto& mode = d.RowNamed("Flexible mode");
    auto& neg = d.RowNamed("Neg. Channel");
    EXPECT_EQ(mode.ItemIndex(), 2);
    EXPECT_TRUE(neg.Enabled());
    // The negative channel is chosen while the mode still allows it, so that the change of mode
    // below has something to reset: index 17 must fall back to 0 and the row must lock.
    neg.SetItemIndex(17);
    mode.SetItemIndex(1);
    EXPECT_FALSE(neg.Enabled());
    EXPECT_EQ(neg.ItemIndex(), 0) << "only analog inputs have a negative channel";
    d.RowNamed("Kanal deaktivieren").SetChecked(true);
    EXPECT_FALSE(mode.Enabled());
    // Unchecked again before OK, so the pin is written back as an enabled output and not as a
    // disabled one.
    d.RowNamed("Kanal deaktivieren").SetChecked(false);
    return mrOK;
  });
  EXPECT_EQ(fio1.Params[ljpin::kMode], 1);
  EXPECT_EQ(fio1.Direction, 1);
  EXPECT_EQ(fio1.PinKind, 1);
  EXPECT_EQ(u.OutputCount, 8) << "the new output joins the seven outputs";

  TPin& cio3 = u.PortOf('C').Pin(3);
  EditPin(u, cio3, [](ScriptedOptionsDialog& d) {
    d.RowNamed("Richtung").SetItemIndex(1);
    return mrCancel;
  });
  EXPECT_EQ(cio3.Direction, 0) << "cancel changes nothing";
  // The same pin again, now confirmed. Choosing the direction is enough to make the line a digital
  // output: kMode becomes 1 without a row for it being touched, even though the channel is
  // disabled too.
  EditPin(u, cio3, [](ScriptedOptionsDialog& d) {
    d.RowNamed("Richtung").SetItemIndex(1);
    d.RowNamed("Kanal deaktivieren").SetChecked(true);
    return mrOK;
  });
  EXPECT_EQ(cio3.Direction, 1);
  EXPECT_EQ(cio3.Params[ljpin::kMode], 1);
  EXPECT_EQ(cio3.Params[ljpin::kDisabled], 1);

  Settings(u, [](ScriptedOptionsDialog& d) {
    d.RowNamed("Adresse (->LJControlPanel)").SetText("10.0.0.2");
    d.RowNamed("Number of timers enabled").SetIntValue(2);
    d.RowNamed("Pin offset").SetItemIndex(9);
    d.RowNamed("Timer 1").SetItemIndex(8);
    d.RowNamed("Counter 1 enabled").SetChecked(true);
  });
  EXPECT_EQ(u.Address, "10.0.0.2");
  EXPECT_EQ(u.PinOffset, 9);
  EXPECT_EQ(u.TimerMode[1], 8);
  TMemIniFile ini(files::TempDir() + "labjack.ini");
  u.SaveSettings(ini, "HW");
  EXPECT_EQ(ini.ReadString("HW", "ADDRESS", ""), "10.0.0.2");
  TLabJack_U3 other;
  other.LoadSettings(ini, "HW");
  EXPECT_EQ(other.Address, "10.0.0.2");
  // The record holds what the dialogs above left in the device, so changing any of those edits
  // changes the bytes compared with the golden file.
  ExpectRoundTrip(u, "labjack_u3.rec");
}

TEST_F(LabJack, UE9TimerCounterLinesAreNeitherRequestedNorRead) {
  TLabJack_UE9_Timer_Counter u;
  EXPECT_EQ(u.Port(0).PinCount(), 16);
  u.NumTimers = 3;
  u.CounterOn = {true, true};
  u.TimerMode[1] = 7;
  u.CounterTimer->Pin(TLabJack_UE9CounterTimerPort::TimerValue(1)).SetValue(12);
  u.SimStart();
  const Calls start = Lib().Calls();
  EXPECT_EQ(start.front(), "OpenLabJack 9 1 0 0");
  EXPECT_TRUE(Has(start, "AddRequest 7 1000 1001 0 0 0")) << "the UE9 passes the clock base index as it is";
  EXPECT_TRUE(Has(start, "eGet 7 2000 0 103 0"));
  // Every line would answer 1, so a zero on pins 0 to 4 shows that they were not read, and 5 on
  // pin 5 shows that a free line was.
  for (int i = 0; i < 8; ++i) Lib().Set("r.30." + std::to_string(i), "1");
  const Calls c = Step(u);
  for (int line = 0; line < 5; ++line) {
    EXPECT_FALSE(Has(c, "AddRequest 7 30 " + std::to_string(line) + " 0 0 0")) << line;
    EXPECT_EQ(u.Port(3).Pin(line).GetValue(), 0.0L) << line;
  }
  EXPECT_TRUE(Has(c, "AddRequest 7 30 5 0 0 0"));
  EXPECT_EQ(u.Port(3).Pin(5).GetValue(), 5.0L);
  EXPECT_TRUE(Has(c, "AddRequest 7 2006 1 12 0 0"));
  EXPECT_FALSE(Has(c, "AddRequest 7 2006 0 0 0 0")) << "mode 10 has no value";
  EXPECT_EQ(CountOf(c, "AddRequest 7 60 "), 3u);
  EXPECT_EQ(CountOf(c, "AddRequest 7 40 8 "), 1u) << "port E starts as outputs";
  EXPECT_EQ(CountOf(Step(u), "AddRequest 7 40 8 "), 1u) << "digital outputs go out every step";
  u.SimStop();
  EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(LabJack, UE9BipolarRangesDacsAndOldRecords) {
  TLabJack_UE9 u;
  TPin& ai2 = u.Port(0).Pin(2);
  EditPin(u, ai2, [](ScriptedOptionsDialog& d) {
    auto& range = d.RowNamed("Bereich");
    // A range is picked first so that the switch to bipolar has something to undo: the index must
    // return to 0 and the row must lock, which leaves the limits at -5 and 5.
    range.SetItemIndex(3);
    d.RowNamed("Polarit\xE4t").SetItemIndex(1);
    EXPECT_FALSE(range.Enabled());
    EXPECT_EQ(range.ItemIndex(), 0);
    return mrOK;
  });
  EXPECT_EQ(ai2.Min, -5.0L);
  EXPECT_EQ(ai2.Max, 5.0L);
  TPin& ai3 = u.Port(0).Pin(3);
  EditPin(u, ai3, [](ScriptedOptionsDialog& d) {
    d.RowNamed("Bereich").SetItemIndex(2);
    return mrOK;
  });
  EXPECT_EQ(ai3.Max, 1.25L);
  u.SimStart();
  EXPECT_TRUE(Has(Lib().Calls(), "eGet 7 2000 2 3 0")) << "bipolar is always code 3";
  EXPECT_TRUE(Has(Lib().Calls(), "eGet 7 2000 3 107 0"));
  Lib().Set("r.10.2", "-4.5");
  u.Port(1).Pin(0).SetValue(2);
  Calls c = Step(u);
  EXPECT_EQ(u.Port(0).Pin(2).GetValue(), -4.5L);
  EXPECT_EQ(CountOf(c, "AddRequest 7 20 "), 2u);
  c = Step(u);
  EXPECT_EQ(CountOf(c, "AddRequest 7 20 "), 0u) << "DACs only on change";
  u.SimStop();
  ExpectRoundTrip(u, "labjack_ue9.rec");

  // A record of version 1 has no address text: the base address stands for it.
  TLabJack_UE9 old;
  old.Version = 1;
  old.BaseAddress = 2;
  ByteBuffer rec;
  TWriter w(rec);
  // The qualified call goes round the UE9's own writeToStream, so the bytes hold only the base
  // class's part, with Version 1 and BaseAddress 2. Reading them must turn that number into the
  // address text "2".
  old.TIOInterface::writeToStream(w);
  TLabJack_UE9 back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.Address, "2");

  TLabJack_UE9_Timer_Counter tc;
  tc.NumTimers = 4;
  tc.Address = "192.168.0.9";
  ExpectRoundTrip(tc, "labjack_ue9_tc.rec");
}

TEST_F(LabJack, U6DifferentialInputsTimerValuesAndLines) {
  TLabJack_U6 u;
  auto& a = u.PortOf('A');
  EXPECT_EQ(a.PinCount(), 15);
  EXPECT_EQ(a.Pin(14).Name, "TK");
  EditPin(u, a.Pin(3), [](ScriptedOptionsDialog& d) {
    d.RowNamed("Neg. Channel").SetItemIndex(1);
    return mrOK;
  });
  EXPECT_EQ(a.Pin(3).Params[ljpin::kNeg], 1);
  EXPECT_EQ(a.Pin(3).Direction, 0) << "analog pins stay inputs";
  u.NumTimers = 2;
  // Timer 0 gets a mode that takes a value and timer 1 one that does not, so the 100 on T0V is
  // sent for timer 0. Both timers are still read.
  u.TimerMode = {0, 10, 10, 10};
  auto& t = u.PortOf('T');
  t.Pin(5).SetValue(100);  // T0V
  u.SimStart();
  EXPECT_EQ(Lib().Calls().front(), "OpenLabJack 6 1 1 0");
  Lib().Set("r.15.3", "0.5");
  Calls c = Step(u);
  EXPECT_TRUE(Has(c, "AddRequest 7 15 3 0 4 0"));
  EXPECT_EQ(a.Pin(3).GetValue(), 0.5L);
  EXPECT_TRUE(Has(c, "AddRequest 7 2006 0 100 0 0"));
  EXPECT_TRUE(Has(c, "AddRequest 7 60 1 0 0 0"));
  c = Step(u);
  EXPECT_EQ(CountOf(c, "AddRequest 7 2006"), 0u) << "a constant timer value is written once";
  // Reading the timer goes on in every step, although its value is no longer written.
  EXPECT_TRUE(Has(c, "AddRequest 7 60 0 0 0 0"));
  u.SimStop();

  TLabJack_U6 zero;
  zero.NumTimers = 1;
  zero.TimerMode[0] = 1;
  zero.SimStart();
  EXPECT_EQ(CountOf(Step(zero), "AddRequest 7 2006"), 0u) << "a first value of 0 equals the remembered one";
  zero.SimStop();

  TLabJack_U6 four;
  four.NumTimers = 4;
  four.PinOffset = 14;  // EIO6
  four.SimStart();
  EXPECT_EQ(four.TimerLine, (std::vector<std::int32_t>{14, 15, 16, 17}));
  auto& e = four.PortOf('E');
  for (int i = 0; i < 8; ++i) EXPECT_EQ(e.Pin(i).Params[ljpin::kReserved], i >= 6 ? 1 : 0) << i;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(four.PortOf('C').Pin(i).Params[ljpin::kReserved], 0) << i;
  four.SimStop();
  ExpectRoundTrip(u, "labjack_u6.rec");
}

// Without the library the devices warn once at the start and before the settings, open no
// dialog and stay idle.
class LabJackMissing : public VendorDeviceTest {};

TEST_F(LabJackMissing, EachDeviceWarnsAndStaysIdle) {
  std::vector<std::unique_ptr<TIOInterface>> devices;
  devices.push_back(std::make_unique<TLabJack_U3>());
  devices.push_back(std::make_unique<TLabJack_UE9>());
  devices.push_back(std::make_unique<TLabJack_UE9_Timer_Counter>());
  devices.push_back(std::make_unique<TLabJack_U6>());
  // Matched to the devices by index, so both lists must keep the same order. The two UE9 classes
  // share one caption.
  const char* captions[] = {"LabJack U3", "LabJack UE9", "LabJack UE9", "LabJack U6"};
  for (std::size_t i = 0; i < devices.size(); ++i) {
    TIOInterface& d = *devices[i];
    ui.Boxes.clear();
    d.SimStart();
    d.MachEsJetzt();
    d.SimStop();
    // One box after start, step and stop together means that the step and the stop add no warning
    // of their own. The check comes before ShowKonfigDialog, which may warn again.
    ASSERT_EQ(ui.Boxes.size(), 1u) << captions[i];
    EXPECT_EQ(ui.Boxes[0].Caption, captions[i]);
    EXPECT_FALSE(LabJackBinding().Loaded());
    EXPECT_EQ(d.ShowKonfigDialog(), mrCancel);
  }
}
