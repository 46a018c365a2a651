// The main window's settings file: defaults from an empty folder, every key back after a
// write, the history and unknown keys kept; the language chosen in the program wins over the
// installed one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/MainSettings.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

std::string Fresh(const std::string& name) {
  std::string dir = files::TempDir() + name + "/";
  files::MakeDirs(dir);
  files::RemoveFile(dir + "EXPKEL.INI");
  return dir;
}

}  // namespace

TEST(MainSettings, DefaultsRoundTripAndKeepOtherKeys) {
  const std::string dir = Fresh("mainsettings");
  TMainSettings d;
  d.X = 11;
  d.Y = 12;
  d.W = 800;
  d.H = 600;
  d.Macros = "/opt/k/";
  TMainSettings s = TMainSettings::Read(dir + "EXPKEL.INI", d);
  EXPECT_TRUE(s.Max);
  EXPECT_FALSE(s.Raster);
  EXPECT_TRUE(s.ComponentHint);
  EXPECT_TRUE(s.Hint);
  EXPECT_EQ(s.FPGrid, 16);
  EXPECT_EQ(s.FPGridColor, 12632256);
  EXPECT_EQ(s.W, 800);
  EXPECT_EQ(s.Macros, "/opt/k/");

  {
    TIniFile ini(dir + "EXPKEL.INI");
    ini.WriteString("History", "D1", "/home/a/Anlage.prj");
    ini.WriteString("Fremd", "Key", "1");
  }
  s.Max = false;
  s.Raster = true;
  s.Hint = false;
  s.FPGrid = 12;
  s.X = -5;
  s.H = 480;
  s.Projects = "/home/a/Projekte/";
  ASSERT_TRUE(s.Write(dir + "EXPKEL.INI"));
  TMainSettings back = TMainSettings::Read(dir + "EXPKEL.INI", TMainSettings{});
  EXPECT_FALSE(back.Max);
  EXPECT_TRUE(back.Raster);
  EXPECT_FALSE(back.Hint);
  EXPECT_EQ(back.FPGrid, 12);
  EXPECT_EQ(back.X, -5);
  EXPECT_EQ(back.H, 480);
  EXPECT_EQ(back.Projects, "/home/a/Projekte/");
  TMemIniFile ini(dir + "EXPKEL.INI");
  EXPECT_EQ(ini.ReadString("History", "D1", ""), "/home/a/Anlage.prj");
  EXPECT_EQ(ini.ReadString("Fremd", "Key", ""), "1");
  // Written once more, the file does not change.
  auto first = files::ReadAll(dir + "EXPKEL.INI");
  ASSERT_TRUE(back.Write(dir + "EXPKEL.INI"));
  EXPECT_EQ(files::ReadAll(dir + "EXPKEL.INI"), first);
}

TEST(MainSettings, MacroFolderAndLanguageChoice) {
  const std::string dir = Fresh("mainsettings_prog");
  EXPECT_EQ(DefaultMakroFolder(dir), dir);
  files::MakeDirs(dir + "Makros/TTL");
  EXPECT_EQ(DefaultMakroFolder(dir), dir + "Makros/TTL/");

  files::RemoveFile(files::UserDir() + "SPRACHE.INI");
  ASSERT_TRUE(WriteLanguageSetting(2));
  EXPECT_EQ(ReadLanguageSetting(), 2);
  ASSERT_TRUE(WriteLanguageSetting(1));
  EXPECT_EQ(ReadLanguageSetting(), 1);
  files::RemoveFile(files::UserDir() + "SPRACHE.INI");
}

// The key that admits an update is the installed program's: one the user's settings file names
// (anything that may write it could) is never read, and the program folder's file counts only
// while nobody but its owner may change it.
TEST(MainSettings, TheUpdateKeyComesFromTheProgramFolderOnly) {
  const std::string key(64, 'a');
  const std::string dir = Fresh("mainsettings_key");
  {
    TIniFile ini(dir + "EXPKEL.INI");
    ini.WriteString("UPDATE", "PublicKey", key);
  }
  EXPECT_EQ(TMainSettings::Read(dir + "EXPKEL.INI", TMainSettings{}).UpdatePublicKey, "");

  const std::string prog = Fresh("mainsettings_program");
  ::chmod(prog.c_str(), 0755);
  EXPECT_EQ(InstalledUpdateKey(prog), "");
  {
    TIniFile ini(prog + "Update.ini");
    ini.WriteString("UPDATE", "PublicKey", key);
  }
  ::chmod((prog + "Update.ini").c_str(), 0644);
  EXPECT_EQ(InstalledUpdateKey(prog), key);
  ::chmod((prog + "Update.ini").c_str(), 0666);
  EXPECT_EQ(InstalledUpdateKey(prog), "") << "a file others may write";
  ::chmod((prog + "Update.ini").c_str(), 0644);
  ::chmod(prog.c_str(), 0777);
  EXPECT_EQ(InstalledUpdateKey(prog), "") << "a folder others may write";
  ::chmod(prog.c_str(), 0755);
}

// The folders the file keeps for the next start: a name the INI would change (a line break is
// written as a blank) or, for the macro folder, one holding letters the file cannot keep, leaves
// the folder kept before as it was - never another folder under a changed name.
TEST(MainSettings, FoldersTheFileCannotKeepWholeLeaveTheOnesBefore) {
  const std::string dir = Fresh("mainsettings_whole");
  TMainSettings s;
  s.Macros = "/m/old/";
  s.Projects = "/p/old/";
  ASSERT_TRUE(s.Write(dir + "EXPKEL.INI"));
  const std::string lodz = files::FromOsPath("/m/\xC5\x81\xC3\xB3" "d\xC5\xBA/");
  struct Case {
    std::string macros, projects, keptMacros, keptProjects;
  } cases[] = {
      {"/m/a\nb/", "/p/a\r\nb/", "/m/old/", "/p/old/"},
      {lodz, "/p/Pr\xFC" "fstand/", "/m/old/", "/p/Pr\xFC" "fstand/"},
      {"/m/Pr\xFC" "fstand/", "/p/old/", "/m/Pr\xFC" "fstand/", "/p/old/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macros);
    s.Macros = c.macros;
    s.Projects = c.projects;
    ASSERT_TRUE(s.Write(dir + "EXPKEL.INI"));
    const TMainSettings back = TMainSettings::Read(dir + "EXPKEL.INI", TMainSettings{});
    EXPECT_EQ(back.Macros, c.keptMacros);
    EXPECT_EQ(back.Projects, c.keptProjects);
  }
}
