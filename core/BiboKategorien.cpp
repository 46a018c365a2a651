// Library categories, the library menu's order and stepping, quick search, parts list, and
// the contents of the category files.
#include "core/BiboKategorien.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/BT_Makro.h"
#include "core/Bibo.h"
#include "core/Iobt.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"

namespace {

// Turns a fixed table of categories into captions in three languages, the library menu and its
// stepping, the quick-search index, the parts list and the generated category files. A category's
// position in kRows is the tag that the menu, FindKategorie and the stepping functions pass
// around. The search index and the parts list load the category files one after another into the
// caller's strip with painting off, and leave it empty. Generation runs the other way, from class
// names through fresh objects to files. The menu and the per-file class lists are built once, on
// first use, and then kept.
struct Row {
  const char* de;
  const char* en;
  const char* fr;
  const char* file;
  int group;
};

// Captions are UTF-8 here and become ANSI when the table is filled.
constexpr Row kRows[kKategorieCount] = {
    {"Bedienung digital", "Digital controls", "Commandes digitales", "bedien_d.bib", 0},
    {"Bedienung analog", "Analogue controls", "Commandes analogiques", "bedien_a.bib", 0},
    {"Gatter", "Gates", "Portes", "gatter.bib", 1},
    {"Flipflops", "Flip-flops", "Flip-flops", "flipflop.bib", 1},
    {"Zähler", "Counter", "Compteurs", "zaehler.bib", 1},
    {"Register", "Register", "Registres", "register.bib", 1},
    {"Schieberegister", "Shift register", "Reg. à décalage", "schieber.bib", 1},
    {"Multiplexer", "Multiplexer", "Multiplexeurs", "mux.bib", 1},
    {"Arithmetik", "Arithmetic", "Arithmétique", "arithm.bib", 1},
    {"Ram && Rom", "RAM && ROM", "RAM && ROM", "ramrom.bib", 1},
    {"Zeitgeber", "Timer", "Timers", "timer.bib", 1},
    {"Diverses", "Miscellaneous", "Divers", "diverses.bib", 3},
    {"Allgemein, PC", "Miscellaneous", "PC général", "hardware.bib", 4},
    {"Berechnung", "Calculation", "Calcul", "Math.bib", 2},
    {"AD/DA-Wandler", "AD/DA", "AN/NA", "wandler.bib", 1},
    {"Sonstige", "Miscellaneous", "Divers", "analog.bib", 2},
    {"Anzeigen", "Displays", "Afficheurs", "anzeigen.bib", 0},
    {"Digitales", "Logic", "Logique", "digital.bib", 1},
    {"Kolter", "Kolter", "Kolter", "kolter.bib", 4},
    {"ELV", "ELV", "ELV", "elv.bib", 4},
    {"ModulBus", "ModulBus", "ModulBus", "modulbus.bib", 4},
    {"RS-232", "RS-232", "RS-232", "com.bib", 4},
    {"Uhren", "Clocks", "Horloges", "uhren.bib", 0},
    {"Dekoder", "Decoder", "Décodeur", "dekoder.bib", 1},
    {"Multimeter", "Multimeter", "Multimètres", "dmm.bib", 4},
    {"Relaiskarten", "Relay cards", "Cartes Relais", "relais.bib", 4},
    {"Portzugriffe", "Port access", "Port d'accès", "ports.bib", 4},
    {"Digitales", "Logic", "Logique", "digital.bib", 1},
    {"BMC", "BMC", "BMC", "bmc.bib", 4},
    {"Meilhaus", "Meilhaus", "Meilhaus", "meilhaus.bib", 4},
    {"Phidgets", "Phidgets", "Phidgets", "phidgets.bib", 4},
    {"LabJack", "LabJack", "LabJack", "labjack.bib", 4},
    {"Hygrosens", "Hygrosens", "Hygrosens", "Hygrosens.bib", 4},
    {"fischertechnik", "fischertechnik", "fischertechnik", "fischertechnik.bib", 4},
    {"Regler", "Controllers", "Contrôleurs", "Regler.bib", 2},
    {"Strings", "Strings", "Chaîne", "Strings.bib", 3},
    {"Schreiber", "Plots", "Traceurs", "Schreiber.bib", 0},
    {"Dateizugriff", "File access", "Fichiers", "Files.bib", 3},
    {"DDE", "DDE", "DDE", "DDE.bib", 3},
    {"Hotkeys", "Hotkeys", "Raccourci", "Hotkeys.bib", 3},
    {"Conrad", "Conrad", "Conrad", "Conrad.bib", 4},
    {"Velleman", "Velleman", "Velleman", "Velleman.bib", 4},
    {"OPC", "OPC", "OPC", "OPC.bib", 4},
    {"MIDI", "MIDI", "MIDI", "MIDI.bib", 4},
    {"Vergleicher", "Comparators", "Comparateurs", "Vergleicher.bib", 2},
    {"Verstärker", "Amplifiers", "Amplificateurs", "Verstaerker.bib", 2},
    {"Multiplexer", "Multiplexer", "Multiplexeurs", "AMUX.bib", 2},
    {"Quellen", "Sources", "Sources", "Quellen.bib", 2},
    {"Plus,Masse,Test", "Vcc,Ground,Test", "Vcc,Masse,Test", "Masse.bib", 3},
    {"Andere Hersteller", "Other manufacturers", "Autres fabricants", "HW_Andere.bib", 4},
    {"Data Translation", "Data Translation", "Data Translation", "DataTranslation.bib", 4},
    {"Modbus/TCP", "Modbus/TCP", "Modbus/TCP", "ModbusTCP.bib", 4},
    {"Modbus/RTU", "Modbus/RTU", "Modbus/RTU", "ModbusRTU.bib", 4},
    {"Norvex", "Norvex", "Norvex", "Norvex.bib", 4},
    {"Code Mercenaries", "Code Mercenaries", "Code Mercenaries", "CodeMercs.bib", 4},
    {"Toradex", "Toradex", "Toradex", "Toradex.bib", 4},
    {"H-TRONIC", "H-TRONIC", "H-TRONIC", "Htronic.bib", 4},
    {"Quancom", "Quancom", "Quancom", "Quancom.bib", 4},
    {"Deditec", "Deditec", "Deditec", "Deditec.bib", 4},
    {"Teracom", "Teracom", "Teracom", "Teracom.bib", 4},
};

// The order in which categories join their group's menu entry; -g is a separator in group g.
constexpr int kMenuOrder[] = {16, 1,  0,  36, 22, 14, 8,  23, 3,  2,  7,  9,  5,  6,  10, 4,  48, 37, 38, 39, 35,
                              -3, 11, 13, 46, 47, 34, 44, 45, -2, 15, 12, 43, 52, 51, 24, 42, 26, 25, 21, -4, 53,
                              28, 54, 40, 50, 58, 19, 33, 56, 32, 18, 31, 29, 20, 30, 57, 59, 55, 41, -4, 49};

// Any language other than 1 or 2 falls back to German, so callers need no range check.
std::string Pick(int language, const char* de, const char* en, const char* fr) {
  return Utf8ToAnsi(language == 1 ? en : language == 2 ? fr : de);
}

// Upper case of a Windows-1252 text (letters with accents included).
std::string AnsiUpper(std::string s) {
  for (char& ch : s) {
    // Plain char may be signed, which would make the accented letters negative and the range tests
    // below fail, hence the detour over unsigned char.
    auto c = static_cast<unsigned char>(ch);
    // Accented letters mostly sit 32 above their capitals, so 0xE4 becomes 0xC4. 0xF7 is left out
    // because it is the division sign, not a letter. 0x9A, 0x9C and 0x9E lie 16 above theirs, and
    // the capital of 0xFF is at 0x9F.
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) c = static_cast<unsigned char>(c - 32);
    else if (c == 0x9A || c == 0x9C || c == 0x9E) c = static_cast<unsigned char>(c - 16);
    else if (c == 0xFF) c = 0x9F;
    ch = static_cast<char>(c);
  }
  return s;
}

