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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "common/WaitFor.h"
#include "ClockedStart.h"
#include "components/analog/DataRecorder.h"
#include "app/DeviceNotesWindow.h"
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
#include "platform/DeviceNotes.h"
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
    WaitFor([&] { return Lines(folder) >= n; });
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

    // Unsaved: no folder, so no "tool.sh" of wherever the designer runs; No runs the project
    // without that start.
    auto boxes = d.F9({ui::idNo});
    EXPECT_TRUE(Running);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find("has not been saved yet, so it has no folder"), std::string::npos) << boxes[0].Text;
    EXPECT_NE(boxes[0].Text.find("\"tool.sh\""), std::string::npos) << boxes[0].Text;
    EXPECT_EQ(files::CurrentDir(), home);
    d.Esc();
    ASSERT_FALSE(Running);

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
    // Another folder's file is no change of the one allowed.
    EXPECT_NE(boxes[0].Text.find("another file than the one you allowed: " + second + "tool.sh"), std::string::npos)
        << boxes[0].Text;
    EXPECT_EQ(boxes[0].Text.find("changed since you allowed it"), std::string::npos) << boxes[0].Text;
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
    EXPECT_TRUE(Running) << "No leaves the start idle, not the run";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find("no folder"), std::string::npos) << boxes[0].Text;
    ::usleep(200 * 1000);
    EXPECT_FALSE(Exists(maker + "log.txt")) << "nothing of the previous project's folder ran";
    EXPECT_FALSE(Exists(home + "log.txt"));
    d.Esc();
    ASSERT_FALSE(Running);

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

// A start allowed in a new project asks again once the project is saved, as it runs in another
// folder now, and says why; a start an earlier version allowed asks again and says why, once.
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
      // The folder it runs in is read by what it starts and guarded by its answer: now another
      // folder, so it asks again and says why.
      boxes = d.F9({ui::idNo});
      EXPECT_TRUE(Running);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].Text.find(afterSave[lang]), std::string::npos) << boxes[0].Text;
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

