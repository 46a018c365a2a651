/*
 * Configures the shared counter base as a loadable decade counter, 4 bits wide and limited to 9
 * instead of the 15 four bits could hold.
 */
#include "components/digital/Counters.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTCNTLD);

TBTCNTLD::TBTCNTLD() : TBTCounterBase(4, 9, true, true, "ZDEKL") {}

std::string TBTCNTLD::BiboName() const { return digital::ByLanguage("4-bit Zähler\r(dekade, ladbar)", "Decade counter\rwith load", "Compteur décade\ravec chargement"); }

std::string TBTCNTLD::SymbolText() const { return digital::ByLanguage("Zähler, ladbar (Dez)", "Decade counter", "Compteur décade"); }
