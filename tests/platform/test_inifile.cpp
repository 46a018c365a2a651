#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kel-ini-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = std::string(tmpl) + "/";
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string Path(const std::string& name) const { return dir_ + name; }
  void Put(const std::string& name, const std::string& text) const {
    ASSERT_TRUE(files::WriteAllAtomic(Path(name), text));
  }
  std::string Get(const std::string& name) const {
    auto d = files::ReadAll(Path(name));
    return d ? std::string(d->begin(), d->end()) : std::string("<missing>");
  }
  std::string dir_;
};

// A file as another program (or an older version) left it: comments, sections this program does
// not know, a line without "=", blanks around "=", CR LF line ends.
const std::string kForeign =
    "; written by hand\r\n"
    "[Fremd]\r\n"
    "Eins = 1\r\n"
    "kaputte Zeile ohne Gleichheitszeichen\r\n"
    "\r\n"
    "[OPTIONS]\r\n"
    "Max=0\r\n"
    "  Grid  =  16  \r\n"
    "\r\n"
    "[Zukunft]\r\n"
    "Neu=x\r\n";

TEST_F(IniFileTest, ChangingOneKeyRewritesOnlyThatLine) {
  Put("a.ini", kForeign);
  TIniFile ini(Path("a.ini"));
  ini.WriteInteger("options", "GRID", 32);
  std::string expected = kForeign;
  expected.replace(expected.find("  Grid  =  16  "), 15, "Grid=32");
  EXPECT_EQ(Get("a.ini"), expected);

  // Writing the value it already has leaves the file alone.
  ini.WriteInteger("OPTIONS", "Grid", 32);
  EXPECT_EQ(Get("a.ini"), expected);

  // A new key goes after the section's last entry, before the blank line that ends it.
  ini.WriteBool("Options", "Hints", true);
  expected.insert(expected.find("Grid=32\r\n") + 9, "Hints=1\r\n");
  EXPECT_EQ(Get("a.ini"), expected);

  // A new section goes to the end; the malformed line and the comment stayed throughout.
  ini.WriteString("Neu", "Key", "v");
  EXPECT_EQ(Get("a.ini"), expected + "[Neu]\r\nKey=v\r\n");
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedOnFirstWrite) {
  TIniFile ini(Path("none.ini"));
  EXPECT_EQ(ini.ReadString("S", "K", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("S", "K", 7), 7);
  EXPECT_FALSE(ini.SectionExists("S"));
  EXPECT_TRUE(ini.ReadSections().empty());
  ini.EraseSection("S");
  ini.DeleteKey("S", "K");
  EXPECT_FALSE(files::FileExists(Path("none.ini")));  // reading and no-op changes create nothing

  ini.WriteString("S", "K", "v");
  EXPECT_EQ(Get("none.ini"), "[S]\r\nK=v\r\n");
}

TEST_F(IniFileTest, MalformedLinesAndForeignSectionsSurviveEraseAndDelete) {
  Put("b.ini", kForeign);
  TIniFile ini(Path("b.ini"));
  EXPECT_EQ(ini.ReadSection("Fremd"), (std::vector<std::string>{"Eins"}));
  ini.EraseSection("zukunft");
  ini.DeleteKey("OPTIONS", "Max");
  EXPECT_EQ(Get("b.ini"),
            "; written by hand\r\n"
            "[Fremd]\r\n"
            "Eins = 1\r\n"
            "kaputte Zeile ohne Gleichheitszeichen\r\n"
            "\r\n"
            "[OPTIONS]\r\n"
            "  Grid  =  16  \r\n"
            "\r\n");
}

TEST_F(IniFileTest, LookupIgnoresCaseIncludingAnsiLetters) {
  TMemIniFile ini;
  ini.SetText("[Zähler]\r\nGröße=3\r\n"_a "[OPTIONS]\r\nMax=1\r\n");
  EXPECT_EQ(ini.ReadInteger("ZÄHLER"_a, "GRÖßE"_a, 0), 3);
  EXPECT_EQ(ini.ReadInteger("options", "MAX", 0), 1);
  EXPECT_TRUE(ini.SectionExists("Options"));
  EXPECT_TRUE(ini.ValueExists("OPTIONS", "max"));
  EXPECT_FALSE(ini.ValueExists("OPTIONS", "Min"));
  // The file keeps the spelling it had.
  ini.WriteInteger("options", "MAX", 0);
  EXPECT_EQ(ini.GetText(), "[Zähler]\r\nGröße=3\r\n"_a "[OPTIONS]\r\nMax=0\r\n");
}

TEST_F(IniFileTest, FirstSectionAndFirstKeyWin) {
  TMemIniFile ini;
  ini.SetText("[A]\nk=1\nk=2\n[B]\nx=0\n[a]\nk=3\nj=4\n");
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
  EXPECT_EQ(ini.ReadInteger("A", "j", 0), 4);  // a repeated section still holds its keys
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ini.ReadSection("A"), (std::vector<std::string>{"k", "j"}));
  EXPECT_EQ(ini.ReadSectionValues("a"), (std::vector<std::string>{"k=1", "j=4"}));
  ini.DeleteKey("A", "K");
  EXPECT_FALSE(ini.ValueExists("A", "k"));  // every copy goes
  ini.EraseSection("A");
  EXPECT_EQ(ini.GetText(), "[B]\nx=0\n");  // and every copy of the section
}

