// Paths the code page cannot hold cross to the disk and back without loss: every name the OS
// holds comes back to the same bytes, two names never meet in one text, two texts never name one
// file, and an escape the program itself would never write (in a project file, an INI value, a
// telegram) names no file at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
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

const std::string kOpen = "\x81", kClose = "\x8D";

}  // namespace

// Each name as the OS holds it, as the program keeps it, and back; the program's text for a name
// the code page holds is the name itself, so stored formats and string values keep reading it.
TEST(FileNames, EveryNameCrossesBothWaysExactly) {
  struct Case {
    const char* os;
    std::string ansi;  // empty: only the round trip is checked
  } cases[] = {
      {"Pr\xC3\xBC" "fstand", "Pr\xFC" "fstand"},
      {"Messger\xC3\xA4te", "Messger\xE4te"},
      {"\xC3\x89t\xC3\xA9 2026.prj", "\xC9t\xE9 2026.prj"},
      {"\xE2\x82\xAC 5", "\x80 5"},
      {"what?.txt", "what?.txt"},
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", kOpen + "141" + kClose + "\xF3" "d" + kOpen + "17A" + kClose},
      {"\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82", ""},
      {"\xD0\xBE\xD1\x82\xD1\x87\xD0\xB5\xD1\x82.prj", kOpen + "43E" + kClose + kOpen + "442" + kClose + kOpen + "447" + kClose +
                                                          kOpen + "435" + kClose + kOpen + "442" + kClose + ".prj"},
      {"\xF0\x9F\x98\x80.txt", kOpen + "1F600" + kClose + ".txt"},
      // A byte that is no UTF-8 (a name made on a Latin-1 system), and a lead byte without its end.
      {"caf\xE9/x", "caf" + kOpen + "-E9" + kClose + "/x"},
      {"a\xC3", "a" + kOpen + "-C3" + kClose},
      // An overlong "/" and an encoded surrogate are bytes, not characters.
      {"\xC0\xAF", kOpen + "-C0" + kClose + kOpen + "-AF" + kClose},
      {"\xED\xA0\x80", kOpen + "-ED" + kClose + kOpen + "-A0" + kClose + kOpen + "-80" + kClose},
      // A "\" in a name is no separator; the marks themselves in a name are escaped too.
      {"a\\b", "a" + kOpen + "5C" + kClose + "b"},
      {"\xC2\x81" "141\xC2\x8D", kOpen + "81" + kClose + "141" + kOpen + "8D" + kClose},
      {"/home/j\xC3\xBCrgen/\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82/", ""},
      {"", ""},
  };
  std::set<std::string> texts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os);
    const std::string ansi = files::FromOsPath(c.os);
    if (!c.ansi.empty()) {
      EXPECT_EQ(ansi, c.ansi);
    }
    EXPECT_EQ(files::OsPath(ansi), c.os);
    EXPECT_EQ(ansi.find('?'), std::string(c.os).find('?')) << ansi;
    EXPECT_TRUE(texts.insert(ansi).second) << "two names met in one text";
  }
  // Names that read alike in the code page stay apart.
  EXPECT_NE(files::FromOsPath("\xD0\xB0\xD1\x80\xD1\x85\xD0\xB8\xD0\xB2.prj"),
            files::FromOsPath("\xD0\xBE\xD1\x82\xD1\x87\xD0\xB5\xD1\x82.prj"));
  EXPECT_NE(files::FromOsPath("\xC5\x81\xC3\xB3" "d\xC5\xBA"), files::FromOsPath("\xC5\xBB\xC3\xB3" "d\xC5\xBA"));
  // Separators read from Windows-style files still reach the OS as "/".
  EXPECT_EQ(files::OsPath("Data\\Bytes.txt"), "Data/Bytes.txt");
  // Every byte string, two bytes at a time: whatever the disk holds comes back exactly.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; b += 3) {
      const std::string os = {static_cast<char>(a), static_cast<char>(b), '\xA9'};
      ASSERT_EQ(files::OsPath(files::FromOsPath(os)), os) << a << " " << b;
    }
  }
}

