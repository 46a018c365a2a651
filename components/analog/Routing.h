#pragma once
// Components that route, freeze or clock analog values under digital control: the two relays,
// the sample and hold, the analog delay and the step accumulator.
#include <string>
#include <vector>

#include "core/GrundBT.h"

// E goes to "A1" while SEL is high, else to "A0"; the other output reads 0.
class TBTRelais_2 : public TGrundBT {
  KEL_CLASS(TBTRelais_2)
 public:
  TBTRelais_2();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
};

// "A" := E1 while SEL is high, else E0.
class TBTRelais : public TGrundBT {
  KEL_CLASS(TBTRelais)
 public:
  TBTRelais();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override { SetOutputValue(0, GetInputBool(2) ? GetInputValue(1) : GetInputValue(0)); }
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
};

// Follows E while "/Hld" is high and holds the last value while it is low; the held value
// carries over to the next run.
class TBTSample : public TGrundBT {
  KEL_CLASS(TBTSample)
 public:
  TBTSample();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void SimStart() override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
  Value Held = 0;
};

// A ring of N cells: at each falling clock edge the output takes the input of N edges before.
class TBT_AnalogDelay : public TGrundBT {
  KEL_CLASS(TBT_AnalogDelay)
 public:
  static constexpr int kMaxLength = 1000;
  TBT_AnalogDelay();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
  // Empties the ring and gives it n cells.
  void SetLength(int n);
  int Length() const { return length_; }

 private:
  bool prevClk_ = false;
  std::vector<Value> cells_;
  int length_ = 100;
  int position_ = 0;
};

// Z rises or falls by INC at each falling clock edge; "/RST" low loads RES. Z carries over to
// the next run.
class TBT_Inkretment : public TGrundBT {
  KEL_CLASS(TBT_Inkretment)
 public:
  TBT_Inkretment();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void SimStart() override { Z = 0; }
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
  Value Z = 0;

 private:
  bool prevClk_ = false;
};
