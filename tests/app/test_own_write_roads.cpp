// What a project writes itself, on every road it runs: in the designer beside a start that opens
// a web page or names a data file, and in the compiled program from its own folder after its
// maker tried it in the designer. A start guards what it runs and names and the folder it runs
// in against the other projects, never its own project's writes there; the compile lists the program's writes as the program will write them; a writer whose file is
// chosen as it writes is allowed its files once, for the run and the next.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ClockedStart.h"
#include "app/Compiler.h"
#include "common/AsCompiledProgram.h"
#include "common/English.h"
#include "common/ExampleProject.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/analog/DataRecorder.h"
#include "components/analog/FileComponents.h"
#include "components/digital/Clocks.h"
#include "components/strings/SystemComponents.h"
#include "core/Publics.h"
#include "panel/instruments/BT_Stiftplotter.h"
#include "panel/instruments/Bt_graf.h"
#include "panel/instruments/FP_Graf.h"
#include "panel/instruments/FP_Stiftplotter.h"
#include "platform/Clock.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/ScriptedUi.h"

namespace {

// Its folders as the program names them: every link on the way resolved.
constexpr auto Fresh = testfolders::FreshResolved;
using testfolders::Lines;

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The files in folder whose names begin with front and end with back.
std::size_t FilesLike(const std::string& folder, const std::string& front, const std::string& back) {
  std::size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    n += name.size() > front.size() + back.size() && name.rfind(front, 0) == 0 &&
         name.compare(name.size() - back.size(), back.size(), back) == 0;
  }
  return n;
}

// The user's private home, no answers and notes yet, and programs that are started recorded,
// not carried out (a web page is not opened).
struct Clean {
  Clean() {
    UsePrivateHome();
    for (const char* f : {"Trust.ini", "TrustNotes.ini"}) files::RemoveFile(files::SettingsDir() + f);
    std::filesystem::remove_all(files::DataDir());
    files::MakeDirs(files::DataDir());
    sys::SetShellExecutor([](const sys::ShellRequest&) { return true; });
  }
  // Nothing of a test is left for the next one in this process: its answers, notes and kept
  // records, and what its runs wrote into the data folder.
  ~Clean() {
    sys::SetShellExecutor(nullptr);
    for (const char* f : {"Trust.ini", "TrustNotes.ini"}) files::RemoveFile(files::SettingsDir() + f);
    std::filesystem::remove_all(files::SettingsDir() + "TrustKept");
    std::filesystem::remove_all(files::DataDir());
    files::MakeDirs(files::DataDir());
  }
  English english;
};

// A project: a clock falling at every period, a start on it unless program is empty, and what
// `more` adds.
template <class More>
std::string Save(const std::string& file, const std::string& program, const std::string& parameters, More more) {
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  auto& clock = clocked::PutClock(rig, b);
  if (!program.empty()) clocked::PutStart(rig, b, clock, program, parameters, 100);
  more(rig, b, clock);
  return rig.project.SaveProject(file) ? file : std::string();
}

// A recorder of one channel on the clock into "<prefix>.TXT", or numbered files.
void AddRecorder(ProjectRig& rig, TPlatine& b, TBTTaktgeber& clock, const std::string& prefix, bool numbered) {
  auto& rec = static_cast<TBTMesswertRecorder&>(rig.Drop(b, "TBTMesswertRecorder", 300, 300));
  rec.FilePrefix = prefix;
  rec.Overwrite = !numbered;
  rig.Connect(b, clock.Output(0), rec.Input(1));
}

template <class T>
T* Find(TPlatine& b) {
  for (const auto& o : b.Objects())
    if (auto* t = dynamic_cast<T*>(o.get())) return t;
  return nullptr;
}

