/*
 * Seven board components share one pattern on top of TGrundBT: Calculate reads the input pins and
 * drives the output pins, and no class here declares a field for running state. Offset, gain and
 * trigger each keep one number as a setting, so they override both stream methods and
 * Eigenschaften. The other four take their operands from wires and add only readFromStream.
 * SimStart, where a class overrides it, prepares the outputs before the first step.
 */
#pragma once
// Small components that scale, shift, bound and classify a value: offset, gain, amplifier,
// limiter, range check, trigger and analog comparator. Only their settings outlive a step.
#include <string>

#include "core/GrundBT.h"

// y := x + constant.
class TBTOffset : public TGrundBT {
  KEL_CLASS(TBTOffset)
 public:
  TBTOffset();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override { SetOutputValue(0, GetInputValue(0) + Constant); }
  void SimStart() override { SetOutputValue(0, 0); }
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override { return "Offset"; }
  // Read again at each Calculate, so a new constant acts from the next step on; 1.5 turns an input
  // of 2 into 3.5.
  Value Constant = 0;
};

// output := input x factor.
class TBTGain : public TGrundBT {
  KEL_CLASS(TBTGain)
 public:
  TBTGain();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override { SetOutputValue(0, GetInputValue(0) * Factor); }
  void SimStart() override { SetOutputValue(0, 0); }
  std::string BiboName() const override;
  // The default 1 passes the input through unchanged, so a freshly placed component does not alter
  // the signal.
  Value Factor = 1;
};

// Out := Off + In x A, with the operands bounded so that the result stays finite.
class TBTVerstaerker : public TGrundBT {
  KEL_CLASS(TBTVerstaerker)
 public:
  TBTVerstaerker();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void SimStart() override { SetOutputValue(0, 0); }
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
};

// Both limits arrive on wires, so they can move during a run and even cross; the help text gives
// the lower one precedence then.
class TBTLimiter : public TGrundBT {
  KEL_CLASS(TBTLimiter)
 public:
  TBTLimiter();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
};

// Declares no SimStart of its own, unlike the other classes here, so a reset of its outputs is
// left to the base class.
class TBTRangeCheck : public TGrundBT {
  KEL_CLASS(TBTRangeCheck)
 public:
  TBTRangeCheck();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
};

// A := E > threshold.
class TBTTrigger : public TGrundBT {
  KEL_CLASS(TBTTrigger)
 public:
  TBTTrigger();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override { SetOutputBool(0, GetInputValue(0) > Threshold); }
  void SimStart() override { SetOutputBool(0, false); }
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override { return "Trigger"; }
  // The comparison is strict: with 0, an input of exactly 0 gives low and 0.1 gives high. There is
  // no hysteresis, so an input hovering around this value toggles the output at each crossing.
  Value Threshold = 0;
};

// Has no setting to store, hence no writeToStream override; both operands are inputs.
class TBTAnalogVgl : public TGrundBT {
  KEL_CLASS(TBTAnalogVgl)
 public:
  TBTAnalogVgl();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
};
