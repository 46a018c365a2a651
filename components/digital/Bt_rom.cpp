/*
 * Models a ROM that shows the 8-bit cell chosen by its address inputs in every step.
 */
#include "components/digital/Memories.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTROM);

TBTROM::TBTROM() : TBTMemory("ROM", 18390) {
  // Here, not in the base: only the finished class names its pins.
  SetInputCount(10);
  SetOutputCount(8);
}

void TBTROM::NameInputs() {
  for (int i = 0; i < InputCount(); ++i) Input(i).SetName("A" + std::to_string(i));
}

void TBTROM::Calculate() { Show(Contents[static_cast<std::size_t>(ReadAddress())]); }

void TBTROM::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  // The contents come before the flag and file name, the reverse of the RAM's record;
  // readFromStream depends on this order.
  w.Raw(ContentsForRecord().data(), static_cast<std::size_t>(Size()));
  w.Boolean(LoadAtStart);
  w.String(FileName);
}

void TBTROM::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  CheckShape();
  ForgetRuns();
  r.Raw(Contents.data(), static_cast<std::size_t>(Size()));
  // Older records stop after the contents.
  if (fileVersion > 1) {
    LoadAtStart = r.Boolean();
    FileName = r.String();
  }
}
