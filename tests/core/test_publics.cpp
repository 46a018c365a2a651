#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/Publics.h"
#include "platform/DeviceNotes.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/WorkingFolder.h"
#include "platform/Help.h"
#include "platform/Locale.h"
#include "platform/ScriptedUi.h"

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
 public:
  void Set(const char* name, const char* value) {
    Remember(name);
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvGuard() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  void Remember(const char* name) {
    const char* v = std::getenv(name);
    saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool HasLocale(const char* name) {
  locale_t l = ::newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
  if (l) ::freelocale(l);
  return l != nullptr;
}

// 1 January 2024, midnight, as the class library counts days.
constexpr TDateTime kNewYear2024 = 45292.0;

}  // namespace

TEST(Publics, SafeFileNameReplacesTheNineReservedCharacters) {
  EXPECT_EQ(SafeFileName("a:b/c?.txt"), "a_b_c_.txt");
  EXPECT_EQ(SafeFileName("\"*/:<>?\\|"), "_________");
  EXPECT_EQ(SafeFileName("01.02.2024 12:30:00"), "01.02.2024 12_30_00");
  const std::string kept = "Z\xE4hler\x01\t ok";
  EXPECT_EQ(SafeFileName(kept), kept);
  EXPECT_EQ(SafeFileName(""), "");
}

TEST(Publics, ColorToHtml) {
  struct Case { std::int32_t color; const char* html; } cases[] = {
      {255, "#FF0000"},       {0xFF00, "#00FF00"},    {0xFF0000, "#0000FF"},    {0x123456, "#563412"},
      {0, "#000000"},         {0xFFFFFF, "#FFFFFF"},  {-16777201, "#ECE9D8"},  // a system colour
      {-1, "#ECE9D8"},
  };
  for (auto& c : cases) EXPECT_EQ(ColorToHtml(c.color), c.html) << c.color;
}

TEST(Publics, DurationToText) {
  struct Case { double s; const char* text; } cases[] = {
      {0, "0"},
      {59, "59"},
      {65, "1:05"},
      {600, "10:00"},
      {3725.25, "1h 02:05.250"},
      {3600, "1h 00"},
      {86405, "1d 05"},
      {90061, "1d 1h 01:01"},
      {-65.5, "-1:05.500"},
      {0.5, "0.500"},
      {-0.25, "-0.250"},
      {1.0004, "1"},          // the fraction rounds to nothing
      {59.9996, "1:00"},      // ... or to a whole second, which carries
      {-59.9996, "-1:00"},
      {1e300, ""},
  };
  for (auto& c : cases) EXPECT_EQ(DurationToText(c.s), c.text) << c.s;
}

TEST(Publics, TimeToText) {
  FixedLocale loc(".", "%H:%M:%S", "%d.%m.%Y");
  ScopedLocale scope(loc);
  struct Case { bool cut; TDateTime base; double s; const char* text; } cases[] = {
      {true, kNewYear2024, 3661.5, "01:01:01,5"},
      {false, kNewYear2024, 3661.5, "01:01:01,500"},
      {true, kNewYear2024, 3661, "01:01:01"},
      {false, kNewYear2024, 3661, "01:01:01,000"},
      {true, kNewYear2024, 0.25, "00:00:00,25"},
      {true, kNewYear2024, 59.9996, "00:01:00"},
      {false, kNewYear2024, 59.9996, "00:01:00,000"},
      {true, kNewYear2024, 3599.9996, "01:00:00"},
      {true, kNewYear2024, 86399.9996, "00:00:00"},  // the carry wraps within the day
      {true, kNewYear2024, 90000, "01:00:00"},
      {true, kNewYear2024 + 0.5, 3600, "13:00:00"},  // the base's own time of day counts
      {true, kNewYear2024 + 0.75, 6 * 3600 + 0.125, "00:00:00,125"},
      {true, kNewYear2024, -0.001, ""},
      {true, kNewYear2024, 1e300, ""},
  };
  for (auto& c : cases) EXPECT_EQ(TimeToText(c.cut, c.base, c.s), c.text) << c.s;
}

TEST(Publics, DateToText) {
  FixedLocale loc(".", "%H:%M:%S", "%d.%m.%Y");
  ScopedLocale scope(loc);
  struct Case { TDateTime base; double s; const char* text; } cases[] = {
      {kNewYear2024, 0, "01.01.2024"},
      {kNewYear2024, 86399.9, "01.01.2024"},
      {kNewYear2024, 86400 * 31.0, "01.02.2024"},
      {kNewYear2024, 86400 * 59.0, "29.02.2024"},
      {kNewYear2024 + 0.75, 6 * 3600, "02.01.2024"},
      {0, 0, "30.12.1899"},
      {2, 0, "01.01.1900"},
      {-1.5, 0, "29.12.1899"},
      {kNewYear2024, -1, ""},
  };
  for (auto& c : cases) EXPECT_EQ(DateToText(c.base, c.s), c.text) << c.base << " + " << c.s;
}

TEST(Publics, DateTimeCalendarFields) {
  // Weekday and day of the year reach formats that name them.
  FixedLocale loc(".", "%a %j", "%A %d %B %Y");
  ScopedLocale scope(loc);
  EXPECT_EQ(TimeToText(true, kNewYear2024, 0), "Mon 001");
  EXPECT_EQ(TimeToText(true, kNewYear2024, 365 * 86400.0), "Tue 366");
  EXPECT_EQ(DateToText(kNewYear2024, 365 * 86400.0), "Tuesday 31 December 2024");
  EXPECT_EQ(DateToText(kNewYear2024, 366 * 86400.0), "Wednesday 01 January 2025");
}

namespace {
class LocaleEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"}) env.Set(v, nullptr);
  }
  EnvGuard env;
};
}  // namespace

