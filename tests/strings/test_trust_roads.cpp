// Set-ups users rely on, each on its real road: the project file opened as the program opens
// it, the run started as the run key starts it, the programs it starts started for real
// (/bin/sh with a script in the project's folder) and waited for by what they write. Each row
// asks at most one question, and everything it starts starts.
//
// Another account's change to a covered file is out of reach for a test (it needs a second
// account); a change nobody's started program made stands for it here, which is judged the same.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "HostileProjects.h"
#include "common/ExampleProject.h"
#include "components/digital/Clocks.h"
#include "components/strings/SystemComponents.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/ScriptedUi.h"

namespace {

using hostile::Fall;
using hostile::Find;
using hostile::Text;

// Waits for a condition with a generous bound; true when it came.
bool WaitFor(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::size_t Lines(const std::string& path) {
  const std::string t = Text(path);
  return t == "<none>" ? 0 : static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n'));
}

// Every program this process started has ended, and the wall clock has gone past the last end
// by more than a file system's tick: what is written now is nobody's started program's work.
bool AllEndedAndPast() {
  const auto lives = sys::LivesSince(0);
  if (lives.empty()) return true;
  long long last = 0;
  for (const auto& l : lives) {
    if (l.Running) return false;
    last = std::max(last, l.Ended.tv_sec * 1000000000LL + l.Ended.tv_nsec);
  }
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec > last + 200000000LL;
}

struct Layout : hostile::Victim {
  explicit Layout(const std::string& name) : hostile::Victim(name, "roads_", "roads_home_") {
    std::filesystem::remove_all(files::SettingsDir() + "TrustKept");
    // The programs start for real.
    sys::SetShellExecutor(nullptr);
    folder = root + "project/";
    elsewhere = root + "elsewhere/";
    files::MakeDirs(folder);
    files::MakeDirs(elsewhere);
    script = folder + "tool.sh";
    project = folder + "Clock.prj";
    count = elsewhere + "count.txt";
  }
  ~Layout() { std::filesystem::remove_all(files::SettingsDir() + "TrustKept"); }
  std::string folder, elsewhere, script, project, count;
};

struct Road {
  const char* name;
  // The script's result: beside itself, or in a folder of its own elsewhere.
  bool besideItself;
  // Between the first and the second run (nothing, an editor's change to the script).
  std::function<void(Layout&)> between;
  // During the first run, after its first start, with no started program alive (a change by
  // someone else): the run's later starts are refused, each a run note naming the file.
  std::function<void(Layout&)> duringRun;
  // What the second run's one question names as changed ("" for no question).
  std::string askedAgainFor;
  // After the first run the user saves the project under another name (Save As) into this
  // folder of the set-up's ("project/" beside it, nullptr for no Save As); the second run opens
  // that file.
  const char* savedInto;
  // The script appends to a log file its parameter names (beside it), instead of its result.
  bool namesItsLog;
};

// No start of the run was refused.
bool NoneRefused() {
  for (const auto& n : devnotes::RunNotes())
    if (n.Text.find("not started") != std::string::npos) return false;
  return true;
}

constexpr int kStarts = 5;

// One row: the first run (one question, Yes; every start starts unless someone else changed a
// file meanwhile), what happens between, the second run with the project opened again.
void Walk(const Road& road, const std::string& id) {
  Layout s(id);
  const std::string result = road.besideItself ? "\"$(dirname \"$0\")/out.txt\"" : "\"" + s.elsewhere + "out.txt\"";
  const std::string log = s.folder + "log.txt";
  if (road.namesItsLog) {
    ASSERT_TRUE(files::WriteAllAtomic(s.script, "date >> \"$1\"\necho started >> \"" + s.count + "\"\n"));
    ASSERT_TRUE(files::WriteAllAtomic(log, std::string("the log of earlier days\n")));
  } else {
    ASSERT_TRUE(files::WriteAllAtomic(s.script, "date > " + result + "\necho started >> \"" + s.count + "\"\n"));
  }
  s.Ship(s.project, [&](ProjectRig& r, TPlatine& b) {
    auto& e = static_cast<TBTEXE&>(r.Drop(b, "TBTEXE", 200, 200));
    e.File = "/bin/sh";
    e.Parameters = road.namesItsLog ? s.script + " " + log : s.script;
  });

  std::size_t expected = 0;
  auto startAndWait = [&](TBTEXE& e) {
    Fall(e, 0);
    ++expected;
    return WaitFor([&] { return Lines(s.count) >= expected; });
  };

  // The first run: one question, Yes; every start starts.
  {
    ProjectRig rig;
    ASSERT_TRUE(rig.project.OpenProject(s.project));
    rig.ui.Answers = {ui::idYes};
    example::ExampleRun run(rig);
    ASSERT_EQ(rig.ui.Boxes.size(), 1u);
    auto* e = Find<TBTEXE>(rig.project.MainPlatine());
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(startAndWait(*e));
    if (road.duringRun) {
      road.duringRun(s);
      // Refused: nothing is started, and the run's notes say why.
      const std::uint64_t starts = sys::StartsSoFar();
      Fall(*e, 0);
      EXPECT_EQ(sys::StartsSoFar(), starts);
      bool noted = false;
      for (const auto& n : devnotes::RunNotes())
        noted = noted || (n.Text.find("/bin/sh") != std::string::npos && n.Text.find(road.askedAgainFor) != std::string::npos &&
                          n.Text.find("not started") != std::string::npos);
      EXPECT_TRUE(noted) << devnotes::RunText();
    } else {
      for (int i = 1; i < kStarts; ++i) ASSERT_TRUE(startAndWait(*e)) << "start " << i + 1 << " of " << kStarts;
      EXPECT_EQ(Lines(s.count), static_cast<std::size_t>(kStarts));
      EXPECT_TRUE(NoneRefused()) << devnotes::RunText();
    }
    if (road.namesItsLog) {
      EXPECT_EQ(Lines(log), 1u + kStarts);
    }
    if (road.savedInto) {
      run.Stop();
      s.folder = s.root + road.savedInto;
      s.project = s.folder + "Clock2.prj";
      rig.ui.Files = {s.project};
      ASSERT_TRUE(rig.project.SaveAs());
      ASSERT_EQ(rig.ui.Boxes.size(), 1u) << rig.ui.Boxes.back().Text;
    }
  }
  if (road.between) road.between(s);

  // The second run, the project opened again: asks only for what someone else changed, and
  // names it; then starts at every trigger.
  ProjectRig rig;
  ASSERT_TRUE(rig.project.OpenProject(s.project));
  rig.ui.Answers = {ui::idYes};
  example::ExampleRun run(rig);
  if (road.askedAgainFor.empty()) {
    EXPECT_TRUE(rig.ui.Boxes.empty()) << rig.ui.Boxes[0].Text;
  } else {
    ASSERT_EQ(rig.ui.Boxes.size(), 1u);
    const std::string& text = rig.ui.Boxes[0].Text;
    EXPECT_NE(text.find("changed since you allowed it: " + s.folder + road.askedAgainFor), std::string::npos) << text;
    EXPECT_NE(text.find("until these settings change"), std::string::npos) << text;
  }
  auto* e = Find<TBTEXE>(rig.project.MainPlatine());
  ASSERT_NE(e, nullptr);
  const std::size_t before = Lines(s.count);
  expected = before;
  for (int i = 0; i < kStarts; ++i) ASSERT_TRUE(startAndWait(*e)) << "second run, start " << i + 1;
  EXPECT_EQ(Lines(s.count), before + kStarts);
  EXPECT_TRUE(NoneRefused()) << devnotes::RunText();
}

TEST(TrustRoads, SetUpsUsersRelyOnStartAndAskAtMostOnce) {
  LanguageIndex = 1;
  const auto handEdit = [](Layout& s) { ASSERT_TRUE(files::WriteAllAtomic(s.script, Text(s.script) + "# tuned by hand\n")); };
  const Road roads[] = {
      {"a script writing its result elsewhere", false, nullptr, nullptr, "", nullptr, false},
      {"a script writing its result beside itself", true, nullptr, nullptr, "", nullptr, false},
      {"an editor's change to the script between runs", true, handEdit, nullptr, "tool.sh", nullptr, false},
      {"a file changed during the run while no started program ran", true, nullptr,
       [](Layout& s) {
         ASSERT_TRUE(WaitFor(AllEndedAndPast));
         ASSERT_TRUE(files::WriteAllAtomic(s.folder + "data.txt", std::string("someone else's\n")));
       },
       "data.txt", nullptr, false},
      {"a script appending to the log file its parameter names", false, nullptr, nullptr, "", nullptr, true},
      {"the project saved under another name, its script writing beside itself", true, nullptr, nullptr, "", "project/", false},
      {"the project saved under another name, then the script edited by hand", true, handEdit, nullptr, "tool.sh", "project/",
       false},
      // The script is named by its full path: it stays the file allowed wherever the project lies.
      {"the project saved into another folder, its script writing beside itself", true, nullptr, nullptr, "", "elsewhere/",
       false},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Walk(road, "r" + std::to_string(&road - roads));
  }
  // KEL_ROADS_OUT=<folder>: two projects kept there to try in the program itself, each a 10 Hz
  // clock starting a script that appends a line to <folder>/starts_<name>.txt; "Beside" writes
  // its result beside itself, "Elsewhere" into <folder>.
  if (const char* out = std::getenv("KEL_ROADS_OUT"); out && *out) {
    const std::string folder = files::WithSlash(out);
    for (const bool beside : {true, false}) {
      const std::string name = beside ? "Beside" : "Elsewhere", dir = folder + name + "/";
      files::MakeDirs(dir);
      const std::string result = beside ? "\"$(dirname \"$0\")/out.txt\"" : "\"" + folder + "out_elsewhere.txt\"";
      ASSERT_TRUE(files::WriteAllAtomic(dir + "tool.sh", "date > " + result + "\necho started >> \"" + folder + "starts_" + name +
                                                             ".txt\"\n"));
      ProjectRig maker;
      TPlatine& b = maker.project.MainPlatine();
      auto& clock = static_cast<TBTHiTakt&>(maker.Drop(b, "TBTHiTakt", 200, 200));
      clock.Frequency = 10;
      auto& e = static_cast<TBTEXE&>(maker.Drop(b, "TBTEXE", 900, 200));
      e.File = "/bin/sh";
      e.Parameters = dir + "tool.sh";
      maker.Connect(b, clock.Output(0), e.Input(0), 600);
      ASSERT_TRUE(maker.project.SaveProject(dir + name + ".prj"));
    }
  }
  LanguageIndex = 0;
}

}  // namespace
