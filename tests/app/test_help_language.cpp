// The English and French help speak their own language: a page that falls back on a German
// sentence, or a table row left in German, shows up as German words in running text; a caption
// it quotes is the one the dialog shows in the page's language. Names and
// captions quoted as the program shows them ("Richtung", <code>Settings/Devices.ini</code>) are
// not running text and are left out; so are words that the languages share ("in", "so", "Port").
// The pages read are the ones the build ships: the hand-written general pages and every page the
// generator makes from the classes' texts and tables.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "hardware/Io_ports.h"
#include "hardware/Pin_edit.h"
#include "platform/Ansi.h"

namespace {

// Frequent German words that are no English or French words.
const std::set<std::string> kGerman = {
    "und",  "oder",   "nicht", "der",   "die",   "das",    "dem",     "den",    "ist",     "mit",
    "für",  "auf",    "wird",  "werden", "eine", "einen",  "einem",   "einer",  "sind",    "kann",
    "wenn", "nach",   "bei",   "zum",   "zur",   "über",   "auch",    "wie",    "noch",    "keine",
    "kein", "vom",    "beim",  "sich",  "werte", "wert",   "eingang", "ausgang", "eingänge", "ausgänge",
    "einstellungen",  "keine", "schalter", "taster", "anzeige", "zähler", "bauteil", "bauteile", "richtung",
    "frontplatte",    "platine", "leitung", "ein",  "aus",  "ja",     "nein",   "dieser",  "diese"};
// Frequent English words that are no French words (and the faults found once: "Settings none").
// "and", "input" and "output" stay out: gates and Modbus functions are named with them.
const std::set<std::string> kEnglish = {"the", "with", "from", "settings", "none", "this", "which", "browser"};
// Misspellings found once in the French texts.
const std::set<std::string> kFrenchMisspelt = {"boutton", "plots"};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Cuts every span between open and close (both included) out of the text.
std::string Without(std::string t, const std::string& open, const std::string& close) {
  for (std::size_t a = t.find(open); a != std::string::npos; a = t.find(open, a)) {
    const std::size_t b = t.find(close, a + open.size());
    if (b == std::string::npos) break;
    t.erase(a, b + close.size() - a);
    t.insert(a, " ");
  }
  return t;
}

std::string Lower(std::string w) {
  for (std::size_t i = 0; i < w.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(w[i]);
    if (c < 0x80) {
      w[i] = static_cast<char>(std::tolower(c));
    } else if (c == 0xC3 && i + 1 < w.size()) {
      // Ä Ö Ü in UTF-8 become ä ö ü.
      unsigned char d = static_cast<unsigned char>(w[i + 1]);
      if (d == 0x84 || d == 0x96 || d == 0x9C) w[i + 1] = static_cast<char>(d + 0x20);
      ++i;
    }
  }
  return w;
}

// The running text of a page: no markup, no code, no quoted captions.
std::vector<std::string> RunningWords(const std::string& html) {
  std::string t = Without(html, "<code>", "</code>");
  t = Without(t, "<pre>", "</pre>");
  t = Without(t, "\"", "\"");
  t = Without(t, "\xE2\x80\x9C", "\xE2\x80\x9D");  // “ ”
  t = Without(t, "\xC2\xAB", "\xC2\xBB");          // « »
  t = Without(t, "<", ">");
  t = Without(t, "&", ";");
  // "Ein-/Ausgang": both halves are words.
  for (std::size_t i = t.find("-/"); i != std::string::npos; i = t.find("-/", i)) t.replace(i, 2, "  ");
  std::vector<std::string> words;
  std::string w;
  auto flush = [&] {
    // A word joined to others by a dot, slash, underscore or digit is a name (a file, a key).
    if (!w.empty()) words.push_back(w);
    w.clear();
  };
  bool name = false;
  for (std::size_t i = 0; i <= t.size(); ++i) {
    const unsigned char c = i < t.size() ? static_cast<unsigned char>(t[i]) : ' ';
    if (std::isalpha(c) || c >= 0x80) {
      w += static_cast<char>(c);
    } else if (c == '.' || c == '/' || c == '_' || c == '\\' || std::isdigit(c) || c == '-' || c == '[' || c == ']') {
      // "Settings/Devices.ini", "[COM]", "TZaehler_2": not running text.
      const bool inside = i + 1 < t.size() && (std::isalnum(static_cast<unsigned char>(t[i + 1])) ||
                                                 static_cast<unsigned char>(t[i + 1]) >= 0x80);
      if (c == '.' && !inside) {
        if (!name) flush();
        w.clear();
        name = false;
        continue;
      }
      if (c == '-' && !w.empty() && inside) {
        // A hyphenated word ("Ein-/Ausgang") is checked part by part.
        if (!name) flush();
        w.clear();
        continue;
      }
      if (!w.empty() || inside) name = true;
      w.clear();
    } else {
      if (!name) flush();
      w.clear();
      name = false;
    }
  }
  return words;
}

std::vector<std::string> Pages(const std::string& dir) {
  std::vector<std::string> out;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() > 5 && n.compare(n.size() - 5, 5, ".html") == 0) out.push_back(dir + "/" + n);
    }
    closedir(d);
  }
  return out;
}

