// The road a user with a device walks on this system: the serial ports offered by the dialogs
// and mapped from there, every refused device said once per run with what to do (never a box
// per component, never a terminal line), and the supported-hardware table.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>

#include "common/PrivateHome.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/DeviceFamilies.h"
#include "hardware/FakeHid.h"
#include "hardware/FakeVendor.h"
#include "hardware/HardwareConnections.h"
#include "hardware/IO_srial.h"
#include "hardware/Io_helpers.h"
#include "hardware/PtyPeer.h"
#include "hardware/hid/IO_HID.h"
#include "hardware/serial/Io_com.h"
#include "hardware/vendor/io_Phidgets.h"
#include "hardware/vendor/io_Velleman.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"
#include "platform/devices/PrinterDevice.h"
#include "platform/devices/SerialPort.h"
#include "platform/devices/SerialPortList.h"
#include "platform/devices/VendorLibrary.h"
#include "platform/devices/VendorRefusal.h"
#include "platform/devices/SerialRefusal.h"

namespace {

std::string MakeTempDir() {
  std::string tmpl = files::TempDir() + "devXXXXXX";
  char* d = mkdtemp(tmpl.data());
  return d ? std::string(d) : std::string();
}

void Link(const std::string& target, const std::string& at) { ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at; }
void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text << "\n"; }

class DeviceSetupTest : public ::testing::Test {
 protected:
  DeviceSetupTest() {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = 1;
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    ini.EraseSection("COM");
    ini.DeleteKey("Vendor", "Folder");
    vendor::ForgetAll();
    FreeComPortTable();
  }
  ~DeviceSetupTest() override {
    FreeComPortTable();
    vendor::ForgetAll();
    TIniFile(files::SettingsDir() + "Devices.ini").EraseSection("COM");
    LanguageIndex = 0;
  }
  ui::ScopedScriptedUi ui;
};

// A machine's /dev and /sys as a test lays them out; the nodes lead to real character devices.
struct FakeMachine {
  std::string root = MakeTempDir(), dev = root + "/dev", sys = root + "/sys";
  FakeMachine() {
    files::MakeDirs(dev + "/serial/by-id/");
    files::MakeDirs(dev + "/pts/");
    const std::string usb = sys + "/devices/usb1/1-1";
    files::MakeDirs(usb + "/1-1:1.0/");
    Write(usb + "/idVendor", "0403");
    Write(usb + "/manufacturer", "FTDI");
    Write(usb + "/product", "FT232R USB UART");
    Write(usb + "/serial", "A600XYZ");
    for (const char* n : {"ttyUSB0", "ttyUSB1", "ttyS0", "ttyS1", "ttyACM0"}) files::MakeDirs(sys + "/class/tty/" + n + "/");
    Link("../../../devices/usb1/1-1/1-1:1.0", sys + "/class/tty/ttyUSB0/device");
    Link("../../../devices/usb1/1-1/1-1:1.0", sys + "/class/tty/ttyUSB1/device");
    Write(sys + "/class/tty/ttyS0/type", "4");  // a 16550A answers
    Write(sys + "/class/tty/ttyS1/type", "0");  // nothing behind it
    Link("/dev/null", dev + "/ttyUSB0");
    Link("/dev/zero", dev + "/ttyUSB1");
    Link("/dev/full", dev + "/ttyACM0");
    Link("/dev/urandom", dev + "/ttyS0");
    Link("/dev/random", dev + "/ttyS1");
    for (const char* n : {"7", "12", "3"}) Link("/dev/tty", dev + "/pts/" + n);
    Write(dev + "/ttyUSB2", "a file is no port");
    Write(dev + "/pts/ptmx", "");
    Link("../../ttyUSB1", dev + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A600XYZ-if00-port0");
  }
};

}  // namespace

// Every terminal window of the user is a pseudo-terminal: a list of devices holds only those a
// COM number names, all of them when the user asks, and marks them.
TEST_F(DeviceSetupTest, PortsAreListedByIdFirstThenNodesWithAUartThenChosenPseudoTerminals) {
  FakeMachine m;
  auto paths = [&](serial::PseudoTerminals pts) {
    std::vector<std::string> out;
    for (const auto& p : serial::ListSerialPorts(m.dev, m.sys, pts)) out.push_back(p.Path + (p.Pseudo ? " pty" : ""));
    return out;
  };
  const std::vector<std::string> devices{m.dev + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A600XYZ-if00-port0",
                                         m.dev + "/ttyUSB0", m.dev + "/ttyACM0", m.dev + "/ttyS0"};
  EXPECT_EQ(paths(serial::PseudoTerminals::Chosen), devices)
      << "ttyUSB1 has its by-id name, ttyS1 no UART, ttyUSB2 is a file, no pseudo-terminal is chosen";
  TIniFile(files::SettingsDir() + "Devices.ini").WriteString("COM", "COM4", m.dev + "/pts/12");
  auto chosen = devices;
  chosen.push_back(m.dev + "/pts/12 pty");
  EXPECT_EQ(paths(serial::PseudoTerminals::Chosen), chosen) << "only the mapped pseudo-terminal";
  auto all = devices;
  for (const char* n : {"3", "7", "12"}) all.push_back(m.dev + "/pts/" + n + " pty");
  EXPECT_EQ(paths(serial::PseudoTerminals::All), all) << "asked for, all of them, ptmx still no terminal";

  const auto ports = serial::ListSerialPorts(m.dev, m.sys);
  ASSERT_EQ(ports.size(), 5u);
  EXPECT_NE(ports[0].Label.find("ttyUSB1, FTDI FT232R USB UART, S/N A600XYZ"), std::string::npos) << ports[0].Label;
  EXPECT_NE(ports[1].Label.find("FTDI FT232R USB UART"), std::string::npos) << "the USB device above the node: " << ports[1].Label;
  EXPECT_EQ(ports[3].Label, m.dev + "/ttyS0");
  EXPECT_TRUE(ports[0].Accessible);
}

// The dialogs list the machine's pseudo-terminals behind a check box, marked in the user's
// language, and the chosen port stays chosen while the box changes the list.
TEST_F(DeviceSetupTest, TheDialogsOfferEveryPseudoTerminalOnlyWhenAskedFor) {
  TPtyPeer mapped, other;
  TIniFile(files::SettingsDir() + "Devices.ini").WriteString("COM", "COM2", mapped.SlavePath());
  const auto has = [](const TComPortChoice& c, const std::string& path) {
    return std::find(c.Paths.begin(), c.Paths.end(), path) != c.Paths.end();
  };
  for (int lang : {0, 1, 2}) {
    SCOPED_TRACE(lang);
    LanguageIndex = static_cast<std::uint8_t>(lang);
    TComPortChoice choice;
    choice.Fill(2);
    EXPECT_TRUE(has(choice, mapped.SlavePath()));
    EXPECT_FALSE(has(choice, other.SlavePath())) << "a terminal nobody chose is no device";
    ASSERT_GT(choice.Index, 0);
    const char* mark[3] = {" (Pseudo-Terminal)", " (pseudo-terminal)", " (pseudo-terminal)"};
    EXPECT_EQ(choice.Items[static_cast<std::size_t>(choice.Index)], mapped.SlavePath() + mark[lang]);

    ScriptedOptionsDialog d;
    AddPortRows(d.Rows(), choice);
    const char* box[3] = {"Pseudo-Terminals zeigen", "Show pseudo-terminals", "Afficher les pseudo-terminaux"};
    ScriptedRow& port = d.RowNamed(lang == 0 ? "Anschluss" : "Port");
    d.RowNamed(box[lang]).SetChecked(true);
    EXPECT_TRUE(has(choice, other.SlavePath()));
    EXPECT_EQ(port.Items(), choice.Items) << "the row follows the box";
    EXPECT_EQ(choice.Paths[static_cast<std::size_t>(port.ItemIndex())], mapped.SlavePath())
        << "the chosen port stays chosen";
    // The other terminal chosen, then the box cleared: it is no longer listed, the number's own
    // port is chosen again.
    const auto at = std::find(choice.Paths.begin(), choice.Paths.end(), other.SlavePath()) - choice.Paths.begin();
    port.SetItemIndex(static_cast<int>(at));
    d.RowNamed(box[lang]).SetChecked(false);
    EXPECT_FALSE(has(choice, other.SlavePath()));
    EXPECT_EQ(choice.Paths[static_cast<std::size_t>(port.ItemIndex())], mapped.SlavePath());
  }
  LanguageIndex = 1;
}

