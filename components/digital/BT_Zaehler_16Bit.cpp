/*
 * The 16-bit counter without load, set up through TBTCounterBase; 65535 is 2^16 - 1, the largest
 * value 16 bits can hold.
 */
#include "components/digital/Counters.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTCNT16);

TBTCNT16::TBTCNT16() : TBTCounterBase(16, 65535, false, true, "Z16BIN") {}

std::string TBTCNT16::BiboName() const { return digital::ByLanguage("16-bit Zähler", "Counter\r(16 bit)", "Compteur\r16 bits"); }

std::string TBTCNT16::SymbolText() const { return digital::ByLanguage("Zähler (16)", "Counter (16)", "Compteur (16)"); }
