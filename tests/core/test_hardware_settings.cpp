/*
 * Checks that hardware settings survive the way into an INI file and back, and that an update can
 * be found in a directory listing and judged by size and date. The settings test builds a board
 * with nested macros, writes the file, inspects its sections, clears the components and reads them
 * back. The update tests work on plain strings and numbers.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "core/HardwareSettings.h"
#include "core/RunSeams.h"
#include "core/UpdateListing.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

// A hardware component whose interface keeps one setting, "Port".
class TIniHardware : public TGrundBT, public THardwareComponent {
  KEL_CLASS(TIniHardware)

 public:
  // Becomes the name part of the INI section, as in "2.HW1"; the number after it starts at 1 on
  // each board, so only the board number keeps the sections apart.
  TIniHardware() { Prefix = "HW"; }
  TWaitInterface* HardwareInterface() override { return nullptr; }
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override {
    ini.WriteString(section, "Name", "Fake");
    ini.WriteInteger(section, "Port", Port);
  }
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override {
    // The default of -1 differs from every port used in the test, so a section or key that was not
    // found shows up.
    Port = ini.ReadInteger(section, "Port", -1);
  }
  int Port = 0;
};

TIniHardware& AddHardware(TPlatine& b, int port) {
  auto hw = std::make_unique<TIniHardware>();
  // Set before the move, after which hw may no longer be used; the board then owns the component,
  // and callers work with the reference it returns.
  hw->Port = port;
  auto& ref = static_cast<TIniHardware&>(b.AddBauteil(std::move(hw)));
  return ref;
}

TMakro& AddMakroTo(TPlatine& b, const std::string& name) {
  return static_cast<TMakro&>(b.AddBauteil(MakeMakro(name, {"A"})));
}

}  // namespace

// Boards are numbered depth-first with one counter: main 1, first macro 2, a macro inside it
// 3, the next macro on the main board 4. Reading numbers them the same way.
TEST(HardwareSettings, SectionsFollowTheBoardsDepthFirst) {
  TPlatine main;
  TIniHardware& a = AddHardware(main, 11);
  TMakro& m1 = AddMakroTo(main, "EINS");
  TIniHardware& b = AddHardware(*m1.InnerBoard(), 22);
  TMakro& nested = AddMakroTo(*m1.InnerBoard(), "INNEN");
  TIniHardware& c = AddHardware(*nested.InnerBoard(), 33);
  TMakro& m2 = AddMakroTo(main, "ZWEI");
  TIniHardware& d = AddHardware(*m2.InnerBoard(), 44);

  const std::string path = files::TempDir() + "HARDWARE.INI";
  // The exact section list below proves that writing replaces an old file instead of merging into
  // it.
  files::WriteAllAtomic(path, std::string("[stale]\nkey=1\n"));
  ASSERT_TRUE(WriteHardwareIni(main, path));
  TMemIniFile ini(path);
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"1.HW1", "2.HW1", "3.HW1", "4.HW1"}));
  EXPECT_EQ(ini.ReadInteger("1.HW1", "Port", 0), 11);
  EXPECT_EQ(ini.ReadInteger("2.HW1", "Port", 0), 22);
  EXPECT_EQ(ini.ReadInteger("3.HW1", "Port", 0), 33);
  EXPECT_EQ(ini.ReadInteger("4.HW1", "Port", 0), 44);
  EXPECT_EQ(ini.ReadString("1.HW1", "Name", ""), "Fake");

  // Clears the values so that the ports checked next can only come from the file.
  for (TIniHardware* h : {&a, &b, &c, &d}) h->Port = 0;
  ReadHardwareIni(main, path);
  EXPECT_EQ(a.Port, 11);
  EXPECT_EQ(b.Port, 22);
  EXPECT_EQ(c.Port, 33);
  EXPECT_EQ(d.Port, 44);

  // An empty circuit still leaves the file; a missing file leaves every interface alone.
  TPlatine empty;
  ASSERT_TRUE(WriteHardwareIni(empty, path));
  EXPECT_TRUE(files::FileExists(path));
  files::RemoveFile(path);
  // With the file gone the port must stay 11; loading from empty settings would have set it to -1.
  ReadHardwareIni(main, path);
  EXPECT_EQ(a.Port, 11);
}

TEST(UpdateListing, FindsTheFileAndReadsItsColumns) {
  const std::string listing =
      "12-01-26  09:15AM       <DIR>          old\r\n"
      "1x-05-26  10:00AM                 9999 Kelvanto40(Update).exe.bak\r\n"  // damaged: skipped
      "03-07-26  11:42PM              1536000 Kelvanto40(Update).exe\r\n"
      "04-08-26  11:42PM                   64 Kelvanto40(Update).exe.sha256\r\n";
  // Case is ignored but the whole name must match, so the ".bak" and ".sha256" lines do not count.
  // Dates run month, day, two-digit year: "03-07-26" is 7 March 2026.
  auto e = FindUpdateInListing(listing, "kelvanto40(update).EXE");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Year, 2026);
  EXPECT_EQ(e->Month, 3);
  EXPECT_EQ(e->Day, 7);
  EXPECT_EQ(e->Size, 1536000u);

  struct Case {
    const char* line;
    bool ok;
  } cases[] = {
      {"02-29-24  01:00AM                  100 setup.exe", true},
      {"02-29-25  01:00AM                  100 setup.exe", false},  // no such day
      {"13-01-26  01:00AM                  100 setup.exe", false},
      {"01-01-26  01:00AM                 1x00 setup.exe", false},
      {"01-01-26  01:00AM                      setup.exe", false},
      {"01-01-26 setup.exe", false},                                 // name inside the date columns
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FindUpdateInListing(c.line, "setup.exe").has_value(), c.ok) << c.line;
  EXPECT_FALSE(FindUpdateInListing(listing, "other.exe"));
}

TEST(UpdateListing, SizeTextsAndTheDateComparison) {
  // Exact halves round to the even number: 1536 bytes are 1.5 kB and give 2, 2560 are 2.5 and also
  // give 2, 3584 are 3.5 and give 4.
  struct Case {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {{1536, "2 kB"}, {2560, "2 kB"}, {1024, "1 kB"}, {0, "0 kB"}, {1535, "1 kB"}, {3584, "4 kB"}};
  for (const Case& c : cases) EXPECT_EQ(UpdateSizeText(c.bytes), c.text) << c.bytes;

  std::tm t{};
  t.tm_year = 2026 - 1900;
  // tm counts months from 0, the listing entry from 1, so 11 here and 12 below are both December.
  t.tm_mon = 11;
  t.tm_mday = 13;
  t.tm_hour = 9;
  // Lets mktime find out whether daylight saving time applies; a wrong fixed value could shift the
  // hour.
  t.tm_isdst = -1;
  const std::time_t program = std::mktime(&t);
  // Only the calendar day counts, not the program's time of 9:00. The fourth value is the size and
  // plays no part.
  EXPECT_FALSE(UpdateIsNewer({2026, 12, 13, 1}, program));  // the same day is not newer
  EXPECT_FALSE(UpdateIsNewer({2026, 12, 12, 1}, program));
  EXPECT_TRUE(UpdateIsNewer({2026, 12, 14, 1}, program));
}