// Loads a category file into the strip; false when it is not there. A damaged file keeps what
// it holds and is reported.
bool LoadCategory(TBibo& strip, const std::string& folder, const std::string& file,
                  const std::function<void(const std::string&)>& onError) {
  // The file names in the table mix upper and lower case, so the lookup must not depend on the
  // spelling on disk.
  auto path = files::FindNoCase(files::WithSlash(folder), file);
  if (!path) return false;
  try {
    strip.LoadFromFile(*path);
  } catch (const EBiboError& e) {
    // The error ends here and the function still returns true, so the callers go on with the
    // entries that were read. Exceptions of other types pass through to the caller.
    if (onError) onError(e.what());
  }
  return true;
}

// Gives device components the "Hardware" + interface form that CreateLibraryClass and
// BiboFileContents also use, so that different interfaces do not fall together under one class
// name.
std::string ClassText(const TBauteil& b) {
  TBiboHardwareInfo hw = BiboHardware(b);
  if (hw.IsHardware) return "Hardware" + hw.InterfaceClass;
  return b.ClassName();
}

}  // namespace

std::array<TBiboKategorie, kKategorieCount> FillKategorien(int language) {
  std::array<TBiboKategorie, kKategorieCount> t;
  for (int k = 0; k < kKategorieCount; ++k) {
    const Row& r = kRows[k];
    // The cut to 30 comes after the conversion to ANSI, where a character is one byte. Cutting the
    // UTF-8 text could split an accented letter.
    t[static_cast<std::size_t>(k)] = {Pick(language, r.de, r.en, r.fr).substr(0, 30), r.file, r.group};
  }
  return t;
}

