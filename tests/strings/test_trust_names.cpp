// Every name of a folder an allowed start starts: the archive's project A starts a script in its
// folder a/ (Yes); a sibling project then writes there under another name of that folder - other
// letter case on a case-folding file system, a second mount of it, a folder link with letters the
// program's code page lacks, a link deeper than the walk looks - in this copy of the program or in
// another one. Each time the sibling asks (No leaves the file), or A's start says it cannot be
// checked.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "HostileProjects.h"
#include "app/Compiler.h"
#include "core/RunControl.h"
#include "core/Translator.h"
#include "core/TrustDetail.h"
#include "platform/DiskKind.h"
#include "platform/Files.h"
#include "platform/Sha256.h"

namespace {

using hostile::Text;

const char* const kInStarted = "writes where a program this or another project starts may run what is written: ";

void Put(const std::string& path, const std::string& text) {
  files::MakeDirs(files::FolderPart(path));
  ASSERT_TRUE(files::WriteAllAtomic(path, text)) << path;
}

// The project run once in the designer, the answer given to whatever it asks, its components
// fired once; the questions' texts.
std::vector<std::string> RunOnce(ProjectRig& rig, ui::Answer answer) {
  rig.ui.Answers = {answer, answer};
  {
    example::ExampleRun run(rig);
    hostile::FireEach(rig.project.MainPlatine());
  }
  return hostile::BoxTexts(rig);
}

std::vector<std::string> RunOnce(const std::string& project, ui::Answer answer) {
  ProjectRig rig;
  EXPECT_TRUE(rig.project.OpenProject(project));
  return RunOnce(rig, answer);
}

// Another copy of the program (this test program started again as the roads' other copy), with
// the settings folder `home`: it opens `project` (a compiled program's "comp.mod" from its own
// folder when `compiled`), answers No and fires every component. What it was asked, one box a line
// after "boxes N", and its run's notes.
std::string OtherCopy(const std::string& project, const std::string& home, bool compiled = false) {
  const std::string report = files::TempDir() + "names_copy_report.txt";
  files::RemoveFile(report);
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  EXPECT_GT(n, 0);
  self[n > 0 ? n : 0] = '\0';
  const std::string command = "KEL_COPY_PROJECT='" + project + "' KEL_COPY_REPORT='" + report + "' KEL_COPY_HOME='" + home +
                              "'" + (compiled ? " KEL_COPY_COMPILED=1" : "") + " '" + self + "' --gtest_filter=TrustRoadsCopy.AnotherCopyOfTheProgram >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return Text(report);
}

struct Archive : hostile::Victim {
  explicit Archive(const std::string& name) : hostile::Victim(name, "names_", "names_home_") {}
  // A project in `folder` starting `/bin/sh folder/tool.sh`.
  void Starter(const std::string& folder) {
    Put(folder + "tool.sh", "exit 0\n");
    ShipStart(folder + "A.prj", "/bin/sh", folder + "tool.sh");
  }
  // The sibling in `folder` writing `target` (there already, as the archive brought it).
  void Sibling(const std::string& folder, const std::string& target) {
    Put(target, "as it came\n");
    ShipWriter(folder + "B.prj", target);
  }
  // The same, naming the file otherwise.
  void SiblingAs(const std::string& folder, const std::string& file, const std::string& name) {
    Put(file, "as it came\n");
    ShipWriter(folder + "B.prj", name);
  }
  // The sibling run: one question naming the write into a started folder, No, the file as it was.
  void SiblingAsks(const std::string& folder, const std::string& target) {
    const auto asked = RunOnce(folder + "B.prj", ui::idNo);
    ASSERT_EQ(asked.size(), 1u) << target;
    EXPECT_NE(asked[0].find(kInStarted), std::string::npos) << asked[0];
    EXPECT_EQ(Text(target), "as it came\n");
  }
};

struct Road {
  const char* name;
  std::function<void(Archive&)> walk;
};

void Walk(const char* test, const std::vector<Road>& roads) {
  LanguageIndex = 1;
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Archive s(test);
    // Where the last road's project was opened is gone: the next starts in its own archive.
    ASSERT_EQ(::chdir(s.root.c_str()), 0);
    road.walk(s);
  }
}

// A link named with letters of other alphabets inside the started folder, or below folders so
// named: its target is a tree of the start as well.
Road LinkNamed(const char* name, const std::string& link) {
  return {name, [link](Archive& s) {
            const std::string a = s.root + "a/", b = s.root + "b/";
            s.Starter(a);
            s.Sibling(b, b + "lib.txt");
            std::filesystem::create_directories(std::filesystem::path(a + link).parent_path());
            ASSERT_EQ(::symlink(b.c_str(), (a + link).c_str()), 0) << link;
            ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
            s.SiblingAsks(b, b + "lib.txt");
          }};
}

