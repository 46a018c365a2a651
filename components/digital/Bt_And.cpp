/*
 * Sets up an AND gate through the shared gate helpers and paints its symbol.
 */
#include "components/digital/Gates.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTAnd);

TBTAnd::TBTAnd() { digital::InitGate(*this, "AND", 18235); }

void TBTAnd::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::PaintGateSymbol(c, *this, digital::GateSymbol::And);
}
