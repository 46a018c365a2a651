// Adapters that lie about who they are, against the COM number that follows its adapter from run
// to run: a serial number two adapters carry (cloned chips, or two numbers alike in all the
// device tree keeps of them) with its own adapter unplugged, an adapter's kept identity in
// Devices.ini edited by hand, a serial number differing only in what a careless reading drops;
// and a user's one adapter met by two COM numbers, which is no clone. Pseudo-terminals stand for the nodes, links for the names, a fake
// device tree says which adapter is behind each node.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "ComReceiverRun.h"
#include "FakeDeviceTree.h"
#include "SerialFixture.h"
#include "hardware/serial/Io_com.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialIdentity.h"
#include "platform/devices/SerialPortList.h"

namespace {

using Adapter = FakeAdapter;

class ReviewDeviceAttacks : public SerialTest {
 protected:
  FakeDeviceTree tree{"reviewtree"};
  std::vector<std::string> names;

  void TearDown() override {
    for (const auto& n : names) ::unlink(n.c_str());
    SerialTest::TearDown();
  }
  std::string Name(const std::string& kernel) {
    names.push_back(files::TempDir() + kernel + "." + std::to_string(::getpid()));
    return names.back();
  }
  static std::unique_ptr<TComZahlEmpfangen> StartOne(int com) {
    comrun::Receivers itfs;
    comrun::Start(itfs, {com});
    return std::move(itfs[0]);
  }
  static void StopOne(std::unique_ptr<TComZahlEmpfangen>& itf) {
    comrun::Receivers itfs;
    itfs.push_back(std::move(itf));
    comrun::Stop(itfs, comrun::Notes::End);
  }
};

}  // namespace

