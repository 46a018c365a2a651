/*
 * Models an RS flip-flop without a clock: a high S sets, a high R resets, and with both low the
 * value holds. Eval does this for both Calculate and the step plan, which work on the same Q.
 */
#include <typeinfo>

#include "components/digital/DigitalCommon.h"
#include "components/digital/FlipFlops.h"
#include "core/StepPlan.h"
#include "core/Registry.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBTRSFF);

TBTRSFF::TBTRSFF() {
  SetInputCount(2);
  SetOutputCount(2);
  Prefix = "RS";
  HelpContext = 18300;
}

std::string TBTRSFF::BiboName() const { return digital::ByLanguage("RS-FlipFlop", "RS-FF", "RS-FF"); }

void TBTRSFF::NameInputs() { digital::NamePins(Inputs(), {"S", "R"}); }
void TBTRSFF::NameOutputs() { digital::NamePins(Outputs(), {"/Q", "Q"}); }

void TBTRSFF::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 2, 2);
}

void TBTRSFF::SimStart() {
  Q = false;
  digital::WriteQ(*this, Q);
}

// R wins when both are high.
template <class P>
void TBTRSFF::Eval(const P& p) {
  // With both inputs high Q turns true and then false before it is written, so the pins see only
  // the final false.
  if (p.GetInputBool(0)) Q = true;
  if (p.GetInputBool(1)) Q = false;
  digital::WriteQ(p, Q);
}

void TBTRSFF::Calculate() { Eval(TCalcPins{*this}); }

bool TBTRSFF::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTRSFF)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.hot = &Q;
  // The lambda captures nothing and gets its object through self, so the cast relies on self being
  // a TBTRSFF.
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) { static_cast<TBTRSFF&>(self).Eval(pins); };
  return true;
}

void TBTRSFF::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteBool(digital::ValueSection(section, *this), "Q", Q);
}

void TBTRSFF::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  // The pins are not touched here; Eval writes Q in every step, so they follow with the next one.
  Q = ini.ReadBool(digital::ValueSection(section, *this), "Q", false);
}
