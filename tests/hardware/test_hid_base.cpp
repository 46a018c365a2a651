// The HID device base on the fake back end: the device list and its filters, the choice by ids
// and running number, the record and settings, and that listing never opens a device.
#include <gtest/gtest.h>

#include "HidFixture.h"
#include "hardware/hid/Io_HID_dmm.h"
#include "hardware/hid/Io_Oak.h"
#include "platform/IniFile.h"

#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

class HidBase : public HidTest {};

}  // namespace

TEST_F(HidBase, DeviceListChoiceAndRun) {
  struct Case {
    const char* What;
    std::function<void(HidBase&)> Run;
  };
  const std::vector<Case> cases = {
      {"no device: only the none entry, in the language",
       [](HidBase& t) {
         THID_DMM dmm;
         EXPECT_EQ(t.Listed(dmm, "Treiber [HID]"), Names{"Kein"});
         EXPECT_EQ(dmm.FindDevice(dmm.DeviceInfo), 0);
         LanguageIndex = 1;
         THID_DMM en;
         EXPECT_EQ(en.DeviceList.at(0).DisplayName, "None");
         LanguageIndex = 0;
       }},
      {"two identical cables: the second stores DeviceIndex 2; without the first the run has no device",
       [](HidBase& t) {
         auto& first = t.hid.Plug(0x1a86, 0xe008, "USB-Cable", "WCH");
         auto& second = t.hid.Plug(0x1a86, 0xe008, "USB-Cable", "WCH");
         THID_DMM dmm;
         t.Dialog(dmm, [](ScriptedOptionsDialog& d) {
           EXPECT_EQ(d.RowNamed("Treiber [HID]").Items(), (Names{"Kein", "WCH: USB-Cable", "WCH: USB-Cable"}));
           d.RowNamed("Treiber [HID]").SetItemIndex(2);
         });
         EXPECT_EQ(dmm.DeviceInfo.DeviceIndex, 2);
         EXPECT_EQ(dmm.BaseAddress, 2);
         dmm.SimPrepare();
         dmm.SimStart();
         EXPECT_TRUE(second.Open);
         EXPECT_FALSE(first.Open);
         dmm.SimStop();
         EXPECT_FALSE(second.Open);
         t.hid.Unplug(first);
         dmm.SimPrepare();
         dmm.SimStart();
         EXPECT_FALSE(dmm.DeviceOpen());
         for (int i = 0; i < 5; ++i) {
           t.clock.AdvanceMs(200);
           dmm.TimerTick();
         }
         const int err = dmm.MeterPort().PinCount() - 1;
         EXPECT_EQ(dmm.GetInputValue(err), 5.0L);  // ERR
         EXPECT_EQ(dmm.GetInputValue(0), 0.0L);
         dmm.SimStop();
       }},
      {"the 0x1B67 product 10 filter lists product 4 too; product 4 lists only that vendor's",
       [](HidBase& t) {
         t.hid.Plug(0x1B67, 10, "Tilt");
         t.hid.Plug(0x1B67, 4, "Acc");
         t.hid.Plug(0x0001, 4, "Other4");
         t.hid.Plug(0x1B67, 1, "Humidity");
         THIDInterface itf;
         std::vector<TDeviceInfo> list;
         itf.EnumDevices(list, 0x1B67, 10);
         Names got;
         for (const auto& d : list) got.push_back(d.DisplayName);
         EXPECT_EQ(got, (Names{"Kein", "Maker: Tilt", "Maker: Acc", "Maker: Other4"}));
         itf.EnumDevices(list, 0x1B67, 4);
         ASSERT_EQ(list.size(), 2u);
         EXPECT_EQ(list[1].DisplayName, "Maker: Acc");
         TOak_Feuchte humidity;
         EXPECT_EQ(t.Listed(humidity, "Ger\xE4t"), (Names{"Kein", "Maker: Humidity"}));
         TOak_Acc acc;
         EXPECT_EQ(t.Listed(acc, "Ger\xE4t"), (Names{"Kein", "Maker: Tilt", "Maker: Acc", "Maker: Other4"}));
       }},
      {"the M-3890D cable found third ends \"[3] = M-3890D USB\"",
       [](HidBase& t) {
         t.hid.Plug(0x046d, 0xc52b, "Receiver", "Logi");
         t.hid.Plug(0x1B67, 1, "Humidity");
         t.hid.Plug(kMetexVendor, kMetexProduct, "UART Bridge", "Metex");
         THIDInterface itf;
         ASSERT_EQ(itf.DeviceList.size(), 4u);
         EXPECT_EQ(itf.DeviceList[3].DisplayName, "Metex: UART Bridge[3] = M-3890D USB");
       }},
      {"a record with DeviceIndex 0 reads back as none chosen and opens nothing",
       [](HidBase& t) {
         t.hid.Plug(kMetexVendor, kMetexProduct, "UART Bridge");
         THID_DMM a;
         a.DeviceInfo.VendorID = kMetexVendor;
         a.DeviceInfo.ProductID = kMetexProduct;
         a.DeviceInfo.DeviceIndex = 0;
         const ByteBuffer rec = RecordOf(a);
         THID_DMM b;
         TReader r(rec);
         b.readFromStream(r);
         EXPECT_EQ(b.DeviceInfo.DeviceIndex, 0);
         EXPECT_EQ(b.DeviceInfo.VendorID, kMetexVendor);
         b.SimPrepare();
         b.SimStart();
         EXPECT_FALSE(b.DeviceOpen());
         b.SimStop();
         EXPECT_EQ(t.hid.Opens, 0);
       }},
      {"settings: DeviceIndex as four hex digits, missing reads 0001",
       [](HidBase&) {
         TMemIniFile ini("");
         THID_DMM dmm;
         dmm.BaseAddress = 0x12;
         dmm.SaveSettings(ini, "HW1");
         EXPECT_EQ(ini.ReadString("HW1", "DeviceIndex", ""), "0012");
         EXPECT_EQ(ini.ReadString("HW1", "Name", ""), "Multimeter M-3890D USB");
         dmm.LoadSettings(ini, "HW2");
         EXPECT_EQ(dmm.BaseAddress, 1);
         EXPECT_EQ(dmm.DeviceInfo.DeviceIndex, 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    hid.Devices.clear();
    hid.Opens = 0;
    c.Run(*this);
  }
}

TEST_F(HidBase, ListingOpensNoDevice) {
  auto& held = hid.Plug(0x1B67, 1, "Humidity");
  hid.Plug(kMetexVendor, kMetexProduct, "UART Bridge");
  TOak_Feuchte oak;
  Dialog(oak, [](ScriptedOptionsDialog& d) { d.RowNamed("Ger\xE4t").SetItemIndex(1); });
  THID_DMM dmm;
  Dialog(dmm);
  dmm.SimPrepare();
  EXPECT_GE(hid.Enumerations, 4);
  EXPECT_EQ(hid.Opens, 0);
  // A device our own run holds is still listed and stays open through a second listing.
  oak.SimPrepare();
  oak.SimStart();
  ASSERT_TRUE(held.Open);
  THIDInterface other;
  EXPECT_EQ(other.DeviceList.size(), 3u);
  EXPECT_TRUE(held.Open);
  oak.SimStop();
}

// hidapi itself: the machine may have no HID device at all (and no USB); listing must still work
// and opening is tried only where a hidraw node exists.
TEST(HidService, RealBackEndListsAndShutsDown) {
  hid::SetBackendForTests(nullptr);
  const std::vector<hid::TDeviceEntry> present = hid::Backend().Enumerate();
  EXPECT_TRUE(hid::LibraryInitialised());
  bool anyNode = false;
  for (int i = 0; i < 64 && !anyNode; ++i) anyNode = access(("/dev/hidraw" + std::to_string(i)).c_str(), F_OK) == 0;
  if (anyNode && !present.empty()) {
    // Without the rights it gives nothing; with them a device that stays silent.
    if (auto dev = hid::Backend().Open(present.front().Path)) {
      std::uint8_t buf[65];
      EXPECT_GE(dev->Read(buf, sizeof buf, 0), -1);
    }
  }
  EXPECT_EQ(hid::Backend().Open(""), nullptr);
  hid::Shutdown();
  EXPECT_FALSE(hid::LibraryInitialised());
  if (!anyNode) GTEST_SKIP() << "no /dev/hidraw*: the open was not tried";
}
