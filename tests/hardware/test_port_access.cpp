// Direct port access: the permission map, the permitted ranges only root may set, ranges that
// are always refused, grants that end with the run, and devices that reach only what they got.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#include "hardware/DRV_NT40.h"
#include "hardware/FakePortSpace.h"
#include "hardware/Io_ports.h"
#include "core/Translator.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

std::string PortsIni(const std::string& text, mode_t mode) {
  const std::string path = files::TempDir() + "ports.ini";
  ::unlink(path.c_str());
  std::ofstream(path) << text;
  ::chmod(path.c_str(), mode);
  return path;
}

struct PortFixture {
  ui::ScopedScriptedUi ui;
  ScopedFakePortSpace fake;
  TNT40& nt = PortAccess();
  explicit PortFixture(const std::string& ini = "[Ports]\nLPT1=378-37F\nCOM=300-31F\nCOM1=3F8-3FF\nPCI=CF0-D00\nLow=80-1FF\n",
                       mode_t mode = 0644) {
    nt.SetPortsIniPath(PortsIni(ini, mode));
  }
  std::uint8_t MapByte(std::uint16_t offset) {
    std::uint8_t v = 0;
    EXPECT_EQ(nt.ReadIOPMByte(offset, v), 0);
    return v;
  }
};

// A card at a base address that asks for its 8 ports.
class TCard : public TIOInterface {
  KEL_IO_CLASS(TCard, TIOInterface)
 public:
  int RequestPortAccess() override { return Result = PortAccess().SetPortAccess(BaseAddress, BaseAddress + 7, true); }
  void MachEsJetzt() override { PortAccess().PortOut(BaseAddress, 0x55); }
  int Result = -1;
};

// A card that switches its device off at its stop, as the analyser and the display cards do.
class TSwitchOffCard : public TCard {
  KEL_IO_CLASS(TSwitchOffCard, TCard)
 public:
  void SimStop() override {
    PortAccess().PortOut(BaseAddress, 0xAA);
    TCard::SimStop();
  }
};

}  // namespace

TEST(PortAccess, PermissionMapBytes) {
  PortFixture f;
  ASSERT_EQ(f.nt.OpenDevice(), 0);
  EXPECT_EQ(f.nt.SetPortAccess(0x378, 0x37A, true), 0);
  EXPECT_EQ(f.MapByte(0x6F), 0xF8) << "bits 0 to 2 cleared";
  EXPECT_EQ(f.nt.SetPortAccess(0x3F8, 0x3FF, true), 0);
  EXPECT_EQ(f.MapByte(0x7F), 0x00);
  EXPECT_EQ(f.nt.SetPortAccess(0x300, 0x307, true), 0);
  EXPECT_EQ(f.nt.SetPortAccess(0x300, 0x31F, false), 0);
  for (int b = 0x60; b <= 0x63; ++b) EXPECT_EQ(f.MapByte(static_cast<std::uint16_t>(b)), 0xFF);
  EXPECT_EQ(f.nt.SetPortAccess(0x310, 0x300, false), 0) << "a denial with last below first does nothing";
  EXPECT_TRUE(f.ui.Boxes.empty());

  // Applied: the back end holds exactly the granted ports, and loses them at the last close.
  EXPECT_EQ(f.nt.ActivateIOPM(), 0);
  EXPECT_TRUE(f.fake.Space().Permitted[0x37A]);
  EXPECT_FALSE(f.fake.Space().Permitted[0x37B]);
  f.nt.PortOut(0x379, 7);
  f.nt.PortOut(0x37B, 7);  // not granted: never reaches the ports
  EXPECT_EQ(f.fake.Space().Registers[0x379], 7);
  EXPECT_EQ(f.fake.Space().Accesses, 1);
  f.nt.CloseDevice();
  EXPECT_FALSE(f.fake.Space().Permitted[0x378]);
  std::uint8_t v = 42;
  EXPECT_EQ(f.nt.ReadIOPMByte(0x6F, v), TNT40::kNotOpen);
  EXPECT_EQ(v, 42) << "a closed device leaves the value alone";
  EXPECT_EQ(f.nt.SetPortAccess(0x378, 0x37A, true), TNT40::kNotOpen);
}

