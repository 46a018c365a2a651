/*
 * The 16-bit latch: TBTLatchBase gets the width and prefix, and this class adds just the two
 * texts.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/Registers.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTREG16_T);

TBTREG16_T::TBTREG16_T() : TBTLatchBase(16, "16LAT") {}

std::string TBTREG16_T::BiboName() const { return digital::ByLanguage("16-bit Latch", "Latch (16-bit)", "Latch (16 bits)"); }

std::string TBTREG16_T::SymbolText() const { return "Latch (16)"; }
