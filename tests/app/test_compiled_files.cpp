// The shipped Files example, with a start beside it, compiled from the main window with Yes and
// started from its own folder: its byte writer writes, its byte and line readers read, its
// recorder records and its start starts, asking nobody and keeping nothing idle - in place,
// after a second compile, copied into another account's folder and onto a stick mounted for every
// account. Its question named the places the compiled program uses; the program acted there.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/HangBound.h"
#include "ClockedStart.h"
#include "app/Compiler.h"
#include "app/MainWindow.h"
#include "common/AsCompiledProgram.h"
#include "common/English.h"
#include "common/ExampleProject.h"
#include "common/MainWindowDriving.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/analog/DataRecorder.h"
#include "components/analog/FileComponents.h"
#include "components/strings/SystemComponents.h"
#include "core/MainFlags.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "platform/DeviceNotes.h"
#include "platform/DiskKind.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

using testfolders::Exists;
using testfolders::FreshResolved;
using testfolders::Lines;

// The notes of started folders of one account, restored at the end.
struct NotesOf {
  explicit NotesOf(const std::string& file) {
    if (const char* was = std::getenv("KELVANTO_TEST_NOTES")) before = was;
    ::setenv("KELVANTO_TEST_NOTES", file.c_str(), 1);
  }
  ~NotesOf() { ::setenv("KELVANTO_TEST_NOTES", before.c_str(), 1); }
  NotesOf(const NotesOf&) = delete;
  NotesOf& operator=(const NotesOf&) = delete;
  std::string before;
};

std::uintmax_t SizeOf(const std::string& path) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(path, ec);
  return ec ? 0 : n;
}

// The example as the user keeps it: saved into his folder with a start "/bin/sh tool.sh log.txt"
// on its pulse generator, tool.sh beside it. What its last run in the designer wrote lies in the
// user's data folder, where the compile finds what its readers read.
std::string SaveFilesWithAStart(const std::string& folder) {
  const auto bytes = example::ReadShippedExample("Dateien.prj");
  if (!bytes || !files::WriteAllAtomic(folder + "Dateien.prj", *bytes)) return {};
  ProjectRig rig;
  if (!rig.project.OpenProject(folder + "Dateien.prj")) return {};
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil* pulse = nullptr;
  for (const auto& o : b.Objects())
    if (std::string(o->ClassName()) == "TBTPulse") pulse = dynamic_cast<TIOBauteil*>(o.get());
  if (!pulse) return {};
  auto& start = static_cast<TBTEXE&>(rig.Drop(b, "TBTEXE", 3000, 200));
  start.File = "/bin/sh";
  start.Parameters = "tool.sh log.txt";
  rig.Connect(b, pulse->Output(0), start.Input(0));
  if (!files::WriteAllAtomic(folder + "tool.sh", std::string("#!/bin/sh\necho started >> \"$1\"\n"))) return {};
  if (!files::WriteAllAtomic(DataFolder() + "Bytes.txt", std::string("maker")) ||
      !files::WriteAllAtomic(DataFolder() + "Messwerte.TXT", std::string("written by the maker's run\n")))
    return {};
  const std::string file = folder + "Files.prj";
  return rig.project.SaveProject(file) ? file : std::string();
}

// The project opened in the main window and compiled there into t, Yes to every question; the
// questions asked.
std::vector<ui::TScriptedUi::Box> CompileFromTheMainWindow(const std::string& file, const std::string& t,
                                                          const std::string& fakeProgram) {
  ui::ScopedScriptedUi ui;
  TForm1 w(false);
  EXPECT_TRUE(w.Project().OpenProject(file));
  EXPECT_TRUE(Completed(CompileInTheDialog(w, ui, t, "files", fakeProgram)));
  return ui.Boxes;
}

struct FilesRun {
  std::string notes;
  std::size_t boxes = 0;
  std::size_t logged = 0, recorded = 0, lines = 0;
  std::uintmax_t written = 0;
  std::int64_t read = 0;
};

