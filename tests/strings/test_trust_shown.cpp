// What a question names is what the act uses, in letters a user can read: a start's program and
// parameters in one reading, every name's invisible and direction-turning letters drawn as marks,
// a write beside another project's allowed start naming that start, a folder that lost the guard
// of its sub-folders saying so, and the notes' lock file gone with the last copy.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <set>
#include <sstream>
#include <thread>

#include "platform/HangBound.h"
#include "HostileProjects.h"
#include "app/Compiler.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "core/TrustDetail.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/ScriptedUi.h"

namespace {

using hostile::Fall;
using hostile::Find;
using hostile::Set;
using hostile::Text;

// The victim's notes lie in his own home folder, as the program keeps them: no other test
// program's notes or lock file is touched.
struct Victim : hostile::Victim {
  explicit Victim(const std::string& name) : hostile::Victim(name, "shown_", "shown_home_") {
    if (const char* was = std::getenv("KELVANTO_TEST_NOTES")) notesBefore = was;
    ::setenv("KELVANTO_TEST_NOTES", files::OsPath(home + ".local/state/kelvanto/TrustNotes.ini").c_str(), 1);
  }
  ~Victim() { ::setenv("KELVANTO_TEST_NOTES", notesBefore.c_str(), 1); }
  Victim(const Victim&) = delete;
  Victim& operator=(const Victim&) = delete;
  std::string notesBefore;
};

// A character the code page lacks, as the path crossing keeps it in the program's text.
std::string Esc(unsigned cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "\x81%02X\x8D", cp);
  return buf;
}

std::string Mark(unsigned cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "<U+%04X>", cp);
  return buf;
}

