#pragma once
// Components that produce or transform a value by a fixed rule: the fixed value, the
// polynomial and the math function. Nothing but their settings outlives a step.
#include <cstdint>
#include <string>

#include "core/GrundBT.h"

// A constant source; its output is written at run start only.
class TBTFest : public TGrundBT {
  KEL_CLASS(TBTFest)
 public:
  TBTFest();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void SimStart() override { SetOutputValue(0, Wert); }
  void NameOutputs() override;
  std::string BiboName() const override;
  Value Wert = 1;
};

// Y = C0 + C1 x + ... + Cn x^n; the degree n is the input count minus 2.
class TBTPolynom : public TGrundBT {
  KEL_CLASS(TBTPolynom)
 public:
  TBTPolynom();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void Calculate() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
};

class TBTMath : public TGrundBT {
  KEL_CLASS(TBTMath)
 public:
  static constexpr int kFunctionCount = 36;
  TBTMath();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override { return "Math"; }
  // Stores the index and gives the component the pins of that function.
  void SetFunction(int index);
  int Function() const { return function_; }
  // The item text of a function, empty for an index without one.
  static std::string FunctionName(int index);

 private:
  std::uint8_t function_ = 0;
};
