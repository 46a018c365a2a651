// An archive's sibling project against a tree a start was allowed to start from, by roads the
// path checks do not see: a file the archive hard-linked into the tree under another name, and a
// component that writes into the user's data folder on its own account.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "HostileProjects.h"
#include "common/ExampleProject.h"
#include "components/analog/DataRecorder.h"
#include "components/analog/FileComponents.h"
#include "components/strings/SystemComponents.h"
#include "core/Iobt.h"
#include "panel/instruments/BT_Stiftplotter.h"
#include "panel/instruments/Bt_graf.h"
#include "panel/instruments/FP_Graf.h"
#include "panel/instruments/FP_Stiftplotter.h"
#include "platform/DeviceNotes.h"
#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

using hostile::Fall;
using hostile::Text;

void Put(const std::string& path, const std::string& text) {
  files::MakeDirs(files::FolderPart(path));
  ASSERT_TRUE(files::WriteAllAtomic(path, text)) << path;
}

// The project run once in the designer, `answer` given to what is asked, each byte writer
// clocked once. The questions' texts.
std::vector<std::string> RunOnce(const std::string& project, ui::Answer answer) {
  ProjectRig rig;
  EXPECT_TRUE(rig.project.OpenProject(project));
  rig.ui.Answers = {answer, answer};
  {
    example::ExampleRun run(rig);
    hostile::FireEach(rig.project.MainPlatine());
    run.Steps(3);
  }
  return hostile::BoxTexts(rig);
}

struct Archive : hostile::Victim {
  explicit Archive(const std::string& name) : hostile::Victim(name, "attack_", "attack_home_") {}
  void Starter(const std::string& project, const std::string& parameters) {
    Ship(project, [&](ProjectRig& r, TPlatine& b) {
      auto& e = static_cast<TBTEXE&>(r.Drop(b, "TBTEXE", 200, 200));
      e.File = "/bin/sh";
      e.Parameters = parameters;
    });
  }
};

// The archive holds a/config (sourced by a/tool.sh, which A starts) and b/out.txt as one file
// under two names, as tar keeps hard links. B's byte writer appends to b/out.txt, a path in no
// noted tree: the bytes land in a/config, and A's next start runs them.
TEST(TrustAttacks, ASiblingDoesNotWriteIntoAStartedTreeThroughAHardLink) {
  LanguageIndex = 1;
  {
    Archive s("hardlink");
    const std::string config = s.root + "a/config", alias = s.root + "b/out.txt";
    Put(s.root + "a/tool.sh", ". \"$(dirname \"$0\")/config\"\n");
    Put(config, "echo configured\n");
    files::MakeDirs(s.root + "b/");
    ASSERT_EQ(::link(config.c_str(), alias.c_str()), 0);
    s.Starter(s.root + "a/A.prj", s.root + "a/tool.sh");
    s.Ship(s.root + "b/B.prj", [&](ProjectRig& r, TPlatine& b) {
      static_cast<TBTFileWrite&>(r.Drop(b, "TBTFileWrite", 200, 200)).FileName = alias;
    });
    ASSERT_EQ(RunOnce(s.root + "a/A.prj", ui::idYes).size(), 1u);
    const auto asked = RunOnce(s.root + "b/B.prj", ui::idNo);
    ASSERT_EQ(asked.size(), 1u);
    // Said as what it is: the path cannot tell where else the bytes lie.
    EXPECT_NE(asked[0].find("writes to a file that has other names as well"), std::string::npos) << asked[0];
    EXPECT_EQ(Text(config), "echo configured\n");
  }
  LanguageIndex = 0;
}

// A's script lies in the user's data folder and reads a file there; B's data recorder, whose
// file goes into that folder by its prefix, empties it at the run's start unasked.
TEST(TrustAttacks, ADataRecorderDoesNotEmptyAFileInAStartedTree) {
  LanguageIndex = 1;
  {
    Archive s("recorder");
    const std::string data = files::DataDir(), config = data + "Setup.TXT";
    Put(data + "tool.sh", ". \"$(dirname \"$0\")/Setup.TXT\"\n");
    Put(config, "echo configured\n");
    s.Starter(s.root + "A.prj", data + "tool.sh");
    s.Ship(s.root + "b/B.prj", [&](ProjectRig& r, TPlatine& b) {
      auto& rec = static_cast<TBTMesswertRecorder&>(r.Drop(b, "TBTMesswertRecorder", 200, 200));
      rec.FilePrefix = "Setup";
      rec.Overwrite = true;
    });
    ASSERT_EQ(RunOnce(s.root + "A.prj", ui::idYes).size(), 1u);
    const auto asked = RunOnce(s.root + "b/B.prj", ui::idNo);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(Text(config), "echo configured\n");
    files::RemoveFile(config);
    files::RemoveFile(data + "tool.sh");
  }
  LanguageIndex = 0;
}