// A file by the OS's own name (UTF-8 bytes), as an archive unpacks it.
void PutOs(const std::string& osPath, const std::string& text, mode_t mode = 0644) {
  std::filesystem::create_directories(std::filesystem::path(osPath).parent_path());
  const int fd = ::open(osPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  ASSERT_GE(fd, 0) << osPath;
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
  ::chmod(osPath.c_str(), mode);
}

std::string WaitForText(const std::string& osPath, int ms) {
  for (int waited = 0; waited < ms; waited += 20) {
    struct stat st {};
    if (::stat(osPath.c_str(), &st) == 0 && st.st_size > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return Text(files::FromOsPath(osPath));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return {};
}

// The files an act runs as its key holds them (their "runs" lines with a digest), as the disk names them.
std::set<std::string> Followed(const std::vector<TOutsideAction>& acts) {
  std::set<std::string> out;
  for (const auto& a : acts) {
    std::istringstream in(a.Settings);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("runs ", 0) == 0 && line.rfind("runs - ", 0) != 0) out.insert(files::OsPath(line.substr(line.find(' ', 5) + 1)));
  }
  return out;
}

// One run of the project answered `answer`: the question's text ("" for none), every start and
// writer fired once.
std::string RunOnce(const std::string& project, ui::Answer answer) {
  ProjectRig rig;
  EXPECT_TRUE(rig.project.OpenProject(project));
  rig.ui.Answers = {answer};
  example::ExampleRun run(rig);
  hostile::FireEach(rig.project.MainPlatine());
  return rig.ui.Boxes.empty() ? std::string() : rig.ui.Boxes[0].Text;
}

}  // namespace

// A start's program and each parameter stored plainly, in the crossing's escape form (letters
// the code page lacks), with a zero-width letter, with a right-to-left override and with a bare
// mark: the program is handed the very file the question follows and hashes - the started script
// writes its own name - or the start is refused and said, in the question and in the run's
// notes. Beside each lies the file the text's other reading names (its marks as letters).
TEST(TrustShown, AStartHandsItsProgramTheFileTheQuestionFollows) {
  LanguageIndex = 1;
  Victim v("onename");
  sys::SetShellExecutor(nullptr);  // the system starts them, as a run does
  const std::string dir = v.root + "p/", marker = files::OsPath(v.home + "marker.txt");
  const struct {
    const char* name;
    std::string stored;
    bool starts;
    std::string shown;  // what the question shows of the name
  } cases[] = {
      {"plain", "tool.sh", true, "tool.sh"},
      {"letters the code page lacks", "\xE4" + Esc(0x0442) + Esc(0x0443) + "l.sh", true, "\xE4" + Esc(0x0442) + Esc(0x0443) + "l.sh"},
      {"zero-width letter", "to" + Esc(0x200B) + "ol.sh", true, "to" + Mark(0x200B) + "ol.sh"},
      {"right-to-left override", Esc(0x202E) + "hs.loot" + Esc(0x202C), true, Mark(0x202E) + "hs.loot" + Mark(0x202C)},
      {"bare mark", "to\x81ol.sh", false, "to" + Mark(0x81) + "ol.sh"},
  };
  const std::string script = "#!/bin/sh\nprintf '%s' \"$0\" > '" + marker + "'\n";
  for (const bool asProgram : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(asProgram ? "program " : "parameter ") + c.name);
      std::filesystem::remove_all(files::OsPath(dir));
      files::RemoveFile(files::SettingsDir() + "Trust.ini");
      files::RemoveFile(trust::detail::NotesFile());
      ::unlink(marker.c_str());
      // The file the crossing names, and the one the code page's reading of every byte names.
      if (!files::NamesNoFile(dir + c.stored)) PutOs(files::OsPath(dir + c.stored), script, 0755);
      PutOs(AnsiToUtf8(dir + c.stored), script, 0755);
      const std::string project = dir + "P.prj";
      v.ShipStart(project, asProgram ? dir + c.stored : "/bin/sh", asProgram ? "" : dir + c.stored);
      ProjectRig rig;
      ASSERT_TRUE(rig.project.OpenProject(project));
      const std::set<std::string> followed = Followed(trust::Collect(rig.project.MainPlatine()));
      rig.ui.Answers = {ui::idYes};
      std::string notes;
      {
        example::ExampleRun run(rig);
        ASSERT_EQ(rig.ui.Boxes.size(), 1u);
        Fall(*Find<TBTEXE>(rig.project.MainPlatine()), 0);
        notes = devnotes::RunText();
      }
      const std::string& question = rig.ui.Boxes[0].Text;
      EXPECT_NE(question.find(c.shown), std::string::npos) << question;
      if (c.starts) {
        const std::string handed = WaitForText(marker, kHangBoundMs);
        ASSERT_FALSE(handed.empty()) << "nothing started";
        EXPECT_TRUE(followed.count(handed)) << handed;
        EXPECT_EQ(question.find("will not start"), std::string::npos) << question;
      } else {
        // (A program that names no file is looked for in the data folder as the project is read.)
        EXPECT_NE(question.find("to" + Mark(0x81) + "ol.sh\" holds a character 0x81 or 0x8D that spells no character"),
                  std::string::npos)
            << question;
        EXPECT_NE(notes.find("will not start"), std::string::npos) << notes;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(WaitForText(marker, 300), "") << "a third file ran";
      }
    }
  LanguageIndex = 0;
}