// Before its first save a project asks only for the code its starts name beside it - the words
// the trust rule reads as code: the program, the script its shell runs, what a shell text sources
// - never for a dotted word the started program takes for itself (a web address, a host, a
// message), which asked "Save it now?" and whose No stopped the whole run. No now leaves only
// that start idle, says so in the run's notes, and the rest of the run goes on.
TEST(CurrentFolder, AnUnsavedProjectAsksOnlyForCodeNamedBesideItAndNoLeavesThatStartIdle) {
  UsePrivateHome();
  English english;
  const std::string home = Fresh("cur_words_home");
  struct Case {
    const char* program;
    const char* parameters;
    const char* asks;  // the name the question gives, nullptr: no question about a folder
  };
  const Case cases[] = {
      {"/bin/echo", "www.example.org", nullptr},
      {"echo", "Done.", nullptr},
      {"/bin/true", "example.com 3.5", nullptr},
      {"/bin/sh", "-c \"echo Done. > /dev/null\"", nullptr},
      {"/bin/sh", "tool.sh log.txt", "tool.sh"},
      {"/bin/sh", "-e sub/tool.sh", "sub/tool.sh"},
      {"/bin/sh", "-c \". ./tool.sh\"", "./tool.sh"},
      {"tool.sh", "", "tool.sh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.parameters);
    ForgetAnswers();
    // The script is where the designer runs, as a desktop menu's home folder holds one: nothing
    // of it may run before the project has a folder of its own.
    WriteTool(home, "home");
    files::RemoveFile(home + "log.txt");
    const std::string other = home + "other.log";
    files::RemoveFile(other);
    Designer d(home);
    {
      // On one clock: the start of the case and one by absolute names, which goes on whatever
      // the first one does.
      ProjectRig hands;
      TPlatine& b = d.w.Project().MainPlatine();
      auto& clock = clocked::PutClock(hands, b);
      clocked::PutStart(hands, b, clock, c.program, c.parameters);
      clocked::PutStart(hands, b, clock, "/bin/sh", "-c \"echo ok >> " + other + "\"", 400);
    }
    // No to the question about the folder, Yes to the trust question.
    const auto boxes = d.F9(c.asks ? std::deque<ui::Answer>{ui::idNo, ui::idYes} : std::deque<ui::Answer>{ui::idYes});
    ASSERT_TRUE(Running) << (boxes.empty() ? std::string() : boxes.front().Text);
    WaitFor([&] { return testfolders::Lines(other) >= 1; });
    EXPECT_GE(testfolders::Lines(other), 1u) << "the rest of the run goes on";
    const std::string notes = devnotes::RunText();
    if (!c.asks) {
      ASSERT_EQ(boxes.size(), 1u) << "only the trust question";
      EXPECT_EQ(boxes[0].Text.find("no folder"), std::string::npos) << boxes[0].Text;
      EXPECT_EQ(notes.find("stays idle"), std::string::npos) << notes;
    } else {
      ASSERT_EQ(boxes.size(), 2u);
      EXPECT_NE(boxes[0].Text.find("has not been saved yet, so it has no folder"), std::string::npos) << boxes[0].Text;
      EXPECT_NE(boxes[0].Text.find("\"" + std::string(c.asks) + "\""), std::string::npos) << boxes[0].Text;
      EXPECT_NE(boxes[0].Text.find("With No the project runs"), std::string::npos) << boxes[0].Text;
      // The start left idle is not asked for again.
      EXPECT_EQ(boxes[1].Text.find(c.parameters[0] ? c.parameters : c.program), std::string::npos) << boxes[1].Text;
      EXPECT_NE(notes.find("stays idle: the project has not been saved yet, so it has no folder that \"" +
                           std::string(c.asks) + "\" could lie in"),
                std::string::npos)
          << notes;
      ::usleep(100 * 1000);
      EXPECT_FALSE(Exists(home + "log.txt")) << "the home folder's script ran";
    }
    d.Esc();
    ASSERT_FALSE(Running);
  }
  ForgetAnswers();
}

// A shell text whose command is a script beside the project ("sh -c ./run.sh") names code
// relative to the project's folder as much as "sh run.sh" does. Before the first save it was not
// asked for, and its Yes to the trust question ran the script of the folder the designer was
// started in.
TEST(CurrentFolder, AnUnsavedProjectAsksForAShellTextsCommandBesideIt) {
  UsePrivateHome();
  English english;
  const std::string home = Fresh("cur_shell_cmd_home");
  for (const char* text : {"-c \"./tool.sh log.txt\"", "-c \"true && sub/tool.sh log.txt\""}) {
    SCOPED_TRACE(text);
    ForgetAnswers();
    // The designer's own folder holds such a script, runnable, as a home folder may.
    WriteTool(home, "home");
    std::filesystem::create_directories(home + "sub");
    WriteTool(home + "sub/", "home");
    ASSERT_EQ(::chmod((home + "tool.sh").c_str(), 0700), 0);
    ASSERT_EQ(::chmod((home + "sub/tool.sh").c_str(), 0700), 0);
    files::RemoveFile(home + "log.txt");
    Designer d(home);
    d.PutStart("/bin/sh", text);
    const auto boxes = d.F9({ui::idNo, ui::idYes});
    ASSERT_TRUE(Running);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].Text.find("has not been saved yet, so it has no folder"), std::string::npos) << boxes[0].Text;
    ::usleep(300 * 1000);
    QTest::qWait(50);
    EXPECT_FALSE(Exists(home + "log.txt")) << "the home folder's script ran";
    d.Esc();
    ASSERT_FALSE(Running);
  }
  ForgetAnswers();
}

// The note of a start left idle, in each language.
TEST(CurrentFolder, TheNoteOfAStartLeftIdleBeforeTheFirstSaveIsInEachLanguage) {
  UsePrivateHome();
  const std::string note[3] = {
      Utf8ToAnsi("bleibt untätig: Das Projekt ist noch nicht gespeichert und hat daher keinen Ordner, in dem \"tool.sh\""),
      "stays idle: the project has not been saved yet, so it has no folder that \"tool.sh\" could lie in",
      Utf8ToAnsi("reste inactif : le projet n'est pas encore sauvegardé et n'a donc pas de dossier où « tool.sh »")};
  InitTranslator();
  const std::string home = Fresh("cur_idle_lang");
  for (int lang = 0; lang < 3; ++lang) {
    SCOPED_TRACE(lang);
    LanguageIndex = static_cast<std::uint8_t>(lang);
    Designer d(home);
    d.PutStart("/bin/sh", "tool.sh log.txt");
    const auto boxes = d.F9({ui::idNo});
    ASSERT_TRUE(Running);
    ASSERT_EQ(boxes.size(), 1u);
    const std::string notes = devnotes::RunText();
    EXPECT_NE(notes.find(note[lang]), std::string::npos) << notes;
    if (lang == 2) {
      // French sets a space before every colon of the note, the one before the act included.
      static const std::regex glued("[A-Za-z\xC0-\xFF\xBB)\\]]:");
      EXPECT_FALSE(std::regex_search(notes, glued)) << notes;
    }
    d.Esc();
  }
  LanguageIndex = 0;
}

