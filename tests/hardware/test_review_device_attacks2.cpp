// The COM number that follows its adapter from run to run, against what the device tree's reading
// of a serial number loses and against a user's one adapter met by two COM numbers. Pseudo-
// terminals stand for the nodes, links for the names, a fake device tree says which adapter is
// behind each node.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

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

class ReviewDeviceAttacks2 : public SerialTest {
 protected:
  FakeDeviceTree tree{"reviewtree2_"};
  std::vector<std::string> names;

  void TearDown() override {
    for (const auto& n : names) ::unlink(n.c_str());
    SerialTest::TearDown();
  }
  std::string Name(const std::string& kernel) {
    names.push_back(files::TempDir() + kernel + "." + std::to_string(::getpid()));
    return names.back();
  }
  static void Map(int com, const std::string& path) {
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    ini.WriteString("COM", "COM" + std::to_string(com), path);
  }
  static std::unique_ptr<TComZahlEmpfangen> Start(int com) {
    devnotes::BeginRun("Start:", "Run:");
    devnotes::TCollect collect;
    auto itf = std::make_unique<TComZahlEmpfangen>();
    itf->SetCom(com);
    itf->UpdatePorts();
    devnotes::TDeviceScope scope("COM receiver " + std::to_string(com));
    itf->SimStart();
    return itf;
  }
  static void Stop(std::unique_ptr<TComZahlEmpfangen>& itf) {
    itf->SimStop();
    itf.reset();
    FreeComPortTable();
    devnotes::EndRun();
  }
  static Value Read(TComZahlEmpfangen& itf, TPtyPeer& instrument, const std::string& text) {
    instrument.Send(text);
    Step(itf, {5});
    Step(itf, {0});
    Step(itf, {0});
    for (auto& p : itf.Port(0).Pins)
      if (p->Name == "Z") return p->Val;
    return -1;
  }
};

}  // namespace

// COM 9 met its adapter in one run. In the next its adapter is gone and another one of the same
// make is there, in another USB port under another kernel name, whose serial number differs
// from the kept one only in what the reading of the device tree drops (a letter outside ASCII, a
// control character, what follows a line break - a device chooses its own serial number). That
// adapter is not COM 9's: COM 9 stays closed and shows none of its values. COM 9's own adapter,
// moved the same way, is followed as before.
TEST_F(ReviewDeviceAttacks2, AnAdapterWhoseSerialNumberReadsAlikeIsNotTakenForTheKeptOne) {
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
    Map(9, byId);
    {
      TPtyPeer own;
      tree.Plug(own.SlavePath(), kept);
      PointName(byId, own.SlavePath());
      auto run = Start(9);
      ASSERT_TRUE(run->Comm().Connected());
      EXPECT_EQ(Read(*run, own, "101\r"), 101);
      Stop(run);
      tree.Unplug(own.SlavePath(), kept);
      ::unlink(byId.c_str());  // its by-id link goes with it
    }
    TPtyPeer other;
    tree.Plug(other.SlavePath(), there);
    auto run = Start(9);
    EXPECT_EQ(run->Comm().Connected(), c.same) << "COM 9 at " << run->Comm().Node();
    EXPECT_EQ(Read(*run, other, "303\r"), c.same ? 303 : 0);
    Stop(run);
    tree.Unplug(other.SlavePath(), there);
  }
  LanguageIndex = 0;
}

// The user's one adapter, with a serial number of its own, plugged into whichever USB port is
// free: one project met it as COM 3 in port 1-1.3, another as COM 9 in port 1-1.4. Both COM
// numbers kept one adapter; no second adapter with its number ever was there. Plugged into a
// third port, it is still COM 9's adapter and COM 3's: each opens it, as an adapter with a
// serial number replugged into another port always came back.
TEST_F(ReviewDeviceAttacks2, OneAdapterMetByTwoComNumbersInTwoPortsIsStillFollowed) {
  LanguageIndex = 1;
  const std::string byId = Name("byid_one");
  Map(3, byId);
  Map(9, byId);
  const char* const ports[] = {"1-1.3", "1-1.4"};
  const int coms[] = {3, 9};
  for (int i = 0; i < 2; ++i) {
    TPtyPeer p;
    const Adapter a{"ttyUSB0", "0403", "6001", "A50285BI", ports[i]};
    tree.Plug(p.SlavePath(), a);
    PointName(byId, p.SlavePath());
    auto run = Start(coms[i]);
    ASSERT_TRUE(run->Comm().Connected());
    EXPECT_EQ(Read(*run, p, "7\r"), 7);
    Stop(run);
    tree.Unplug(p.SlavePath(), a);
  }
  TPtyPeer p;
  const Adapter a{"ttyUSB0", "0403", "6001", "A50285BI", "1-1.5"};
  tree.Plug(p.SlavePath(), a);
  PointName(byId, p.SlavePath());
  for (int com : coms) {
    SCOPED_TRACE(com);
    auto run = Start(com);
    EXPECT_TRUE(run->Comm().Connected()) << "its own adapter refused";
    EXPECT_EQ(Read(*run, p, "8\r"), 8);
    Stop(run);
  }
  LanguageIndex = 0;
}
