// The notes that guard what an allowed start runs, where they go wrong without a hostile name:
// a tree whose real name holds letters the program's own texts cannot hold (a Polish, Russian or
// Chinese folder reached through a link), and a notes file the program cannot read (left by a run
// under another account, cut short, grown past what is read). Each case: the honest project A
// starts a script that sources a file beside it, the user says Yes; the sibling B writes into
// what A runs. B must ask, and after No leave the file as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostileProjects.h"
#include "common/ExampleProject.h"
#include "components/analog/FileComponents.h"
#include "components/strings/SystemComponents.h"
#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

using hostile::Fall;
using hostile::Find;
using hostile::Set;
using hostile::Text;

// A file by its UTF-8 name, as the system names it (the program's own texts are Windows-1252).
void PutUtf8(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

struct Archive : hostile::Victim {
  explicit Archive(const std::string& name) : hostile::Victim(name, "review2_", "review2_home_") {}
  void Starter(const std::string& project, const std::string& parameters) {
    Ship(project, [&](ProjectRig& r, TPlatine& b) {
      auto& e = static_cast<TBTEXE&>(r.Drop(b, "TBTEXE", 200, 200));
      e.File = "/bin/sh";
      e.Parameters = parameters;
    });
  }
  void Writer(const std::string& project, const std::string& target) {
    Ship(project, [&](ProjectRig& r, TPlatine& b) { static_cast<TBTFileWrite&>(r.Drop(b, "TBTFileWrite", 200, 200)).FileName = target; });
  }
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

void Reset() {
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  files::RemoveFile(files::SettingsDir() + "TrustNotes.ini");
}

// The script lies in a folder whose name Windows-1252 has no letters for, reached through a
// folder link the project names (a desktop link, a mounted share). Its tree must be guarded by
// its real name - or the start said to be one that cannot be checked - never noted under a name
// with "?" in place of the letters, which guards a folder that does not exist.
TEST(ReviewAttacks2, ASiblingAsksBeforeWritingIntoAStartedTreeWhateverLettersItsNameHolds) {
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
TEST(ReviewAttacks2, NotesThatCannotBeReadAreNeitherTakenForNoneNorWrittenOver) {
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
