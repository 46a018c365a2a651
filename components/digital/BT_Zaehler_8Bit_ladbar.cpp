/*
 * Configures the shared counter base as a loadable binary counter of 8 bits, with 255, the largest
 * 8-bit number, as its limit.
 */
#include "components/digital/Counters.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTCNTL8);

TBTCNTL8::TBTCNTL8() : TBTCounterBase(8, 255, true, true, "Z8BINL") {}

std::string TBTCNTL8::BiboName() const { return digital::ByLanguage("8-bit Zähler\r(ladbar)", "Counter (8 bit)\rwith load", "Compteur avec\rchargement 8 bits"); }

std::string TBTCNTL8::SymbolText() const { return digital::ByLanguage("Zähler, ladbar (8)", "Counter (8)", "Compteur (8)"); }
