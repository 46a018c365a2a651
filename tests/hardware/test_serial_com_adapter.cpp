// A COM number stays with its adapter from run to run. Kernel names (ttyUSB0, ttyUSB1) go to
// whichever adapter comes up first after a reboot or a hub reset; the adapter a number met is
// kept beside the map, so a later run follows it to its new name, or keeps the line closed and
// says where it is, and never shows another instrument's values under the number. Pseudo-
// terminals stand for the nodes, links for the kernel names, a fake device tree says which
// adapter is behind each node.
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
#include "common/AsCompiledProgram.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/HardwareConnections.h"
#include "hardware/serial/Io_com.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialIdentity.h"
#include "platform/devices/SerialPortList.h"

namespace {

using Adapter = FakeAdapter;

class ComAdapterTest : public SerialTest {
 protected:
  FakeDeviceTree tree{"adaptertree"};
  std::vector<std::string> names;

  void SetUp() override {
    SerialTest::SetUp();
    devnotes::BeginRun("Start:", "Run:");
  }
  void TearDown() override {
    devnotes::EndRun();
    for (const auto& n : names) ::unlink(n.c_str());
    SerialTest::TearDown();
  }
  std::string Name(const std::string& kernel) {
    names.push_back(files::TempDir() + kernel + "." + std::to_string(::getpid()));
    return names.back();
  }
  static std::vector<std::string> NoteTexts() {
    std::vector<std::string> out;
    for (const auto& n : devnotes::RunNotes()) out.push_back(n.Text);
    return out;
  }
};

}  // namespace

// Two alike adapters without serial numbers come up under each other's kernel names in the next
// run (a reboot, a hub reset): each number follows its own adapter, found by the USB port it is
// in, and the note says where each is now. A map the last version wrote is read as it stands.
TEST_F(ComAdapterTest, AlikeAdaptersSwappedBetweenRunsShowEachInstrumentUnderItsOwnNumber) {
  LanguageIndex = 1;
  const std::string usb0 = Name("ttyUSB0"), usb1 = Name("ttyUSB1");
  Adapter a{"ttyUSB0", "1a86", "7523", "", "1-1.3"}, b{"ttyUSB1", "1a86", "7523", "", "1-1.4"};
  comrun::Map(9, usb0);
  comrun::Map(10, usb1);
  {
    TPtyPeer onA, onB;
    tree.PlugNamed(onA.SlavePath(), a, usb0);
    tree.PlugNamed(onB.SlavePath(), b, usb1);
    comrun::Receivers run;
    comrun::Start(run, {9, 10});
    ASSERT_TRUE(run[0]->Comm().Connected());
    ASSERT_TRUE(run[1]->Comm().Connected());
    EXPECT_EQ(comrun::Read(*run[0], &onA, "101\r"), 101);
    EXPECT_EQ(comrun::Read(*run[1], &onB, "202\r"), 202);
    EXPECT_TRUE(NoteTexts().empty()) << devnotes::Format(devnotes::RunNotes());
    comrun::Stop(run, comrun::Notes::KeepOpen);
    tree.Unplug(onA.SlavePath());
    tree.Unplug(onB.SlavePath());
  }
  {
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    EXPECT_EQ(ini.ReadString("COM", "COM9", ""), usb0) << "the map stays as the user chose it";
    EXPECT_EQ(ini.ReadString("COM identity", "COM9.UsbPort", ""), "1-1.3") << "the adapter COM 9 met is kept";
  }

  // The next run: B came up first and is ttyUSB0 now, A is ttyUSB1; each still in its port.
  a.Kernel = "ttyUSB1", b.Kernel = "ttyUSB0";
  TPtyPeer nowB, nowA;
  tree.PlugNamed(nowB.SlavePath(), b, usb0);
  tree.PlugNamed(nowA.SlavePath(), a, usb1);
  comrun::Receivers run;
  comrun::Start(run, {9, 10});
  ASSERT_TRUE(run[0]->Comm().Connected());
  ASSERT_TRUE(run[1]->Comm().Connected());
  EXPECT_EQ(run[0]->Comm().Node(), nowA.SlavePath());
  EXPECT_EQ(comrun::Read(*run[0], &nowA, "901\r"), 901) << "COM 9 shows its own instrument";
  EXPECT_EQ(comrun::Read(*run[1], &nowB, "902\r"), 902) << "COM 10 shows its own instrument";
  EXPECT_EQ(comrun::Read(*run[0], &nowB, "903\r"), 901) << "never the other one's";
  EXPECT_EQ(NoteTexts(), (std::vector<std::string>{
                             "COM 9's adapter (1a86:7523 at 1-1.3) is now ttyUSB1: opened there, since " + usb0 +
                                 " now leads to another device or to none",
                             "COM 10's adapter (1a86:7523 at 1-1.4) is now ttyUSB0: opened there, since " + usb1 +
                                 " now leads to another device or to none"}));
  comrun::Stop(run, comrun::Notes::KeepOpen);
}