TEST(PortAccess, RefusedRangesReportOnceEach) {
  struct Case {
    const char* what;
    std::uint16_t first, last;
  } cases[] = {
      {"PCI configuration ports", 0xCF8, 0xCFF},
      {"overlapping them", 0xCF0, 0xCF8},
      {"below 0x100", 0x80, 0x87},
      {"a wrapping range", 0xFFFC, 0x0003},
      {"outside the list", 0x2F8, 0x2FF},
      {"leaving a permitted range", 0x37C, 0x383},
  };
  for (const Case& c : cases) {
    PortFixture f;
    ASSERT_EQ(f.nt.OpenDevice(), 0);
    EXPECT_EQ(f.nt.SetPortAccess(c.first, c.last, true), TNT40::kAccessDenied) << c.what;
    EXPECT_EQ(f.nt.SetPortAccess(c.first, c.last, true), TNT40::kAccessDenied) << c.what;
    EXPECT_EQ(f.ui.Boxes.size(), 1u) << c.what << ": one message";
    EXPECT_EQ(f.MapByte(static_cast<std::uint16_t>(c.first >> 3)), 0xFF) << c.what;
    f.nt.CloseDevice();
  }
  PortFixture f;
  ASSERT_EQ(f.nt.OpenDevice(), 0);
  EXPECT_EQ(f.nt.SetPortAccess(0x300, 0x37F, true), TNT40::kAccessDenied) << "a gap between permitted ranges";
  EXPECT_EQ(f.nt.SetPortAccess(0x300, 0x31F, true), 0);
  f.nt.CloseDevice();
}

TEST(PortAccess, OnlyRootsOwnFileCounts) {
  {
    PortFixture f("[Ports]\nLPT1=378-37F\n", 0666);  // others may write it
    ASSERT_EQ(f.nt.OpenDevice(), 0);
    EXPECT_TRUE(f.nt.PermittedRanges().empty());
    EXPECT_EQ(f.nt.SetPortAccess(0x378, 0x37A, true), TNT40::kAccessDenied);
    ASSERT_EQ(f.ui.Boxes.size(), 2u);
    EXPECT_NE(f.ui.Boxes[0].Text.find("ports.ini"), std::string::npos);
    f.nt.CloseDevice();
  }
  {
    PortFixture f("[Ports]\nLPT1=378-37F\n", 0620);  // its group may write it
    ASSERT_EQ(f.nt.OpenDevice(), 0);
    EXPECT_TRUE(f.nt.PermittedRanges().empty());
    f.nt.CloseDevice();
  }
  {
    PortFixture f("[Ports]\nLPT1=378-37F\nbad=zz\nrev=400-300\n", 0644);
    ASSERT_EQ(f.nt.OpenDevice(), 0);
    ASSERT_EQ(f.nt.PermittedRanges().size(), 1u);
    EXPECT_EQ(f.nt.PermittedRanges()[0], (std::pair<std::uint16_t, std::uint16_t>{0x378, 0x37F}));
    EXPECT_TRUE(f.ui.Boxes.empty());
    f.nt.CloseDevice();
  }
}

TEST(PortAccess, TheFileIsCheckedAsOpenedWithItsFolder) {
  const std::string good = PortsIni("[Ports]\nLPT1=378-37F\n", 0644);
  struct Case {
    const char* what;
    std::string path;
    std::size_t ranges;
  };
  const std::string link = files::TempDir() + "ports-link.ini";
  ::unlink(link.c_str());
  ASSERT_EQ(::symlink(good.c_str(), link.c_str()), 0);
  const std::string open = files::TempDir() + "open-folder/";
  ::mkdir(open.c_str(), 0700);
  std::ofstream(open + "ports.ini") << "[Ports]\nLPT1=378-37F\n";
  ::chmod((open + "ports.ini").c_str(), 0644);
  const Case cases[] = {
      {"the file itself", good, 1},
      {"a link to a good file", link, 0},
      {"a folder others may write", open + "ports.ini", 0},
  };
  ::chmod(open.c_str(), 0777);
  for (const Case& c : cases) {
    ui::ScopedScriptedUi ui;
    TNT40 nt;
    nt.SetPortsIniPath(c.path);
    nt.LoadPermittedRanges();
    EXPECT_EQ(nt.PermittedRanges().size(), c.ranges) << c.what;
    EXPECT_EQ(ui.Boxes.size(), c.ranges ? 0u : 1u) << c.what;
  }
  ::chmod(open.c_str(), 01777);
  TNT40 nt;
  nt.SetPortsIniPath(open + "ports.ini");
  nt.LoadPermittedRanges();
  EXPECT_EQ(nt.PermittedRanges().size(), 1u) << "a sticky folder lets nobody else swap root's file";
}

