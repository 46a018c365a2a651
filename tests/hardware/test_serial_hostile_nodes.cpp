// What a COM number's open reaches when its name is not what it should be: a settings file
// edited to name a file, a FIFO or a device that is no terminal, and a name that leads to another
// adapter in the very moment between the look at it and the open. Opening is itself an act (a
// serial adapter raises DTR and RTS, a tape rewinds, a watchdog starts counting), so what is
// counted is what the kernel saw opened: the shared port and a line handle of its own alike.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "KernelOpens.h"
#include "FakeDeviceTree.h"
#include "SerialFixture.h"
#include "hardware/OpenWatch.h"
#include "hardware/PtyPeer.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/LineHandle.h"
#include "platform/devices/SerialPort.h"
#include "platform/devices/SerialPortList.h"

namespace {

constexpr int kCom = 7;

class HostileNodeTest : public SerialTest {
 protected:
  std::string dir = files::TempDir() + "kelHostile" + std::to_string(::getpid());
  void SetUp() override {
    SerialTest::SetUp();
    files::MakeDirs(dir);
  }
  void TearDown() override {
    // The number and its kept adapter go with the test: the settings folder is the program's.
    serial::SetComDevicePath(kCom, "");
    std::filesystem::remove_all(dir);
    SerialTest::TearDown();
  }
  static void MapCom(int n, const std::string& path) { MapComNumber(n, path); }
};

struct NotATerminal {
  const char* Name;
  // Makes the thing at path; false when this machine cannot (a device node needs the right).
  bool (*Make)(const std::string& path);
};

const NotATerminal kNotTerminals[] = {
    {"PlainFile", [](const std::string& p) { return static_cast<bool>(std::ofstream(p) << "root:x:0:0\n"); }},
    {"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
    // /dev/null's device under a name of the test's own, so that only this test's opens count.
    {"CharDeviceNoTerminal", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }},
};

}  // namespace

// Devices.ini edited by hand to name /etc/passwd, a FIFO or /dev/null (or a disk) as a COM
// port's node, directly or through a link: neither the shared port nor a line handle opens it,
// and the refusal says it is no serial port.
TEST_F(HostileNodeTest, ANodeThatIsNoTerminalIsNeverOpened) {
  for (const NotATerminal& kind : kNotTerminals) {
    for (const bool viaLink : {false, true}) {
      SCOPED_TRACE(std::string(kind.Name) + (viaLink ? " via a link" : ""));
      const std::string target = dir + "/" + kind.Name;
      const std::string link = dir + "/byid-" + kind.Name;
      ::unlink(target.c_str());
      if (!kind.Make(target)) {
        std::printf("  (%s cannot be made here: skipped)\n", kind.Name);
        continue;
      }
      if (viaLink) PointName(link, target);
      MapCom(kCom, viaLink ? link : target);
      KernelOpens watch(target);
      ASSERT_TRUE(watch.Watching());

      serial::TCustomComm port;
      port.SetPort(kCom);
      EXPECT_FALSE(port.Connected());
      EXPECT_EQ(port.LastRefusal().Why, serial::OpenFailure::NotTerminal);

      serial::TLineHandle handle;
      EXPECT_FALSE(handle.Open(kCom));
      EXPECT_EQ(handle.LastRefusal().Why, serial::OpenFailure::NotTerminal);

      EXPECT_EQ(watch.Count(), 0) << "opened although it is no terminal";
      ::unlink(link.c_str());
    }
  }
}

// The number's adapter is kept; the name still leads to it when the open looks, and to another
// adapter a moment later (a hub reset that gives the kernel names out anew, a cloned chip that
// comes up under the old name): the other adapter gets no open, and the kept adapter stays the
// number's for the next run - on the first open of a run as on a line handle's.
TEST_F(HostileNodeTest, ANameThatLeadsToAnotherAdapterAtTheMomentOfTheOpenOpensNothingThere) {
  FakeDeviceTree tree{"hostile"};
  TPtyPeer own, other;
  const FakeAdapter a{"ttyUSB0", "0403", "6001", "A10K3", "1-1.3"}, b{"ttyUSB1", "0403", "6001", "B77Q1", "1-1.4"};
  tree.Plug(own.SlavePath(), a);
  tree.Plug(other.SlavePath(), b);
  const std::string link = dir + "/ttyUSB0";
  for (const bool lineHandle : {false, true}) {
    SCOPED_TRACE(lineHandle ? "line handle" : "shared port");
    PointName(link, own.SlavePath());
    serial::SetComDevicePath(kCom, link);  // the user's choice keeps the adapter it leads to
    ASSERT_EQ(TIniFile(files::SettingsDir() + "Devices.ini").ReadString("COM identity", "COM7.Serial", ""), "A10K3");
    KernelOpens otherOpens(other.SlavePath());
    ASSERT_TRUE(otherOpens.Watching());
    bool moved = false;
    TOpenWatch watch;
    watch.OnOpen([&](const std::string& path) {
      if (moved || path != link) return;
      moved = true;
      PointName(link, other.SlavePath());
    });
    bool opened = false;
    serial::TCustomComm port;
    serial::TLineHandle handle;
    if (lineHandle) {
      opened = handle.Open(kCom);
    } else {
      port.SetPort(kCom);
      opened = port.Connected();
    }
    ASSERT_TRUE(moved) << "the name was never opened";
    EXPECT_FALSE(opened) << "opened what the name led to a moment after the look";
    EXPECT_EQ(otherOpens.Count(), 0) << "the other adapter was opened";
    EXPECT_EQ(TIniFile(files::SettingsDir() + "Devices.ini").ReadString("COM identity", "COM7.Serial", ""), "A10K3")
        << "the other adapter was kept as the number's";
  }
}

// A map edited to name /dev/tty: that is the terminal the program was started from, under a
// number of its own, so the check for a session's terminal does not recognise it. Taken as a
// port, the user's terminal would turn raw and what is typed there would reach the program.
// Neither the shared port nor a line handle takes it. (In a child whose controlling terminal
// is a pseudo-terminal of the test's: the test program itself may have none.)
TEST_F(HostileNodeTest, TheProgramsOwnTerminalByItsAliasIsNoPort) {
  TPtyPeer terminal;
  MapCom(kCom, "/dev/tty");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int result = 0;
    {
      ::setsid();
      const int ctty = ::open(terminal.SlavePath().c_str(), O_RDWR);
      if (ctty < 0 || ::ioctl(ctty, TIOCSCTTY, 0) != 0) ::_exit(8);
      {
        serial::TCustomComm port;
        port.SetPort(kCom);
        if (port.Connected()) result |= 1;
        if (port.LastRefusal().Why != serial::OpenFailure::NotTerminal &&
            port.LastRefusal().Why != serial::OpenFailure::InUse)
          result |= 4;
      }
      serial::TLineHandle handle;
      if (handle.Open(kCom)) result |= 2;
    }
    ::_exit(result);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 8) << "the child got no terminal of its own";
  EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the shared port took the program's own terminal";
  EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "a line handle took the program's own terminal";
  EXPECT_EQ(WEXITSTATUS(status) & 4, 0) << "refused for another reason than that it is no port";
}
