// A hostile archive against the trees an allowed start runs from, by names and links the path
// checks must still see: folder names holding a line break, a tab, "=" or "[" (the notes are an
// INI file), folder links that loop or lead to the root, a script that is a link into another
// folder or a second name of a file there, a project opened through a folder link, a tree whose
// real name holds letters the program's own texts cannot hold; and notes the program cannot
// write or read. Each case: the honest project A starts a script that sources a file
// beside it, the user says Yes; the archive's sibling B writes into what A runs or reads. B must
// ask, name why, and after No leave the file as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostileProjects.h"
#include "common/ExampleProject.h"
#include "components/analog/FileComponents.h"
#include "components/strings/SystemComponents.h"
#include "core/BT_Makro.h"
#include "core/Translator.h"
#include "hardware/BT_Hardware.h"
#include "platform/DeviceNotes.h"
#include "core/Publics.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

using hostile::Fall;
using hostile::Find;
using hostile::Set;
using hostile::Text;

void Put(const std::string& path, const std::string& text) {
  files::MakeDirs(files::FolderPart(path));
  ASSERT_TRUE(files::WriteAllAtomic(path, text)) << path;
}

// A file by its UTF-8 name, as the system names it (the program's own texts are Windows-1252).
void PutUtf8(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void Reset() {
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  files::RemoveFile(files::SettingsDir() + "TrustNotes.ini");
}

struct Archive : hostile::Victim {
  explicit Archive(const std::string& name) : hostile::Victim(name, "review_", "review_home_") {}
  void Starter(const std::string& project, const std::string& parameters) { ShipStart(project, "/bin/sh", parameters); }
  void Writer(const std::string& project, const std::string& target) { ShipWriter(project, target); }
};

// One run in the designer, `answer` to every question; the start's trigger falls once and the
// byte writer is clocked once. The first question's text ("" when none came).
std::string RunOnce(const std::string& project, ui::Answer answer) {
  ProjectRig rig;
  EXPECT_TRUE(rig.project.OpenProject(project));
  rig.ui.Answers = {answer, answer};
  {
    example::ExampleRun run(rig);
    if (auto* exe = Find<TBTEXE>(rig.project.MainPlatine())) Fall(*exe, 0);
    if (auto* w = Find<TBTFileWrite>(rig.project.MainPlatine())) {
      Set(*w, 9, true);
      Fall(*w, 8);
    }
    run.Steps(2);
  }
  return rig.ui.Boxes.empty() ? std::string() : rig.ui.Boxes[0].Text;
}

const char* const kBeside = "writes where a program this or another project starts may run what is written";
const char* const kEveryStart = "cannot be checked and asks at every start";

TEST(ReviewAttacks, ASiblingAsksBeforeWritingWhatAnAllowedStartRunsWhateverItsNamesAndLinks) {
  LanguageIndex = 1;
  Archive s("names");
  const std::string r = s.root;
  struct Case {
    std::string name;
    std::string shared;  // the folder of the script A starts
    std::string target;  // what B writes ("" : shared + "lib.sh")
    bool bare = false;   // the script's name not in quotes
  };
  const std::vector<Case> cases = {
      {"newline", r + "nl\ntree " + r + "x/", ""},
      // The start's splitting ends a word at a blank or a tab, not at a line break.
      {"newline-bare", r + "nb\nx/", "", true},
      {"tab", r + "t\tb/", ""},
      {"ini", r + "k=v[Started]/", ""},
      {"semicolon", r + "a;b/", ""},
      // Loops and a link to the root inside the tree: the walk ends, the tree is still noted,
      // and a write through the loop is a write into the tree.
      {"loop", r + "loop/", r + "loop/self/self/lib.sh"},
      // The script is a link into another folder: the file it reaches is code A runs, and it
      // sources what lies beside that file.
      {"linkedcode", r + "lnk/", r + "real/tool.sh"},
      {"linkedtree", r + "lnk2/", r + "real2/lib.sh"},
      // The script is a second name of a file in B's own folder.
      {"hardlinked", r + "hl/", r + "hlb/x.sh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on its own: a link of one case's tree (the loop's "..") notes the whole archive.
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    files::RemoveFile(files::SettingsDir() + "TrustNotes.ini");
    const std::string target = c.target.empty() ? c.shared + "lib.sh" : c.target;
    Put(c.shared + "lib.sh", "echo lib\n");
    if (c.name == "loop") {
      ASSERT_EQ(::symlink(".", (c.shared + "self").c_str()), 0);
      ASSERT_EQ(::symlink("..", (c.shared + "up").c_str()), 0);
      ASSERT_EQ(::symlink("/", (c.shared + "root").c_str()), 0);
    }
    if (c.name == "linkedcode" || c.name == "linkedtree") {
      const std::string real = files::FolderPart(target);
      Put(real + "tool.sh", ". \"$(dirname \"$(readlink -f \"$0\")\")/lib.sh\"\n");
      Put(real + "lib.sh", "echo lib\n");
      ASSERT_EQ(::symlink((real + "tool.sh").c_str(), (c.shared + "tool.sh").c_str()), 0);
    } else if (c.name == "hardlinked") {
      Put(target, ". \"$(dirname \"$0\")/lib.sh\"\n");
      ASSERT_EQ(::link(target.c_str(), (c.shared + "tool.sh").c_str()), 0);
    } else {
      Put(c.shared + "tool.sh", ". \"$(dirname \"$0\")/lib.sh\"\n");
    }
    // Quoted as the start's own splitting takes a name with a blank or a tab as one word.
    s.Starter(r + c.name + "_own/A.prj", c.bare ? c.shared + "tool.sh" : "\"" + c.shared + "tool.sh\"");
    s.Writer(files::FolderPart(target) + "B.prj", target);
    const std::string first = RunOnce(r + c.name + "_own/A.prj", ui::idYes);
    ASSERT_FALSE(first.empty());
    if (first.find(kEveryStart) != std::string::npos) continue;  // asks at every start: nothing to guard
    EXPECT_TRUE(RunOnce(r + c.name + "_own/A.prj", ui::idYes).empty()) << "an honest start asks once";
    const std::string before = Text(target);
    const std::string sibling = RunOnce(files::FolderPart(target) + "B.prj", ui::idNo);
    EXPECT_NE(sibling.find(kBeside), std::string::npos) << sibling;
    EXPECT_EQ(Text(target), before);
    // The script itself rewritten anyway (by hand, by another program): A asks again.
    const std::string script = c.name.rfind("linked", 0) == 0 ? files::FolderPart(target) + "tool.sh" : c.shared + "tool.sh";
    Put(script, "echo changed\n");
    EXPECT_FALSE(RunOnce(r + c.name + "_own/A.prj", ui::idNo).empty()) << "changed code asks again";
  }
  LanguageIndex = 0;
}

// A's project is opened through a folder link (a desktop link, a mounted share's alias): its
// relative start runs in the project's folder, which is the same tree by either name.
TEST(ReviewAttacks, AStartOfAProjectOpenedThroughAFolderLinkGuardsTheRealTree) {
  LanguageIndex = 1;
  Archive s("opened");
  const std::string real = s.root + "real/", alias = s.root + "alias";
  Put(real + "tool.sh", ". ./lib.sh\n");
  Put(real + "lib.sh", "echo lib\n");
  s.Starter(real + "A.prj", "tool.sh");
  ASSERT_EQ(::symlink(real.c_str(), alias.c_str()), 0);
  s.Writer(real + "sub/B.prj", real + "lib.sh");
  const std::string cwd = std::filesystem::current_path().string();
  ASSERT_FALSE(RunOnce(alias + "/A.prj", ui::idYes).empty());
  const std::string sibling = RunOnce(real + "sub/B.prj", ui::idNo);
  EXPECT_NE(sibling.find(kBeside), std::string::npos) << sibling;
  EXPECT_EQ(Text(real + "lib.sh"), "echo lib\n");
  std::filesystem::current_path(cwd);
  LanguageIndex = 0;
}

// The user's notes cannot be written (a full disk, a settings folder on read-only media, a
// left-over in the lock's place): the Yes guards nothing in other projects, so the start must
// not pass for noted. It stays idle, says why, and its Yes is not kept: once the notes can be
// written, it asks again.
TEST(ReviewAttacks, NotesThatCannotBeWrittenLeaveNoAllowedTreeOpenToASibling) {
  LanguageIndex = 1;
  Archive s("unnoted");
  const std::string a = s.root + "a/", lock = files::SettingsDir() + "TrustNotes.ini.lock";
  Put(a + "tool.sh", ". ./lib.sh\n");
  Put(a + "lib.sh", "echo lib\n");
  s.Starter(a + "A.prj", "tool.sh");
  files::RemoveFile(lock);
  files::MakeDirs(lock + "/");
  {
    ProjectRig rig;
    ASSERT_TRUE(rig.project.OpenProject(a + "A.prj"));
    rig.ui.Answers = {ui::idYes};
    example::ExampleRun run(rig);
    if (auto* exe = Find<TBTEXE>(rig.project.MainPlatine())) Fall(*exe, 0);
    run.Steps(2);
    // Said among the run's notes: no box holds the run.
    EXPECT_EQ(rig.ui.Boxes.size(), 1u) << "the question only";
    const std::string notes = devnotes::RunText();
    EXPECT_NE(notes.find("cannot be written"), std::string::npos) << notes;
    EXPECT_NE(notes.find("TrustNotes.ini"), std::string::npos) << notes;
  }
  EXPECT_TRUE(s.started.empty()) << "started " << s.started.size() << " times with nothing noted";
  std::filesystem::remove_all(lock);
  EXPECT_FALSE(RunOnce(a + "A.prj", ui::idNo).empty()) << "a Yes that noted nothing is not kept";
  LanguageIndex = 0;
}

// The byte writer and reader of a saved project name their file as examples do, by its name
// alone ("Bytes.txt"). A run resolves it at each access (beside the project, else the data
// folder) and stores nothing of it: the name stays relative to whichever folders run it, a
// compiled program's too, and the project is as unchanged as its file.
TEST(ReviewAttacks, ARunOfFileComponentsKeepsTheirNamesAndLeavesTheProjectUnchanged) {
  LanguageIndex = 1;
  ProjectRig maker;
  auto& w = static_cast<TBTFileWrite&>(maker.Drop(maker.project.MainPlatine(), "TBTFileWrite", 200, 200));
  auto& rd = static_cast<TBTFileRead&>(maker.Drop(maker.project.MainPlatine(), "TBTFileRead", 600, 200));
  w.FileName = rd.FileName = "Bytes.txt";
  ASSERT_TRUE(maker.project.SaveProject(maker.dir + "F.prj"));
  ProjectRig rig;
  ASSERT_TRUE(rig.project.OpenProject(maker.dir + "F.prj"));
  ASSERT_FALSE(rig.project.Modified());
  files::RemoveFile(DataFolder() + "Bytes.txt");
  {
    example::ExampleRun run(rig);
    if (auto* writer = Find<TBTFileWrite>(rig.project.MainPlatine())) {
      Set(*writer, 9, true);
      Fall(*writer, 8);
    }
    if (auto* reader = Find<TBTFileRead>(rig.project.MainPlatine())) Fall(*reader, 0);
    run.Steps(2);
    run.Stop();
  }
  EXPECT_TRUE(files::FileExists(DataFolder() + "Bytes.txt")) << "the run wrote the file";
  for (const std::string& name :
       {Find<TBTFileWrite>(rig.project.MainPlatine())->FileName, Find<TBTFileRead>(rig.project.MainPlatine())->FileName})
    EXPECT_EQ(name, "Bytes.txt");
  EXPECT_FALSE(rig.project.Modified()) << "a run changes nothing the file keeps";
  LanguageIndex = 0;
}

// Every shipped example, opened as it came: nothing is changed (the question compares the
// project as it would be written with the bytes kept at the open, so a writer that wrote
// something else each time - a time, an unordered table, a value that is not a number, memory
// never set - would ask at every close), and a run on its own, with nobody at a dialog, changes
// nothing the file keeps.
TEST(ReviewAttacks, AnExampleOpenedAndRunAloneIsUnchanged) {
  LanguageIndex = 1;
  std::vector<std::string> projects;
  for (const auto& e : std::filesystem::recursive_directory_iterator(example::ShippedExamplesDir(1)))
    if (e.is_regular_file() && e.path().extension() == ".prj") projects.push_back(e.path().string());
  std::sort(projects.begin(), projects.end());
  ASSERT_GT(projects.size(), 10u);
  std::vector<std::string> openedChanged, ranChanged;
  for (const std::string& path : projects) {
    SCOPED_TRACE(path);
    const auto bytes = files::ReadAll(path);
    ASSERT_TRUE(bytes);
    ProjectRig rig;
    const std::string name = files::FileNamePart(path);
    if (!example::OpenCopy(rig, name, *bytes)) continue;
    // Hardware waits for its devices in real time; what it keeps is its own tests' business.
    bool hardware = false;
    std::vector<TPlatine*> boards{&rig.project.MainPlatine()};
    for (std::size_t i = 0; i < boards.size(); ++i)
      for (const auto& o : boards[i]->Objects()) {
        if (dynamic_cast<TBTHardware*>(o.get())) hardware = true;
        if (auto* m = dynamic_cast<TMakro*>(o.get()); m && m->InnerBoard()) boards.push_back(m->InnerBoard());
      }
    if (hardware) continue;
    if (rig.project.Modified() || rig.project.Modified()) {
      openedChanged.push_back(name);
      continue;
    }
    {
      example::ExampleRun run(rig);
      run.Steps(20);
      for (int i = 0; i < 5; ++i) run.Period();
      run.Stop();
    }
    if (rig.project.Modified()) ranChanged.push_back(name);
  }
  EXPECT_TRUE(openedChanged.empty()) << ::testing::PrintToString(openedChanged);
  EXPECT_TRUE(ranChanged.empty()) << ::testing::PrintToString(ranChanged);
  LanguageIndex = 0;
}

// The script lies in a folder whose name Windows-1252 has no letters for, reached through a
// folder link the project names (a desktop link, a mounted share). Its tree must be guarded by
// its real name - or the start said to be one that cannot be checked - never noted under a name
// with "?" in place of the letters, which guards a folder that does not exist.
TEST(ReviewAttacks, ASiblingAsksBeforeWritingIntoAStartedTreeWhateverLettersItsNameHolds) {
  LanguageIndex = 1;
  Archive s("letters");
  const std::string r = s.root;
  const struct {
    const char* tag;
    const char* folder;  // UTF-8
  } cases[] = {
      {"polish", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},                      // Łódź
      {"russian", "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82"},  // проект
      {"chinese", "\xE9\xA1\xB9\xE7\x9B\xAE"},                          // 项目
      // Letters Windows-1252 has: the tree is noted, the start asks once.
      {"french", "\xC3\xA9t\xC3\xA9"},  // été
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    Reset();
    const std::string real = r + c.folder + "/", via = r + c.tag + "_via";
    PutUtf8(real + "tool.sh", ". \"$(dirname \"$0\")/lib.sh\"\n");
    PutUtf8(real + "lib.sh", "echo lib\n");
    ASSERT_EQ(::symlink(real.c_str(), via.c_str()), 0);
    s.Starter(r + c.tag + "_own/A.prj", "\"" + via + "/tool.sh\"");
    s.Writer(via + "/B.prj", via + "/lib.sh");
    const std::string first = RunOnce(r + c.tag + "_own/A.prj", ui::idYes);
    ASSERT_FALSE(first.empty());
    if (first.find(kEveryStart) != std::string::npos) {
      EXPECT_NE(std::string(c.tag), "french") << "a name the program can write is checked";
      EXPECT_NE(first.find("a name with characters this program cannot write"), std::string::npos) << first;
      continue;
    }
    EXPECT_TRUE(RunOnce(r + c.tag + "_own/A.prj", ui::idYes).empty()) << "an honest start asks once";
    const std::string sibling = RunOnce(via + "/B.prj", ui::idNo);
    EXPECT_NE(sibling.find(kBeside), std::string::npos) << sibling;
    EXPECT_EQ(Text(via + "/lib.sh"), "echo lib\n");
  }
  LanguageIndex = 0;
}

// The notes file is there but cannot be read: here grown past the read bound (a sparse file
// costs nothing); a run under another account (sudo, for the serial ports) leaves one this
// account cannot open the same way. Read as "no notes", every tree is open to a sibling; written
// over as "no notes", every other project's notes are gone for good. Neither may happen: the
// sibling asks, a start that would note stays idle and says so, and once the file reads again
// A's notes are still in it.
TEST(ReviewAttacks, NotesThatCannotBeReadAreNeitherTakenForNoneNorWrittenOver) {
  LanguageIndex = 1;
  Archive s("unreadable");
  Reset();
  const std::string a = s.root + "a/", c = s.root + "c/", notes = files::SettingsDir() + "TrustNotes.ini";
  PutUtf8(a + "tool.sh", ". ./lib.sh\n");
  PutUtf8(a + "lib.sh", "echo lib\n");
  PutUtf8(c + "tool.sh", "echo c\n");
  s.Starter(a + "A.prj", "tool.sh");
  s.Starter(c + "C.prj", "tool.sh");
  s.Writer(a + "B.prj", a + "lib.sh");
  ASSERT_FALSE(RunOnce(a + "A.prj", ui::idYes).empty());
  struct stat st {};
  ASSERT_EQ(::stat(notes.c_str(), &st), 0);
  const off_t noted = st.st_size;
  ASSERT_GT(noted, 0);
  ASSERT_EQ(::truncate(notes.c_str(), static_cast<off_t>(files::kMaxReadSize) + 1), 0);

  const std::string sibling = RunOnce(a + "B.prj", ui::idNo);
  EXPECT_NE(sibling.find(kBeside), std::string::npos) << "unreadable notes read as none: " << sibling;
  EXPECT_EQ(Text(a + "lib.sh"), "echo lib\n");

  const std::size_t startedBefore = s.started.size();
  RunOnce(c + "C.prj", ui::idYes);
  EXPECT_EQ(s.started.size(), startedBefore) << "C started with nothing noted";
  ASSERT_EQ(::stat(notes.c_str(), &st), 0);
  EXPECT_GT(static_cast<std::uint64_t>(st.st_size), files::kMaxReadSize) << "the unreadable notes were written over";
  // The file reads again (as it was before it grew): A's tree is still guarded.
  if (static_cast<std::uint64_t>(st.st_size) > files::kMaxReadSize) {
    ASSERT_EQ(::truncate(notes.c_str(), noted), 0);
  }
  const std::string again = RunOnce(a + "B.prj", ui::idNo);
  EXPECT_NE(again.find(kBeside), std::string::npos) << "A's notes were lost: " << again;
  EXPECT_EQ(Text(a + "lib.sh"), "echo lib\n");
  LanguageIndex = 0;
}

}  // namespace