TEST(PortAccess, ARefusedDeviceReportsOnceAndStaysIdle) {
  PortFixture f;
  TCard ok, refused;
  ok.BaseAddress = 0x378;
  refused.BaseAddress = 0x2F8;
  for (int run = 1; run <= 2; ++run) {
    ok.SimStart();
    refused.SimStart();
    EXPECT_EQ(ok.Result, 0);
    EXPECT_EQ(refused.Result, TNT40::kAccessDenied);
    for (int i = 0; i < 3; ++i) {
      ok.MachEsJetzt();
      refused.MachEsJetzt();
    }
    EXPECT_EQ(f.fake.Space().Registers[0x378], 0x55);
    EXPECT_EQ(f.fake.Space().Refused, 0) << "nothing touched a port it was not given";
    refused.SimStop();
    EXPECT_TRUE(f.fake.Space().Permitted[0x378]) << "the other device still runs";
    ok.SimStop();
    EXPECT_FALSE(f.fake.Space().Permitted[0x378]) << "grants end with the run";
    EXPECT_EQ(f.ui.Boxes.size(), static_cast<std::size_t>(run)) << "once per run";
  }
}

TEST(PortAccess, AStopWhoseStartNeverOpenedLeavesTheOthersGrants) {
  PortFixture f;
  TSwitchOffCard card;
  TCard neverStarted;  // its library missing or its preparation failed: no start
  card.BaseAddress = 0x378;
  neverStarted.BaseAddress = 0x300;
  card.SimStart();
  neverStarted.SimStop();
  neverStarted.SimStop();
  EXPECT_TRUE(f.fake.Space().Permitted[0x378]) << "the running card keeps its ports";
  card.SimStop();
  EXPECT_EQ(f.fake.Space().Registers[0x378], 0xAA) << "the switch-off write at the stop reached the card";
  EXPECT_FALSE(f.fake.Space().Permitted[0x378]) << "grants end with the run";
  // The next run starts from a clean count: the first stop still ends the grants.
  card.SimStart();
  EXPECT_TRUE(f.fake.Space().Permitted[0x378]);
  card.SimStop();
  EXPECT_FALSE(f.fake.Space().Permitted[0x378]);
}

TEST(PortAccess, WithoutABackEndDevicesHearNotAvailable) {
  ui::ScopedScriptedUi ui;
  TNT40 nt;  // a driver of its own, with the program's choice of back end
  nt.SetPortsIniPath(PortsIni("[Ports]\nLPT1=378-37F\n", 0644));
  const int open = nt.OpenDevice();
  if (open == 0) GTEST_SKIP() << "this machine grants direct port access";
  EXPECT_FALSE(nt.DeviceOpen());
  EXPECT_EQ(nt.SetPortAccess(0x378, 0x37A, true), TNT40::kNotOpen);
  EXPECT_EQ(nt.SetPortAccess(0x378, 0x37A, true), TNT40::kNotOpen);
  ASSERT_EQ(ui.Boxes.size(), 1u);
  // Without the capability ioperm answers EPERM, and the message says how to grant it.
  EXPECT_NE(ui.Boxes[0].Text.find(open == TNT40::kFileNotFound || open == EPERM ? "CAP_SYS_RAWIO" : "nicht verf"),
            std::string::npos)
      << ui.Boxes[0].Text;
  EXPECT_EQ(nt.PortIn(0x378), 0xFF);
  nt.CloseDevice();
}

