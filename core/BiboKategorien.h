#pragma once
// The library's categories: the table of 60 category files, their menu (five groups), the
// stepping to the next and previous category, the quick search index, the parts list text, and
// which class belongs in which category file (the library files are generated from it).
// Qt-free.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TBauteil;
class TBibo;
class TPlatine;

constexpr int kKategorieCount = 60;
constexpr int kStartKategorie = 16;  // shown after start and when no entry is given
constexpr int kMakroTag = -1;        // the tag of the macro library
constexpr int kSeparatorTag = 999;

struct TBiboKategorie {
  std::string Caption;  // in the user's language (ANSI), at most 30 characters
  std::string Datei;    // file name in the library folder
  int Gruppe = 0;       // 0 front panel, 1 logic, 2 analog, 3 miscellaneous, 4 hardware
};

// The table in a language (0 German, 1 English, 2 French).
std::array<TBiboKategorie, kKategorieCount> FillKategorien(int language);

// The top-level entries of the library menu: the five groups, a separator, "Makros", a
// separator and "Makro löschen". Only the groups have sub-entries: category indices, and
// kSeparatorTag for a separator.
constexpr int kMenuTopCount = 9;
constexpr int kMenuMakros = 6;
constexpr int kMenuDelete = 8;
const std::array<std::vector<int>, kMenuTopCount>& BiboMenu();
// Caption of a top-level entry in a language; "-" for the separators.
std::string BiboMenuCaption(int top, int language);
// The glyph name of a group, or "MAKRO" for the macro library (group -1).
const char* BiboGroupGlyph(int group);
// "Makros" / "Macros" / "Macros".
std::string MakroCaption(int language);
// (group entry, sub-entry) of the menu entry with that tag; (-1, -1) when none.
std::pair<int, int> FindKategorie(int tag);
// The category shown after "next" / "previous" from the one with that tag (wrapping around).
int NextKategorie(int tag);
int PrevKategorie(int tag);

// ---- quick search ------------------------------------------------------------------------
struct TSearchIndex {
  std::vector<std::string> Names;    // library names, first carriage return as blank, each once
  std::vector<std::string> Classes;  // class name, or "Hardware" + the interface class
  // What a search reads for each name: the name and, where the library shows a name that is not
  // in the current language, the current language's own words for the component.
  std::vector<std::string> Texts;
};
// The current language's words for what a component does where its library name does not say
// it in that language: the logic gates (shown by their English function names in every
// language) and the components that start another program; empty for every other class.
std::string SearchWords(const std::string& className, int language);
// Loads every category file that exists in the folder into the strip (painting suspended) and
// collects the names of its components. A damaged file adds what it holds and is reported
// through onError (its message); the strip is left empty.
TSearchIndex BuildSearchIndex(TBibo& strip, const std::string& folder,
                              const std::function<void(const std::string&)>& onError);
// The indices of the names (or an index's Texts) that contain every blank-separated word of the
// text (upper case compared); an empty text gives all.
std::vector<int> SearchFilter(const std::vector<std::string>& names, const std::string& text);
// The index of the first name equal to the text, or -1.
int FindSearchName(const TSearchIndex& index, const std::string& name);

// ---- parts list --------------------------------------------------------------------------
struct TPartsListOptions {
  bool Gruppen = false;  // group headings
  bool Makros = false;   // list the contents of macros
};
// The parts list lines of a board, indented by n blanks. Loads every category file of the
// folder into the strip (painting suspended); damaged files are reported through onError.
void StuecklisteReport(TPlatine& board, int indent, TBibo& strip, const std::string& folder,
                       const TPartsListOptions& opt, std::vector<std::string>& lines,
                       const std::function<void(const std::string&)>& onError);
// The title line of the parts list.
std::string StuecklisteTitle(int language);

// ---- contents of the category files ---------------------------------------------------------
// Per library file name, the classes it holds in their order. Files that no class uses yet
// are listed with no classes (they are written as empty libraries).
const std::vector<std::pair<std::string, std::vector<std::string>>>& BiboFileContents();
// Registered classes that no category holds on purpose (bases, wires, labels, macros).
bool IsNonLibraryClass(const std::string& className);
// Writes every category file into the folder (created when missing) from the class registry;
// the classes a file names that the registry lacks are left out. Returns the files written.
int GenerateBiboFiles(const std::string& folder, std::vector<std::string>* missingClasses = nullptr);
// Registered classes that are in no category file and not left out on purpose.
std::vector<std::string> ClassesWithoutCategory();
// Every class a library offers: the registered component classes (bases, wires, labels and
// macros left out) and, as "Hardware" + its name, every registered device interface class.
std::vector<std::string> LibraryClassNames();
// An object of such a name (a device interface wrapped in its hardware component); nullptr
// for a name nobody registered.
std::unique_ptr<TBauteil> CreateLibraryClass(const std::string& cls);
