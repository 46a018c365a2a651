// The project's folder is the current one whenever the project has a file, on the user's roads in
// the main window with the designer started elsewhere (a desktop menu starts it in the home
// folder): the first save of a new project, Save As into another folder, Open, and New after an
// open. A start that names "tool.sh" runs the script beside the project the user sees; a new
// project, which has no folder, starts no relative name and says why; a start that reaches other
// code after Save As asks, and a question asked again says why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>

#include "ClockedStart.h"
#include "app/MainWindow.h"
#include "common/English.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/digital/Clocks.h"
#include "components/strings/SystemComponents.h"
#include "core/RunControl.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "panel/Frontplatte.h"
#include "panel/ProjectRig.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"

namespace {

// Its folders as the program names them: every link on the way resolved.
constexpr auto Fresh = testfolders::FreshResolved;
using testfolders::Exists;

std::string Log(const std::string& folder) {
  const auto bytes = files::ReadAll(folder + "log.txt");
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::size_t Lines(const std::string& folder) {
  return testfolders::Lines(folder + "log.txt");
}

// A script that appends its folder's mark to the file its parameter names, where it runs.
using clocked::WriteTool;

// The designer as a desktop menu starts it: in another folder, its main window shown.
struct Designer {
  explicit Designer(const std::string& startedIn) : cd(startedIn), w(false) {
    w.Project().SettingsIniPath = startedIn + "EXPKEL.INI";
    w.setGeometry(0, 0, 1000, 700);
    w.show();
    w.SetFastMode(false);
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);  // best effort: the keys go to the window itself
  }
  ~Designer() {
    if (Running) QTest::keyClick(&w, Qt::Key_Escape);
    ui.Answers = {ui::idNo};
    w.close();
  }
  struct ChangeDir {
    explicit ChangeDir(const std::string& d) { EXPECT_EQ(::chdir(d.c_str()), 0); }
  } cd;
  ui::ScopedScriptedUi ui;
  TForm1 w;

  void Command(const char* name) { w.Action(name)->trigger(); }
  // A clock falling at every period and a program start "program parameters" it triggers, as
  // the user puts them on the board.
  void PutStart(const std::string& program, const std::string& parameters) {
    ProjectRig hands;
    TPlatine& b = w.Project().MainPlatine();
    clocked::PutStart(hands, b, clocked::PutClock(hands, b), program, parameters);
  }
  // F9 with these answers ready; the boxes it asked.
  std::vector<ui::TScriptedUi::Box> F9(std::deque<ui::Answer> answers) {
    const std::size_t before = ui.Boxes.size();
    ui.Answers = std::move(answers);
    QTest::keyClick(&w, Qt::Key_F9);
    return {ui.Boxes.begin() + static_cast<std::ptrdiff_t>(before), ui.Boxes.end()};
  }
  // Esc, to the window the user works in.
  void Esc() {
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
    QTest::keyClick(&w, Qt::Key_Escape);
  }
  void WaitForLines(const std::string& folder, std::size_t n) {
    for (int i = 0; i < 2000 && Lines(folder) < n; ++i) QTest::qWait(5);
  }
};

void ForgetAnswers() { files::RemoveFile(files::SettingsDir() + "Trust.ini"); }

}  // namespace