// Every question and refusal that names a file shows a letter that draws nothing or turns the
// line around as its mark, in each language, and never the letter itself: the run's question,
// the compile's, the question of an act the user starts himself (a maker's page), and a write
// refused outside a run. Right-to-left letters keep their own order, isolated from the line.
TEST(TrustShown, EveryQuestionDrawsInvisibleLettersAsMarks) {
  Victim v("marks");
  const std::string outside = v.home + "out/";
  files::MakeDirs(outside);
  struct Road {
    const char* name;
    std::function<std::string(const std::string& target)> text;
  };
  const Road roads[] = {
      {"run",
       [&](const std::string& target) {
         v.ShipWriter(v.root + "W.prj", target);
         return RunOnce(v.root + "W.prj", ui::idNo);
       }},
      {"compile",
       [&](const std::string& target) {
         v.ShipWriter(v.root + "W.prj", target);
         ProjectRig rig;
         EXPECT_TRUE(rig.project.OpenProject(v.root + "W.prj"));
         rig.ui.Answers = {ui::idNo};
         TCompileJob job(rig.project, rig.panel);
         job.AskTrust(v.root + "compiled/");
         return rig.ui.Boxes.empty() ? std::string() : rig.ui.Boxes[0].Text;
       }},
      {"user act",
       [&](const std::string& target) {
         ProjectRig rig;
         rig.ui.Answers = {ui::idNo};
         trust::AllowUserAct("shown test " + target, {trust::ReadAction(target)}, "?", "intro", "closing");
         return rig.ui.Boxes.empty() ? std::string() : rig.ui.Boxes[0].Text;
       }},
      {"refused write",
       [&](const std::string& target) {
         ProjectRig rig;
         trust::MayWriteSaid(nullptr, target);
         return rig.ui.Boxes.empty() ? std::string() : rig.ui.Boxes[0].Text;
       }},
  };
  for (const unsigned cp : {0x202Eu, 0x2066u, 0x200Bu, 0xFEFFu})
    for (std::uint8_t language = 0; language < 3; ++language)
      for (const Road& road : roads) {
        SCOPED_TRACE(std::string(road.name) + " " + Mark(cp) + " language " + std::to_string(language));
        LanguageIndex = language;
        files::RemoveFile(files::SettingsDir() + "Trust.ini");
        const std::string target = outside + "da" + Esc(cp) + "ta.txt";
        const std::string text = road.text(target);
        EXPECT_NE(text.find(outside + "da" + Mark(cp) + "ta.txt"), std::string::npos) << text;
        EXPECT_EQ(text.find(Esc(cp)), std::string::npos) << text;
      }
  // Hebrew letters of a name are drawn in their order, in an isolate of their own.
  LanguageIndex = 1;
  const std::string hebrew = Esc(0x05D0) + Esc(0x05D1);
  const std::string text = roads[0].text(outside + hebrew + "1.txt");
  EXPECT_NE(text.find(outside + Esc(0x2067) + hebrew + Esc(0x2069) + "1.txt"), std::string::npos) << text;
  LanguageIndex = 0;
}

// A project recording beside another project's allowed start: its question names that start by
// its label and command, from the notes every copy reads; after Yes the next run asks nothing.
// Notes written without names (an earlier version's) still guard the folder.
TEST(TrustShown, AWriteBesideAnotherProjectsStartNamesThatStart) {
  LanguageIndex = 1;
  Victim v("beside");
  const std::string dir = v.home + "Messungen/";
  files::MakeDirs(dir);
  v.ShipStart(dir + "TOOL.prj", "/usr/bin/true", "x");
  std::string label;
  {
    ProjectRig rig;
    ASSERT_TRUE(rig.project.OpenProject(dir + "TOOL.prj"));
    label = Find<TBTEXE>(rig.project.MainPlatine())->GetLabel();
  }
  ASSERT_FALSE(RunOnce(dir + "TOOL.prj", ui::idYes).empty());
  v.ShipWriter(dir + "OWN.prj", dir + "data.txt");
  const std::string first = RunOnce(dir + "OWN.prj", ui::idYes);
  EXPECT_NE(first.find("may run what is written: " + dir + "data.txt (in the folder of: [" + label + "] /usr/bin/true x)"),
            std::string::npos)
      << first;
  EXPECT_EQ(RunOnce(dir + "OWN.prj", ui::idYes), "");
  // The notes as an earlier version wrote them: keys and owners only.
  const std::string notesFile = trust::detail::NotesFile();
  std::string notes = Text(notesFile);
  ASSERT_NE(notes.find("[Starts]"), std::string::npos) << notes;
  notes.erase(notes.find("[Starts]"));
  ASSERT_TRUE(files::WriteAllAtomic(notesFile, notes));
  v.ShipWriter(dir + "OTHER.prj", dir + "other.txt");
  const std::string unnamed = RunOnce(dir + "OTHER.prj", ui::idNo);
  EXPECT_NE(unnamed.find("may run what is written: " + dir + "other.txt"), std::string::npos) << unnamed;
  EXPECT_EQ(unnamed.find("in the folder of"), std::string::npos) << unnamed;
  LanguageIndex = 0;
}

