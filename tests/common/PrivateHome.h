#pragma once
// Tests that close the main window write its settings; ctest runs test processes side by
// side, so each process keeps its per-user folder to itself, and none reads the machine's.
#include <cstdlib>
#include <string>

#include "platform/Files.h"

inline void UsePrivateHome() {
  static const std::string home = files::TempDir() + "home/";
  files::MakeDirs(home);
  ::setenv("KELVANTO_HOME", home.c_str(), 1);
  // The account's notes of started folders, for this test process and every copy it starts
  // (which keeps them, whatever its own folder): never the account's real ones.
  ::setenv("KELVANTO_TEST_NOTES", (home + "Settings/TrustNotes.ini").c_str(), 0);
  // The machine's own settings (root's port list) are no test's business: an empty folder of
  // the process's own stands for them unless a test lays out its own.
  static const std::string etc = files::TempDir() + "etc/";
  files::MakeDirs(etc);
  ::setenv("KELVANTO_SYSCONFDIR", etc.c_str(), 1);
}