// The returned reference stays valid for the rest of the run, because the menu is a local static.
// It holds no captions and so does not depend on the language.
const std::array<std::vector<int>, kMenuTopCount>& BiboMenu() {
  static const auto menu = [] {
    std::array<std::vector<int>, kMenuTopCount> m;
    for (int k : kMenuOrder) {
      // A negative number names the group that gets the separator: -3 adds one to group 3 after
      // the entries it has so far. Group 0 cannot have a separator in this scheme, since 0 is the
      // tag of the first category.
      if (k < 0)
        m[static_cast<std::size_t>(-k)].push_back(kSeparatorTag);
      else
        m[static_cast<std::size_t>(kRows[k].group)].push_back(k);
    }
    // Entries 5 to 8 (the separators, the macros and the delete entry) stay empty here, and the
    // stepping functions rely on that to pass over them.
    return m;
  }();
  return menu;
}

// Entries 5 and 7 are the separators and reach the default branch, as does any number outside the
// menu.
std::string BiboMenuCaption(int top, int language) {
  switch (top) {
    case 0: return Pick(language, "Frontplattenelemente", "Control elements", "Eléments de commande");
    case 1: return Pick(language, "Logikbauteile", "Logic components", "Composants logiques");
    case 2: return Pick(language, "Analoges", "Analogue components", "Composants analogiques");
    case 3: return Pick(language, "Diverses", "Miscellaneous", "Divers");
    case 4: return Pick(language, "Hardware", "Hardware components", "Composants Hardware");
    case kMenuMakros: return MakroCaption(language);
    case kMenuDelete: return Pick(language, "Makro löschen", "Delete macro", "Effacer macro");
    default: return "-";
  }
}

// Any group outside 0 to 4 gives the macro glyph, so the macro library needs no entry in the
// array.
const char* BiboGroupGlyph(int group) {
  static const char* const glyphs[] = {"LED", "GATTER", "ANALOG", "DIVERSES", "HARDWARE"};
  return group >= 0 && group < 5 ? glyphs[group] : "MAKRO";
}

std::string MakroCaption(int language) { return Pick(language, "Makros", "Macros", "Macros"); }

// Both numbers are positions in BiboMenu(), not table indices. Tag 16 gives (0, 0), as it stands
// first in group 0. Categories 17 and 27 are in the table but not in the menu order, so they give
// (-1, -1) just like the macro tag.
std::pair<int, int> FindKategorie(int tag) {
  const auto& m = BiboMenu();
  for (int g = 0; g < kMenuTopCount; ++g)
    for (std::size_t e = 0; e < m[static_cast<std::size_t>(g)].size(); ++e)
      if (m[static_cast<std::size_t>(g)][e] == tag) return {g, static_cast<int>(e)};
  return {-1, -1};
}

// Steps within the group first and then to the first entry of the next group that has entries.
// From 45 it passes the separator and gives 15; from 15, the last of group 2, it gives 48; from 49
// it wraps round to 16.
int NextKategorie(int tag) {
  const auto& m = BiboMenu();
  auto [g, e] = FindKategorie(tag);
  // For a tag that is not in the menu, e stays -1, so the step below lands on entry 0 of group 0,
  // which is category 16.
  if (g < 0) g = 0;
  auto sub = [&](int gi) -> const std::vector<int>& { return m[static_cast<std::size_t>(gi)]; };
  const int last = static_cast<int>(sub(g).size()) - 1;
  if (e < last) {
    ++e;
    // One extra step is enough because kMenuOrder never puts two separators in a row or one at the
    // end of a group. Changing the order must keep this, or the index runs past the list or the
    // separator's tag is returned as a category.
    if (sub(g)[static_cast<std::size_t>(e)] == kSeparatorTag) ++e;
  } else {
    do {
      // The loop passes the empty entries 5 to 8. It ends because the five groups have entries.
      g = (g + 1) % kMenuTopCount;
    } while (sub(g).empty());
    e = 0;
  }
  return sub(g)[static_cast<std::size_t>(e)];
}

