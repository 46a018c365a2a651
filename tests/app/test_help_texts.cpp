// Every component page explains its class in our own words, in all three languages; the
// generated tables alone say nothing about what a component is for. The words live in
// help/src/<language>/ as text files, with shared wording in fragments the generator pulls in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/BiboKategorien.h"
#include "core/HelpText.h"
#include "core/Iobt.h"
#include "core/Registry.h"

namespace {

namespace fs = std::filesystem;

const std::string kSources = std::string(KEL_SOURCE_DIR) + "/help/src";
const char* const kLanguages[3] = {"de", "en", "fr"};

const THelpTexts& Sources() {
  static const THelpTexts texts = [] {
    THelpTexts t;
    std::string error;
    EXPECT_TRUE(t.Load(kSources, error)) << error;
    return t;
  }();
  return texts;
}

// The classes the help generator writes a page for: every component class, and every device
// interface inside its hardware component (named by the interface's class). Each with its context.
std::map<std::string, int> ClassesWithPages() {
  std::map<std::string, int> out;
  std::vector<std::string> names = RegisteredBauteilClasses();
  for (const std::string& n : LibraryClassNames())
    if (n.rfind("Hardware", 0) == 0) names.push_back(n);
  for (const std::string& name : names) {
    if (name == "TIOBauteil" || name == "TGrundBT" || name == "TBTFront") continue;
    // The test device of the tests' own support library never ships.
    if (name == "HardwareTTestInterface") continue;
    const bool device = name.rfind("Hardware", 0) == 0 && !FindBauteilClass(name);
    std::unique_ptr<TBauteil> o;
    try {
      o = device ? CreateLibraryClass(name) : CreateBauteil(name);
    } catch (const std::exception&) {
      continue;
    }
    if (dynamic_cast<TIOBauteil*>(o.get()) && o->HelpContext > 0)
      out.emplace(device ? name.substr(8) : name, o->HelpContext);
  }
  return out;
}

// ---- the copy finder ----------------------------------------------------------------------

// The prose words of a UTF-8 HTML text, in order. Names are not prose and may stand the same in
// every language: what is bold, italic or code, what stands in quotes, words with capitals or
// digits (German nouns included), and enumerations (pieces between commas of a single word).
std::vector<std::string> ProseWords(std::string t) {
  auto dropBetween = [&t](const std::string& open, const std::string& close) {
    for (std::size_t at = t.find(open); at != std::string::npos; at = t.find(open, at)) {
      const std::size_t end = t.find(close, at + open.size());
      if (end == std::string::npos) break;
      t.replace(at, end + close.size() - at, " ");
    }
  };
  for (const char* tag : {"b", "i", "code", "tt", "kbd", "pre"})
    dropBetween(std::string("<") + tag + ">", std::string("</") + tag + ">");
  dropBetween("<", ">");
  dropBetween("&", ";");
  dropBetween("\"", "\"");
  dropBetween("„", "“");
  dropBetween("«", "»");
  dropBetween("“", "”");
  std::vector<std::string> words, piece;
  std::string word;
  bool name = false;
  auto endWord = [&] {
    if (!word.empty() && !name) piece.push_back(word);
    word.clear();
    name = false;
  };
  auto endPiece = [&] {
    endWord();
    if (piece.size() > 1) words.insert(words.end(), piece.begin(), piece.end());
    piece.clear();
  };
  for (std::size_t i = 0; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    // Latin letters with accents (and œ); other multi-byte characters are punctuation.
    if ((c == 0xC3 || c == 0xC5) && i + 1 < t.size()) {
      const unsigned char d = static_cast<unsigned char>(t[i + 1]);
      name = name || (c == 0xC3 && d < 0x9F);
      word += t.substr(i++, 2);
    } else if ((c >= 'a' && c <= 'z') || c == '_') {
      word += static_cast<char>(c);
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      word += static_cast<char>(c);
      name = true;
    } else if (c == ',' || c == ';' || c == '(' || c == ')') {
      endPiece();
    } else {
      endWord();
    }
  }
  endPiece();
  return words;
}

constexpr std::size_t kCopiedWords = 12;

// The first run of kCopiedWords prose words that both texts hold, or "".
std::string CopiedRun(const std::string& a, const std::string& b) {
  const std::vector<std::string> wa = ProseWords(a), wb = ProseWords(b);
  std::set<std::vector<std::string>> runs;
  for (std::size_t i = 0; i + kCopiedWords <= wa.size(); ++i)
    runs.emplace(wa.begin() + static_cast<std::ptrdiff_t>(i), wa.begin() + static_cast<std::ptrdiff_t>(i + kCopiedWords));
  for (std::size_t i = 0; i + kCopiedWords <= wb.size(); ++i) {
    std::vector<std::string> run(wb.begin() + static_cast<std::ptrdiff_t>(i),
                                 wb.begin() + static_cast<std::ptrdiff_t>(i + kCopiedWords));
    if (runs.count(run)) {
      std::string s;
      for (const std::string& w : run) s += (s.empty() ? "" : " ") + w;
      return s;
    }
  }
  return "";
}

// ---- a help source tree of its own --------------------------------------------------------

struct SourceTree {
  fs::path root;
  SourceTree() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/helpsrcXXXXXX";
    root = mkdtemp(pattern.data());
    for (const char* l : kLanguages) fs::create_directories(root / l / "shared");
  }
  ~SourceTree() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void Write(const std::string& name, const std::string& text) const {
    for (const char* l : kLanguages) {
      std::ofstream f(root / l / name, std::ios::binary);
      f << text;
    }
  }
};

