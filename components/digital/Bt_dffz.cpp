/*
 * Models a transparent D latch: the output follows D while the clock input is high and holds its
 * last value while it is low. Eval does this for both Calculate and the step plan, and Q is the
 * one state they share, also stored in and loaded from the ini file.
 */
#include <typeinfo>

#include "components/digital/DigitalCommon.h"
#include "components/digital/FlipFlops.h"
#include "core/StepPlan.h"
#include "core/Registry.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBTDFFZ);

TBTDFFZ::TBTDFFZ() {
  SetInputCount(2);
  SetOutputCount(2);
  Prefix = digital::ByLanguage("DZ", "DL", "LT");
  HelpContext = 18320;
}

std::string TBTDFFZ::BiboName() const {
  return digital::ByLanguage("D-FF\r(zustandsgest.)", "D-FF\r(transparent latch)", "Latch D-FF\r(transparent)");
}

void TBTDFFZ::NameInputs() { digital::NamePins(Inputs(), {"1D", "C1"}); }
void TBTDFFZ::NameOutputs() { digital::NamePins(Outputs(), {"/Q", "Q"}); }

void TBTDFFZ::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 2, 2);
}

void TBTDFFZ::SimStart() {
  Q = true;
  digital::WriteQ(*this, Q);
}

template <class P>
void TBTDFFZ::Eval(const P& p) {
  bool d = p.GetInputBool(0), c = p.GetInputBool(1);
  if (c) Q = d;
  // Written in every step, changed or not; LoadDefaultSet relies on this when it sets Q alone.
  digital::WriteQ(p, Q);
}

void TBTDFFZ::Calculate() { Eval(TCalcPins{*this}); }

bool TBTDFFZ::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTDFFZ)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.hot = &Q;
  // The lambda captures nothing and gets its object through self, so the cast relies on self being
  // a TBTDFFZ.
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) { static_cast<TBTDFFZ&>(self).Eval(pins); };
  return true;
}

void TBTDFFZ::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteBool(digital::ValueSection(section, *this), "Q", Q);
}

// The outputs follow with the next step.
void TBTDFFZ::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  Q = ini.ReadBool(digital::ValueSection(section, *this), "Q", true);
}