// After Save As into a folder that has no tool.sh, the question asked for "/bin/sh tool.sh" as if
// nothing were amiss, and every trigger then failed with a line on the terminal only: it says now
// that the file is not there, naming it where the project runs.
TEST(CurrentFolder, SaveAsIntoAFolderWithoutTheScriptSaysItIsNotThere) {
  UsePrivateHome();
  const std::string notThere[3] = {"tool.sh ist nicht da", "tool.sh is not there", Utf8ToAnsi("tool.sh n'est pas là")};
  InitTranslator();
  for (int lang = 0; lang < 3; ++lang) {
    SCOPED_TRACE(lang);
    LanguageIndex = static_cast<std::uint8_t>(lang);
    ForgetAnswers();
    const std::string with = Fresh("cur_with" + std::to_string(lang)), without = Fresh("cur_without" + std::to_string(lang)),
                      home = Fresh("cur_home_without");
    WriteTool(with, "with");
    Designer d(home);
    d.PutStart("/bin/sh", "tool.sh log.txt");
    d.ui.Files = {with + "Rel"};
    d.Command("Speichernals1");
    auto boxes = d.F9({ui::idYes});
    ASSERT_TRUE(Running);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text.find(notThere[lang]), std::string::npos) << boxes[0].Text;
    d.Esc();
    d.ui.Files = {without + "Rel"};
    d.Command("Speichernals1");
    ASSERT_EQ(d.w.Project().ProjectFile(), without + "Rel.prj");
    boxes = d.F9({ui::idNo});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find(without + notThere[lang]), std::string::npos) << boxes[0].Text;
    d.Esc();
  }
  LanguageIndex = 0;
  ForgetAnswers();
}

// Saved into a folder without its script and allowed so, then the script copied there: the next
// start asks for the file now there, and its Yes runs it.
TEST(CurrentFolder, AScriptCopiedBesideTheProjectAfterItWasAllowedMissingAsksAndRuns) {
  UsePrivateHome();
  English english;
  ForgetAnswers();
  const std::string without = Fresh("cur_copied_later"), home = Fresh("cur_home_copied");
  Designer d(home);
  d.PutStart("/bin/sh", "tool.sh log.txt");
  d.ui.Files = {without + "Rel"};
  d.Command("Speichernals1");
  auto boxes = d.F9({ui::idYes});
  ASSERT_TRUE(Running);
  ASSERT_EQ(boxes.size(), 1u);
  d.Esc();
  ASSERT_FALSE(Running);
  WriteTool(without, "copied");
  boxes = d.F9({ui::idYes});
  ASSERT_TRUE(Running);
  ASSERT_EQ(boxes.size(), 1u) << "the script now there is not asked for";
  EXPECT_EQ(boxes[0].Text.find("is not there"), std::string::npos) << boxes[0].Text;
  d.WaitForLines(without, 1);
  d.Esc();
  EXPECT_GE(Lines(without), 1u) << "the allowed script did not run";
  ForgetAnswers();
}