TEST_F(LocaleEnv, GermanEnvironment) {
  if (!HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine";
  env.Set("LANG", "de_DE.UTF-8");
  EnvironmentLocale de;
  EXPECT_EQ(de.DecimalSeparator(), ",");
  EXPECT_EQ(de.ThousandSeparator(), ".");
  EXPECT_EQ(de.LongTimeFormat(), "%T");
  EXPECT_EQ(de.ShortDateFormat(), "%d.%m.%Y");
  ScopedLocale scope(de);
  EXPECT_EQ(ValueToStr(3.5L), "3,5");
  EXPECT_EQ(LocalizeDecimal("3.5"), "3,5");
  EXPECT_EQ(FormatNumber({TFormatOption::Fixed}, 3, 2, 12.5L), " 012,50");
  EXPECT_EQ(TimeToText(true, kNewYear2024, 3661.5), "01:01:01,5");
  EXPECT_EQ(DateToText(kNewYear2024, 86400 * 60.0), "01.03.2024");
  // Names come in the locale's own language, as ANSI text.
  EXPECT_EQ(de.FormatTime("%B", [] { std::tm t{}; t.tm_mon = 2; return t; }()), "M\xE4rz");
}

TEST_F(LocaleEnv, EnglishEnvironment) {
  env.Set("LANG", "en_US.UTF-8");
  EnvironmentLocale en;
  EXPECT_EQ(en.DecimalSeparator(), ".");
  ScopedLocale scope(en);
  EXPECT_EQ(ValueToStr(3.5L), "3.5");
  EXPECT_EQ(LocalizeDecimal("3,5"), "3.5");
  if (!HasLocale("en_US.UTF-8")) return;
  EXPECT_EQ(TimeToText(true, kNewYear2024, 13 * 3600 + 0.5), "01:00:00 PM,5");
  EXPECT_EQ(DateToText(kNewYear2024, 86400 * 60.0), "03/01/2024");
}

TEST_F(LocaleEnv, CategoriesFollowTheCLibrarysOrder) {
  if (!HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine";
  env.Set("LANG", "de_DE.UTF-8");
  env.Set("LC_NUMERIC", "C");
  {
    EnvironmentLocale l;  // numbers from LC_NUMERIC, times still from LANG
    EXPECT_EQ(l.DecimalSeparator(), ".");
    EXPECT_EQ(l.ShortDateFormat(), "%d.%m.%Y");
  }
  env.Set("LC_NUMERIC", nullptr);
  env.Set("LC_TIME", "C");
  {
    EnvironmentLocale l;
    EXPECT_EQ(l.DecimalSeparator(), ",");
    EXPECT_EQ(l.ShortDateFormat(), "%m/%d/%y");
  }
  env.Set("LC_ALL", "C");  // beats everything
  {
    EnvironmentLocale l;
    EXPECT_EQ(l.DecimalSeparator(), ".");
    EXPECT_EQ(l.NumericName(), "C");
  }
  env.Set("LC_ALL", "de_DE.UTF-8");
  env.Set("LC_NUMERIC", "C");
  {
    EnvironmentLocale l;
    EXPECT_EQ(l.DecimalSeparator(), ",");
    EXPECT_EQ(l.TimeName(), "de_DE.UTF-8");
  }
}

TEST_F(LocaleEnv, UnknownOrMissingLocaleMeansC) {
  env.Set("LANG", "xx_YY.UTF-8");
  EnvironmentLocale unknown;
  EXPECT_EQ(unknown.NumericName(), "C");
  EXPECT_EQ(unknown.DecimalSeparator(), ".");
  EXPECT_EQ(unknown.ThousandSeparator(), "");
  EXPECT_EQ(unknown.LongTimeFormat(), "%H:%M:%S");
  env.Set("LANG", nullptr);
  EnvironmentLocale none;
  EXPECT_EQ(none.DecimalSeparator(), ".");
  EXPECT_EQ(none.ShortDateFormat(), "%m/%d/%y");
}

TEST_F(LocaleEnv, TheProcessLocaleIsLeftAlone) {
  std::string before = ::setlocale(LC_ALL, nullptr);
  env.Set("LC_ALL", "de_DE.UTF-8");
  EnvironmentLocale l;
  ScopedLocale scope(l);
  (void)ValueToStr(1.5L);
  (void)TimeToText(false, kNewYear2024, 1.5);
  EXPECT_EQ(::setlocale(LC_ALL, nullptr), before);
}

namespace {
// Folders of a program and a project in a private temporary tree.
class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = files::TempDir() + "datafiles-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    ASSERT_NE(::mkdtemp(buf.data()), nullptr);
    root = std::string(buf.data()) + "/";
    Make("prog/DATA/Pic.bmp");
    Make("proj/pic.bmp");
    Make("proj/only.txt");
    Make("x/pic.bmp");
    Make("x/mine.txt");
    oldProgram = ProgramFolder;
    oldProject = ProjectFolder;
    ProgramFolder = root + "prog/";
    ProjectFolder = root + "proj";
  }
  void TearDown() override {
    ProgramFolder = oldProgram;
    ProjectFolder = oldProject;
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  void Make(const std::string& rel) {
    files::MakeDirs(files::FolderPart(root + rel));
    ASSERT_TRUE(files::WriteAllAtomic(root + rel, std::string("x")));
  }
  std::string root, oldProgram, oldProject;
};
}  // namespace

TEST_F(DataFiles, TheProjectFolderWins) {
  EXPECT_EQ(FindDataFile("C:\\x\\pic.bmp"), root + "proj/pic.bmp");
  EXPECT_EQ(FindDataFile(root + "x/pic.bmp"), root + "proj/pic.bmp");
  ProjectFolder.clear();
  EXPECT_EQ(FindDataFile("PIC.BMP"), root + "prog/DATA/Pic.bmp");
}

// "./rest", as a project keeps a file of its folder whose full path it cannot store, and as old
// projects kept ".\name": the file below the project's folder wins; an old ".\name" whose file
// lies only in a data folder is found there by its name, as before; one still to be written is
// made in the project's folder (or the folder below it named), never where another project's
// file of that name lies; a folder below that is not there sends it to the data folder, as any
// name found nowhere. A rest that climbs out is looked up by its name, in the own folders only.
TEST_F(DataFiles, ARowBelowTheProjectFolder) {
  // The data folder as the run makes it: a fresh account has none before.
  const std::string user = DataFolder();
  Make("proj/sub/deep.txt");
  Make("proj/dane/x.txt");
  files::MakeDirs(root + "proj/empty");
  ASSERT_TRUE(files::WriteAllAtomic(user + "recorded_kel_test.txt", std::string("r")));
  ASSERT_TRUE(files::WriteAllAtomic(user + "x.txt", std::string("another project's")));
  ASSERT_TRUE(files::WriteAllAtomic(user + "deep.txt", std::string("another project's")));
  Make("secret.txt");
  const struct {
    const char* row;
    std::string found;
  } cases[] = {
      {"./ONLY.TXT", root + "proj/only.txt"},
      {".\\only.txt", root + "proj/only.txt"},
      {"./sub/deep.txt", root + "proj/sub/deep.txt"},
      {".\\SUB\\Deep.txt", root + "proj/sub/deep.txt"},
      {"./dane/x.txt", root + "proj/dane/x.txt"},
      {".\\recorded_kel_test.txt", user + "recorded_kel_test.txt"},
      {"./PIC.BMP", root + "proj/pic.bmp"},
      {"./new.bin", root + "proj/new.bin"},
      {"./empty/new.bin", root + "proj/empty/new.bin"},
      {"./dane/deep.txt", root + "proj/dane/deep.txt"},
      {".\\gone\\new.bin", user + "new.bin"},
      {"./../secret.txt", user + "secret.txt"},
      {".\\sub\\..\\..\\secret.txt", user + "secret.txt"},
  };
  // From the project's folder, as the designer runs: a climbing row is no name as given.
  const std::string before = files::CurrentDir();
  ASSERT_TRUE(files::SetCurrentDir(root + "proj"));
  for (const auto& c : cases) EXPECT_EQ(FindDataFile(c.row), c.found) << c.row;
  ASSERT_TRUE(files::SetCurrentDir(before));
  files::RemoveFile(user + "recorded_kel_test.txt");
  files::RemoveFile(user + "x.txt");
  files::RemoveFile(user + "deep.txt");
}

// The data folder is the per-user one, even where the program could write into its own folder
// (a build folder, a program run by root); what it wrote there is read before the files shipped
// in the program's own "Data".
TEST_F(DataFiles, TheDataFolderIsTheUsers) {
  const std::string user = files::UserDir() + "Data/";
  EXPECT_EQ(DataFolder(), user);
  EXPECT_TRUE(files::DirExists(user));
  ASSERT_TRUE(files::WritableDir(root + "prog/"));
  ProjectFolder.clear();
  ASSERT_TRUE(files::WriteAllAtomic(user + "own_kel_test.txt", std::string("x")));
  EXPECT_EQ(FindDataFile("C:\\own_kel_test.txt"), user + "own_kel_test.txt");
  EXPECT_EQ(FindDataFile("new_kel_test.txt"), user + "new_kel_test.txt");
  // A shipped data file is still found where it was shipped.
  EXPECT_EQ(FindDataFile("pic.bmp"), root + "prog/DATA/Pic.bmp");
  // A component's default in the program's own "Data" stands for the data folder.
  EXPECT_EQ(DataPath(root + "prog/Data\\Bytes.txt"), user + "Bytes.txt");
  EXPECT_EQ(DataPath(root + "x/mine.txt"), root + "x/mine.txt");
  files::RemoveFile(user + "own_kel_test.txt");
}

TEST_F(DataFiles, ThenTheProjectFolder) {
  EXPECT_EQ(FindDataFile("D:\\old\\only.txt"), root + "proj/only.txt");
  ProjectFolder = root + "proj\\";  // a saved project keeps its separator
  EXPECT_EQ(FindDataFile("only.txt"), root + "proj/only.txt");
}

TEST_F(DataFiles, ThenTheNameAsGiven) {
  EXPECT_EQ(FindDataFile(root + "x/mine.txt"), root + "x/mine.txt");
  EXPECT_EQ(FindDataFile(root + "x\\MINE.TXT"), root + "x/mine.txt");
}

TEST_F(DataFiles, ANameFoundNowhereGoesToTheDataFolder) {
  const std::string user = files::UserDir() + "Data/";
  EXPECT_EQ(FindDataFile("C:\\gone\\missing.txt"), user + "missing.txt");
  ProjectFolder.clear();
  EXPECT_EQ(FindDataFile("only.txt"), user + "only.txt");
  EXPECT_EQ(FindDataFile(""), "");
}

TEST(Publics, ProgramFolderIsTheExecutablesFolder) {
  std::string old = ProgramFolder;
  InitProgramFolder();
  EXPECT_EQ(ProgramFolder, files::ProgramDir());
  ASSERT_FALSE(ProgramFolder.empty());
  EXPECT_EQ(ProgramFolder.back(), '/');
  ProgramFolder = old;
}

TEST(Publics, WebServerFolder) {
  EnvGuard env;
  std::string old = ProgramFolder;
  ProgramFolder = "/opt/kel/";
  env.Set("XDG_DATA_HOME", "/srv/shared");
  EXPECT_EQ(WebServerFolder(), "/srv/shared/ZEVevAruzuz10/");
  env.Set("XDG_DATA_HOME", nullptr);
  env.Set("HOME", "/home/u");
  EXPECT_EQ(WebServerFolder(), "/home/u/.local/share/ZEVevAruzuz10/");
  env.Set("HOME", nullptr);
  EXPECT_EQ(WebServerFolder(), files::UserDir() + "Data/ZEVevAruzuz10/");
  ProgramFolder = old;
}

namespace {
class RecordingHelp : public HelpService {
 public:
  explicit RecordingHelp(bool available) : available_(available) {}
  bool Available() const override { return available_; }
  void ShowTopic(const std::string& file, int context) override { calls.emplace_back(file, context); }
  std::vector<std::pair<std::string, int>> calls;

 private:
  bool available_;
};

struct HelpFixture : DataFiles {
  void TearDown() override {
    SetHelpService(nullptr);
    DataFiles::TearDown();
  }
};
}  // namespace

TEST_F(HelpFixture, ShowHelpTopicGoesToTheRegisteredViewer) {
  EXPECT_FALSE(Help().Available());
  ShowHelpTopic(5600);  // no viewer: nothing happens

  RecordingHelp absent(false);
  SetHelpService(&absent);
  ShowHelpTopic(5600);
  EXPECT_TRUE(absent.calls.empty());

  RecordingHelp viewer(true);
  SetHelpService(&viewer);
  ShowHelpTopic(5600);
  Make("prog/kelvanto40.chm");
  ShowHelpTopic(18757);
  ASSERT_EQ(viewer.calls.size(), 2u);
  EXPECT_EQ(viewer.calls[0], std::make_pair(root + "prog/Kelvanto40.CHM", 5600));
  EXPECT_EQ(viewer.calls[1], std::make_pair(root + "prog/kelvanto40.chm", 18757));

  SetHelpService(nullptr);
  EXPECT_FALSE(Help().Available());
}

TEST(Publics, NumberTextsIgnoreTheCLibrarysCurrentLocale) {
  // Qt switches the C library to the user's locale at start-up; our readers and writers must not
  // follow it.
  if (!HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine";
  locale_t de = ::newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
  locale_t old = ::uselocale(de);
  FixedLocale dot(".");
  ScopedLocale scope(dot);
  EXPECT_EQ(TextToNumber("1.5"), 1.5L);
  EXPECT_EQ(TextToNumber("2,5e3"), 2500);
  EXPECT_EQ(ValueToStr(3.5L), "3.5");
  EXPECT_EQ(FormatNumber({TFormatOption::Unformatted}, 3, 2, 1.25L), "1.25");
  EXPECT_EQ(FormatNumber({TFormatOption::Float}, 3, 2, 1.25L), " 1.25");
  ::uselocale(old);
  ::freelocale(de);
}

// A data file that cannot be written is said with its cause, in the user's language, in one box
// a run; the terminal line names the cause as well.
TEST(Publics, AWriteFailureSaysWhyOnceARun) {
  ui::ScopedScriptedUi ui;
  const std::string dir = files::TempDir() + "wfail" + std::to_string(::getpid()) + "/";
  ASSERT_TRUE(files::MakeDirs(dir));
  struct Case {
    int language;
    std::string path;
    int error;
    std::string text;
  } cases[] = {
      {1, dir + "gone/rec.txt", ENOENT, "Cannot write file \"" + dir + "gone/rec.txt\": the folder \"" + dir + "gone/\" does not exist."},
      {1, dir + "rec.txt", ENOSPC, "Cannot write file \"" + dir + "rec.txt\": the disk is full."},
      {1, dir + "rec.txt", EACCES, "Cannot write file \"" + dir + "rec.txt\": no permission to write there."},
      {1, dir + "rec.txt", EISDIR, "Cannot write file \"" + dir + "rec.txt\": a folder of that name is in its place."},
      {0, dir + "rec.txt", ENOSPC, "Die Datei \"" + dir + "rec.txt\" kann nicht geschrieben werden: der Datentr\xE4ger ist voll."},
      {2, dir + "rec.txt", EROFS,
       "Impossible d'\xE9" "crire le fichier \"" + dir + "rec.txt\" : pas de droit d'\xE9" "crire \xE0 cet endroit."},
      // A disk that lacks the call (a FAT stick through FUSE refuses a file's end with EPERM in a
      // folder that may be written): not a permission.
      {1, dir + "rec.txt", EPERM, "Cannot write file \"" + dir + "rec.txt\": the disk does not support this way of writing (a stick or a share)."},
      {1, dir + "rec.txt", EOPNOTSUPP, "Cannot write file \"" + dir + "rec.txt\": the disk does not support this way of writing (a stick or a share)."},
      {0, dir + "rec.txt", ENOSYS,
       "Die Datei \"" + dir + "rec.txt\" kann nicht geschrieben werden: der Datentr\xE4ger unterst\xFCtzt diese Art zu schreiben nicht (ein Stick oder eine Freigabe)."},
      {2, dir + "rec.txt", EOPNOTSUPP,
       "Impossible d'\xE9" "crire le fichier \"" + dir + "rec.txt\" : le disque ne prend pas en charge cette fa\xE7on d'\xE9" "crire (une cl\xE9 ou un partage)."},
      // Refused by the program itself: a link an archive planted in a compiled program's folder.
      {1, dir + "rec.txt", ELOOP, "Cannot write file \"" + dir + "rec.txt\": a link on the way leads out of the folder."},
      {0, dir + "rec.txt", ELOOP,
       "Die Datei \"" + dir + "rec.txt\" kann nicht geschrieben werden: ein Link auf dem Weg f\xFChrt aus dem Ordner hinaus."},
      {2, dir + "rec.txt", ELOOP,
       "Impossible d'\xE9" "crire le fichier \"" + dir + "rec.txt\" : un lien sur le chemin m\xE8ne hors du dossier."},
  };
  for (const Case& c : cases) {
    LanguageIndex = static_cast<std::uint8_t>(c.language);
    ResetWriteFailureReports();
    ui.Boxes.clear();
    testing::internal::CaptureStderr();
    ReportWriteFailure(c.path, c.error);
    ReportWriteFailure(c.path, c.error);  // the same run: no second box
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(ui.Boxes.size(), 1u) << c.text;
    EXPECT_EQ(ui.Boxes[0].Text, c.text);
    EXPECT_NE(err.find(AnsiToUtf8(c.path) + ": "), std::string::npos) << err;
  }
  // During a run the run's notes take it, once, and no box holds the run.
  LanguageIndex = 1;
  ResetWriteFailureReports();
  ui.Boxes.clear();
  devnotes::BeginRun("Start:", "During the run:");
  testing::internal::CaptureStderr();
  for (int step = 0; step < 3; ++step) ReportWriteFailure(dir + "rec.txt", ENOSPC);
  testing::internal::GetCapturedStderr();
  const auto notes = devnotes::RunNotes();
  devnotes::EndRun();
  EXPECT_TRUE(ui.Boxes.empty());
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Text, "Cannot write file \"" + dir + "rec.txt\": the disk is full.");
  LanguageIndex = 0;
  ResetWriteFailureReports();
  std::filesystem::remove_all(dir);
}

// A recorder on a full disk fails at every step: standard error tells each file and cause once
// a run, not once a value, and tells them again in the next run.
TEST(Publics, AWriteFailureIsOneTerminalLinePerFileAndCauseARun) {
  ui::ScopedScriptedUi ui;
  const std::string dir = files::TempDir() + "wline" + std::to_string(::getpid()) + "/";
  ASSERT_TRUE(files::MakeDirs(dir));
  LanguageIndex = 1;
  auto linesOf = [](const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
  };
  for (int run = 0; run < 2; ++run) {
    ResetWriteFailureReports();
    devnotes::BeginRun("Start:", "During the run:");
    testing::internal::CaptureStderr();
    for (int step = 0; step < 1000; ++step) {
      ReportWriteFailure(dir + "rec.txt", ENOSPC);
      ReportWriteFailure(dir + "bytes.bin", ENOSPC);
    }
    ReportWriteFailure(dir + "rec.txt", EACCES);  // the same file, another cause
    const std::string err = testing::internal::GetCapturedStderr();
    devnotes::EndRun();
    EXPECT_EQ(linesOf(err), 3u) << err;
    EXPECT_NE(err.find(dir + "rec.txt: the disk is full"), std::string::npos) << err;
    EXPECT_NE(err.find(dir + "bytes.bin: the disk is full"), std::string::npos) << err;
    EXPECT_NE(err.find(dir + "rec.txt: no permission to write there"), std::string::npos) << err;
  }
  LanguageIndex = 0;
  ResetWriteFailureReports();
  std::filesystem::remove_all(dir);
}