// Saved beside its script, a new project ran "/bin/sh tool.sh" in the folder the designer was
// started in ("cannot open tool.sh" at every fall, on the terminal only); saved under another
// name in another folder, it ran the first folder's script without asking and appended to the
// first folder's log. Before its first save it now starts nothing relative and says why; after
// each save its own folder is the current one, and the other folder's script asks.
TEST(CurrentFolder, ANewProjectSavedBesideItsScriptRunsItAndSaveAsRunsTheNewFoldersScriptAfterAsking) {
  UsePrivateHome();
  English english;
  ForgetAnswers();
  const std::string first = Fresh("cur_first"), second = Fresh("cur_second"), home = Fresh("cur_home");
  WriteTool(first, "first");
  WriteTool(second, "second");
  {
    Designer d(home);
    d.PutStart("/bin/sh", "tool.sh log.txt");

    // Unsaved: no folder, so no "tool.sh" of wherever the designer runs.
    auto boxes = d.F9({ui::idNo});
    EXPECT_FALSE(Running);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find("has not been saved yet, so it has no folder"), std::string::npos) << boxes[0].Text;
    EXPECT_NE(boxes[0].Text.find("\"tool.sh\""), std::string::npos) << boxes[0].Text;
    EXPECT_EQ(files::CurrentDir(), home);

    // Saved beside its script (the save dialog): that folder is the current one; F9 asks once
    // and runs the script there.
    d.ui.Files = {first + "Rel"};
    d.Command("Speichernals1");
    ASSERT_EQ(d.w.Project().ProjectFile(), first + "Rel.prj");
    EXPECT_EQ(files::CurrentDir(), first) << "the first save makes the project's folder the current one";
    boxes = d.F9({ui::idYes});
    ASSERT_TRUE(Running);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find("tool.sh"), std::string::npos) << boxes[0].Text;
    d.WaitForLines(first, 2);
    EXPECT_GE(Lines(first), 2u) << "the script beside the saved project ran";
    EXPECT_FALSE(Exists(home + "log.txt"));
    d.Esc();
    ASSERT_FALSE(Running);

    // Save As into the other folder, which holds another script: F9 asks, naming it, and runs it.
    const std::size_t firstLines = Lines(first);
    d.ui.Files = {second + "Rel"};
    d.Command("Speichernals1");
    ASSERT_EQ(d.w.Project().ProjectFile(), second + "Rel.prj");
    EXPECT_EQ(files::CurrentDir(), second) << "Save As makes the new folder the current one";
    boxes = d.F9({ui::idYes});
    ASSERT_TRUE(Running);
    ASSERT_EQ(boxes.size(), 1u) << "other code asks";
    EXPECT_NE(boxes[0].Text.find("changed since you allowed it: " + second + "tool.sh"), std::string::npos)
        << boxes[0].Text;
    d.WaitForLines(second, 2);
    d.Esc();
    EXPECT_GE(Lines(second), 2u);
    EXPECT_EQ(Log(second).find("first"), std::string::npos) << "the new folder's script, not the first one's";
    EXPECT_EQ(Lines(first), firstLines) << "nothing more in the first folder's log";

    // Saved again in place: the same code, no question.
    d.Command("Speichern1");
    boxes = d.F9({});
    EXPECT_TRUE(Running);
    EXPECT_TRUE(boxes.empty()) << boxes.front().Text;
  }
  ForgetAnswers();
}

// New after an opened project: the new project has no folder, so the opened one's folder stops
// being the current one (the designer's own start folder is again, as after a fresh start), and
// a relative start of the new project runs nothing of the previous project's folder.
TEST(CurrentFolder, NewAfterAnOpenedProjectLeavesItsFolderAndStartsNothingThere) {
  UsePrivateHome();
  English english;
  ForgetAnswers();
  const std::string maker = Fresh("cur_opened"), home = Fresh("cur_home_new");
  WriteTool(maker, "opened");
  {
    Designer d(home);
    d.PutStart("/bin/sh", "tool.sh log.txt");
    d.ui.Files = {maker + "Rel"};
    d.Command("Speichernals1");
    d.Command("DateiNeuBtn");
    EXPECT_EQ(files::CurrentDir(), home);
    // Opened through the open dialog: its folder is the current one.
    d.ui.Files = {maker + "Rel.prj"};
    d.Command("ffnen2");
    ASSERT_EQ(d.w.Project().ProjectFile(), maker + "Rel.prj");
    EXPECT_EQ(files::CurrentDir(), maker);

    d.Command("DateiNeuBtn");
    EXPECT_TRUE(d.w.Project().ProjectFile().empty());
    EXPECT_EQ(files::CurrentDir(), home) << "a new project is not in the opened project's folder";
    d.PutStart("/bin/sh", "tool.sh log.txt");
    const auto boxes = d.F9({ui::idNo});
    EXPECT_FALSE(Running);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find("no folder"), std::string::npos) << boxes[0].Text;
    ::usleep(200 * 1000);
    EXPECT_FALSE(Exists(maker + "log.txt")) << "nothing of the previous project's folder ran";
    EXPECT_FALSE(Exists(home + "log.txt"));

    // Yes saves it (the save dialog), and the run starts in the folder it was saved in.
    const std::string later = Fresh("cur_saved_later");
    WriteTool(later, "later");
    d.ui.Files = {later + "Rel"};
    const auto asked = d.F9({ui::idYes, ui::idYes});
    ASSERT_TRUE(Running);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[1].Text.find("tool.sh"), std::string::npos) << asked[1].Text;
    d.WaitForLines(later, 1);
    EXPECT_GE(Lines(later), 1u);
  }
  ForgetAnswers();
}