// One run of the compiled program in `there`, started from elsewhere as the user starts it: some
// twenty clock periods on the fake clock, until its start ran twice.
FilesRun RunCompiled(const std::string& there, const std::string& elsewhere) {
  FilesRun out;
  EXPECT_EQ(::chdir(elsewhere.c_str()), 0);
  AsCompiledProgram program(there);
  ProjectRig compiled;
  compiled.project.CompiledMode = true;
  EXPECT_TRUE(compiled.project.LoadCompMod(there + "comp.mod"));
  TPlatine& b = compiled.project.MainPlatine();
  auto* rec = example::Find<TBTMesswertRecorder>(b, "REC1");
  auto* line = example::Find<TBTFileReadLine>(b, "RDLN1");
  auto* reader = example::Find<TBTFileRead>(b, "FileRead1");
  if (!rec || !line || !reader) {
    ADD_FAILURE() << "the example's recorder and readers in " << there << "comp.mod";
    return out;
  }
  const std::size_t logged = Lines(there + "log.txt");
  const std::uintmax_t written = SizeOf(there + "Data/Bytes.txt");
  example::ExampleRun run(compiled);
  for (int i = 0; i < 200 + kHangBoundMs / 2 && (i < 200 || Lines(there + "log.txt") < logged + 2); ++i) {
    run.Steps(1, 10);
    if (i >= 200) ::poll(nullptr, 0, 2);
  }
  out.notes = devnotes::RunText();
  out.logged = Lines(there + "log.txt") - logged;
  // The recorder begins its file anew at each run.
  out.recorded = Lines(there + "Data/Messwerte.TXT");
  out.written = SizeOf(there + "Data/Bytes.txt") - written;
  out.read = reader->Position();
  out.lines = line->LineCount();
  run.Stop();
  out.boxes = compiled.ui.Boxes.size();
  return out;
}

void ExpectActs(const FilesRun& r) {
  EXPECT_TRUE(r.notes.empty()) << r.notes;
  EXPECT_EQ(r.boxes, 0u);
  EXPECT_GE(r.logged, 2u) << "its start starts the script it carries";
  EXPECT_GE(r.recorded, 8u) << "its recorder records into its data folder";
  EXPECT_GE(r.written, 8u) << "its byte writer appends to the file its byte reader reads";
  EXPECT_GE(r.read, 8) << "its byte reader reads";
  EXPECT_GE(r.lines, 8u) << "its line reader reads what the recorder writes (the copy it took along held one line)";
}

}  // namespace

TEST(CompiledFiles, TheFilesExampleWritesReadsRecordsAndStartsInPlaceAgainAndHandedOn) {
  UsePrivateHome();
  English english;
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  const std::string base = FreshResolved("compiled_files");
  const std::string project = base + "project/", elsewhere = base + "elsewhere/";
  files::MakeDirs(project);
  files::MakeDirs(elsewhere);
  NotesOf maker(base + "maker-notes.ini");
  const std::string file = SaveFilesWithAStart(project);
  ASSERT_FALSE(file.empty());
  ASSERT_TRUE(files::WriteAllAtomic(project + "prog", std::string("#!/bin/sh\nexit 0\n")));
  const std::string t = project + "compilation_files/";

  const auto boxes = CompileFromTheMainWindow(file, t, project + "prog");
  ASSERT_EQ(boxes.size(), 1u);
  // The question names the file the writer will write and the readers read, where they will.
  const std::string& q = boxes[0].Text;
  EXPECT_NE(q.find(t + "Data/Bytes.txt"), std::string::npos) << q;
  EXPECT_EQ(q.find(t + "Bytes.txt"), std::string::npos) << q;
  // The copies lie where the program finds them: what the designer's data folder held goes into
  // the program's data folder, what a start names beside the project beside the program.
  EXPECT_TRUE(Exists(t + "Data/Bytes.txt"));
  EXPECT_TRUE(Exists(t + "Data/Messwerte.TXT"));
  EXPECT_FALSE(Exists(t + "Bytes.txt"));
  EXPECT_TRUE(Exists(t + "tool.sh"));
  {
    SCOPED_TRACE("in place");
    ExpectActs(RunCompiled(t, elsewhere));
  }
  {
    SCOPED_TRACE("after a second compile");
    const auto again = CompileFromTheMainWindow(file, t, project + "prog");
    ASSERT_FALSE(again.empty());
    ExpectActs(RunCompiled(t, elsewhere));
  }
  {
    SCOPED_TRACE("copied into another account's folder");
    const std::string there = base + "colleague/files/";
    std::filesystem::create_directories(there);
    std::filesystem::copy(t, there, std::filesystem::copy_options::recursive);
    NotesOf colleague(base + "colleague-notes.ini");
    ExpectActs(RunCompiled(there, elsewhere));
  }
  {
    // A stick mounted for every account shows each file with the mount's owner and mode, every
    // one writable by all (umask 0000, fmask 0111): the same bytes, the same acts.
    SCOPED_TRACE("on a stick mounted for every account");
    const std::string there = base + "stick/files/";
    std::filesystem::create_directories(there);
    std::filesystem::copy(t, there, std::filesystem::copy_options::recursive);
    for (const auto& e : std::filesystem::recursive_directory_iterator(base + "stick"))
      ::chmod(e.path().c_str(), e.is_directory() ? 0777 : 0666);
    ::chmod((base + "stick").c_str(), 0777);
    struct StandIn {
      ~StandIn() { disk::SetDiskForTests("", {}); }
    } standIn;
    disk::SetDiskForTests(base + "stick", disk::TDisk{false, "vfat", "uuid:1234-ABCD", false, false});
    NotesOf colleague(base + "stick-notes.ini");
    ExpectActs(RunCompiled(there, elsewhere));
  }
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}

