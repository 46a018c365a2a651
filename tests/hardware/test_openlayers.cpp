// Data Translation Open Layers subsystems on the fake library: boards listed through the
// callback and opened by name, pins that follow the channel count, digital and counter/timer
// steps, the analog conversion on the subsystem's resolution and encoding (up to 32 bits),
// ranges read back, the pin editor, records and the missing library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "VendorFixture.h"
#include "core/Props.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DeviceDialogs.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/io_DT_OpenLayer.h"
#include "platform/IniFile.h"

namespace {

using Calls = std::vector<std::string>;

// Compares whole lines and ignores order and repetition, for checks where just a few of the
// recorded calls matter.
bool Has(const Calls& calls, const std::string& line) { return std::find(calls.begin(), calls.end(), line) != calls.end(); }

// Plays one complete round of the settings dialog without showing it: the device fills the rows,
// `edit` changes them, WriteBack hands each row's value back, and setKonfigData lets the device
// take them over. The dialog is a local object, so the device's pointer to it is reset before
// returning, and the shared pin editor is emptied so that it keeps no ports of a device that is
// about to go.
template <class D, class F>
void Settings(D& d, F edit) {
  ScriptedOptionsDialog dlg;
  d.KonfigDlg = &dlg;
  d.getKonfigData();
  edit(dlg);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  d.setKonfigData();
  d.KonfigDlg = nullptr;
  PinEditor().Clear();
}

// The stored file pins the format itself; reading the record into a fresh device and writing it
// again shows that reading and writing agree with each other.
template <class D>
void ExpectRoundTrip(D& d, const std::string& golden) {
  const ByteBuffer rec = RecordOf(d);
  ExpectGoldenRecord(rec, golden);
  D back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(RecordOf(back), rec) << golden;
}

}  // namespace

class OpenLayers : public VendorDeviceTest {
 protected:
  OpenLayers() { Install("fake_oldaapi", "Oldaapi32.dll"); }
  // The log is emptied first, so the result holds the calls of this one step and nothing from the
  // start or the settings.
  Calls Step(TIOInterface& d) {
    Lib().Clear();
    d.MachEsJetzt();
    return Lib().Calls();
  }
  // The device on the second board the library lists.
  template <class D>
  void Choose(D& d, int board = 1) {
    // Item 0 stands before the boards: with two boards listed, index 2 gives the second one. The
    // row names are single-byte text, E4 being the a-umlaut, so a UTF-8 literal would not find the
    // row.
    Settings(d, [&](ScriptedOptionsDialog& dlg) { dlg.RowNamed("Ger\xE4t").SetItemIndex(board); });
  }
};

TEST_F(OpenLayers, BoardsComeFromTheCallbackAndAnAbsentBoardStaysIdle) {
  TOpenLayer_DIN din;
  Settings(din, [](ScriptedOptionsDialog&) {});  // the library is looked for when the options open
  Lib().Set("boards", "DT9812(00);DT9834(01)");
  Choose(din, 2);
  EXPECT_EQ(din.BoardName, "DT9834(01)");
  EXPECT_EQ(din.BaseAddress, 2);
  ExpectRoundTrip(din, "openlayers_din.rec");

  // The project names its board; on a machine without it the component stays idle.
  Lib().Set("boards", "DT9812(00)");
  // Clear empties the log but leaves the board list set above, so the start still meets a library
  // without DT9834(01).
  Lib().Clear();
  din.SimStart();
  EXPECT_EQ(Lib().Calls(), Calls{"olDaInitialize DT9834(01)"});
  EXPECT_EQ(din.BoardHandle, 0u);
  EXPECT_TRUE(Step(din).empty());
  din.SimStop();
  // Step emptied the log before its own call, so this also shows that stopping an idle device
  // calls nothing.
  EXPECT_TRUE(Lib().Calls().empty());
  EXPECT_TRUE(ui.Boxes.empty());

  // Names are bounded in length and count.
  std::vector<std::string> list;
  const std::string longName(1000, 'x');
  // One hundred names of 1000 characters overrun both limits; the list must end at exactly
  // kMaxBoards entries, each cut to kMaxBoardName, and the null name after them must be survived.
  for (int i = 0; i < 100; ++i) AddOpenLayersBoard(list, longName.c_str());
  AddOpenLayersBoard(list, nullptr);
  EXPECT_EQ(list.size(), kMaxBoards);
  EXPECT_EQ(list[0].size(), kMaxBoardName);
}

