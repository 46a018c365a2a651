/*
 * Models a RAM of 8-bit cells that reads while |R/W is high and stores on its falling edge.
 * Contents, file name and start flag travel with the component's record.
 */
#include <algorithm>

#include "components/digital/Memories.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTRAM);

TBTRAM::TBTRAM() : TBTMemory("RAM", 18385) {
  // Here, not in the base: only the finished class names its pins.
  SetInputCount(17);
  SetOutputCount(8);
}

void TBTRAM::NameInputs() {
  // Eight data lines and |R/W follow the address lines: with 17 inputs, A0 to A7 are pins 0 to 7,
  // Di0 to Di7 pins 8 to 15 and |R/W pin 16.
  int k = InputCount() - 9;
  for (int i = 0; i < InputCount(); ++i) {
    if (i < k) Input(i).SetName("A" + std::to_string(i));
    else if (i < k + 8) Input(i).SetName("Di" + std::to_string(i - k));
    else Input(i).SetName("|R/W");
  }
}

void TBTRAM::SimStart() {
  TBTMemory::SimStart();
  // Keeps a run that begins with |R/W low from counting as a falling edge and overwriting a cell.
  PrevReadWrite = false;
}

void TBTRAM::Calculate() {
  const int k = AddressBits();
  const bool rw = GetInputBool(k + 8);
  int show = ShownValue;
  if (rw) {
    show = Contents[static_cast<std::size_t>(ReadAddress())];
  } else if (PrevReadWrite) {
    // Only the step in which |R/W falls stores; later changes of data or address while it stays
    // low leave the cells alone.
    int data = 0;
    for (int i = 0; i < 8; ++i)
      if (GetInputBool(k + i)) data |= 1 << i;
    Contents[static_cast<std::size_t>(ReadAddress())] = static_cast<std::uint8_t>(data);
  }
  if (show >= 0) Show(show);
  PrevReadWrite = rw;
}

void TBTRAM::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.Boolean(LoadAtStart);
  w.String(FileName);
  w.Raw(ContentsForRecord().data(), static_cast<std::size_t>(Size()));
}

void TBTRAM::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  CheckShape();
  ForgetRuns();
  // These records hold neither flag, file name nor contents, so nothing more may be read.
  if (fileVersion <= 1) {
    std::fill(Contents.begin(), Contents.end(), 0);
    LoadAtStart = false;
    FileName.clear();
    return;
  }
  LoadAtStart = r.Boolean();
  FileName = r.String();
  r.Raw(Contents.data(), static_cast<std::size_t>(Size()));
}