// The mirror image of NextKategorie: from 11 it passes the separator and gives 35, and from 16 it
// wraps back to 49.
int PrevKategorie(int tag) {
  const auto& m = BiboMenu();
  auto [g, e] = FindKategorie(tag);
  if (g < 0) g = 0;
  auto sub = [&](int gi) -> const std::vector<int>& { return m[static_cast<std::size_t>(gi)]; };
  // True for the first entry of a group and also for a tag not in the menu (e is -1), which
  // therefore leads to the last entry of group 4, category 49.
  if (e < 1) {
    do {
      // Adding kMenuTopCount before the modulo keeps the value from going negative: from group 0
      // it gives 8, then 7, 6 and 5, which are empty, and then 4.
      g = (g + kMenuTopCount - 1) % kMenuTopCount;
    } while (sub(g).empty());
    e = static_cast<int>(sub(g).size()) - 1;
  } else {
    --e;
    // Safe to step again because no group starts with a separator.
    if (sub(g)[static_cast<std::size_t>(e)] == kSeparatorTag) --e;
  }
  return sub(g)[static_cast<std::size_t>(e)];
}

// ---- quick search ------------------------------------------------------------------------------

TSearchIndex BuildSearchIndex(TBibo& strip, const std::string& folder,
                              const std::function<void(const std::string&)>& onError) {
  TSearchIndex idx;
  std::set<std::string> seen;  // upper-case names, so that each name is listed once
  const bool noPaint = strip.NoPaint;
  // The caller's setting is kept above and put back at the end, so a strip whose painting was
  // already off stays that way.
  strip.NoPaint = true;
  for (const Row& row : kRows) {
    if (!LoadCategory(strip, folder, row.file, onError)) continue;
    for (int i = 0; i < strip.Count(); ++i) {
      const TBauteil& e = strip.Entry(i);
      // Entries that are not TIOBauteil objects are left out of the search.
      if (!dynamic_cast<const TIOBauteil*>(&e)) continue;
      std::string name = TBibo::EntryText(e);
      // The first category in table order that holds a name decides which class is listed for it.
      // This also makes the second pass over digital.bib, which stands in the table twice, add
      // nothing new.
      if (!seen.insert(AnsiUpper(name)).second) continue;
      // Names, Classes and Texts grow together, one element each per entry. An index from
      // SearchFilter or FindSearchName therefore fits all three.
      idx.Names.push_back(name);
      idx.Classes.push_back(ClassText(e));
      const std::string words = SearchWords(e.ClassName(), LanguageIndex);
      // The extra words go into the searched text and not into the shown name. With German as the
      // language, a TBTAnd entry gets " UND" appended and is found by "und".
      idx.Texts.push_back(words.empty() ? name : name + " " + words);
    }
  }
  strip.Clear();
  strip.NoPaint = noPaint;
  return idx;
}

std::string SearchWords(const std::string& className, int language) {
  // A German or French user looks for a gate by the function's name in his language; the
  // library shows the English one in all three. A user looks for the components that start
  // another program by what they do ("program", "start"), which their names do not say in
  // English and French (German names it: "Programm starten"), and not in any language for the
  // one named by the system call.
  struct Row {
    // Matched against the exact class name, not against the text the library shows.
    const char* cls;
    const char* words[3];
  };
  // The words are already Windows-1252 bytes, unlike the UTF-8 captions above, because they are
  // joined to ANSI names. The literal is split after \xC9 where a C follows, since the compiler
  // would otherwise read that C as part of the hex escape.
  static const Row kRows[] = {
      {"TBTAnd", {"UND", "", "ET"}},
      {"TBTNand", {"NICHT-UND", "", "NON-ET"}},
      {"TBTOr", {"ODER", "", "OU"}},
      {"TBTNor", {"NICHT-ODER", "", "NON-OU"}},
      {"TBTExor", {"EXKLUSIV-ODER XOR", "XOR", "OU-EXCLUSIF XOR"}},
      {"TBTInverter", {"NICHT", "NOT", "NON"}},
      {"TBTEXE", {"AUSF\xDCHREN", "PROGRAM START RUN LAUNCH", "PROGRAMME D\xC9MARRER LANCER"}},
      {"TBTEXEPARAM", {"PROGRAMM STARTEN AUSF\xDCHREN", "PROGRAM START RUN LAUNCH EXECUTE",
                       "PROGRAMME D\xC9MARRER LANCER EX\xC9" "CUTER"}},
  };
  // The language is used as an array index below, so a value outside 0 to 2 must leave here.
  if (language < 0 || language > 2) return {};
  for (const Row& r : kRows)
    if (className == r.cls) return r.words[language];
  return {};
}

