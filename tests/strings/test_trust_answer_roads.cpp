// An answer holds for the act it was given for, on every road: the project opened and run in
// the designer, compiled and run as its compiled program from that program's folder, and opened
// in a second copy of the program with a settings folder of its own. Every kind of act a
// question lists is there beside a start of a script whose folder the walk looks through, and
// that walk meets nothing, an unreadable folder, too many folders or too deep a tree. Yes: the act
// happens on that run and on the next. No: nothing happens, and the run's notes say so.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/HangBound.h"
#include "HostileProjects.h"
#include "SmtpSink.h"
#include "app/Compiler.h"
#include "common/AsCompiledProgram.h"
#include "common/ExampleProject.h"
#include "components/analog/FileComponents.h"
#include "components/strings/BT_Email_Senden.h"
#include "components/strings/SystemComponents.h"
#include "core/Translator.h"
#include "core/TrustDetail.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/ScriptedUi.h"

namespace {

namespace fs = std::filesystem;
using hostile::Fall;
using hostile::Find;
using hostile::Text;

enum class Kind { Start, Write, Read, Library, Mail };
enum class Met { Nothing, Unreadable, ManyFolders, Deep };

const char* Name(Kind k) {
  static const char* const names[] = {"a start", "a write", "a read", "a user library", "an e-mail"};
  return names[static_cast<int>(k)];
}
const char* Name(Met m) {
  static const char* const names[] = {"nothing", "an unreadable folder", "too many folders", "too deep a tree"};
  return names[static_cast<int>(m)];
}

// Small bounds, so that a tree meeting one stays small: 8 folders noted, 3 levels.
const trust::detail::WalkBounds kSmallWalk{100000, 3, 8};

// Root reads every folder whatever its mode; with the capabilities that pass over modes given up
// by this thread (kept in reserve and taken back after), a folder of mode 000 is unreadable to
// it as to any account.
class ModesHoldForRoot {
 public:
  explicit ModesHoldForRoot(bool on) : on_(on && ::geteuid() == 0) {
    if (on_) Set(false);
  }
  ~ModesHoldForRoot() {
    if (on_) Set(true);
  }
  ModesHoldForRoot(const ModesHoldForRoot&) = delete;
  ModesHoldForRoot& operator=(const ModesHoldForRoot&) = delete;

 private:
  static void Set(bool effective) {
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    ASSERT_EQ(::syscall(SYS_capget, &head, data), 0);
    const unsigned bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].effective = effective ? data[0].effective | (data[0].permitted & bits) : data[0].effective & ~bits;
    ASSERT_EQ(::syscall(SYS_capset, &head, data), 0);
  }
  bool on_;
};

// The walk's bounds made small for as long as it lives.
struct SmallWalk {
  SmallWalk() { trust::detail::SetWalkBoundsForTests(&kSmallWalk); }
  ~SmallWalk() { trust::detail::SetWalkBoundsForTests(nullptr); }
  SmallWalk(const SmallWalk&) = delete;
  SmallWalk& operator=(const SmallWalk&) = delete;
};

// One run as the program makes it, the answer given if asked: the project opened (a compiled
// program's "comp.mod" loaded), the run started, every trigger falling once. `acted` tells
// whether the act of the kind happened while the run went (waiting a little for what happens
// on its own thread); the questions and the run's notes as the user read them.
struct Outcome {
  std::vector<std::string> asked;
  std::string notes;
  bool acted = false;
};

struct Places {
  std::string written, lines, mails;
};

int MailsIn(const std::string& dir) {
  int n = 0;
  while (fs::exists(dir + "/mail-" + std::to_string(n + 1) + ".txt")) ++n;
  return n;
}