// The project run a period in the designer, its one question answered Yes.
void AllowedInTheDesigner(const std::string& project) {
  ProjectRig rig;
  ASSERT_TRUE(rig.project.OpenProject(project));
  rig.ui.Answers = {ui::idYes};
  example::ExampleRun run(rig);
  run.Period();
  ASSERT_EQ(rig.ui.Boxes.size(), 1u);
}

}  // namespace

// The recorder project tried in the designer (Yes), then compiled (Yes) and run from its own
// folder: it records into the program's Data folder with nobody asked and nothing idle. It was
// idle at every run ("not allowed so when it was compiled") with its Data folder empty: the
// designer's Yes noted the whole project folder, where every start runs, and the compile listed
// the recorder's writes into the designer's data folder, not the program's.
TEST(OwnWriteRoads, TheCompiledRecorderRecordsInItsOwnFolder) {
  Clean clean;
  struct Case {
    const char* name;
    const char* program;
    const char* parameters;
    bool outside;  // the compile folder outside the project's
  };
  const Case cases[] = {
      {"web page", "/usr/bin/env", "xdg-open https://example.org/", false},
      {"script beside", "/bin/sh", "tool.sh", false},
      {"compiled outside", "/bin/sh", "tool.sh", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* f : {"Trust.ini", "TrustNotes.ini"}) files::RemoveFile(files::SettingsDir() + f);
    const std::string maker = Fresh("own_maker"), elsewhere = Fresh("own_elsewhere");
    ASSERT_TRUE(files::WriteAllAtomic(maker + "tool.sh", std::string("#!/bin/sh\nexit 0\n")));
    const std::string file = Save(maker + "Rec.prj", c.program, c.parameters, [](ProjectRig& r, TPlatine& b, TBTTaktgeber& k) {
      AddRecorder(r, b, k, "Rec", false);
    });
    ASSERT_FALSE(file.empty());
    const std::string t = c.outside ? Fresh("own_outside") + "prog/" : TCompileJob::DefaultCompilePath(maker, file);
    {
      ProjectRig rig;
      ASSERT_TRUE(rig.project.OpenProject(file));
      rig.ui.Answers = {ui::idYes};
      {
        example::ExampleRun run(rig);
        for (int i = 0; i < 3; ++i) run.Period();
      }
      EXPECT_GE(Lines(files::DataDir() + "Rec.TXT"), 2u) << "the designer records";
      ASSERT_EQ(rig.ui.Boxes.size(), 1u);
      const std::string source = maker + "prog";
      ASSERT_TRUE(files::WriteAllAtomic(source, std::string("#!/bin/sh\nexit 0\n")));
      TCompileJob job(rig.project, rig.panel);
      job.SourceProgram = source;
      rig.ui.Answers = {ui::idYes};
      ASSERT_EQ(job.Compile(t, "rec"), t + "rec");
    }
    ASSERT_EQ(::chdir(elsewhere.c_str()), 0);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      AsCompiledProgram program(t);
      ProjectRig compiled;
      ASSERT_TRUE(LoadCompiled(compiled.project, t));
      const std::size_t before = Lines(t + "Data/Rec.TXT");
      {
        example::ExampleRun run(compiled);
        for (int i = 0; i < 3; ++i) run.Period();
        EXPECT_TRUE(devnotes::RunNotes().empty()) << devnotes::RunText();
      }
      EXPECT_GE(Lines(t + "Data/Rec.TXT"), 2u) << "was " << before;
      EXPECT_TRUE(compiled.ui.Boxes.empty());
    }
  }
}

