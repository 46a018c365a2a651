#pragma once
// What parts a heading or a reason from its text in the running language: French sets a space
// before the colon.
#include <string>

#include "core/Translator.h"

inline std::string ColonSep() { return LanguageIndex == 2 ? " : " : ": "; }
