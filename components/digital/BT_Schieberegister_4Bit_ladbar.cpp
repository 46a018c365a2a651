/*
 * The loadable 4-bit shift register; against the plain one, the load flag, prefix and name differ.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/ShiftRegisters.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTSREGL);

TBTSREGL::TBTSREGL() : TBTShiftBase(4, true, "SRL-") {}

std::string TBTSREGL::BiboName() const {
  return digital::ByLanguage("Schieberegister\r(4 bit, ladbar)", "Shift register\rwith load (4 bit)", "Reg. à décalage\ravec charg. (4)");
}