// An open that fails puts the previous project back: its answers too, as the open that works
// puts them for what it read. The put-back project asked its question again, with no reason.
TEST(CurrentFolder, AFailedOpenPutsTheProjectBackWithItsAnswers) {
  UsePrivateHome();
  English english;
  ForgetAnswers();
  const std::string folder = Fresh("cur_failed_open"), home = Fresh("cur_home_failed");
  WriteTool(folder, "kept");
  Designer d(home);
  d.PutStart("/bin/sh", "tool.sh log.txt");
  d.ui.Files = {folder + "Rel"};
  d.Command("Speichernals1");
  ASSERT_EQ(d.w.Project().ProjectFile(), folder + "Rel.prj");
  auto boxes = d.F9({ui::idYes});
  ASSERT_TRUE(Running);
  ASSERT_EQ(boxes.size(), 1u);
  d.Esc();
  ASSERT_FALSE(Running);
  // A project file cut short: its header reads, its circuit does not.
  const auto bytes = files::ReadAll(folder + "Rel.prj");
  ASSERT_TRUE(bytes && bytes->size() > 64);
  ASSERT_TRUE(files::WriteAllAtomic(folder + "Cut.prj", std::string(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(bytes->size() / 2))));
  const std::size_t before = d.ui.Boxes.size();
  d.ui.Files = {folder + "Cut.prj"};
  d.Command("ffnen2");
  ASSERT_EQ(d.ui.Boxes.size(), before + 1) << "the open says why it failed";
  ASSERT_EQ(d.w.Project().ProjectFile(), folder + "Rel.prj") << "the previous project is back";
  boxes = d.F9({ui::idNo});
  EXPECT_TRUE(Running);
  EXPECT_TRUE(boxes.empty()) << "asked again: " << boxes.front().Text;
  d.Esc();
  ForgetAnswers();
}

