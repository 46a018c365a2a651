#pragma once
// Words of a text that belong to another language: those only the other languages' columns of
// the dictionary hold. A row or menu text of the language shown that uses one fell back on, or
// was never given, its own language's text.
#include <cctype>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Translator.h"

namespace testwords {

// Lower-case words of four letters or more (shorter ones the languages share too often).
inline std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::string w;
  for (char c : text + " ") {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u) || u >= 0xC0) {
      w += static_cast<char>(std::tolower(u));
    } else {
      if (w.size() >= 4) out.push_back(w);
      w.clear();
    }
  }
  return out;
}

// Per language (0 German, 1 English, 2 French; by default the two the dictionary translates
// into), the words that only the other two languages' columns hold.
inline std::map<int, std::set<std::string>> ForeignWords(std::initializer_list<int> languages = {1, 2}) {
  std::set<std::string> column[3];
  for (const TTranslation& t : TranslationList()) {
    for (const auto& w : Words(t.German)) column[0].insert(w);
    for (const auto& w : Words(t.English)) column[1].insert(w);
    for (const auto& w : Words(t.French)) column[2].insert(w);
  }
  std::map<int, std::set<std::string>> out;
  for (int lang : languages)
    for (int other = 0; other < 3; ++other) {
      if (other == lang) continue;
      for (const auto& w : column[other])
        if (!column[lang].count(w)) out[lang].insert(w);
    }
  return out;
}

}  // namespace testwords
