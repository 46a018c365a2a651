/*
 * The 2-bit latch, made from TBTLatchBase with width 2; its symbol text is the same in every
 * language.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/Registers.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTREG2_T);

TBTREG2_T::TBTREG2_T() : TBTLatchBase(2, "2LAT") {}

std::string TBTREG2_T::BiboName() const { return digital::ByLanguage("2-bit Latch", "Latch (2-bit)", "Latch (2 bits)"); }

std::string TBTREG2_T::SymbolText() const { return "Latch (2)"; }