// ---- the shipped texts --------------------------------------------------------------------

TEST(HelpTexts, EveryClassWithAPageHasItsOwnTextInThreeLanguages) {
  std::string missing;
  for (const auto& [name, context] : ClassesWithPages()) {
    const THelpText* t = Sources().Find(name);
    if (!t) {
      missing += " " + name;
      continue;
    }
    for (int l = 0; l < 3; ++l) {
      EXPECT_TRUE(fs::is_regular_file(fs::path(kSources) / kLanguages[l] / (name + ".html")))
          << name << " has no page in " << kLanguages[l];
      // A sentence or two is not a page: what it is for, its pins and how to use it take more.
      EXPECT_GE(t->Text[l].size(), 300u) << name << " language " << l;
    }
    EXPECT_NE(t->Text[0], t->Text[1]) << name;
    EXPECT_NE(t->Text[1], t->Text[2]) << name;
  }
  EXPECT_EQ(missing, "") << "classes without a help text";
}

TEST(HelpTexts, EveryTextBelongsToARegisteredClass) {
  const auto classes = ClassesWithPages();
  for (const std::string& name : Sources().Classes()) EXPECT_TRUE(classes.count(name)) << name;
}

TEST(HelpTexts, PanelOptionsAndElementPropertiesHavePages) {
  std::set<int> contexts;
  for (const THelpText& p : Sources().PagesWithoutClass()) {
    contexts.insert(p.Context);
    for (int l = 0; l < 3; ++l) {
      EXPECT_FALSE(p.Title[l].empty()) << p.Context;
      EXPECT_GE(p.Text[l].size(), 300u) << p.Context << " language " << l;
    }
  }
  EXPECT_TRUE(contexts.count(5400));
  EXPECT_TRUE(contexts.count(48100));
}