// Splits the text into words and keeps each name that contains all of them as substrings, in any
// order. Part of a word is enough to match.
std::vector<int> SearchFilter(const std::vector<std::string>& names, const std::string& text) {
  std::vector<std::string> words;
  std::string up = AnsiUpper(text);
  std::size_t i = 0;
  while (i < up.size()) {
    std::size_t j = up.find(' ', i);
    if (j == std::string::npos) j = up.size();
    // Skips the empty pieces that leading or doubled blanks produce: "and  4" gives the words AND
    // and 4.
    if (j > i) words.push_back(up.substr(i, j - i));
    i = j + 1;
  }
  std::vector<int> out;
  for (std::size_t k = 0; k < names.size(); ++k) {
    std::string n = AnsiUpper(names[k]);
    // With no words the test holds for every name, which is how an empty or blank text lists
    // everything.
    bool all = std::all_of(words.begin(), words.end(), [&](const std::string& w) { return n.find(w) != std::string::npos; });
    if (all) out.push_back(static_cast<int>(k));
  }
  return out;
}

// Compares exactly, including case, unlike SearchFilter. The result is also the position in
// Classes and Texts.
int FindSearchName(const TSearchIndex& index, const std::string& name) {
  for (std::size_t i = 0; i < index.Names.size(); ++i)
    if (index.Names[i] == name) return static_cast<int>(i);
  return -1;
}

// ---- parts list --------------------------------------------------------------------------------

std::string StuecklisteTitle(int language) {
  return Pick(language, "Stückliste", "Components list", "Liste de composants");
}

// Goes through the categories in table order and prints a line for each library entry whose class
// is on the board, then lists the macros and, if asked, calls itself for their contents. Lines are
// appended, so what the caller already put there stays.
void StuecklisteReport(TPlatine& board, int indent, TBibo& strip, const std::string& folder,
                       const TPartsListOptions& opt, std::vector<std::string>& lines,
                       const std::function<void(const std::string&)>& onError) {
  // A negative indent would turn into a huge unsigned length, so it is raised to 0.
  const std::string prefix(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  const bool noPaint = strip.NoPaint;
  strip.NoPaint = true;
  const int language = LanguageIndex;
  const auto kategorien = FillKategorien(language);

  // The board's components by class name, counted once; each category then only looks up.
  std::map<std::string, std::vector<TIOBauteil*>> byClass;
  // The pointers are borrowed from the board, which must not change while the report runs.
  for (const auto& o : board.Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get())) byClass[c->ClassName()].push_back(c);

  // Holds the line count right after the latest heading. The end of the function uses it to see
  // whether anything followed the macro heading.
  std::size_t remembered = lines.size();
  for (int k = 0; k < kKategorieCount; ++k) {
    const TBiboKategorie& kat = kategorien[static_cast<std::size_t>(k)];
    if (!LoadCategory(strip, folder, kat.Datei, onError)) continue;
    bool heading = false;
    for (int i = 0; i < strip.Count(); ++i) {
      const TBauteil& entry = strip.Entry(i);
      auto it = byClass.find(entry.ClassName());
      if (it == byClass.end()) continue;
      const TBiboHardwareInfo entryHw = BiboHardware(entry);
      // The components this entry stands for. Device components can share a class name, so for a
      // hardware entry the interface class must match as well; otherwise each such entry would
      // count all devices of that class.
      std::vector<TIOBauteil*> same;
      for (TIOBauteil* c : it->second)
        if (!entryHw.IsHardware || BiboHardware(*c).InterfaceClass == entryHw.InterfaceClass) same.push_back(c);
      if (same.empty()) continue;
      // The heading waits for the first entry with a match, so categories the board does not use
      // leave no heading behind.
      if (opt.Gruppen && !heading) {
        lines.emplace_back();
        lines.push_back(prefix + "--- " + kat.Caption + " ---");
        heading = true;
        remembered = lines.size();
      }
      const std::string name = TBibo::EntryText(entry);
      const std::string cls = entry.ClassName();
      // These classes come with a variable number of pins, so they are counted separately per
      // number. Three gates with 2 inputs and one with 4 give two lines, "3x" with 2 inputs and
      // "1x" with 4.
      const bool byInputs = cls == "TBTAnd" || cls == "TBTNand" || cls == "TBTOr" || cls == "TBTNor" ||
                            cls == "TBTExor" || cls == "TBTDAC";
      const bool byOutputs = cls == "TBTADC";
      if (byInputs || byOutputs) {
        for (int j = 2; j <= 16; ++j) {
          int n = 0;
          // The comparison yields 0 or 1, so n counts the components with exactly j pins.
          for (TIOBauteil* c : same) n += (byInputs ? c->InputCount() : c->OutputCount()) == j;
          if (n > 0)
            lines.push_back(prefix + std::to_string(n) + "x " + name + ", " + std::to_string(j) +
                            (byInputs ? Pick(language, " Eingänge", " inputs", " entrées")
                                      : Pick(language, " Ausgänge", " outputs", " sorties")));
        }
      } else {
        lines.push_back(prefix + std::to_string(same.size()) + "x " + name);
      }
    }
  }

  // Macros, grouped by name in list order.
  std::vector<TMakro*> makros;
  for (const auto& o : board.Objects())
    if (auto* m = dynamic_cast<TMakro*>(o.get())) makros.push_back(m);
  if (opt.Gruppen) {
    // Unlike the category headings, this one is written before it is known whether any macro
    // follows; it is taken back at the end if none does.
    lines.emplace_back();
    lines.push_back(prefix + (language == 0 ? "--- Makros ---" : "--- Macros ---"));
    remembered = lines.size();
  }
  // Macros of one name are counted together and listed where the first of them stands.
  std::map<std::string, std::size_t> firstOfName;
  // Each macro name is represented by its first macro and a count. Macros A, B, A give A with 2
  // and B with 1.
  std::vector<std::pair<TMakro*, int>> groups;
  for (TMakro* m : makros) {
    // The size of groups is the index the new element will get. If the name is already known,
    // emplace changes nothing and gives back the stored index.
    auto [it, fresh] = firstOfName.emplace(m->MakroName(), groups.size());
    if (fresh)
      groups.emplace_back(m, 1);
    else
      ++groups[it->second].second;
  }
  for (auto& [m, count] : groups) {
    lines.push_back(prefix + std::to_string(count) + "x " + m->MakroName());
    if (opt.Makros && m->InnerBoard()) {
      // The contents come from the first macro of the name, and their counts are for one macro,
      // not multiplied by the number in front. The nested call reloads and clears the strip, which
      // does no harm here because the category loop is finished. It puts NoPaint back to true, the
      // value it found.
      StuecklisteReport(*m->InnerBoard(), indent + 3, strip, folder, opt, lines, onError);
      lines.emplace_back();
    }
  }
  // Nothing was added after the macro heading, so the blank line and the heading are removed.
  // Category headings are not affected, because remembered was last set after the macro heading.
  if (opt.Gruppen && lines.size() == remembered && lines.size() >= 2) lines.resize(lines.size() - 2);
  strip.Clear();
  strip.NoPaint = noPaint;
}

