#pragma once
// Folders of a test's own under the test's temporary folder, and the library files as the build
// makes them, for tests that open the main window.
#include <string>

#include "common/TestFiles.h"
#include "core/BiboKategorien.h"

namespace testfolders {

// Made once a process: every test of one program reads the same files.
inline const std::string& LibraryFolder(const std::string& name) {
  static const std::string dir = [&] {
    std::string d = Folder(name);
    GenerateBiboFiles(d);
    return d;
  }();
  return dir;
}

}  // namespace testfolders
