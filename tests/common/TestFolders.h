#pragma once
// Folders of a test's own under the test's temporary folder, and the library files as the build
// makes them, for tests that open the main window.
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>

#include "core/BiboKategorien.h"
#include "platform/Files.h"

namespace testfolders {

inline std::string Folder(const std::string& name) {
  std::string dir = files::TempDir() + name + "/";
  files::MakeDirs(dir);
  return dir;
}

// A folder of the test's own, emptied: nothing an earlier run of the test left stays in it.
inline std::string Fresh(const std::string& name) {
  const std::string d = files::TempDir() + name + "/";
  std::filesystem::remove_all(d);
  files::MakeDirs(d);
  return d;
}

// The same, named as the program's rules name a folder: every link on the way resolved.
inline std::string FreshResolved(const std::string& name) {
  return std::filesystem::weakly_canonical(Fresh(name)).string() + "/";
}

// The lines a file holds; none when it is not there.
inline std::size_t Lines(const std::string& path) {
  const auto bytes = files::ReadAll(path);
  return bytes ? static_cast<std::size_t>(std::count(bytes->begin(), bytes->end(), '\n')) : 0;
}

// Something is there under the path, a link followed.
inline bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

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
