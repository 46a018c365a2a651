#pragma once
// Components that shape signals in time or supply a fixed level: a delay line of whole steps,
// a switch delay in 50 ms ticks, two monoflops timed with the performance counter, a power-on
// reset pulse, a frequency counter and a ground.
#include <array>
#include <cstdint>
#include <string>

#include "core/GrundBT.h"

// Delay line: the output is the input of N steps before (1 to 100); analog values pass too.
class TBTVerzoegerung : public TGrundBT {
  KEL_CLASS(TBTVerzoegerung)

 public:
  static constexpr int kRing = 100;

  TBTVerzoegerung();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  std::int32_t N = 1;
  int WritePos = 1;  // 1-based
  std::array<Value, kRing> Ring{};
};

// Switch delay: the output follows a rising input after the on delay and a falling one after
// the off delay (ticks of 50 ms); a pulse shorter than the on delay never reaches the output.
class TBTOnOffDelay : public TGrundBT {
  KEL_CLASS(TBTOnOffDelay)

 public:
  TBTOnOffDelay();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void TimerTick() override;
  int Eigenschaften() override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  bool Level = false;
  bool Direction = false;  // true after the input rose, false after it fell
  std::int32_t OnDelay = 0;
  std::int32_t OffDelay = 0;
  std::int32_t TickCounter = 0;
  bool PrevInput = false;
};

// Monoflop whose pulse length comes from input "T" (seconds). Triggered by the falling edge of
// "|E"; "/RST" low ends the pulse and holds it off.
class TBTMonoFlopDyn : public TGrundBT {
  KEL_CLASS(TBTMonoFlopDyn)

 public:
  TBTMonoFlopDyn();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  bool Triggered = false;
  std::int32_t PulseMs = 0;
  bool PrevTrigger = false;
  std::int64_t StartTime = 0;  // performance-counter value
  bool Retrigger = true;
};

// Monoflop with its duration set in the options dialog.
class TBTMonoFlop : public TGrundBT {
  KEL_CLASS(TBTMonoFlop)

 public:
  TBTMonoFlop();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  bool Triggered = false;
  Value Duration = 1.0L;  // seconds
  bool PrevTrigger = false;
  std::int64_t StartTime = 0;
  bool Retrigger = true;
};

// Power-on reset: high at the start, low from the first step more than 10 ms after the first
// step, high again for good from the first step more than 100 ms after it.
class TBTPowerOnReset : public TGrundBT {
  KEL_CLASS(TBTPowerOnReset)

 public:
  TBTPowerOnReset();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void SimStart() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  std::int32_t FirstStep = 0;  // used as a flag
  bool Active = false;
  std::uint32_t StartTime = 0;  // milliseconds of the tick count
};

// Frequency counter: up to 100 Hz the frequency of the latest period, above it the rising
// edges of the last window of at least one second. Publishes at most once a second.
class TBTFreqCount : public TGrundBT {
  KEL_CLASS(TBTFreqCount)

 public:
  TBTFreqCount();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  std::int32_t Edges = 0;
  bool PrevInput = false;
  std::int64_t LastEdge = 0;     // performance-counter values
  std::int64_t WindowStart = 0;
  Value Smoothed = 0.0L;         // Hz
};

// Ground: drives its output to 0 V for the whole run.
class TBTMasse : public TGrundBT {
  KEL_CLASS(TBTMasse)

 public:
  TBTMasse();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override {}
  void SimStart() override { SetOutputBool(0, false); }
  void NameInputs() override {}
  void NameOutputs() override;
  std::string BiboName() const override;
};
