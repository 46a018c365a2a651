// What an allowed start starts, as it grows and as the notes of it are read: a start that names a
// file it makes itself names one folder more once the file is there; notes an earlier version
// kept in the settings folder are read until they are carried over.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/English.h"
#include "core/TrustDetail.h"
#include "platform/DeviceNotes.h"
#include "platform/ScriptedUi.h"
#include "strings/HostileProjects.h"

namespace {

using hostile::Fall;
using hostile::Find;
using hostile::Text;

void Put(const std::string& path, const std::string& text) {
  files::MakeDirs(files::FolderPart(path));
  ASSERT_TRUE(files::WriteAllAtomic(path, text)) << path;
}

// The notes file this process reads, for the scope of one case.
struct NotesAt {
  explicit NotesAt(const std::string& file) {
    if (const char* was = std::getenv("KELVANTO_TEST_NOTES")) before = was;
    ::setenv("KELVANTO_TEST_NOTES", file.c_str(), 1);
  }
  ~NotesAt() { ::setenv("KELVANTO_TEST_NOTES", before.c_str(), 1); }
  NotesAt(const NotesAt&) = delete;
  NotesAt& operator=(const NotesAt&) = delete;
  std::string before;
};

// One run in the designer of the project's one start, `answer` to every question: its trigger
// falls, then `between` happens, then it falls again. The starts the system was asked for, the
// questions and the run's notes.
struct Triggered {
  std::size_t first = 0, second = 0;
  std::vector<std::string> asked;
  std::string notes;
};
Triggered TwoTriggers(hostile::Victim& v, const std::string& project, ui::Answer answer, const std::function<void()>& between) {
  Triggered out;
  ProjectRig rig;
  EXPECT_TRUE(rig.project.OpenProject(project));
  rig.ui.Answers = {answer, answer};
  example::ExampleRun run(rig);
  auto* exe = Find<TBTEXE>(rig.project.MainPlatine());
  if (!exe) {
    ADD_FAILURE() << "no start in " << project;
    return out;
  }
  const std::size_t before = v.started.size();
  Fall(*exe, 0);
  out.first = v.started.size() - before;
  if (between) between();
  Fall(*exe, 0);
  out.second = v.started.size() - before - out.first;
  out.notes = devnotes::RunText();
  out.asked = hostile::BoxTexts(rig);
  return out;
}

}  // namespace