// An escape the writer would never make is no escape, and a mark outside an escape has no name on
// the disk that reads back as the same text: it reached the disk as U+0081 or U+008D, which reads
// back as the mark's escape - two texts naming one file. Now its component names no file: every
// OS call refuses the name, and nothing forges a "/", "..", NUL or a second spelling of a letter
// through a stored value. A text that names a file is the one spelling of that file.
TEST(FileNames, AMarkOutsideAnEscapeNamesNoFile) {
  const std::string base = Base();
  struct Case {
    std::string ansi, os;  // os empty: names no file
  } cases[] = {
      {"a" + kOpen + "2F" + kClose + "b", ""},  // "/"
      {kOpen + "2E" + kClose + kOpen + "2E" + kClose, ""},
      {"x" + kOpen + "00" + kClose, ""},  // NUL
      {kOpen + "-2F" + kClose, ""},       // "/" as a byte
      {kOpen + "FC" + kClose, ""},        // "ü" has its own byte
      {kOpen + "3F" + kClose, ""},        // "?" too
      {kOpen + "0141" + kClose, ""},      // another spelling of "Ł"
      {kOpen + "141" + kClose, "\xC5\x81"},  // the writer's spelling
      {kOpen + "1" + kClose, ""},
      {kOpen + "d800" + kClose, ""},
      {kOpen + "D800" + kClose, ""},
      {kOpen + "110000" + kClose, ""},
      // Bytes that together would be "é" in UTF-8: a second spelling.
      {kOpen + "-C3" + kClose + kOpen + "-A9" + kClose, ""},
      // Bytes that together would be the overlong "/" stay bytes: no reader takes them for "/".
      {kOpen + "-C0" + kClose + kOpen + "-AF" + kClose, "\xC0\xAF"},
      {kOpen + "41", ""},
      // A bare mark, as a stored text brings it: "\x81" and its escape named one file.
      {kOpen, ""},
      {"caf" + kClose + ".txt", ""},
      {kOpen + "81" + kClose, "\xC2\x81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ansi);
    const std::string os = files::OsPath(c.ansi);
    EXPECT_EQ(os.find('\0'), std::string::npos);
    EXPECT_EQ(files::NamesNoFile(c.ansi), c.os.empty());
    if (!c.os.empty()) {
      EXPECT_EQ(os, c.os);
      EXPECT_EQ(files::FromOsPath(os), c.ansi);
      continue;
    }
    EXPECT_EQ(os.find('/'), std::string::npos);
    EXPECT_EQ(files::OsPath(files::FromOsPath(os)), os);
    EXPECT_FALSE(files::Storable(c.ansi, "").has_value());
    // Nothing is made, found or opened under it, in a folder or as a folder.
    EXPECT_FALSE(files::WriteAllAtomic(files::FromOsPath(base) + c.ansi, std::string("x")));
    EXPECT_FALSE(files::MakeDirs(files::FromOsPath(base) + c.ansi + "/sub"));
    EXPECT_FALSE(files::FileExists(files::FromOsPath(base) + c.ansi));
  }
  EXPECT_TRUE(std::filesystem::is_empty(base));
  // A separator keeps its folders: only the component with the mark names nothing.
  const std::string deeper = files::OsPath("/tmp/" + kOpen + "/x");
  EXPECT_EQ(deeper.rfind("/tmp/", 0), 0u);
  EXPECT_TRUE(deeper.ends_with("/x"));
  // Any text of marks, digits and bytes: no separator or NUL comes out that was not put in, and
  // a text that names a file is what the OS's name reads back as.
  const char alphabet[] = {'\x81', '\x8D', '-', '0', '2', 'F', 'C', '3', 'A', '9', 'E', '\xC3', '.', 'x'};
  unsigned seed = 12345;
  int named = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (int k = 0, n = 1 + round % 14; k < n; ++k) {
      seed = seed * 1103515245u + 12345u;
      text += alphabet[(seed >> 16) % sizeof alphabet];
    }
    const std::string os = files::OsPath(text);
    ASSERT_EQ(os.find_first_of(std::string("/\0", 2)), std::string::npos) << text;
    if (files::NamesNoFile(text)) {
      ASSERT_GE(os.size(), 4096u) << text;
      continue;
    }
    ++named;
    ASSERT_EQ(files::OsPath(files::FromOsPath(os)), os) << text;
    ASSERT_EQ(files::FromOsPath(os), text) << "two texts name one file";
  }
  EXPECT_GT(named, 1000);
}

