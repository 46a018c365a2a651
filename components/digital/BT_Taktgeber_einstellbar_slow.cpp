#include <cmath>

#include "components/digital/Clocks.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"

KEL_REGISTER_CLASS(TBTTaktgeber_ES);

TBTTaktgeber_ES::TBTTaktgeber_ES() {
  SetInputCount(1);
  SetOutputCount(1);
  Prefix = "G";
  Ticked = true;
  HelpContext = 18285;
}

std::string TBTTaktgeber_ES::BiboName() const {
  return digital::ByLanguage("Takt, einstellbar\r0,1s...1000s", "Pulse, adjustable\r0.1s...1000s",
                             "Impulsion ajustable\r0,1s...1000s");
}

void TBTTaktgeber_ES::NameInputs() { digital::NamePins(Inputs(), {"f"}); }
void TBTTaktgeber_ES::NameOutputs() { digital::NamePins(Outputs(), {"CLK"}); }

void TBTTaktgeber_ES::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 1, 1);
}

// The half period ends only once the count has passed N: it lasts N + 1 ticks.
void TBTTaktgeber_ES::TimerTick() {
  if (++TickCounter > N) {
    Level = !Level;
    TickCounter = 0;
  }
}

void TBTTaktgeber_ES::Calculate() {
  SetOutputBool(0, Level);
  Value n = std::nearbyint(GetInputValue(0) * 10.0L);
  // Kept in range before it becomes an integer; a value that is no number counts as none.
  N = !(n > 0.0L) ? 1 : n > 10000.0L ? 10000 : static_cast<std::int32_t>(n);
}

void TBTTaktgeber_ES::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::PaintSquareWave(c, *this);
}
