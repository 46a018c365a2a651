#include "panel/displays/BT_BarsMeters.h"

#include "core/Stream.h"

void TValueDisplayComponent::NameInputs() {
  for (TBauteilPin& p : Inputs()) p.SetName("");
}

void TValueDisplayComponent::readFromStream(TReader& r, int fileVersion) {
  TBTFront::readFromStream(r, fileVersion);
  // The step reads exactly one input; a damaged record must not give other pins.
  if (InputCount() != 1 || OutputCount() != 0) throw StreamError(StreamError::InvalidValue);
}
