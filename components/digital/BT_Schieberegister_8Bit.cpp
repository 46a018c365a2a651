/*
 * The plain 8-bit shift register: TBTShiftBase with width 8 and the load flag off.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/ShiftRegisters.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTSREG8);

TBTSREG8::TBTSREG8() : TBTShiftBase(8, false, "SR8-") {}

std::string TBTSREG8::BiboName() const {
  return digital::ByLanguage("Schieberegister\r(8 bit)", "Shift register\r(8 bit)", "Reg. à décalage\r(8)");
}
