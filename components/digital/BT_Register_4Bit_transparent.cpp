/*
 * The 4-bit latch, which differs from its 2-bit and 16-bit relatives only in width, prefix and
 * texts.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/Registers.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTREG4_T);

TBTREG4_T::TBTREG4_T() : TBTLatchBase(4, "4LAT") {}

std::string TBTREG4_T::BiboName() const { return digital::ByLanguage("4-bit Latch", "Latch (4-bit)", "Latch 4 bits"); }

std::string TBTREG4_T::SymbolText() const { return "Latch (4)"; }
