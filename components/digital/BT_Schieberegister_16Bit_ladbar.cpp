/*
 * The 16-bit shift register with load, which TBTShiftBase is told by the true after the width.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/ShiftRegisters.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTSREGL16);

TBTSREGL16::TBTSREGL16() : TBTShiftBase(16, true, "SRL16-") {}

std::string TBTSREGL16::BiboName() const {
  return digital::ByLanguage("Schieberegister\r(16 Bit, ladbar)", "Shift register\rwith load (16 bit)", "Reg. à décalage\ravec charg. (16)");
}
