// The digit-code, segment and BCD models inside the multimeter interface: the device list, the
// decoder and channels of each model, the dialog, and records that reload by the device name.
#include <gtest/gtest.h>

#include <algorithm>

#include "SerialFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/dmm/Io_dmm.h"
#include "hardware/dmm/Mm_codes.h"

namespace {

// Checks how a device name or model number leads to a decoder class, a channel count and a set of
// pins, without any meter sending bytes. SetModel puts the decoder in place, and the tests then
// compare the exact class behind Meter() with the pins of MeterPort(), which are one per channel
// plus ERR at the end. The same result is reached by two more paths: through the option dialog,
// and through a written record, where the name outranks the stored type. The panel meter gets its
// decoder from construction alone.
class MeterCodeModels : public SerialTest {};

// typeid on the reference gives the class of the object itself, so a class derived from T does not
// match as it would with dynamic_cast. As a plain function template it can also stand in the
// tables as a pointer.
template <class T>
bool Is(TSerialMultimeter& m) {
  return typeid(m) == typeid(T);
}

}  // namespace

TEST_F(MeterCodeModels, EveryModelIsListedWithItsDecoderAndChannels) {
  // channels leaves out the ERR pin. overrange says that the last of those channels is the OL pin.
  struct Row {
    const char* name;
    int type;
    bool (*is)(TSerialMultimeter&);
    int channels;
    bool overrange;
  };
  const Row rows[] = {
      {"VC 820", 14, &Is<TVC8x0>, 1, false},         {"VC 840", 14, &Is<TVC8x0>, 1, false},
      {"UT60E", 14, &Is<TVC8x0>, 1, false},          {"VC 608", 15, &Is<THC608>, 1, false},
      {"DT 4000 ZC", 20, &Is<TDT_4000ZC>, 1, false}, {"VC 920", 21, &Is<TVC9x0>, 1, false},
      {"VC 940", 21, &Is<TVC9x0>, 1, false},         {"VC 960", 21, &Is<TVC9x0>, 1, false},
      {"MS-1280", 23, &Is<TMetexMS1280>, 3, true},   {"VA18B", 24, &Is<TVA18B>, 1, false},
      {"Benning MM10", 26, &Is<TBenningMM10>, 1, false}, {"UT803", 27, &Is<TUT803>, 2, true},
      {"UT70D", 28, &Is<TUT70D>, 2, true},           {"UT70B", 29, &Is<TUT70B>, 2, true},
      {"VC 870", 30, &Is<TVC870>, 3, true},          {"VC 850", 31, &Is<TVC850>, 2, true},
      {"VC 830", 31, &Is<TVC850>, 2, true},          {"UT803-V2", 32, &Is<TUT803II>, 2, true},
  };
  // One interface serves all rows, so each SetModel must also replace the decoder and pins that
  // the row before left.
  TDMMInterface itf;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_NE(std::find(itf.DeviceList.begin(), itf.DeviceList.end(), r.name), itf.DeviceList.end());
    ASSERT_EQ(itf.ModelOfDevice(r.name), r.type);
    itf.SetModel(r.type);
    EXPECT_TRUE(r.is(itf.Meter()));
    EXPECT_EQ(itf.Meter().KanalAnz(), r.channels);
    // MS-1280 has 3 channels and so 4 pins: K1 at index 0, OL at 2 and ERR at 3.
    EXPECT_EQ(itf.MeterPort().PinCount(), r.channels + 1);
    EXPECT_EQ(itf.MeterPort().Pin(0).Name, "K1");
    if (r.overrange) {
      EXPECT_EQ(itf.MeterPort().Pin(r.channels - 1).Name, "OL");
      EXPECT_EQ(itf.MeterPort().Pin(r.channels - 1).Description, "Overrange");
    }
    EXPECT_EQ(itf.MeterPort().Pin(r.channels).Name, "ERR");
    EXPECT_EQ(itf.MeterPort().GetInputValue(r.channels), 5.0);  // not on line before a telegram
  }
  EXPECT_EQ(itf.DeviceList.size(), 49u);  // every row of the table has its decoder now

  // A decoder made with another model's type number is a plain decoder base.
  TBenningMM10 plain(3);
  // A decoder set up for polling has an interval of 300 and no receive handler, like the panel
  // meter in the last test. Another interval and a handler in place show that this setup was
  // skipped for type 3.
  EXPECT_NE(plain.WatchdogTimer.Interval, 300u);
  EXPECT_NE(plain.SerialPort->OnRxChar, nullptr);
}

