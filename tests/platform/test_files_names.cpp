// Paths the code page cannot hold: a folder named in Polish or Russian letters is kept whole as
// the system keeps its paths, reached again on every road, and never taken for a folder whose
// name reads the same in the code page.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Ansi.h"
#include "platform/Files.h"

namespace {

std::string Base() {
  const std::string b = files::OsPath(files::TempDir()) + "names/";
  std::filesystem::remove_all(b);
  std::filesystem::create_directories(b);
  return b;
}

}  // namespace

TEST(FileNames, AFolderInOtherLettersIsKeptWholeAndNeverTakenForItsSibling) {
  const std::string base = Base();
  const std::string lodz = base + "\xC5\x81\xC3\xB3" "d\xC5\xBA", zodz = base + "\xC5\xBB\xC3\xB3" "d\xC5\xBA";
  const std::string deep = lodz + "/\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82/Data";
  std::filesystem::create_directories(deep);
  std::filesystem::create_directories(zodz);
  struct {
    std::string utf8;
  } cases[] = {{lodz + "/"}, {lodz + "/comp.mod"}, {deep + "/Rec.TXT"}, {zodz + "/"}, {base + "plain \xC3\xA9t\xC3\xA9/x"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    const std::string ansi = files::FromOsPath(c.utf8);
    EXPECT_EQ(ansi.find('?'), std::string::npos) << ansi;
    EXPECT_EQ(files::OsPath(ansi), c.utf8);
    // The same folder, the same name, whatever road it came by.
    EXPECT_EQ(files::FromOsPath(files::OsPath(ansi)), ansi);
  }
  EXPECT_NE(files::FromOsPath(lodz + "/"), files::FromOsPath(zodz + "/"));
  // Made from the folder as the system makes paths, and read back by the kernel too.
  const std::string folder = files::FromOsPath(lodz + "/");
  ASSERT_TRUE(files::WriteAllAtomic(folder + "comp.mod", std::string("mod")));
  struct stat st {};
  EXPECT_EQ(::stat((lodz + "/comp.mod").c_str(), &st), 0);
  EXPECT_EQ(::stat(AnsiToUtf8(folder + "comp.mod").c_str(), &st), 0) << "a road that converts by itself";
  EXPECT_FALSE(files::FileExists(files::FromOsPath(zodz + "/") + "comp.mod"));
  // What the user reads names the folder as he named it; a name that is no alias of ours stays.
  EXPECT_EQ(files::ShownNames("opened " + AnsiToUtf8(folder) + "comp.mod, " + AnsiToUtf8(folder) + "x"),
            "opened " + lodz + "/comp.mod, " + lodz + "/x");
  const std::string forged = AnsiToUtf8(folder.substr(0, folder.size() - 17)) + "0123456789abcdef/x";
  EXPECT_EQ(files::ShownNames(forged), forged);
  // A path kept in a settings file reaches its folder after a reboot: the alias is not kept in a
  // folder the system empties.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) {
    EXPECT_EQ(folder.rfind(std::string(state) + "/kelvanto-names/", 0), 0u) << folder;
  }
  // The current folder, and a relative name in it.
  const std::string was = files::CurrentDir();
  ASSERT_EQ(::chdir(lodz.c_str()), 0);
  EXPECT_EQ(files::CurrentDir(), folder);
  EXPECT_EQ(files::OsPath(files::FromOsPath("\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82/")), deep.substr(0, deep.size() - 4));
  ASSERT_EQ(::chdir(files::OsPath(was).c_str()), 0);
  // A file's own name in such letters keeps its "?": its folder stays the one it lies in.
  EXPECT_EQ(files::FromOsPath(base + "\xC5\x81.txt"), files::FromOsPath(base) + "?.txt");
}

// An alias turned to another folder behind the program's back is no alias: the path reaches
// nothing rather than the other folder.
TEST(FileNames, AnAliasTurnedElsewhereReachesNothing) {
  const std::string base = Base();
  const std::string lodz = base + "\xC5\x81\xC3\xB3" "d\xC5\xBA/", other = base + "other/";
  std::filesystem::create_directories(lodz);
  std::filesystem::create_directories(other);
  const std::string ansi = files::FromOsPath(lodz);
  const std::string link = ansi.substr(0, ansi.size() - 1);
  ASSERT_EQ(::unlink(link.c_str()), 0);
  ASSERT_EQ(::symlink(other.c_str(), link.c_str()), 0);
  ASSERT_TRUE(files::WriteAllAtomic(files::FromOsPath(other) + "x", std::string("other")));
  EXPECT_FALSE(files::FileExists(ansi + "x"));
  EXPECT_FALSE(files::ReadAll(ansi + "x"));
  EXPECT_FALSE(files::WriteAllAtomic(ansi + "y", std::string("y")));
  EXPECT_FALSE(std::filesystem::exists(other + "y"));
  // Named again from the folder it stands for, it stands for it again only once it is made anew:
  // the turned link is refused, the path keeps its "?".
  EXPECT_EQ(files::FromOsPath(lodz), Utf8ToAnsi(lodz));
  ASSERT_EQ(::unlink(link.c_str()), 0);
  EXPECT_EQ(files::FromOsPath(lodz), ansi);
}