// Allowed once, the recorder's numbered files are allowed: the next file its reset opens within
// the run is written, and the next run writes its next number asking nothing. The data folder
// is a started tree here (the project's own script lies there), so its writes ask. The question
// listed only the run's first number: the reset's file was refused and the next run asked again.
TEST(OwnWriteRoads, ANumberedRecorderAsksOnceOverTwoRunsAndItsResetsNextFileIsWritten) {
  Clean clean;
  const std::string data = files::DataDir(), maker = Fresh("own_numbered");
  ASSERT_TRUE(files::WriteAllAtomic(data + "tool.sh", std::string("#!/bin/sh\nexit 0\n")));
  const std::string file = Save(maker + "Num.prj", "/bin/sh", data + "tool.sh",
                                [](ProjectRig& r, TPlatine& b, TBTTaktgeber& k) { AddRecorder(r, b, k, "Num", true); });
  ASSERT_FALSE(file.empty());
  ProjectRig rig;
  ASSERT_TRUE(rig.project.OpenProject(file));
  static TBauteilPin low;
  low.Val = 0;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    rig.ui.Answers = {ui::idYes};
    {
      example::ExampleRun run(rig);
      auto* rec = Find<TBTMesswertRecorder>(rig.project.MainPlatine());
      ASSERT_NE(rec, nullptr);
      run.Period();
      if (round == 0) {
        // A reset: the next lines go into the next numbered file.
        rec->Input(rec->InputCount() - 1).Source = &low;
        run.Period();
        rec->Input(rec->InputCount() - 1).Source = nullptr;
        run.Period();
        run.Period();
      }
      EXPECT_TRUE(devnotes::RunNotes().empty()) << devnotes::RunText();
    }
    EXPECT_EQ(rig.ui.Boxes.size(), 1u) << rig.ui.Boxes.back().Text;
  }
  EXPECT_NE(rig.ui.Boxes[0].Text.find(data + "Num*.TXT"), std::string::npos) << rig.ui.Boxes[0].Text;
  EXPECT_GE(Lines(data + "Num1.TXT"), 1u);
  EXPECT_GE(Lines(data + "Num2.TXT"), 1u) << "the reset's file";
  EXPECT_GE(Lines(data + "Num3.TXT"), 1u) << "the next run's file";
}

// The graph element's finished recording and the pen plotter's save-hotkey picture, named by
// their time as they are written, into a started data folder: listed as the user set them, so
// one Yes writes them in this run and the next. They were never listed and refused at every run.
TEST(OwnWriteRoads, TheGraphsRecordingAndThePlottersHotkeyPictureAreWrittenAfterOneYes) {
  Clean clean;
  const std::string data = files::DataDir(), maker = Fresh("own_chosen");
  ASSERT_TRUE(files::WriteAllAtomic(data + "tool.sh", std::string("#!/bin/sh\nexit 0\n")));
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  auto& start = static_cast<TBTEXE&>(rig.Drop(b, "TBTEXE", 400, 100));
  start.File = "/bin/sh";
  start.Parameters = data + "tool.sh";
  auto& plotter = static_cast<TBTStiftplotter&>(rig.Drop(b, "TBTStiftplotter", 400, 200));
  auto& graph = static_cast<TBTGraf&>(rig.Drop(b, "TBTGraf", 600, 200));
  ASSERT_TRUE(plotter.Plotter() && graph.Element());
  TStiftplotter& p = *plotter.Plotter();
  ASSERT_FALSE(p.Hotkeys.empty());
  p.Hotkeys[0]->Key = 'S';
  p.Hotkeys[0]->Action = 2;  // "= SAV"
  graph.Element()->ExportPrefix = "Graph";
  graph.Element()->OverwriteFile = false;  // a file per recording, named by its time
  ASSERT_TRUE(rig.project.SaveProject(maker + "Chosen.prj"));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (const auto& e : std::filesystem::directory_iterator(data))
      if (e.path().extension() != ".sh") std::filesystem::remove(e.path());
    rig.ui.Answers = {ui::idYes};
    {
      example::ExampleRun run(rig);
      p.Hotkeys[0]->OnKeyDown(*p.Hotkeys[0]);
      graph.Record();
      graph.Stop();
      EXPECT_TRUE(devnotes::RunNotes().empty()) << devnotes::RunText();
    }
    ASSERT_EQ(rig.ui.Boxes.size(), 1u) << rig.ui.Boxes.back().Text;
    EXPECT_EQ(FilesLike(data, p.Hint + " ", ".JPG"), 1u);
    EXPECT_EQ(FilesLike(data, "Graph ", ".GRF"), 1u);
  }
  const std::string& question = rig.ui.Boxes[0].Text;
  EXPECT_NE(question.find(data + "Graph *.GRF (* for the date and time it is written)"), std::string::npos) << question;
  EXPECT_NE(question.find(data + p.Hint + " *.JPG"), std::string::npos) << question;
}