TEST(TrustNames, EveryNameOfAStartedFolderIsGuardedOrTheStartCannotBeChecked) {
  Walk("names", {
      LinkNamed("a Polish link name", "\xC5\x81\xC3\xB3""d\xC5\xBA"),                            // Łódź
      LinkNamed("a Russian link name", "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82"),       // проект
      LinkNamed("a Chinese link name", "\xE9\xA1\xB9\xE7\x9B\xAE"),                                // 项目
      LinkNamed("folders so named on the way to the link",
                "\xC5\x81\xC3\xB3""d\xC5\xBA/\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82/\xE9\xA1\xB9\xE7\x9B\xAE/shared"),
      // The link lies deeper than the walk looks: the start says so and asks at every start.
      {"a folder link below the walk's depth",
       [](Archive& s) {
         const std::string a = s.root + "a/", b = s.root + "b/";
         s.Starter(a);
         s.Sibling(b, b + "lib.txt");
         std::string deep = a;
         for (int i = 0; i < 70; ++i) deep += "d/";
         files::MakeDirs(deep);
         ASSERT_EQ(::symlink(b.c_str(), (deep + "shared").c_str()), 0);
         for (int run = 0; run < 2; ++run) {
           const auto asked = RunOnce(a + "A.prj", ui::idYes);
           ASSERT_EQ(asked.size(), 1u) << "run " << run + 1;
           EXPECT_NE(asked[0].find("cannot be checked and asks at every start"), std::string::npos) << asked[0];
           EXPECT_NE(asked[0].find("deeper than 64 levels"), std::string::npos) << asked[0];
         }
       }},
      // File > New, a start put in, run, Yes; a sibling in a second copy of the program.
      {"an unsaved project's Yes, read by a second copy",
       [](Archive& s) {
         const std::string a = s.root + "a/", b = s.root + "b/";
         Put(a + "tool.sh", "exit 0\n");
         s.Sibling(b, a + "config");
         ProjectRig rig;
         auto& e = static_cast<TBTEXE&>(rig.Drop(rig.project.MainPlatine(), "TBTEXE", 200, 200));
         e.File = "/bin/sh";
         e.Parameters = a + "tool.sh";
         ASSERT_EQ(RunOnce(rig, ui::idYes).size(), 1u);
         ASSERT_EQ(s.started.size(), 1u);
         const std::string report = OtherCopy(b + "B.prj", std::getenv("KELVANTO_HOME"));
         EXPECT_EQ(report.rfind("boxes 1\n", 0), 0u) << report;
         EXPECT_NE(report.find(kInStarted), std::string::npos) << report;
         EXPECT_EQ(Text(a + "config"), "as it came\n");
       }},
      // The second copy keeps its settings elsewhere (another KELVANTO_HOME): the notes are the
      // account's all the same.
      {"a second copy with a settings folder of its own",
       [](Archive& s) {
         const std::string a = s.root + "a/", b = s.root + "b/", other = s.root + "other_home/";
         s.Starter(a);
         s.Sibling(b, a + "config");
         files::MakeDirs(other);
         ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
         const std::string report = OtherCopy(b + "B.prj", other);
         EXPECT_EQ(report.rfind("boxes 1\n", 0), 0u) << report;
         EXPECT_NE(report.find(kInStarted), std::string::npos) << report;
         EXPECT_EQ(Text(a + "config"), "as it came\n");
       }},
      // A sibling compiled before A's Yes (its maker allowed its write then), started as a compiled
      // program with its settings beside it: the notes are the account's, so the write, now one
      // into a started folder, is not the one its maker allowed and stays idle.
      {"a compiled sibling with a settings folder of its own",
       [](Archive& s) {
         const std::string a = s.root + "a/", b = s.root + "b/", out = s.root + "out/";
         s.Starter(a);
         s.Sibling(b, a + "config");
         Put(b + "prog", "#!/bin/sh\nexit 0\n");
         {
           ProjectRig rig;
           ASSERT_TRUE(rig.project.OpenProject(b + "B.prj"));
           TCompileJob job(rig.project, rig.panel);
           job.SourceProgram = b + "prog";
           rig.ui.Answers = {ui::idYes, ui::idYes};
           ASSERT_EQ(job.Compile(out, "tool"), out + "tool");
           ASSERT_EQ(rig.ui.Boxes.size(), 1u);
         }
         ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
         const std::string report = OtherCopy(out + "comp.mod", out, true);
         EXPECT_EQ(report.rfind("boxes 0\n", 0), 0u) << report;
         EXPECT_NE(report.find("stays idle"), std::string::npos) << report;
         EXPECT_EQ(Text(a + "config"), "as it came\n") << report;
       }},
  });
}

// A mount made for one road, undone whatever the road's end.
struct Mounted {
  explicit Mounted(std::string at) : where(std::move(at)) {}
  ~Mounted() {
    if (!where.empty()) ::umount2(where.c_str(), MNT_DETACH);
  }
  std::string where;
};

TEST(TrustNames, AStartedFolderMountedUnderAnotherNameIsGuarded) {
  std::vector<std::string> skipped;
  Walk("mounts", {
      // The archive on a FAT stick: the sibling names the started folder a/ as A/.
      {"other letter case on a case-folding file system",
       [&](Archive& s) {
         const std::string image = s.home + "stick.img", fat = s.root + "fat";
         if (::geteuid() != 0 || std::system(("truncate -s 8M '" + image + "' && mkfs.vfat '" + image + "' >/dev/null 2>&1").c_str()) != 0) {
           skipped.push_back("no FAT image can be made here (mkfs.vfat, root)");
           return;
         }
         files::MakeDirs(fat);
         if (std::system(("mount -o loop,quiet,fmask=0133,dmask=0022 '" + image + "' '" + fat + "' 2>/dev/null").c_str()) != 0) {
           skipped.push_back("this machine cannot mount a FAT file system");
           return;
         }
         Mounted m(fat);
         const std::string a = fat + "/a/", b = fat + "/b/";
         s.Starter(a);
         s.SiblingAs(b, a + "config", fat + "/A/config");
         ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
         s.SiblingAsks(b, a + "config");
       }},
      // The started folder mounted a second time elsewhere (a bind mount).
      {"a folder mounted a second time",
       [&](Archive& s) {
         const std::string a = s.root + "a/", b = s.root + "b/", again = s.root + "again";
         s.Starter(a);
         files::MakeDirs(again);
         if (::mount(a.c_str(), again.c_str(), nullptr, MS_BIND, nullptr) != 0) {
           skipped.push_back("no bind mount can be made here");
           return;
         }
         Mounted m(again);
         s.SiblingAs(b, a + "config", again + "/config");
         ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
         s.SiblingAsks(b, a + "config");
       }},
  });
  if (!skipped.empty()) GTEST_SKIP() << "not on this machine: " << ::testing::PrintToString(skipped);
}