// What the user reads shows the letters; what a stored format keeps holds an escape only in a row
// below the project's folder ("./rest"), which names the file from there wherever it is handed on.
TEST(FileNames, ShownWithItsLettersAndStoredOnlyWhereTheFormatCanKeepIt) {
  const std::string lodz = files::FromOsPath("/p/\xC5\x81\xC3\xB3" "d\xC5\xBA/");
  EXPECT_EQ(files::Shown("opened " + lodz + "Rel.prj, C:\\x"), "opened /p/\xC5\x81\xC3\xB3" "d\xC5\xBA/Rel.prj, C:\\x");
  EXPECT_EQ(files::Shown(files::FromOsPath("/caf\xE9")), "/caf\xEF\xBF\xBD");
  EXPECT_EQ(files::Shown("M\xFC" "ller"), "M\xC3\xBC" "ller");
  const std::string plain = files::FromOsPath("/home/j\xC3\xBCrgen/Pr\xC3\xBC" "fstand/");
  const std::string dane = files::FromOsPath("\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5");  // данные
  struct Case {
    std::string path, folder;
    std::optional<std::string> stored;
  } cases[] = {
      {plain + "tool.sh", plain, plain + "tool.sh"},
      {lodz + "tool.sh", lodz, std::string("./tool.sh")},
      {lodz + "Data/log.txt", lodz.substr(0, lodz.size() - 1), std::string("./Data/log.txt")},
      {lodz + files::FromOsPath("\xD0\xBE.sh"), lodz, "./" + files::FromOsPath("\xD0\xBE.sh")},
      // A folder below it in letters the code page lacks, chosen whole or typed from the folder.
      {plain + dane + "/x.txt", plain, "./" + dane + "/x.txt"},
      {"./" + dane + "/x.txt", plain, "./" + dane + "/x.txt"},
      {".\\" + dane + "\\x.txt", lodz, "./" + dane + "/x.txt"},
      {"./" + dane + "/x.txt", "", std::nullopt},
      {"./" + dane + "/../x.txt", plain, std::nullopt},
      {"./" + dane + "//x.txt", plain, std::nullopt},
      // A part the OS reads only up to its NUL ("..") and a folder in place of the file.
      {"./" + dane + "/" + std::string("..\0x", 4) + "/x.txt", plain, std::nullopt},
      {plain + dane + "/" + std::string("..\0x", 4) + "/x.txt", plain, std::nullopt},
      {"./" + dane + "/", plain, std::nullopt},
      {"./../" + dane + "/x.txt", plain, std::nullopt},
      {dane + "/x.txt", plain, std::nullopt},
      {plain + "../" + dane + "/x.txt", plain, std::nullopt},
      {"/elsewhere/" + dane + "/x.txt", plain, std::nullopt},
      {lodz + "tool.sh", plain, std::nullopt},
      {lodz + "tool.sh", "", std::nullopt},
      {"tool.sh", "", std::string("tool.sh")},
      {lodz + "what?.txt", lodz, std::string("./what?.txt")},
      {plain + "what?.txt", plain, plain + "what?.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(files::Storable(c.path, c.folder), c.stored);
  }
}

// On the disk: a file written under such a name is the file the OS lists under it, and its
// sibling that reads the same in the code page is another.
TEST(FileNames, FilesUnderSuchNamesAreKeptApartOnTheDisk) {
  const std::string base = Base();
  const std::string first = base + "\xD0\xBE\xD1\x82\xD1\x87\xD0\xB5\xD1\x82.prj", second = base + "\xD0\xB0\xD1\x80\xD1\x85\xD0\xB8\xD0\xB2.prj";
  const std::string folder = base + "\xC5\x81\xC3\xB3" "d\xC5\xBA/";
  ASSERT_TRUE(files::MakeDirs(files::FromOsPath(folder)));
  struct stat st {};
  EXPECT_EQ(::stat(folder.c_str(), &st), 0);
  ASSERT_TRUE(files::WriteAllAtomic(files::FromOsPath(first), std::string("first")));
  ASSERT_TRUE(files::WriteAllAtomic(files::FromOsPath(second), std::string("second")));
  EXPECT_EQ(::stat(first.c_str(), &st), 0);
  EXPECT_EQ(::stat(second.c_str(), &st), 0);
  const auto one = files::ReadAll(files::FromOsPath(first));
  ASSERT_TRUE(one);
  EXPECT_EQ(std::string(one->begin(), one->end()), "first");
  // The current folder, and a name found by its case, come back in the same spelling.
  const std::string was = files::CurrentDir();
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  EXPECT_EQ(files::CurrentDir(), files::FromOsPath(folder));
  ASSERT_EQ(::chdir(files::OsPath(was).c_str()), 0);
  EXPECT_EQ(files::FindNoCase(files::FromOsPath(base), files::FromOsPath("\xD0\xBE\xD1\x82\xD1\x87\xD0\xB5\xD1\x82.PRJ")).value_or(""),
            files::FromOsPath(base) + files::FromOsPath("\xD0\xBE\xD1\x82\xD1\x87\xD0\xB5\xD1\x82.prj"));
  // No alias folder is made anywhere for such names.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) {
    EXPECT_FALSE(std::filesystem::exists(std::string(state) + "/kelvanto-names"));
  }
}
