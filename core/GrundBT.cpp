#include "core/GrundBT.h"

#include "core/Registry.h"

KEL_REGISTER_CLASS(TGrundBT);
namespace kel_anchor {
extern const bool GrundBT = true;
}
