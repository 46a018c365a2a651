#pragma once
// Row texts of the alarm clock whose words the shared dictionary already holds with other
// meanings ("Zeit" as a duration, "Wochentag" as a working day): the clock keeps its own.
#include <string>

#include "core/Translator.h"
#include "platform/Ansi.h"

enum TTimerText { kTextZeit, kTextTaeglich, kTextWochentag };

inline std::string TimerText(TTimerText t) {
  static const std::string texts[3][3] = {{"Zeit", "Time", "Heure"},
                                          {"T\xE4glich", "Daily", "Tous les jours"},
                                          {"Wochentag", "Day of week", "Jour ouvrable"}};
  return ByLanguage(texts[t]);
}
