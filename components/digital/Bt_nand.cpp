/*
 * Sets up a NAND gate through the shared gate helpers and paints its symbol.
 */
#include "components/digital/Gates.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTNand);

TBTNand::TBTNand() { digital::InitGate(*this, "NAND", 18240); }

void TBTNand::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::PaintGateSymbol(c, *this, digital::GateSymbol::Nand);
}
