/*
 * The plain 4-bit shift register: TBTShiftBase with width 4 and the load flag off.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/ShiftRegisters.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTSREG);

TBTSREG::TBTSREG() : TBTShiftBase(4, false, "SR-") {}

std::string TBTSREG::BiboName() const {
  return digital::ByLanguage("Schieberegister\r(4 bit)", "Shift register\r(4 bit)", "Reg. à décalage\r(4)");
}