// A start's folder guarded whole at its Yes that outgrew the walk since asks again and says that
// its sub-folders were guarded until now and will not be after Yes; the words name what stays
// unguarded as a user knows it. Yes again, and the next start asks nothing.
TEST(TrustShown, AFolderThatOutgrewTheWalkSaysItsSubFoldersLoseTheirGuard) {
  Victim v("outgrew");
  const std::string dir = v.home + "lab/";
  files::MakeDirs(dir + "lib/");
  ASSERT_TRUE(files::WriteAllAtomic(dir + "tool.sh", std::string(". ./lib/helpers.sh\n")));
  ASSERT_TRUE(files::WriteAllAtomic(dir + "lib/helpers.sh", std::string("echo helper\n")));
  v.ShipStart(dir + "LAB.prj", "/bin/sh", "tool.sh");
  const trust::detail::WalkBounds bounds{200000, 64, 8};
  trust::detail::SetWalkBoundsForTests(&bounds);
  const struct {
    std::uint8_t language;
    const char *lost, *unguarded;
  } words[] = {
      {0, "bis jetzt waren auch die Unterordner von ~/lab gesch\xFCtzt; nach Ja sind sie es nicht mehr",
       "Dateien in den Unterordnern von ~/lab sind nicht gesch\xFCtzt, etwa ein lib/, das ein Skript liest"},
      {1, "until now the sub-folders of ~/lab were guarded as well; after Yes they are not",
       "files in the sub-folders of ~/lab are not guarded, such as a lib/ a script reads"},
      {2, "jusqu'ici, les sous-dossiers de ~/lab \xE9taient prot\xE9g\xE9s aussi ; apr\xE8s Oui, ils ne le sont plus",
       "les fichiers des sous-dossiers de ~/lab ne sont pas prot\xE9g\xE9s, comme un lib/ que lit un script"},
  };
  for (const auto& w : words) {
    SCOPED_TRACE(static_cast<int>(w.language));
    LanguageIndex = w.language;
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    files::RemoveFile(trust::detail::NotesFile());
    std::filesystem::remove_all(files::OsPath(dir + "many/"));
    const std::string whole = RunOnce(dir + "LAB.prj", ui::idYes);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(whole.find(w.unguarded), std::string::npos) << whole;
    EXPECT_EQ(RunOnce(dir + "LAB.prj", ui::idYes), "");
    for (int i = 0; i < 12; ++i) files::MakeDirs(dir + "many/" + std::to_string(i) + "/");
    const std::string outgrown = RunOnce(dir + "LAB.prj", ui::idYes);
    EXPECT_NE(outgrown.find(w.lost), std::string::npos) << outgrown;
    EXPECT_NE(outgrown.find(w.unguarded), std::string::npos) << outgrown;
    EXPECT_EQ(RunOnce(dir + "LAB.prj", ui::idYes), "");
  }
  trust::detail::SetWalkBoundsForTests(nullptr);
  LanguageIndex = 0;
  // KEL_SHOWN_OUT=<folder>: the project kept there, to try the folder that outgrows the walk in the
  // program itself (its tool.sh and lib/ beside it).
  if (const char* out = std::getenv("KEL_SHOWN_OUT"); out && *out) v.ShipStart(files::WithSlash(out) + "LAB.prj", "/bin/sh", "tool.sh");
}

