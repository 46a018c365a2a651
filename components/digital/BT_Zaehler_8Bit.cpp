/*
 * Configures the shared counter base as a binary counter of 8 bits, with 255, that is 2^8 - 1, as
 * its limit.
 */
#include "components/digital/Counters.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTCNT8);

TBTCNT8::TBTCNT8() : TBTCounterBase(8, 255, false, true, "Z8BIN") {}

std::string TBTCNT8::BiboName() const { return digital::ByLanguage("8-bit Zähler", "Counter\r(8 bit)", "Compteur\r8 bits"); }

std::string TBTCNT8::SymbolText() const { return digital::ByLanguage("Zähler (8)", "Counter (8)", "Compteur (8)"); }