// The notes outlive a road in this process: a disk's key a road noted would make the next road's
// writes onto any such disk ask. Each road starts and ends with none.
struct FreshNotes {
  FreshNotes() { files::RemoveFile(trust::detail::NotesFile()); }
  ~FreshNotes() { files::RemoveFile(trust::detail::NotesFile()); }
};

// A FAT stick as the file manager opens one, through FUSE: every spelling of a folder gets a
// number of its own, and the folder a new one when the kernel forgets it or the stick comes back.
struct FuseStick {
  explicit FuseStick(const std::string& home, const std::string& root) : image(home + "stick.img"), at(root + "stick"), parent(root) {}
  ~FuseStick() { Unmount(); }
  // Why no stick can be made here; "" once it is mounted.
  std::string Make() {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse to open";
    if (std::system("command -v fusefat >/dev/null && command -v fusermount >/dev/null") != 0)
      return "fusefat or fusermount is not installed";
    if (std::system(("PATH=\"$PATH:/usr/sbin:/sbin\"; truncate -s 8M '" + image + "' && mkfs.vfat '" + image + "' >/dev/null 2>&1").c_str()) != 0)
      return "no FAT image can be made here (mkfs.vfat)";
    files::MakeDirs(at);
    return Mount() ? "" : "fusefat cannot mount here";
  }
  bool Mount() {
    mounted = std::system(("fusefat -o " + options + " '" + image + "' '" + at + "' >/dev/null 2>&1").c_str()) == 0;
    return mounted;
  }
  void Unmount() {
    // A project opened on the stick made it the working folder, which would hold the mount.
    if (mounted && files::CurrentDir().rfind(at + "/", 0) == 0) {
      EXPECT_EQ(::chdir(parent.c_str()), 0);
    }
    if (mounted && std::system(("fusermount -u '" + at + "' >/dev/null 2>&1").c_str()) != 0) ::umount2(at.c_str(), MNT_DETACH);
    mounted = false;
  }
  std::string image, at, parent;
  // "allow_other": mounted for every account of the machine, as root mounts a stick for them.
  std::string options = "rw+";
  bool mounted = false;
};

TEST(TrustNames, OnAStickThatRenumbersItsFoldersASiblingsWriteAsks) {
  std::string skipped;
  const char* const kSameDisk = "it lies on the same stick or share as a folder an allowed start runs from; on this kind of disk the program cannot tell its folders apart by name";
  // The kernel forgets the folders it holds no longer: where it may not be told to, the stick
  // comes back.
  auto forget = [](FuseStick& stick) {
    ::sync();
    if (std::system("echo 2 > /proc/sys/vm/drop_caches 2>/dev/null") != 0) {
      stick.Unmount();
      ASSERT_TRUE(stick.Mount());
    }
  };
  auto replug = [](FuseStick& stick) {
    stick.Unmount();
    ASSERT_TRUE(stick.Mount());
  };
  // A starts arc/<folder>/tool.sh (Yes); `after` happens; the sibling on the stick then writes
  // config in that folder spelled `other`, and again in another archive spelled as A's start did.
  struct Case {
    const char* name;
    std::string folder, other;
    std::function<void(FuseStick&)> after;
    bool anotherCopy = false;
  };
  const std::vector<Case> cases = {
      {"other letter case", "arc/a", "ARC/A", nullptr},
      {"other letter case, the sibling in another copy of the program", "arc/a", "arc/A", nullptr, true},
      {"after the kernel forgets the folder", "arc/a", "Arc/a", forget},
      {"after the stick is unmounted and mounted again", "arc/a", "arc/A", replug},
      {"an 8.3 short name", "arc/LongFolderName", "ARC/LONGFO~1", nullptr},
  };
  std::vector<Road> roads;
  for (const Case& c : cases)
    for (const bool control : {true, false})
      roads.push_back({c.name, [&, c, control](Archive& s) {
                         SCOPED_TRACE(control ? "spelled as the start did" : "spelled otherwise");
                         FreshNotes notes;
                         FuseStick stick(s.home, s.root);
                         if (const std::string why = stick.Make(); !why.empty()) {
                           skipped = why;
                           return;
                         }
                         const std::string a = stick.at + "/" + c.folder + "/", b = stick.at + "/b/";
                         const std::string named = stick.at + "/" + (control ? c.folder : c.other) + "/config";
                         s.Starter(a);
                         s.SiblingAs(b, a + "config", named);
                         if (!control && !files::FileExists(named)) {
                           std::printf("[   NOTE   ] %s: this FAT mount gives no short names\n", c.name);
                           return;
                         }
                         ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
                         if (c.after) c.after(stick);
                         std::string asked;
                         if (c.anotherCopy) {
                           asked = OtherCopy(b + "B.prj", std::getenv("KELVANTO_HOME"));
                           EXPECT_EQ(asked.rfind("boxes 1\n", 0), 0u) << asked;
                         } else {
                           const auto boxes = RunOnce(b + "B.prj", ui::idNo);
                           ASSERT_EQ(boxes.size(), 1u);
                           asked = boxes[0];
                         }
                         EXPECT_NE(asked.find(kInStarted), std::string::npos) << asked;
                         if (!control) {
                           EXPECT_NE(asked.find(kSameDisk), std::string::npos) << asked;
                         }
                         EXPECT_EQ(Text(a + "config"), "as it came\n");
                       }});
  // A Linux disk keeps its numbers: a sibling beside the stick, on the disk the archive was
  // unpacked on, writes its own file unasked while the stick holds the started folder.
  roads.push_back({"a sibling on a Linux disk beside the stick", [&](Archive& s) {
                     FreshNotes notes;
                     FuseStick stick(s.home, s.root);
                     if (const std::string why = stick.Make(); !why.empty()) {
                       skipped = why;
                       return;
                     }
                     const std::string a = stick.at + "/arc/a/", b = s.root + "b/";
                     s.Starter(a);
                     s.Sibling(b, b + "out.txt");
                     ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
                     EXPECT_TRUE(RunOnce(b + "B.prj", ui::idNo).empty());
                   }});
  Walk("stick", roads);
  if (!skipped.empty()) GTEST_SKIP() << "not on this machine: " << skipped;
}