// The notes' lock file goes with the copy that used it when it quits - but not while another copy
// holds it, and never what a link in its place names.
TEST(TrustShown, TheNotesLockGoesWithTheLastCopy) {
  Victim v("lock");
  const std::string tree = v.root + "tree/";
  files::MakeDirs(tree);
  const std::string notes = trust::detail::NotesFile(), lock = files::OsPath(notes + ".lock");
  const std::string elsewhere = files::OsPath(v.home + "kept.txt");
  enum class Beside { Nothing, HeldByAnother, Link };
  for (const Beside beside : {Beside::Nothing, Beside::HeldByAnother, Beside::Link}) {
    SCOPED_TRACE(static_cast<int>(beside));
    ::unlink(lock.c_str());
    if (beside == Beside::Link) {
      PutOs(elsewhere, "");
      ASSERT_EQ(::symlink(elsewhere.c_str(), lock.c_str()), 0);
    }
    // A copy that notes a start's tree, then quits as a program does; meanwhile another copy may
    // take the lock.
    int noted[2], quit[2];
    ASSERT_EQ(::pipe(noted), 0);
    ASSERT_EQ(::pipe(quit), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const TOutsideAction act{nullptr, "starts", "program\n\n/bin/true\n\n5\ntree " + tree.substr(0, tree.size() - 1) + "\n"};
      trust::detail::NoteStarted("/nowhere/P.prj", {act});
      char c = 1;
      if (::write(noted[1], &c, 1) != 1 || ::read(quit[0], &c, 1) != 1) std::_Exit(2);
      std::exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(noted[0], &c, 1), 1);
    int held = -1;
    if (beside == Beside::HeldByAnother) {
      held = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_GE(held, 0);
      ASSERT_EQ(::flock(held, LOCK_EX), 0);
    }
    ASSERT_EQ(::write(quit[1], &c, 1), 1);
    // Its quit takes the lock file away before the process's own objects go; a child of a test
    // program may linger over those, and is ended once it had its time.
    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; waited < kHangBoundMs && (ended = ::waitpid(child, &status, WNOHANG)) == 0; waited += 20)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    }
    struct stat st {};
    const bool there = ::lstat(lock.c_str(), &st) == 0;
    EXPECT_EQ(there, beside != Beside::Nothing);
    if (beside == Beside::Link) {
      EXPECT_TRUE(S_ISLNK(st.st_mode));
      EXPECT_EQ(::access(elsewhere.c_str(), F_OK), 0);
    }
    if (beside == Beside::Nothing) {
      EXPECT_EQ(::access(files::OsPath(notes).c_str(), F_OK), 0) << "the notes stay";
    }
    if (held >= 0) ::close(held);
    for (int fd : {noted[0], noted[1], quit[0], quit[1]}) ::close(fd);
    ::unlink(lock.c_str());
  }
}

// Another copy stopped (Ctrl+Z) while it held the notes' lock: a Yes waited for it without end,
// the program standing still behind the question. It waits a bounded time now and says the Yes
// could not be noted (the start stays idle); once the lock is free the same note is kept.
TEST(TrustShown, ANotesLockHeldByAStoppedCopyHoldsNoQuestion) {
  Victim v("held");
  const std::string tree = v.root + "tree/";
  files::MakeDirs(tree);
  const std::string notes = trust::detail::NotesFile(), lock = files::OsPath(notes + ".lock");
  files::MakeDirs(files::FolderPart(notes));
  const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const TOutsideAction act{nullptr, "starts", "program\n\n/bin/true\n\n5\ntree " + tree.substr(0, tree.size() - 1) + "\n"};
  auto noted = std::async(std::launch::async, [&] { return trust::detail::NoteStarted("/nowhere/P.prj", {act}); });
  const bool answered = noted.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  ::close(held);  // a note still waiting goes on now
  EXPECT_TRUE(answered) << "the note waited for the held lock";
  EXPECT_FALSE(noted.get()) << "a note that could not be kept is said";
  EXPECT_TRUE(trust::detail::NoteStarted("/nowhere/P.prj", {act}));
}
