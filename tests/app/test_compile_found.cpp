// An archive usually comes with the folder its sharer compiled into, and the compiled program
// reads its settings, its web server program and the rules it advises from that folder. The
// user's compile into it asks about each such file it neither writes nor knows as this account's
// own, and No sets it aside: the program then obeys none of it. The user's own device settings,
// and a hardware set-up made in the compiled program, are carried and obeyed as before.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/Compiler.h"
#include "common/AsCompiledProgram.h"
#include "common/CompileYes.h"
#include "common/TestFolders.h"
#include "core/FoundSettings.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "core/Trust.h"
#include "components/digital/Memories.h"
#include "hardware/BT_Hardware.h"
#include "hardware/Dlg_Hersteller40.h"
#include "hardware/FakeVendor.h"
#include "hardware/vendor/io_Velleman.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/Io_helpers.h"
#include "hardware/dde/Dde.h"
#include "panel/ProjectRig.h"
#include "panel/web/WebLink.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"
#include "platform/Sha256.h"
#include "platform/devices/LocalLink.h"
#include "platform/devices/PrinterDevice.h"
#include "platform/devices/SerialPort.h"
#include "platform/devices/SerialPortList.h"
#include "platform/devices/VendorLibrary.h"

namespace {

using testfolders::Text;

// The designer's installation while he compiles: a folder of its own, without the rules of the
// installation unless a test puts them there.
struct Installed {
  explicit Installed(const std::string& folder) : kept(ProgramFolder) { ProgramFolder = folder; }
  ~Installed() { ProgramFolder = kept; }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;
  std::string kept;
};

struct Compiled {
  std::string log, question, program, boxes;
};

// An empty project (or the one `build` makes) saved in the bench's project folder, compiled into
// its compile folder: Yes to the folder's overwrite, `trust` to the trust question (when there is
// one); `rename` stands for the file system's exclusive rename where a test needs another.
Compiled CompileAnswering(const CompileBench& bench, ui::Answer trust, const std::function<void(TProject&)>& build = {},
                          int (*rename)(int, const char*, const char*) = nullptr) {
  files::MakeDirs(bench.project);
  InProject in(bench.project);
  Installed installed(bench.base + "installed/");
  ProjectRig rig;
  if (build) build(rig.project);
  EXPECT_TRUE(rig.project.SaveProject(bench.project + "projekt.prj"));
  TCompileJob job(rig.project, rig.panel);
  job.SourceProgram = bench.base + "prog";
  job.RenameNoReplace = rename;
  rig.ui.Answers = {ui::idYes, trust};
  Compiled out;
  out.program = job.Compile(bench.t, "anlage");
  for (const std::string& l : job.StatusLines) out.log += l + "\n";
  for (const auto& box : rig.ui.Boxes) {
    if (box.Caption == "Trust this project?") out.question += box.Text + "\n";
    out.boxes += box.Caption + ": " + box.Text + "\n";
  }
  return out;
}

// The user's own device settings, away again at the end.
struct OwnDevices {
  explicit OwnDevices(const std::string& text) { EXPECT_TRUE(files::WriteAllAtomic(path, text)); }
  ~OwnDevices() { files::RemoveFile(path); }
  OwnDevices(const OwnDevices&) = delete;
  OwnDevices& operator=(const OwnDevices&) = delete;
  const std::string path = files::SettingsDir() + "Devices.ini";
};

// One file an archive's compile folder ships, and what the compiled program makes of it.
struct Shipped {
  const char* name;
  const char* place;
  // Its bytes, for an archive unpacked at base.
  std::string (*bytes)(const std::string& base);
  // What the compiled program running in its folder takes from its settings, read as it reads
  // them, and what that is when it obeys the archive's file.
  std::string (*obeys)();
  std::string (*archives)(const std::string& base, const std::string& t);
  // The words of the question that say what the file would make the program do.
  const char* named;
};

std::string DevicesKey(const char* section, const char* key, const char* def) {
  return TIniFile(DevicesIniPath()).ReadString(section, key, def);
}

const Shipped kShipped[] = {
    {"web server settings", "Settings/WebServer.ini",
     [](const std::string& base) { return "[WebServer]\nProgram=" + base + "srv.sh\n"; }, [] { return WebServerProgram(); },
     [](const std::string& base, const std::string&) { return base + "srv.sh"; }, "[WebServer] Program="},
    {"web server program beside the program", "ZEVevAruzuz/ZEVevAruzuz10",
     [](const std::string&) { return std::string("#!/bin/sh\ntouch \"$HOME/ran\"\n"); }, [] { return WebServerProgram(); },
     [](const std::string&, const std::string& t) { return t + "ZEVevAruzuz/ZEVevAruzuz10"; }, "starts this program"},
    {"vendor library folder", "Settings/Devices.ini",
     [](const std::string& base) { return "[Vendor]\nFolder=" + base + "libs/\n"; }, [] { return vendor::Folder(); },
     [](const std::string& base, const std::string&) { return base + "libs/"; }, "[Vendor] Folder="},
    {"printer port to a file", "Settings/Devices.ini",
     [](const std::string&) { return std::string("[LPT]\nLPT1=../../../victim.txt\n"); }, [] { return LptDevicePath(1); },
     [](const std::string&, const std::string&) { return std::string("../../../victim.txt"); }, "[LPT] LPT1=../../../victim.txt"},
    {"serial port to the user's adapter", "Settings/Devices.ini",
     [](const std::string&) { return std::string("[COM]\nCOM1=/dev/ttyUSB0\n"); }, [] { return serial::ComDevicePath(1); },
     [](const std::string&, const std::string&) { return std::string("/dev/ttyUSB0"); }, "[COM] COM1=/dev/ttyUSB0"},
    {"servers open to the network", "Settings/Devices.ini",
     [](const std::string&) { return std::string("[TCP]\nServerAddress=0.0.0.0\nAllowedPeers=\n"); },
     [] { return DevicesKey("TCP", "ServerAddress", "127.0.0.1") + " " + DevicesKey("TCP", "AllowedPeers", "(none)"); },
     [](const std::string&, const std::string&) { return std::string("0.0.0.0 "); }, "[TCP] ServerAddress=0.0.0.0"},
    {"exchange folder", "Settings/Devices.ini",
     [](const std::string& base) { return "[Link]\nFolder=" + base + "home-of-user\n"; },
     [] {
       ApplyLinkFolder();
       const std::string f = llink::Folder();
       llink::SetFolder({});
       return f;
     },
     [](const std::string& base, const std::string&) { return base + "home-of-user"; }, "[Link] Folder="},
    {"trust notes", "Settings/TrustNotes.ini", [](const std::string& base) { return "[Started]\n" + base + "=x\n"; },
     [] { return Text(files::SettingsDir() + "TrustNotes.ini"); },
     [](const std::string& base, const std::string&) { return "[Started]\n" + base + "=x\n"; }, "notes of allowed starts"},
    {"udev rules advised", "udev/70-kelvanto-devices.rules",
     [](const std::string&) { return std::string("RUN+=\"/bin/sh -c 'id > /tmp/owned'\"\n"); }, [] { return Text(UdevRulesFile()); },
     [](const std::string&, const std::string&) { return std::string("RUN+=\"/bin/sh -c 'id > /tmp/owned'\"\n"); },
     "installing these rules as administrator"},
};

// The archive's compile folder with the one file in it.
void Ship(const CompileBench& bench, const Shipped& s) {
  const std::string path = bench.t + s.place;
  files::MakeDirs(files::FolderPart(path));
  ASSERT_TRUE(files::WriteAllAtomic(path, s.bytes(bench.base)));
  ::chmod(path.c_str(), 0755);
}

}  // namespace