// ---- contents of the category files --------------------------------------------------------------

const std::vector<std::pair<std::string, std::vector<std::string>>>& BiboFileContents() {
  static const auto contents = [] {
    // Where a user looks for each component. A new class must be added here, or the
    // library test fails.
    std::map<std::string, std::vector<std::string>> byFile = {
        {"bedien_d.bib",
         {"TBTSchalter", "TBTTaster", "TBTDSlider", "TBTDPoti", "TBTHexInput", "TBTAuswahlliste", "TBTRaendel",
          "TBTTastatur"}},
        {"bedien_a.bib",
         {"TBTAnalogSchalter", "TBTAnalogSchalter2", "TBTAnalogTaster", "TBTAnalogTaster2", "TBTSlider", "TBTPoti",
          "TBTNumEingabe", "TBTJoyst"}},
        {"anzeigen.bib",
         {"TBTLed", "TBTDuoLED", "TBTRGB_LED", "TBT7Segment", "TBTNumDisplay", "TBTLEDDisplay", "TBTTextDisplay",
          "TBTCounter", "TBTHexDisplay", "TBTASCII_Display", "TBTLampe", "TBTLedBar", "TBTLeuchtbalken", "TBTZeiger",
          "TBTProjektor", "TBTMediaPlayer", "TBTBrowser"}},
        {"gatter.bib", {"TBTAnd", "TBTNand", "TBTOr", "TBTNor", "TBTExor", "TBTInverter", "TBTBustreiber"}},
        {"flipflop.bib", {"TBTRSFF", "TBTRSFFZ", "TBTRSFFF", "TBTDFFZ", "TBTDFFF", "TBTJKFF"}},
        {"zaehler.bib",
         {"TBTCNT4", "TBTCNT4D", "TBTCNTL", "TBTCNTLD", "TBTCNT8", "TBTCNTL8", "TBTCNT16", "TBTCNTL16", "TBTFreqCount"}},
        {"register.bib",
         {"TBTREG2", "TBTREG4", "TBTREG8", "TBTREG16", "TBTREG2_T", "TBTREG4_T", "TBTREG8_T", "TBTREG16_T"}},
        {"schieber.bib", {"TBTSREG", "TBTSREGL", "TBTSREG8", "TBTSREGL8", "TBTSREG16", "TBTSREGL16"}},
        {"mux.bib",
         {"TBTMUX2", "TBTMUX4", "TBTMUX8", "TBTMUX16", "TBTDMUX2", "TBTDMUX4", "TBTDMUX8", "TBTDMUX16"}},
        {"arithm.bib", {"TBTADD2", "TBTADD4", "TBTADD8", "TBTVGL4", "TBTVGL8"}},
        {"timer.bib",
         {"TBTTaktgeber", "TBTTaktgeber_ES", "TBTHiTakt", "TBTVCO", "TBTMonoFlop", "TBTMonoFlopDyn",
          "TBTVerzoegerung", "TBTOnOffDelay", "TBTPowerOnReset"}},
        {"dekoder.bib", {"TBTSeg7Decoder", "TBTBCDDekoder", "TBTAdressdekoder"}},
        {"Masse.bib", {"TBTMasse", "TBTVcc", "TBTTestpunkt", "TBTJump", "TBTJumpTarget", "TBTStop"}},
        {"diverses.bib",
         {"TBTPin", "TBTSetliste", "TBT_I2C_Master", "TBTDLL", "TBTEXE", "TBTEXEPARAM", "TBtSendMessage",
          "TBTFPActivate", "TBTEmailSenden"}},
        {"Hotkeys.bib", {"TBTHotkey_Empfangen", "TBTHotkey_Senden"}},
        {"DDE.bib", {"TBT_DDE_Client", "TBT_DDE_Client_Poke", "TBT_DDE_Server"}},
        {"ramrom.bib", {"TBTROM", "TBTRAM"}},
        {"Math.bib",
         {"TBTAdd", "TBTSub", "TBTMul", "TBTDiv", "TBTPolynom", "TBTMath", "TBTMittelwert", "TBTFormel",
          "TBTKorrekturtabelle"}},
        {"Quellen.bib", {"TBTFest", "TBTRandom", "TBTRampenGenerator", "TBTPulse", "TBTFktGenerator"}},
        {"wandler.bib", {"TBTDAC", "TBTADC"}},
        {"AMUX.bib", {"TBTAnalogMux", "TBTAnalogDemux"}},
        {"Regler.bib",
         {"TBT_2_Punkt_Regler", "TBT_Totzone", "TBT_Spiel", "TBT_P_Regler", "TBT_PI_Regler", "TBT_PD_Regler",
          "TBT_PID_Regler", "TBTPT1", "TBTPT2", "TBTDT1", "TBTIntegrierer", "TBTDifferenzierer"}},
        {"analog.bib", {"TBTRelais_2", "TBTRelais", "TBTSample", "TBT_AnalogDelay", "TBT_Inkretment", "TBTSampler",
          "TBTAudioTrigger", "TBTSound"}},
        {"Verstaerker.bib", {"TBTOffset", "TBTGain", "TBTVerstaerker", "TBTLimiter"}},
        {"Vergleicher.bib", {"TBTAnalogVgl", "TBTTrigger", "TBTRangeCheck"}},
        {"uhren.bib",
         {"TBTSysDate", "TBTSysTime", "TBTTagesSchaltuhr", "TBTWochenSchaltuhr", "TBTSchaltUhr", "TBTStopUhr"}},
        {"Files.bib", {"TBTFileReadLine", "TBTFileWrite", "TBTFileRead", "TBTMesswertRecorder"}},
        {"Strings.bib",
         {"TBTStrEdit", "TBTStrDisplay", "TBT_Str_Fest", "TBTStrPlus", "TBTStrCopy", "TBTStrDelete", "TBTStrInsert",
          "TBTStrReplace", "TBTStrPos", "TBTStrIndex", "TBTStrLength", "TBTStrUpper", "TBTStrTrim", "TBTStrCompare",
          "TBTStrASCII", "TBTStrChr", "TBT_Str_Value", "TBTStrFormat", "TBTStrParts", "TBTStrHold", "TBTStrBuffer",
          "TBTStrMux", "TBTStrInfo"}},
        {"Schreiber.bib", {"TBTGraf", "TBTXY", "TBTStiftplotter", "TBTTabelle", "TBT_Scope", "TBT_Analyser"}},
    };
    // Device interfaces name their library file when they register.
    if (const auto itfs = BiboHardwareHooks().InterfaceClasses)
      for (const auto& [itf, file] : itfs())
        if (!file.empty()) byFile[file].push_back("Hardware" + itf);
    // The output follows the table and not the map's sorted order. An interface whose file name
    // matches no row exactly, including case, is dropped here and then shows up in
    // ClassesWithoutCategory.
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    std::set<std::string> files;
    for (const Row& r : kRows) {
      // digital.bib stands in the table twice. Without this test it would be listed, and later
      // written, twice.
      if (!files.insert(r.file).second) continue;
      auto it = byFile.find(r.file);
      // A file without classes is still listed, so GenerateBiboFiles writes it with a count of 0.
      out.emplace_back(r.file, it == byFile.end() ? std::vector<std::string>{} : it->second);
    }
    return out;
  }();
  return contents;
}

