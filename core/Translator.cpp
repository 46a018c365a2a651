#include "core/Translator.h"

#include <vector>

// Placeholder until the dictionary lands: an empty list, so every key reads "???".
std::uint8_t LanguageIndex = 0;
static std::vector<TTranslation> g_dict;

void InitTranslator() { g_dict.clear(); }
void AddTranslation(const std::string& g, const std::string& e, const std::string& f) { g_dict.emplace_back(g, e, f); }
std::string Translate(const std::string& key) {
  for (const auto& t : g_dict) {
    if (t.German == key) {
      switch (LanguageIndex) {
        case 0: return t.German;
        case 1: return t.English;
        case 2: return t.French;
        default: return "???";
      }
    }
  }
  return "???";
}
void FreeTranslator() { g_dict.clear(); }
int ReadSpracheIni() { return 0; }
