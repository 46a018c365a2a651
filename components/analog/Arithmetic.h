#pragma once
// The four arithmetic components: one value from 2 to 16 inputs "E0".."E15", output "A".
// They keep nothing between steps; the input count travels in the component record.
#include <string>

#include "core/GrundBT.h"

class TBTArithBase : public TGrundBT {
 public:
  int Eigenschaften() override;
  void readFromStream(TReader& r, int fileVersion) override;
  void SimStart() override { SetOutputValue(0, 0); }
  void NameInputs() override;
  void NameOutputs() override;
  void Paint(Canvas& c) override;

 protected:
  TBTArithBase(const char* prefix, int helpContext, const char* sign);
  const char* sign_;
};

class TBTAdd : public TBTArithBase {
  KEL_CLASS(TBTAdd)
 public:
  TBTAdd() : TBTArithBase("ADD", 18465, "+") {}
  void Calculate() override;
  std::string BiboName() const override;
};

class TBTSub : public TBTArithBase {
  KEL_CLASS(TBTSub)
 public:
  TBTSub() : TBTArithBase("SUB", 18470, "-") {}
  void Calculate() override;
  std::string BiboName() const override;
};

class TBTMul : public TBTArithBase {
  KEL_CLASS(TBTMul)
 public:
  TBTMul() : TBTArithBase("MUL", 18475, "*") {}
  void Calculate() override;
  std::string BiboName() const override;
};

class TBTDiv : public TBTArithBase {
  KEL_CLASS(TBTDiv)
 public:
  TBTDiv() : TBTArithBase("DIV", 18480, "/") {}
  void Calculate() override;
  std::string BiboName() const override;
};