TEST_F(IniFileTest, BooleansAreOneAndZero) {
  TMemIniFile ini;
  ini.WriteBool("S", "On", true);
  ini.WriteBool("S", "Off", false);
  EXPECT_EQ(ini.GetText(), "[S]\r\nOn=1\r\nOff=0\r\n");

  struct Case { const char* text; bool def; bool expected; } cases[] = {
      {"1", false, true}, {"0", true, false}, {"5", false, true}, {"-1", false, true},
      {"True", false, false}, {"True", true, true}, {"", true, true}, {"1.0", false, false},
  };
  for (const auto& c : cases) {
    ini.WriteString("S", "B", c.text);
    EXPECT_EQ(ini.ReadBool("S", "B", c.def), c.expected) << '"' << c.text << '"';
  }
}

TEST_F(IniFileTest, IntegersReadDecimalAndHex) {
  struct Case { const char* text; int expected; } cases[] = {
      {"42", 42}, {" 42 ", 42}, {"-7", -7}, {"+3", 3}, {"$FF", 255}, {"0x10", 16}, {"$FFFFFFFF", -1},
      {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
      {"2147483648", -99}, {"12abc", -99}, {"1.5", -99}, {"", -99}, {"$", -99}, {"- 1", -99},
  };
  TMemIniFile ini;
  for (const auto& c : cases) {
    ini.WriteString("S", "I", c.text);
    EXPECT_EQ(ini.ReadInteger("S", "I", -99), c.expected) << '"' << c.text << '"';
  }
}

TEST_F(IniFileTest, FloatsReadWithCommaOrPointAndWriteWithPoint) {
  struct Case { const char* text; double expected; } cases[] = {
      {"1.5", 1.5}, {"1,5", 1.5}, {" -2,25 ", -2.25}, {"1E20", 1e20}, {"1,5e-3", 1.5e-3}, {"7", 7},
      {".5", 0.5}, {"abc", -1}, {"1,234.5", -1}, {"1.5 V", -1}, {"inf", -1}, {"nan", -1}, {"", -1},
  };
  TMemIniFile ini;
  for (const auto& c : cases) {
    ini.WriteString("S", "F", c.text);
    EXPECT_EQ(ini.ReadFloat("S", "F", -1), c.expected) << '"' << c.text << '"';
  }

  struct Out { double v; const char* text; } outs[] = {
      {1.5, "1.5"}, {0.1, "0.1"}, {-2, "-2"}, {1e20, "1E20"}, {1e-5, "1E-5"}, {12345.678, "12345.678"},
  };
  for (const auto& o : outs) {
    ini.WriteFloat("S", "F", o.v);
    EXPECT_EQ(ini.ReadString("S", "F", ""), o.text);
  }
  for (double v : {1.0 / 3.0, 2.0 / 3.0 * 1e-300, 123456789.123456789, -0.000123}) {
    ini.WriteFloat("S", "F", v);
    EXPECT_EQ(ini.ReadFloat("S", "F", 0), v) << ini.ReadString("S", "F", "");
  }
}

TEST_F(IniFileTest, TextsReadBackAsWritten) {
  TMemIniFile ini;
  for (const std::string& v : std::vector<std::string>{"plain", "  padded  ", "\"quoted\"", "'single'", "a=b; c", "", "Größe µ"_a}) {
    ini.WriteString("S", "T", v);
    EXPECT_EQ(ini.ReadString("S", "T", "x"), v);
  }
  ini.WriteString("S", "T", "two\r\nlines");
  EXPECT_EQ(ini.ReadString("S", "T", "x"), "two  lines");
  EXPECT_EQ(ini.ReadSection("S").size(), 1u);  // the file kept its shape

  // Hand-written values lose their blanks and one pair of quotes, as Windows read them.
  ini.SetText("[S]\nA =  value  \nB=\"a b\"\nC='x'\nD=\"open\n");
  EXPECT_EQ(ini.ReadString("S", "A", ""), "value");
  EXPECT_EQ(ini.ReadString("S", "B", ""), "a b");
  EXPECT_EQ(ini.ReadString("S", "C", ""), "x");
  EXPECT_EQ(ini.ReadString("S", "D", ""), "\"open");

  // A section name holding "]" (a panel title) reads back.
  ini.WriteInteger("MainModul.Anlage [1].Schalter1", "Status", 1);
  EXPECT_EQ(ini.ReadInteger("MainModul.Anlage [1].Schalter1", "Status", 0), 1);
}

TEST_F(IniFileTest, KeysThatCannotBeStoredAreRefused) {
  TMemIniFile ini;
  for (const char* key : {"", "a=b", "a\nb", ";c", "[x]"}) EXPECT_THROW(ini.WriteString("S", key, "v"), EIniFileException) << key;
  EXPECT_THROW(ini.WriteString("a\r\nb", "k", "v"), EIniFileException);
  EXPECT_EQ(ini.GetText(), "");
}

TEST_F(IniFileTest, LineEndsOfTheFileAreKept) {
  Put("lf.ini", "[A]\nx=1");  // LF only, no line end at the very end
  TIniFile ini(Path("lf.ini"));
  ini.WriteInteger("A", "y", 2);
  ini.WriteInteger("B", "z", 3);
  EXPECT_EQ(Get("lf.ini"), "[A]\nx=1\ny=2\n[B]\nz=3\n");
}

TEST_F(IniFileTest, ALoneCrOnTheLastLineSurvivesAnUnrelatedWrite) {
  // The last line's value ends in a CR and has no line end: a key written into its section,
  // or a new section, must leave "v\r" reading "v\r", in files with either line end.
  for (const std::string& text : {std::string("[A]\nk=v\r"), std::string("[A]\r\nk=v\r")}) {
    for (const char* section : {"A", "B"}) {
      Put("cr.ini", text);
      TIniFile ini(Path("cr.ini"));
      ASSERT_EQ(ini.ReadString("A", "k", ""), "v\r");
      ini.WriteInteger(section, "other", 1);
      TIniFile again(Path("cr.ini"));
      EXPECT_EQ(again.ReadString("A", "k", ""), "v\r") << Get("cr.ini");
      EXPECT_EQ(again.ReadInteger(section, "other", 0), 1);
    }
  }
}

TEST_F(IniFileTest, TIniFileSharesTheFileMemIniFileWritesOnUpdate) {
  TIniFile a(Path("s.ini")), b(Path("s.ini"));
  a.WriteInteger("S", "K", 1);
  EXPECT_EQ(b.ReadInteger("S", "K", 0), 1);
  b.WriteInteger("S", "K", 2);
  a.WriteInteger("S", "L", 3);  // a rereads before it changes, so b's change stays
  EXPECT_EQ(Get("s.ini"), "[S]\r\nK=2\r\nL=3\r\n");

  TMemIniFile m(Path("s.ini"));
  m.EraseSection("S");
  m.WriteFloat("T", "F", 2.5);
  EXPECT_EQ(Get("s.ini"), "[S]\r\nK=2\r\nL=3\r\n");
  m.UpdateFile();
  EXPECT_EQ(Get("s.ini"), "[T]\r\nF=2.5\r\n");
  EXPECT_EQ(a.ReadFloat("T", "F", 0), 2.5);
}

TEST_F(IniFileTest, TextRoundTripsByteForByte) {
  const std::string text = "\xEF\xBB\xBF[A]\r\n;c\r\n  junk  \n[B] ; tail\r\nk = v \r\n\r\n";
  TMemIniFile ini;
  ini.SetText(text);
  EXPECT_EQ(ini.ReadString("B", "k", ""), "v");
  EXPECT_EQ(ini.GetText(), text);
}

TEST_F(IniFileTest, FileIsFoundIgnoringCase) {
  Put("SPEED.INI", "[Speed]\r\nFast=0\r\n");
  TIniFile ini(Path("speed.ini"));
  EXPECT_FALSE(ini.ReadBool("Speed", "Fast", true));
  ini.WriteBool("Speed", "Fast", true);
  EXPECT_EQ(Get("SPEED.INI"), "[Speed]\r\nFast=1\r\n");
  EXPECT_FALSE(files::FileExists(Path("speed.ini")));
}

TEST_F(IniFileTest, FailedWriteIsReportedAndNotKept) {
  TIniFile ini(Path("no/such/folder/x.ini"));
  EXPECT_THROW(ini.WriteString("S", "K", "v"), EIniFileException);
  EXPECT_FALSE(ini.ValueExists("S", "K"));

  TMemIniFile mem(Path("no/such/folder/y.ini"));
  mem.WriteString("S", "K", "v");
  EXPECT_THROW(mem.UpdateFile(), EIniFileException);
  EXPECT_EQ(mem.ReadString("S", "K", ""), "v");  // still in memory, to be saved elsewhere
}

}  // namespace

