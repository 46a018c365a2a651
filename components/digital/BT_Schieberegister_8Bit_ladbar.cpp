/*
 * The loadable 8-bit shift register, a TBTShiftBase of width 8 with the load flag on.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/ShiftRegisters.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTSREGL8);

TBTSREGL8::TBTSREGL8() : TBTShiftBase(8, true, "SRL8-") {}

std::string TBTSREGL8::BiboName() const {
  return digital::ByLanguage("Schieberegister\r(8 bit, ladbar)", "Shift register\rwith load (8 bit)", "Reg. à décalage\ravec charg.(8)");
}