namespace {

// A project whose start runs "tool.sh" beside it on its clock with these parameters; the script
// appends a line to "log.txt" where it runs.
std::string SaveClockedStart(const std::string& folder, const std::string& parameters, const std::string& name) {
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  clocked::PutStart(rig, b, clocked::PutClock(rig, b), "/bin/sh", parameters);
  if (!files::WriteAllAtomic(folder + "tool.sh", std::string("#!/bin/sh\necho started >> log.txt\n"))) return {};
  const std::string file = folder + name;
  return rig.project.SaveProject(file) ? file : std::string();
}

// Compiled into t with Yes; the question.
std::string CompileWithYes(const std::string& file, const std::string& t, const std::string& fakeProgram) {
  ProjectRig rig;
  EXPECT_TRUE(rig.project.OpenProject(file));
  TCompileJob job(rig.project, rig.panel);
  job.SourceProgram = fakeProgram;
  rig.ui.Answers = {ui::idYes};
  EXPECT_EQ(job.Compile(t, "start"), t + "start");
  EXPECT_EQ(rig.ui.Boxes.size(), 1u);
  return rig.ui.Boxes.empty() ? std::string() : rig.ui.Boxes[0].Text;
}

// A few periods of the compiled program in there, until its start ran twice (or a few periods).
FilesRun RunStart(const std::string& there, const std::string& elsewhere, bool waitForStarts) {
  FilesRun out;
  EXPECT_EQ(::chdir(elsewhere.c_str()), 0);
  AsCompiledProgram program(there);
  ProjectRig compiled;
  compiled.project.CompiledMode = true;
  EXPECT_TRUE(compiled.project.LoadCompMod(there + "comp.mod"));
  const std::size_t logged = Lines(there + "log.txt");
  example::ExampleRun run(compiled);
  for (int i = 0; i < (waitForStarts ? kHangBoundMs / 2 : 20) && (!waitForStarts || Lines(there + "log.txt") < logged + 2); ++i) {
    run.Period();
    ::poll(nullptr, 0, 2);
  }
  out.notes = devnotes::RunText();
  out.logged = Lines(there + "log.txt") - logged;
  run.Stop();
  out.boxes = compiled.ui.Boxes.size();
  return out;
}

}  // namespace