// page -> the foreign words found in it, for a readable failure.
std::map<std::string, std::set<std::string>> Foreign(const std::string& dir, const std::vector<const std::set<std::string>*>& lists) {
  std::map<std::string, std::set<std::string>> found;
  for (const std::string& page : Pages(dir))
    for (const std::string& w : RunningWords(ReadFile(page)))
      for (const auto* list : lists)
        if (list->count(Lower(w))) found[page.substr(page.rfind('/') + 1)].insert(w);
  return found;
}

// The names "<name>.prj" the files of a folder hold, per file (help pages), or the .prj files
// the folder holds (an examples folder).
std::map<std::string, std::set<std::string>> ExampleReferences(const std::string& dir) {
  std::map<std::string, std::set<std::string>> found;
  auto nameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; };
  for (const std::string& page : Pages(dir)) {
    const std::string text = ReadFile(page);
    for (std::size_t at = text.find(".prj"); at != std::string::npos; at = text.find(".prj", at + 4)) {
      std::size_t begin = at;
      while (begin > 0 && nameChar(text[begin - 1])) --begin;
      if (begin < at) found[page.substr(page.rfind('/') + 1)].insert(text.substr(begin, at + 4 - begin));
    }
  }
  return found;
}
std::set<std::string> ExampleFiles(const std::string& dir) {
  std::set<std::string> out;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".prj") == 0) out.insert(n);
    }
    closedir(d);
  }
  return out;
}

std::string Report(const std::map<std::string, std::set<std::string>>& found) {
  std::string r;
  for (const auto& [page, words] : found) {
    r += "\n  " + page + ":";
    for (const auto& w : words) r += " " + w;
  }
  return r;
}

TEST(HelpLanguage, RunningTextFindsForeignWordsButNotNamesOrCaptions) {
  const std::string html =
      "<p>Die Karte und the <b>Richtung</b> \"Eingang\" <code>Sprache.ini</code> [Speed] Fast "
      "Settings/Devices.ini TZaehler_2 \xC2\xAB Zähler \xC2\xBB Ein-/Ausgang.</p>";
  std::set<std::string> words;
  for (const auto& w : RunningWords(html)) words.insert(Lower(w));
  for (const char* w : {"die", "karte", "und", "the", "richtung", "fast", "ein", "ausgang"})
    EXPECT_TRUE(words.count(w)) << w;
  for (const char* w : {"eingang", "sprache", "ini", "speed", "settings", "devices", "tzaehler", "zähler"})
    EXPECT_FALSE(words.count(w)) << w;
}

TEST(HelpLanguage, EnglishAndFrenchPagesHoldNoGermanWords) {
  const std::string help = std::string(KEL_BUILD_DIR) + "/help";
  ASSERT_GT(Pages(help + "/en").size(), 100u);
  ASSERT_GT(Pages(help + "/fr").size(), 100u);
  const auto en = Foreign(help + "/en", {&kGerman});
  EXPECT_TRUE(en.empty()) << "German words in English pages:" << Report(en);
  const auto fr = Foreign(help + "/fr", {&kGerman, &kEnglish, &kFrenchMisspelt});
  EXPECT_TRUE(fr.empty()) << "German or English words in French pages:" << Report(fr);
}

// A reader opens the examples folder of the language: a page that names the German file sends
// an English or French reader looking for a file that folder does not have.
TEST(HelpLanguage, EnglishAndFrenchPagesNameTheirOwnExampleFiles) {
  const std::string build = KEL_BUILD_DIR;
  const std::set<std::string> german = ExampleFiles(build + "/Beispiele");
  ASSERT_GT(german.size(), 50u);
  for (const auto& [lang, folder] : {std::pair<std::string, std::string>{"en", "Examples"}, {"fr", "Exemples"}}) {
    const std::set<std::string> own = ExampleFiles(build + "/" + folder);
    ASSERT_EQ(own.size(), german.size()) << folder;
    const auto references = ExampleReferences(build + "/help/" + lang);
    std::size_t named = 0;
    std::map<std::string, std::set<std::string>> wrong;
    for (const auto& [page, names] : references)
      for (const std::string& n : names) {
        ++named;
        if (!own.count(n)) wrong[page].insert(n + (german.count(n) ? " (German)" : " (no such example)"));
      }
    EXPECT_GT(named, 100u) << lang;
    EXPECT_TRUE(wrong.empty()) << lang << ": example files the reader's folder does not hold:" << Report(wrong);
  }
}

