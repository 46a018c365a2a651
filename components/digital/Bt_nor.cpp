/*
 * Sets up a NOR gate through the shared gate helpers and paints its symbol.
 */
#include "components/digital/Gates.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTNor);

TBTNor::TBTNor() { digital::InitGate(*this, "NOR", 18250); }

void TBTNor::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::PaintGateSymbol(c, *this, digital::GateSymbol::Nor);
}
