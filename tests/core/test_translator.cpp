#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/BiboKategorien.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"

namespace {

class TranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = LanguageIndex;
    InitTranslator();
  }
  void TearDown() override {
    FreeTranslator();
    LanguageIndex = saved_;
  }
  std::uint8_t saved_ = 0;
};

TEST_F(TranslatorTest, LooksUpTheFirstEntryCaseSensitively) {
  struct Case { std::string key; int index; std::string expected; } cases[] = {
      {"Knopf", 0, "Knopf"},
      {"Knopf", 1, "Knob"},  // entry 124 wins over the later "Button"
      {"Knopf", 2, "Bouton"},
      {"Datei überschreiben"_a, 2, "Ré-écriture fichier"_a},  // not the later "Fichier recouvrir"
      {"Datei überschreiben"_a, 1, "Overwrite file"},
      {"Eingänge"_a, 2, "Entrées"_a},
      {"Hardware", 2, "Matériel"_a},
      {"Optionen", 1, "Options"},
      {"Zur Laufzeit einstellbar", 2, "Modifiable en mode-RUN"},
      {"Im Kompilat unsichtbar", 0, "Im Kompilat unsichtbar"},
      {"knopf", 1, "???"},
      {"Knopf ", 1, "???"},
      {"", 0, "???"},
      {"Datei uberschreiben", 0, "???"},
      {"Knopf", 3, "???"},
      {"Name", 255, "???"},
  };
  for (const auto& c : cases) {
    LanguageIndex = static_cast<std::uint8_t>(c.index);
    EXPECT_EQ(Translate(c.key), c.expected) << AnsiToUtf8(c.key) << " / " << c.index;
  }
}

// Every row of the reference label table (German key, English, French) is what the dictionary
// gives in each language.
TEST_F(TranslatorTest, GivesTheReferenceLabels) {
  std::ifstream in(std::string(KEL_SOURCE_DIR) + "/tests/core/reference_labels.tsv");
  ASSERT_TRUE(in) << "tests/core/reference_labels.tsv";
  int rows = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream cells(line);
    std::string text[3];
    for (std::string& t : text) std::getline(cells, t, '\t');
    ++rows;
    for (int lang = 0; lang < 3; ++lang) {
      LanguageIndex = static_cast<std::uint8_t>(lang);
      EXPECT_EQ(AnsiToUtf8(Translate(Utf8ToAnsi(text[0]))), text[lang]) << text[0] << " / " << lang;
    }
  }
  EXPECT_GT(rows, 100);
}

// French writes the apostrophe ("d'adresses", "n'est"), never the acute accent standing alone
// that a keyboard without one gives: in the dictionary, the library's categories and every
// French help page.
TEST_F(TranslatorTest, FrenchTextsWriteTheApostropheNotTheAcuteAccent) {
  for (const TTranslation& t : TranslationList()) EXPECT_EQ(t.French.find('\xB4'), std::string::npos) << t.French;
  for (const TBiboKategorie& k : FillKategorien(2)) EXPECT_EQ(k.Caption.find('\xB4'), std::string::npos) << k.Caption;
  int pages = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(KEL_SOURCE_DIR) + "/help/src/fr")) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    ++pages;
    EXPECT_EQ(text.str().find("\xC2\xB4"), std::string::npos) << e.path();
  }
  EXPECT_GT(pages, 100);
}

TEST_F(TranslatorTest, HoldsAllEntriesInOrderWithDuplicatesInPlace) {
  const auto& list = TranslationList();
  // The system's own 284 entries come first; the program's additions follow them.
  ASSERT_GE(list.size(), 284u);
  // Positions counted from 1, as the list is usually quoted.
  auto at = [&](size_t pos) { return list[pos - 1]; };
  EXPECT_EQ(list.front().German, "Abfolgen");
  EXPECT_EQ(at(284).German, "Im Kompilat unsichtbar");
  EXPECT_EQ(at(35).French, "Ré-écriture fichier"_a);
  EXPECT_EQ(at(40).German, "Datei überschreiben"_a);
  EXPECT_EQ(at(40).French, "Fichier recouvrir");
  EXPECT_EQ(at(124).English, "Knob");
  EXPECT_EQ(at(241).German, "Knopf");
  EXPECT_EQ(at(241).English, "Button");
  EXPECT_EQ(at(201).English, "Assign all properties to selected objects?");
  for (auto [a, b] : {std::pair{21, 140}, {11, 142}, {119, 164}, {257, 269}}) {
    EXPECT_EQ(at(a).German, at(b).German);
    EXPECT_EQ(at(a).English, at(b).English);
    EXPECT_EQ(at(a).French, at(b).French);
  }
  // Every text is in the code page (a "?" would mark a character that did not convert) and
  // every entry has all three languages.
  for (size_t i = 0; i < list.size(); ++i) {
    for (const std::string* s : {&list[i].German, &list[i].English, &list[i].French}) {
      EXPECT_FALSE(s->empty()) << i + 1;
      if (i + 1 != 201) {
        EXPECT_EQ(s->find('?'), std::string::npos) << i + 1 << ' ' << AnsiToUtf8(*s);
      }
    }
  }
}

TEST_F(TranslatorTest, AddedEntriesComeLastAndFreeEmptiesTheList) {
  AddTranslation("Knopf", "Other", "Autre");
  AddTranslation("Neu", "New", "Nouveau");
  LanguageIndex = 1;
  EXPECT_EQ(Translate("Knopf"), "Knob");
  EXPECT_EQ(Translate("Neu"), "New");
  FreeTranslator();
  EXPECT_EQ(Translate("Knopf"), "???");
  InitTranslator();
  const size_t entries = TranslationList().size();
  InitTranslator();  // a second build does not double the list
  EXPECT_EQ(TranslationList().size(), entries);
}

class SpracheIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kel-sprache-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = std::string(tmpl) + "/";
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string dir_;
};

TEST_F(SpracheIniTest, MissingFileSectionOrKeyReadsGerman) {
  EXPECT_EQ(ReadSpracheIni(dir_), 0);
  ASSERT_TRUE(files::WriteAllAtomic(dir_ + "SPRACHE.INI", std::string("[Other]\r\nSprache=2\r\n")));
  EXPECT_EQ(ReadSpracheIni(dir_), 0);
  ASSERT_TRUE(files::WriteAllAtomic(dir_ + "SPRACHE.INI", std::string("[Sprache]\r\nLanguage=2\r\n")));
  EXPECT_EQ(ReadSpracheIni(dir_), 0);
}

TEST_F(SpracheIniTest, ReadsTheIndexFromAFileOfAnyCase) {
  ASSERT_TRUE(files::WriteAllAtomic(dir_ + "sprache.ini", std::string("[SPRACHE]\r\nsprache=2\r\n")));
  EXPECT_EQ(ReadSpracheIni(dir_), 2);
  EXPECT_EQ(ReadSpracheIni(dir_.substr(0, dir_.size() - 1)), 2);  // folder without trailing "/"
  EXPECT_EQ(ReadSpracheIni(), 0);  // the test program's own folder holds none
}

}  // namespace