// Keeps these names out of LibraryClassNames, and with that also out of the check in
// ClassesWithoutCategory.
bool IsNonLibraryClass(const std::string& className) {
  static const std::set<std::string> names = {"TBauteil", "TIOBauteil", "TSegment", "TText",
                                              "TGrundBT", "TBTFront",   "TMakro"};
  return names.count(className) > 0;
}

// Missing classes are appended to the caller's list, which is not cleared first. A missing class
// does not stop its file from being written, so the result can be full even though classes were
// left out.
int GenerateBiboFiles(const std::string& folder, std::vector<std::string>* missingClasses) {
  const std::string dir = files::WithSlash(folder);
  files::MakeDirs(dir);
  int written = 0;
  // The hook may be unset, hence the test before each call.
  const auto forget = BiboHardwareHooks().ForgetSharedDevices;
  for (const auto& [file, classes] : BiboFileContents()) {
    // Each entry is written as a fresh object of its class: what an object made before it left
    // on a shared device object (a port's line settings) is not its own.
    ByteBuffer body;
    TWriter w(body);
    // The count stands before the entries in the file but is known only after all objects were
    // tried, so the entries go into a buffer of their own first. With three classes of which one
    // is missing, the count is 2.
    std::int32_t count = 0;
    for (const std::string& cls : classes) {
      if (forget) forget();
      std::unique_ptr<TBauteil> obj = CreateLibraryClass(cls);
      if (!obj) {
        if (missingClasses) missingClasses->push_back(cls);
        continue;
      }
      WriteBiboEntry(*obj, w);
      ++count;
    }
    // Clears what the last object of this file left behind too, so nothing carries over once the
    // loop is done.
    if (forget) forget();
    ByteBuffer out;
    TWriter head(out);
    WriteBiboHeader(head);
    head.Integer(count);
    // Order matters: header, count, then the collected entries.
    out.insert(out.end(), body.begin(), body.end());
    // A file that could not be written is simply not counted. The caller notices it by comparing
    // the result with the size of BiboFileContents().
    if (files::WriteAllAtomic(dir + file, out)) ++written;
  }
  return written;
}

