/*
 * The 2-bit register, a TBTRegisterBase of width 2 with its own library name and a shortened
 * symbol text.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/Registers.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTREG2);

TBTREG2::TBTREG2() : TBTRegisterBase(2, "2REG") {}

std::string TBTREG2::BiboName() const { return digital::ByLanguage("2-bit Register", "Register (2 bit)", "Registre (2 bits)"); }

std::string TBTREG2::SymbolText() const { return "Regist.(2)"; }
