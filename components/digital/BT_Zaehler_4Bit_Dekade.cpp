/*
 * Configures the shared counter base as a decade counter: its limit of 9 needs four bits, as three
 * bits reach only 7.
 */
#include "components/digital/Counters.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTCNT4D);

TBTCNT4D::TBTCNT4D() : TBTCounterBase(4, 9, false, true, "ZDEK") {}

std::string TBTCNT4D::BiboName() const { return digital::ByLanguage("4-bit Zähler\r(dekade)", "Decade counter\r(4 bit)", "Compteur décade\r4 bits"); }

std::string TBTCNT4D::SymbolText() const { return digital::ByLanguage("Zähler (Dez)", "D-counter", "Compteur-D"); }
