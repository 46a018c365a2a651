// The fischertechnik ROBO Interface on a fake library: the transfer area's offsets and scaling,
// the PWM levels, the device choice, the older entry names, and a missing library.
#include <gtest/gtest.h>

#include <limits>

#include <cstring>

#include "VendorFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/DLL_Fischertechnik_RoboInterface.h"
#include "hardware/vendor/Io_Fischertechnik_RoboInterface.h"
#include "platform/IniFile.h"
#include "platform/devices/VendorLibrary.h"

namespace {

using Calls = std::vector<std::string>;

class RoboTest : public VendorDeviceTest {
 protected:
  explicit RoboTest(const char* fake = "fake_ftlib") { Install(fake, "FTLib.dll"); }
  std::uint8_t* Area() {
    return vendor::Loaded("FTLib.dll")->Bind<std::uint8_t* (*)()>("KelFakeArea")();
  }
  enum { kDin1 = 0, kDout1 = 4, kAin = 8, kRf = 9, kPwm = 10, kTimer = 11 };
};

TEST_F(RoboTest, TheTransferAreaIsReadAndWrittenAtItsOffsets) {
  TRoboInterface r;
  r.BaseAddress = 2;
  r.SimStart();
  EXPECT_EQ(Lib().Calls(), (Calls{"InitFtLib", "InitFtUsbDeviceList", "GetFtUsbDeviceHandle 1", "OpenFtUsbDevice 101",
                                  "SetFtDistanceSensorMode 101 1 20 20 500 500 2 2", "StartFtTransferArea 101 0",
                                  "GetFtTransferAreaAddress 101"}));
  std::uint8_t* a = Area();
  std::memset(a, 0, 256);
  a[0x00] = 0x81;
  a[0x03] = 0x02;
  a[0x10] = 0xFF;  // AX 1023, low byte first
  a[0x11] = 0x03;
  a[0x14] = 0xFF;  // A1 1023 -> 10.0
  a[0x15] = 0x03;
  a[0x0E] = 0xF5;  // IR: the low five bits
  a[0x30] = 0x34;
  a[0x31] = 0x12;
  a[0x3A] = 7;
  r.Port(kDout1 + 1).Pin(7).SetValue(5);
  r.Port(kPwm).Pin(31).SetValue(100);
  r.MachEsJetzt();
  EXPECT_EQ(r.Port(kDin1).PinsToWord(), 0x81);
  EXPECT_EQ(r.Port(kDin1 + 3).PinsToWord(), 0x02);
  EXPECT_EQ(r.Port(kAin).Pin(0).GetValue(), 1023);
  EXPECT_DOUBLE_EQ(static_cast<double>(r.Port(kAin).Pin(2).GetValue()), 10.0);
  EXPECT_EQ(r.Port(kRf).PinsToWord(), 0x15);
  EXPECT_EQ(r.Port(kTimer).Pin(0).GetValue(), 0x1234);
  EXPECT_EQ(r.Port(kTimer).Pin(5).GetValue(), 7);
  EXPECT_EQ(a[0x41], 0x80);
  EXPECT_EQ(a[0x6F], 7);
  r.SimStop();
  EXPECT_EQ(Lib().Calls("StopFtTransferArea"), Calls{"StopFtTransferArea 101"});
  EXPECT_EQ(Lib().Calls("CloseFtDevice"), Calls{"CloseFtDevice 101"});
  ExpectGoldenRecord(RecordOf(r), "robo_interface.rec");
}

TEST_F(RoboTest, PwmPercentMapsToEightLevels) {
  TRoboInterface r;
  r.BaseAddress = 1;
  r.SimStart();
  const struct {
    long double percent;
    int level;
  } rows[] = {{-5, 0}, {0, 0}, {7.1L, 0}, {50, 4}, {64.3L, 5},
              {std::numeric_limits<long double>::quiet_NaN(), 5},  // not a number keeps the level
              {100, 7}, {200, 7}, {-std::numeric_limits<long double>::infinity(), 0}};
  for (const auto& row : rows) {
    r.Port(kPwm).Pin(0).SetValue(row.percent);
    r.MachEsJetzt();
    EXPECT_EQ(Area()[0x50], row.level) << static_cast<double>(row.percent);
  }
  r.SimStop();
}

TEST_F(RoboTest, DeviceNoneAsksForHandleMinusOneAndAFailedOpenStaysIdle) {
  TRoboInterface r;
  ASSERT_TRUE(LoadFtLib()) << "loaded by an earlier run: the fake refuses the open from now";
  Lib().Set("open", "1");
  r.SimStart();
  EXPECT_EQ(Lib().Calls("GetFtUsbDeviceHandle"), Calls{"GetFtUsbDeviceHandle -1"});
  EXPECT_FALSE(r.Opened);
  EXPECT_FALSE(r.PortRunning);
  r.MachEsJetzt();
  r.SimStop();
  EXPECT_TRUE(Lib().Calls("CloseFtDevice").empty());
  EXPECT_TRUE(ui.Boxes.empty()) << "no message for a device that does not open";
}

TEST_F(RoboTest, TheDeviceListIsBuiltOnceAndAStoredNumberBeyondItShowsNone) {
  TRoboInterface r;
  ASSERT_TRUE(LoadFtLib()) << "loaded by an earlier run: the fake lists two devices from now";
  Lib().Set("names", "ROBO Interface|ROBO I/O Extension");
  r.BaseAddress = 5;
  ScriptedOptionsDialog dlg;
  r.KonfigDlg = &dlg;
  r.getKonfigData();
  auto& row = dlg.RowNamed("Ger\xE4t");
  EXPECT_EQ(row.Items(), (Calls{"Kein", "Interface #1-ROBO Interface", "Interface #2-ROBO I/O Extension"}));
  EXPECT_EQ(row.ItemIndex(), 0);
  Lib().Set("names", "A|B|C");
  r.getKonfigData();
  EXPECT_EQ(r.DeviceList.size(), 3u) << "devices plugged in later appear only in a new component";
  r.PendingAddress = 2;
  r.setKonfigData();
  EXPECT_EQ(r.BaseAddress, 2);
  r.KonfigDlg = nullptr;
  PinEditor().Clear();
  TMemIniFile ini("");
  r.SaveSettings(ini, "S");
  EXPECT_EQ(ini.ReadString("S", "Device", ""), "0002");
  TRoboInterface back;
  back.LoadSettings(ini, "S");
  EXPECT_EQ(back.BaseAddress, 2);
}

class RoboOldNamesTest : public RoboTest {
 protected:
  RoboOldNamesTest() : RoboTest("fake_ftlib_old") {}
};

TEST_F(RoboOldNamesTest, TheOlderEntryNamesAreBound) {
  TRoboInterface r;
  r.BaseAddress = 1;
  r.SimStart();
  EXPECT_TRUE(FtLib().GetAnzFtUsbDevice);
  EXPECT_EQ(Lib().Calls("SetFtDistanceSensorMode"), Calls{"SetFtDistanceSensorMode 100 1 20 20 500 500 2 2"});
  r.SimStop();
}

TEST_F(VendorDeviceTest, RoboWithoutItsLibraryWarnsAndShowsNoDialog) {
  TRoboInterface r;
  r.BaseAddress = 1;
  ScriptedOptionsDialog dlg;
  r.KonfigDlg = &dlg;
  r.getKonfigData();
  EXPECT_EQ(r.ShowKonfigDialog(), mrCancel);
  r.KonfigDlg = nullptr;
  PinEditor().Clear();
  r.SimStart();
  EXPECT_FALSE(r.PortRunning);
  EXPECT_EQ(ui.Boxes.size(), 2u);
}

}  // namespace
