/*
 * Implements the shared behaviour of the shift registers: each step works out the next word from
 * the clock, reset, direction and load inputs and writes the outputs only when that word differs
 * from State. Serial and parallel data are sampled in steps without a falling edge and used at the
 * next one. Calculate and the step kernel both run Eval, so the two ways of simulating cannot
 * drift apart.
 */
#include "core/StepPlan.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Sequential.h"
#include "components/digital/ShiftRegisters.h"
#include "platform/Canvas.h"
#include "platform/IniFile.h"

TBTShiftBase::TBTShiftBase(int bits, bool loadable, const char* prefix) : bits_(bits), loadable_(loadable) {
  // Inputs 0 to 4 are common, 5 is /LD and the data start at 6; Eval, NameInputs and
  // readFromStream rely on the same numbers.
  SetInputCount(loadable ? 6 + bits : 5);
  SetOutputCount(bits);
  Prefix = prefix;
  HelpContext = 26000;
}

void TBTShiftBase::NameInputs() {
  digital::NamePins(Inputs(), {"|CK", "/RST", "L/R", "DL", "DR", "/LD"});
  for (int k = 0; k < bits_ && 6 + k < InputCount(); ++k) Input(6 + k).SetName("D" + std::to_string(k));
}

void TBTShiftBase::NameOutputs() {
  for (int i = 0, n = OutputCount(); i < n; ++i) Output(i).SetName("Q" + std::to_string(n - 1 - i));
}

void TBTShiftBase::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, loadable_ ? 6 + bits_ : 5, bits_);
}

template <class P>
void TBTShiftBase::Eval(const P& p) {
  // 4 bits give 0xF. Shifting a 32-bit value by 32 is undefined, hence the separate case.
  const std::uint32_t mask = bits_ >= 32 ? 0xFFFFFFFFu : (1u << bits_) - 1u;
  bool ck = p.GetInputBool(0), rst = p.GetInputBool(1), left = p.GetInputBool(2), dl = p.GetInputBool(3), dr = p.GetInputBool(4);
  bool ld = loadable_ ? p.GetInputBool(5) : true;
  std::uint32_t next = 0;
  // A low reset leaves next at 0 and also skips the sampling, so the sampled values stay as they
  // were.
  if (rst) {
    next = static_cast<std::uint32_t>(State);
    if (ck || !PrevClock) {
      // Not a falling edge: the data are sampled for the next one.
      SampledLeft = dl;
      SampledRight = dr;
      if (loadable_) SampledWord = static_cast<std::int32_t>(digital::ReadBits(p, 6, bits_));
    } else if (left) {
      // 1001 with a sampled 1 becomes 0011: the mask drops the old top bit.
      next = ((next << 1) & mask) | (SampledLeft ? 1u : 0u);
    } else {
      // 1001 with a sampled 1 becomes 1100.
      next = ((next >> 1) & mask) | (SampledRight ? 1u << (bits_ - 1) : 0u);
    }
  }
  // After the reset test, so a low load wins over a low reset.
  if (!ld) next = static_cast<std::uint32_t>(SampledWord);
  if (static_cast<std::int32_t>(next) != State) {
    digital::WriteBitsHighFirst(p, 0, bits_, next);
    State = static_cast<std::int32_t>(next);
  }
  PrevClock = ck;
}

void TBTShiftBase::Calculate() { Eval(TCalcPins{*this}); }

bool TBTShiftBase::StepKernel(TStepKernel& k) const {
  k.kind = TStepKernel::Call;
  k.hot = &PrevClock;
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) { static_cast<TBTShiftBase&>(self).Eval(pins); };
  return true;
}

// Outputs and State are cleared together, because Eval writes nothing while the word equals State.
void TBTShiftBase::SimStart() {
  for (int i = 0, n = OutputCount(); i < n; ++i) SetOutputBool(i, false);
  State = 0;
  SampledLeft = SampledRight = false;
  SampledWord = 0;
}

void TBTShiftBase::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteInteger(digital::ValueSection(section, *this), "State", State);
}

void TBTShiftBase::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  State = ini.ReadInteger(digital::ValueSection(section, *this), "State", 0);
  // Written here for the same reason: Eval would see no change and leave the outputs as they were.
  digital::WriteBitsHighFirst(*this, 0, bits_, static_cast<std::uint32_t>(State));
}

// The same text in every language.
void TBTShiftBase::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawClockMark(c, 0);
  DrawSymbolText(c, "Shift (" + std::to_string(bits_) + ")", clBlack);
}
