#pragma once
// The shared dictionary of German/English/French word triples, looked up by the German text.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// 0 German, 1 English, 2 French. Set once at start-up, before any window is built.
extern std::uint8_t LanguageIndex;
// The one of three texts (German, English, French) for the current language.
const std::string& ByLanguage(const std::string (&texts)[3]);
// The same for three texts given one by one (ANSI, in the order German, English, French).
std::string ByLanguage(const std::string& de, const std::string& en, const std::string& fr);

class TTranslation {
 public:
  TTranslation(std::string german, std::string english, std::string french)
      : German(std::move(german)), English(std::move(english)), French(std::move(french)) {}
  std::string German, English, French;
};

// Builds the dictionary with all its entries (idempotent: a second call rebuilds it).
void InitTranslator();
void AddTranslation(const std::string& german, const std::string& english, const std::string& french);
// The text of a German key in the current language; "???" for a key the dictionary lacks or a
// language index outside 0..2. Keys and results are ANSI texts.
std::string Translate(const std::string& germanKey);
void FreeTranslator();
// The entries in lookup order.
const std::vector<TTranslation>& TranslationList();
// The language index from "SPRACHE.INI" (name found ignoring case) in the program folder; 0
// when the file, section or key is missing. The caller keeps the low byte.
int ReadSpracheIni();
// The same for "SPRACHE.INI" in another folder.
int ReadSpracheIni(const std::string& folder);
