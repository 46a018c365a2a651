#pragma once
// A project compiled as its designer compiles it, for the tests of what a compile writes: the
// project's folder set as the designer has it, and the compile run with Yes to what it asks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Compiler.h"
#include "components/analog/FileComponents.h"
#include "core/Schaltung.h"
#include "common/English.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "core/Publics.h"
#include "panel/ProjectRig.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"
#include "platform/WorkingFolder.h"

// The project's folder set for the rig's lifetime, the old one back after.
struct InProject {
  explicit InProject(const std::string& folder) : kept(ProjectFolder) { ProjectFolder = folder.substr(0, folder.size() - 1); }
  ~InProject() { ProjectFolder = kept; }
  InProject(const InProject&) = delete;
  InProject& operator=(const InProject&) = delete;
  std::string kept;
};

// The compile of the rig's project into t, Yes to the folder's overwrite and to the question;
// its log, a line each.
inline std::string CompileYes(ProjectRig& rig, const std::string& program, const std::string& t) {
  TCompileJob job(rig.project, rig.panel);
  job.SourceProgram = program;
  rig.ui.Answers = {ui::idYes, ui::idYes, ui::idYes};
  job.Compile(t, "anlage");
  std::string log;
  for (const std::string& l : job.StatusLines) log += l + "\n";
  return log;
}

// A compile's bench: a private home in English with no earlier Yes, a fresh folder holding the
// project's folder (not made yet), the compile folder's name and a program to compile; the
// current folder and the notes of what was allowed put back after.
struct CompileBench {
  explicit CompileBench(const std::string& name, const std::string& program = "#!/bin/sh\nexit 0\n")
      : before(files::CurrentDir()), base(testfolders::FreshResolved(name)), project(base + "projekt/"), t(base + "compiled/") {
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    EXPECT_TRUE(files::WriteAllAtomic(base + "prog", program));
  }
  ~CompileBench() {
    EXPECT_TRUE(files::SetCurrentDir(before));
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
  }
  CompileBench(const CompileBench&) = delete;
  CompileBench& operator=(const CompileBench&) = delete;
  bool home = (UsePrivateHome(), true);
  English english;
  const std::string before, base, project, t;
};

// A project of byte readers, one a row, saved in the bench's project folder and compiled with
// Yes into its compile folder; the compile's log.
inline std::string CompileReadersYes(const CompileBench& bench, const std::vector<std::string>& rows) {
  InProject in(bench.project);
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  int y = 100;
  for (const std::string& row : rows) static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, y += 100)).FileName = row;
  EXPECT_TRUE(rig.project.SaveProject(bench.project + "projekt.prj"));
  return CompileYes(rig, bench.base + "prog", bench.t);
}