TEST_F(MeterCodeModels, VC830InTheDialogGivesTheVC850DecoderUnderItsOwnName) {
  TDMMInterface itf;
  ScriptedOptionsDialog dlg;
  itf.KonfigDlg = &dlg;
  itf.getKonfigData();
  // The row's index counts in SortedDevices, not in DeviceList, so the position has to be searched
  // there.
  dlg.RowNamed("Ger\xE4t").SetItemIndex(static_cast<int>(
      std::find(itf.SortedDevices.begin(), itf.SortedDevices.end(), "VC 830") - itf.SortedDevices.begin()));
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  itf.setKonfigData();
  // dlg was declared after itf and is destroyed first, so the pointer is cleared before it could
  // dangle.
  itf.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(itf.Name, "VC 830");
  // VC 830 and VC 850 share type 31, so only the name tells them apart afterwards.
  EXPECT_EQ(itf.ModelType, 31);
  EXPECT_TRUE(Is<TVC850>(itf.Meter()));
  EXPECT_EQ(itf.MeterPort().PinCount(), 3);
}

TEST_F(MeterCodeModels, RecordsReloadByTheDeviceNameWhateverTypeIsStored) {
  struct Item {
    const char* name;
    const char* file;
    bool (*is)(TSerialMultimeter&);
    int pins;
  };
  for (const Item& it : {Item{"VC 850", "dmm_vc850.rec", &Is<TVC850>, 3}, Item{"VC 820", "dmm_vc820.rec", &Is<TVC8x0>, 2},
                         Item{"MS-1280", "dmm_ms1280.rec", &Is<TMetexMS1280>, 4}}) {
    SCOPED_TRACE(it.name);
    TDMMInterface dmm;
    dmm.SetModel(dmm.ModelOfDevice(it.name));
    // The name is set beside the model because the reload goes by the name.
    dmm.Name = it.name;
    dmm.SetCom(3);
    dmm.UpdatePorts();
    const ByteBuffer rec = RecordOf(dmm);
    ExpectGoldenRecord(rec, it.file);
    TDMMInterface back;
    TReader r(rec);
    back.readFromStream(r);
    // Every byte must be used up: a rest would mean that reading and writing disagree about the
    // layout.
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back.Name, it.name);
    EXPECT_EQ(back.ComNumber, 3);
    EXPECT_TRUE(it.is(back.Meter()));
    EXPECT_EQ(back.MeterPort().PinCount(), it.pins);
    // Writing the reloaded interface again also catches a field that was lost but has no check of
    // its own above.
    const ByteBuffer again = RecordOf(back);
    EXPECT_EQ(again, rec);
  }
  // The same name stored with type 0 and its pins still gives the VC 850.
  ByteBuffer rec;
  {
    // Type 0 has three pins as well, so the pin count alone could not show which model came back.
    // The type and the decoder class below do.
    TDMMInterface liar;
    liar.Name = "VC 850";
    liar.SetModel(0);
    liar.SetCom(3);
    liar.UpdatePorts();
    rec = RecordOf(liar);
  }
  TDMMInterface back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.ModelType, 31);
  EXPECT_TRUE(Is<TVC850>(back.Meter()));
  EXPECT_EQ(back.MeterPort().PinCount(), 3);
  EXPECT_EQ(back.MeterPort().Pin(0).Description, "Kanal 1");
  EXPECT_EQ(back.MeterPort().Pin(1).Name, "OL");
  EXPECT_EQ(back.MeterPort().Pin(2).Name, "ERR");
  EXPECT_EQ(back.ComNumber, 3);
}

TEST_F(MeterCodeModels, AFreshPanelMeterIsTheDPM822WithItsDecoder) {
  TTrumeter dpm;
  EXPECT_EQ(dpm.Name, "DPM822");
  EXPECT_TRUE(Is<TDPM8xx>(dpm.Meter()));
  EXPECT_EQ(dpm.Meter().KanalAnz(), 1);
  ASSERT_EQ(dpm.MeterPort().PinCount(), 2);
  EXPECT_EQ(dpm.MeterPort().Pin(1).Name, "ERR");
  EXPECT_EQ(dpm.MeterPort().GetInputValue(1), 5.0);
  // This meter is read on its tick. A receive handler would take the bytes away before the tick
  // sees them.
  EXPECT_EQ(dpm.Meter().WatchdogTimer.Interval, 300u);
  EXPECT_EQ(dpm.Meter().SerialPort->OnRxChar, nullptr);
}