// A bridge's pseudo-terminal is offered and kept by the link the bridge keeps (socat's link=):
// its number goes to the next terminal window once the bridge ends, the link does not. A
// mapped link shows as the port it is, not as missing, also where the map still names the
// number.
TEST_F(DeviceSetupTest, ABridgeIsOfferedAndKeptByItsLink) {
  TPtyPeer bridge;
  const std::string link = "/tmp/kel-ttyV" + std::to_string(::getpid());
  ::unlink(link.c_str());
  Link(bridge.SlavePath(), link);
  struct Unlink {
    std::string path;
    ~Unlink() { ::unlink(path.c_str()); }
  } cleanup{link};
  const auto find = [](const TComPortChoice& c, const std::string& path) {
    return static_cast<int>(std::find(c.Paths.begin(), c.Paths.end(), path) - c.Paths.begin());
  };

  TComPortChoice all;
  all.Fill(1, true);
  const int at = find(all, link);
  ASSERT_LT(at, static_cast<int>(all.Paths.size())) << "offered by its link";
  EXPECT_EQ(all.Items[static_cast<std::size_t>(at)], link + " (" + bridge.SlavePath().substr(5) + ") (pseudo-terminal)");
  EXPECT_EQ(find(all, bridge.SlavePath()), static_cast<int>(all.Paths.size())) << "not by its number";
  all.Index = at;
  EXPECT_EQ(all.Apply(1), 1);
  EXPECT_EQ(serial::ComDevicePath(1), link);

  for (const std::string& mapped : {link, bridge.SlavePath()}) {
    TIniFile(files::SettingsDir() + "Devices.ini").WriteString("COM", "COM1", mapped);
    TComPortChoice shown;
    shown.Fill(1);
    ASSERT_GT(shown.Index, 0) << mapped;
    EXPECT_EQ(shown.Paths[static_cast<std::size_t>(shown.Index)], link) << mapped;
    EXPECT_EQ(shown.Items[static_cast<std::size_t>(shown.Index)].find("[not present]"), std::string::npos) << mapped;
  }
}