TEST_F(OpenLayers, ChannelCountAppendsAndRemovesFromTheEnd) {
  TOpenLayer_DIN din;
  Settings(din, [](ScriptedOptionsDialog& d) { d.RowNamed("Kan\xE4le").SetIntValue(12); });
  ASSERT_EQ(din.Port0().PinCount(), 12);
  EXPECT_EQ(din.Port0().Pin(7).Name, "DI7");
  EXPECT_EQ(din.Port0().Pin(11).Name, "DI11");
  EXPECT_EQ(din.Port0().Pin(11).Description, "Digital IN 11");
  EXPECT_EQ(din.InputPinCount(), 12);
  Settings(din, [](ScriptedOptionsDialog& d) { d.RowNamed("Kan\xE4le").SetIntValue(3); });
  EXPECT_EQ(din.Port0().PinCount(), 3);
  EXPECT_EQ(din.Port0().Pin(2).Name, "DI2");
}

TEST_F(OpenLayers, DigitalInReadsEveryStepDigitalOutWritesOnChange) {
  TOpenLayer_DIN din;
  Choose(din);
  // The port index becomes the channel of the read, the 2 after handle 22, which is why the value
  // is set as raw.2. In olDaGetDASS the 2 is the subsystem type instead. The fake gives the board
  // handle 11 and a subsystem 20 plus its type.
  din.PortIndex = 2;
  din.SimStart();
  EXPECT_TRUE(Has(Lib().Calls(), "olDaGetDASS 11 2 0"));
  EXPECT_TRUE(Has(Lib().Calls(), "olDaSetDataFlow 22 801"));
  // The low three bits are 101, so pins 0 and 2 go to 5 V and pin 1 stays at 0.
  Lib().Set("raw.2", "0x10005");
  EXPECT_EQ(Step(din), Calls{"olDaGetSingleValue 22 2 1"});
  EXPECT_EQ(din.Port0().Pin(0).GetValue(), 5.0L);
  EXPECT_EQ(din.Port0().Pin(1).GetValue(), 0.0L);
  EXPECT_EQ(din.Port0().Pin(2).GetValue(), 5.0L);
  EXPECT_EQ(Step(din).size(), 1u) << "every step";
  Lib().Clear();
  din.SimStop();
  EXPECT_EQ(Lib().Calls(), (Calls{"olDaReleaseDASS 22", "olDaTerminate 11"}));

  TOpenLayer_DOUT dout;
  Choose(dout);
  dout.SimStart();
  EXPECT_EQ(Step(dout), Calls{"olDaPutSingleValue 23 0 0 1"}) << "once at the start";
  EXPECT_TRUE(Step(dout).empty());
  // Pin 3 is bit 3 of the port, so the value written is 8.
  dout.Port0().Pin(3).SetValue(5);
  EXPECT_EQ(Step(dout), Calls{"olDaPutSingleValue 23 8 0 1"});
  EXPECT_TRUE(Step(dout).empty());
  dout.SimStop();
  ExpectRoundTrip(dout, "openlayers_dout.rec");
}

TEST_F(OpenLayers, CounterTimerSetsUpAndReadsOnlyTheCountWhileUnchanged) {
  TOpenLayer_CT ct;
  Choose(ct);
  // The entries reach the library in this order, each as an offset in its own group of constants:
  // 1 becomes 701, 2 becomes 402, 0 becomes 500, then 901, 601, 752 and 753.
  ct.Settings = {1, 2, 0, 1, 1, 2, 3};
  Lib().Clear();
  ct.SimStart();
  EXPECT_EQ(Lib().Calls(),
            (Calls{"olDaInitialize DT9812(00)", "olDaGetDASS 11 5 0", "olDaSetCTMode 25 701", "olDaSetClockSource 25 402",
                   "olDaSetGateType 25 500", "olDaSetCascadeMode 25 901", "olDaSetPulseType 25 601",
                   "olDaSetMeasureStartEdge 25 752", "olDaSetMeasureStopEdge 25 753", "olDaConfig 25", "olDaStart 25"}));
  // The count lies above 2147483647; taken as a signed 32-bit number it would show as -294967296.
  Lib().Set("events", "4000000000");
  EXPECT_EQ(Step(ct), Calls{"olDaReadEvents 25"});
  EXPECT_EQ(ct.Port0().Pin(2).GetValue(), 4000000000.0L) << "unsigned";
  // A new frequency on pin 0 needs the counter stopped, configured and started again before the
  // count is read. The step after it finds the same frequency and goes back to the single read.
  ct.Port0().Pin(0).SetValue(1000);
  EXPECT_EQ(Step(ct), (Calls{"olDaStop 25", "olDaSetClockFrequency 25 1000", "olDaConfig 25", "olDaStart 25",
                             "olDaReadEvents 25"}));
  EXPECT_EQ(Step(ct), Calls{"olDaReadEvents 25"});
  Lib().Clear();
  ct.SimStop();
  EXPECT_EQ(Lib().Calls().front(), "olDaStop 25");
  ExpectRoundTrip(ct, "openlayers_ct.rec");
}

