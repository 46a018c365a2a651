#pragma once
// The D/A and A/D converters between a value of the range [Min, Max] and an unsigned code on
// 2 to 16 digital pins (pin Dk carries bit k).
#include <string>

#include "core/GrundBT.h"

class TBTConverterBase : public TGrundBT {
 public:
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void SimStart() override;
  // The resolution n: the count of the digital pins.
  virtual int Bits() const = 0;

  Value Max = 5;
  Value Min = 0;
  Value Step = 0;  // computed at run start

 protected:
  // The range width at run start; the A/D converter divides by it rather than by the rounded
  // step, so that a value at a code boundary (2.5 of 0 .. 5 on 8 bits is 127.5) lands on it
  // exactly and rounds as a half.
  Value span_ = 0;

  TBTConverterBase(bool dac);
  virtual void SetBits(int n) = 0;
  bool dac_;
};

class TBTDAC : public TBTConverterBase {
  KEL_CLASS(TBTDAC)
 public:
  TBTDAC();
  void Calculate() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
  int Bits() const override { return InputCount(); }

 protected:
  void SetBits(int n) override { SetInputCount(n); }
};

class TBTADC : public TBTConverterBase {
  KEL_CLASS(TBTADC)
 public:
  TBTADC();
  void Calculate() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
  int Bits() const override { return OutputCount(); }

 protected:
  void SetBits(int n) override { SetOutputCount(n); }
};
