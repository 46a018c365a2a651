// The ELV CSI 8 on a fake D2XX library: the device list and choice, the framed protocol byte
// for byte, answers that are short or never end, and a missing library.
#include <gtest/gtest.h>

#include "VendorFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/io_FTDI.h"

namespace {

using Calls = std::vector<std::string>;

class Csi8Test : public VendorDeviceTest {
 protected:
  Csi8Test() {
    Install("fake_d2xx", "FTD2XX.DLL");
    clock.Tick = 0;
  }
  // Loads the fake and scripts three devices, the second no CSI 8.
  FakeVendorLib Devices() {
    CheckD2xx();
    FakeVendorLib lib = Lib();
    lib.Set("devices", "ELV CSI 8|FT232R USB UART|ELV CSI 8");
    return lib;
  }
  // One run step 11 ms after the last.
  void Step() {
    clock.AdvanceMs(11);
    csi.MachEsJetzt();
  }
  // The bytes of the FT_Write calls since the last Clear, in one line.
  static std::string Sent(const FakeVendorLib& lib) {
    std::string s;
    for (const auto& c : lib.Calls("FT_Write ")) s += (s.empty() ? "" : " ") + c.substr(9);
    return s;
  }
  // Steps until the module is asked for its inputs.
  void Ask() {
    for (int i = 0; i < 4 && !csi.InPort->AwaitingReply; ++i) Step();
    ASSERT_TRUE(csi.InPort->AwaitingReply);
  }
  // The module answers; steps until the answer is taken.
  void Answer(FakeVendorLib& lib, const std::string& rx) {
    lib.Set("rx", rx);
    for (int i = 0; i < 16 && csi.InPort->AwaitingReply; ++i) Step();
    ASSERT_FALSE(csi.InPort->AwaitingReply);
  }
  std::string Inputs() {
    std::string s;
    for (int i = 0; i < 8; ++i) s += csi.InPort->Pin(i).GetDigital() ? '1' : '0';
    return s;
  }
  TELV_CSI8 csi;
};

}  // namespace

TEST_F(Csi8Test, TheListShowsAcceptedDevicesAndTheChoiceOpensByLocation) {
  FakeVendorLib lib = Devices();
  ScriptedOptionsDialog dlg;
  csi.KonfigDlg = &dlg;
  csi.BaseAddress = 9;  // beyond the list: 0 when the dialog opens
  csi.getKonfigData();
  auto& row = dlg.RowNamed("Ger\xE4t");
  EXPECT_EQ(row.Items(), (Calls{"Kein", "ELV CSI 8 #1", "ELV CSI 8 #3"}));
  EXPECT_EQ(row.Value, 0);
  row.SetItemIndex(2);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  csi.setKonfigData();
  csi.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(csi.BaseAddress, 2);

  lib.Clear();
  csi.SimStart();
  EXPECT_EQ(lib.Calls("FT_ListDevices 2 4"), Calls{"FT_ListDevices 2 4"});
  EXPECT_EQ(lib.Calls("FT_OpenEx"), Calls{"FT_OpenEx 4098 4"});  // location of index 2
  EXPECT_EQ(lib.Calls("FT_Set"), (Calls{"FT_SetTimeouts 100 100", "FT_SetBaudRate 38400", "FT_SetDataCharacteristics 8 2 1"}));
  EXPECT_EQ(lib.Calls("FT_Purge"), (Calls{"FT_Purge 2", "FT_Purge 1"}));
  csi.SimStop();
  EXPECT_EQ(lib.Calls("FT_Close"), Calls{"FT_Close"});
  EXPECT_TRUE(ui.Boxes.empty());

  // Stored 0, or a number no device has: the module does not start.
  for (std::uint16_t n : {0, 3}) {
    csi.BaseAddress = n;
    csi.SimStart();
    EXPECT_FALSE(csi.PortRunning) << n;
  }
}

TEST_F(Csi8Test, FramesAndAnswers) {
  FakeVendorLib lib = Devices();
  csi.BaseAddress = 1;
  csi.SimStart();
  lib.Clear();
  Step();  // the first cycle asks for the inputs
  EXPECT_EQ(Sent(lib), "01 44 45 04");
  Answer(lib, "01 10 14 33 04");  // one byte a cycle
  EXPECT_EQ(Inputs(), "00100000");  // IN3 alone

  struct Case {
    std::uint8_t out;
    const char* frame;
  };
  for (const Case& c : {Case{0x01, "01 41 10 11 41 04"}, Case{0x44, "01 41 44 10 14 04"}}) {
    for (int i = 0; i < 8; ++i) csi.SetOutputValue(i, (c.out >> i) & 1 ? 5.0L : 0.0L);
    lib.Clear();
    Step();  // the output cycle
    EXPECT_EQ(Sent(lib), c.frame);
    lib.Set("rx", "04");
    Step();  // acknowledged
    EXPECT_FALSE(csi.OutPort->AwaitingAck);
    Ask();
    Answer(lib, "01 00 04");
    EXPECT_EQ(Inputs(), "00000000");
  }

  // Unchanged outputs send no frame, also after a restart.
  csi.SimStop();
  csi.SimStart();
  lib.Clear();
  Ask();
  Answer(lib, "01 00 04");
  Ask();  // past an output cycle that sends nothing
  EXPECT_EQ(Sent(lib), "01 44 45 04 01 44 45 04");
  csi.SimStop();
}

TEST_F(Csi8Test, ShortAndUnendedAnswers) {
  FakeVendorLib lib = Devices();
  csi.BaseAddress = 1;
  csi.SimStart();
  Ask();
  Answer(lib, "01 FF 04");
  ASSERT_EQ(Inputs(), "11111111");
  // Answers too short for their input byte change no pin.
  for (const char* shortAnswer : {"01 04", "04", "01 10 04"}) {
    Ask();
    Answer(lib, shortAnswer);
    EXPECT_EQ(Inputs(), "11111111") << shortAnswer;
  }
  // A module that falls silent halfway: after a second the partial answer is dropped and the
  // module asked again.
  lib.Clear();
  Ask();
  lib.Set("rx", "01 00");
  Step();
  Step();
  clock.AdvanceMs(500);
  Step();
  EXPECT_TRUE(csi.InPort->AwaitingReply);
  clock.AdvanceMs(600);
  Step();  // timed out
  EXPECT_FALSE(csi.InPort->AwaitingReply);
  Ask();
  EXPECT_EQ(Sent(lib), "01 44 45 04 01 44 45 04");
  Answer(lib, "01 10 11 04");
  EXPECT_EQ(Inputs(), "10000000");
  csi.SimStop();
}

TEST_F(Csi8Test, WithoutTheLibraryNothingRuns) {  folder = std::make_unique<ScopedVendorFolder>();  // an empty vendor folder
  ScriptedOptionsDialog dlg;
  csi.KonfigDlg = &dlg;
  csi.getKonfigData();
  csi.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(dlg.RowNamed("Ger\xE4t").Items(), Calls{"Kein"});
  csi.BaseAddress = 1;
  csi.SimStart();
  Step();
  EXPECT_FALSE(csi.PortRunning);
  ASSERT_EQ(ui.Boxes.size(), 2u);
  EXPECT_EQ(ui.Boxes[0].Caption, "ELV-CSI 8");

  TELV_CSI8 other;  // a record of our own writer
  ExpectGoldenRecord(RecordOf(other), "elv_csi8.rec");
}