TEST_F(OpenLayers, AnalogConversionByResolutionAndEncoding) {
  struct Row {
    const char* Name;
    const char* Resolution;
    const char* Encoding;
    const char* Raw;
    // The expected voltage is -10 + code * 20 / (2^bits - 1). Two's complement flips the top bit
    // first: on 12 bits 0 becomes code 2048, about 0.0024 V, and on 32 bits -1 becomes 2147483647,
    // a hair below 0 V.
    double Volts;
  } rows[] = {
      {"12-bit plain, zero", "12", "200", "0", -10},
      {"12-bit plain, full", "12", "200", "4095", 10},
      {"12-bit two's complement, zero", "12", "201", "0", -10 + 2048 * 20.0 / 4095},
      {"24-bit plain, full scale", "24", "200", "16777215", 10},
      {"24-bit plain, mid scale", "24", "200", "8388608", -10 + 8388608 * 20.0 / 16777215},
      {"32-bit two's complement, -1", "32", "201", "-1", -10 + 2147483647 * 20.0 / 4294967295.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    TOpenLayer_AD ad;
    Choose(ad);
    Lib().Set("resolution", row.Resolution);
    Lib().Set("encoding", row.Encoding);
    Lib().Set("raw.0", row.Raw);
    ad.SimStart();
    Step(ad);
    EXPECT_NEAR(static_cast<double>(ad.Port0().Pin(0).GetValue()), row.Volts, 1e-6);
    ad.SimStop();
  }
  EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(OpenLayers, AnalogInputSetsUpRangesAndReadsEachChannelWithAWait) {
  TOpenLayer_AD ad;
  Choose(ad);
  Settings(ad, [](ScriptedOptionsDialog& d) {
    d.RowNamed("Kan\xE4le").SetIntValue(3);
    d.RowNamed("Modus").SetItemIndex(1);
  });
  ad.Port0().Pin(1).Option1 = 0;  // only the first pin's type counts
  ad.Port0().Pin(2).Min = -5;
  ad.Port0().Pin(2).Max = 5;
  // The library refuses the requested -5 to 5 and reports -2.5 to 2.5, which the pins must then
  // take over, or later readings would be scaled to a range the board does not use.
  Lib().Set("chrange.fail", "1");
  Lib().Set("range.max", "2.5");
  Lib().Set("range.min", "-2.5");
  Lib().Clear();
  ad.SimStart();
  const Calls start = Lib().Calls();
  EXPECT_TRUE(Has(start, "olDaSetChannelType 20 101"));
  EXPECT_TRUE(Has(start, "olDaSetChannelRange 20 2 5 -5"));
  EXPECT_EQ(ad.Port0().Pin(2).Max, 2.5L) << "a refused range is what the library reports";
  EXPECT_EQ(ad.Port0().Pin(0).RawMax, 4095);
  // The gain is set after the start and still counts: it is the last argument of the read of
  // channel 1 and divides that channel's result, -2.5 / 2 = -1.25.
  ad.Port0().Pin(1).OptionA = 2;
  // Each read of the fake clock moves it on by 250 counts and 1000 counts make a millisecond, so
  // three channels with a wait after each take at least 3000.
  clock.Tick = 250;  // a wait of 1 ms takes four reads
  const std::int64_t t0 = PerformanceCounter();
  const Calls c = Step(ad);
  EXPECT_EQ(c, (Calls{"olDaGetSingleValue 20 0 1", "olDaGetSingleValue 20 1 2", "olDaGetSingleValue 20 2 1"}));
  EXPECT_GE(PerformanceCounter() - t0, 3000) << "1 ms after each channel";
  EXPECT_EQ(ad.Port0().Pin(1).GetValue(), -1.25L) << "-2.5 (the range read back) divided by the gain";
  ad.SimStop();
  ExpectRoundTrip(ad, "openlayers_ad.rec");
}

TEST_F(OpenLayers, AnalogOutputConvertsThroughTheGainAndRefusesResolutionZero) {
  TOpenLayer_DA da;
  Choose(da);
  EXPECT_EQ(da.OutputCount, 2);
  ScriptedOptionsDialog pinDlg;
  {
    // Sends the dialog that the device's own pin editor opens to pinDlg for the length of this
    // block.
    ScopedDeviceDialogs route(pinDlg);
    pinDlg.OnShow = [](ScriptedOptionsDialog& d) {
      d.RowNamed("Verst\xE4rkung").SetText("2");
      for (int i = 0; i < d.RowCount(); ++i) d.RowAt(i).WriteBack();
      return mrOK;
    };
    Settings(da, [&](ScriptedOptionsDialog&) {
      // The device hooks its pin editor in while the settings are open and Settings clears it at
      // the end, so the call has to happen inside the edit step. CurrentPin tells the editor which
      // pin to work on.
      PinEditor().CurrentPin = &da.Port0().Pin(0);
      // A failed ASSERT leaves just this lambda, not the test.
      ASSERT_TRUE(PinEditor().OnEditPin);
      PinEditor().OnEditPin(PinEditor());
    });
    pinDlg.OnShow = [](ScriptedOptionsDialog& d) {
      d.RowNamed("Bereich [min/max]").SetRange("x", "5");
      for (int i = 0; i < d.RowCount(); ++i) d.RowAt(i).WriteBack();
      return mrOK;
    };
    Settings(da, [&](ScriptedOptionsDialog&) {
      PinEditor().CurrentPin = &da.Port0().Pin(1);
      PinEditor().OnEditPin(PinEditor());
    });
  }
  EXPECT_EQ(da.Port0().Pin(0).OptionA, 2.0L);
  EXPECT_EQ(da.Port0().Pin(1).Min, 0.0L) << "a text that is no number resets the pin";
  EXPECT_EQ(da.Port0().Pin(1).Max, 5.0L);
  da.SimStart();
  // The board gets 2.5 V / gain 2 = 1.25 V; (1.25 + 10) * 4095 / 20 = 2303.4, sent as 2303. The
  // pin itself keeps showing 2.5.
  da.SetOutputValue(0, 2.5L);
  const Calls c = Step(da);
  EXPECT_EQ(c, Calls{"olDaPutSingleValue 21 2303 0 2"}) << "1.25 V of -10..10 on 12 bits, gain 2";
  EXPECT_EQ(da.Port0().Pin(0).GetValue(), 2.5L);
  EXPECT_TRUE(Step(da).empty());
  da.SimStop();
  ExpectRoundTrip(da, "openlayers_da.rec");

  // Zero bits would make the full scale 2^0 - 1 = 0, a division by zero in the conversion, so the
  // start has to refuse it with a message.
  Lib().Set("resolution", "0");
  TOpenLayer_DA zero;
  Choose(zero);
  zero.SimStart();
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].Caption, "Data Translation");
  zero.SetOutputValue(0, 1);
  EXPECT_TRUE(Step(zero).empty()) << "the subsystem stays idle";
  zero.SimStop();
}