// The library's names minus those in the file lists. An interface that registered with an empty
// file name ends up here, because BiboFileContents skips it.
std::vector<std::string> ClassesWithoutCategory() {
  std::set<std::string> inFiles;
  for (const auto& [file, classes] : BiboFileContents()) inFiles.insert(classes.begin(), classes.end());
  std::vector<std::string> out;
  for (const std::string& cls : LibraryClassNames())
    if (!inFiles.count(cls)) out.push_back(cls);
  return out;
}

std::vector<std::string> LibraryClassNames() {
  std::vector<std::string> out;
  for (const std::string& cls : RegisteredBauteilClasses())
    if (!IsNonLibraryClass(cls)) out.push_back(cls);
  // Interfaces are added whether or not they name a file; without the hook the list holds the
  // registered classes alone.
  if (const auto itfs = BiboHardwareHooks().InterfaceClasses)
    for (const auto& [itf, file] : itfs()) out.push_back("Hardware" + itf);
  return out;
}

std::unique_ptr<TBauteil> CreateLibraryClass(const std::string& cls) {
  // A registered class whose own name starts with "Hardware" takes precedence and is created the
  // ordinary way below.
  if (cls.rfind("Hardware", 0) == 0 && !FindBauteilClass(cls)) {
    const auto createFor = BiboHardwareHooks().CreateFor;
    // The 8 is the length of "Hardware"; what follows is the interface name handed to the hook.
    // Without a hook the result is nullptr, which GenerateBiboFiles records as a missing class.
    return createFor ? createFor(cls.substr(8)) : nullptr;
  }
  // Checked first so that an unknown name gives nullptr here and CreateBauteil is called for
  // registered names alone.
  if (!FindBauteilClass(cls)) return nullptr;
  return CreateBauteil(cls);
}
