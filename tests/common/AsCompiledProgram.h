#pragma once
// A compiled program's set-up as main() makes it, for tests that run one in the test process.

#include <cstdlib>
#include <string>

#include "core/FoundSettings.h"
#include "core/MainFlags.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "platform/Files.h"
#include "platform/FilesBelow.h"

// Its own folder as the program's and the settings home, compiled mode on; the designer's again
// at the end.
struct AsCompiledProgram {
  explicit AsCompiledProgram(const std::string& folder) : programFolder(ProgramFolder), guard(folder) {
    if (const char* h = std::getenv("KELVANTO_HOME")) home = h;
    ProgramFolder = folder;
    // As the program's start sets it: the folder's name as the disk has it.
    ::setenv("KELVANTO_HOME", files::OsPath(folder).c_str(), 1);
    ::CompiledMode = true;
    found::WatchOwnDevices(folder);
  }
  ~AsCompiledProgram() {
    ProgramFolder = programFolder;
    ::setenv("KELVANTO_HOME", home.c_str(), 1);
    ::CompiledMode = false;
    found::WatchOwnDevices({});
  }
  AsCompiledProgram(const AsCompiledProgram&) = delete;
  AsCompiledProgram& operator=(const AsCompiledProgram&) = delete;
  std::string programFolder, home;
  // What it writes into its folder stays there, as main() holds it.
  files::GuardedFolder guard;
};

// The project as the compiled program in `folder` loads it at its start: in compiled mode, from the
// folder's comp.mod. False when that does not load.
inline bool LoadCompiled(TProject& project, const std::string& folder) {
  project.CompiledMode = true;
  return project.LoadCompMod(folder + "comp.mod");
}
