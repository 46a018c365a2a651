/*
 * Models a master-slave RS flip-flop with active-low asynchronous set and reset. A rising clock
 * edge changes only Master, and the falling edge copies it to the output. Calculate and the step
 * plan both run Eval on the same fields, so the edge detection through PrevClock works the same in
 * either.
 */
#include <typeinfo>

#include "components/digital/DigitalCommon.h"
#include "components/digital/FlipFlops.h"
#include "core/StepPlan.h"
#include "core/Registry.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBTRSFFF);

TBTRSFFF::TBTRSFFF() {
  SetInputCount(5);
  SetOutputCount(2);
  Prefix = digital::ByLanguage("RSF", "RS-MS", "RS-MS");
  HelpContext = 18310;
}

std::string TBTRSFFF::BiboName() const {
  return digital::ByLanguage("RS-FF\r(flankengest.)", "RS-FF\r(master-slave)", "RS-FF\r(maître-esclave)");
}

void TBTRSFFF::NameInputs() { digital::NamePins(Inputs(), {"/S", "1S", "|C1", "1R", "/R"}); }
void TBTRSFFF::NameOutputs() { digital::NamePins(Outputs(), {"/Q", "Q"}); }

void TBTRSFFF::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 5, 2);
}

void TBTRSFFF::SimStart() {
  Q = true;
  // Master starts equal to Q, so a falling edge before any rising one leaves the output as it is.
  Master = true;
  digital::WriteQ(*this, Q);
}

template <class P>
void TBTRSFFF::Eval(const P& p) {
  bool ns = p.GetInputBool(0), s = p.GetInputBool(1), c = p.GetInputBool(2), r = p.GetInputBool(3), nr = p.GetInputBool(4);
  bool next = Q;
  // The asynchronous inputs set the master too; reset wins.
  if (!ns) {
    Master = true;
    next = true;
  }
  if (!nr) {
    Master = false;
    next = false;
  }
  if (ns && nr) {
    // For example, from Q false, a rising edge with 1S high makes Master true while Q stays false;
    // the falling edge then makes Q true.
    if (!c && PrevClock) next = Master;
    if (c && !PrevClock) {
      // R is tested last, so it wins when both are high; with both low Master holds.
      if (s) Master = true;
      if (r) Master = false;
    }
  }
  // The pins are written only on a change, so SimStart and LoadDefaultSet must write Q themselves.
  if (next != Q) digital::WriteQ(p, next);
  Q = next;
  // Updated even while /S or /R is low, so a clock edge that passes meanwhile is not acted on
  // later.
  PrevClock = c;
}

void TBTRSFFF::Calculate() { Eval(TCalcPins{*this}); }

bool TBTRSFFF::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTRSFFF)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.hot = &PrevClock;
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) { static_cast<TBTRSFFF&>(self).Eval(pins); };
  return true;
}

void TBTRSFFF::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  std::string sec = digital::ValueSection(section, *this);
  ini.WriteBool(sec, "Q", Q);
  ini.WriteBool(sec, "Qinternal", Master);
}

void TBTRSFFF::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  std::string sec = digital::ValueSection(section, *this);
  Q = ini.ReadBool(sec, "Q", true);
  Master = ini.ReadBool(sec, "Qinternal", true);
  digital::WriteQ(*this, Q);
}

// The clock wedge marks the edge-triggered clock input.
void TBTRSFFF::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawClockMark(c, 2);
}
