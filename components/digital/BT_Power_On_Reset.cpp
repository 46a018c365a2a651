/*
 * Drives one output high, low and high again after the start, then rests. SimStart arms the part,
 * the first Calculate takes the time, and later calls compare against it until Active is cleared;
 * from then on Calculate returns at once until the next SimStart.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/Timing.h"
#include "core/Registry.h"
#include "platform/Clock.h"

KEL_REGISTER_CLASS(TBTPowerOnReset);

TBTPowerOnReset::TBTPowerOnReset() {
  SetOutputCount(1);
  Prefix = "PON";
  HelpContext = 18540;
}

std::string TBTPowerOnReset::BiboName() const {
  return digital::ByLanguage("Power-On-Reset", "Power-On-Reset", "Reset à la mise\rsous tension");
}

void TBTPowerOnReset::NameOutputs() { digital::NamePins(Outputs(), {""}); }

void TBTPowerOnReset::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 0, 1);
}

void TBTPowerOnReset::SimStart() {
  Active = true;
  FirstStep = 0;
  SetOutputBool(0, true);
}

// The pulse is timed from the first step, not from the start: preparation may take long.
void TBTPowerOnReset::Calculate() {
  if (!Active) return;
  if (!FirstStep) {
    StartTime = TickCount();
    FirstStep = 1;
  }
  std::uint32_t passed = TickCount() - StartTime;  // unsigned: right across the wrap of the count
  // Counted from the first step, the output stays high up to 10, is low from 11 to 100 and goes
  // high for good at 101 or later.
  if (passed > 10) SetOutputBool(0, false);
  if (passed > 100) {
    SetOutputBool(0, true);
    Active = false;
  }
}

void TBTPowerOnReset::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int cx = (Body.Left + Body.Right) / 2, cy = (Body.Top + Body.Bottom) / 2;
  digital::DrawMarkText(c, *this, cx - 14, cy - 32, 40, "R");
}