// What the compile's question says its program will do, and what that program says when it keeps
// a start idle, each against what then happens, in the three languages. A start that cannot be
// checked (a wildcard in a name) was said to be allowed "for this start" and to ask "at every
// start"; its compiled program starts it at every run and asks nobody. A program handed on where
// another account can change its script said "what it starts is no longer what was allowed",
// though its bytes were the same.
TEST(CompiledFiles, TheCompileAndItsProgramSayWhatHappens) {
  UsePrivateHome();
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  const struct {
    int language;
    const char* yes;           // the closing words for a start that cannot be checked
    const char* notSaid;       // what the designer's question says, untrue for a compiled program
    const char* lineSays;      // that start's line
    const char* otherAccount;  // the idle reason where another account can change its script
    const char* generic;       // the reason that was said instead
  } languages[] = {
      {0,
       "Mit Ja tut das compilierte Programm das bei jedem Start, wohin es auch kopiert wird, ohne jemanden zu fragen, "
       "auch was sich nicht pr\xFC" "fen l\xE4sst.",
       "fragt bei jedem Start", "das compilierte Programm tut es trotzdem bei jedem Start", "ein anderes Konto kann ",
       "nicht mehr das beim Compilieren erlaubte"},
      {1,
       "Yes lets the compiled program do this at every start, wherever it is copied, asking nobody, also what cannot "
       "be checked.",
       "asks at every start", "the compiled program does it all the same at every start", "another account can change ",
       "no longer what was allowed"},
      {2,
       "Oui laisse le programme compil\xE9 faire cela \xE0 chaque d\xE9marrage, o\xF9 qu'il soit copi\xE9, sans rien "
       "demander \xE0 personne, y compris ce qui ne peut \xEAtre v\xE9rifi\xE9.",
       "demande \xE0 chaque d\xE9marrage", "le programme compil\xE9 le fait quand m\xEAme", "un autre compte peut modifier ",
       "n'est plus ce qui \xE9tait autoris\xE9"},
  };
  InitTranslator();
  for (const auto& l : languages) {
    SCOPED_TRACE(l.language);
    LanguageIndex = l.language;
    const std::string base = FreshResolved("compiled_says_" + std::to_string(l.language));
    const std::string project = base + "project/", elsewhere = base + "elsewhere/";
    files::MakeDirs(project);
    files::MakeDirs(elsewhere);
    NotesOf notes(base + "notes.ini");
    ASSERT_TRUE(files::WriteAllAtomic(project + "prog", std::string("#!/bin/sh\nexit 0\n")));

    const std::string wild = SaveClockedStart(project, "tool.sh log*.txt", "Wild.prj");
    ASSERT_FALSE(wild.empty());
    const std::string unchecked = project + "unchecked/";
    const std::string q = CompileWithYes(wild, unchecked, project + "prog");
    EXPECT_NE(q.find(l.yes), std::string::npos) << q;
    EXPECT_NE(q.find(l.lineSays), std::string::npos) << q;
    EXPECT_EQ(q.find(l.notSaid), std::string::npos) << q;
    // And so it is: the program starts it at every run, asking nobody.
    for (int run = 0; run < 2; ++run) {
      const FilesRun r = RunStart(unchecked, elsewhere, true);
      EXPECT_TRUE(r.notes.empty()) << r.notes;
      EXPECT_EQ(r.boxes, 0u);
      EXPECT_GE(r.logged, 2u);
    }

    // Compiled with its script the user's own, then handed on where another account can change
    // it: the same bytes, kept idle for that reason alone.
    const std::string file = SaveClockedStart(project, "tool.sh log.txt", "Start.prj");
    ASSERT_FALSE(file.empty());
    const std::string t = project + "checked/";
    CompileWithYes(file, t, project + "prog");
    const std::string there = base + "handed/";
    std::filesystem::copy(t, there, std::filesystem::copy_options::recursive);
    ::chmod((there + "tool.sh").c_str(), 0666);
    const FilesRun idle = RunStart(there, elsewhere, false);
    EXPECT_EQ(idle.logged, 0u);
    EXPECT_NE(idle.notes.find(std::string(l.otherAccount) + there + "tool.sh"), std::string::npos) << idle.notes;
    EXPECT_EQ(idle.notes.find(l.generic), std::string::npos) << idle.notes;
    EXPECT_EQ(idle.notes.find(l.notSaid), std::string::npos) << "it asks nobody: " << idle.notes;
    // Its own again: it starts.
    ::chmod((there + "tool.sh").c_str(), 0644);
    const FilesRun back = RunStart(there, elsewhere, true);
    EXPECT_TRUE(back.notes.empty()) << back.notes;
    EXPECT_GE(back.logged, 2u);
  }
  LanguageIndex = 0;
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}