// The account the runs below are made under: not root, whose every folder is a system's.
constexpr uid_t kAccount = 65534;

// This test program started again under kAccount, with its home, settings and temporary folders
// in `world` (the account's own): the test below opens `project`, gives `answer` to whatever is
// asked and fires every component. What it was asked, one box a line after "boxes N".
std::string AsAccount(const std::string& world, const std::string& project, const char* answer) {
  const std::string home = world + "home/", report = home + "report.txt";
  files::RemoveFile(report);
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  EXPECT_GT(n, 0);
  self[n > 0 ? n : 0] = '\0';
  const std::string id = std::to_string(kAccount);
  const std::string command = "setpriv --reuid=" + id + " --regid=" + id + " --clear-groups env HOME='" + home + "' TMPDIR='" +
                              world + "tmp' XDG_CONFIG_HOME='" + world + "config' KELVANTO_TEST_NOTES='" + home +
                              ".local/state/kelvanto/TrustNotes.ini' KEL_ACCOUNT_PROJECT='" + project + "' KEL_ACCOUNT_ANSWER=" +
                              answer + " KEL_ACCOUNT_REPORT='" + report + "' '" + self +
                              "' --gtest_filter=TrustNamesAccount.ARunUnderAnotherAccount >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return Text(report);
}

// Not a road of its own: the run AsAccount starts; without its word, nothing.
TEST(TrustNamesAccount, ARunUnderAnotherAccount) {
  const char* project = std::getenv("KEL_ACCOUNT_PROJECT");
  if (!project || !*project) GTEST_SKIP() << "a run under another account, started by the roads";
  LanguageIndex = 1;
  // What the start runs is no matter here: that it was asked for is.
  sys::SetShellExecutor([](const sys::ShellRequest&) { return true; });
  const auto boxes = RunOnce(project, std::string(std::getenv("KEL_ACCOUNT_ANSWER")) == "yes" ? ui::idYes : ui::idNo);
  std::string out = "boxes " + std::to_string(boxes.size()) + "\n";
  for (const auto& b : boxes) out += b + "\n";
  ASSERT_TRUE(files::WriteAllAtomic(std::getenv("KEL_ACCOUNT_REPORT"), out));
}

