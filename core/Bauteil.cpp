/*
 * Registers the root object class, stores its record as a single integer, reports its destruction
 * to the trust module, and routes repaint requests through one handler shared by the whole
 * program.
 */
#include "core/Bauteil.h"
#include "core/BoundSeams.h"

#include "core/Registry.h"
#include "core/Trust.h"

KEL_REGISTER_CLASS(TBauteil);
namespace kel_anchor {
extern const bool Bauteil = true;
}

namespace {
RepaintObjectHandler gRepaint = nullptr;
}

void SetRepaintObjectHandler(RepaintObjectHandler h) { gRepaint = h; }
bool RepaintObjectHandlerBound() { return gRepaint != nullptr; }
void SendRepaintObject(TBauteil& obj) {
  if (gRepaint) gRepaint(obj);
}

TBauteil::TBauteil() = default;
TBauteil::~TBauteil() { trust::ObjectGone(this); }

void TBauteil::writeToStream(TWriter& w) { w.Integer(ClassDataVersion); }

// Must consume exactly what writeToStream wrote, here one integer.
void TBauteil::readFromStream(TReader& r, int fileVersion) { ClassDataVersion = r.Integer(); }
