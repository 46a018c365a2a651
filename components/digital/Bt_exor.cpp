/*
 * Sets up an exclusive-OR gate through the shared gate helpers and paints its symbol.
 */
#include "components/digital/Gates.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTExor);

TBTExor::TBTExor() { digital::InitGate(*this, "EXOR", 18255); }

void TBTExor::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::PaintGateSymbol(c, *this, digital::GateSymbol::Exor);
}
