#pragma once
// The analog multiplexer and demultiplexer: 2, 4, 8 or 16 channels chosen by a binary number on
// the select inputs. The channel count travels in the pin counts of the component record.
#include <string>

#include "core/GrundBT.h"

class TBTAnalogMux : public TGrundBT {
  KEL_CLASS(TBTAnalogMux)
 public:
  TBTAnalogMux();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void Calculate() override;
  void SimStart() override { SetOutputValue(0, 0); }
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
  // k = 0..3: 2, 4, 8 or 16 channels.
  void SetChannelCode(int k);
  int ChannelCode() const;
};

class TBTAnalogDemux : public TGrundBT {
  KEL_CLASS(TBTAnalogDemux)
 public:
  TBTAnalogDemux();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
  void SetChannelCode(int k);
  int ChannelCode() const;

 private:
  int lastChannel_ = -1;
  Value lastValue_ = 0;
};
