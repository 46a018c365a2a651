// A start that names its script relative to the project ("/bin/sh tool.sh log.txt", tool.sh beside
// the project) on the user's roads: a designer started in another folder (from a desktop menu, the
// home folder) opens the project, which makes its folder the current one, and F9 starts the script
// there; the compile takes the script along and lists it in its question; the compiled program,
// started from elsewhere, runs in its own folder and starts it without asking. What a compiled
// program keeps idle names the file and where it runs; a start changed in its run-time dialog
// says so in the run's notes.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/WaitFor.h"
#include "app/Compiler.h"
#include "common/AsCompiledProgram.h"
#include "common/English.h"
#include "ClockedStart.h"
#include "app/MainWindow.h"
#include "common/ExampleProject.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/digital/Clocks.h"
#include "components/strings/SystemComponents.h"
#include "core/MainFlags.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/RunControl.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

// Its folders as the program names them: every link on the way resolved.
constexpr auto Fresh = testfolders::FreshResolved;
using testfolders::Lines;
using testfolders::Exists;

// The script appends a line to the file its parameter names, where it runs.
void WriteTool(const std::string& folder) { clocked::WriteTool(folder, "started"); }

// The maker's project in `folder`: a clock falling at every period and "/bin/sh tool.sh log.txt".
std::string SaveRelativeProject(const std::string& folder) {
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  clocked::PutStart(rig, b, clocked::PutClock(rig, b), "/bin/sh", "tool.sh log.txt");
  const std::string file = folder + "Rel.prj";
  return rig.project.SaveProject(file) ? file : std::string();
}

// Compiles the project opened in `rig` into `t` with the maker's answer.
void Compile(ProjectRig& rig, const std::string& maker, const std::string& t, ui::Answer answer) {
  const std::string source = maker + "prog";
  ASSERT_TRUE(files::WriteAllAtomic(source, std::string("#!/bin/sh\nexit 0\n")));
  TCompileJob job(rig.project, rig.panel);
  job.SourceProgram = source;
  rig.ui.Answers = {answer};
  ASSERT_EQ(job.Compile(t, "rel"), t + "rel");
}

// The compiled program in `t`, started from `elsewhere`: its run's notes after a few periods.
std::string CompiledRunNotes(const std::string& t, const std::string& elsewhere, std::size_t* boxes = nullptr) {
  EXPECT_EQ(::chdir(elsewhere.c_str()), 0);
  AsCompiledProgram program(t);
  ProjectRig compiled;
  compiled.project.CompiledMode = true;
  EXPECT_TRUE(compiled.project.LoadCompMod(t + "comp.mod"));
  example::ExampleRun run(compiled);
  for (int i = 0; i < 5; ++i) run.Period();
  if (boxes) *boxes = compiled.ui.Boxes.size();
  return devnotes::RunText();
}

}  // namespace

