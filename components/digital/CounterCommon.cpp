/*
 * Carries out the counting, loading, saving and drawing that the up/down counters share. Calculate
 * and the function handed out by StepKernel both run Eval, which takes the object it reads and
 * writes pins through as a parameter, so the counting rule exists once. Between steps the state is
 * Count, PrevClock and PendingCarry. Eval writes the Q outputs only when the count changes, so
 * whatever else sets Count has to set them too, as SimStart and LoadDefaultSet do. SimStart zeroes
 * the count, so a stored value survives only if LoadDefaultSet runs after it.
 */
#include "core/StepPlan.h"
#include "components/digital/Counters.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Sequential.h"
#include "platform/Canvas.h"
#include "platform/IniFile.h"

TBTCounterBase::TBTCounterBase(int bits, std::int32_t top, bool loadable, bool retained, const char* prefix)
    : bits_(bits), top_(top), loadable_(loadable), retained_(retained) {
  // A loadable 8-bit counter has 14 inputs, the six control pins and D0 to D7, and nine outputs,
  // /RCO and eight Q. readFromStream repeats both formulas and has to change with them.
  SetInputCount(loadable ? 6 + bits : 5);
  SetOutputCount(bits + 1);
  Prefix = prefix;
  HelpContext = 24000;
}

void TBTCounterBase::NameInputs() {
  digital::NamePins(Inputs(), {"|CK", "/RST", "U/D", "/ENT", "/ENP", "/LD"});
  for (int k = 0; k < bits_ && 6 + k < InputCount(); ++k) Input(6 + k).SetName("D" + std::to_string(k));
}

void TBTCounterBase::NameOutputs() {
  digital::NamePins(Outputs(), {"/RCO"});
  // Output 1 is the highest bit: with 4 bits it becomes Q3, and output 4 becomes Q0.
  for (int i = 1; i < OutputCount(); ++i) Output(i).SetName("Q" + std::to_string(bits_ - i));
}

void TBTCounterBase::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, loadable_ ? 6 + bits_ : 5, bits_ + 1);
}

void TBTCounterBase::ShowCount(std::int32_t count) {
  digital::WriteBitsHighFirst(*this, 1, bits_, static_cast<std::uint32_t>(count));
}

template <class P>
void TBTCounterBase::Eval(const P& p) {
  bool ck = p.GetInputBool(0), rst = p.GetInputBool(1), up = p.GetInputBool(2), ent = p.GetInputBool(3), enp = p.GetInputBool(4);
  // /LD acts on its low level, so true means "no load" for a counter without that pin.
  bool ld = loadable_ ? p.GetInputBool(5) : true;
  // The result of a reset. While /RST is low nothing below replaces it, so reset wins over load
  // and count.
  std::int32_t next = 0;
  if (rst) {
    next = Count;
    if (!ck && PrevClock && ent && enp && ld) {
      // Wide enough for a restored count at the ends of the integer range.
      std::int64_t n = static_cast<std::int64_t>(Count) + (up ? 1 : -1);
      // Both limits apply in either direction: a decade counter loaded with 12 goes to 0.
      if (n > top_) n = 0;
      if (n < 0) n = top_;
      next = static_cast<std::int32_t>(n);
    }
    // Needs no clock edge, and the value is not limited to top_, so a decade counter can hold 12.
    if (!ld) next = static_cast<std::int32_t>(digital::ReadBits(p, 6, bits_));
  }
  if (next != Count) {
    digital::WriteBitsHighFirst(p, 1, bits_, static_cast<std::uint32_t>(next));
    Count = next;
  }
  // Writing the old carry before working out the new one makes /RCO one step late. In the step
  // that takes a 4-bit counter from 15 to 0 it is therefore still written high, so a second stage
  // on the same clock finds its enable set.
  p.SetOutputBool(0, PendingCarry);
  PendingCarry = ent && (up ? next == top_ : next == 0);
  // Has to follow the edge test above, which needs the level of the step before.
  PrevClock = ck;
}

void TBTCounterBase::Calculate() { Eval(TCalcPins{*this}); }

bool TBTCounterBase::StepKernel(TStepKernel& k) const {
  k.kind = TStepKernel::Call;
  k.hot = &PrevClock;
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) { static_cast<TBTCounterBase&>(self).Eval(pins); };
  return true;
}

void TBTCounterBase::SimStart() {
  for (int i = 0, n = OutputCount(); i < n; ++i) SetOutputBool(i, false);
  Count = 0;
  PendingCarry = false;
}

void TBTCounterBase::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  if (retained_) ini.WriteInteger(digital::ValueSection(section, *this), "Z", Count);
}

// /RCO and the pending carry stay as the start left them.
void TBTCounterBase::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  if (!retained_) return;
  Count = ini.ReadInteger(digital::ValueSection(section, *this), "Z", 0);
  // Without this a restored 7 would show as 0 until the count next changes.
  ShowCount(Count);
}

void TBTCounterBase::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawClockMark(c, 0);
  DrawSymbolText(c, SymbolText(), clBlack);
}
