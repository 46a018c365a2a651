/*
 * The 4-bit register, a TBTRegisterBase of width 4; the library name follows the language, the
 * symbol text does not.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/Registers.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTREG4);

TBTREG4::TBTREG4() : TBTRegisterBase(4, "4REG") {}

std::string TBTREG4::BiboName() const { return digital::ByLanguage("4-bit Register", "Register (4 bit)", "Registre (4 bits)"); }

std::string TBTREG4::SymbolText() const { return "Register (4)"; }