namespace {

// After every change, a document parsed afresh from the text reads the same: the section
// lookup kept across changes (new keys in early sections move later headers, sections are
// erased and added) never finds a stale line.
TEST(IniFileIndex, LookupsAfterMixedChangesMatchAFreshRead) {
  TMemIniFile ini;
  ini.SetText("[A]\nk=1\n[B]\nx=0\n[a]\nj=4\n[C]\n");
  const std::vector<std::string> sections = {"A", "B", "C", "D", "a", "E"};
  const std::vector<std::string> keys = {"k", "j", "x", "y"};
  auto same = [&](const std::string& step) {
    TMemIniFile fresh;
    fresh.SetText(ini.GetText());
    for (const auto& s : sections) {
      EXPECT_EQ(ini.SectionExists(s), fresh.SectionExists(s)) << step << " " << s;
      for (const auto& k : keys)
        EXPECT_EQ(ini.ReadString(s, k, "-"), fresh.ReadString(s, k, "-")) << step << " " << s << "." << k;
    }
  };
  unsigned x = 12345;
  for (int i = 0; i < 300; ++i) {
    x = x * 1103515245u + 12345u;
    const std::string& s = sections[(x >> 8) % sections.size()];
    const std::string& k = keys[(x >> 16) % keys.size()];
    switch ((x >> 24) % 6) {
      case 0: ini.EraseSection(s); break;
      case 1: ini.DeleteKey(s, k); break;
      default: ini.WriteInteger(s, k, i); break;
    }
    same("step " + std::to_string(i));
  }
}

}  // namespace