Outcome RunHere(const std::string& project, bool compiled, ui::Answer answer, Kind kind, const Places& at) {
  Outcome out;
  std::vector<std::string> started;
  sys::SetShellExecutor([&started](const sys::ShellRequest& r) {
    started.push_back(r.Parameters);
    return true;
  });
  files::RemoveFile(at.written);
  const int mailsBefore = MailsIn(at.mails);
  {
    ProjectRig rig;
    rig.project.CompiledMode = compiled;
    EXPECT_TRUE(compiled ? rig.project.LoadCompMod(project) : rig.project.OpenProject(project)) << project;
    rig.ui.Answers = {answer};
    example::ExampleRun run(rig);
    TPlatine& b = rig.project.MainPlatine();
    hostile::FireEach(b);
    if (auto* m = Find<TBTEmailSenden>(b)) Fall(*m, 0);
    const auto acted = [&] {
      switch (kind) {
        case Kind::Start: return !started.empty();
        case Kind::Write: return files::FileExists(at.written);
        case Kind::Read: return Find<TBTFileReadLine>(b) && Find<TBTFileReadLine>(b)->LineCount() == 2;
        case Kind::Library: return Find<TBTDLL>(b) && Find<TBTDLL>(b)->User[10] >= 1;
        case Kind::Mail: return MailsIn(at.mails) > mailsBefore;
      }
      return false;
    };
    // Only the mail goes on a thread of its own; a refused one is given time to show it stays.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kind != Kind::Mail ? 0 : answer == ui::idYes ? kHangBoundMs : 500);
    while (!acted() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    out.acted = acted();
    for (const auto& box : rig.ui.Boxes) out.asked.push_back(box.Text);
    for (const auto& n : devnotes::RunNotes()) out.notes += n.Device + ": " + n.Text + "\n";
  }
  sys::SetShellExecutor(nullptr);
  return out;
}

// A second copy of the program: this test program started again for the one test below, with a
// settings folder of its own and the account's notes; one run, its outcome as a report.
Outcome InASecondCopy(const std::string& project, const std::string& home, ui::Answer answer, Kind kind, const Places& at,
                      bool unreadable) {
  const std::string report = files::TempDir() + "answer_copy_report.txt";
  files::RemoveFile(report);
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  EXPECT_GT(n, 0);
  self[n > 0 ? n : 0] = '\0';
  const std::string command = "KEL_ANSWER_PROJECT='" + project + "' KEL_ANSWER_REPORT='" + report + "' KEL_ANSWER_HOME='" + home +
                              "' KEL_ANSWER_YES=" + (answer == ui::idYes ? "1" : "0") +
                              " KEL_ANSWER_KIND=" + std::to_string(static_cast<int>(kind)) + " KEL_ANSWER_WRITTEN='" +
                              at.written + "' KEL_ANSWER_LINES='" + at.lines + "' KEL_ANSWER_MAILS='" + at.mails + "'" +
                              (unreadable ? " KEL_ANSWER_UNREADABLE=1" : "") + " '" + self +
                              "' --gtest_filter=AnswerRoadsCopy.ASecondCopyOfTheProgram >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  Outcome out;
  const std::string text = Text(report);
  std::size_t from = 0;
  for (std::size_t to; (to = text.find('\x1f', from)) != std::string::npos; from = to + 1) {
    const std::string item = text.substr(from, to - from);
    if (item.rfind("asked ", 0) == 0) out.asked.push_back(item.substr(6));
    else if (item.rfind("notes ", 0) == 0) out.notes = item.substr(6);
    else if (item == "acted") out.acted = true;
  }
  return out;
}

// Not a road of its own: the copy InASecondCopy starts; without its word, nothing.
TEST(AnswerRoadsCopy, ASecondCopyOfTheProgram) {
  const char* project = std::getenv("KEL_ANSWER_PROJECT");
  if (!project || !*project) GTEST_SKIP() << "a second copy of the program, started by the answer roads";
  ::setenv("KELVANTO_HOME", std::getenv("KEL_ANSWER_HOME"), 1);
  LanguageIndex = 1;
  SmallWalk walk;
  ModesHoldForRoot modes(std::getenv("KEL_ANSWER_UNREADABLE") != nullptr);
  const Places at{std::getenv("KEL_ANSWER_WRITTEN"), std::getenv("KEL_ANSWER_LINES"), std::getenv("KEL_ANSWER_MAILS")};
  const Outcome o = RunHere(project, false, std::string(std::getenv("KEL_ANSWER_YES")) == "1" ? ui::idYes : ui::idNo,
                            static_cast<Kind>(std::atoi(std::getenv("KEL_ANSWER_KIND"))), at);
  std::string out;
  for (const auto& a : o.asked) out += "asked " + a + '\x1f';
  out += "notes " + o.notes + '\x1f';
  if (o.acted) out += std::string("acted") + '\x1f';
  ASSERT_TRUE(files::WriteAllAtomic(std::getenv("KEL_ANSWER_REPORT"), out));
}

void Put(const std::string& path, const std::string& text) {
  files::MakeDirs(files::FolderPart(path));
  ASSERT_TRUE(files::WriteAllAtomic(path, text)) << path;
}

// The folder the start's script lies in, as the walk meets it.
void Lay(const std::string& tools, Met met) {
  Put(tools + "tool.sh", "exit 0\n");
  switch (met) {
    case Met::Nothing: break;
    case Met::Unreadable:
      files::MakeDirs(tools + "locked/inner");
      ASSERT_EQ(::chmod((tools + "locked").c_str(), 0), 0);
      break;
    case Met::ManyFolders:
      for (int i = 0; i < 12; ++i) files::MakeDirs(tools + "f" + std::to_string(i));
      break;
    case Met::Deep: files::MakeDirs(tools + "d/d/d/d/d"); break;
  }
}

// What the question says of the start when the walk met a bound, in English.
const char* Why(Met met) {
  switch (met) {
    case Met::Nothing: return "";
    case Met::Unreadable: return "locked cannot be read";
    case Met::ManyFolders: return "more than 8 folders";
    case Met::Deep: return "deeper than 3 levels";
  }
  return "";
}

enum class Road { Designer, Compiled, SecondCopy };

void Walk(Road road, Kind kind) {
  LanguageIndex = 1;
  SmallWalk walk;
  SmtpSink sink;
  ASSERT_GT(sink.Port, 0) << "the SMTP server of the test did not start";
  for (const Met met : {Met::Nothing, Met::Unreadable, Met::ManyFolders, Met::Deep})
    for (const ui::Answer answer : {ui::idYes, ui::idNo}) {
      const std::string row = std::string(Name(kind)) + ", the walk meets " + Name(met) + ", " + (answer == ui::idYes ? "Yes" : "No");
      SCOPED_TRACE(row);
      hostile::Victim v("answer", "answer_roads_", "answer_roads_home_");
      const std::string tools = v.root + "tools/", project = v.root + "proj/Act.prj", copyHome = v.root + "copy/";
      const Places at{v.root + "outside/written.bin", v.root + "outside/lines.txt", sink.Dir()};
      Put(at.lines, "one\ntwo\n");
      files::MakeDirs(copyHome);
      Lay(tools, met);
      v.Ship(project, [&](ProjectRig& r, TPlatine& b) {
        auto& e = static_cast<TBTEXE&>(r.Drop(b, "TBTEXE", 200, 100));
        e.File = "/bin/sh";
        e.Parameters = tools + "tool.sh";
        if (kind == Kind::Write) static_cast<TBTFileWrite&>(r.Drop(b, "TBTFileWrite", 200, 300)).FileName = at.written;
        if (kind == Kind::Read) static_cast<TBTFileReadLine&>(r.Drop(b, "TBTFileReadLine", 200, 300)).FileName = at.lines;
        if (kind == Kind::Library) {
          r.ui.Answers = {ui::idYes};
          ASSERT_TRUE(static_cast<TBTDLL&>(r.Drop(b, "TBTDLL", 200, 300)).LoadLibrary(std::string(KEL_USERLIB_DIR) + "TestLibA.so"));
        }
        if (kind == Kind::Mail) {
          auto& m = static_cast<TBTEmailSenden&>(r.Drop(b, "TBTEmailSenden", 200, 300));
          m.Host = "127.0.0.1";
          m.Port = sink.Port;
          m.FromAddress = "rig@example.org";
          m.Recipients = {"lab@example.org"};
        }
      });
      // The maker's own answers stay on his machine.
      files::RemoveFile(files::SettingsDir() + "Trust.ini");
      ModesHoldForRoot modes(met == Met::Unreadable);
      std::vector<std::string> compileAsked;
      const std::string program = v.root + "proj/compiled/";
      if (road == Road::Compiled) {
        Put(v.root + "proj/prog", "#!/bin/sh\nexit 0\n");
        ProjectRig maker;
        ASSERT_TRUE(maker.project.OpenProject(project));
        TCompileJob job(maker.project, maker.panel);
        job.SourceProgram = v.root + "proj/prog";
        maker.ui.Answers = {answer};
        ASSERT_EQ(job.Compile(program, "act"), program + "act");
        compileAsked = hostile::BoxTexts(maker);
        ASSERT_EQ(compileAsked.size(), 1u);
      }
      for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the run answered" : "the next run");
        Outcome o;
        if (road == Road::Designer) o = RunHere(project, false, answer, kind, at);
        if (road == Road::SecondCopy) o = InASecondCopy(project, copyHome, answer, kind, at, met == Met::Unreadable);
        if (road == Road::Compiled) {
          AsCompiledProgram as(program);
          o = RunHere(program + "comp.mod", true, answer, kind, at);
        }
        // A tree that may hide where it leads (too deep, a folder the user cannot read now) asks at
        // every start, saying truly why; a tree merely too big is guarded by its own files and asks
        // once, saying so; else a Yes is asked once. A compiled program asks nobody: its compile asked.
        const bool compiled = road == Road::Compiled;
        const bool everyStart = met == Met::Unreadable || met == Met::Deep;
        const bool asks = compiled ? run == 0 : run == 0 || everyStart || answer == ui::idNo;
        const std::vector<std::string> asked = compiled ? (run == 0 ? compileAsked : std::vector<std::string>{}) : o.asked;
        if (compiled) {
          EXPECT_TRUE(o.asked.empty()) << o.asked.front();
        }
        ASSERT_EQ(asked.size(), asks ? 1u : 0u) << o.notes;
        if (asks && met != Met::Nothing) {
          EXPECT_NE(asked[0].find(Why(met)), std::string::npos) << asked[0];
        }
        if (answer == ui::idYes) {
          EXPECT_TRUE(o.acted) << o.notes;
          EXPECT_EQ(o.notes.find("stays idle"), std::string::npos) << o.notes;
          EXPECT_EQ(o.notes.find("not done"), std::string::npos) << o.notes;
        } else {
          EXPECT_FALSE(o.acted);
          // One of the run's notes names the act and why it stays idle.
          const std::string why = compiled ? "stays idle: not allowed when it was compiled" : "stays idle: not allowed before the run";
          const std::string named = kind == Kind::Start ? tools + "tool.sh"
                                    : kind == Kind::Write ? at.written
                                    : kind == Kind::Read  ? std::string("lines.txt")
                                    : kind == Kind::Library ? std::string("TestLibA.so")
                                                            : "127.0.0.1:" + std::to_string(sink.Port);
          bool said = false;
          std::size_t from = 0;
          for (std::size_t to; !said && (to = o.notes.find('\n', from)) != std::string::npos; from = to + 1) {
            const std::string line = o.notes.substr(from, to - from);
            said = line.find(why) != std::string::npos && line.find(named) != std::string::npos;
          }
          EXPECT_TRUE(said) << named << "\n" << o.notes;
        }
        if (kind == Kind::Write) {
          EXPECT_EQ(files::FileExists(at.written), answer == ui::idYes);
        }
      }
      if (met == Met::Unreadable) ::chmod((tools + "locked").c_str(), 0700);
    }
  LanguageIndex = 0;
}