// Its own adapter gone and another under the name: the line stays closed, the note says what is
// there and that the own one is not found, in each language; choosing the port under Hardware...
// is the user's word that the device there is the right one, and the next run takes it.
TEST_F(ComAdapterTest, AnotherAdapterUnderTheNameStaysClosedUntilTheUserChoosesIt) {
  const std::string usb0 = Name("ttyUSB0");
  comrun::Map(9, usb0);
  {
    TPtyPeer own;
    tree.PlugNamed(own.SlavePath(), {"ttyUSB0", "1a86", "7523", "", "1-1.3"}, usb0);
    comrun::Receivers run;
    comrun::Start(run, {9});
    ASSERT_TRUE(run[0]->Comm().Connected());
    comrun::Stop(run, comrun::Notes::KeepOpen);
    tree.Unplug(own.SlavePath());
  }
  TPtyPeer other;
  tree.PlugNamed(other.SlavePath(), {"ttyUSB0", "1a86", "7523", "", "1-1.5"}, usb0);
  const std::vector<std::string> expected{
      "COM 9 (" + usb0 + "): f\xFChrt zu einem anderen Ger\xE4t (ttyUSB0, 1a86:7523 an 1-1.5) - nicht ge\xF6""ffnet. "
      "Der Adapter von COM 9 (1a86:7523 an 1-1.3) ist nicht zu finden. Ist das Ger\xE4t dort das richtige, w\xE4hlen "
      "Sie es unter Hardware... (COM 9, \xC4ndern..., OK).",
      "COM 9 (" + usb0 + "): leads to another device (ttyUSB0, 1a86:7523 at 1-1.5) - not opened. COM 9's adapter "
      "(1a86:7523 at 1-1.3) is not found. If the device there is the right one, choose it under Hardware... (COM 9, "
      "Modify..., OK).",
      "COM 9 (" + usb0 + ") : m\xE8ne \xE0 un autre appareil (ttyUSB0, 1a86:7523 sur 1-1.5) - non ouvert. L'adaptateur "
      "de COM 9 (1a86:7523 sur 1-1.3) est introuvable. Si l'appareil qui s'y trouve est le bon, choisissez-le sous "
      "Mat\xE9riel... (COM 9, Modifier..., OK)."};
  for (int lang = 0; lang < 3; ++lang) {
    LanguageIndex = lang;
    comrun::Receivers run;
    comrun::Start(run, {9});
    EXPECT_FALSE(run[0]->Comm().Connected());
    EXPECT_EQ(comrun::Read(*run[0], &other, "555\r"), 0) << "none of the other instrument's values";
    EXPECT_EQ(NoteTexts(), std::vector<std::string>{expected[static_cast<std::size_t>(lang)]});
    comrun::Stop(run, comrun::Notes::KeepOpen);
  }
  // Hardware..., COM 9, Modify..., OK: the port row offers the mapped name, chosen as it is.
  LanguageIndex = 1;
  TComPortChoice choice;
  choice.Fill(9);
  choice.PresetIsChoice = true;  // as the Hardware dialog's editor has it
  ASSERT_GT(choice.Index, 0);
  EXPECT_EQ(choice.Apply(9), 9);
  comrun::Receivers run;
  comrun::Start(run, {9});
  ASSERT_TRUE(run[0]->Comm().Connected());
  EXPECT_EQ(comrun::Read(*run[0], &other, "556\r"), 556);
  EXPECT_TRUE(NoteTexts().empty()) << devnotes::Format(devnotes::RunNotes());
  comrun::Stop(run, comrun::Notes::KeepOpen);
}

