/*
 * The 8-bit register, a TBTRegisterBase of width 8; both its library name and its symbol text are
 * chosen by language.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/Registers.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTREG8);

TBTREG8::TBTREG8() : TBTRegisterBase(8, "8REG") {}

std::string TBTREG8::BiboName() const { return digital::ByLanguage("8-bit Register", "Register (8 bit)", "Registre 8 bits"); }

std::string TBTREG8::SymbolText() const { return digital::ByLanguage("Register (8)", "Register (8)", "Registre (8)"); }