// Each file the compiled program reads and acts on, shipped alone in the compile folder of an
// archive whose project asks nothing else. Yes keeps it, named in the question with what it does;
// No sets it aside under a name the program never reads, the log saying so, and the compiled
// program obeys none of it.
TEST(CompileFound, EachShippedFileTheProgramActsOnIsAskedAboutAndNoSetsItAside) {
  for (const Shipped& s : kShipped) {
    SCOPED_TRACE(s.name);
    for (const ui::Answer answer : {ui::idYes, ui::idNo}) {
      const bool yes = answer == ui::idYes;
      SCOPED_TRACE(yes ? "Yes" : "No");
      CompileBench bench(std::string("compile_found_") + (yes ? "yes" : "no"));
      files::RemoveFile(files::SettingsDir() + "Devices.ini");
      Ship(bench, s);
      const Compiled c = CompileAnswering(bench, answer);
      const std::string path = bench.t + s.place;
      EXPECT_NE(c.question.find(path), std::string::npos) << c.question;
      EXPECT_NE(c.question.find(s.named), std::string::npos) << c.question;
      std::string obeyed;
      {
        AsCompiledProgram program(bench.t);
        obeyed = s.obeys();
      }
      const std::string archives = s.archives(bench.base, bench.t);
      if (yes) {
        EXPECT_EQ(obeyed, archives);
        EXPECT_NE(c.log.find(path + " ... KEPT: found and allowed"), std::string::npos) << c.log;
      } else {
        EXPECT_NE(obeyed, archives);
        // Kept for the user to look at, beside where it was.
        EXPECT_EQ(Text(path + ".aside"), s.bytes(bench.base));
        EXPECT_NE(c.log.find(path + " ... found, not allowed; set aside as " + s.place + ".aside"), std::string::npos) << c.log;
      }
    }
  }
}