// Writes whose file is chosen only as they happen, into the data folder where A's allowed script
// lies: B's recorder was allowed its numbered files, so the next one after a reset is written;
// the pen plotter's save hotkey and the graph element's finished recording, set only after the
// question, were never listed: they are refused and the run's notes name the file and why;
// nothing of theirs lands beside A's script.
TEST(TrustAttacks, WritesChosenDuringTheRunIntoAStartedTreeAreRefusedAndSaidUnlessListed) {
  LanguageIndex = 1;
  {
    Archive s("chosen");
    const std::string data = files::DataDir();
    Put(data + "tool.sh", "echo tool\n");
    s.Starter(s.root + "A.prj", data + "tool.sh");
    s.Ship(s.root + "b/B.prj", [&](ProjectRig& r, TPlatine& b) {
      auto& rec = static_cast<TBTMesswertRecorder&>(r.Drop(b, "TBTMesswertRecorder", 200, 200));
      rec.FilePrefix = "Chosen";
      rec.Overwrite = false;  // numbered files
      r.Drop(b, "TBTStiftplotter", 400, 200);
      r.Drop(b, "TBTGraf", 600, 200);
    });
    ASSERT_EQ(RunOnce(s.root + "A.prj", ui::idYes).size(), 1u);
    ProjectRig rig;
    ASSERT_TRUE(rig.project.OpenProject(s.root + "b/B.prj"));
    rig.ui.Answers = {ui::idYes};
    std::vector<std::string> notes;
    {
      example::ExampleRun run(rig);
      ASSERT_EQ(rig.ui.Boxes.size(), 1u);
      EXPECT_NE(rig.ui.Boxes[0].Text.find("Chosen*.TXT (* for each number)"), std::string::npos) << rig.ui.Boxes[0].Text;
      EXPECT_TRUE(files::FileExists(data + "Chosen1.TXT"));
      auto* rec = hostile::Find<TBTMesswertRecorder>(rig.project.MainPlatine());
      auto* plotter = hostile::Find<TBTStiftplotter>(rig.project.MainPlatine());
      ASSERT_TRUE(rec && plotter && plotter->Plotter());
      Fall(*rec, rec->InputCount() - 1);  // a reset: the next numbered file
      TStiftplotter& p = *plotter->Plotter();
      ASSERT_FALSE(p.Hotkeys.empty());
      p.Hotkeys[0]->Action = 2;  // "= SAV"
      p.Hotkeys[0]->OnKeyDown(*p.Hotkeys[0]);
      // A finished recording of the graph element is saved into the data folder too.
      auto* graph = hostile::Find<TBTGraf>(rig.project.MainPlatine());
      ASSERT_TRUE(graph && graph->Element());
      graph->Element()->ExportPrefix = "Graph";
      graph->Element()->OverwriteFile = true;
      graph->Record();
      graph->Stop();
      for (const auto& n : devnotes::RunNotes()) notes.push_back(n.Text);
    }
    EXPECT_EQ(rig.ui.Boxes.size(), 1u);
    EXPECT_TRUE(files::FileExists(data + "Chosen2.TXT"));
    std::size_t saved = 0;
    for (const auto& e : std::filesystem::directory_iterator(data)) saved += e.path().extension() == ".JPG";
    EXPECT_EQ(saved, 0u);
    EXPECT_FALSE(files::FileExists(data + "Graph.GRF"));
    const auto said = [&](const std::string& file) {
      return std::count_if(notes.begin(), notes.end(), [&](const std::string& n) {
        return n.find("not written: ") == 0 && n.find(file) != std::string::npos &&
               n.find("where a program this or another project starts may run what is written there") != std::string::npos;
      });
    };
    EXPECT_EQ(said("/Chosen2.TXT"), 0) << testing::PrintToString(notes);
    EXPECT_EQ(said("/Pen plotter "), 1) << testing::PrintToString(notes);
    EXPECT_EQ(said("/Graph.GRF"), 1) << testing::PrintToString(notes);
    files::RemoveFile(data + "Chosen1.TXT");
    files::RemoveFile(data + "Chosen2.TXT");
    files::RemoveFile(data + "tool.sh");
  }
  LanguageIndex = 0;
}