// A start whose script writes its log into a folder beside it that the first start makes
// ("tool.sh out/log.txt"): once the log is there, the start names the folder "out" as well. The
// user's Yes was for that start, its code unchanged: it starts on the next trigger and in the
// next run, its grown folders noted with the ones it started. What no answer covers is refused
// and said: the script changed by a byte, or a grown folder whose walk meets a bound.
TEST(GrownStarts, AStartThatNamesAFolderItMakesGoesOnAndNothingElseDoes) {
  English english;
  struct Case {
    const char* name;
    bool changeScript = false;
    std::size_t folders = 0;  // made beside the log, for a walk that meets its bound
    bool starts;
  };
  const std::vector<Case> cases = {
      {"its log's folder made", false, 0, true},
      {"its script changed by a byte as well", true, 0, false},
      {"the log's folder grown past the walk's bound", false, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hostile::Victim v(std::string("grown_") + std::to_string(&c - cases.data()), "grown_root_", "grown_home_");
    NotesAt notes(v.home + "notes/TrustNotes.ini");
    const std::string p = v.root + "p/";
    Put(p + "tool.sh", "mkdir -p out && echo run >> out/log.txt\n");
    v.ShipStart(p + "P.prj", "/bin/sh", "tool.sh out/log.txt");
    const trust::detail::WalkBounds small{1000, 8, 20};
    struct Bounds {
      ~Bounds() { trust::detail::SetWalkBoundsForTests(nullptr); }
    } restore;
    trust::detail::SetWalkBoundsForTests(&small);
    // The script's work stands in for it: the starts are recorded, not carried out.
    const Triggered run = TwoTriggers(v, p + "P.prj", ui::idYes, [&] {
      Put(p + "out/log.txt", "run\n");
      for (std::size_t i = 0; i < c.folders; ++i) files::MakeDirs(p + "out/f" + std::to_string(i) + "/");
      if (c.changeScript) Put(p + "tool.sh", "mkdir -p out && echo run >> out/log.txt \n");
    });
    ASSERT_EQ(run.asked.size(), 1u);
    EXPECT_EQ(run.first, 1u);
    EXPECT_EQ(run.second, c.starts ? 1u : 0u) << run.notes;
    if (c.starts) {
      EXPECT_TRUE(run.notes.empty()) << run.notes;
      // The next run asks once for the start as it has grown (its key names the folder it made),
      // and a Yes starts it at every trigger; its code was checked all the while.
      const Triggered next = TwoTriggers(v, p + "P.prj", ui::idYes, nullptr);
      ASSERT_EQ(next.asked.size(), 1u);
      EXPECT_NE(next.asked[0].find("tool.sh out/log.txt"), std::string::npos) << next.asked[0];
      EXPECT_EQ(next.first + next.second, 2u) << next.notes;
      // The grown folder is noted: a sibling's write there asks.
      v.ShipWriter(v.root + "b/B.prj", p + "out/log.txt");
      ProjectRig sibling;
      ASSERT_TRUE(sibling.project.OpenProject(v.root + "b/B.prj"));
      sibling.ui.Answers = {ui::idNo};
      {
        example::ExampleRun b(sibling);
        hostile::FireEach(sibling.project.MainPlatine());
      }
      ASSERT_EQ(sibling.ui.Boxes.size(), 1u);
      EXPECT_NE(sibling.ui.Boxes[0].Text.find("writes where a program this or another project starts may run what is written"),
                std::string::npos)
          << sibling.ui.Boxes[0].Text;
      EXPECT_EQ(Text(p + "out/log.txt"), "run\n");
    } else {
      // Refused and said under the start, with what changed: its script, or folders past what
      // can be checked.
      EXPECT_NE(run.notes.find("EXE1"), std::string::npos) << run.notes;
      EXPECT_NE(run.notes.find(c.changeScript ? "not started: changed since you allowed it: " + p + "tool.sh"
                                              : std::string("not started: what it starts changed and can no longer be checked")),
                std::string::npos)
          << run.notes;
    }
  }
}

// Notes an earlier version kept in the settings folder stand for the account's notes until the
// first read carries them over. One there that cannot be read - no read permission, a folder or a
// pipe in its place - was taken for no notes: a sibling wrote unasked into the tree the user
// allowed (its question named no started folder). It guards every folder, as unreadable notes of
// this version do, the question says why, and a start that would be noted stays idle and says
// why. Controls: none there (the sibling's write into another folder asks, naming no started
// folder) and readable ones (carried over: the question names the started folder).
TEST(EarlierNotes, EarlierNotesThatCannotBeReadGuardEveryTree) {
  English english;
  const char* const kBeside = "writes where a program this or another project starts may run what is written";
  const char* const kUnread = "cannot be read; until they can, the program takes every folder for one of them";
  struct Case {
    const char* name;
    std::function<void(const std::string&)> spoil;
    bool beside, unread;
  };
  auto remove = [](const std::string& f) { ASSERT_EQ(::unlink(f.c_str()), 0); };
  const std::vector<Case> cases = {
      {"readable", nullptr, true, false},
      {"none there", remove, false, false},
      {"no read permission", [](const std::string& f) { ASSERT_EQ(::chmod(f.c_str(), 0), 0); }, true, true},
      {"a folder in its place", [&](const std::string& f) { remove(f); ASSERT_EQ(::mkdir(f.c_str(), 0700), 0); }, true, true},
      {"a pipe in its place", [&](const std::string& f) { remove(f); ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.spoil && c.unread && std::string(c.name) == "no read permission" && ::geteuid() == 0) {
      std::printf("[   NOTE   ] %s: the super-user reads any file\n", c.name);
      continue;
    }
    hostile::Victim v(std::string("earlier_") + std::to_string(&c - cases.data()), "earlier_root_", "earlier_home_");
    const std::string a = v.root + "a/", b = v.root + "b/", cc = v.root + "c/";
    const std::string earlier = files::SettingsDir() + "TrustNotes.ini";
    Put(a + "tool.sh", "echo a\n");
    Put(cc + "tool.sh", "echo c\n");
    v.ShipStart(a + "A.prj", "/bin/sh", "tool.sh");
    v.ShipStart(cc + "C.prj", "/bin/sh", "tool.sh");
    v.ShipWriter(b + "B.prj", a + "tool.sh");
    {
      // The earlier version: its notes in the settings folder.
      NotesAt notes(earlier);
      ASSERT_EQ(TwoTriggers(v, a + "A.prj", ui::idYes, nullptr).asked.size(), 1u);
      ASSERT_TRUE(files::FileExists(earlier));
    }
    // This version keeps them below the home folder, where nothing is yet.
    NotesAt notes(v.home + "state/TrustNotes.ini");
    if (c.spoil) c.spoil(earlier);
    ProjectRig sibling;
    ASSERT_TRUE(sibling.project.OpenProject(b + "B.prj"));
    sibling.ui.Answers = {ui::idNo};
    {
      example::ExampleRun run(sibling);
      hostile::FireEach(sibling.project.MainPlatine());
    }
    const auto asked = hostile::BoxTexts(sibling);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].find(kBeside) != std::string::npos, c.beside) << asked[0];
    EXPECT_EQ(asked[0].find(kUnread) != std::string::npos, c.unread) << asked[0];
    EXPECT_EQ(Text(a + "tool.sh"), "echo a\n") << "No leaves the file";
    if (c.unread) {
      // C's Yes cannot be noted: C stays idle, its run's notes say why, and nothing is written
      // over the earlier notes' place or noted without them.
      const Triggered run = TwoTriggers(v, cc + "C.prj", ui::idYes, nullptr);
      EXPECT_EQ(run.first + run.second, 0u);
      EXPECT_NE(run.notes.find(kUnread), std::string::npos) << run.notes;
      EXPECT_FALSE(files::FileExists(v.home + "state/TrustNotes.ini"));
    }
    // What the case left in the settings folder goes with it.
    std::filesystem::remove_all(earlier);
  }
}
