/*
 * Models a master-slave JK flip-flop with active-low set and reset. A rising clock edge stores J
 * and K, and the falling edge turns the stored pair into the new output. Calculate and the step
 * plan both run Eval on the same fields and differ only in how they reach the pins.
 */
#include <typeinfo>

#include "components/digital/DigitalCommon.h"
#include "components/digital/FlipFlops.h"
#include "core/StepPlan.h"
#include "core/Registry.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBTJKFF);

TBTJKFF::TBTJKFF() {
  SetInputCount(5);
  SetOutputCount(2);
  Prefix = "JK";
  HelpContext = 18315;
}

std::string TBTJKFF::BiboName() const {
  return digital::ByLanguage("JK-FlipFlop\r(master-slave)", "JK-FF\r(master-slave)", "JK-FF\r(maître-esclave)");
}

void TBTJKFF::NameInputs() { digital::NamePins(Inputs(), {"/S", "1J", "|C1", "1K", "/R"}); }
void TBTJKFF::NameOutputs() { digital::NamePins(Outputs(), {"/Q", "Q"}); }

void TBTJKFF::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 5, 2);
}

void TBTJKFF::SimStart() {
  Q = true;
  JLatch = false;
  KLatch = false;
  // Eval writes the pins only when Q changes, so the start value has to be put out here.
  digital::WriteQ(*this, Q);
}

template <class P>
void TBTJKFF::Eval(const P& p) {
  bool s = p.GetInputBool(0), j = p.GetInputBool(1), c = p.GetInputBool(2), k = p.GetInputBool(3), r = p.GetInputBool(4);
  // Reset is tested first, so with /S and /R both low the result is false.
  bool next = !r ? false : !s ? true : Q;
  if (s && r) {
    if (!c && PrevClock) {
      // With both latches false no branch fits and Q holds. With both true Q toggles: from the
      // start value true, the first falling edge gives false.
      if (JLatch && !KLatch)
        next = true;
      else if (!JLatch && KLatch)
        next = false;
      else if (JLatch && KLatch)
        next = !Q;
    }
    if (c && !PrevClock) {
      JLatch = j;
      KLatch = k;
    }
  }
  if (next != Q) digital::WriteQ(p, next);
  Q = next;
  // Updated even while /S or /R is low, so a clock edge that passes meanwhile is not acted on
  // later.
  PrevClock = c;
}

void TBTJKFF::Calculate() { Eval(TCalcPins{*this}); }

bool TBTJKFF::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTJKFF)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.hot = &PrevClock;
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) { static_cast<TBTJKFF&>(self).Eval(pins); };
  return true;
}

void TBTJKFF::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  std::string sec = digital::ValueSection(section, *this);
  ini.WriteBool(sec, "Q", Q);
  ini.WriteBool(sec, "J1internal", JLatch);
  ini.WriteBool(sec, "K1internal", KLatch);
}

void TBTJKFF::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  std::string sec = digital::ValueSection(section, *this);
  Q = ini.ReadBool(sec, "Q", true);
  JLatch = ini.ReadBool(sec, "J1internal", false);
  KLatch = ini.ReadBool(sec, "K1internal", false);
  // Needed for the same reason as in SimStart: an unchanged Q would never reach the pins through
  // Eval.
  digital::WriteQ(*this, Q);
}

// The clock wedge marks the edge-triggered clock input.
void TBTJKFF::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawClockMark(c, 2);
}
