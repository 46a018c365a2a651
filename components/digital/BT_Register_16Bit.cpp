/*
 * Defines the 16-bit register by passing its width and prefix to TBTRegisterBase; only the library
 * name and symbol text are set here.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/Registers.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTREG16);

TBTREG16::TBTREG16() : TBTRegisterBase(16, "16REG") {}

std::string TBTREG16::BiboName() const { return digital::ByLanguage("16-bit Register", "Register (16 bit)", "Registre 16 bits"); }

std::string TBTREG16::SymbolText() const { return digital::ByLanguage("Register (16)", "Register (16)", "Registre (16)"); }
