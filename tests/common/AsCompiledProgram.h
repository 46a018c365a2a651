#pragma once
// A compiled program's set-up as main() makes it, for tests that run one in the test process.

#include <cstdlib>
#include <string>

#include "core/MainFlags.h"
#include "core/Publics.h"
#include "platform/Files.h"

// Its own folder as the program's and the settings home, compiled mode on; the designer's again
// at the end.
struct AsCompiledProgram {
  explicit AsCompiledProgram(const std::string& folder) : programFolder(ProgramFolder) {
    if (const char* h = std::getenv("KELVANTO_HOME")) home = h;
    // The user's notes of his allowed starts stay the designer's, as main() keeps them.
    if (const char* u = std::getenv("KELVANTO_USER_HOME"); !u || !*u) {
      ::setenv("KELVANTO_USER_HOME", files::UserDir().c_str(), 1);
      userHomeSet = true;
    }
    ProgramFolder = folder;
    ::setenv("KELVANTO_HOME", folder.c_str(), 1);
    ::CompiledMode = true;
  }
  ~AsCompiledProgram() {
    ProgramFolder = programFolder;
    ::setenv("KELVANTO_HOME", home.c_str(), 1);
    if (userHomeSet) ::unsetenv("KELVANTO_USER_HOME");
    ::CompiledMode = false;
  }
  AsCompiledProgram(const AsCompiledProgram&) = delete;
  AsCompiledProgram& operator=(const AsCompiledProgram&) = delete;
  std::string programFolder, home;
  bool userHomeSet = false;
};