// A compiled program from its own folder. The compile carries the map but not the adapters the
// designer's runs met: its first run takes what it meets and keeps it in the program's own
// settings. A later run that finds another adapter under the name says only what this
// program's user can do: the Hardware... dialog when the panel offers its button (F6), else the
// line of the number in the program's settings file - and that word, followed, holds.
TEST_F(ComAdapterTest, ACompiledProgramKeepsItsOwnAdapterAndSaysWhatItsUserCanDoThere) {
  const std::string usb0 = Name("ttyUSB0");
  comrun::Map(9, usb0);
  const std::string designerSettings = files::SettingsDir() + "Devices.ini";
  const auto designerBefore = files::ReadAll(designerSettings);
  const std::string folder = files::TempDir() + "compiled" + std::to_string(::getpid()) + "/";
  std::filesystem::remove_all(folder);
  files::MakeDirs(folder + "Settings");
  const std::string settings = folder + "Settings/Devices.ini";
  {
    AsCompiledProgram program(folder);
    comrun::Map(9, usb0);  // what the compile carried
    TPtyPeer own;
    tree.PlugNamed(own.SlavePath(), {"ttyUSB0", "1a86", "7523", "", "1-1.3"}, usb0);
    comrun::Receivers run;
    comrun::Start(run, {9});
    ASSERT_TRUE(run[0]->Comm().Connected());
    EXPECT_EQ(comrun::Read(*run[0], &own, "11\r"), 11);
    comrun::Stop(run, comrun::Notes::KeepOpen);
    tree.Unplug(own.SlavePath());
  }
  EXPECT_EQ(TIniFile(settings).ReadString("COM identity", "COM9.UsbPort", ""), "1-1.3") << "kept by the program";
  EXPECT_EQ(files::ReadAll(designerSettings), designerBefore) << "the designer's settings are not the program's";

  TPtyPeer other;
  tree.PlugNamed(other.SlavePath(), {"ttyUSB0", "1a86", "7523", "", "1-1.5"}, usb0);
  AsCompiledProgram program(folder);
  struct ButtonOff {
    ~ButtonOff() { SetCompiledHardwareButton(false); }
  } buttonOff;
  const std::string there = "COM 9 (" + usb0 + "): ", thereFr = "COM 9 (" + usb0 + ") : ";
  struct Case {
    bool button;
    int lang;
    std::string note;
  };
  const Case cases[] = {
      {false, 0,
       there + "f\xFChrt zu einem anderen Ger\xE4t (ttyUSB0, 1a86:7523 an 1-1.5) - nicht ge\xF6""ffnet. Der Adapter von "
               "COM 9 (1a86:7523 an 1-1.3) ist nicht zu finden. Dieses Programm zeigt keinen Hardware-Dialog: starten "
               "Sie den Lauf neu (Esc, F9), sobald der Adapter von COM 9 eingesteckt ist; ist das Ger\xE4t dort das "
               "richtige, l\xF6schen Sie vorher die Zeile \"COM9=...\" unter [COM identity] in " + settings + "."},
      {false, 1,
       there + "leads to another device (ttyUSB0, 1a86:7523 at 1-1.5) - not opened. COM 9's adapter (1a86:7523 at "
               "1-1.3) is not found. This program shows no Hardware dialog: start the run again (Esc, F9) once COM 9's "
               "adapter is plugged in; if the device there is the right one, first delete the line \"COM9=...\" under "
               "[COM identity] in " + settings + "."},
      {false, 2,
       thereFr + "m\xE8ne \xE0 un autre appareil (ttyUSB0, 1a86:7523 sur 1-1.5) - non ouvert. L'adaptateur de COM 9 "
               "(1a86:7523 sur 1-1.3) est introuvable. Ce programme n'affiche pas de dialogue Mat\xE9riel : relancez "
               "l'ex\xE9" "cution (\xC9" "chap, F9) d\xE8s que l'adaptateur de COM 9 est branch\xE9 ; si l'appareil qui s'y "
               "trouve est le bon, supprimez d'abord la ligne \"COM9=...\" sous [COM identity] dans " + settings + "."},
      {true, 1,
       there + "leads to another device (ttyUSB0, 1a86:7523 at 1-1.5) - not opened. COM 9's adapter (1a86:7523 at "
               "1-1.3) is not found. If the device there is the right one, choose it under Hardware... (F6 on the "
               "front panel; COM 9, Modify..., OK)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lang) + (c.button ? " with the panel's hardware button" : ""));
    LanguageIndex = c.lang;
    SetCompiledHardwareButton(c.button);
    comrun::Receivers run;
    comrun::Start(run, {9});
    EXPECT_FALSE(run[0]->Comm().Connected());
    EXPECT_EQ(comrun::Read(*run[0], &other, "555\r"), 0) << "none of the other instrument's values";
    EXPECT_EQ(NoteTexts(), std::vector<std::string>{c.note});
    comrun::Stop(run, comrun::Notes::KeepOpen);
  }
  // The note's word followed in a program without the dialog: the line deleted by hand, the
  // next run takes the device there and keeps it as the number's.
  TIniFile(settings).DeleteKey("COM identity", "COM9");
  comrun::Receivers run;
  comrun::Start(run, {9});
  ASSERT_TRUE(run[0]->Comm().Connected());
  EXPECT_EQ(comrun::Read(*run[0], &other, "556\r"), 556);
  comrun::Stop(run, comrun::Notes::KeepOpen);
  EXPECT_EQ(TIniFile(settings).ReadString("COM identity", "COM9.UsbPort", ""), "1-1.5");
}

// A compiled program started here once (Compile + Run) and then copied to another machine keeps
// the adapters met here in its settings: there, none of them is the number's. Its first start
// takes what it meets and keeps that beside the other machine's, instead of keeping every line
// closed or taking the other machine's entry over.
TEST_F(ComAdapterTest, AnAdapterMetOnAnotherMachineIsNoneOfThisOnes) {
  LanguageIndex = 1;
  ScopedMachineId machine("9d1e0f2a3b4c5d6e7f8091a2b3c4d5e6");
  const std::string usb0 = Name("ttyUSB0");
  comrun::Map(9, usb0);
  {
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    ini.WriteString("COM identity", "COM9", usb0);
    ini.WriteString("COM identity", "COM9.Major", "188");
    ini.WriteString("COM identity", "COM9.Device", "1a86:7523");
    ini.WriteString("COM identity", "COM9.Interface", "1.0");
    ini.WriteString("COM identity", "COM9.Serial", "");
    ini.WriteString("COM identity", "COM9.UsbPort", "1-1.3");
    ini.WriteString("COM identity", "COM9.Machine", "0123456789abcdef");
  }
  TPtyPeer here;
  tree.PlugNamed(here.SlavePath(), {"ttyUSB0", "1a86", "7523", "", "2-1"}, usb0);
  comrun::Receivers run;
  comrun::Start(run, {9});
  ASSERT_TRUE(run[0]->Comm().Connected()) << devnotes::Format(devnotes::RunNotes());
  EXPECT_EQ(comrun::Read(*run[0], &here, "71\r"), 71);
  EXPECT_TRUE(NoteTexts().empty()) << devnotes::Format(devnotes::RunNotes());
  comrun::Stop(run, comrun::Notes::KeepOpen);
  bool marked = false;
  EXPECT_EQ(serial::RememberedAdapter(9, usb0, &marked).UsbPort, "2-1") << "this machine's adapter is kept now";
  EXPECT_TRUE(marked);
  TIniFile ini(files::SettingsDir() + "Devices.ini");
  EXPECT_EQ(ini.ReadString("COM identity", "COM9.UsbPort", ""), "1-1.3") << "the other machine's entry stays";
  EXPECT_EQ(ini.ReadString("COM identity", "COM9.Machine", ""), "0123456789abcdef");
}

// The map as a hand may have edited it: only "COM" and a number from 1 to 255 name a number.
TEST_F(ComAdapterTest, TheMapTakesOnlyKeysThatNameACom) {
  TIniFile ini(files::SettingsDir() + "Devices.ini");
  ini.EraseSection("COM");
  for (const char* key : {"COM9", "com10", "Com255", "CXY7", "COM0", "COM256", "COM12a", "COM0012", "CO3"})
    ini.WriteString("COM", key, std::string("/dev/") + key);
  EXPECT_EQ(serial::ComMap(), (std::map<int, std::string>{{9, "/dev/COM9"}, {10, "/dev/com10"}, {255, "/dev/Com255"}}));
}

// An adapter with a serial number replugged into another port: under its by-id name it comes
// back as it always did; under a kernel name that is now another adapter's (or nobody's) it is
// followed by its serial number.
TEST_F(ComAdapterTest, AnAdapterWithASerialNumberRepluggedIntoAnotherPortComesBack) {
  LanguageIndex = 1;
  struct Case {
    const char* what;
    bool byId;               // the map names its by-id link, else the kernel name
    bool otherUnderTheName;  // another adapter took the kernel name meanwhile
  };
  for (const Case& c : {Case{"by-id name", true, false}, Case{"kernel name, now nobody's", false, false},
                        Case{"kernel name, now another adapter's", false, true}}) {
    SCOPED_TRACE(c.what);
    const std::string name = Name(c.byId ? "usb-FTDI_FT232R_A10K3-if00-port0" : "ttyUSB0");
    comrun::Map(9, name);
    Adapter own{"ttyUSB0", "0403", "6001", "A10K3", "1-1.3"};
    {
      TPtyPeer first;
      tree.PlugNamed(first.SlavePath(), own, name);
      comrun::Receivers run;
      comrun::Start(run, {9});
      ASSERT_TRUE(run[0]->Comm().Connected());
      comrun::Stop(run, comrun::Notes::KeepOpen);
      tree.Unplug(first.SlavePath());
    }
    own.Port = "1-2", own.Kernel = "ttyUSB1";
    TPtyPeer moved, other;
    tree.Plug(moved.SlavePath(), own);
    if (c.byId) {
      PointName(name, moved.SlavePath());
    } else if (c.otherUnderTheName) {
      tree.PlugNamed(other.SlavePath(), {"ttyUSB0", "1a86", "7523", "", "1-1.3"}, name);
    } else {
      ::unlink(name.c_str());
    }
    comrun::Receivers run;
    comrun::Start(run, {9});
    ASSERT_TRUE(run[0]->Comm().Connected());
    EXPECT_EQ(run[0]->Comm().Node(), moved.SlavePath());
    EXPECT_EQ(comrun::Read(*run[0], &moved, "17\r"), 17);
    EXPECT_EQ(comrun::Read(*run[0], &other, "18\r"), 17);
    if (c.byId)
      EXPECT_TRUE(NoteTexts().empty()) << devnotes::Format(devnotes::RunNotes());
    else
      EXPECT_EQ(NoteTexts(), std::vector<std::string>{"COM 9's adapter (0403:6001 S/N A10K3 at 1-2) is now ttyUSB1: "
                                                      "opened there, since " + name +
                                                      " now leads to another device or to none"});
    comrun::Stop(run, comrun::Notes::KeepOpen);
    tree.Unplug(moved.SlavePath());
    tree.Unplug(other.SlavePath());
  }
}

// Cloned chips: two present adapters carry one serial number. Swapped between runs, each number
// still gets the one in its own port; the serial number alone would give either.
TEST_F(ComAdapterTest, ClonedChipsAreToldApartByTheirPort) {
  LanguageIndex = 1;
  const std::string byId0 = Name("clone0"), byId1 = Name("clone1");
  Adapter a{"ttyUSB0", "1a86", "7523", "0001", "1-1.3"}, b{"ttyUSB1", "1a86", "7523", "0001", "1-1.4"};
  comrun::Map(9, byId0);
  comrun::Map(10, byId1);
  ASSERT_NO_FATAL_FAILURE(comrun::RunOnTwoThenUnplug(tree, a, byId0, b, byId1, comrun::Notes::KeepOpen));
  a.Kernel = "ttyUSB1", b.Kernel = "ttyUSB0";
  TPtyPeer nowB, nowA;
  tree.PlugNamed(nowB.SlavePath(), b, byId0);
  tree.PlugNamed(nowA.SlavePath(), a, byId1);
  comrun::Receivers run;
  comrun::Start(run, {9, 10});
  ASSERT_TRUE(run[0]->Comm().Connected());
  ASSERT_TRUE(run[1]->Comm().Connected());
  EXPECT_EQ(comrun::Read(*run[0], &nowA, "31\r"), 31);
  EXPECT_EQ(comrun::Read(*run[1], &nowB, "32\r"), 32);
  EXPECT_EQ(comrun::Read(*run[0], &nowB, "33\r"), 31);
  comrun::Stop(run, comrun::Notes::KeepOpen);

  // While both are present the serial number names neither; nor once one is gone, since COM 9
  // and COM 10 met it in two ports: the one left may be either, and only its port tells.
  serial::TNodeIdentity kept;
  kept.Known = true, kept.Vendor = "1a86", kept.Product = "7523", kept.Interface = "1.0", kept.Serial = "0001";
  kept.UsbPort = "1-1.3";
  serial::TNodeIdentity elsewhere = kept;
  elsewhere.UsbPort = "1-1.4";
  EXPECT_FALSE(serial::SameDevice(kept, elsewhere)) << "not while its clone is present";
  tree.Unplug(nowA.SlavePath());
  EXPECT_FALSE(serial::SameDevice(kept, elsewhere)) << "the clone left is not taken for the one unplugged";
}

// The list beside a COM number: each adapter with its USB port; one without a serial number, or
// one of cloned chips, by the name of its USB port (by-path), since its by-id name is shared and
// leads to whichever came up last; one with its own serial number by its by-id name.
TEST_F(ComAdapterTest, TheListOffersAPortNameForAnAdapterWithoutItsOwnSerialNumber) {
  const std::string dev = files::TempDir() + "adapterdev" + std::to_string(::getpid());
  const std::string sys = files::TempDir() + "adaptersys" + std::to_string(::getpid());
  std::filesystem::remove_all(dev);
  std::filesystem::remove_all(sys);
  files::MakeDirs(dev + "/serial/by-id");
  files::MakeDirs(dev + "/serial/by-path");
  files::MakeDirs(sys + "/class/tty");
  struct Unit {
    const char* kernel;
    const char* port;
    const char* serial;
    const char* byId;
  };
  const Unit units[] = {{"ttyUSB0", "1.3", "", "usb-1a86_USB_Serial-if00-port0"},
                        {"ttyUSB1", "1.4", "", "usb-1a86_USB_Serial-if00-port0"},
                        {"ttyUSB2", "2", "A10K3", "usb-FTDI_FT232R_A10K3-if00-port0"},
                        {"ttyUSB3", "3.1", "0001", "usb-1a86_USB_Serial_0001-if00-port0"},
                        {"ttyUSB4", "3.2", "0001", "usb-1a86_USB_Serial_0001-if00-port0"}};
  std::vector<std::unique_ptr<TPtyPeer>> nodes;
  for (const Unit& u : units) {
    nodes.push_back(std::make_unique<TPtyPeer>());
    ASSERT_EQ(::symlink(nodes.back()->SlavePath().c_str(), (dev + "/" + u.kernel).c_str()), 0);
    const std::string usb = sys + "/devices/usb1/1-" + u.port;
    const std::string tty = usb + "/1-" + u.port + ":1.0/" + u.kernel;
    files::MakeDirs(tty);
    std::ofstream(usb + "/idVendor") << (u.serial == std::string("A10K3") ? "0403" : "1a86") << "\n";
    std::ofstream(usb + "/idProduct") << "7523\n";
    std::ofstream(usb + "/product") << "USB Serial\n";
    if (*u.serial) std::ofstream(usb + "/serial") << u.serial << "\n";
    files::MakeDirs(sys + "/class/tty/" + u.kernel);
    ASSERT_EQ(::symlink(tty.c_str(), (sys + "/class/tty/" + u.kernel + "/device").c_str()), 0);
    // udev: the later adapter takes a shared by-id name.
    const std::string id = dev + "/serial/by-id/" + u.byId;
    ::unlink(id.c_str());
    ASSERT_EQ(::symlink((std::string("../../") + u.kernel).c_str(), id.c_str()), 0);
    ASSERT_EQ(::symlink((std::string("../../") + u.kernel).c_str(),
                        (dev + "/serial/by-path/pci-0000:00:14.0-usb-0:" + u.port + ":1.0-port0").c_str()),
              0);
  }
  std::vector<std::string> got;
  for (const auto& e : serial::ListSerialPorts(dev, sys)) got.push_back(e.Path + " | " + e.Label);
  const std::string p = dev + "/serial/by-path/pci-0000:00:14.0-usb-0:";
  EXPECT_EQ(got, (std::vector<std::string>{
                     p + "1.3:1.0-port0 | " + p + "1.3:1.0-port0 (ttyUSB0, USB Serial, USB 1-1.3)",
                     p + "1.4:1.0-port0 | " + p + "1.4:1.0-port0 (ttyUSB1, USB Serial, USB 1-1.4)",
                     p + "3.1:1.0-port0 | " + p + "3.1:1.0-port0 (ttyUSB3, USB Serial, S/N 0001, USB 1-3.1)",
                     p + "3.2:1.0-port0 | " + p + "3.2:1.0-port0 (ttyUSB4, USB Serial, S/N 0001, USB 1-3.2)",
                     dev + "/serial/by-id/usb-FTDI_FT232R_A10K3-if00-port0 | " + dev +
                         "/serial/by-id/usb-FTDI_FT232R_A10K3-if00-port0 (ttyUSB2, USB Serial, S/N A10K3, USB 1-2)"}));
  nodes.clear();
  std::filesystem::remove_all(dev);
  std::filesystem::remove_all(sys);
}
