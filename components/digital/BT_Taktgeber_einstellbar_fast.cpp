#include "components/digital/Clocks.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"
#include "platform/Clock.h"

KEL_REGISTER_CLASS(TBTVCO);

TBTVCO::TBTVCO() {
  SetInputCount(1);
  SetOutputCount(1);
  Prefix = "VCO";
  Ticked = true;  // asked for, though the tick has nothing to do
  HelpContext = 18290;
}

std::string TBTVCO::BiboName() const {
  return digital::ByLanguage("Takt, einstellbar\r0.01Hz...1kHz", "Pulse, adjustable\r0.01Hz...1kHz",
                             "Impulsion ajustable\r0.01Hz...1kHz");
}

void TBTVCO::NameInputs() { digital::NamePins(Inputs(), {"f"}); }
void TBTVCO::NameOutputs() { digital::NamePins(Outputs(), {"CLK"}); }

void TBTVCO::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 1, 1);
}

// The frequency carries over from the last run.
void TBTVCO::SimStart() {
  Reference = PerformanceCounter();
  Level = false;
  SetOutputBool(0, false);
}

void TBTVCO::Calculate() {
  const std::int64_t now = PerformanceCounter(), freq = PerformanceFrequency();
  Value v = GetInputValue(0);
  Value f = v;
  if (!(f >= 0.001L)) f = 0.001L;  // below, or not a number: the slowest rate
  if (f > 1000.0L) f = 1000.0L;
  if (f != CurrentFrequency) {
    // Back to the start of the running half period, forward in half periods of the new rate to
    // the first one that ends after now, then one back: less than one new half period lies
    // behind, and the wave goes on without a new phase.
    Reference -= digital::HalfPeriodTicks(CurrentFrequency, freq);
    std::int64_t h = digital::HalfPeriodTicks(f, freq);
    if (Reference < now) Reference += (now - Reference + h - 1) / h * h;
    Reference -= h;
    CurrentFrequency = f;
  }
  long double elapsed = static_cast<long double>(now - Reference) / static_cast<long double>(freq);
  if (1.0L / (2.0L * CurrentFrequency) > elapsed) return;
  // Below the slowest rate the output stands while the timing runs on.
  if (v >= 0.001L) {
    Level = !Level;
    SetOutputBool(0, Level);
  }
  Reference += digital::HalfPeriodTicks(CurrentFrequency, freq);
}

void TBTVCO::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::PaintSquareWave(c, *this);
}
