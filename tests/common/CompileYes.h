#pragma once
// A project compiled as its designer compiles it, for the tests of what a compile writes: the
// project's folder set as the designer has it, and the compile run with Yes to what it asks.
#include <string>

#include "app/Compiler.h"
#include "core/Publics.h"
#include "panel/ProjectRig.h"
#include "platform/ScriptedUi.h"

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
