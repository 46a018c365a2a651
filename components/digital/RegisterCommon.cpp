/*
 * Implements the common bases of the latches and registers, which store the data inputs under a
 * clock and an active-low reset. Calculate and the step kernel run the same Eval with different
 * pin access, so a change there reaches both. State mirrors the outputs, and Eval writes them only
 * when it changes; SimStart and LoadDefaultSet therefore set both together.
 */
#include "core/StepPlan.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Registers.h"
#include "components/digital/Sequential.h"
#include "platform/Canvas.h"
#include "platform/IniFile.h"

namespace {
void NameStorePins(TIOBauteil& b, int bits, const char* clock, bool inputs) {
  if (inputs) {
    digital::NamePins(b.Inputs(), {"/RST", clock});
    // Stops at the pins that exist, so a component with fewer inputs than bits_ + 2 is not indexed
    // past its end.
    for (int k = 0; k < bits && 2 + k < b.InputCount(); ++k) b.Input(2 + k).SetName("D" + std::to_string(k));
  } else {
    for (int i = 0, n = b.OutputCount(); i < n; ++i) b.Output(i).SetName("Q" + std::to_string(n - 1 - i));
  }
}

void AllLow(TIOBauteil& b) {
  for (int i = 0, n = b.OutputCount(); i < n; ++i) b.SetOutputBool(i, false);
}
}  // namespace

// ---- latches ---------------------------------------------------------------------------------

TBTLatchBase::TBTLatchBase(int bits, const char* prefix) : bits_(bits) {
  SetInputCount(bits + 2);
  SetOutputCount(bits);
  Prefix = prefix;
  HelpContext = 25000;
}

void TBTLatchBase::NameInputs() { NameStorePins(*this, bits_, "CK", true); }
void TBTLatchBase::NameOutputs() { NameStorePins(*this, bits_, "CK", false); }

void TBTLatchBase::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // Eval addresses pins by fixed positions derived from bits_, so the counts are checked once the
  // stream has been read.
  digital::CheckPinCounts(*this, bits_ + 2, bits_);
}

template <class P>
void TBTLatchBase::Eval(const P& p) {
  bool rst = p.GetInputBool(0), ck = p.GetInputBool(1);
  // Reset low wins over the clock. Otherwise the latch follows the data while the clock is high
  // and holds State while it is low.
  std::int32_t next = !rst ? 0 : ck ? static_cast<std::int32_t>(digital::ReadBits(p, 2, bits_)) : State;
  if (next != State) digital::WriteBitsHighFirst(p, 0, bits_, static_cast<std::uint32_t>(next));
  State = next;
}

void TBTLatchBase::Calculate() { Eval(TCalcPins{*this}); }

bool TBTLatchBase::StepKernel(TStepKernel& k) const {
  k.kind = TStepKernel::Call;
  k.hot = &State;
  // The cast requires that fn is called with a component of this class.
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) { static_cast<TBTLatchBase&>(self).Eval(pins); };
  return true;
}

void TBTLatchBase::SimStart() {
  AllLow(*this);
  State = 0;
}

void TBTLatchBase::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteInteger(digital::ValueSection(section, *this), "State", State);
}

void TBTLatchBase::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  State = ini.ReadInteger(digital::ValueSection(section, *this), "State", 0);
  // Written without comparing, because State has already been replaced and Eval would see no
  // change to write.
  digital::WriteBitsHighFirst(*this, 0, bits_, static_cast<std::uint32_t>(State));
}

void TBTLatchBase::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, SymbolText(), clBlack);
}

// ---- registers -------------------------------------------------------------------------------

TBTRegisterBase::TBTRegisterBase(int bits, const char* prefix) : bits_(bits) {
  SetInputCount(bits + 2);
  SetOutputCount(bits);
  Prefix = prefix;
  HelpContext = 25000;
}

void TBTRegisterBase::NameInputs() { NameStorePins(*this, bits_, "|CK", true); }
void TBTRegisterBase::NameOutputs() { NameStorePins(*this, bits_, "|CK", false); }

void TBTRegisterBase::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, bits_ + 2, bits_);
}

template <class P>
void TBTRegisterBase::Eval(const P& p) {
  bool rst = p.GetInputBool(0), ck = p.GetInputBool(1);
  std::int32_t next = 0;
  if (rst) {
    // Two stages: data 5 at a rising edge goes into Internal while the outputs keep the old State;
    // the falling edge then makes 5 the new State.
    if (ck && !PrevClock) Internal = static_cast<std::int32_t>(digital::ReadBits(p, 2, bits_));
    next = (!ck && PrevClock) ? Internal : State;
  }
  // A reset leaves the master alone: what it took before shows at the next falling edge.
  if (next != State) digital::WriteBitsHighFirst(p, 0, bits_, static_cast<std::uint32_t>(next));
  State = next;
  // Updated during a reset too, so a clock that rose while /RST was low and is still high at
  // release gives no rising edge.
  PrevClock = ck;
}

void TBTRegisterBase::Calculate() { Eval(TCalcPins{*this}); }

bool TBTRegisterBase::StepKernel(TStepKernel& k) const {
  k.kind = TStepKernel::Call;
  k.hot = &PrevClock;
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) { static_cast<TBTRegisterBase&>(self).Eval(pins); };
  return true;
}

// The remembered clock level carries over, so a clock held high across the start gives no edge.
void TBTRegisterBase::SimStart() {
  AllLow(*this);
  State = 0;
  // With the clock held high across the start, the next falling edge thus shows 0 and not a value
  // from the previous run.
  Internal = 0;
}

void TBTRegisterBase::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  std::string sec = digital::ValueSection(section, *this);
  ini.WriteInteger(sec, "State", State);
  // Both stages are stored, so a value taken at a rising edge but not yet shown is kept.
  ini.WriteInteger(sec, "StateInternal", Internal);
}

void TBTRegisterBase::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  std::string sec = digital::ValueSection(section, *this);
  State = ini.ReadInteger(sec, "State", 0);
  Internal = ini.ReadInteger(sec, "StateInternal", 0);
  digital::WriteBitsHighFirst(*this, 0, bits_, static_cast<std::uint32_t>(State));
}

void TBTRegisterBase::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawClockMark(c, 1);
  DrawSymbolText(c, SymbolText(), clBlack);
}