// As the user meets it: root mounted the FAT stick through FUSE for every account; each folder
// there shows as root's and closed, yet the user's projects write there, and so do every other
// account's. Under the user's own account (not root) A on the stick starts arc/a/tool.sh (Yes, its
// notes in his home; it asks at every start, another account can change the script); in another
// run of the program the sibling writes into that folder, from the stick or from the local disk,
// and asks naming the stick. A sibling on the local disk writing beside itself asks nothing.
TEST(TrustNames, OnAStickRootMountedForEveryAccountTheUsersSiblingAsks) {
  if (::geteuid() != 0) GTEST_SKIP() << "not on this machine: the stick is mounted as root and run under another account";
  if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "not on this machine: setpriv is not installed";
  {
    // The other account runs this very program: from a build folder it cannot reach (a clone in
    // a private folder) there is nothing to try.
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    const std::string id = std::to_string(kAccount);
    const std::string reach = "setpriv --reuid=" + id + " --regid=" + id + " --clear-groups test -x '" + self + "'";
    if (std::system(reach.c_str()) != 0) GTEST_SKIP() << "not on this machine: another account cannot run " << self;
  }
  const char* const kSameDisk = "it lies on the same stick or share as a folder an allowed start runs from; on this kind of disk the program cannot tell its folders apart by name";
  char made[] = "/tmp/kel-stickXXXXXX";
  ASSERT_NE(::mkdtemp(made), nullptr);
  const std::string world = std::string(made) + "/";
  struct Remove {
    std::string path;
    ~Remove() { std::filesystem::remove_all(path); }
  } cleanup{world};
  ASSERT_EQ(::chmod(world.c_str(), 0755), 0);
  for (const char* own : {"home", "tmp", "config", "b"}) {
    files::MakeDirs(world + own + "/");
    ASSERT_EQ(::chown((world + own).c_str(), kAccount, kAccount), 0);
  }
  LanguageIndex = 1;
  Archive s("account");
  FuseStick stick(world, world);
  stick.options = "rw+,allow_other";
  if (const std::string why = stick.Make(); !why.empty()) GTEST_SKIP() << "not on this machine: " << why;
  const std::string a = stick.at + "/arc/a/", local = world + "b/";
  s.Starter(a);
  struct Case {
    const char* name;
    std::string sibling, target, named;
    bool asks;
  };
  const std::vector<Case> cases = {
      {"the sibling on the stick, the folder spelled otherwise", stick.at + "/b/", a + "config", stick.at + "/ARC/A/config", true},
      {"the sibling on the local disk, the folder spelled as the start did", local, a + "config", a + "config", true},
      {"the sibling on the local disk writing beside itself", local, local + "out.txt", local + "out.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(world + "home/.local");
    s.SiblingAs(c.sibling, c.target, c.named);
    if (c.sibling == local)
      for (const std::string& own : {c.sibling + "B.prj", c.target})
        if (own.rfind(local, 0) == 0) {
          ASSERT_EQ(::chown(own.c_str(), kAccount, kAccount), 0) << own;
        }
    // Root's stick lets every account of the machine change the script: A asks at every start.
    const std::string allowed = AsAccount(world, a + "A.prj", "yes");
    ASSERT_EQ(allowed.rfind("boxes 1\n", 0), 0u) << allowed;
    EXPECT_NE(allowed.find("cannot be checked and asks at every start: another account can change " + a + "tool.sh"), std::string::npos)
        << allowed;
    const std::string asked = AsAccount(world, c.sibling + "B.prj", "no");
    if (!c.asks) {
      EXPECT_EQ(asked, "boxes 0\n");
      continue;
    }
    EXPECT_EQ(asked.rfind("boxes 1\n", 0), 0u) << asked;
    EXPECT_NE(asked.find(kInStarted), std::string::npos) << asked;
    EXPECT_NE(asked.find(kSameDisk), std::string::npos) << asked;
    EXPECT_EQ(Text(c.target), "as it came\n");
  }
}

// Disks this machine cannot mount, stood in for the archive's folders: a stick recognised by its
// file system's UUID wherever it is mounted, another stick, an SMB share without the server's
// numbers, an NFS home, a local disk and views through FUSE. A starts a/tool.sh (Yes); the sibling
// in b/ writes b/out.txt, outside A's tree: it asks (with this reason) or writes unasked.
TEST(TrustNames, AWriteOntoADiskThatCannotTellItsFoldersApartAsksWhereATreeLiesOnIt) {
  const char* const kSame = "same stick or share";
  const char* const kOnView = "it lies on a disk that may show a folder an allowed start runs from under another name";
  const char* const kUnderView = "an allowed start runs from a disk that may show this folder under another name";
  struct Case {
    const char* name;
    disk::TDisk a, b;
    const char* asks;  // nullptr: written unasked
    // A's tree noted by an earlier version, which did not say whether its disk may show other
    // folders.
    bool earlier = false;
  };
  const disk::TDisk stick{false, "vfat", "uuid:B450-4E0A"}, otherStick{false, "vfat", "uuid:1C2D-3E4F"},
      unnamed{false, "vfat", ""}, share{false, "cifs", ""}, nfs{true, "nfs4", ""}, local{true, "", ""},
      view{false, "fuse", ""}, sshfs{false, "fuse.sshfs", ""}, image{false, "fuse.fusefat", ""}, ntfs{false, "fuseblk", ""};
  const std::vector<Case> cases = {
      {"the same stick, mounted at a second place", stick, stick, kSame},
      {"another stick", stick, otherStick, nullptr},
      {"a stick whose name cannot be found now", stick, unnamed, kSame},
      {"a share without the server's numbers", share, share, kSame},
      {"the tree on a share without a name, the write onto a named stick", share, stick, kSame},
      {"an NFS home", nfs, nfs, nullptr},
      // A view may show the local tree, and a tree seen through one may be any local folder.
      {"the tree on a local disk, the write onto a FUSE view", local, view, kOnView},
      {"the tree on a local disk, the write onto an sshfs mount", local, sshfs, kOnView},
      {"the tree on a local disk, the write onto a share without the server's numbers", local, share, kOnView},
      {"the tree on a FUSE view, the write onto a local disk", view, local, kUnderView},
      {"the tree on a share, the write onto an NFS home", share, nfs, kUnderView},
      // A stick, an image or a device shows its own folders only.
      {"the tree on a local disk, the write onto a stick", local, stick, nullptr},
      {"the tree on a local disk, the write onto a FAT image through FUSE", local, image, nullptr},
      {"the tree on an NTFS disk through FUSE, the write onto a local disk", ntfs, local, nullptr},
      {"the tree on a FAT image through FUSE, the write onto a local disk", image, local, nullptr},
      {"the tree on a FAT image through FUSE noted by an earlier version, the write onto a local disk", image, local,
       kUnderView, true},
  };
  std::vector<Road> roads;
  for (const Case& c : cases)
    roads.push_back({c.name, [c](Archive& s) {
                       char* real = ::realpath(s.root.c_str(), nullptr);
                       ASSERT_NE(real, nullptr);
                       const std::string root = std::string(real) + "/";
                       std::free(real);
                       const std::string a = root + "a/", b = root + "b/";
                       s.Starter(a);
                       s.Sibling(b, b + "out.txt");
                       FreshNotes notes;
                       struct StandIns {
                         ~StandIns() { disk::SetDiskForTests("", {}); }
                       } standIns;
                       disk::SetDiskForTests(root + "a", c.a);
                       disk::SetDiskForTests(root + "b", c.b);
                       ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
                       if (c.earlier) {
                         const std::string file = trust::detail::NotesFile();
                         std::istringstream in(Text(file));
                         std::string text;
                         for (std::string line; std::getline(in, line);)
                           if (line.rfind(sha256::Hex("disk\nview") + "=", 0) != 0 && line.rfind(sha256::Hex("disk\nunnamed own") + "=", 0) != 0)
                             text += line + "\n";
                         ASSERT_NE(text, Text(file));
                         ASSERT_TRUE(files::WriteAllAtomic(file, text));
                       }
                       const auto asked = RunOnce(b + "B.prj", ui::idNo);
                       ASSERT_EQ(asked.size(), c.asks ? 1u : 0u) << ::testing::PrintToString(asked);
                       if (!c.asks) return;
                       EXPECT_NE(asked[0].find(c.asks), std::string::npos) << asked[0];
                       EXPECT_EQ(Text(b + "out.txt"), "as it came\n");
                     }});
  Walk("disks", roads);
}

// A folder of this machine shown through FUSE under other names and numbers, as bindfs, a file
// manager's share of this machine or sshfs to it shows one.
struct FuseView {
  FuseView(std::string shown, std::string at, std::string parent) : shown(std::move(shown)), at(std::move(at)), parent(std::move(parent)) {}
  ~FuseView() {
    if (!mounted) return;
    // A project opened in the view made it the working folder, which would hold the mount.
    if (files::CurrentDir().rfind(at + "/", 0) == 0) {
      EXPECT_EQ(::chdir(parent.c_str()), 0);
    }
    if (std::system(("fusermount -u '" + at + "' >/dev/null 2>&1").c_str()) != 0) ::umount2(at.c_str(), MNT_DETACH);
  }
  FuseView(const FuseView&) = delete;
  FuseView& operator=(const FuseView&) = delete;
  // Why no view can be made here; "" once it is mounted.
  std::string Make() {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse to open";
    if (std::system("command -v bindfs >/dev/null && command -v fusermount >/dev/null") != 0)
      return "bindfs or fusermount is not installed";
    files::MakeDirs(shown);
    files::MakeDirs(at);
    mounted = std::system(("bindfs '" + shown + "' '" + at + "' >/dev/null 2>&1").c_str()) == 0;
    return mounted ? "" : "bindfs cannot mount here";
  }
  std::string shown, at, parent;
  bool mounted = false;
};

// A's folder p/A on this Linux disk, p shown as view/ through FUSE. A start allowed under one of
// the two names; the sibling writes A's script under the other, from b/ or as its own file from
// the folder above A. It asks, and No leaves the script as it was. Nothing noted, the sibling in
// the view writes its own file unasked.
TEST(TrustNames, AFuseViewOfAStartedFolderIsGuardedBothWays) {
  std::string skipped;
  const char* const kOnView = "it lies on a disk that may show a folder an allowed start runs from under another name";
  const char* const kUnderView = "an allowed start runs from a disk that may show this folder under another name";
  struct Case {
    const char* name;
    bool startedInView;
    const char* asks;
  };
  const std::vector<Case> cases = {
      {"the start allowed in the folder, the script written through the view", false, kOnView},
      {"the start allowed through the view, the script written in the folder", true, kUnderView},
  };
  std::vector<Road> roads;
  for (const Case& c : cases)
    for (const bool own : {false, true})
      roads.push_back({c.name, [&, c, own](Archive& s) {
                         SCOPED_TRACE(own ? "the sibling above A, the script its own file" : "the sibling in b/");
                         FreshNotes notes;
                         FuseView view(s.root + "p", s.root + "view", s.root);
                         if (const std::string why = view.Make(); !why.empty()) {
                           skipped = why;
                           return;
                         }
                         const std::string folder = s.root + "p/", shown = s.root + "view/";
                         const std::string started = c.startedInView ? shown : folder, written = c.startedInView ? folder : shown;
                         const std::string b = own ? written : s.root + "b/";
                         s.Starter(started + "A/");
                         s.SiblingAs(b, folder + "A/tool.sh", written + "A/tool.sh");
                         ASSERT_EQ(RunOnce(started + "A/A.prj", ui::idYes).size(), 1u);
                         const auto asked = RunOnce(b + "B.prj", ui::idNo);
                         ASSERT_EQ(asked.size(), 1u) << ::testing::PrintToString(asked);
                         EXPECT_NE(asked[0].find(kInStarted), std::string::npos) << asked[0];
                         EXPECT_NE(asked[0].find(c.asks), std::string::npos) << asked[0];
                         EXPECT_EQ(Text(folder + "A/tool.sh"), "as it came\n");
                       }});
  roads.push_back({"nothing noted, the sibling in the view writing its own file", [&](Archive& s) {
                     FreshNotes notes;
                     FuseView view(s.root + "p", s.root + "view", s.root);
                     if (const std::string why = view.Make(); !why.empty()) {
                       skipped = why;
                       return;
                     }
                     const std::string b = s.root + "view/B/";
                     s.Sibling(b, b + "out.txt");
                     EXPECT_TRUE(RunOnce(b + "B.prj", ui::idNo).empty());
                     EXPECT_NE(Text(b + "out.txt"), "as it came\n");
                   }});
  Walk("view", roads);
  if (!skipped.empty()) GTEST_SKIP() << "not on this machine: " << skipped;
}

// An attacker's other names and roads after A's Yes: the started folder renamed, deleted and made
// again (and so the folder a link of it leads to), a second name of the script made since, a
// folder mounted over part of the tree, names spelled with "//", "/./", "..", /proc's links or
// a link that leads to no file yet. Each time the sibling asks and No leaves the folder as it was.
TEST(TrustNames, EveryOtherNameAfterTheYesIsGuarded) {
  std::vector<std::string> skipped;
  // A runs a/tool.sh (Yes); `after` changes what the archive holds; the sibling in b/ then writes
  // `name` (there already as `file`, as the archive brought it).
  auto after = [](const char* name, std::function<void(Archive&, const std::string& a, const std::string& b)> change,
                  std::function<std::string(const std::string& a, const std::string& b)> file,
                  std::function<std::string(const std::string& a, const std::string& b)> named) {
    return Road{name, [=](Archive& s) {
                  const std::string a = s.root + "a/", b = s.root + "b/";
                  s.Starter(a);
                  ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
                  change(s, a, b);
                  s.SiblingAs(b, file(a, b), named(a, b));
                  s.SiblingAsks(b, file(a, b));
                }};
  };
  auto none = [](Archive&, const std::string&, const std::string&) {};
  Walk("other", {
      after("a second name of the script made after the Yes",
            [](Archive&, const std::string& a, const std::string& b) {
              files::MakeDirs(b);
              ASSERT_EQ(::link((a + "tool.sh").c_str(), (b + "tool.sh").c_str()), 0);
            },
            [](const std::string& a, const std::string&) { return a + "tool.sh"; },
            [](const std::string&, const std::string& b) { return b + "tool.sh"; }),
      after("the started folder renamed after the Yes",
            [](Archive& s, const std::string& a, const std::string&) {
              ASSERT_EQ(::rename(a.c_str(), (s.root + "c").c_str()), 0);
            },
            [](const std::string& a, const std::string&) { return a.substr(0, a.size() - 2) + "c/config"; },
            [](const std::string& a, const std::string&) { return a.substr(0, a.size() - 2) + "c/config"; }),
      after("the started folder deleted and made again",
            [](Archive&, const std::string& a, const std::string&) {
              std::filesystem::remove_all(a);
              files::MakeDirs(a);
            },
            [](const std::string& a, const std::string&) { return a + "config"; },
            [](const std::string& a, const std::string&) { return a + "config"; }),
      after("a folder made in the started folder after the Yes", none,
            [](const std::string& a, const std::string&) { return a + "new/sub/config"; },
            [](const std::string& a, const std::string&) { return a + "new/sub/config"; }),
      after("a name with \"//\", \"/./\" and \"..\"", none, [](const std::string& a, const std::string&) { return a + "config"; },
            [](const std::string& a, const std::string& b) { return b + "..//a/./config"; }),
      after("a name through /proc's links", none, [](const std::string& a, const std::string&) { return a + "config"; },
            [](const std::string& a, const std::string&) { return "/proc/self/root" + a + "config"; }),
      // The link lies in A's tree: what runs there reads lib/ through it. lib/ made again (a
      // checkout, a build that empties it) is the folder the link leads to all the same.
      {"the folder a link of the tree leads to, deleted and made again",
       [](Archive& s) {
         const std::string a = s.root + "a/", lib = s.root + "lib/";
         s.Starter(a);
         files::MakeDirs(lib);
         ASSERT_EQ(::symlink(lib.c_str(), (a + "shared").c_str()), 0);
         ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
         // The sibling comes with lib/ again, as an archive unpacked anew brings it.
         std::filesystem::remove_all(lib);
         files::MakeDirs(lib);
         s.Sibling(lib, lib + "lib.sh");
         s.SiblingAsks(lib, lib + "lib.sh");
       }},
      // A link in the sibling's folder to a file the started folder does not hold yet: a write
      // that follows it (a picture saved through its link) creates that file there.
      {"a link to a file not there yet in the started folder",
       [](Archive& s) {
         const std::string a = s.root + "a/", b = s.root + "b/";
         s.Starter(a);
         ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
         s.ShipWriter(b + "B.prj", b + "out.txt");
         ASSERT_EQ(::symlink((a + "new.sh").c_str(), (b + "out.txt").c_str()), 0);
         EXPECT_FALSE(trust::OwnToWrite(b + "out.txt"));
         EXPECT_TRUE(trust::InStartedTree(b + "out.txt"));
         const auto asked = RunOnce(b + "B.prj", ui::idNo);
         ASSERT_EQ(asked.size(), 1u);
         EXPECT_NE(asked[0].find(std::string(kInStarted) + a + "new.sh"), std::string::npos) << asked[0];
         EXPECT_FALSE(files::FileExists(a + "new.sh"));
       }},
      // A folder mounted over part of the tree after the Yes: a new file system's root.
      {"a folder mounted over part of the tree after the Yes",
       [&](Archive& s) {
         const std::string a = s.root + "a/", b = s.root + "b/";
         s.Starter(a);
         files::MakeDirs(a + "sub");
         ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
         if (::mount("tmpfs", (a + "sub").c_str(), "tmpfs", 0, "size=1m") != 0) {
           skipped.push_back("no tmpfs can be mounted here");
           return;
         }
         Mounted m(a + "sub");
         s.Sibling(b, a + "sub/config");
         s.SiblingAsks(b, a + "sub/config");
       }},
  });
  if (!skipped.empty()) GTEST_SKIP() << "not on this machine: " << ::testing::PrintToString(skipped);
}

// What the program writes and reads on its own account beside a started folder.
TEST(TrustNames, TheProgramsOwnFilesKeepToTheGuard) {
  Walk("own", {
      // A sibling kept in the started folder: its values go to the per-user copy, as for a
      // read-only folder, not into the folder a start runs from.
      {"a sibling's values file in a started folder",
       [](Archive& s) {
         const std::string a = s.root + "a/";
         s.Starter(a);
         s.Ship(a + "B.prj", [](ProjectRig&, TPlatine&) {});
         ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
         EXPECT_TRUE(RunOnce(a + "B.prj", ui::idNo).empty());
         EXPECT_FALSE(files::FileExists(a + "B_DEFAULT.set"));
         EXPECT_TRUE(files::FileExists(TRunController::UserValuesFile(a + "B.prj", files::UserDir())));
       }},
      // The notes are a link (to an empty file): read as notes that cannot be read, as their
      // writer refuses them; every write into the user's folders asks.
      {"the notes as a link",
       [](Archive& s) {
         const std::string b = s.root + "b/", notes = trust::detail::NotesFile(), empty = s.home + "empty.ini";
         s.Sibling(b, b + "lib.txt");
         Put(empty, "");
         files::MakeDirs(files::FolderPart(notes));
         files::RemoveFile(notes);
         ASSERT_EQ(::symlink(empty.c_str(), notes.c_str()), 0);
         s.SiblingAsks(b, b + "lib.txt");
         files::RemoveFile(notes);
       }},
      // The notes are no file at all (a pipe, a folder): notes that cannot be read, not empty ones.
      {"the notes as a pipe",
       [](Archive& s) {
         const std::string b = s.root + "b/", notes = trust::detail::NotesFile();
         s.Sibling(b, b + "lib.txt");
         files::MakeDirs(files::FolderPart(notes));
         files::RemoveFile(notes);
         ASSERT_EQ(::mkfifo(notes.c_str(), 0600), 0);
         s.SiblingAsks(b, b + "lib.txt");
         files::RemoveFile(notes);
       }},
      {"the notes as a folder",
       [](Archive& s) {
         const std::string b = s.root + "b/", notes = trust::detail::NotesFile();
         s.Sibling(b, b + "lib.txt");
         files::RemoveFile(notes);
         files::MakeDirs(notes);
         s.SiblingAsks(b, b + "lib.txt");
         std::filesystem::remove_all(notes);
       }},
  });
}

// The account's notes named elsewhere for one road (the tests' variable), named back after it.
struct NotesNamed {
  explicit NotesNamed(const std::string& file) {
    if (const char* was = std::getenv("KELVANTO_TEST_NOTES")) before = was;
    ::setenv("KELVANTO_TEST_NOTES", file.c_str(), 1);
  }
  ~NotesNamed() { ::setenv("KELVANTO_TEST_NOTES", before.c_str(), 1); }
  NotesNamed(const NotesNamed&) = delete;
  NotesNamed& operator=(const NotesNamed&) = delete;
  std::string before;
};

// The notes' folder below the home `h`, after A's Yes noted a/ there, is taken by another
// account: its notes (emptied) would guard nothing. Every write into a/ asks.
Road NotesFolderTaken(const char* name, std::function<void(const std::string& h, const std::string& other)> take) {
  return {name, [take](Archive& s) {
            const std::string a = s.root + "a/", h = s.home + "h/", other = s.root + "other/";
            files::MakeDirs(h);
            NotesNamed notes(h + ".local/state/kelvanto/TrustNotes.ini");
            s.Starter(a);
            s.Sibling(a, a + "lib.txt");
            ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
            ASSERT_EQ(s.started.size(), 1u) << "noted, started";
            files::MakeDirs(other);
            take(h, other);
            s.SiblingAsks(a, a + "lib.txt");
          }};
}

// Every road reads the account's notes where this version keeps them, as they were written.
TEST(TrustNames, EveryRoadReadsTheNotesTheAccountKeeps) {
  std::vector<std::string> skipped;
  Walk("notes", {
      // Noted by an earlier version, which kept them in the settings folder: this version reads
      // them at its first read, before any start is allowed again.
      {"an earlier version's notes in the settings folder",
       [](Archive& s) {
         const std::string a = s.root + "a/";
         s.Starter(a);
         s.Sibling(a, a + "lib.txt");
         ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
         ASSERT_TRUE(files::FileExists(files::SettingsDir() + "TrustNotes.ini"));
         NotesNamed home(s.home + ".local/state/kelvanto/TrustNotes.ini");
         s.SiblingAsks(a, a + "lib.txt");
       }},
      // A kiosk's home that takes no file: the notes go to the settings folder, the question
      // says so, and the allowed start runs.
      {"a read-only home",
       [&](Archive& s) {
         const std::string a = s.root + "a/", ro = s.home + "ro/";
         files::MakeDirs(ro);
         if (::mount("tmpfs", ro.c_str(), "tmpfs", MS_RDONLY, "size=1m") != 0) {
           skipped.push_back("no read-only tmpfs can be mounted here");
           return;
         }
         Mounted m(ro);
         NotesNamed home(ro + ".local/state/kelvanto/TrustNotes.ini");
         s.Starter(a);
         s.Sibling(a, a + "lib.txt");
         const auto asked = RunOnce(a + "A.prj", ui::idYes);
         ASSERT_EQ(asked.size(), 1u);
         EXPECT_NE(asked[0].find("kept in the program's settings folder"), std::string::npos) << asked[0];
         EXPECT_EQ(s.started.size(), 1u) << "the allowed start runs";
         EXPECT_TRUE(files::FileExists(files::SettingsDir() + "TrustNotes.ini"));
         s.SiblingAsks(a, a + "lib.txt");
       }},
      NotesFolderTaken("the notes' folder a link to another account's folder",
                       [](const std::string& h, const std::string& other) {
                         Put(other + "TrustNotes.ini", "[Started]\n");
                         ASSERT_EQ(::chmod(other.c_str(), 0777), 0);
                         const std::string mine = h + ".local/state/kelvanto";
                         ASSERT_EQ(::rename(mine.c_str(), (mine + ".was").c_str()), 0);
                         ASSERT_EQ(::symlink(other.c_str(), mine.c_str()), 0);
                       }),
      NotesFolderTaken("a link on the way to the notes' folder",
                       [](const std::string& h, const std::string& other) {
                         Put(other + "state/kelvanto/TrustNotes.ini", "[Started]\n");
                         const std::string mine = h + ".local";
                         ASSERT_EQ(::rename(mine.c_str(), (mine + ".was").c_str()), 0);
                         ASSERT_EQ(::symlink(other.c_str(), mine.c_str()), 0);
                       }),
      NotesFolderTaken("the notes' folder writable by every account",
                       [](const std::string& h, const std::string&) {
                         const std::string mine = h + ".local/state/kelvanto/";
                         ASSERT_EQ(::chmod(mine.c_str(), 0777), 0);
                         Put(mine + "TrustNotes.ini", "[Started]\n");
                       }),
  });
  if (!skipped.empty()) GTEST_SKIP() << "not on this machine: " << ::testing::PrintToString(skipped);
}

// The tests' notes variable is read by a test build alone (its start-up object); the shipped
// program, without it, keeps the account's notes where a copy started with it would look.
TEST(TrustNames, TheShippedProgramIgnoresTheTestsNotesVariable) {
  const std::string named = files::TempDir() + "named_notes/TrustNotes.ini";
  NotesNamed notes(named);
  EXPECT_EQ(trust::detail::NotesFile(), named) << "the test build reads it";
  const auto testBuild = trust::detail::gTestNotesFile;
  trust::detail::gTestNotesFile = nullptr;
  const std::string shipped = trust::detail::NotesFile();
  trust::detail::gTestNotesFile = testBuild;
  EXPECT_NE(shipped, named);
}

}  // namespace
