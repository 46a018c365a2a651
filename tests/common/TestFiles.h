#pragma once
// Folders of a test's own under the test's temporary folder, and what a file holds: for the tests
// of every layer, the platform's too, so nothing here needs more than the platform's files.
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>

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

// What a file holds; "<none>" when it is not there, which no test writes, so a file that should
// hold "" and is missing still fails its comparison.
inline std::string Text(const std::string& path) {
  const auto b = files::ReadAll(path);
  return b ? std::string(b->begin(), b->end()) : std::string("<none>");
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

}  // namespace testfolders