namespace {

// The designer's road: the project opened and started (F9), the questions answered as given, a
// few periods until its start ran twice (or a few periods when nothing may start); the questions.
struct DesignerRun {
  std::vector<std::string> questions;
  std::size_t logged = 0;
};
DesignerRun RunInTheDesigner(const std::string& file, std::vector<ui::Answer> answers, bool waitForStarts) {
  DesignerRun out;
  ProjectRig rig;
  EXPECT_TRUE(rig.project.OpenProject(file));
  const std::string folder = files::FolderPart(file);
  const std::size_t logged = Lines(folder + "log.txt");
  rig.ui.Answers.assign(answers.begin(), answers.end());
  {
    example::ExampleRun run(rig);
    for (int i = 0; i < (waitForStarts ? kHangBoundMs / 2 : 20) && (!waitForStarts || Lines(folder + "log.txt") < logged + 2); ++i) {
      run.Period();
      ::poll(nullptr, 0, 2);
    }
    run.Stop();
  }
  for (const auto& box : rig.ui.Boxes) out.questions.push_back(box.Text);
  out.logged = Lines(folder + "log.txt") - logged;
  return out;
}

std::string Placed(std::string text, const std::string& file, const std::string& folder) {
  for (std::size_t at; (at = text.find("%f")) != std::string::npos;) text.replace(at, 2, file);
  for (std::size_t at; (at = text.find("%t")) != std::string::npos;) text.replace(at, 2, folder);
  return text;
}

}  // namespace