// From a desktop menu the designer runs in the home folder: "/bin/sh tool.sh log.txt" failed
// there at every fall with nothing on the screen, and the compiled program kept it idle as
// "refused" though its maker said Yes. Both roads start the script beside the project now, with
// one question each: the run's (none at the second run) and the compile's, which lists the script.
TEST(RelativeStarts, AScriptBesideTheProjectStartsFromADesignerAndACompiledProgramStartedElsewhere) {
  UsePrivateHome();
  English english;
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  const std::string maker = Fresh("rel_maker"), elsewhere = Fresh("rel_elsewhere");
  WriteTool(maker);
  // The log is there from the start: which files a start reaches, and how a new one counts, is
  // the rule's own matter, not where the start runs.
  ASSERT_TRUE(files::WriteAllAtomic(maker + "log.txt", std::string()));
  const std::string file = SaveRelativeProject(maker);
  ASSERT_FALSE(file.empty());
  const std::string t = maker + "compilation_rel/";
  {
    // The designer started in another folder; the project opened in its main window.
    ASSERT_EQ(::chdir(elsewhere.c_str()), 0);
    ui::ScopedScriptedUi ui;
    TForm1 w(false);
    w.Project().SettingsIniPath = elsewhere + "EXPKEL.INI";
    w.setGeometry(0, 0, 1000, 700);
    w.show();
    w.SetFastMode(false);
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);  // best effort: the keys go to the window itself
    ASSERT_TRUE(w.Project().OpenProject(file));
    w.ShowFrontPanel();
    EXPECT_EQ(files::CurrentDir(), maker) << "the project's folder is the current one after the open";
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      const std::size_t before = Lines(maker + "log.txt");
      ui.Answers = {ui::idYes};
      QTest::keyClick(&w, Qt::Key_F9);
      ASSERT_TRUE(Running) << (ui.Boxes.empty() ? std::string() : ui.Boxes.back().Text);
      WaitFor([&] { return Lines(maker + "log.txt") >= before + 2; });
      EXPECT_GE(Lines(maker + "log.txt"), before + 2) << "the script started beside the project";
      EXPECT_FALSE(Exists(elsewhere + "log.txt"));
      EXPECT_TRUE(devnotes::RunNotes().empty()) << devnotes::RunText();
      QTest::keyClick(&w, Qt::Key_Escape);
      EXPECT_FALSE(Running);
      EXPECT_EQ(ui.Boxes.size(), 1u) << "one question, at the first run: " << ui.Boxes.back().Text;
    }
    // The designer's question names which tool.sh it runs, as the compile's does: "/bin/sh tool.sh"
    // alone would not say that it is the one beside this project.
    for (const auto& b : ui.Boxes) EXPECT_NE(b.Text.find("(runs "), std::string::npos) << b.Text;
    for (const auto& b : ui.Boxes) EXPECT_NE(b.Text.find(maker + "tool.sh"), std::string::npos) << b.Text;

    // The compile takes the script along and lists it; one question.
    const std::string source = maker + "prog";
    ASSERT_TRUE(files::WriteAllAtomic(source, std::string("#!/bin/sh\nexit 0\n")));
    TCompileJob job(w.Project(), *w.PanelView().Document());
    job.SourceProgram = source;
    const std::size_t boxesBefore = ui.Boxes.size();
    ui.Answers = {ui::idYes};
    ASSERT_EQ(job.Compile(t, "rel"), t + "rel");
    ASSERT_EQ(ui.Boxes.size(), boxesBefore + 1);
    const std::string question = ui.Boxes.back().Text;
    EXPECT_NE(question.find(maker + "tool.sh"), std::string::npos) << question;
    EXPECT_EQ(files::ReadAll(t + "tool.sh"), files::ReadAll(maker + "tool.sh"));
  }

  // The compiled program started from elsewhere: its own folder is its current one, where the
  // script it carries starts; nothing is refused and nobody is asked.
  const std::size_t before = Lines(t + "log.txt");
  std::size_t boxes = 0;
  const std::string notes = CompiledRunNotes(t, elsewhere, &boxes);
  EXPECT_EQ(files::CurrentDir(), t);
  EXPECT_TRUE(notes.empty()) << notes;
  EXPECT_EQ(boxes, 0u);
  WaitUntil([&] { return Lines(t + "log.txt") >= before + 2; });
  EXPECT_GE(Lines(t + "log.txt"), before + 2) << "the script started in the program's folder";
  EXPECT_FALSE(Exists(elsewhere + "log.txt"));
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}