// A link planted in the data folder under the name the plotter's hotkey picture takes, leading to
// a file not there yet in a folder another project's allowed start runs from: the picture is saved
// through links, so it would land there. It is refused and said; the link leads nowhere still.
TEST(OwnWriteRoads, APicturesLinkIntoAStartedFolderIsNotFollowed) {
  Clean clean;
  const std::string data = files::DataDir(), started = Fresh("own_pic_started"), maker = Fresh("own_pic");
  ASSERT_TRUE(files::WriteAllAtomic(started + "tool.sh", std::string("exit 0\n")));
  const std::string a = Save(maker + "A.prj", "/bin/sh", started + "tool.sh", [](ProjectRig&, TPlatine&, TBTTaktgeber&) {});
  ASSERT_FALSE(a.empty());
  {
    ProjectRig rig;
    ASSERT_TRUE(rig.project.OpenProject(a));
    rig.ui.Answers = {ui::idYes};
    example::ExampleRun run(rig);
  }
  ScopedFakeWallClock clock(WallTime{2026, 5, 4, 1, 10, 20, 30, 0});
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  auto& plotter = static_cast<TBTStiftplotter&>(rig.Drop(b, "TBTStiftplotter", 400, 200));
  ASSERT_TRUE(plotter.Plotter());
  TStiftplotter& p = *plotter.Plotter();
  ASSERT_FALSE(p.Hotkeys.empty());
  p.Hotkeys[0]->Key = 'S';
  p.Hotkeys[0]->Action = 2;  // "= SAV"
  ASSERT_TRUE(rig.project.SaveProject(maker + "B.prj"));
  const std::string picture = p.AutoSaveName();
  ASSERT_EQ(picture.rfind(data, 0), 0u) << picture;
  ASSERT_EQ(::symlink((started + "new.sh").c_str(), picture.c_str()), 0) << picture;
  rig.ui.Answers = {ui::idNo};
  {
    example::ExampleRun run(rig);
    p.Hotkeys[0]->OnKeyDown(*p.Hotkeys[0]);
    EXPECT_NE(devnotes::RunText().find(started + "new.sh"), std::string::npos) << devnotes::RunText();
  }
  EXPECT_FALSE(Exists(started + "new.sh"));
}

