/*
 * Sets up an OR gate through the shared gate helpers and paints its symbol.
 */
#include "components/digital/Gates.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTOr);

TBTOr::TBTOr() { digital::InitGate(*this, "OR", 18245); }

void TBTOr::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::PaintGateSymbol(c, *this, digital::GateSymbol::Or);
}
