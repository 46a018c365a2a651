#pragma once
// Tests that close the main window write its settings; ctest runs test processes side by
// side, so each process keeps its per-user folder to itself, and none reads the machine's.
#include <unistd.h>

#include <cstdlib>
#include <sstream>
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

// What the desktop's data folders hold (file types, desktop entries, icons) depends on what is
// installed on this machine - the program's own package among it, which names its file type
// where a test expects none. A test process reads the standard file types alone, from a folder
// of its own, and its own empty user data folder (nothing a test writes there reaches the
// account's). Set before the toolkit first reads them, so for the whole process and every
// program it starts.
inline void UsePrivateDesktopData() {
  static const bool done = [] {
    const std::string share = files::TempDir() + "share/";
    const std::string types = share + "mime/packages/";
    files::MakeDirs(types);
    files::MakeDirs(files::TempDir() + "data-home/");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');) {
      const std::string standard = dir + "/mime/packages/freedesktop.org.xml";
      if (!dir.empty() && ::access(standard.c_str(), R_OK) == 0) {
        [[maybe_unused]] const int linked = ::symlink(standard.c_str(), (types + "freedesktop.org.xml").c_str());
        break;
      }
    }
    ::setenv("XDG_DATA_DIRS", share.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (files::TempDir() + "data-home").c_str(), 1);
    return true;
  }();
  (void)done;
}