// Unlike OpenLayers, this fixture installs no fake, so loading the library fails.
class OpenLayersMissing : public VendorDeviceTest {};

TEST_F(OpenLayersMissing, WarnsDoesNotStartAndOpensItsSettingsAfterTheWarning) {
  TOpenLayer_AD ad;
  // Board and address are set by hand, as a loaded project would bring them, because no list is
  // there to choose from.
  ad.BaseAddress = 1;
  ad.BoardName = "DT9812(00)";
  ad.SimStart();
  ad.MachEsJetzt();
  ad.SimStop();
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].Caption, "Data Translation");
  // The settings of a machine without the library: the warning, then the dialog all the same.
  ScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog&) { return mrOK; };
  ad.KonfigDlg = &dlg;
  ad.getKonfigData();
  EXPECT_EQ(ad.ShowKonfigDialog(), mrOK);
  ad.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(dlg.ShowCount(), 1);
  // One box is left from the start; opening the settings and showing the dialog add one each.
  ASSERT_EQ(ui.Boxes.size(), 3u);
  EXPECT_EQ(ui.Boxes[2].Caption, "Data Translation");
  EXPECT_EQ(ui.Boxes[2].Text, DriverMissingText());
  EXPECT_FALSE(OpenLayersBinding().Loaded());
}

// Every subsystem is the one device "Data Translation Open Layers": the settings dialog's caption
// and the settings file say so. Without the library its settings rows warn, and the dialog warns
// again before it shows.
TEST_F(OpenLayersMissing, EverySubsystemCarriesTheFamilysNameAndItsSettingsWarnTwice) {
  ScriptedOptionsDialog device;
  device.OnShow = [](ScriptedOptionsDialog&) { return mrCancel; };
  ScopedDeviceDialogs forward{device};
  for (const char* cls : {"TOpenLayer_DIN", "TOpenLayer_DOUT", "TOpenLayer_CT", "TOpenLayer_AD", "TOpenLayer_DA"}) {
    // Emptied for each class, so that the two warnings counted below belong to this one alone.
    ui.Boxes.clear();
    auto hw = TBTHardware::CreateForInterface(cls);
    ASSERT_TRUE(hw) << cls;
    hw->Eigenschaften();
    EXPECT_EQ(device.Last().Caption, "Data Translation Open Layers") << cls;
    EXPECT_EQ(Boxes(), std::vector<std::string>(2, "Data Translation: " + DriverMissingText())) << cls;
    TMemIniFile ini("");
    hw->Interface()->SaveSettings(ini, "1.DT1");
    EXPECT_EQ(ini.ReadString("1.DT1", "Name", ""), "Data Translation Open Layers") << cls;
  }
}
