/*
 * Configures the shared counter base as a binary counter of 4 bits, with 15, the largest 4-bit
 * number, as its limit.
 */
#include "components/digital/Counters.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTCNT4);

TBTCNT4::TBTCNT4() : TBTCounterBase(4, 15, false, true, "ZBIN") {}

std::string TBTCNT4::BiboName() const { return digital::ByLanguage("4-bit Zähler", "Counter\r(4 bit)", "Compteur\r4 bits"); }

std::string TBTCNT4::SymbolText() const { return digital::ByLanguage("Zähler (4)", "Counter (4)", "Compteur (4)"); }
