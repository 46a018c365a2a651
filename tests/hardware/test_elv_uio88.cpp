// The ELV UIO88 on a fake of its D2XX copy: outputs on change, the input request and its
// escaped answer, the choice by serial number, and a missing library.
#include <gtest/gtest.h>

#include "VendorFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/IO_ELV_UIO88.h"
#include "platform/IniFile.h"

namespace {

using Calls = std::vector<std::string>;

class Uio88Test : public VendorDeviceTest {
 protected:
  Uio88Test() {
    Install("fake_d2xx", "UIO88.DLL");
    LoadUIO88DLL();
    Lib().Set("devices", "FT232R USB UART|ELV USB-I/O-Interface|ELV USB-I/O-Interface");
    Lib().Set("serials", "A1|UIO-1|UIO-2");
  }
  // One step of each port (the ports take turns; each waits 10 ms, which the clock moves).
  static void Cycle(TUIO88& u) {
    u.MachEsJetzt();
    u.MachEsJetzt();
  }
};

TEST_F(Uio88Test, OutputsOnChangeAndInputsByRequestAndAnswer) {
  TUIO88 u;
  u.BaseAddress = 1;
  u.SimStart();
  EXPECT_EQ(Lib().Calls("FT_OpenEx"), (Calls{"FT_OpenEx \"\" 1"}));
  EXPECT_EQ(Lib().Calls("FT_Set"), (Calls{"FT_SetBaudRate 9600", "FT_SetDataCharacteristics 8 0 2",
                                         "FT_SetFlowControl 0 17 19", "FT_SetChars 0 0 0 0", "FT_SetTimeouts 1 0"}));
  Lib().Clear();
  u.MachEsJetzt();  // the first step serves the inputs
  EXPECT_EQ(Lib().Calls(), (Calls{"FT_Purge 1", "FT_Write 02 49 03"}));
  Lib().Clear();
  u.MachEsJetzt();  // outputs at 0 in the first run: nothing to send
  EXPECT_TRUE(Lib().Calls("FT_Write").empty());
  Lib().Set("rx", "02 49 05 13 03");
  for (int i = 0; i < 5; ++i) Cycle(u);
  EXPECT_EQ(u.In->PinsToWord(), 0x03) << "05 13 is 03: DI0 and DI1";
  EXPECT_TRUE(Lib().Calls("FT_Write").empty()) << "one byte per input step, no new request before the answer";
  u.SetOutputValue(0, 5);
  u.SetOutputValue(2, 5);
  Lib().Clear();
  Cycle(u);
  EXPECT_EQ(Lib().Calls("FT_Write"), (Calls{"FT_Write 02 49 03", "FT_Write 02 6F 05 15 03"}));
  Lib().Clear();
  Cycle(u);
  EXPECT_TRUE(Lib().Calls("FT_Write 02 6F").empty()) << "unchanged outputs are not sent again";
  u.SimStop();
  EXPECT_EQ(Lib().Calls("FT_Close"), Calls{"FT_Close"});
}

TEST_F(Uio88Test, AGarbledOrMissingAnswerIsAskedForAgainAndSaidOnce) {
  TUIO88 u;
  u.BaseAddress = 1;
  u.SimStart();
  Lib().Clear();
  Cycle(u);  // the request, then the outputs
  Lib().Set("rx", "02 58 01 03");  // ends in ETX but is no "I" answer
  for (int i = 0; i < 5; ++i) Cycle(u);  // one byte per input step, then the request again
  EXPECT_EQ(Lib().Calls("FT_Write 02 49"), (Calls{"FT_Write 02 49 03", "FT_Write 02 49 03"}))
      << "a garbled answer is asked for again at once";
  Lib().Set("rx", "02 49 21 03");
  for (int i = 0; i < 4; ++i) Cycle(u);
  EXPECT_EQ(u.In->PinsToWord(), 0x21) << "the inputs go on after the garbled answer";

  // The next request gets no answer at all: asked again once the time-out has passed.
  Lib().Clear();
  for (int i = 0; i < 3; ++i) Cycle(u);
  EXPECT_EQ(Lib().Calls("FT_Write 02 49").size(), 1u) << "no repeat within the time-out";
  clock.AdvanceMs(300);
  Cycle(u);
  EXPECT_EQ(Lib().Calls("FT_Write 02 49").size(), 2u);
  Lib().Set("rx", "02 49 12 03");
  for (int i = 0; i < 4; ++i) Cycle(u);
  EXPECT_EQ(u.In->PinsToWord(), 0x12);
  EXPECT_EQ(ui.Boxes.size(), 1u) << "said once per run";
  u.SimStop();
}

TEST(Uio88Answers, OnlyWellFormedIAnswersCount) {
  const struct {
    std::string answer;
    int byte;
  } rows[] = {{"\x02I\x81\x03", 0x81},  {"\x02I\x05\x12\x03", 0x02}, {"\x02I\x05\x15\x03", 0x05},
              {"\x02I\x05\x40\x03", 0},  {"\x02o\x01\x03", -1},       {"\x02I\x03", -1},
              {"I\x01\x03", -1},         {"\x02I\x01\x03\x03", 0x01}};
  for (const auto& r : rows) EXPECT_EQ(uio88::InputByte(r.answer), r.byte);
}

TEST_F(Uio88Test, TheStoredSerialIsPreferredElseTheDeviceNumberChoosesAndIsKept) {
  TUIO88 u;
  u.BaseAddress = 2;
  u.PreferredSerial = "UIO-1";
  u.SimStart();
  EXPECT_EQ(Lib().Calls("FT_OpenEx"), (Calls{"FT_OpenEx \"UIO-1\" 1"}));
  u.SimStop();
  // On another computer the stored module is absent: the one at device 2 opens and is kept.
  Lib().Set("openex.fail", "UIO-2");
  Lib().Clear();
  u.SimStart();
  EXPECT_EQ(Lib().Calls("FT_OpenEx"), (Calls{"FT_OpenEx \"UIO-1\" 1", "FT_OpenEx \"UIO-2\" 1"}));
  EXPECT_EQ(u.PreferredSerial, "UIO-2");
  u.SimStop();
  const ByteBuffer rec = RecordOf(u);
  ExpectGoldenRecord(rec, "elv_uio88.rec");
  TUIO88 back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.PreferredSerial, "UIO-2");
  TMemIniFile ini("");
  u.SaveSettings(ini, "S");
  EXPECT_EQ(ini.ReadString("S", "Prefered_SerialNo", ""), "UIO-2");
  EXPECT_EQ(ini.ReadString("S", "Device", ""), "0002");
  // The dialog lists the modules; choosing one makes its serial number the preferred one.
  ScriptedOptionsDialog dlg;
  u.KonfigDlg = &dlg;
  u.getKonfigData();
  EXPECT_EQ(dlg.RowNamed("Ger\xE4t").Items(), (Calls{"Kein", "ELV - UIO88 #1", "ELV - UIO88 #2"}));
  u.PendingAddress = 1;
  u.setKonfigData();
  EXPECT_EQ(u.PreferredSerial, "UIO-1");
  u.KonfigDlg = nullptr;
  PinEditor().Clear();
}

TEST_F(VendorDeviceTest, Uio88WithoutItsLibraryCallsNothing) {
  TUIO88 u;
  u.BaseAddress = 1;
  u.SimStart();
  u.MachEsJetzt();
  u.SimStop();
  EXPECT_FALSE(u.PortRunning);
  EXPECT_EQ(ui.Boxes.size(), 1u);
}

}  // namespace
