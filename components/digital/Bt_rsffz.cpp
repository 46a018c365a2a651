/*
 * Models an RS flip-flop gated by the clock level: set and reset act as long as C1 is high, and Q
 * holds while it is low. Eval does this for both Calculate and the step plan, and Q is the one
 * state they share, also stored in and loaded from the ini file.
 */
#include <typeinfo>

#include "components/digital/DigitalCommon.h"
#include "components/digital/FlipFlops.h"
#include "core/StepPlan.h"
#include "core/Registry.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBTRSFFZ);

TBTRSFFZ::TBTRSFFZ() {
  SetInputCount(3);
  SetOutputCount(2);
  Prefix = digital::ByLanguage("RSZ", "RSC", "RSC");
  HelpContext = 18305;
}

std::string TBTRSFFZ::BiboName() const {
  return digital::ByLanguage("RS-FF\r(zustandsgest.)", "RS-FF\rwith clock", "RS-FF\ravec horloge");
}

void TBTRSFFZ::NameInputs() { digital::NamePins(Inputs(), {"1S", "C1", "1R"}); }
void TBTRSFFZ::NameOutputs() { digital::NamePins(Outputs(), {"/Q", "Q"}); }

void TBTRSFFZ::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 3, 2);
}

void TBTRSFFZ::SimStart() {
  Q = true;
  digital::WriteQ(*this, Q);
}

// Both high or both low hold.
template <class P>
void TBTRSFFZ::Eval(const P& p) {
  bool s = p.GetInputBool(0), c = p.GetInputBool(1), r = p.GetInputBool(2);
  if (c) {
    // The two conditions exclude each other, so their order does not matter, unlike in a flip-flop
    // where reset wins.
    if (s && !r) Q = true;
    if (r && !s) Q = false;
  }
  // Written in every step, even with the clock low, so a Q loaded by LoadDefaultSet still reaches
  // the pins.
  digital::WriteQ(p, Q);
}

void TBTRSFFZ::Calculate() { Eval(TCalcPins{*this}); }

bool TBTRSFFZ::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTRSFFZ)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.hot = &Q;
  // The lambda captures nothing and gets its object through self, so the cast relies on self being
  // a TBTRSFFZ.
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) { static_cast<TBTRSFFZ&>(self).Eval(pins); };
  return true;
}

void TBTRSFFZ::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteBool(digital::ValueSection(section, *this), "Q", Q);
}

void TBTRSFFZ::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  // A missing entry gives true, the same value SimStart uses.
  Q = ini.ReadBool(digital::ValueSection(section, *this), "Q", true);
}