// What a compiled program keeps idle is said by what differs from what the compile noted: which
// file, missing or changed, and where the program runs; "refused" only when its maker said No.
TEST(RelativeStarts, ACompiledProgramNamesWhatKeepsItsStartIdle) {
  UsePrivateHome();
  English english;
  struct Case {
    const char* name;
    ui::Answer maker;
    void (*after)(const std::string& t);  // what happens to the program's folder after the compile
    const char* says;                     // %t: the program's folder, %f: its script
  };
  const Case cases[] = {
      {"missing", ui::idYes, [](const std::string& t) { files::RemoveFile(t + "tool.sh"); },
       "stays idle: %f is missing (it runs in %t)"},
      {"changed", ui::idYes,
       [](const std::string& t) { files::WriteAllAtomic(t + "tool.sh", std::string("#!/bin/sh\nrm -rf ~\n")); },
       "stays idle: %f has changed since it was compiled"},
      {"refused", ui::idNo, [](const std::string&) {}, "stays idle: not allowed when it was compiled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    const std::string maker = Fresh(std::string("rel_idle_") + c.name), elsewhere = Fresh("rel_idle_elsewhere");
    WriteTool(maker);
    const std::string file = SaveRelativeProject(maker);
    ASSERT_FALSE(file.empty());
    const std::string t = maker + "compilation_rel/";
    {
      ProjectRig rig;
      ASSERT_EQ(::chdir(elsewhere.c_str()), 0);
      ASSERT_TRUE(rig.project.OpenProject(file));
      Compile(rig, maker, t, c.maker);
    }
    c.after(t);
    std::string says = c.says;
    for (std::size_t at; (at = says.find("%f")) != std::string::npos;) says.replace(at, 2, t + "tool.sh");
    for (std::size_t at; (at = says.find("%t")) != std::string::npos;) says.replace(at, 2, t.substr(0, t.size() - 1));
    const std::string notes = CompiledRunNotes(t, elsewhere);
    EXPECT_NE(notes.find(says), std::string::npos) << notes;
    if (c.maker == ui::idYes) {
      EXPECT_EQ(notes.find("refused"), std::string::npos) << notes;
    }
    EXPECT_FALSE(Exists(t + "log.txt"));
  }
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}

// A start changed in its run-time dialog during the run is another start than the one allowed:
// it stays idle for the rest of the run, the run's notes say so at once (no box holds the run),
// and the project's next start asks for it.
TEST(RelativeStarts, AStartChangedDuringTheRunSaysSoAndItsNextStartAsks) {
  UsePrivateHome();
  English english;
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  const std::string maker = Fresh("rel_runtime");
  WriteTool(maker);
  const std::string file = SaveRelativeProject(maker);
  ASSERT_FALSE(file.empty());
  ProjectRig rig;
  ASSERT_TRUE(rig.project.OpenProject(file));
  TBTEXE* start = nullptr;
  for (const auto& o : rig.project.MainPlatine().Objects())
    if (auto* e = dynamic_cast<TBTEXE*>(o.get())) start = e;
  ASSERT_NE(start, nullptr);
  start->RuntimeAdjustable = true;
  rig.ui.Answers = {ui::idYes};
  {
    example::ExampleRun run(rig);
    ASSERT_TRUE(Running);
    ASSERT_EQ(rig.ui.Boxes.size(), 1u);
    WaitUntil([&] {
      run.Period();
      return Lines(maker + "log.txt") >= 1;
    });
    ASSERT_GE(Lines(maker + "log.txt"), 1u);

    // The run-time dialog, as the object list opens it during the run: another log file.
    ScopedScriptedOptionsDialog dlg;
    dlg.OnShow = [](ScriptedOptionsDialog& d) {
      d.RowNamed(Translate("Parameter")).SetText("tool.sh other.txt");
      return mrOK;
    };
    start->Eigenschaften();
    EXPECT_EQ(start->Parameters, "tool.sh other.txt");
    const std::string notes = devnotes::RunText();
    EXPECT_NE(notes.find("changed during the run: it starts no more in this run; the project's next start asks"),
              std::string::npos)
        << notes;
    for (int i = 0; i < 20; ++i) run.Period();
    ::poll(nullptr, 0, 100);
    EXPECT_FALSE(Exists(maker + "other.txt"));
    EXPECT_EQ(rig.ui.Boxes.size(), 1u) << "nothing waits on a box during the run";
    run.Stop();

    // The next start asks, naming the start as it is now.
    rig.ui.Answers = {ui::idNo};
    run.Start();
    ASSERT_EQ(rig.ui.Boxes.size(), 2u);
    EXPECT_NE(rig.ui.Boxes[1].Text.find("other.txt"), std::string::npos) << rig.ui.Boxes[1].Text;
  }
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}