// A text written as UTF-8 and converted once more shows "GerÃ¤te" for "Geräte": every page of
// every language is read for the pairs such a double conversion leaves.
TEST(HelpLanguage, NoPageHoldsTextConvertedTwice) {
  const std::string help = std::string(KEL_BUILD_DIR) + "/help";
  std::map<std::string, std::set<std::string>> twice;
  for (const char* lang : {"de", "en", "fr"}) {
    const std::vector<std::string> pages = Pages(help + "/" + lang);
    ASSERT_GT(pages.size(), 100u) << lang;
    for (const std::string& page : pages) {
      const std::string text = ReadFile(page);
      // U+00C3 or U+00C2 (the lead byte of a two-byte sequence read as Latin-1) followed by a
      // character that was its continuation byte.
      for (std::size_t at = text.find("\xC3"); at != std::string::npos && at + 3 < text.size();
           at = text.find("\xC3", at + 1)) {
        const unsigned char second = static_cast<unsigned char>(text[at + 1]);
        const unsigned char next = static_cast<unsigned char>(text[at + 2]);
        if ((second == 0x83 || second == 0x82) && (next == 0xC2 || next == 0xC5 || next == 0xE2))
          twice[page].insert(text.substr(at > 8 ? at - 8 : 0, 20));
      }
    }
  }
  EXPECT_TRUE(twice.empty()) << "text converted twice:" << Report(twice);
}

}  // namespace

namespace {

// The captions the device dialogs show in a language (as UTF-8): every row and every item of a
// list of every device class's settings, and the dictionary's words, which the other dialogs
// take their captions from.
std::set<std::string> DialogCaptions(int language) {
  LanguageIndex = static_cast<std::uint8_t>(language);
  InitTranslator();
  std::set<std::string> out;
  for (const TTranslation& t : TranslationList())
    out.insert(AnsiToUtf8(language == 0 ? t.German : language == 1 ? t.English : t.French));
  for (const TInterfaceClassInfo& info : RegisteredInterfaceClasses()) {
    InterfaceFactory make = FindInterfaceClass(info.Name);
    if (!make || info.LibraryFile.empty()) continue;
    std::unique_ptr<TIOInterface> itf = make();
    ScriptedOptionsDialog dlg;
    itf->KonfigDlg = &dlg;
    try {
      itf->getKonfigData();
    } catch (const std::exception&) {
    }
    for (int i = 0; i < dlg.RowCount(); ++i) {
      out.insert(AnsiToUtf8(dlg.RowAt(i).Name()));
      for (const std::string& item : dlg.RowAt(i).Items()) out.insert(AnsiToUtf8(item));
    }
    itf->KonfigDlg = nullptr;
    PinEditor().Clear();
  }
  LanguageIndex = 0;
  return out;
}

// The texts a page quotes ("...", “...”, « ... »), markup left out.
std::set<std::string> Quoted(const std::string& html) {
  const std::string t = Without(html, "<", ">");
  std::set<std::string> out;
  for (const auto& [open, close] : {std::pair<std::string, std::string>{"\"", "\""},
                                    {"\xE2\x80\x9C", "\xE2\x80\x9D"},
                                    {"\xC2\xAB", "\xC2\xBB"}})
    for (std::size_t a = t.find(open); a != std::string::npos; a = t.find(open, a)) {
      const std::size_t b = t.find(close, a + open.size());
      if (b == std::string::npos) break;
      std::string q = t.substr(a + open.size(), b - a - open.size());
      // The blanks French sets inside its guillemets (also no-break ones).
      for (const std::string& blank : {std::string(" "), std::string("\xC2\xA0"), std::string("\xE2\x80\xAF")}) {
        while (q.rfind(blank, 0) == 0) q.erase(0, blank.size());
        while (q.size() >= blank.size() && q.compare(q.size() - blank.size(), blank.size(), blank) == 0)
          q.erase(q.size() - blank.size());
      }
      if (!q.empty() && q.size() <= 60) out.insert(q);
      a = b + close.size();
    }
  return out;
}

}  // namespace

// A page that sends its reader to a caption ("under "Basisadresse"") names it as the dialog shows
// it in the page's language: a quoted text that is a German dialog caption must be one in the
// page's language too (a word the languages share, or a key of a settings file, is).
TEST(HelpLanguage, QuotedCaptionsAreTheDialogsCaptionsInThePagesLanguage) {
  const std::set<std::string> captions[3] = {DialogCaptions(0), DialogCaptions(1), DialogCaptions(2)};
  ASSERT_TRUE(captions[0].count("Basisadresse") && captions[0].count("Treiber [HID]"));
  ASSERT_GT(captions[1].size(), 300u);
  const std::string help = std::string(KEL_BUILD_DIR) + "/help";
  for (int lang : {1, 2}) {
    const char* dir = lang == 1 ? "en" : "fr";
    std::map<std::string, std::set<std::string>> wrong;
    for (const std::string& page : Pages(help + "/" + dir))
      for (const std::string& q : Quoted(ReadFile(page)))
        if (!captions[lang].count(q) && captions[0].count(q))
          wrong[page.substr(page.rfind('/') + 1)].insert("\"" + q + "\"");
    EXPECT_TRUE(wrong.empty()) << dir << ": captions the dialogs do not show in this language:" << Report(wrong);
  }
}