// During a run start each card refused its ports is named once in the run's list, with the one
// fix for this machine: the capability (as a choice, with its risk), the missing file (where and
// how root writes it), a file that is not root's, or the line that grants the card's range. A
// device that asks for no ports is never blamed for the file.
TEST(PortAccess, EachRefusedCardIsToldOnceWithTheFixForThisMachine) {
  const std::string missing = files::TempDir() + "no-such-dir/ports.ini";
  struct Case {
    const char* what;
    int probe;        // what ioperm answers: EPERM without CAP_SYS_RAWIO, ENOSYS without port I/O
    std::string ini;  // "" for no file
    bool rootsFile;
    std::vector<std::string> says;
  } cases[] = {
      {"no capability, no file", EPERM, "", true,
       {"CAP_SYS_RAWIO", "If you choose to grant it: sudo setcap cap_sys_rawio+ep /",
        "grants itself the ports " + missing + " permits and gives the capability up before it loads anything else",
        "every user who can start the program, and every library and plug-in it loads, may then read and write those ports",
        "The ports $0378-$037F are not granted: " + missing + " is missing. root writes it",
        "sudo mkdir -p " + files::TempDir() + "no-such-dir && printf '[Ports]\\ncard=0378-037F\\n' | sudo tee " + missing}},
      {"a file that is not root's", 0, "[Ports]\nLPT1=378-37F\n", false,
       {"The ports $0378-$037F are not granted: ", "its owner is user 65534, mode 0644", "sudo chown root:root "}},
      {"a file without the range", 0, "[Ports]\nOther=300-31F\n", true,
       {"The ports $0378-$037F are not granted in ", "root adds the line \"card=0378-037F\" under [Ports]."}},
      {"a kernel without port I/O", ENOSYS, "[Ports]\nLPT1=378-37F\n", true,
       {"Direct port I/O is not available on this kernel (it offers no ioperm); setcap cannot change that."}},
  };
  InitTranslator();
  LanguageIndex = 1;
  struct English {
    ~English() { LanguageIndex = 0; }
  } english;
  for (const Case& c : cases) {
    PortFixture f;
    f.fake.Space().ProbeError = c.probe;
    if (c.ini.empty()) {
      f.nt.SetPortsIniPath(missing);
    } else if (!c.rootsFile) {
      const std::string path = PortsIni(c.ini, 0644);
      ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0) << "the tests run as root";
    } else {
      f.nt.SetPortsIniPath(PortsIni(c.ini, 0644));
    }
    TCard lpt1, lpt2;
    lpt1.BaseAddress = lpt2.BaseAddress = 0x378;
    struct NoPorts : TCard {  // a device that asks for no ports, as a serial one does
      int RequestPortAccess() override { return 0; }
    } quiet;
    std::vector<devnotes::TNote> notes;
    {
      devnotes::TCollect collect;
      const std::pair<const char*, TCard*> devices[] = {{"$COM 1", &quiet}, {"$K8000 1", &lpt1}, {"$K8000 2", &lpt2}};
      for (int run = 0; run < 2; ++run)
        for (auto [name, card] : devices) {
          devnotes::TDeviceScope scope(name);
          card->SimStart();
          card->MachEsJetzt();
        }
      notes = collect.Notes();
    }
    for (TCard* card : {static_cast<TCard*>(&quiet), &lpt1, &lpt2}) card->SimStop();
    EXPECT_TRUE(f.ui.Boxes.empty()) << c.what << ": no box during a run start";
    EXPECT_EQ(f.fake.Space().Refused, 0) << c.what;
    ASSERT_EQ(notes.size(), 2u) << c.what << ": " << devnotes::Format(notes);
    EXPECT_EQ(notes[0].Device, "$K8000 1") << c.what;
    EXPECT_EQ(notes[1].Device, "$K8000 2") << c.what;
    EXPECT_EQ(notes[0].Text, notes[1].Text) << c.what;
    for (const std::string& part : c.says) {
      EXPECT_NE(notes[0].Text.find(part), std::string::npos) << c.what << ": " << part << "\n" << notes[0].Text;
    }
    if (c.probe == ENOSYS) {
      // Where no capability helps, none is advised.
      EXPECT_EQ(notes[0].Text.find("ports.ini"), std::string::npos) << notes[0].Text;
      EXPECT_EQ(notes[0].Text.find("setcap cap_sys_rawio"), std::string::npos) << notes[0].Text;
    }
  }
}
