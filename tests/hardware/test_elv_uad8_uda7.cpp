// The ELV UAD 8 and UDA 7 USB converters on the fake D2XX library: the request and answer
// cycle, the escaped value frames, sending on change only, and the choice among FTDI devices.
#include <gtest/gtest.h>

#include "VendorFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/Io_ELV_UAD8.h"
#include "platform/IniFile.h"

namespace {

using Calls = std::vector<std::string>;

class ElvConverterTest : public VendorDeviceTest {
 protected:
  ElvConverterTest() {
    Install("fake_d2xx", "FTD2XX.dll");
    LoadUAD8FTD2XX();
  }
};

TEST_F(ElvConverterTest, Uad8AsksChannelByChannelAndTakesWellFormedAnswers) {
  // Behind two other FTDI devices the converter is entry 3 of the list and device 1.
  Lib().Set("devices", "FT232R USB UART|ELV USB-DA-Wandler|ELV USB-AD-Wandler");
  TUAD8 u;
  ScriptedOptionsDialog dlg;
  u.KonfigDlg = &dlg;
  u.getKonfigData();
  EXPECT_EQ(dlg.RowNamed("Ger\xE4t").Items(), (Calls{"Kein", "ELV-UAD 8 #3"}));
  u.KonfigDlg = nullptr;
  PinEditor().Clear();
  u.BaseAddress = 1;
  Lib().Clear();
  u.SimStart();
  EXPECT_EQ(Lib().Calls("FT_Open"), Calls{"FT_Open 2"});
  EXPECT_EQ(Lib().Calls("FT_Set"), (Calls{"FT_SetBaudRate 38400", "FT_SetDataCharacteristics 8 0 2"}));
  EXPECT_EQ(Lib().Calls("FT_Write"), Calls{"FT_Write 02 6B 2F 03"});
  Lib().Clear();
  // Channel 1: an answer in two parts, zero bytes skipped.
  u.MachEsJetzt();
  Lib().Set("rx", "02 00 30 35");
  u.MachEsJetzt();
  EXPECT_EQ(u.Answer, "\x02" "05");
  u.MachEsJetzt();  // asks again: the answer is incomplete
  Lib().Set("rx", "30 30 03");
  u.MachEsJetzt();
  EXPECT_DOUBLE_EQ(static_cast<double>(u.GetInputValue(0)), 0.5);
  // Channel 2: a malformed answer is dropped and the next channel follows.
  u.MachEsJetzt();
  Lib().Set("rx", "02 31 32 03 33 34");
  u.MachEsJetzt();
  EXPECT_EQ(u.GetInputValue(1), 0);
  // Channel 3: STX "1234" ETX -> AD2 1.234.
  u.MachEsJetzt();
  Lib().Set("rx", "02 31 32 33 34 03");
  u.MachEsJetzt();
  EXPECT_DOUBLE_EQ(static_cast<double>(u.GetInputValue(2)), 1.234);
  EXPECT_EQ(Lib().Calls("FT_Write"), (Calls{"FT_Write 02 31 03", "FT_Write 02 31 03", "FT_Write 02 32 03",
                                            "FT_Write 02 33 03"}));
  u.SimStop();
  EXPECT_EQ(Lib().Calls("FT_Close"), Calls{"FT_Close"});
  ExpectGoldenRecord(RecordOf(u), "elv_uad8.rec");
}

TEST(ElvUda7Frames, ValuesBecomeEscapedBytes) {
  const struct {
    long double value;
    std::vector<std::uint8_t> frame;
  } rows[] = {{1.02L, {0x02, 0x31, 0x66, 0x03}},       {0.02L, {0x02, 0x31, 0x05, 0x12, 0x03}},
              {0.03L, {0x02, 0x31, 0x05, 0x13, 0x03}}, {0.05L, {0x02, 0x31, 0x05, 0x15, 0x03}},
              {0, {0x02, 0x31, 0x00, 0x03}},           {0.004L, {0x02, 0x31, 0x00, 0x03}},
              {3.0L, {0x02, 0x31, 0xFF, 0x03}},        {-1, {0x02, 0x31, 0x00, 0x03}}};
  for (const auto& r : rows) EXPECT_EQ(TUDA7::Frame(1, r.value), r.frame) << static_cast<double>(r.value);
}

TEST_F(ElvConverterTest, Uda7SendsEachChannelOnceThenOnlyChanges) {
  Lib().Set("devices", "ELV USB-DA-Wandler");
  TUDA7 u;
  u.BaseAddress = 1;
  u.SetOutputValue(2, 1.02L);
  u.SimStart();
  EXPECT_EQ(Lib().Calls("FT_SetBaudRate"), Calls{"FT_SetBaudRate 19200"});
  Lib().Clear();
  for (int i = 0; i < 8; ++i) u.MachEsJetzt();
  const Calls first = Lib().Calls("FT_Write");
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(first[0], "FT_Write 02 32 00 03") << "the first step handles channel 2";
  EXPECT_EQ(first[1], "FT_Write 02 33 66 03");
  Lib().Clear();
  for (int i = 0; i < 16; ++i) u.MachEsJetzt();
  EXPECT_TRUE(Lib().Calls("FT_Write").empty()) << "constant outputs cost no traffic";
  u.SetOutputValue(7, 0.05L);
  for (int i = 0; i < 8; ++i) u.MachEsJetzt();
  EXPECT_EQ(Lib().Calls("FT_Write"), Calls{"FT_Write 02 38 05 15 03"});
  u.SimStop();
  ExpectGoldenRecord(RecordOf(u), "elv_uda7.rec");
}

TEST_F(ElvConverterTest, NoDeviceOrNoHandleRunsWithoutTransfers) {
  Lib().Set("devices", "ELV USB-AD-Wandler");
  Lib().Set("open.fail", "1");
  TUAD8 u;
  u.BaseAddress = 1;
  u.SimStart();
  EXPECT_FALSE(u.Opened);
  u.MachEsJetzt();
  u.SimStop();
  EXPECT_TRUE(Lib().Calls("FT_Write").empty());
  TUDA7 none;
  none.SimStart();
  EXPECT_TRUE(Lib().Calls("FT_Open").size() == 1u) << "device 0 opens nothing";
  none.SimStop();
  EXPECT_TRUE(ui.Boxes.empty());
  TMemIniFile ini("");
  u.SaveSettings(ini, "S");
  EXPECT_EQ(ini.ReadString("S", "Device", ""), "0001");
  EXPECT_EQ(ini.ReadString("S", "Name", ""), "ELV-UAD 8");
}

}  // namespace