// A page left in another language's words (a copy not yet translated) is found by a long run of
// the same prose words; the names a page must keep as they are do not count.
TEST(HelpTexts, CopyFinderTellsProseFromNames) {
  const std::string en =
      "<p>Choose the COM port in the options dialog; the interface sets the device's line settings "
      "itself, and without a device the port stays closed.</p>";
  const struct {
    const char* what;
    std::string a, b;
    bool copy;
  } cases[] = {
      {"an English paragraph left in the German page", "<p>Die Schnittstelle wählen Sie im Dialog.</p>" + en, en, true},
      {"the same paragraph with other tags", "<li>" + en.substr(3, en.size() - 7) + "</li>", en, true},
      {"eleven words in common are no copy", "<p>Wählen Sie: choose the port in the dialog and the interface sets it</p>",
       "<p>We choose the port in the dialog and the interface sets it, see below.</p>", false},
      {"a list of functions", "<p>Funktionen: sin, cos, tan, arcsin, arccos, arctan, sinh, cosh, tanh, arcsinh, arccosh, arctanh, ln, exp.</p>",
       "<p>Functions: sin, cos, tan, arcsin, arccos, arctan, sinh, cosh, tanh, arcsinh, arccosh, arctanh, ln, exp.</p>", false},
      {"names in bold, code and quotes",
       "<p>Zeilen <b>send read adress send write adress send data byte receive data byte acknowledge</b> und "
       "\"wait acknowledge no acknowledge stop send read adress send write adress\"</p>",
       "<p>Rows <b>send read adress send write adress send data byte receive data byte acknowledge</b> and "
       "\"wait acknowledge no acknowledge stop send read adress send write adress\"</p>",
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(!CopiedRun(c.a, c.b).empty(), c.copy) << c.what;
}

TEST(HelpTexts, NoPageHoldsACopyOfAnotherLanguagesPage) {
  auto check = [](const std::string& page, const std::string (&text)[3]) {
    for (int a = 0; a < 3; ++a)
      for (int b = a + 1; b < 3; ++b) {
        const std::string run = CopiedRun(text[a], text[b]);
        EXPECT_EQ(run, "") << page << ": " << kLanguages[a] << " and " << kLanguages[b] << " share";
      }
  };
  for (const std::string& name : Sources().Classes()) check(name, Sources().Find(name)->Text);
  for (const THelpText& p : Sources().PagesWithoutClass()) check("page-" + std::to_string(p.Context), p.Text);
}

// Ten classes of different families, each generated from its text file in three languages: the
// page of the class's context holds the class's text (shared fragments put in), not the
// stand-in for a class without one. The sources themselves do not ship.
TEST(HelpTexts, PagesOfTenFamiliesAreGeneratedFromTheTextFiles) {
  const auto classes = ClassesWithPages();
  const std::string help = std::string(KEL_BUILD_DIR) + "/help";
  EXPECT_FALSE(fs::exists(help + "/src"));
  for (const char* cls : {"TModbusRTU_ReadCoils", "TBTAnd", "TBTAnalogSchalter", "TComStringSenden", "TBT7Segment",
                          "TBTSchalter", "TBT_Scope", "TBTMediaPlayer", "TMakro", "TAD12LC"}) {
    SCOPED_TRACE(cls);
    const auto it = classes.find(cls);
    ASSERT_NE(it, classes.end());
    const THelpText* t = Sources().Find(cls);
    ASSERT_NE(t, nullptr);
    for (int l = 0; l < 3; ++l) {
      std::ifstream f(help + "/" + kLanguages[l] + "/" + std::to_string(it->second) + ".html", std::ios::binary);
      std::stringstream s;
      s << f.rdbuf();
      const std::string page = s.str();
      const std::string heading = "<h1 id=\"" + std::string(cls) + "\">";
      const std::size_t at = page.find(heading);
      ASSERT_NE(at, std::string::npos) << kLanguages[l];
      EXPECT_EQ(t->Text[l].find("<!--#include"), std::string::npos);
      // The generator renames example files; the text's opening stands as written.
      const std::string opening = t->Text[l].substr(0, 120);
      EXPECT_NE(page.find(opening, at), std::string::npos) << kLanguages[l] << ": " << opening;
    }
  }
}

// The contents page lists the components by the names the library strip gives them, spelt as
// each language spells them.
TEST(HelpTexts, TheContentsPageNamesEachComponentAsItsLanguageSpellsIt) {
  const auto classes = ClassesWithPages();
  const std::string help = std::string(KEL_BUILD_DIR) + "/help";
  const struct {
    const char* cls;
    const char* shown[3];
  } cases[] = {
      {"TBTStrMux", {"$Multiplexer", "$Multiplexer", "$Multiplexeur"}},
      {"TBTAnalogMux", {"Multiplexer analog", "Analogue Multiplexer", "Multiplexeur analogique"}},
      {"TBTMUX4", {"4-Kanal Multiplexer", "4-Channel Multiplexer", "Multiplexeur 4 canaux"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cls);
    const auto it = classes.find(c.cls);
    ASSERT_NE(it, classes.end());
    for (int l = 0; l < 3; ++l) {
      std::ifstream f(help + "/" + kLanguages[l] + "/0.html", std::ios::binary);
      std::stringstream s;
      s << f.rdbuf();
      const std::string entry =
          "<li><a href=\"" + std::to_string(it->second) + ".html#" + c.cls + "\">" + c.shown[l] + "</a></li>";
      EXPECT_NE(s.str().find(entry), std::string::npos) << kLanguages[l] << ": " << entry;
    }
  }
}

// ---- the include directive ----------------------------------------------------------------

TEST(HelpTexts, IncludesPutInTheFragmentAndAMissingOneNamesTheFile) {
  SourceTree tree;
  tree.Write("shared/levels.html", "<p>Inputs read high.</p>\n");
  tree.Write("shared/pins.html", "<h2>Pins</h2>\n<!--#include shared/levels.html-->\n");
  tree.Write("TA.html", "<p>A.</p>\n<!--#include shared/pins.html--> <!--#include shared/levels.html-->\n");
  tree.Write("page-5400.html", "<title>Ä options</title>\n<!--#include shared/levels.html-->\n");
  {
    THelpTexts t;
    std::string error;
    ASSERT_TRUE(t.Load(tree.root.string(), error)) << error;
    ASSERT_NE(t.Find("TA"), nullptr);
    EXPECT_EQ(t.Find("TA")->Text[1], "<p>A.</p>\n<h2>Pins</h2>\n<p>Inputs read high.</p> <p>Inputs read high.</p>");
    ASSERT_EQ(t.PagesWithoutClass().size(), 1u);
    EXPECT_EQ(t.PagesWithoutClass()[0].Title[2], "Ä options");
    EXPECT_EQ(t.PagesWithoutClass()[0].Text[0], "<p>Inputs read high.</p>");
  }
  const struct {
    const char* file;
    const char* text;
    const char* said;  // what the message names besides the page
  } faults[] = {
      {"TB.html", "<p>B</p><!--#include shared/gone.html-->", "shared/gone.html"},
      {"TB.html", "<!--#include shared/loop.html-->", "nested"},
      {"TB.html", "<!--#include ../../../etc/passwd-->", "shared/"},
      {"TB.html", "<!--#include shared/levels.html", "not closed"},
      {"page-77.html", "<p>no title line</p>", "<title>"},
      {"page-x.html", "<title>X</title>\n<p>x</p>", "page-<help context>"},
  };
  tree.Write("shared/loop.html", "<!--#include shared/loop.html-->");
  for (const auto& f : faults) {
    tree.Write(f.file, f.text);
    THelpTexts t;
    std::string error;
    EXPECT_FALSE(t.Load(tree.root.string(), error)) << f.text;
    EXPECT_NE(error.find(f.file), std::string::npos) << error;
    EXPECT_NE(error.find(f.said), std::string::npos) << error;
    for (const char* l : kLanguages) fs::remove(tree.root / l / f.file);
  }
}

}  // namespace
