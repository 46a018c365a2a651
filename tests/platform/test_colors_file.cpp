// "Settings\Colors.dat" that is no regular file: the colour picker opens on the default custom
// colours instead of waiting or aborting.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/Files.h"
#include "platform/qt/PickColor.h"

TEST(ColorsFile, FoldersDevicesFifosAndFailingFilesReadAsNoFile) {
  // A settings folder of its own: other tests keep their colours in the shared one.
  const std::string saved = std::getenv("KELVANTO_HOME") ? std::getenv("KELVANTO_HOME") : "";
  char home[] = "/tmp/kel_colors_XXXXXX";
  ASSERT_NE(::mkdtemp(home), nullptr);
  ::setenv("KELVANTO_HOME", home, 1);
  const std::string path = CustomColorsFile();
  struct Kind {
    const char* name;
    std::function<void()> make;
  };
  const Kind kinds[] = {
      {"folder", [&] { ASSERT_TRUE(files::MakeDirs(path)); }},
      {"fifo", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"/dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }},
      {"read error", [&] { ASSERT_EQ(::symlink("/proc/self/mem", path.c_str()), 0); }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    k.make();
    EXPECT_FALSE(LoadCustomColors().has_value());
    TCustomColors seen{};
    SetColorChooser([&](std::int32_t start, TCustomColors& custom) -> std::optional<std::int32_t> {
      seen = custom;
      return start;
    });
    EXPECT_EQ(PickColor(0x123456), 0x123456);
    SetColorChooser(nullptr);
    EXPECT_EQ(seen, DefaultCustomColors());
    if (std::string(k.name) == "folder") ::rmdir(path.c_str());
    else ::unlink(path.c_str());
  }
  if (saved.empty()) ::unsetenv("KELVANTO_HOME");
  else ::setenv("KELVANTO_HOME", saved.c_str(), 1);
  std::system(("rm -rf '" + std::string(home) + "'").c_str());
}