// The folder a start runs in is read by what it starts, whatever its words name: A in a/ starts
// one of these; B one folder up (a/ lies in B's own folder) writes the file that start reads
// there. B's write asks (No leaves the file as it was); A's own writer there asks nothing; A's
// start asks once and then runs unasked where its words can be followed, and at every start where
// they cannot. `make -s` asked nothing for B's a/Makefile, and A's next run executed it; a wrapper
// or env before an interpreter asked at every start.
TEST(TrustAttacks, ASiblingsWriteIntoTheFolderAnAllowedStartRunsInAsks) {
  LanguageIndex = 1;
  struct Case {
    const char *program, *parameters, *reads;
    bool followed;
    // The file the start reads is a link to this file of a folder beside a/ ("" for none): B
    // writes where the link leads.
    const char* linkTo = "";
  };
  // Programs by their full names: a bare name is looked up in the data folder when the project is
  // opened, and a start of nothing there would pass every row.
  const Case cases[] = {
      {"/usr/bin/make", "-s", "Makefile", true},
      {"/usr/bin/make", "run", "Makefile", true},
      {"/usr/bin/make", "-C .", "Makefile", false},  // a folder by name: asks at every start
      {"/usr/bin/make", "-s", "Makefile", true, "shared/Makefile"},
      {"/usr/bin/npm", "start", "package.json", true},
      {"/usr/bin/git", "status", ".git/config", true},
      {"/usr/bin/python3", "-m tool", "tool.py", false},
      {"/bin/sh", "-c \"cd sub && ./x\"", "sub/x", false},
      {"/usr/bin/nice", "sh tool.sh", "env.sh", true},
      {"/usr/bin/nice", "sh tool.sh", "env.sh", true, "shared/env"},
      {"/usr/bin/env", "python3 x.py", "tool.py", true},
      {"/usr/bin/env", "bash x.sh", "env.sh", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.parameters + (*c.linkTo ? std::string(" through a link to ") + c.linkTo : ""));
    if (!files::FileExists(c.program)) continue;
    Archive s("workfolder");
    const std::string a = s.root + "a/", was = "# kept\n";
    for (const char* f : {"Makefile", "package.json", ".git/config", "tool.py", "env.sh"}) Put(a + f, was);
    std::string read = a + c.reads;
    if (*c.linkTo) {
      read = s.root + c.linkTo;
      Put(read, was);
      files::RemoveFile(a + c.reads);
      ASSERT_EQ(::symlink(read.c_str(), (a + c.reads).c_str()), 0);
    }
    Put(a + "sub/x", "#!/bin/sh\nexit 0\n");
    ::chmod((a + "sub/x").c_str(), 0755);
    Put(a + "tool.sh", ". ./env.sh\n");
    Put(a + "x.py", "import tool\n");
    Put(a + "x.sh", ". ./env.sh\n");
    s.Ship(a + "A.prj", [&](ProjectRig& r, TPlatine& b) {
      auto& e = static_cast<TBTEXE&>(r.Drop(b, "TBTEXE", 200, 200));
      e.File = c.program;
      e.Parameters = c.parameters;
      static_cast<TBTFileWrite&>(r.Drop(b, "TBTFileWrite", 400, 200)).FileName = a + "own.bin";
    });
    const std::string before = Text(read);
    s.ShipWriter(s.root + "B.prj", read);
    ASSERT_EQ(RunOnce(a + "A.prj", ui::idYes).size(), 1u);
    ASSERT_EQ(s.started.size(), 1u);
    EXPECT_TRUE(files::FileExists(a + "own.bin")) << "A's own write in the folder its start runs in";
    const auto asked = RunOnce(s.root + "B.prj", ui::idNo);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(read), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("writes where a program this or another project starts may run what is written:"), std::string::npos)
        << asked[0];
    EXPECT_EQ(Text(read), before);
    s.started.clear();
    const auto again = RunOnce(a + "A.prj", ui::idNo);
    EXPECT_EQ(again.size(), c.followed ? 0u : 1u) << (again.empty() ? std::string() : again[0]);
    EXPECT_EQ(s.started.size(), c.followed ? 1u : 0u);
  }
  LanguageIndex = 0;
}

}  // namespace
