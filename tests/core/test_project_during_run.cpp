// The project while a run steps on it: every road that would replace it, read a file into it
// or save it is refused by the project itself - before a save question, a file dialog or a
// box -, the run's notes say so, and the same roads work again once the run has stopped.
#include <gtest/gtest.h>

#include <functional>

#include "BoardFixture.h"
#include "RunFixture.h"
#include "core/Project.h"
#include "core/Translator.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

std::string Folder() {
  std::string tmpl = files::TempDir() + "duringrunXXXXXX";
  char* d = mkdtemp(tmpl.data());
  return d ? std::string(d) + "/" : std::string();
}

struct ProjectDuringRun : ::testing::Test {
  ui::ScopedScriptedUi ui;
  TProject project{nullptr};
  FakeTimer tick, sim;
  TRunHost host;  // headless: no window around the run
  TRunController ctl{project.MainPlatine(), tick, sim, host};
  std::string dir = Folder();
  std::string running = dir + "Running.prj", other = dir + "Other.prj";

  ProjectDuringRun() {
    LanguageIndex = 1;
    FastMode = false;  // a slow run: the start returns and the test acts within the run
    Running = false;
    project.SettingsIniPath = dir + "EXPKEL.INI";
    // Another project on disk, listed as recent, and the running one, changed since its save:
    // a road that got through would first ask to save it.
    Place<TTestAnd>(project.MainPlatine(), 300, 300);
    EXPECT_TRUE(project.SaveProject(other));
    project.NewProject();
    Place<TTestAnd>(project.MainPlatine(), 300, 300);
    Place<TTestAnd>(project.MainPlatine(), 700, 300);
    EXPECT_TRUE(project.SaveProject(running));
    EXPECT_EQ(project.History()[1], other);
    Place<TTestAnd>(project.MainPlatine(), 1100, 300);
  }
  ~ProjectDuringRun() override {
    if (Running) ctl.StopSimulation();
    FastMode = true;
    LanguageIndex = 0;
  }
};

struct Road {
  const char* name;
  std::function<bool(TProject&, const std::string& other)> go;  // true: the road did its work
};

const Road kRoads[] = {
    {"New", [](TProject& p, const std::string&) { p.New(); return p.MainPlatine().Count() == 0; }},
    {"Open", [](TProject& p, const std::string&) { return p.Open(); }},
    {"Examples", [](TProject& p, const std::string&) { return p.Examples(); }},
    {"a recent entry",
     [](TProject& p, const std::string& o) {
       p.OpenHistory(2);
       return p.ProjectFile() == o;
     }},
    // The command line's road, and the one a file dropped on the window or handed over by a
    // second start of the program takes: the file named, no dialog.
    {"a file named from outside", [](TProject& p, const std::string& o) { return p.OpenProject(o); }},
    {"the project cleared", [](TProject& p, const std::string&) { p.NewProject(); return p.MainPlatine().Count() == 0; }},
    {"Save", [](TProject& p, const std::string&) { return p.Save(); }},
    {"Save as", [](TProject& p, const std::string&) { return p.SaveAs(); }},
    {"Import macro", [](TProject& p, const std::string&) { return p.ImportMacro(); }},
};

}  // namespace

TEST_F(ProjectDuringRun, EveryRoadThatWouldReplaceOrSaveTheProjectIsRefusedByTheProjectWhileItRuns) {
  devnotes::SetShower(nullptr);
  ctl.StartSimulation();
  ASSERT_TRUE(Running);
  ASSERT_TRUE(RunIsOn());
  const int objects = project.MainPlatine().Count();
  for (const Road& r : kRoads) {
    SCOPED_TRACE(r.name);
    // What a road that got through would be given: the other project for a dialog, Yes to a
    // save question.
    ui.Files = {other, other};
    ui.Answers = {ui::idYes, ui::idYes};
    EXPECT_FALSE(r.go(project, other));
    EXPECT_EQ(project.ProjectFile(), running);
    EXPECT_EQ(project.MainPlatine().Count(), objects);
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes[0].Text;
    EXPECT_TRUE(ui.Dialogs.empty()) << "no dialog is opened in front of the run";
    EXPECT_TRUE(Running);
  }
  // The run's notes say it, once, in the run's language.
  std::size_t said = 0;
  for (const devnotes::TNote& n : devnotes::RunNotes())
    if (n.Text.find("stop the run first") != std::string::npos) ++said;
  EXPECT_EQ(said, 1u) << devnotes::RunText();

  // Stopping is no road around it: the stop's own passes find the run on until it has ended.
  ctl.StopSimulation();
  EXPECT_FALSE(RunIsOn());
  ui.Files = {other};
  ui.Answers = {ui::idNo};
  project.OpenHistory(2);
  EXPECT_EQ(project.ProjectFile(), other) << "the recent entry opens once the run has stopped";
  EXPECT_EQ(ui.Boxes.size(), 1u) << "and asks to save the changed project first, as always";
}

// The refusal is in every language of the program.
TEST_F(ProjectDuringRun, TheRefusalIsSaidInEachLanguage) {
  devnotes::SetShower(nullptr);
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    LanguageIndex = static_cast<std::uint8_t>(language);
    ctl.StartSimulation();
    ASSERT_TRUE(Running);
    project.OpenHistory(2);
    const std::vector<devnotes::TNote> notes = devnotes::RunNotes();
    ASSERT_EQ(notes.size(), 1u) << devnotes::RunText();
    const char* want[3] = {"erst den Lauf beenden (Esc)", "stop the run first (Esc)", "d'abord l'ex\xE9" "cution (Esc)"};
    EXPECT_NE(notes[0].Text.find(want[language]), std::string::npos) << notes[0].Text;
    ctl.StopSimulation();
    EXPECT_EQ(project.ProjectFile(), running);
  }
}
