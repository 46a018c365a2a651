/*
 * Shared behaviour of the memory components: address decoding, output of a byte, the options
 * dialog and the care of the contents over a run. ReadAddress turns the inputs into a number and
 * Show puts a byte on the eight outputs, skipping repeats through ShownValue. SimStart and SimStop
 * maintain beforeRuns_, afterRun_ and ran_, from which ContentsForRecord tells bytes changed by a
 * run from bytes the user edited.
 */
#include <algorithm>
#include <cstring>

#include "components/digital/DialogSeams.h"
#include "components/digital/MemText.h"
#include "components/digital/Memories.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/RunControl.h"
#include "core/SaveQuestion.h"
#include "platform/Canvas.h"
#include "platform/Files.h"

TBTMemory::TBTMemory(const char* prefix, int helpContext) {
  Prefix = prefix;
  HasOptions = true;
  HelpContext = helpContext;
}

void TBTMemory::NameOutputs() {
  for (int i = 0; i < OutputCount(); ++i) Output(i).SetName("D" + std::to_string(7 - i));
}

void TBTMemory::SetAddressBits(int k) { SetInputCount(InputsFor(std::clamp(k, 8, 16))); }

// Rejects a count outside 8 to 16, whereas SetAddressBits clamps it.
void TBTMemory::CheckShape() const {
  int k = AddressBits();
  if (k < 8 || k > 16 || OutputCount() != 8) throw StreamError(StreamError::InvalidValue);
}

int TBTMemory::ReadAddress() const {
  int a = 0;
  // Input i weighs 2^i: inputs 0 and 3 high give 1 + 8 = 9.
  for (int i = 0, k = AddressBits(); i < k; ++i)
    if (GetInputBool(i)) a |= 1 << i;
  return a;
}

void TBTMemory::Show(int byte) {
  if (byte == ShownValue) return;
  // Highest bit first, to match the names D7 to D0: 0x81 sets outputs 0 and 7.
  for (int i = 0; i < 8; ++i) SetOutputBool(i, (byte >> (7 - i)) & 1);
  ShownValue = byte;
}

int TBTMemory::LoadContentsFile() { return memtext::LoadFile(FileName, Contents.data(), Size()); }

void TBTMemory::SimStart() {
  if (!stopping_) {
    // Contents edited since the last stop are the user's; otherwise the ones before the runs
    // stay what the project holds.
    if (!ran_ || Contents != afterRun_) beforeRuns_ = Contents;
    ran_ = true;
  }
  // No byte value equals -1, so the next Show writes all eight outputs.
  ShownValue = -1;
  if (LoadAtStart) LoadContentsFile();
}

void TBTMemory::SimStop() {
  stopping_ = true;
  SimStart();  // the stop shows the start state: the file is read again, as at the start
  stopping_ = false;
  // Copied after the reload, so contents still equal to it later count as a run's result, not as
  // an edit.
  afterRun_ = Contents;
}

const std::vector<std::uint8_t>& TBTMemory::ContentsForRecord() const {
  const bool runsOnly = WritingForSaveQuestion && ran_ && (Running || Contents == afterRun_);
  return runsOnly ? beforeRuns_ : Contents;
}

void TBTMemory::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, BiboName(), clBlack);
}

std::string TBTMemory::GetHinweistext() const {
  std::string s = TGrundBT::GetHinweistext() + "\r" + std::to_string(Size()) + " Bytes";
  if (LoadAtStart && !files::FileNamePart(FileName).empty()) s += "\r" + files::FileNamePart(FileName);
  return s;
}

int TBTMemory::Eigenschaften() {
  THexEditorSetup e;
  int k = AddressBits();
  e.SizeIndex = k - 8;
  e.AutoLoad = LoadAtStart;
  e.FileName = FileName;
  e.DisplayMode = DisplayMode;
  e.Caption = GetLabel();
  std::memcpy(e.Contents.data(), Contents.data(), static_cast<std::size_t>(Size()));
  e.RuntimeEdit = RuntimeAdjustable;
  e.DesignTime = digital::DesignTime();
  e.HelpContext = HelpContext;
  int result = ShowHexEditor(e);
  if (result != mrOK) return result;
  RuntimeAdjustable = e.RuntimeEdit;
  // SizeIndex 0 means 8 address bits and 8 means 16. This comes before the compare and copy below,
  // which go by Size().
  SetAddressBits(std::clamp(e.SizeIndex, 0, 8) + 8);
  LoadAtStart = e.AutoLoad;
  FileName = e.FileName;
  // Bytes the user changed here are his, also during a run: the save question asks about them.
  if (std::memcmp(Contents.data(), e.Contents.data(), static_cast<std::size_t>(Size())) != 0) ran_ = false;
  std::memcpy(Contents.data(), e.Contents.data(), static_cast<std::size_t>(Size()));
  DisplayMode = static_cast<std::uint8_t>(std::clamp(e.DisplayMode, 0, 2));
  return result;
}

std::vector<std::string> TBTMemory::CompileFiles() const {
  if (!LoadAtStart || FileName.empty()) return {};
  return {FileName};
}