// The project put back after a failed open is the one the user had: Save writes it whole, under
// its own name, and it opens again with its start.
TEST(CurrentFolder, AProjectPutBackAfterAFailedOpenSavesWhole) {
  UsePrivateHome();
  English english;
  ForgetAnswers();
  const std::string folder = Fresh("cur_failed_save"), home = Fresh("cur_home_failed_save");
  WriteTool(folder, "kept");
  Designer d(home);
  d.PutStart("/bin/sh", "tool.sh log.txt");
  d.ui.Files = {folder + "Rel"};
  d.Command("Speichernals1");
  const auto saved = files::ReadAll(folder + "Rel.prj");
  ASSERT_TRUE(saved && saved->size() > 64);
  ASSERT_TRUE(files::WriteAllAtomic(folder + "Cut.prj", std::string(saved->begin(), saved->begin() + static_cast<std::ptrdiff_t>(saved->size() / 2))));
  d.ui.Files = {folder + "Cut.prj"};
  d.ui.Answers = {ui::idOK};
  d.Command("ffnen2");
  ASSERT_EQ(d.w.Project().ProjectFile(), folder + "Rel.prj");
  EXPECT_FALSE(d.w.Project().Modified()) << "nothing changed that a close would ask about";
  d.Command("Speichern1");
  EXPECT_EQ(files::ReadAll(folder + "Rel.prj"), saved) << "the save after a failed open wrote another project";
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

namespace {
// The lines of a file named as the OS names it.
std::size_t RealLines(const std::string& utf8) {
  std::ifstream in(utf8, std::ios::binary);
  return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}
}  // namespace

// A project in a folder whose name holds letters Windows-1252 lacks ("Łódź"), the user's own
// folders in another such one: opened through the open dialog it was looked for under "?ód?" and
// not found; now it opens there, F9 runs the script beside it (and not the one of its sibling
// "Żódź", which reads the same in the code page), its recorder writes into the user's data
// folder and Save writes the project where it lies.
TEST(CurrentFolder, AProjectInAFolderNamedInLettersTheCodePageLacksOpensRunsRecordsAndSaves) {
  UsePrivateHome();
  English english;
  const std::string base = Fresh("cur_named"), home = Fresh("cur_named_home");
  const std::string real = base + "\xC5\x81\xC3\xB3" "d\xC5\xBA/", sibling = base + "\xC5\xBB\xC3\xB3" "d\xC5\xBA/";
  const std::string userReal = base + "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82/";
  std::filesystem::create_directories(real);
  std::filesystem::create_directories(sibling);
  std::filesystem::create_directories(userReal);
  const std::string was = std::getenv("KELVANTO_HOME");
  ::setenv("KELVANTO_HOME", userReal.c_str(), 1);
  ForgetAnswers();
  {
    // The project as the user keeps it, copied in by the file manager with its script.
    const std::string made = Fresh("cur_named_made");
    ProjectRig rig;
    TPlatine& b = rig.project.MainPlatine();
    auto& clock = clocked::PutClock(rig, b);
    clocked::PutStart(rig, b, clock, "/bin/sh", "tool.sh log.txt");
    auto& rec = static_cast<TBTMesswertRecorder&>(rig.Drop(b, "TBTMesswertRecorder", 300, 300));
    rec.FilePrefix = "Named";
    rec.Overwrite = true;
    rig.Connect(b, clock.Output(0), rec.Input(1));
    ASSERT_TRUE(rig.project.SaveProject(made + "Rel.prj"));
    WriteTool(made, "own");
    std::filesystem::copy(made, real, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    WriteTool(made, "sibling");
    std::filesystem::copy(made, sibling, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  const std::string folder = files::FromOsPath(real);
  std::ifstream before(real + "Rel.prj", std::ios::binary);
  const std::string projectBytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(projectBytes.empty());
  {
    Designer d(home);
    // The open dialog hands over the path as the OS names it.
    d.ui.Files = {folder + "Rel.prj"};
    d.Command("ffnen2");
    ASSERT_EQ(d.w.Project().ProjectFile(), folder + "Rel.prj");
    EXPECT_EQ(files::OsPath(files::CurrentDir()), real) << "its folder is the current one";
    EXPECT_NE(d.w.windowTitle().toStdString().find(real + "Rel.prj"), std::string::npos)
        << "the title names the folder as the user named it: " << d.w.windowTitle().toStdString();
    const auto boxes = d.F9({ui::idYes});
    ASSERT_TRUE(Running);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find(folder + "tool.sh"), std::string::npos) << boxes[0].Text;
    WaitFor([&] { return RealLines(real + "log.txt") >= 2; });
    d.Esc();
    ASSERT_FALSE(Running);
    EXPECT_GE(RealLines(real + "log.txt"), 2u) << "the script beside the project ran";
    EXPECT_FALSE(Exists(sibling + "log.txt")) << "nothing of the sibling ran";
    EXPECT_GE(RealLines(userReal + "Data/Named.TXT"), 1u) << "it recorded into the user's data folder";

    // Changed and saved: the file where it lies is written, no "?" folder made.
    d.PutStart("/bin/true", "");
    d.Command("Speichern1");
  }
  std::ifstream savedFile(real + "Rel.prj", std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(savedFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved, projectBytes) << "Save wrote the project where it lies";
  EXPECT_FALSE(Exists(base + "?\xC3\xB3" "d?")) << "no folder named as the code page reads it";
  ForgetAnswers();
  ::setenv("KELVANTO_HOME", was.c_str(), 1);
}

// A project kept in a folder named in Polish or Russian: saved there through the save dialog, its
// script beside it runs, and every text the user only reads names the folder as he named it - the
// recent projects in the file menu and the run notes name the folder with its own letters, no
// stand-in and no mark of how the program keeps the name.
TEST(CurrentFolder, AProjectInAFolderNamedInOtherLettersRunsThereAndIsListedUnderItsOwnName) {
  UsePrivateHome();
  English english;
  ForgetAnswers();
  const char* const names[] = {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82"};
  const std::string base = Fresh("cur_named"), home = Fresh("cur_named_home");
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string real = base + name + "/";
    ASSERT_TRUE(std::filesystem::create_directory(real));
    const std::string folder = files::FromOsPath(real);
    ASSERT_EQ(folder.find('?'), std::string::npos) << folder;
    WriteTool(folder, "named");
    Designer d(home);
    d.PutStart("/bin/sh", "tool.sh log.txt");
    d.ui.Files = {folder + "Rel"};
    d.Command("Speichernals1");
    ASSERT_EQ(d.w.Project().ProjectFile(), folder + "Rel.prj");
    const auto boxes = d.F9({ui::idYes});
    ASSERT_TRUE(Running);
    EXPECT_EQ(boxes.size(), 1u);
    d.WaitForLines(folder, 2);
    d.Esc();
    EXPECT_GE(testfolders::Lines(folder + "log.txt"), 2u) << "the script in that folder ran";

    const QAction* recent = d.w.findChild<QAction*>("History1");
    ASSERT_NE(recent, nullptr);
    const std::string listed = recent->text().toStdString();
    EXPECT_NE(listed.find(std::string(name) + "/Rel.prj"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("\xC2\x81"), std::string::npos) << listed;

    TDeviceNotesWindow notes(&d.w);
    notes.ShowText("Program start 1 stays idle: " + folder + "tool.sh has changed since you allowed it.\r");
    const std::string said = notes.Text().toStdString();
    EXPECT_NE(said.find(real + "tool.sh has changed"), std::string::npos) << said;
    notes.hide();
  }
  ForgetAnswers();
}
