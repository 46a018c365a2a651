// The COM map and the kept adapters live in one settings file that several processes share: two
// copies of the designer, a compiled program beside them. Each change is one step under one lock
// between them - read fresh, changed, written whole - so that neither loses nor tears what the
// other keeps at the same moment, and a dialog's Cancel takes back only what that dialog changed.
// The second process is a fork of the test: the same code, the same settings folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ComReceiverRun.h"
#include "FakeDeviceTree.h"
#include "SerialFixture.h"
#include "hardware/HardwareConnections.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialPortList.h"

namespace {

class SharedSettingsTest : public SerialTest {
 protected:
  ScopedMachineId machine{"5f0c1d7e9a3b4c2d8e6f7a1b2c3d4e5f"};
  FakeDeviceTree tree{"sharedtree"};  // no adapter present: none is met beside a twin

  void SetUp() override {
    SerialTest::SetUp();
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
  }
  void TearDown() override {
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    SerialTest::TearDown();
  }

  // Runs work in a second process and, at the same moment, meanwhile in this one; answers
  // whether the second process's work ended well.
  static bool InSecondProcess(const std::function<void()>& work, const std::function<void()>& meanwhile = {}) {
    int go[2];
    if (::pipe(go) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
      ::close(go[1]);
      char c;
      while (::read(go[0], &c, 1) < 0) {
      }
      int status = 0;
      try {
        work();
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    ::close(go[0]);
    const bool sent = ::write(go[1], "g", 1) == 1;
    ::close(go[1]);
    if (meanwhile) meanwhile();
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return sent && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  static serial::TNodeIdentity AdapterOf(int com) {
    serial::TNodeIdentity id;
    id.Known = true, id.Major = 188, id.Vendor = "0403", id.Product = "6001", id.Interface = "1.0";
    id.Serial = "S" + std::to_string(com), id.UsbPort = "1-" + std::to_string(com);
    return id;
  }
  static std::string PathOf(int com) { return "/dev/serial/by-id/kel-shared-" + std::to_string(com); }

  // What a start does with a number (keeps the adapter it met) after a dialog mapped it.
  static void MapAndKeep(int from, int to) {
    for (int com = from; com <= to; ++com) {
      serial::SetComDevicePath(com, PathOf(com));
      serial::RememberAdapter(com, PathOf(com), AdapterOf(com));
    }
  }

  // The numbers whose map line or kept adapter is missing or not whole.
  static std::vector<int> LostOrTorn(int from, int to) {
    std::vector<int> out;
    const auto map = serial::ComMap();
    for (int com = from; com <= to; ++com) {
      bool marked = false;
      const serial::TNodeIdentity kept = serial::RememberedAdapter(com, PathOf(com), &marked);
      const serial::TNodeIdentity want = AdapterOf(com);
      const bool whole = map.count(com) && map.at(com) == PathOf(com) && kept.Known && marked &&
                         kept.Major == want.Major && kept.Vendor == want.Vendor && kept.Product == want.Product &&
                         kept.Interface == want.Interface && kept.Serial == want.Serial && kept.UsbPort == want.UsbPort;
      if (!whole) out.push_back(com);
    }
    return out;
  }
};

std::string Numbers(const std::vector<int>& v) {
  std::string out;
  for (int n : v) out += (out.empty() ? "" : " ") + std::to_string(n);
  return out;
}

}  // namespace

// Two copies each map twelve numbers and keep an adapter for each, both at the same moment, 20
// rounds: every number of both ends with its map line and its whole kept adapter.
TEST_F(SharedSettingsTest, TwoCopiesKeepingAdaptersAtOnceLoseAndTearNothing) {
  int badRounds = 0;
  for (int round = 1; round <= 20; ++round) {
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    ASSERT_TRUE(InSecondProcess([] { MapAndKeep(13, 24); }, [] { MapAndKeep(1, 12); })) << "round " << round;
    const std::vector<int> lost = LostOrTorn(1, 24);
    if (!lost.empty()) {
      ++badRounds;
      ADD_FAILURE() << "round " << round << ": lost or torn COM " << Numbers(lost);
    }
  }
  EXPECT_EQ(badRounds, 0);
}

// Hardware..., a COM line, Modify..., a port chosen; meanwhile another copy keeps an adapter and
// maps numbers of its own - or the same number. The first copy's Cancel puts back only the number
// its own dialog changed, and that only while it holds what the dialog left.
TEST_F(SharedSettingsTest, CancelInOneCopyLeavesTheOtherCopysChanges) {
  TPtyPeer device;
  struct Case {
    const char* what;
    int otherMaps;           // the number the other copy maps meanwhile
    const char* mapAfter;    // COM 3 after the Cancel, "" for as before
  };
  const Case cases[] = {{"other numbers", 4, ""}, {"the same number", 3, "/dev/kel-theirs"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    comrun::Map(3, "/dev/ttyUSB7");
    comrun::Map(4, device.SlavePath());
    serial::RememberAdapter(3, "/dev/ttyUSB7", AdapterOf(3));
    TMemIniFile handOver;
    handOver.WriteString("HW1", "Name", "Receiver");
    handOver.WriteString("HW1", "COM", "3");
    THardwareConnections model;
    model.LoadFromIni(handOver);
    TConnectionEditor e;
    ASSERT_TRUE(model.EditorFor(0, e));
    const auto at = std::find(e.Port.Paths.begin(), e.Port.Paths.end(), device.SlavePath());
    ASSERT_NE(at, e.Port.Paths.end());
    e.Port.Index = static_cast<std::int32_t>(at - e.Port.Paths.begin());
    model.ApplyEdit({0}, 0, e);
    ASSERT_EQ(serial::ComMap().at(3), device.SlavePath()) << "the dialog's choice is mapped at once";

    ASSERT_TRUE(InSecondProcess([&] {
      serial::SetComDevicePath(c.otherMaps, c.otherMaps == 3 ? "/dev/kel-theirs" : "/dev/kel-other");
      serial::RememberAdapter(7, "/dev/kel-seven", AdapterOf(7));
    }));
    model.Discard();

    const auto map = serial::ComMap();
    if (*c.mapAfter) {
      EXPECT_EQ(map.at(3), c.mapAfter) << "the other copy's later word stands";
    } else {
      EXPECT_EQ(map.at(3), "/dev/ttyUSB7") << "the dialog's own change is taken back";
      EXPECT_EQ(serial::RememberedAdapter(3, "/dev/ttyUSB7").UsbPort, "1-3") << "with the adapter it kept";
      EXPECT_EQ(map.at(4), "/dev/kel-other") << "the other copy's map stays";
    }
    EXPECT_EQ(serial::RememberedAdapter(7, "/dev/kel-seven").UsbPort, "1-7") << "the other copy's kept adapter stays";
  }
}

// One settings folder used on two machines: each keeps its own adapter for a COM number beside the
// other's, never over it, and never takes the other's for its own. A file as the last version
// wrote it - one entry per number, marked with its machine - is read as it stands.
TEST_F(SharedSettingsTest, EachMachineKeepsItsOwnEntryBesideTheOthers) {
  const std::string path = "/dev/ttyUSB0";
  comrun::Map(9, path);
  serial::RememberAdapter(9, path, AdapterOf(9));
  EXPECT_EQ(TIniFile(files::SettingsDir() + "Devices.ini").ReadString("COM identity", "COM9", ""), path)
      << "the first machine's entry is where the last version kept it";
  {
    ScopedMachineId other("0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(serial::RememberedAdapter(9, path).Known) << "this machine's entry is none of the other's";
    serial::TNodeIdentity theirs = AdapterOf(9);
    theirs.UsbPort = "4-2", theirs.Serial = "THEIRS";
    serial::RememberAdapter(9, path, theirs);
    EXPECT_EQ(serial::RememberedAdapter(9, path).UsbPort, "4-2");
    EXPECT_EQ(serial::KeptAdapterOwner(AdapterOf(9), 0), 0) << "this machine's adapter is no number's there";
    // A change of the other machine's map keeps this machine's entry too.
    serial::SetComDevicePath(9, "/dev/kel-none");
    serial::SetComDevicePath(9, path);
    serial::RememberAdapter(9, path, theirs);
  }
  ScopedMachineId here("5f0c1d7e9a3b4c2d8e6f7a1b2c3d4e5f");
  bool marked = false;
  const serial::TNodeIdentity kept = serial::RememberedAdapter(9, path, &marked);
  EXPECT_EQ(kept.UsbPort, "1-9") << "the other machine's start replaced this machine's adapter";
  EXPECT_TRUE(marked);
  EXPECT_EQ(serial::KeptAdapterOwner(AdapterOf(9), 0), 9);
  serial::TNodeIdentity theirs = AdapterOf(9);
  theirs.UsbPort = "4-2", theirs.Serial = "THEIRS";
  EXPECT_EQ(serial::KeptAdapterOwner(theirs, 0), 0) << "the other machine's adapter is no number's here";
}