// A start allowed in a new project that names nothing of a folder keeps its answer once the
// project is saved (only where it runs changed); a start an earlier version allowed asks again
// and says why, once.
TEST(CurrentFolder, AQuestionAskedAgainSaysWhy) {
  UsePrivateHome();
  const std::string afterSave[3] = {"Erneut gefragt, weil das Projekt jetzt gespeichert ist",
                                    "Asked again because the project is saved now",
                                    Utf8ToAnsi("Redemandé parce que le projet est maintenant sauvegardé")};
  const std::string ruleChanged[3] = {Utf8ToAnsi("Erneut gefragt, weil diese Version Programmstarts genauer prüft"),
                                      "Asked again because this version checks program starts more closely",
                                      Utf8ToAnsi("Redemandé parce que cette version vérifie les lancements")};
  InitTranslator();
  for (int lang = 0; lang < 3; ++lang) {
    SCOPED_TRACE(lang);
    LanguageIndex = static_cast<std::uint8_t>(lang);
    ForgetAnswers();
    const std::string folder = Fresh("cur_again" + std::to_string(lang)), home = Fresh("cur_home_again");
    std::string file;
    {
      Designer d(home);
      d.PutStart("/bin/sh", "-c true");
      auto boxes = d.F9({ui::idYes});
      ASSERT_TRUE(Running);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].Text.find(afterSave[lang]), std::string::npos);
      d.Esc();
      ASSERT_FALSE(Running);
      d.ui.Files = {folder + "Again"};
      d.Command("Speichernals1");
      file = d.w.Project().ProjectFile();
      ASSERT_EQ(file, folder + "Again.prj");
      // It names nothing of the folder it now runs in, so where it runs guards nothing and its
      // answer holds: no question, and none that says it asks again.
      boxes = d.F9({ui::idNo});
      EXPECT_TRUE(Running);
      for (const auto& b : boxes) EXPECT_EQ(b.Text.find(afterSave[lang]), std::string::npos) << b.Text;
      EXPECT_TRUE(boxes.empty()) << "asked again though only the folder it runs in changed";
      d.Esc();
    }
    // What an earlier version allowed for this file is remembered under its key without this
    // version's mark.
    ForgetAnswers();
    {
      TMemIniFile ini(files::SettingsDir() + "Trust.ini");
      ini.WriteString("Allowed", trust::ProjectKeyOf(file), std::string(64, '0'));
      ini.UpdateFile();
    }
    {
      Designer d(home);
      d.ui.Files = {file};
      d.Command("ffnen2");
      auto boxes = d.F9({ui::idNo});
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].Text.find(ruleChanged[lang]), std::string::npos) << boxes[0].Text;
      EXPECT_EQ(boxes[0].Text.find(afterSave[lang]), std::string::npos) << boxes[0].Text;
      d.Esc();
      boxes = d.F9({ui::idYes});
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].Text.find(ruleChanged[lang]), std::string::npos) << "said once: " << boxes[0].Text;
    }
  }
  LanguageIndex = 0;
  ForgetAnswers();
}

// The panel's settings files belong to the running project: the load and the save dialog of its
// buttons start in that project's folder, not in the folder another project's file dialog was
// left in. Here the second project was the last saved by a dialog, the first one is opened again
// from the recent files and run.
TEST(CurrentFolder, ThePanelsSettingsDialogsStartInTheRunningProjectsFolder) {
  UsePrivateHome();
  English english;
  const std::string first = Fresh("est_first"), second = Fresh("est_second"), home = Fresh("est_home");
  Designer d(home);
  {
    ProjectRig hands;  // its own scripted answers only while it places the clock
    clocked::PutClock(hands, d.w.Project().MainPlatine());
  }
  d.ui.Files = {first + "A"};
  d.Command("Speichernals1");
  d.ui.Files = {second + "B"};
  d.Command("Speichernals1");
  QAction* recent = d.w.findChild<QAction*>("History2");
  ASSERT_NE(recent, nullptr);
  recent->trigger();
  ASSERT_EQ(d.w.Project().ProjectFile(), first + "A.prj");
  EXPECT_TRUE(d.F9({}).empty());
  ASSERT_TRUE(Running);
  d.ui.Dialogs.clear();
  d.ui.Files = {std::nullopt, std::nullopt};
  d.w.PanelView().OpenBtnClick();
  d.w.PanelView().SaveBtnClick();
  ASSERT_EQ(d.ui.Dialogs.size(), 2u);
  for (const auto& dialog : d.ui.Dialogs) {
    SCOPED_TRACE(dialog.Save ? "save" : "load");
    EXPECT_EQ(dialog.Setup.DefaultExt, "EST");
    EXPECT_EQ(files::WithSlash(dialog.Setup.InitialDir), first);
  }
  d.Esc();
}
