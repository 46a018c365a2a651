/*
 * The 8-bit latch: the width of 8 goes to TBTLatchBase, and the rest here is prefix and texts.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/Registers.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTREG8_T);

TBTREG8_T::TBTREG8_T() : TBTLatchBase(8, "8LAT") {}

std::string TBTREG8_T::BiboName() const { return digital::ByLanguage("8-bit Latch", "Latch (8-bit)", "Latch 8 bits"); }

std::string TBTREG8_T::SymbolText() const { return "Latch (8)"; }
