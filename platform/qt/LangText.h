#pragma once
// Dialogs hold their texts in German, English and French and pick one by the language index
// (0 German, 1 English, 2 French; anything else shows the German text, as a form's design does).
#include <QString>

inline QString Pick3(int language, const char* german, const char* english, const char* french) {
  switch (language) {
    case 1: return QString::fromUtf8(english);
    case 2: return QString::fromUtf8(french);
    default: return QString::fromUtf8(german);
  }
}
