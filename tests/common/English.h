#pragma once
// The program's texts in English for one test, German again after it.

#include "core/Translator.h"

struct English {
  English() {
    InitTranslator();
    LanguageIndex = 1;
  }
  ~English() { LanguageIndex = 0; }
  English(const English&) = delete;
  English& operator=(const English&) = delete;
};