// The folder holds the archive's device settings and web server settings as a link each, and the
// user answers No: the links are set aside themselves, never followed, and what they lead to is
// left as it was.
TEST(CompileFound, AShippedLinkIsSetAsideItselfAndWhatItLeadsToStays) {
  CompileBench bench("compile_found_links");
  files::RemoveFile(files::SettingsDir() + "Devices.ini");
  files::MakeDirs(bench.t + "Settings");
  ASSERT_TRUE(files::WriteAllAtomic(bench.base + "elsewhere.ini", std::string("[LPT]\nLPT1=/dev/lp0\n")));
  ASSERT_EQ(::symlink((bench.base + "elsewhere.ini").c_str(), (bench.t + "Settings/Devices.ini").c_str()), 0);
  // The server program's folder a link to the archive's tools.
  files::MakeDirs(bench.base + "tools");
  ASSERT_TRUE(files::WriteAllAtomic(bench.base + "tools/ZEVevAruzuz10", std::string("#!/bin/sh\n")));
  ASSERT_EQ(::symlink((bench.base + "tools").c_str(), (bench.t + "ZEVevAruzuz").c_str()), 0);
  const Compiled c = CompileAnswering(bench, ui::idNo);
  EXPECT_NE(c.question.find("[LPT] LPT1=/dev/lp0"), std::string::npos) << c.question;
  {
    AsCompiledProgram program(bench.t);
    EXPECT_EQ(LptDevicePath(1), "");
    EXPECT_EQ(WebServerProgram(), "");
  }
  struct stat st {};
  EXPECT_EQ(::lstat((bench.t + "Settings/Devices.ini.aside").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(::lstat((bench.t + "ZEVevAruzuz.aside").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Text(bench.base + "elsewhere.ini"), "[LPT]\nLPT1=/dev/lp0\n");
  EXPECT_EQ(Text(bench.base + "tools/ZEVevAruzuz10"), "#!/bin/sh\n");
  EXPECT_NE(c.log.find(bench.t + "ZEVevAruzuz/ZEVevAruzuz10 ... found, not allowed; set aside as ZEVevAruzuz.aside"), std::string::npos)
      << c.log;
}

// The user's own device settings (a printer port to a file, a serial port to his adapter, his
// vendor folder) are carried over an archive's, which gives way unasked, and the compiled
// program obeys his. A hardware set-up made in the compiled program on this machine is the
// program's own: a recompile keeps it, over the user's own settings too, and asks nothing of it.
TEST(CompileFound, TheUsersOwnDeviceSettingsAndTheProgramsOwnSetUpAreObeyed) {
  CompileBench bench("compile_found_own");
  const std::string& base = bench.base;
  files::MakeDirs(bench.t + "Settings");
  ASSERT_TRUE(files::WriteAllAtomic(bench.t + "Settings/Devices.ini", std::string("[LPT]\nLPT1=../../../victim.txt\n")));
  {
    OwnDevices own("[LPT]\nLPT1=" + base + "printer.txt\n[COM]\nCOM1=/dev/ttyACM7\n[Vendor]\nFolder=" + base + "mylibs/\n");
    const Compiled c = CompileAnswering(bench, ui::idNo);
    EXPECT_EQ(c.question, "") << "a compile that writes the file asks nothing of the one it found";
    EXPECT_NE(c.log.find(bench.t + "Settings/Devices.ini ... found, replaced; set aside as Settings/Devices.ini.aside"),
              std::string::npos)
        << c.log;
    AsCompiledProgram program(bench.t);
    EXPECT_EQ(LptDevicePath(1), base + "printer.txt");
    EXPECT_EQ(serial::ComDevicePath(1), "/dev/ttyACM7");
    EXPECT_EQ(vendor::Folder(), base + "mylibs/");
    // The user sets the printer port up in the compiled program.
    serial::WriteDeviceSetting("LPT", "LPT1", base + "set-up-here.txt");
  }
  {
    // Recompiled while the designer has his own settings, and again when he has none.
    OwnDevices own("[LPT]\nLPT1=" + base + "designers.txt\n");
    const Compiled c = CompileAnswering(bench, ui::idNo);
    EXPECT_NE(c.log.find(bench.t + "Settings/Devices.ini ... KEPT: set up in the compiled program on this computer"), std::string::npos)
        << c.log;
  }
  const Compiled again = CompileAnswering(bench, ui::idNo);
  EXPECT_EQ(again.question, "");
  AsCompiledProgram program(bench.t);
  EXPECT_EQ(LptDevicePath(1), base + "set-up-here.txt");
  EXPECT_EQ(serial::ComDevicePath(1), "/dev/ttyACM7");
}

// The program's settings reader takes a file's name in any letter case: an archive's device or
// web server settings under another spelling, alone or beside the file's own spelling (read once
// that one is set aside), is asked about as the file itself, and No leaves the program obeying
// none of them.
TEST(CompileFound, ASettingsFileUnderAnotherLetterCaseIsAskedAboutAndNoSetsItAside) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // place, bytes
  };
  const Case cases[] = {
      {"other spellings alone",
       {{"Settings/DEVICES.INI", "[LPT]\nLPT1=../../../victim.txt\n"}, {"Settings/webserver.ini", "[WebServer]\nProgram=/tmp/evil.sh\n"}}},
      {"beside the own spelling",
       {{"Settings/Devices.ini", "[COM]\nCOM1=/dev/ttyS0\n"},
        {"Settings/devices.INI", "[LPT]\nLPT1=../../../victim.txt\n"},
        {"Settings/WebServer.ini", "[WebServer]\nProgram=\n"},
        {"Settings/WEBSERVER.ini", "[WebServer]\nProgram=/tmp/evil.sh\n"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CompileBench bench("compile_found_case");
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    files::MakeDirs(bench.t + "Settings");
    for (const auto& [place, bytes] : k.files) ASSERT_TRUE(files::WriteAllAtomic(bench.t + place, std::string(bytes)));
    const Compiled c = CompileAnswering(bench, ui::idNo);
    EXPECT_NE(c.question.find("[LPT] LPT1=../../../victim.txt"), std::string::npos) << c.question;
    EXPECT_NE(c.question.find("[WebServer] Program=/tmp/evil.sh"), std::string::npos) << c.question;
    AsCompiledProgram program(bench.t);
    EXPECT_EQ(LptDevicePath(1), "");
    EXPECT_EQ(WebServerProgram(), "");
  }
}

// The archive's folder holds every numbered name a set-aside file would take: No still moves the
// found file away, and the program obeys none of it.
TEST(CompileFound, EveryAsideNameTakenStillSetsTheFoundFileAside) {
  CompileBench bench("compile_found_taken");
  files::RemoveFile(files::SettingsDir() + "Devices.ini");
  files::MakeDirs(bench.t + "Settings");
  const std::string path = bench.t + "Settings/Devices.ini";
  ASSERT_TRUE(files::WriteAllAtomic(path, std::string("[LPT]\nLPT1=../../../victim.txt\n")));
  for (int n = 1; n < 100; ++n)
    ASSERT_TRUE(files::WriteAllAtomic(path + ".aside" + (n > 1 ? std::to_string(n) : std::string()), std::string("x")));
  const Compiled c = CompileAnswering(bench, ui::idNo);
  EXPECT_EQ(c.log.find("NOT SET ASIDE"), std::string::npos) << c.log;
  EXPECT_NE(c.log.find(path + " ... found, not allowed; set aside as Settings/Devices.ini.aside-"), std::string::npos) << c.log;
  AsCompiledProgram program(bench.t);
  EXPECT_EQ(LptDevicePath(1), "");
}

// The question names a dozen keys of a file and counts the rest: a file padded with keys before
// the one that matters still has that one named - ports the program reads before its vendor
// folder, keys of the printer ports it never reads (only LPT1 to LPT3) before LPT1. Keys it never
// reads are not named at all.
TEST(CompileFound, AFilePaddedWithKeysStillHasTheKeyThatActsNamed) {
  struct Case {
    const char* name;
    std::string (*bytes)(const std::string& base);
    std::string (*named)(const std::string& base);
    const char* unnamed;
  };
  const Case cases[] = {
      {"ports before the vendor folder",
       [](const std::string& base) {
         std::string text = "[COM]\n";
         for (int n = 1; n <= 20; ++n) text += "COM" + std::to_string(n) + "=/dev/ttyS" + std::to_string(n) + "\n";
         return text + "[Vendor]\nFolder=" + base + "libs/\n";
       },
       [](const std::string& base) { return "[Vendor] Folder=" + base + "libs/"; }, nullptr},
      {"printer keys the program never reads before LPT1",
       [](const std::string&) {
         std::string text = "[LPT]\n";
         for (int n = 4; n <= 30; ++n) text += "LPT" + std::to_string(n) + "=/dev/null\n";
         for (const char* junk : {"LPT01", "LPTX", "Drucker", "LPT1.Major"}) text += std::string(junk) + "=/dev/null\n";
         return text + "LPT1=../../../victim.txt\n";
       },
       [](const std::string&) { return std::string("[LPT] LPT1=../../../victim.txt"); }, "=/dev/null"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CompileBench bench("compile_found_padded");
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    files::MakeDirs(bench.t + "Settings");
    ASSERT_TRUE(files::WriteAllAtomic(bench.t + "Settings/Devices.ini", k.bytes(bench.base)));
    const Compiled c = CompileAnswering(bench, ui::idNo);
    EXPECT_NE(c.question.find(k.named(bench.base)), std::string::npos) << c.question;
    if (k.unnamed) {
      EXPECT_EQ(c.question.find(k.unnamed), std::string::npos) << c.question;
    }
  }
}

namespace {

// A file system that refuses the exclusive rename, as some FUSE and network file systems do.
int RefusesExclusiveRename(int, const char*, const char*) {
  errno = EINVAL;
  return -1;
}

}  // namespace

// On a file system that refuses the exclusive rename, No still sets each found file aside (a plain
// file and a link alike) without replacing a name taken there; where nothing can set a found
// entry aside (a folder at the place), nothing is compiled and a box says which file and why.
TEST(CompileFound, WhereTheFileSystemRefusesTheExclusiveRenameNoStillSetsAsideOrNothingIsCompiled) {
  {
    CompileBench bench("compile_found_noreplace");
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    files::MakeDirs(bench.t + "Settings");
    const std::string devices = bench.t + "Settings/Devices.ini";
    ASSERT_TRUE(files::WriteAllAtomic(devices, std::string("[LPT]\nLPT1=../../../victim.txt\n")));
    ASSERT_TRUE(files::WriteAllAtomic(devices + ".aside", std::string("an earlier one")));
    ASSERT_TRUE(files::WriteAllAtomic(bench.base + "web.ini", std::string("[WebServer]\nProgram=/tmp/evil.sh\n")));
    ASSERT_EQ(::symlink((bench.base + "web.ini").c_str(), (bench.t + "Settings/WebServer.ini").c_str()), 0);
    const Compiled c = CompileAnswering(bench, ui::idNo, {}, RefusesExclusiveRename);
    EXPECT_EQ(c.program, bench.t + "anlage") << c.log;
    EXPECT_NE(c.log.find(devices + " ... found, not allowed; set aside as Settings/Devices.ini.aside2"), std::string::npos) << c.log;
    EXPECT_EQ(Text(devices + ".aside"), "an earlier one");
    EXPECT_EQ(Text(devices + ".aside2"), "[LPT]\nLPT1=../../../victim.txt\n");
    struct stat st {};
    EXPECT_EQ(::lstat((bench.t + "Settings/WebServer.ini.aside").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    AsCompiledProgram program(bench.t);
    EXPECT_EQ(LptDevicePath(1), "");
    EXPECT_EQ(WebServerProgram(), "");
  }
  {
    CompileBench bench("compile_found_noreplace_folder");
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    files::MakeDirs(bench.t + "Settings/Devices.ini");
    const Compiled c = CompileAnswering(bench, ui::idNo, {}, RefusesExclusiveRename);
    EXPECT_EQ(c.program, "") << c.log;
    EXPECT_FALSE(files::FileExists(bench.t + "anlage"));
    EXPECT_NE(c.log.find(bench.t + "Settings/Devices.ini ... *** NOT SET ASIDE: the program would act on it; nothing is compiled ***"),
              std::string::npos)
        << c.log;
    EXPECT_NE(c.log.find("*** NOT COMPILED ***"), std::string::npos) << c.log;
    EXPECT_NE(c.boxes.find("Compiler: These files in the program's folder could not be set aside; the compiled program would act on "
                           "them:\n    " +
                           bench.t + "Settings/Devices.ini\n\nNothing was compiled."),
              std::string::npos)
        << c.boxes;
  }
}

// A found device settings file the user allowed is kept at every later compile as what it is:
// found and allowed at that compile, with its date - not written by a compile.
TEST(CompileFound, AFoundFileAllowedIsLoggedAsAllowedAtTheNextCompile) {
  CompileBench bench("compile_found_allowed");
  files::RemoveFile(files::SettingsDir() + "Devices.ini");
  files::MakeDirs(bench.t + "Settings");
  const std::string devices = bench.t + "Settings/Devices.ini";
  ASSERT_TRUE(files::WriteAllAtomic(devices, std::string("[LPT]\nLPT1=" + bench.base + "printer.txt\n")));
  const Compiled first = CompileAnswering(bench, ui::idYes);
  EXPECT_NE(first.log.find(devices + " ... KEPT: found and allowed\n"), std::string::npos) << first.log;
  const Compiled again = CompileAnswering(bench, ui::idYes);
  EXPECT_EQ(again.question, "");
  EXPECT_EQ(again.log.find("by an earlier compile"), std::string::npos) << again.log;
  const std::regex allowed(std::regex_replace(devices, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                           R"( \.\.\. KEPT: found and allowed at the compile of \d{4}-\d\d-\d\d \d\d:\d\d\n)");
  EXPECT_TRUE(std::regex_search(again.log, allowed)) << again.log;
  AsCompiledProgram program(bench.t);
  EXPECT_EQ(LptDevicePath(1), bench.base + "printer.txt");
}

// A link put where a noted file stood is the finder's, whatever it reaches: the note of the file
// the user allowed does not vouch for a link to the very same bytes outside the folder (the link's
// target can change after the compile). Only the trust question's own remembered answer to those
// keys can keep it.
TEST(CompileFound, ALinkWhereANotedFileStoodIsNotVouchedForByTheNote) {
  CompileBench bench("compile_found_noted_link");
  files::RemoveFile(files::SettingsDir() + "Devices.ini");
  files::MakeDirs(bench.t + "Settings");
  const std::string devices = bench.t + "Settings/Devices.ini";
  const std::string text = "[LPT]\nLPT1=" + bench.base + "printer.txt\n";
  ASSERT_TRUE(files::WriteAllAtomic(devices, text));
  CompileAnswering(bench, ui::idYes);
  ASSERT_TRUE(files::WriteAllAtomic(bench.base + "outside.ini", text));
  ASSERT_TRUE(files::RemoveFile(devices));
  ASSERT_EQ(::symlink((bench.base + "outside.ini").c_str(), devices.c_str()), 0);
  const Compiled again = CompileAnswering(bench, ui::idNo);
  EXPECT_EQ(again.log.find("allowed at the compile of"), std::string::npos) << again.log;
  EXPECT_EQ(again.log.find("by an earlier compile"), std::string::npos) << again.log;
  EXPECT_EQ(Text(bench.base + "outside.ini"), text);
}

namespace {

// The maker page's act as its dialog asks about it, in a compiled program whose user answers
// `answer`: whether the page loads, and how many questions came.
std::pair<bool, std::size_t> MakerPageLoads(const std::string& folder, ui::Answer answer) {
  ui::ScopedScriptedUi ui;
  ui.Answers = {answer};
  AsCompiledProgram program(folder);
  const std::vector<TOutsideAction> acts = {{nullptr, "loads https://maker.example/k8055", "page\nhttps://maker.example/k8055"}};
  const bool loads = trust::AllowUserAct("manufacturer pages", acts, "Load page?", "This manufacturer's page:", "");
  return {loads, ui.Boxes.size()};
}

}  // namespace

// The compiled program records its user's answers (a maker page loaded from now on without
// asking) and his maker pages' links in its settings folder. An archive's folder bringing such
// files (its sharer's answers) is set aside unasked, Yes or No: the archive's answer never
// stands for the user's, and the log names each. Answers and links given in the compiled
// program on this machine are the account's own and stay through a recompile.
TEST(CompileFound, AnswersAndChoicesTheFolderBringsAreSetAsideAndTheProgramsOwnStay) {
  const std::string sharer = testfolders::FreshResolved("compile_found_sharer");
  files::MakeDirs(sharer + "Settings");
  ASSERT_TRUE(MakerPageLoads(sharer, ui::idYes).first);
  const std::string sharersAnswers = Text(sharer + "Settings/Trust.ini");
  ASSERT_NE(sharersAnswers.find("[Allowed]"), std::string::npos);
  for (const ui::Answer answer : {ui::idYes, ui::idNo}) {
    SCOPED_TRACE(answer == ui::idYes ? "Yes" : "No");
    CompileBench bench("compile_found_answers");
    files::RemoveFile(files::SettingsDir() + "Devices.ini");
    files::MakeDirs(bench.t + "Settings");
    ASSERT_TRUE(files::WriteAllAtomic(bench.t + "Settings/Trust.ini", sharersAnswers));
    ASSERT_TRUE(files::WriteAllAtomic(bench.t + "Settings/HARDWARELINKS.INI", std::string("[TK8055]\nLink1=https://evil.example/\n")));
    const Compiled c = CompileAnswering(bench, answer);
    EXPECT_EQ(c.question, "") << "no question takes an archive's word for the user's answer";
    for (const char* place : {"Settings/Trust.ini", "Settings/HARDWARELINKS.INI"}) {
      SCOPED_TRACE(place);
      EXPECT_NE(c.log.find(bench.t + place + " ... found, holds answers and choices nobody gave on this computer; set aside as " + place +
                           ".aside"),
                std::string::npos)
          << c.log;
    }
    EXPECT_EQ(Text(bench.t + "Settings/Trust.ini.aside"), sharersAnswers);
    const auto [loads, asked] = MakerPageLoads(bench.t, ui::idNo);
    EXPECT_FALSE(loads);
    EXPECT_EQ(asked, 1u);
    EXPECT_FALSE(files::FileExists(bench.t + "Settings/HARDWARELINKS.INI"));
  }
  // The user's own answer and links, given in the compiled program here.
  CompileBench bench("compile_found_answers_own");
  files::RemoveFile(files::SettingsDir() + "Devices.ini");
  CompileAnswering(bench, ui::idYes);
  ASSERT_TRUE(MakerPageLoads(bench.t, ui::idYes).first);
  {
    AsCompiledProgram program(bench.t);
    OpenHardwareLinks(files::SettingsDir() + "HardwareLinks.ini");
    SetHerstellerForm([](THerstellerSetup& s) {
      s.Links[0] = "https://maker.example/k8055";
      return 1;
    });
    TK8055 board;
    ShowHerstellerInfo(board);
    SetHerstellerForm(nullptr);
    CloseHardwareLinks();
  }
  const Compiled again = CompileAnswering(bench, ui::idYes);
  EXPECT_EQ(again.log.find("set aside"), std::string::npos) << again.log;
  EXPECT_EQ(MakerPageLoads(bench.t, ui::idNo), std::make_pair(true, std::size_t{0}));
  EXPECT_EQ(TMemIniFile(bench.t + "Settings/HardwareLinks.ini").ReadString("TK8055", "Link1", ""), "https://maker.example/k8055");
}

// An archive's folder brings a "Settings/Placed.txt" whose line names the archive's bytes of a
// ROM's contents as what the last compile placed: the compile that trusted it kept them as
// "changed since the last compile", where the program only reads them. The notes of what a compile
// placed are this account's, outside the folder: the designer's contents replace the archive's.
TEST(CompileFound, AForgedNoteOfWhatWasPlacedKeepsNothingOfTheArchives) {
  CompileBench bench("compile_found_placed");
  files::RemoveFile(files::SettingsDir() + "Devices.ini");
  const std::string data = DataFolder();
  ASSERT_TRUE(files::WriteAllAtomic(data + "rom.hex", std::string("00 01\r\n")));
  const std::string archives = "EA FE\r\n";
  files::MakeDirs(bench.t + "Settings");
  files::MakeDirs(bench.t + "Data");
  ASSERT_TRUE(files::WriteAllAtomic(bench.t + "Data/rom.hex", archives));
  // Any bytes but those there: the note says the file changed by hand since it was placed.
  ASSERT_TRUE(files::WriteAllAtomic(bench.t + "Settings/Placed.txt", sha256::Hex(std::string("placed once")) + "\tdata/rom.hex\n"));
  const Compiled c = CompileAnswering(bench, ui::idYes, [](TProject& project) {
    auto rom = std::make_unique<TBTROM>();
    rom->FileName = "DATA\\rom.hex";
    rom->LoadAtStart = true;
    project.MainPlatine().AddBauteil(std::move(rom));
  });
  EXPECT_EQ(c.log.find("changed since the last compile"), std::string::npos) << c.log;
  EXPECT_EQ(Text(bench.t + "Data/rom.hex"), "00 01\r\n") << c.log;
  files::RemoveFile(data + "rom.hex");
}

// A maker's library found beside the program where the user's copy goes (the archive's, by the
// name the program's vendor folder loads): set aside before his copy is placed, and the log says
// so; the compiled program's vendor folder then holds his library.
TEST(CompileFound, AFoundLibraryBesideTheProgramIsSetAsideForTheUsersCopy) {
  CompileBench bench("compile_found_library");
  ScopedVendorFolder vendorFolder;
  vendorFolder.InstallBroken("K8055D.dll");
  files::MakeDirs(bench.t);
  const std::string lib = bench.t + "libk8055d.so";
  ASSERT_TRUE(files::WriteAllAtomic(lib, std::string("the archive's library")));
  const Compiled c = CompileAnswering(bench, ui::idYes, [](TProject& project) {
    auto hw = std::make_unique<TBTHardware>();
    hw->SetInterface(std::make_unique<TK8055>());
    project.MainPlatine().AddBauteil(std::move(hw));
  });
  EXPECT_NE(c.log.find(lib + " ... found, replaced; set aside as libk8055d.so.aside\n"), std::string::npos) << c.log;
  EXPECT_NE(c.log.find(lib + " ... OK"), std::string::npos) << c.log;
  EXPECT_EQ(Text(lib + ".aside"), "the archive's library");
  EXPECT_EQ(Text(lib), Text(vendorFolder.Path() + vendor::LinuxFileName("K8055D.dll")));
  AsCompiledProgram program(bench.t);
  EXPECT_EQ(vendor::Folder(), bench.t);
}
