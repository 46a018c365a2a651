/*
 * The 16-bit shift register without load; the false passed to TBTShiftBase sets it apart from the
 * loadable one.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/ShiftRegisters.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTSREG16);

TBTSREG16::TBTSREG16() : TBTShiftBase(16, false, "SR16-") {}

std::string TBTSREG16::BiboName() const {
  return digital::ByLanguage("Schieberegister\r(16 bit)", "Shift register\r(16 bit)", "Reg. à décalage\r(16)");
}
