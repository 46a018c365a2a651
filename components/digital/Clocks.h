#pragma once
// Square-wave generators on one digital output. The slow clocks count the board's 50 ms ticks;
// the fast clocks measure performance-counter time in every step, so their resolution is one
// step and at most one toggle happens per step.
#include <cstdint>
#include <string>

#include "core/GrundBT.h"

namespace digital {
// The square wave in the upper half of a clock's body.
void PaintSquareWave(Canvas& c, const TIOBauteil& b);
// Counter ticks of half a period of f Hz, to the nearest integer, at least 1.
std::int64_t HalfPeriodTicks(long double f, std::int64_t counterFrequency);
}  // namespace digital

// Fixed slow clock: half a period lasts N ticks (period N x 100 ms, 0.1 s to 999.9 s).
class TBTTaktgeber : public TGrundBT {
  KEL_CLASS(TBTTaktgeber)

 public:
  TBTTaktgeber();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void TimerTick() override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override { SetOutputBool(0, Level); }
  void SimStart() override { TickCounter = 0; }  // the level carries over from the last run
  void NameInputs() override {}
  void NameOutputs() override;
  std::string BiboName() const override;

  bool Level = false;
  std::int32_t N = 1;
  std::int32_t TickCounter = 0;
};

// Fixed fast clock, 1 Hz to 1 kHz. Every toggle lies on the grid of half periods that started
// at the run start.
class TBTHiTakt : public TGrundBT {
  KEL_CLASS(TBTHiTakt)

 public:
  TBTHiTakt();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override {}
  void NameOutputs() override;
  std::string BiboName() const override;

  bool Level = false;
  std::int32_t Frequency = 1000;  // Hz
  std::int32_t K = 1;             // the half period the next toggle ends
  std::int64_t Reference = 0;     // performance-counter value
};

// Adjustable fast clock: the frequency comes from input "f" (0.001 Hz to 1 kHz). A change of
// frequency keeps the phase of the running wave.
class TBTVCO : public TGrundBT {
  KEL_CLASS(TBTVCO)

 public:
  TBTVCO();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  bool Level = false;
  Value CurrentFrequency = 1000.0L;
  std::int64_t Reference = 0;
};

// Adjustable slow clock: N = input "f" x 10 (1 to 10000); half a period lasts N + 1 ticks.
class TBTTaktgeber_ES : public TGrundBT {
  KEL_CLASS(TBTTaktgeber_ES)

 public:
  TBTTaktgeber_ES();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void TimerTick() override;
  void Calculate() override;
  void SimStart() override { TickCounter = 0; }
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  bool Level = false;
  std::int32_t N = 1;
  std::int32_t TickCounter = 0;
};