// COM 9 and COM 10 met two adapters that carry one serial number (cheap chips copy one into
// every unit; a number longer than what the device tree's reading keeps ends alike), each in its
// own USB port, in one run: the program's own record then holds two adapters with that number.
// In the next run COM 9's adapter is unplugged. COM 10's adapter is not COM 9's: COM 9 stays
// closed and shows none of its values; COM 10 opens its own.
TEST_F(ReviewDeviceAttacks, AnAdapterSharingItsSerialNumberIsNotTakenForAnUnpluggedOne) {
  LanguageIndex = 1;
  const std::string longer(64, 'A');
  const struct {
    const char* name;
    std::string serialA, serialB;
  } cases[] = {{"clones", "A50285BI", "A50285BI"}, {"long", longer + "1", longer + "2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    const std::string nameA = Name(std::string("byidA_") + c.name), nameB = Name(std::string("byidB_") + c.name);
    const Adapter a{"ttyUSB0", "0403", "6001", c.serialA, "1-1.3"}, b{"ttyUSB1", "0403", "6001", c.serialB, "1-1.4"};
    comrun::Map(9, nameA);
    comrun::Map(10, nameB);
    TPtyPeer onB;
    {
      TPtyPeer onA;
      tree.PlugNamed(onA.SlavePath(), a, nameA);
      tree.PlugNamed(onB.SlavePath(), b, nameB);
      comrun::Receivers run;
      comrun::Start(run, {9, 10});
      ASSERT_TRUE(run[0]->Comm().Connected());
      ASSERT_TRUE(run[1]->Comm().Connected());
      EXPECT_EQ(comrun::Read(*run[0], &onA, "101\r"), 101);
      EXPECT_EQ(comrun::Read(*run[1], &onB, "202\r"), 202);
      comrun::Stop(run, comrun::Notes::End);
      tree.Unplug(onA.SlavePath(), a);
      ::unlink(nameA.c_str());  // its by-id link goes with it
    }
    comrun::Receivers run;
    comrun::Start(run, {9, 10});
    EXPECT_FALSE(run[0]->Comm().Connected()) << "COM 9 opened " << run[0]->Comm().Node();
    EXPECT_EQ(comrun::Read(*run[0], &onB, "303\r"), 0) << "COM 10's instrument under COM 9";
    EXPECT_TRUE(run[1]->Comm().Connected()) << "COM 10's own adapter is there";
    comrun::Stop(run, comrun::Notes::End);
    tree.Unplug(onB.SlavePath(), b);
  }
  LanguageIndex = 0;
}

// The adapter a number met, as Devices.ini keeps it, edited by hand: values no device tree
// gives (very long, a NUL, a number beyond any node kind) make the entry nothing, and the number
// opens what its map names, as before any adapter was kept.
TEST_F(ReviewDeviceAttacks, AHostileKeptAdapterIsNoAdapter) {
  const std::string name = Name("byid_hostile");
  TPtyPeer there;
  tree.PlugNamed(there.SlavePath(), {"ttyUSB0", "0403", "6001", "", "1-1.3"}, name);
  const struct {
    const char* field;
    std::string value;
  } cases[] = {
      {".Serial", std::string(5000, 'S')},        {".Serial", "A5\x01" "0285BI"},
      {"", ""}, {".Device", "0403:6001:extra"},
      {".Device", std::string("0403:60\0" "01", 9)}, {".Major", "99999999999999999999"},
      {".Major", "-1"},                             {".Interface", std::string(200, '.')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.value.substr(0, 40));
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    {
      TIniFile ini(files::SettingsDir() + "Devices.ini");
      ini.WriteString("COM", "COM9", name);
      ini.WriteString("COM identity", "COM9", name);
      ini.WriteString("COM identity", "COM9.Major", "188");
      ini.WriteString("COM identity", "COM9.Device", "0403:6001");
      ini.WriteString("COM identity", "COM9.Interface", "1.0");
      ini.WriteString("COM identity", "COM9.Serial", "");
      ini.WriteString("COM identity", "COM9.UsbPort", "1-1.9");
      if (*c.field) ini.WriteString("COM identity", std::string("COM9") + c.field, c.value);
    }
    // The entry as written (an adapter in port 1-1.9) is one, and keeps the line from the
    // adapter in 1-1.3; every hostile field makes it none.
    const bool valid = !*c.field;
    EXPECT_EQ(serial::RememberedAdapter(9, name).Known, valid);
    comrun::Receivers run;
    comrun::Start(run, {9});
    EXPECT_EQ(run[0]->Comm().Connected(), !valid);
    if (run[0]->Comm().Connected()) {
      EXPECT_EQ(run[0]->Comm().Node(), there.SlavePath());
    }
    EXPECT_EQ(comrun::Read(*run[0], &there, "7\r"), valid ? 0 : 7);
    comrun::Stop(run, comrun::Notes::End);
  }
  EXPECT_EQ(TIniFile(files::SettingsDir() + "Devices.ini").ReadString("COM", "COM9", ""), name);
}

// COM 9 met its adapter in one run. In the next its adapter is gone and another one of the same
// make is there, in another USB port under another kernel name, whose serial number differs
// from the kept one only in what the reading of the device tree drops (a letter outside ASCII, a
// control character, what follows a line break - a device chooses its own serial number). That
// adapter is not COM 9's: COM 9 stays closed and shows none of its values. COM 9's own adapter,
// moved the same way, is followed as before.
TEST_F(ReviewDeviceAttacks, AnAdapterWhoseSerialNumberReadsAlikeIsNotTakenForTheKeptOne) {
  LanguageIndex = 1;
  const struct {
    const char* name;
    std::string kept, there;
    bool same;
  } cases[] = {
      {"letters", "\xC3\x84" "50285BI", "\xC3\x96" "50285BI", false},
      {"control", "A\x01" "50285BI", "A\x02" "50285BI", false},
      {"line break", "A50285BI\nX", "A50285BI\nY", false},
      {"own adapter", "A50285BI", "A50285BI", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    const std::string byId = Name("byid_read");
    const Adapter kept{"ttyUSB0", "0403", "6001", c.kept, "1-1.3"}, there{"ttyUSB1", "0403", "6001", c.there, "1-1.4"};
    comrun::Map(9, byId);
    {
      TPtyPeer own;
      tree.PlugNamed(own.SlavePath(), kept, byId);
      auto run = StartOne(9);
      ASSERT_TRUE(run->Comm().Connected());
      EXPECT_EQ(comrun::Read(*run, &own, "101\r"), 101);
      StopOne(run);
      tree.Unplug(own.SlavePath(), kept);
      ::unlink(byId.c_str());  // its by-id link goes with it
    }
    TPtyPeer other;
    tree.Plug(other.SlavePath(), there);
    auto run = StartOne(9);
    EXPECT_EQ(run->Comm().Connected(), c.same) << "COM 9 at " << run->Comm().Node();
    EXPECT_EQ(comrun::Read(*run, &other, "303\r"), c.same ? 303 : 0);
    StopOne(run);
    tree.Unplug(other.SlavePath(), there);
  }
  LanguageIndex = 0;
}

// The user's one adapter, with a serial number of its own, plugged into whichever USB port is
// free: one project met it as COM 3 in port 1-1.3, another as COM 9 in port 1-1.4. Both COM
// numbers kept one adapter; no second adapter with its number ever was there. Plugged into a
// third port, it is still COM 9's adapter and COM 3's: each opens it, as an adapter with a
// serial number replugged into another port always came back.
TEST_F(ReviewDeviceAttacks, OneAdapterMetByTwoComNumbersInTwoPortsIsStillFollowed) {
  LanguageIndex = 1;
  const std::string byId = Name("byid_one");
  comrun::Map(3, byId);
  comrun::Map(9, byId);
  const char* const ports[] = {"1-1.3", "1-1.4"};
  const int coms[] = {3, 9};
  for (int i = 0; i < 2; ++i) {
    TPtyPeer p;
    const Adapter a{"ttyUSB0", "0403", "6001", "A50285BI", ports[i]};
    tree.PlugNamed(p.SlavePath(), a, byId);
    auto run = StartOne(coms[i]);
    ASSERT_TRUE(run->Comm().Connected());
    EXPECT_EQ(comrun::Read(*run, &p, "7\r"), 7);
    StopOne(run);
    tree.Unplug(p.SlavePath(), a);
  }
  TPtyPeer p;
  const Adapter a{"ttyUSB0", "0403", "6001", "A50285BI", "1-1.5"};
  tree.PlugNamed(p.SlavePath(), a, byId);
  for (int com : coms) {
    SCOPED_TRACE(com);
    auto run = StartOne(com);
    EXPECT_TRUE(run->Comm().Connected()) << "its own adapter refused";
    EXPECT_EQ(comrun::Read(*run, &p, "8\r"), 8);
    StopOne(run);
  }
  LanguageIndex = 0;
}
