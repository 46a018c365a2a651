#pragma once
// Tests that close the main window write its settings; ctest runs test processes side by
// side, so each process keeps its per-user folder to itself.
#include <cstdlib>
#include <string>

#include "platform/Files.h"

inline void UsePrivateHome() {
  static const std::string home = files::TempDir() + "home/";
  files::MakeDirs(home);
  ::setenv("KELVANTO_HOME", home.c_str(), 1);
}
