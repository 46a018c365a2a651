#pragma once
// Components that produce values without an input signal: the logic-high supply, the random
// value source, and three generators timed in real time by the performance counter (ramp,
// pulse and signal generator). Time is the counter difference over its frequency, in seconds.
#include <cstdint>
#include <random>
#include <string>

#include "core/GrundBT.h"

// 5.0 on its one output for the whole run.
class TBTVcc : public TGrundBT {
  KEL_CLASS(TBTVcc)
 public:
  TBTVcc();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void SimStart() override { SetOutputBool(0, true); }
  void NameOutputs() override;
  std::string BiboName() const override { return "Vcc (+5V)"; }
};

// A new value on every 5th step: analog in [min, min + |max - min|), or a whole number of
// min .. min + |max - min + 1| - 1 as bits on digital outputs.
class TBTRandom : public TGrundBT {
  KEL_CLASS(TBTRandom)
 public:
  TBTRandom();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override;
  void SimStart() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  // The number of binary digits of the maximum (at least 1): the digital output count.
  static int BitCount(std::int32_t maximum);
  // Applies the mode: the output count and names it gives.
  void ApplyMode();

  bool Digital = false;
  std::int32_t Minimum = 0;
  std::int32_t Maximum = 1;
  // The generator, started afresh from the clock at every run start; tests may give it a fixed start.
  std::mt19937 Generator;

 private:
  int steps_ = 0;
};

// A ramp from Y1 to Y2 over T seconds, started by the falling edge of "|RUN".
class TBTRampenGenerator : public TGrundBT {
  KEL_CLASS(TBTRampenGenerator)
 public:
  TBTRampenGenerator();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

 private:
  std::int64_t start_ = 0;
  double elapsed_ = 0;
  bool running_ = false;
  bool lastRun_ = false;
  Value t_ = 0, y1_ = 0, y2_ = 0;
};

// High for TH seconds, low for TL seconds, starting with a low phase.
class TBTPulse : public TGrundBT {
  KEL_CLASS(TBTPulse)
 public:
  TBTPulse();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

 private:
  bool state_ = false;
  double time_ = 0;
  std::int64_t last_ = 0;
};

// Falling and rising saw tooth, triangle, square and sine of frequency f and amplitude A.
class TBTFktGenerator : public TGrundBT {
  KEL_CLASS(TBTFktGenerator)
 public:
  TBTFktGenerator();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

 private:
  double phaseTime_ = 0;
  std::int64_t last_ = 0;
};