// The rule offered for a node no group may use matches what udev matches: the kernel's name of
// the node, also when the port was chosen by its /dev/serial/by-id link.
TEST_F(DeviceSetupTest, TheUdevRuleForAByIdLinkNamesTheKernelsNode) {
  const std::string dev = MakeTempDir();
  files::MakeDirs(dev + "/serial/by-id/");
  Write(dev + "/ttyUSB0", "");
  ::chmod((dev + "/ttyUSB0").c_str(), 0600);
  const std::string byId = dev + "/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0";
  Link("../../ttyUSB0", byId);
  EXPECT_EQ(NodeAccessOf(byId).Kernel, dev + "/ttyUSB0");
  for (int lang : {0, 1, 2}) {
    LanguageIndex = static_cast<std::uint8_t>(lang);
    const std::string text = SerialRefusalText({1, byId, serial::OpenFailure::Permission, EACCES});
    EXPECT_NE(text.find("(SUBSYSTEM==\"tty\", KERNEL==\"ttyUSB0\", GROUP=\"dialout\", MODE=\"0660\")"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("KERNEL==\"usb-"), std::string::npos) << text;
  }
}

// Counts read as each language says them: one port, one number; in French also none.
TEST_F(DeviceSetupTest, TheMachineStateCountsInEachLanguage) {
  const std::string root = MakeTempDir(), dev = root + "/dev", sys = root + "/sys";
  files::MakeDirs(dev + "/");
  files::MakeDirs(sys + "/class/tty/ttyS0/");
  Write(sys + "/class/tty/ttyS0/type", "4");
  Link("/dev/null", dev + "/ttyS0");
  struct Case {
    int lang;
    bool mapped;
    const char* state;
  } cases[] = {
      {0, true, "1 Anschluss (1 nutzbar), 1 COM-Nummer zugeordnet"},
      {1, true, "1 port (1 usable), 1 COM number mapped"},
      {2, true, "1 port (1 utilisable), 1 num\xE9ro COM attribu\xE9"},
      {0, false, "1 Anschluss (1 nutzbar), 0 COM-Nummern zugeordnet"},
      {1, false, "1 port (1 usable), 0 COM numbers mapped"},
      {2, false, "1 port (1 utilisable), 0 num\xE9ro COM attribu\xE9"},
  };
  for (const Case& c : cases) {
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    ini.EraseSection("COM");
    if (c.mapped) ini.WriteString("COM", "COM1", dev + "/ttyS0");
    LanguageIndex = static_cast<std::uint8_t>(c.lang);
    EXPECT_EQ(CheckMachine(TDeviceWay::Com, {}, dev, sys).State, c.state);
  }
}

// A COM line with a port this user can use is not told to fix another one (a udev rule, a
// group): the fix stands on a line where nothing can be used. access() asks as the real user,
// so the check runs with a real user other than root while its effective one stays.
TEST_F(DeviceSetupTest, AUsableComLineOffersNoFix) {
  std::string closed;
  for (const char* c : {"/dev/console", "/dev/tty0", "/dev/cpu_dma_latency"}) {
    struct stat st {};
    if (::stat(c, &st) == 0 && S_ISCHR(st.st_mode) && st.st_uid == 0 && (st.st_mode & 0066) == 0) {
      closed = c;
      break;
    }
  }
  if (closed.empty() || ::getuid() != 0) GTEST_SKIP() << "needs root and a device node only root may use";
  // The other user must reach the nodes: a folder of its own in /tmp, not the private home.
  char folder[] = "/tmp/kel-devXXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  ::chmod(folder, 0755);
  const std::string root = folder, dev = root + "/dev", sys = root + "/sys";
  struct Remove {
    std::string path;
    ~Remove() { std::filesystem::remove_all(path); }
  } cleanup{root};
  files::MakeDirs(dev + "/");
  files::MakeDirs(sys + "/");
  ::chmod(dev.c_str(), 0755);
  Link("/dev/null", dev + "/ttyUSB0");
  Link(closed, dev + "/ttyUSB1");
  const auto asUser = [&] {
    EXPECT_EQ(::setresuid(65534, static_cast<uid_t>(-1), static_cast<uid_t>(-1)), 0);
    const TMachineState s = CheckMachine(TDeviceWay::Com, {}, dev, sys);
    EXPECT_EQ(::setresuid(0, static_cast<uid_t>(-1), static_cast<uid_t>(-1)), 0);
    return s;
  };
  const TMachineState usable = asUser();
  EXPECT_TRUE(usable.Available) << usable.State;
  EXPECT_EQ(usable.State, "2 ports (1 usable), 0 COM numbers mapped");
  EXPECT_EQ(usable.Fix, "map a COM number: Hardware...") << "no udev rule, no group";
  ::unlink((dev + "/ttyUSB0").c_str());
  const TMachineState none = asUser();
  EXPECT_FALSE(none.Available);
  EXPECT_EQ(none.Fix.rfind(closed + ": No group may use " + closed, 0), 0u) << none.Fix;
}

// A device's name heads its notes on one line, whatever breaks its caption or label holds.
TEST_F(DeviceSetupTest, ANameInTheNotesStaysOnOneLine) {
  devnotes::TCollect collect;
  devnotes::Add("Meilhaus\rPMD-1008", "library missing");
  {
    devnotes::TDeviceScope scope("COM1 (Two\r\nlines)");
    devnotes::Add({}, "busy");
    EXPECT_TRUE(devnotes::HasNote("COM1 (Two\r\nlines)"));
  }
  EXPECT_EQ(devnotes::Format(collect.Notes()), "Meilhaus PMD-1008:\n  library missing\n\nCOM1 (Two lines):\n  busy\n");
}

// Each component's heading ends as its language writes a colon: French sets a space before it.
TEST_F(DeviceSetupTest, ANotesHeadingEndsAsTheLanguageWritesAColon) {
  const std::vector<devnotes::TNote> notes = {{"CRV1 (Interface s\xE9rie)", "perdu", false, ""}};
  const std::pair<int, const char*> cases[] = {{0, ":"}, {1, ":"}, {2, " :"}};
  for (const auto& [lang, colon] : cases) {
    LanguageIndex = static_cast<std::uint8_t>(lang);
    EXPECT_EQ(devnotes::Format(notes), std::string("CRV1 (Interface s\xE9rie)") + colon + "\n  perdu\n") << lang;
  }
}

// An open that failed for a cause of the system's own is said in words in every language, never
// as a bare error number; a link moved during the open says so.
TEST_F(DeviceSetupTest, AnOpenThatFailedIsSaidInWordsNotByItsNumber) {
  for (const int e : {ESTALE, EIO, ELOOP, EMFILE}) {
    for (const int lang : {0, 1, 2}) {
      LanguageIndex = static_cast<std::uint8_t>(lang);
      const std::string text = SerialRefusalText({3, "/dev/ttyUSB0", serial::OpenFailure::Other, e});
      const std::string number[] = {"(Fehler ", "(error ", "(erreur "};
      EXPECT_EQ(text.find(number[lang] + std::to_string(e) + ")"), std::string::npos) << text;
      EXPECT_GT(text.size(), std::string("COM 3 (/dev/ttyUSB0): ").size() + 20) << text;
    }
  }
  LanguageIndex = 1;
  EXPECT_EQ(SerialRefusalText({3, "/dev/ttyUSB0", serial::OpenFailure::Other, ESTALE}),
            "COM 3 (/dev/ttyUSB0): led to another node while it was being opened (a link was moved) - nothing opened; "
            "start the run again.");
}

// Only a map entry that leads to one of the listed ports counts as mapped: the current terminal's
// alias, a FIFO, /dev/ptmx and a node that is gone open nothing, and are counted apart.
TEST_F(DeviceSetupTest, OnlyAMapEntryThatLeadsToAPortCountsAsMapped) {
  const std::string root = MakeTempDir(), dev = root + "/dev", sys = root + "/sys";
  files::MakeDirs(dev + "/");
  files::MakeDirs(sys + "/class/tty/ttyS0/");
  Write(sys + "/class/tty/ttyS0/type", "4");
  Link("/dev/null", dev + "/ttyS0");
  const std::string fifo = root + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* path;
    bool port;
  } cases[] = {{"/dev/tty", false}, {"/dev/ptmx", false}, {"fifo", false}, {"gone", false}, {"ttyS0", true}};
  for (const Case& c : cases) {
    const std::string path = c.path[0] == '/' ? std::string(c.path) : c.port ? dev + "/" + c.path : root + "/" + c.path;
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    ini.EraseSection("COM");
    ini.WriteString("COM", "COM1", path);
    EXPECT_EQ(CheckMachine(TDeviceWay::Com, {}, dev, sys).State,
              c.port ? "1 port (1 usable), 1 COM number mapped" : "1 port (1 usable), 0 COM numbers mapped (1 more leads to no port)")
        << path;
  }
  TIniFile ini(files::SettingsDir() + "Devices.ini");
  ini.WriteString("COM", "COM2", "/dev/tty");
  ini.WriteString("COM", "COM3", fifo);
  for (const int lang : {0, 1, 2}) {
    LanguageIndex = static_cast<std::uint8_t>(lang);
    const char* said[] = {"1 Anschluss (1 nutzbar), 1 COM-Nummer zugeordnet (2 weitere f\xFChren zu keinem Anschluss)",
                          "1 port (1 usable), 1 COM number mapped (2 more lead to no port)",
                          "1 port (1 utilisable), 1 num\xE9ro COM attribu\xE9 (2 autres ne m\xE8nent \xE0 aucun port)"};
    EXPECT_EQ(CheckMachine(TDeviceWay::Com, {}, dev, sys).State, said[lang]);
  }
}

TEST_F(DeviceSetupTest, AComNumberIsMappedFromTheDialogAndOpensWithoutRestart) {
  TPtyPeer peer;
  TMemIniFile handOver;
  handOver.WriteString("HW1", "Name", "Receiver");
  handOver.WriteString("HW1", "COM", "3");
  THardwareConnections model;
  model.LoadFromIni(handOver);
  ASSERT_EQ(model.Rows().size(), 1u);
  EXPECT_EQ(model.ShownValue(0), "COM 3: no port assigned - choose one");

  TConnectionEditor e;
  ASSERT_TRUE(model.EditorFor(0, e));
  ASSERT_TRUE(e.IsCom);
  EXPECT_EQ(e.Index, 3);
  EXPECT_EQ(e.Port.Items[0], "(unchanged)");
  e.Port.ListAllPseudoTerminals(true);
  auto it = std::find(e.Port.Paths.begin(), e.Port.Paths.end(), peer.SlavePath());
  ASSERT_NE(it, e.Port.Paths.end()) << "the pseudo-terminal is offered when asked for";
  e.Port.Index = static_cast<int>(it - e.Port.Paths.begin());
  model.ApplyEdit({0}, 0, e);
  EXPECT_EQ(TIniFile(files::SettingsDir() + "Devices.ini").ReadString("COM", "COM3", ""), peer.SlavePath());
  EXPECT_EQ(model.ShownValue(0), "COM 3 = " + peer.SlavePath());
  EXPECT_EQ(ComNumberItems(3)[3], "COM 3 - " + peer.SlavePath());

  serial::TCate port;
  port.SetPort(3);
  EXPECT_TRUE(port.Connected()) << "the map counts at the next open";

  // "(unchanged)" keeps the map; choosing another number leaves the first one's port alone.
  e.Index = 4;
  e.Port.Index = 0;
  model.ApplyEdit({0}, 0, e);
  EXPECT_EQ(serial::ComMap(), (std::map<int, std::string>{{3, peer.SlavePath()}}));
}