// Every question and every idle reason a start meets, against the situation it names, in the three
// languages: the same bytes (it starts, nobody is asked, nothing is said), changed bytes, another
// file, a file another account can change, a start that cannot be checked, and a compiled program
// (in place; its script changed, missing, another file run there, another account can change it;
// refused by its maker). Each text is said where its situation is, and no other reason is said.
TEST(CompiledFiles, EveryQuestionAndIdleReasonIsTrueOfItsSituationInThreeLanguages) {
  UsePrivateHome();
  struct Texts {
    int language;
    const char* changed;        // the question: the code allowed has other bytes
    const char* otherFile;      // the question: code the Yes was not given for
    const char* unchecked;      // the question: asks at every start
    const char* otherAccount;   // why: another account can change the script
    const char* wildcard;       // why: a wildcard in a name
    const char* idleChanged;    // the compiled program: %f its script, %t its folder
    const char* idleNotThere;
    const char* idleMissing;
    const char* idleOthers;
    const char* idleRefused;
    const char* idleGeneric;    // what no situation here may be told
  } languages[] = {
      {0, "ge\xE4ndert, seit Sie es zugelassen haben:", "eine andere Datei als die, die Sie zugelassen haben:",
       "kann nicht gepr\xFC" "ft werden und fragt bei jedem Start", "ein anderes Konto kann \xE4ndern: ",
       "ein Platzhalter in einem Namen", "bleibt unt\xE4tig: %f hat sich ge\xE4ndert, seit es compiliert wurde",
       "bleibt unt\xE4tig: %f gab es beim Compilieren nicht (es l\xE4uft in %t)",
       "bleibt unt\xE4tig: %f fehlt (es l\xE4uft in %t)",
       "bleibt unt\xE4tig: ein anderes Konto kann %f \xE4ndern (es l\xE4uft in %t)",
       "bleibt unt\xE4tig: beim Compilieren nicht erlaubt", "nicht mehr das beim Compilieren erlaubte"},
      {1, "changed since you allowed it:", "another file than the one you allowed:", "cannot be checked and asks at every start",
       "another account can change ", "a wildcard in a name", "stays idle: %f has changed since it was compiled",
       "stays idle: %f was not there when it was compiled (it runs in %t)", "stays idle: %f is missing (it runs in %t)",
       "stays idle: another account can change %f (it runs in %t)", "stays idle: not allowed when it was compiled",
       "no longer what was allowed"},
      {2, "modifi\xE9 depuis que vous l'avez autoris\xE9 :", "un autre fichier que celui que vous avez autoris\xE9 :",
       "ne peut \xEAtre v\xE9rifi\xE9 et demande \xE0 chaque d\xE9marrage", "un autre compte peut modifier ",
       "un joker dans un nom", "reste inactif : %f a chang\xE9 depuis la compilation",
       "reste inactif : %f n'existait pas \xE0 la compilation (il s'ex\xE9" "cute dans %t)",
       "reste inactif : %f est introuvable (il s'ex\xE9" "cute dans %t)",
       "reste inactif : un autre compte peut modifier %f (il s'ex\xE9" "cute dans %t)",
       "reste inactif : non autoris\xE9 \xE0 la compilation", "n'est plus ce qui \xE9tait autoris\xE9"},
  };
  InitTranslator();
  for (const Texts& l : languages) {
    SCOPED_TRACE(l.language);
    LanguageIndex = l.language;
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    const std::string base = FreshResolved("every_reason_" + std::to_string(l.language));
    const std::string elsewhere = base + "elsewhere/";
    files::MakeDirs(elsewhere);
    NotesOf notes(base + "notes.ini");
    auto all = [](const std::vector<std::string>& questions) {
      std::string text;
      for (const std::string& q : questions) text += q + "\n";
      return text;
    };

    // The designer's road. Each situation in a folder of its own, allowed once with Yes first.
    struct Situation {
      const char* name;
      const char* parameters;
      void (*after)(const std::string& folder, const std::string& other);  // after the Yes
      bool saveElsewhere;  // then saved into `other` and opened there
    };
    const Situation situations[] = {
        {"same bytes", "tool.sh log.txt", [](const std::string&, const std::string&) {}, false},
        {"changed bytes", "tool.sh log.txt",
         [](const std::string& f, const std::string&) {
           ASSERT_TRUE(files::WriteAllAtomic(f + "tool.sh", std::string("#!/bin/sh\necho changed >> log.txt\n")));
         },
         false},
        {"another file", "tool.sh log.txt",
         [](const std::string&, const std::string& o) {
           ASSERT_TRUE(files::WriteAllAtomic(o + "tool.sh", std::string("#!/bin/sh\necho other >> log.txt\n")));
         },
         true},
        {"another account can change it", "tool.sh log.txt",
         [](const std::string& f, const std::string&) { ASSERT_EQ(::chmod((f + "tool.sh").c_str(), 0666), 0); }, false},
        {"cannot be checked", "tool.sh log*.txt", [](const std::string&, const std::string&) {}, false},
    };
    for (const Situation& s : situations) {
      SCOPED_TRACE(s.name);
      const std::string n = std::to_string(&s - situations);
      const std::string folder = base + "designer_" + n + "/", other = base + "other_" + n + "/";
      files::MakeDirs(folder);
      files::MakeDirs(other);
      const std::string file = SaveClockedStart(folder, s.parameters, "Start.prj");
      ASSERT_FALSE(file.empty());
      const DesignerRun first = RunInTheDesigner(file, {ui::idYes}, true);
      ASSERT_EQ(first.questions.size(), 1u);
      EXPECT_GE(first.logged, 2u);
      s.after(folder, other);
      std::string again = file;
      if (s.saveElsewhere) {
        ProjectRig rig;
        ASSERT_TRUE(rig.project.OpenProject(file));
        again = other + "Start.prj";
        ASSERT_TRUE(rig.project.SaveProject(again));
      }
      const DesignerRun next = RunInTheDesigner(again, {ui::idNo}, false);
      const std::string q = all(next.questions);
      const std::string script = files::FolderPart(again) + "tool.sh";
      const std::string name(s.name);
      if (name == "same bytes") {
        EXPECT_TRUE(next.questions.empty()) << q;
        EXPECT_GE(RunInTheDesigner(again, {}, true).logged, 2u) << "the same bytes start unasked";
        continue;
      }
      ASSERT_EQ(next.questions.size(), 1u) << "every other situation asks again";
      EXPECT_EQ(next.logged, 0u) << "No starts nothing";
      const bool changed = name == "changed bytes", otherFile = name == "another file";
      const bool others = name == "another account can change it", wild = name == "cannot be checked";
      EXPECT_EQ(q.find(std::string(l.changed) + " " + script) != std::string::npos, changed) << q;
      EXPECT_EQ(q.find(l.otherFile) != std::string::npos, otherFile) << q;
      EXPECT_EQ(q.find(l.unchecked) != std::string::npos, others || wild) << q;
      EXPECT_EQ(q.find(std::string(l.otherAccount) + script) != std::string::npos, others) << q;
      EXPECT_EQ(q.find(l.wildcard) != std::string::npos, wild) << q;
      if (otherFile) {
        EXPECT_NE(q.find(std::string(l.otherFile) + " " + script), std::string::npos) << q;
      }
    }

    // The compiled program: compiled with Yes, copied into a folder of its own per situation and
    // started from elsewhere; and compiled with No.
    const std::string project = base + "project/";
    files::MakeDirs(project);
    ASSERT_TRUE(files::WriteAllAtomic(project + "prog", std::string("#!/bin/sh\nexit 0\n")));
    // "helper.sh" is named but not there when it is compiled.
    const std::string file = SaveClockedStart(project, "tool.sh log.txt helper.sh", "Start.prj");
    ASSERT_FALSE(file.empty());
    const std::string t = project + "compiled/";
    CompileWithYes(file, t, project + "prog");
    struct Handed {
      const char* name;
      void (*change)(const std::string& there);
      const char* Texts::*says;  // nullptr: it starts, and nothing is said
      const char* file;          // the file the reason names
    };
    const Handed handed[] = {
        {"same bytes", [](const std::string&) {}, nullptr, "tool.sh"},
        {"changed bytes",
         [](const std::string& p) { ASSERT_TRUE(files::WriteAllAtomic(p + "tool.sh", std::string("#!/bin/sh\necho x >> log.txt\n"))); },
         &Texts::idleChanged, "tool.sh"},
        {"missing", [](const std::string& p) { files::RemoveFile(p + "tool.sh"); }, &Texts::idleMissing, "tool.sh"},
        // A program it names put there after the compile: code the compile never saw.
        {"another file",
         [](const std::string& p) {
           ASSERT_TRUE(files::WriteAllAtomic(p + "helper.sh", std::string("#!/bin/sh\nexit 0\n")));
           ASSERT_EQ(::chmod((p + "helper.sh").c_str(), 0755), 0);
         },
         &Texts::idleNotThere, "helper.sh"},
        {"another account can change it", [](const std::string& p) { ASSERT_EQ(::chmod((p + "tool.sh").c_str(), 0666), 0); },
         &Texts::idleOthers, "tool.sh"},
    };
    for (const Handed& h : handed) {
      SCOPED_TRACE(std::string("compiled, ") + h.name);
      const std::string there = base + "handed_" + std::to_string(&h - handed) + "/";
      std::filesystem::copy(t, there, std::filesystem::copy_options::recursive);
      h.change(there);
      const FilesRun r = RunStart(there, elsewhere, !h.says);
      EXPECT_EQ(r.boxes, 0u) << "a compiled program asks nobody";
      EXPECT_EQ(r.notes.find(l.idleGeneric), std::string::npos) << r.notes;
      if (!h.says) {
        EXPECT_TRUE(r.notes.empty()) << r.notes;
        EXPECT_GE(r.logged, 2u);
        continue;
      }
      EXPECT_EQ(r.logged, 0u);
      EXPECT_NE(r.notes.find(Placed(l.*h.says, there + h.file, there.substr(0, there.size() - 1))), std::string::npos) << r.notes;
    }
    {
      SCOPED_TRACE("compiled, refused by its maker");
      // The maker's Yes above is forgotten, so that the compile asks.
      files::RemoveFile(files::SettingsDir() + "Trust.ini");
      const std::string refused = project + "refused/";
      ProjectRig rig;
      ASSERT_TRUE(rig.project.OpenProject(file));
      TCompileJob job(rig.project, rig.panel);
      job.SourceProgram = project + "prog";
      rig.ui.Answers = {ui::idNo};
      ASSERT_EQ(job.Compile(refused, "start"), refused + "start");
      ASSERT_EQ(rig.ui.Boxes.size(), 1u);
      const FilesRun r = RunStart(refused, elsewhere, false);
      EXPECT_EQ(r.logged, 0u);
      EXPECT_NE(r.notes.find(l.idleRefused), std::string::npos) << r.notes;
    }
  }
  LanguageIndex = 0;
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}
