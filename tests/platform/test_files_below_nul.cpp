// A name below a guarded folder is taken part by part from the folder's own handle; a part the
// kernel reads only up to a NUL byte (a project file stores its rows with their length, so a
// row can hold one) is read by the kernel as another part: "..<NUL>x" is "..", one folder up.
// Nothing written below a folder may land outside it, whatever bytes its name holds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/FilesBelow.h"

namespace {
std::string Scratch() {
  const char* t = std::getenv("TMPDIR");
  std::string dir = std::string(t && *t ? t : "/tmp") + "/kel_below_nul_XXXXXX";
  return ::mkdtemp(dir.data()) ? dir + "/" : std::string();
}
std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(FilesBelowNul, ANameWithANulByteWritesNothingOutsideTheFolder) {
  using namespace std::string_literals;
  const std::string root = Scratch();
  ASSERT_FALSE(root.empty());
  // "home" stands for the user's home folder, "arch/Out/" for a compile's program folder.
  ASSERT_EQ(::mkdir((root + "home").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((root + "arch").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((root + "arch/Out").c_str(), 0700), 0);
  const std::string victim = root + "home/.bashrc";
  std::ofstream(victim) << "the user's own\n";
  const std::string base = root + "arch/Out/";
  const std::vector<std::uint8_t> evil{'E', 'V', 'I', 'L', '\n'};
  const std::string relative = "..\0x/..\0x/home/.bashrc"s;

  struct Road {
    const char* name;
    bool (*write)(const std::string& base, const std::string& relative, const std::vector<std::uint8_t>& data);
  };
  const Road roads[] = {
      {"WriteBelow", [](const std::string& b, const std::string& r, const std::vector<std::uint8_t>& d) {
         return files::WriteBelow(b, r, d);
       }},
      {"a write by path below a guarded folder", [](const std::string& b, const std::string& r, const std::vector<std::uint8_t>& d) {
         files::GuardedFolder guard(b);
         return files::WriteAllAtomic(b + r, d);
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    std::ofstream(victim, std::ios::trunc) << "the user's own\n";
    EXPECT_FALSE(road.write(base, relative, evil));
    EXPECT_EQ(Text(victim), "the user's own\n") << "written outside the folder through a part read as \"..\"";
  }
}