TEST_F(DeviceSetupTest, ASerialRefusalIsExplainedOnceWithItsFix) {
  TPtyPeer peer;
  peer.MapCom(1);
  const std::string dir = MakeTempDir();
  Write(dir + "/plain", "x");
  TIniFile ini(files::SettingsDir() + "Devices.ini");
  ini.WriteString("COM", "COM2", dir + "/gone");
  ini.WriteString("COM", "COM4", dir + "/plain");

  // Another program holds the device: its lock on the node, not a COM line of this program
  // (that one is named as this program's own, see test_serial_reopen_roads).
  const int otherProgram = ::open(peer.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(otherProgram, 0);
  ASSERT_EQ(::flock(otherProgram, LOCK_EX | LOCK_NB), 0);
  serial::TCate busy, missing, unmapped, file;
  {
    devnotes::TCollect collect;
    {
      devnotes::TDeviceScope scope("COM 1 (Thermometer)");
      busy.SetPort(1);
      busy.SetPort(1);  // tried again: said once
    }
    {
      devnotes::TDeviceScope scope("COM 2");
      missing.SetPort(2);
      unmapped.SetPort(3);
      file.SetPort(4);
    }
    const auto notes = collect.Notes();
    ASSERT_EQ(notes.size(), 4u) << devnotes::Format(notes);
    EXPECT_EQ(notes[0].Device, "COM 1 (Thermometer)");
    EXPECT_EQ(notes[0].Text, "COM 1 (" + peer.SlavePath() + "): busy - another program has the port open; close it.");
    EXPECT_EQ(notes[1].Device, "COM 2");
    EXPECT_NE(notes[1].Text.find("COM 2 (" + dir + "/gone): not present"), std::string::npos) << notes[1].Text;
    EXPECT_EQ(notes[2].Text, "COM 3: no port assigned - choose one (Hardware...)");
    EXPECT_EQ(notes[3].Text, "COM 4 (" + dir + "/plain): is not a serial port.");
  }
  // Outside a run start the port stays closed as before, and nobody is told.
  busy.SetPort(1);
  EXPECT_FALSE(busy.Connected());
  EXPECT_TRUE(ui.Boxes.empty());
  ::close(otherProgram);

  // A node the user may not open (a test run as root is never refused, so the cause is given).
  EXPECT_EQ(serial::OpenFailureOf(EACCES), serial::OpenFailure::Permission);
  EXPECT_EQ(serial::OpenFailureOf(ENOENT), serial::OpenFailure::Missing);
  EXPECT_EQ(serial::OpenFailureOf(EBUSY), serial::OpenFailure::Busy);
  const std::string text = SerialRefusalText({5, peer.SlavePath(), serial::OpenFailure::Permission, EACCES});
  EXPECT_EQ(text.rfind("COM 5 (" + peer.SlavePath() + "): access refused (group ", 0), 0u) << text;
  // A pseudo-terminal's node gives its group (tty) no read: no group to join helps.
  EXPECT_NE(text.find("No group may use " + peer.SlavePath() + ": an administrator gives the port a group"), std::string::npos)
      << text;
  LanguageIndex = 0;
  EXPECT_NE(SerialRefusalText({5, "/dev/ttyUSB0", serial::OpenFailure::Permission, EACCES}).find("dann neu anmelden"),
            std::string::npos);
  LanguageIndex = 2;
  EXPECT_NE(SerialRefusalText({5, "/dev/ttyUSB0", serial::OpenFailure::Permission, EACCES}).find("puis reconnectez-vous"),
            std::string::npos);
}

// A run started before its adapter came up: the map is right, so the note must not send the
// user to change it; it says the device is away and that this run will not wait for it.
TEST_F(DeviceSetupTest, ADeviceAbsentAtTheStartIsToldTrulyInEachLanguage) {
  const std::string dir = MakeTempDir();
  TIniFile ini(files::SettingsDir() + "Devices.ini");
  ini.WriteString("COM", "COM6", dir + "/ttyMeter");
  struct Case {
    int language;
    const char* absent;
    const char* again;
    const char* another;
    const char* wrong;
  } cases[] = {
      {0, "nicht vorhanden - das Ger\xE4t, das die Zuordnung nennt, ist nicht eingesteckt, oder sein Knoten ist weg",
       "Starten Sie den Lauf neu, sobald es eingesteckt ist", "ein anderer Anschluss wird unter Hardware... gew\xE4hlt",
       "W\xE4hlen Sie den Anschluss neu"},
      {1, "not present - the device the map names is unplugged, or its node is gone",
       "Start the run again once it is plugged in", "another port is chosen under Hardware...",
       "Choose the port again"},
      {2, "absent - l'appareil que l'attribution nomme n'est pas branch\xE9, ou son n\x9C" "ud a disparu",
       "Relancez l'ex\xE9" "cution d\xE8s qu'il est branch\xE9", "un autre port se choisit sous Mat\xE9riel...",
       "Choisissez \xE0 nouveau le port"},
  };
  for (const Case& c : cases) {
    LanguageIndex = c.language;
    TComZahlEmpfangen meter;
    meter.SetCom(6);
    devnotes::TCollect collect;
    {
      devnotes::TDeviceScope scope("CRV1 (Meter)");
      meter.SimStart();
    }
    const auto notes = collect.Notes();
    ASSERT_EQ(notes.size(), 1u) << devnotes::Format(notes);
    const std::string& t = notes[0].Text;
    EXPECT_EQ(t.rfind("COM 6 (" + dir + "/ttyMeter)" + (c.language == 2 ? " : " : ": "), 0), 0u) << t;
    EXPECT_NE(t.find(c.absent), std::string::npos) << t;
    EXPECT_NE(t.find(c.again), std::string::npos) << t;
    EXPECT_NE(t.find(c.another), std::string::npos) << t;
    EXPECT_EQ(t.find(c.wrong), std::string::npos) << "a right map is not to be changed: " << t;
    meter.SimStop();
  }
}

// A test run as root opens every node, so the fake back end refuses the way open() does.
TEST_F(DeviceSetupTest, AHidNodeTheUserMayNotOpenIsExplainedOnceWithTheUdevRule) {
  FakeHidBackend hid;
  auto& cable = hid.Plug(0x1a86, 0xe008, "USB-Cable", "WCH");
  cable.Refuse = EACCES;
  const std::string programFolder = ProgramFolder;
  ProgramFolder = "/opt/kelvanto/";
  THIDInterface meter, other;
  for (THIDInterface* itf : {&meter, &other}) {
    itf->EnumDevices(itf->DeviceList, 0, 0);
    itf->ChooseDevice(1);
    itf->SimPrepare();
  }
  std::vector<devnotes::TNote> notes;
  {
    devnotes::TCollect collect;
    {
      devnotes::TDeviceScope scope("DMM 1 (Voltage)");
      meter.SimStart();
      meter.SimStart();  // tried again in the same run: said once
    }
    notes = collect.Notes();
  }
  EXPECT_FALSE(meter.DeviceOpen());
  EXPECT_EQ(hid.Opens, 2);
  ASSERT_EQ(notes.size(), 1u) << devnotes::Format(notes);
  EXPECT_EQ(notes[0].Device, "DMM 1 (Voltage)");
  const std::string& text = notes[0].Text;
  EXPECT_EQ(text.rfind("HID device " + cable.Entry.Path + ": access refused", 0), 0u) << text;
  // The udev fix as this machine needs it (its words: TheUdevFixNamesTheRulesFileWhereItLies).
  EXPECT_NE(text.find(". " + UdevRuleFix()), std::string::npos) << text;
  meter.SimStop();

  // Outside a run start the device stays closed as before, and nobody is told.
  other.SimStart();
  EXPECT_FALSE(other.DeviceOpen());
  EXPECT_TRUE(ui.Boxes.empty());
  other.SimStop();

  // Plugged in again with the rule in place, it opens; unplugged, it says so.
  cable.Refuse = 0;
  meter.SimStart();
  EXPECT_TRUE(meter.DeviceOpen());
  meter.SimStop();
  EXPECT_EQ(HidRefusalText({"/dev/hidraw7", ENOENT}), "HID device /dev/hidraw7: not present - the device is unplugged.");
  ProgramFolder = programFolder;
}

// Without the rule in a folder udev reads, the fix is the install command with the rules file by
// its full path beside the program, which a user can copy as it stands; with it (the package
// puts it in /usr/lib/udev/rules.d, "cmake --install" in /usr/local/lib/udev/rules.d), it names
// the copy that counts, the administrator's before the packages'.
TEST_F(DeviceSetupTest, TheUdevFixNamesTheRulesFileWhereItLies) {
  const std::string programFolder = ProgramFolder;
  ProgramFolder = "/opt/kelvanto/";
  const std::string root = MakeTempDir();
  const std::string rule = "70-kelvanto-devices.rules";
  const std::string command = "sudo install -m 644 /opt/kelvanto/udev/" + rule +
                              " /etc/udev/rules.d/ && sudo udevadm control --reload-rules && sudo udevadm trigger";
  const struct {
    int Language;
    std::vector<std::string> Folders;  // where the rule lies under root
    std::string Expected;              // the whole fix; ROOT stands for root
  } cases[] = {
      {1, {}, "The program's udev rule gives the user at the seat access; install it once as administrator, then plug "
              "the device in again: " + command},
      {0, {}, "Die udev-Regel des Programms gibt dem angemeldeten Benutzer den Zugriff; einmal als Administrator "
              "einrichten, dann das Ger\xE4t neu einstecken: " + command},
      {2, {}, "La r\xE8gle udev du programme donne l'acc\xE8s \xE0 l'utilisateur du poste ; installez-la une fois en "
              "administrateur, puis rebranchez l'appareil : " + command},
      {1, {"/usr/lib/udev/rules.d/"}, "The program's udev rule is installed (ROOT/usr/lib/udev/rules.d/" + rule +
                                          "): plug the device in again; a device the rule does not name needs a line "
                                          "of its own in it."},
      {1, {"/usr/local/lib/udev/rules.d/"}, "The program's udev rule is installed (ROOT/usr/local/lib/udev/rules.d/" +
                                                rule + "): plug the device in again; a device the rule does not name "
                                                       "needs a line of its own in it."},
      {0, {"/usr/lib/udev/rules.d/", "/etc/udev/rules.d/"},
       "Die udev-Regel des Programms ist eingerichtet (ROOT/etc/udev/rules.d/" + rule +
           "): das Ger\xE4t neu einstecken; ein Ger\xE4t, das sie nicht nennt, braucht eine eigene Zeile darin."},
      {2, {"/lib/udev/rules.d/"}, "La r\xE8gle udev du programme est install\xE9""e (ROOT/lib/udev/rules.d/" + rule +
                                      ") : rebranchez l'appareil ; un appareil que la r\xE8gle ne nomme pas a besoin de "
                                      "sa propre ligne."},
  };
  for (const auto& c : cases) {
    const std::string at = MakeTempDir();
    for (const auto& f : c.Folders) {
      files::MakeDirs(at + f);
      Write(at + f + rule, "SUBSYSTEM==\"hidraw\", TAG+=\"uaccess\"");
    }
    // A folder of the same name is no rule.
    files::MakeDirs(root + "/etc/udev/rules.d/" + rule + "/");
    LanguageIndex = c.Language;
    std::string expected = c.Expected;
    if (const auto p = expected.find("ROOT"); p != std::string::npos) expected.replace(p, 4, at);
    EXPECT_EQ(UdevRuleFix(c.Folders.empty() ? root : at), expected) << c.Folders.size();
  }
  LanguageIndex = 1;
  ProgramFolder = programFolder;
}

TEST_F(DeviceSetupTest, ConvertersOnAPortWithoutModemLinesSayItInTheUsersWords) {
  TPtyPeer peer;  // a pseudo-terminal has no modem lines
  peer.MapCom(1);
  for (const char* cls : {"TLTC2400", "TSerai812_API", "TSerai610_API"}) {
    auto h = TBTHardware::CreateForInterface(cls);
    ASSERT_TRUE(h) << cls;
    auto* itf = dynamic_cast<TSerialInterface*>(h->Interface());
    ASSERT_TRUE(itf) << cls;
    itf->SetCom(1);
    std::vector<devnotes::TNote> notes;
    {
      devnotes::TCollect collect;
      devnotes::TDeviceScope scope(cls);
      h->SimStart();
      notes = collect.Notes();
    }
    h->SimStop();
    ASSERT_EQ(notes.size(), 1u) << cls << ": " << devnotes::Format(notes);
    EXPECT_EQ(notes[0].Device, cls);
    EXPECT_EQ(notes[0].Text, "COM 1: the control lines cannot be reached (device missing, busy or without control lines).");
  }
  EXPECT_TRUE(ui.Boxes.empty()) << "no box per component during a run start";
}

TEST_F(DeviceSetupTest, BoardsWithoutTheirLibraryAreListedOnceWithoutBoxesOrTerminalLines) {
  TK8055 a, b;
  TPhidgets_Encoder e;
  ui.Boxes.clear();
  testing::internal::CaptureStderr();
  std::vector<devnotes::TNote> notes;
  {
    devnotes::TCollect collect;
    for (auto [itf, name] : {std::pair<TIOInterface*, const char*>{&a, "K8055 1"}, {&b, "K8055 2"}, {&e, "ENC 1"}}) {
      devnotes::TDeviceScope scope(name);
      itf->SimStart();
      itf->SimStart();  // a second start in the same run adds nothing
    }
    notes = collect.Notes();
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "") << "nothing goes to the terminal";
  EXPECT_TRUE(ui.Boxes.empty()) << "no box per component";
  ASSERT_EQ(notes.size(), 3u) << devnotes::Format(notes);
  EXPECT_EQ(notes[0].Device, "K8055 1");
  EXPECT_EQ(notes[0].Text, "library libk8055d.so (K8055D.dll): no vendor folder chosen - Options, \"Vendor libraries\".");
  EXPECT_EQ(notes[1].Device, "K8055 2");
  EXPECT_EQ(notes[2].Device, "ENC 1");
  EXPECT_NE(notes[2].Text.find("libphidget20.so"), std::string::npos) << notes[2].Text;

  // A folder without the file says where it looked.
  const std::string dir = MakeTempDir();
  ::chmod(dir.c_str(), 0755);
  TIniFile(files::SettingsDir() + "Devices.ini").WriteString("Vendor", "Folder", dir);
  {
    devnotes::TCollect collect;
    devnotes::TDeviceScope scope("K8055 1");
    a.SimStart();
    ASSERT_EQ(collect.Notes().size(), 1u);
    EXPECT_EQ(collect.Notes()[0].Text, "library libk8055d.so (K8055D.dll) not found in " + dir + "/.");
  }
  // Outside a run start the warning stays a box of its own (the settings dialogs' warning).
  e.SimStart();
  EXPECT_EQ(ui.Boxes.size(), 1u);
}

TEST_F(DeviceSetupTest, TheVendorFolderPickedInOptionsMustBeTheUsersOwn) {
  const std::string dir = MakeTempDir();
  ::chmod(dir.c_str(), 0777);
  const std::string refusal = ChooseVendorFolder(dir + "/");
  EXPECT_NE(refusal.find("other users may write to this folder"), std::string::npos) << refusal;
  EXPECT_EQ(vendor::Folder(), "") << "a refused folder is not stored";
  EXPECT_NE(ChooseVendorFolder("relative/libs"), "");
  ::chmod(dir.c_str(), 0755);
  EXPECT_EQ(ChooseVendorFolder(dir + "/"), "");
  EXPECT_EQ(vendor::Folder(), dir + "/");
}

TEST_F(DeviceSetupTest, TheSupportedHardwareTableHoldsEveryClassWithItsWay) {
  const auto families = DeviceFamilies();
  std::size_t classes = 0;
  std::map<std::string, TDeviceClassRow> byName;
  for (const auto& f : families)
    for (const auto& c : f.Classes) {
      ++classes;
      byName[c.ClassName] = c;
      EXPECT_GT(c.HelpContext, 0) << c.ClassName << " links a help page";
    }
  std::size_t registered = 0;
  for (const auto& i : RegisteredInterfaceClasses()) registered += !i.LibraryFile.empty();
  EXPECT_EQ(classes, registered);
  struct Case {
    const char* Class;
    TDeviceWay Kind;
    std::vector<std::string> Libraries;
  };
  for (const Case& c : {Case{"TK8055", TDeviceWay::Vendor, {"K8055D.dll"}}, Case{"TComByteEmpfangen", TDeviceWay::Com, {}},
                        Case{"TModbusRTU", TDeviceWay::Com, {}}, Case{"TModbusTCP", TDeviceWay::Network, {}},
                        Case{"THID_OAK", TDeviceWay::Hid, {}}, Case{"TrPort", TDeviceWay::Ports, {}},
                        Case{"TPhidgets_IFK", TDeviceWay::Vendor, {"phidget20.dll"}}, Case{"TMIDIInterface", TDeviceWay::Midi, {}}}) {
    ASSERT_TRUE(byName.count(c.Class)) << c.Class;
    EXPECT_EQ(byName[c.Class].Kind, c.Kind) << c.Class;
    EXPECT_EQ(byName[c.Class].Libraries, c.Libraries) << c.Class;
  }
  // Every serial interface class counts as a COM class.
  for (const auto& [name, row] : byName) {
    auto make = FindInterfaceClass(name);
    ASSERT_TRUE(make);
    if (dynamic_cast<TSerialInterface*>(make().get())) { EXPECT_EQ(row.Kind, TDeviceWay::Com) << name; }
  }

  FakeMachine m;
  TIniFile(files::SettingsDir() + "Devices.ini").WriteString("COM", "COM1", m.dev + "/ttyUSB0");
  const TMachineState com = CheckMachine(TDeviceWay::Com, {}, m.dev, m.sys);
  EXPECT_TRUE(com.Available);
  EXPECT_EQ(com.State, "4 ports (4 usable), 1 COM number mapped") << "the pseudo-terminal nobody chose is no device";
  TIniFile(files::SettingsDir() + "Devices.ini").WriteString("COM", "COM2", m.dev + "/pts/7");
  TIniFile(files::SettingsDir() + "Devices.ini").WriteString("COM", "COM3", m.dev + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A600XYZ-if00-port0");
  EXPECT_EQ(CheckMachine(TDeviceWay::Com, {}, m.dev, m.sys).State,
            "5 ports (5 usable), 3 COM numbers mapped; of them 1 pseudo-terminal, chosen")
      << "a chosen pseudo-terminal counts; the by-id name and its node count once";
  TIniFile(files::SettingsDir() + "Devices.ini").EraseSection("COM");
  const TMachineState lib = CheckMachine(TDeviceWay::Vendor, {"K8055D.dll"});
  EXPECT_FALSE(lib.Available);
  EXPECT_EQ(lib.State, "no vendor folder chosen");
  // Every class of a library file sits in that file's family, and the K8000 cards, whose library
  // drives the printer port from this process, need port access as well as the library.
  for (const auto& i : RegisteredInterfaceClasses()) {
    if (i.LibraryFile.empty()) continue;
    const std::string family = i.LibraryFile.substr(0, i.LibraryFile.size() - 4);
    const auto f = std::find_if(families.begin(), families.end(), [&](const auto& r) { return r.Family == family; });
    ASSERT_NE(f, families.end()) << family;
    EXPECT_TRUE(std::any_of(f->Classes.begin(), f->Classes.end(), [&](const auto& c) { return c.ClassName == i.Name; }))
        << i.Name << " in " << family;
  }
  for (const char* k8000 : {"TK8000", "TK8000N"}) {
    EXPECT_EQ(byName[k8000].Libraries, std::vector<std::string>{"K8D.dll"}) << k8000;
    EXPECT_TRUE(byName[k8000].PortsToo) << k8000;
  }
  EXPECT_FALSE(byName["TK8055"].PortsToo);
  const std::string report = DevicesReport();
  EXPECT_NE(report.find("Velleman\n  Velleman K8000 Interface (TK8000), Velleman K8000 Interface (TK8000N)\n    vendor library + port access - libk8d.so in the vendor folder "
                        "(32-bit integers for long); the maker's udev rules; /etc/kelvanto/ports.ini (root) and CAP_SYS_RAWIO\n"
                        "    [-] no vendor folder chosen; ports.ini: "),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Velleman\n"), std::string::npos);
  EXPECT_NE(report.find("libk8055d.so in the vendor folder (32-bit integers for long)"), std::string::npos);
}

// The table checks a library's functions as a run start would, before any device of it ran: one
// that loads but lacks a function the devices call is not offered as working, and says which.
TEST_F(DeviceSetupTest, TheTableNamesTheFunctionALibraryLacks) {
  struct Case {
    const char* fake;
    bool available;
    std::string state;
  } cases[] = {
      {"fake_k8055", true, "libk8055d.so: loaded"},
      {"fake_k8055_noreset", false, "libk8055d.so: function ResetCounter missing"},
  };
  for (const Case& c : cases) {
    ScopedVendorFolder folder;
    folder.Install(FakeVendorFile(c.fake), "K8055D.dll");
    const TMachineState s = CheckMachine(TDeviceWay::Vendor, {"K8055D.dll"});
    EXPECT_EQ(s.Available, c.available) << c.fake;
    EXPECT_EQ(s.State, c.state) << c.fake;
    if (!c.available) {
      EXPECT_NE(s.Fix.find("libk8055d.so lacks ResetCounter"), std::string::npos) << s.Fix;
      EXPECT_NE(DevicesReport().find("libk8055d.so: function ResetCounter missing"), std::string::npos);
    }
  }
}


// Placing a device from the library or opening a project makes its component; one whose maker's
// library is missing must not look for it then (each look reads the settings and the vendor
// folder; a board of twenty cards looked twenty times): that waits for the run start.
TEST_F(DeviceSetupTest, MakingDeviceComponentsLooksForNoLibrary) {
  std::vector<std::string> looking;
  for (const TInterfaceClassInfo& info : RegisteredInterfaceClasses()) {
    if (info.LibraryFile.empty()) continue;  // stand-ins of tests
    const unsigned before = vendor::Lookups();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(TBTHardware::CreateForInterface(info.Name)) << info.Name;
    if (vendor::Lookups() != before) looking.push_back(info.Name + " x" + std::to_string(vendor::Lookups() - before));
  }
  EXPECT_TRUE(looking.empty()) << ::testing::PrintToString(looking);
}

// The fix for a serial node the user may not open follows the node: its own group, offered only
// to a user not in it; a node no group may use goes to an administrator.
TEST_F(DeviceSetupTest, TheSerialPermissionFixNamesTheNodesOwnGroup) {
  struct Case {
    TNodeAccess Node;
    std::string Fix;
  } cases[] = {
      {{"/dev/ttyUSB0", "dialout", false, 0660, false, false, ""},
       "The port belongs to group dialout: sudo usermod -aG dialout $USER, then log in again."},
      {{"/dev/ttyS1", "uucp", false, 0660, false, false, ""},
       "The port belongs to group uucp: sudo usermod -aG uucp $USER, then log in again."},
      {{"/dev/ttyACM0", "dialout", false, 0660, false, true, ""}, "You are in group dialout, but this session began before: log in again."},
      {{"/dev/ttyACM0", "tty", false, 0620, true, true, ""},
       "No group may use /dev/ttyACM0: an administrator gives the port a group, e.g. with a udev rule in /etc/udev/rules.d/ "
       "(SUBSYSTEM==\"tty\", KERNEL==\"ttyACM0\", GROUP=\"dialout\", MODE=\"0660\"), then plug the device in again."},
      {{"/dev/ttyUSB3", "root", true, 0000, true, true, ""},
       "No group may use /dev/ttyUSB3: an administrator gives the port a group, e.g. with a udev rule in /etc/udev/rules.d/ "
       "(SUBSYSTEM==\"tty\", KERNEL==\"ttyUSB3\", GROUP=\"dialout\", MODE=\"0660\"), then plug the device in again."},
      {{"/dev/ttyUSB1", "dialout", false, 0660, true, true, ""},
       "You are in group dialout already, and access is still refused: an administrator checks the node's rights (ls -l "
       "/dev/ttyUSB1)."},
  };
  for (const Case& c : cases) EXPECT_EQ(SerialAccessFix(c.Node), c.Fix) << c.Node.Node;

  // A node's facts are read from the node: a file of mode 0000 gives no group anything.
  const std::string dir = MakeTempDir();
  Write(dir + "/ttyUSB9", "");
  ::chmod((dir + "/ttyUSB9").c_str(), 0000);
  const TNodeAccess a = NodeAccessOf(dir + "/ttyUSB9");
  EXPECT_EQ(a.Mode, 0u);
  EXPECT_EQ(a.RootGroup, ::getegid() == 0);
  EXPECT_TRUE(a.InSession) << "the file has this process's group";
  const std::string text = SerialRefusalText({4, dir + "/ttyUSB9", serial::OpenFailure::Permission, EACCES});
  EXPECT_NE(text.find("No group may use " + dir + "/ttyUSB9"), std::string::npos) << text;
  EXPECT_EQ(text.find("usermod"), std::string::npos) << text;
}

// Families go by the names the library strip gives them, in the chosen language, and a class by
// its maker and model as one line.
TEST_F(DeviceSetupTest, FamiliesAndClassesAreShownByTheirNames) {
  auto captions = [] {
    std::map<std::string, std::string> m;
    for (const auto& f : DeviceFamilies()) m[f.Family] = f.Caption;
    return m;
  };
  auto en = captions();
  EXPECT_EQ(en["HW_Andere"], "Other manufacturers");
  EXPECT_EQ(en["relais"], "Relay cards");
  EXPECT_EQ(en["ports"], "Port access");
  EXPECT_EQ(en["com"], "RS-232");
  LanguageIndex = 0;
  EXPECT_EQ(captions()["HW_Andere"], "Andere Hersteller");
  LanguageIndex = 2;
  EXPECT_EQ(captions()["relais"], "Cartes Relais");
  LanguageIndex = 1;
  const std::string report = DevicesReport();
  for (const char* file : {"HW_Andere\n", "relais\n", "kolter\n", "hardware\n"})
    EXPECT_EQ(report.find(std::string("\n") + file), std::string::npos) << file;
  EXPECT_NE(report.find("\nOther manufacturers\n"), std::string::npos);
  for (const auto& f : DeviceFamilies())
    for (const auto& c : f.Classes) EXPECT_EQ(c.Caption.find_first_of("\r\n"), std::string::npos) << c.ClassName;
  EXPECT_NE(report.find("Meilhaus PMD-1008 (TPMD1008)"), std::string::npos);
}

// A port chosen while the COM number is "None" takes a number instead of being dropped, and the
// port row of a mapped number shows its port.
TEST_F(DeviceSetupTest, APortChosenWithoutANumberTakesOne) {
  TPtyPeer peer, second;
  TMemIniFile handOver;
  handOver.WriteString("HW1", "Name", "Receiver");
  handOver.WriteString("HW1", "COM", "0");
  THardwareConnections model;
  model.LoadFromIni(handOver);
  TIniFile(files::SettingsDir() + "Devices.ini").WriteString("COM", "COM1", second.SlavePath());
  TConnectionEditor e;
  ASSERT_TRUE(model.EditorFor(0, e));
  EXPECT_EQ(e.Port.Index, 0) << "no number, no port";
  e.Port.ListAllPseudoTerminals(true);
  auto it = std::find(e.Port.Paths.begin(), e.Port.Paths.end(), peer.SlavePath());
  ASSERT_NE(it, e.Port.Paths.end());
  e.Index = 0;  // "None"
  e.Port.Index = static_cast<int>(it - e.Port.Paths.begin());
  model.ApplyEdit({0}, 0, e);
  EXPECT_EQ(serial::ComMap(), (std::map<int, std::string>{{1, second.SlavePath()}, {2, peer.SlavePath()}}))
      << "the first free number";
  EXPECT_EQ(model.ShownValue(0), "COM 2 = " + peer.SlavePath());

  // Opened again, the port row shows the number's port; choosing a mapped port with "None"
  // takes the number it has.
  TConnectionEditor again;
  ASSERT_TRUE(model.EditorFor(0, again));
  ASSERT_GT(again.Port.Index, 0);
  EXPECT_EQ(again.Port.Paths[static_cast<std::size_t>(again.Port.Index)], peer.SlavePath());
  again.Index = 0;
  again.Port.Index = static_cast<int>(std::find(again.Port.Paths.begin(), again.Port.Paths.end(), second.SlavePath()) -
                                      again.Port.Paths.begin());
  model.ApplyEdit({0}, 0, again);
  EXPECT_EQ(model.ShownValue(0), "COM 1 = " + second.SlavePath());
  EXPECT_EQ(serial::ComMap().size(), 2u);
}

// A maker's library page says plainly that the library comes from the maker and which calls it
// must offer.
TEST_F(DeviceSetupTest, AVendorPageSaysWhereTheLibraryComesFromAndItsCalls) {
  const std::string text = LinuxHelpText("TK8055");
  EXPECT_NE(text.find("On Linux: the maker's Linux library libk8055d.so (K8055D.dll) is not shipped with the program: "
                      "obtain it from the maker, where the maker offers one"),
            std::string::npos)
      << text;
  for (const char* call : {"OpenDevice", "CloseDevice", "ResetCounter"}) EXPECT_NE(text.find(call), std::string::npos) << call;
}

// The relay card on the printer device, as --devices shows it: the machine's printer ports are
// told from what is mapped, a mapped node that is not there is not a matter of groups, and a
// link is refused here as the card refuses it when it writes.
TEST_F(DeviceSetupTest, ThePrinterRelayCardsAdviceFollowsWhatTheCardMeets) {
  struct Case {
    const char* what;
    bool port;           // the machine has lp0 (a file stands for the node: the card takes both)
    const char* mapped;  // LPT1 under [LPT], relative to the fake /dev; nullptr: none
    const char* state;   // the line after the class, with DEV for the fake /dev
    const char* fix;     // the "->" line, "" when there is none
    bool file = false;   // the mapped name is a file of its own (the card would write into it)
  };
  const Case cases[] = {
      {"no printer port, nothing mapped", false, nullptr, "[-] no printer port on this machine", ""},
      {"no printer port, the usual number entered", false, "lp0",
       "[-] LPT1=DEV/lp0 (not present); no printer port on this machine", ""},
      {"a port, nothing mapped", true, nullptr, "[-] no LPT number mapped",
       "-> enter under [LPT] in SETTINGS: LPT1=DEV/lp0"},
      {"a port, another number entered", true, "lp1", "[-] LPT1=DEV/lp1 (not present)",
       "-> map LPT1 in SETTINGS to a port that exists: LPT1=DEV/lp0"},
      {"a link to the port", true, "printer",
       "[-] LPT1=DEV/printer (a link: the card opens only the device itself)",
       "-> map LPT1 in SETTINGS to the device itself, e.g. LPT1=DEV/lp0"},
      {"the port itself", true, "lp0", "[+] LPT1=DEV/lp0", ""},
      // The card would write into it, and the bytes would reach nothing.
      {"a device that is no printer port", false, "/dev/null",
       "[-] LPT1=/dev/null (not a printer port); no printer port on this machine", ""},
      // A file takes the bytes as /dev/null does; it is no port, whatever the machine has.
      {"a file, no printer port", false, "capture", "[-] LPT1=DEV/capture (a file, not a printer port); no printer "
       "port on this machine", "", true},
      {"a file beside a port", true, "capture", "[-] LPT1=DEV/capture (a file, not a printer port)",
       "-> map LPT1 in SETTINGS to a port that exists: LPT1=DEV/lp0", true},
  };
  const auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMachine m;
    if (c.port) Write(m.dev + "/lp0", "");
    if (c.file) Write(m.dev + "/capture", "");
    Link(m.dev + "/lp0", m.dev + "/printer");
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    ini.EraseSection("LPT");
    const std::string mapped = !c.mapped ? "" : c.mapped[0] == '/' ? std::string(c.mapped) : m.dev + "/" + c.mapped;
    if (c.mapped) ini.WriteString("LPT", "LPT1", mapped);
    const std::string report = DevicesReport(m.dev, m.sys);
    const std::size_t at = report.find("(TRelaiskarte)\n");
    ASSERT_NE(at, std::string::npos) << report;
    // The class's lines: its way, its state and its fix, each indented by four.
    std::size_t end = at;
    do end = report.find('\n', end + 1);
    while (end != std::string::npos && report.compare(end + 1, 4, "    ") == 0);
    const std::string block = report.substr(at, end - at) + "\n";
    const std::string expect = replaceAll(c.state, "DEV", m.dev);
    EXPECT_NE(block.find("\n    " + expect + "\n"), std::string::npos) << block;
    if (*c.fix) {
      EXPECT_NE(block.find("\n    " + replaceAll(replaceAll(c.fix, "DEV", m.dev), "SETTINGS", DevicesIniPath()) + "\n"),
                std::string::npos)
          << block;
    } else {
      EXPECT_EQ(block.find("->"), std::string::npos) << block;
    }
    EXPECT_EQ(block.find("usermod"), std::string::npos) << "no group helps a node that is not there, or root";
    // The card itself, writing what the table judged.
    if (c.mapped && c.mapped[0] != '/' && !c.file) {
      EXPECT_EQ(WritePrinterByte(mapped, 0x5A) == 0, expect.rfind("[+]", 0) == 0) << expect;
    }
    EXPECT_EQ(block.find("printer device - printer device"), std::string::npos) << "the way is named once";
  }
  // The entry and the machine are told in words of their own, in each language.
  TIniFile(files::SettingsDir() + "Devices.ini").WriteString("LPT", "LPT1", "/dev/null");
  const std::pair<int, const char*> rows[] = {
      {0, "[-] LPT1=/dev/null (keine Drucker-Schnittstelle); kein Druckeranschluss auf diesem Rechner"},
      {1, "[-] LPT1=/dev/null (not a printer port); no printer port on this machine"},
      {2, "[-] LPT1=/dev/null (pas une sortie imprimante); pas de port d'imprimante sur cette machine"},
  };
  for (const auto& [language, row] : rows) {
    FakeMachine m;
    LanguageIndex = language;
    const std::string report = DevicesReport(m.dev, m.sys);
    EXPECT_NE(report.find("\n    " + std::string(row) + "\n"), std::string::npos) << report;
  }
  LanguageIndex = 1;
  TIniFile(files::SettingsDir() + "Devices.ini").EraseSection("LPT");
}

// The COM map that cannot be written is said where the user can read it without the run being
// held: among the run's notes while a run is open, in a box outside one.
TEST(ComMapUnwritten, SaidAmongTheRunsNotesDuringARunAndInABoxOutsideOne) {
  UsePrivateHome();
  const std::string ini = files::SettingsDir() + "Devices.ini";
  const std::string saved = ini + ".kept";
  ::rename(ini.c_str(), saved.c_str());
  ASSERT_EQ(::mkdir(ini.c_str(), 0700), 0) << "a folder in the map's place cannot be written";
  TComPortChoice choice;
  choice.Paths = {"", "/dev/null"};
  choice.Index = 1;
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running);
    ui::ScopedScriptedUi ui;
    if (running) devnotes::BeginRun("Start:", "Run:");
    choice.Apply(3);
    EXPECT_EQ(ui.Boxes.size(), running ? 0u : 1u);
    if (running) {
      EXPECT_TRUE(devnotes::HasNote("Hardware"));
      devnotes::EndRun();
    }
  }
  ::rmdir(ini.c_str());
  ::rename(saved.c_str(), ini.c_str());
}