// Each bound the walk meets is said as it is, in the user's language, and where: an unreadable
// folder was called "too deep or too full".
TEST(AnswerRoads, TheQuestionSaysTrulyWhyTheWalkStopped) {
  const struct {
    const char* met;
    trust::detail::WalkBounds bounds;
    std::function<void(const std::string&)> lay;
    const char* said[3];
  } cases[] = {
      {"an unreadable folder", kSmallWalk, [](const std::string& t) { Lay(t, Met::Unreadable); },
       {"locked kann nicht gelesen werden", "locked cannot be read", "locked ne peut pas \xEAtre lu"}},
      {"too many folders", kSmallWalk, [](const std::string& t) { Lay(t, Met::ManyFolders); },
       {"mehr als 8 Ordner (angehalten bei ", "more than 8 folders (stopped at ", "plus de 8 dossiers (arr\xEAt\xE9 \xE0 "}},
      {"too many entries", {10, 64, 1000},
       [](const std::string& t) {
         Lay(t, Met::Nothing);
         for (int i = 0; i < 20; ++i) Put(t + "e" + std::to_string(i), "");
       },
       {"mehr als 10 Eintr\xE4ge", "more than 10 entries", "plus de 10 entr\xE9""es"}},
      {"too deep a tree", kSmallWalk, [](const std::string& t) { Lay(t, Met::Deep); },
       {"tiefer als 3 Ebenen (bei ", "deeper than 3 levels (at ", "plus profond que 3 niveaux (\xE0 "}},
  };
  for (const auto& c : cases)
    for (int language = 0; language < 3; ++language) {
      SCOPED_TRACE(std::string(c.met) + " " + std::to_string(language));
      LanguageIndex = static_cast<std::uint8_t>(language);
      trust::detail::SetWalkBoundsForTests(&c.bounds);
      hostile::Victim v("why", "answer_why_", "answer_why_home_");
      const std::string tools = v.root + "tools/";
      c.lay(tools);
      v.ShipStart(v.root + "proj/Why.prj", "/bin/sh", tools + "tool.sh");
      {
        ModesHoldForRoot modes(std::string(c.met) == "an unreadable folder");
        const Outcome o = RunHere(v.root + "proj/Why.prj", false, ui::idYes, Kind::Start, Places{});
        ASSERT_EQ(o.asked.size(), 1u);
        EXPECT_NE(o.asked[0].find(c.said[language]), std::string::npos) << o.asked[0];
        EXPECT_TRUE(o.acted);
      }
      ::chmod((tools + "locked").c_str(), 0700);
    }
  trust::detail::SetWalkBoundsForTests(nullptr);
  LanguageIndex = 0;
}

// One act per test: a second copy is a program start per row, and the rows of all five acts in
// one test outlast a loaded machine's time for a test.
class AnswerRoadsByAct : public ::testing::TestWithParam<Kind> {};

TEST_P(AnswerRoadsByAct, InTheDesigner) { Walk(Road::Designer, GetParam()); }
TEST_P(AnswerRoadsByAct, InACompiledProgram) { Walk(Road::Compiled, GetParam()); }
TEST_P(AnswerRoadsByAct, InASecondCopyWithItsOwnSettings) { Walk(Road::SecondCopy, GetParam()); }

std::string ActName(const ::testing::TestParamInfo<Kind>& info) {
  static const char* const names[] = {"Start", "Write", "Read", "Library", "Mail"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EachAct, AnswerRoadsByAct,
                         ::testing::Values(Kind::Start, Kind::Write, Kind::Read, Kind::Library, Kind::Mail), ActName);

}  // namespace