// Two projects kept side by side in one folder: one opens a web page (allowed once) or names a
// data file; the other then records into the data folder asking nothing (a data file a start
// names guards no folder). Its own file beside itself lies in the folder the first one's start
// runs in, which that program may read: that write asks, and No leaves it unwritten.
TEST(OwnWriteRoads, ASiblingOfAStartThatOpensAPageOrNamesADataFileRecordsUnaskedAndAsksWhereTheStartRuns) {
  Clean clean;
  struct Case {
    const char* name;
    const char* program;
    std::string parameters;
  };
  const Case cases[] = {
      {"web page", "/usr/bin/env", "xdg-open https://example.org/"},
      {"data file", "/bin/cat", files::DataDir() + "log.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* f : {"Trust.ini", "TrustNotes.ini"}) files::RemoveFile(files::SettingsDir() + f);
    const std::string folder = Fresh("own_side"), data = files::DataDir();
    ASSERT_TRUE(files::WriteAllAtomic(data + "log.txt", std::string("a log\n")));
    files::RemoveFile(data + "B.TXT");
    const std::string a = Save(folder + "A.prj", c.program, c.parameters, [](ProjectRig&, TPlatine&, TBTTaktgeber&) {});
    const std::string bFile = Save(folder + "B.prj", "", "", [&](ProjectRig& r, TPlatine& b, TBTTaktgeber& k) {
      AddRecorder(r, b, k, "B", false);
      auto& w = static_cast<TBTFileWrite&>(r.Drop(b, "TBTFileWrite", 500, 300));
      w.FileName = folder + "b.bin";
      r.Connect(b, k.Output(0), w.Input(8));
    });
    ASSERT_FALSE(a.empty() || bFile.empty());
    ASSERT_NO_FATAL_FAILURE(AllowedInTheDesigner(a));
    ProjectRig rig;
    ASSERT_TRUE(rig.project.OpenProject(bFile));
    rig.ui.Answers = {ui::idNo};
    {
      example::ExampleRun run(rig);
      for (int i = 0; i < 3; ++i) run.Period();
    }
    ASSERT_EQ(rig.ui.Boxes.size(), 1u);
    const std::string& asked = rig.ui.Boxes.front().Text;
    EXPECT_NE(asked.find("writes where a program this or another project starts may run what is written: " + folder + "b.bin"),
              std::string::npos)
        << asked;
    EXPECT_EQ(asked.find("B.TXT"), std::string::npos) << asked;
    EXPECT_GE(Lines(data + "B.TXT"), 2u);
    EXPECT_FALSE(Exists(folder + "b.bin"));
  }
  std::filesystem::remove_all(Fresh("own_side"));
}

// The compile's question shows each file it copies as the file it reaches, with the link on the
// way, and takes nothing along through a link out of the project's tree: "keys -> ~/.ssh" and
// "/bin/sh tool.sh keys/id_rsa" copied the user's key into the program, the question naming it
// as a file of the project. The start's line says which tool.sh it runs.
TEST(OwnWriteRoads, TheCompileQuestionShowsLinksAndTakesNothingOutOfTheTreeAlong) {
  Clean clean;
  const std::string home = Fresh("own_link_home"), maker = Fresh("own_link_maker");
  files::MakeDirs(home + ".ssh");
  ASSERT_TRUE(files::WriteAllAtomic(home + ".ssh/id_rsa", std::string("PRIVATE KEY\n")));
  ASSERT_EQ(::symlink((home + ".ssh").c_str(), (maker + "keys").c_str()), 0);
  files::MakeDirs(maker + "sub");
  ASSERT_EQ(::symlink("sub", (maker + "lib").c_str()), 0);
  ASSERT_TRUE(files::WriteAllAtomic(maker + "tool.sh", std::string("#!/bin/sh\nexit 0\n")));
  ASSERT_TRUE(files::WriteAllAtomic(maker + "sub/x.sh", std::string("#!/bin/sh\nexit 0\n")));
  const std::string file = Save(maker + "Keys.prj", "/bin/sh", "tool.sh keys/id_rsa", [](ProjectRig& r, TPlatine& b, TBTTaktgeber& k) {
    auto& second = static_cast<TBTEXE&>(r.Drop(b, "TBTEXE", 400, 400));
    second.File = "/bin/sh";
    second.Parameters = "lib/x.sh";
    r.Connect(b, k.Output(0), second.Input(0));
  });
  ASSERT_FALSE(file.empty());
  ProjectRig rig;
  ASSERT_TRUE(rig.project.OpenProject(file));
  const std::string t = Fresh("own_link_prog") + "prog/";
  ASSERT_TRUE(files::WriteAllAtomic(maker + "prog", std::string("#!/bin/sh\nexit 0\n")));
  TCompileJob job(rig.project, rig.panel);
  job.SourceProgram = maker + "prog";
  rig.ui.Answers = {ui::idYes};
  ASSERT_EQ(job.Compile(t, "keys"), t + "keys");
  ASSERT_EQ(rig.ui.Boxes.size(), 1u);
  const std::string q = rig.ui.Boxes[0].Text;
  EXPECT_EQ(q.find("copies into the program: " + home), std::string::npos) << q;
  EXPECT_EQ(q.find("copies into the program: " + maker + "keys"), std::string::npos) << q;
  EXPECT_FALSE(Exists(t + "keys/id_rsa"));
  EXPECT_NE(q.find("copies into the program: " + maker + "sub/x.sh (through a link: " + maker + "lib/x.sh)"), std::string::npos)
      << q;
  EXPECT_TRUE(Exists(t + "lib/x.sh"));
  // The relative start's line names the tool.sh it runs.
  const std::size_t line = q.find("/bin/sh tool.sh keys/id_rsa");
  ASSERT_NE(line, std::string::npos) << q;
  const std::string startLine = q.substr(line, q.find('\n', line) - line);
  EXPECT_NE(startLine.find(maker + "tool.sh"), std::string::npos) << startLine;
}

// A compiled recorder whose data folder became a started tree after the compile (another project
// runs a script there): its write is another act than the compile saw, kept idle, and the reason
// says the compile never asked for it. It blamed an answer: "not allowed so when it was compiled".
TEST(OwnWriteRoads, ACompiledProgramNeverBlamesAnAnswerNobodyWasAskedFor) {
  Clean clean;
  const std::string maker = Fresh("own_unasked"), other = Fresh("own_unasked_other");
  const std::string file = Save(maker + "Rec.prj", "", "", [](ProjectRig& r, TPlatine& b, TBTTaktgeber& k) {
    AddRecorder(r, b, k, "Rec", false);
  });
  ASSERT_FALSE(file.empty());
  const std::string t = TCompileJob::DefaultCompilePath(maker, file);
  {
    ProjectRig rig;
    ASSERT_TRUE(rig.project.OpenProject(file));
    ASSERT_TRUE(files::WriteAllAtomic(maker + "prog", std::string("#!/bin/sh\nexit 0\n")));
    TCompileJob job(rig.project, rig.panel);
    job.SourceProgram = maker + "prog";
    ASSERT_EQ(job.Compile(t, "rec"), t + "rec");
    EXPECT_TRUE(rig.ui.Boxes.empty()) << "nothing to ask";
  }
  ASSERT_TRUE(files::WriteAllAtomic(t + "Data/tool.sh", std::string("#!/bin/sh\nexit 0\n")));
  const std::string starter = Save(other + "Start.prj", "/bin/sh", t + "Data/tool.sh", [](ProjectRig&, TPlatine&, TBTTaktgeber&) {});
  ASSERT_NO_FATAL_FAILURE(AllowedInTheDesigner(starter));
  AsCompiledProgram program(t);
  ProjectRig compiled;
  ASSERT_TRUE(LoadCompiled(compiled.project, t));
  example::ExampleRun run(compiled);
  run.Period();
  const std::string notes = devnotes::RunText();
  EXPECT_NE(notes.find("stays idle: the compile did not ask for it"), std::string::npos) << notes;
  EXPECT_EQ(notes.find("not allowed"), std::string::npos) << notes;
  EXPECT_EQ(Lines(t + "Data/Rec.TXT"), 0u);
  run.Stop();
  // The program's user cannot compile it: in no language does the reason tell him to.
  const std::pair<int, const char*> languages[] = {{0, "compilieren Sie"}, {1, "compile the project"}, {2, "compilez"}};
  for (const auto& [language, compile] : languages) {
    SCOPED_TRACE(language);
    LanguageIndex = language;
    run.Start();
    run.Period();
    const std::string said = devnotes::RunText();
    EXPECT_FALSE(said.empty());
    EXPECT_EQ(said.find(compile), std::string::npos) << said;
    run.Stop();
  }
  LanguageIndex = 1;
}
