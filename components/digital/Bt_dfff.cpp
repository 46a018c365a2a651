#include <typeinfo>

#include "components/digital/DigitalCommon.h"
#include "components/digital/FlipFlops.h"
#include "core/StepPlan.h"
#include "core/Registry.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBTDFFF);

TBTDFFF::TBTDFFF() {
  SetInputCount(4);
  SetOutputCount(2);
  Prefix = digital::ByLanguage("DF", "D-MS", "D-MS");
  HelpContext = 18325;
}

std::string TBTDFFF::BiboName() const {
  return digital::ByLanguage("D-FF\r(flankengest.)", "D-FF\r(master-slave)", "D-FF\r(maître-esclave)");
}

void TBTDFFF::NameInputs() { digital::NamePins(Inputs(), {"/S", "1D", "|C1", "/R"}); }
void TBTDFFF::NameOutputs() { digital::NamePins(Outputs(), {"/Q", "Q"}); }

void TBTDFFF::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 4, 2);
}

void TBTDFFF::SimStart() {
  TEdgeState& st = State();
  st.q = false;
  st.master = false;
  digital::WriteQ(*this, st.q);
}

template <class P>
void TBTDFFF::Eval(const P& p) {
  TEdgeState& st = State();
  bool s = p.GetInputBool(0), d = p.GetInputBool(1), c = p.GetInputBool(2), r = p.GetInputBool(3);
  bool next = !r ? false : !s ? true : st.q;  // reset wins over set
  if (s && r) {
    if (!c && st.prevClock) next = st.master;  // falling edge: the slave takes the master
    if (c && !st.prevClock) st.master = d;     // rising edge: the master takes D
  }
  if (next != st.q) {
    st.q = next;
    digital::WriteQ(p, next);
  }
  st.prevClock = c;
}

void TBTDFFF::Calculate() { Eval(TCalcPins{*this}); }

// The plan runs this class in its own loop (core/StepPlan.cpp, EdgeD), on the same fields;
// the differential test holds the two to the same results.
bool TBTDFFF::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTDFFF)) return false;  // a subclass may calculate otherwise
  auto* self = const_cast<TBTDFFF*>(this);
  k.kind = TStepKernel::EdgeD;
  k.edgeOwn = &self->Own;
  k.edgeAt = &self->At;
  return true;
}

void TBTDFFF::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  std::string sec = digital::ValueSection(section, *this);
  ini.WriteBool(sec, "Q", State().q);
  ini.WriteBool(sec, "Qinternal", State().master);
}

void TBTDFFF::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  std::string sec = digital::ValueSection(section, *this);
  TEdgeState& st = State();
  st.q = ini.ReadBool(sec, "Q", false);
  st.master = ini.ReadBool(sec, "Qinternal", false);
  digital::WriteQ(*this, st.q);
}

// The clock wedge marks the edge-triggered clock input.
void TBTDFFF::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawClockMark(c, 2);
}
