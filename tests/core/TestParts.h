#pragma once
// Small components that exist only for the tests of the model: they stand in for the real
// component classes, which other layers provide.
#include <string>

#include "core/GrundBT.h"

// A two-input AND with the pin counts and prefix of a real gate.
class TTestAnd : public TGrundBT {
  KEL_CLASS(TTestAnd)

 public:
  TTestAnd() {
    SetInputCount(2);
    SetOutputCount(1);
    Prefix = "AND";
  }
  std::string BiboName() const override { return "Test-UND"; }
  void Calculate() override { SetOutputBool(0, GetInputBool(0) && GetInputBool(1)); }
};

// A component whose pin counts the test sets, with a class data version of its own and one
// field of its own after the component record.
class TTestBlock : public TGrundBT {
  KEL_CLASS(TTestBlock)

 public:
  TTestBlock() {
    ClassDataVersion = 3;
    Prefix = "BLK";
  }
  std::string BiboName() const override { return "Testblock"; }
  void writeToStream(TWriter& w) override {
    TGrundBT::writeToStream(w);
    w.Integer(Extra);
  }
  void readFromStream(TReader& r, int v) override {
    TGrundBT::readFromStream(r, v);
    Extra = r.Integer();
    ClassDataVersion = 3;
  }
  int Extra = 7;
};

// A component with an options dialog that "changes" its own field when shown.
class TTestOptions : public TGrundBT {
  KEL_CLASS(TTestOptions)

 public:
  TTestOptions() {
    SetInputCount(1);
    SetOutputCount(1);
    HasOptions = true;
    Prefix = "OPT";
  }
  std::string BiboName() const override { return "Optionen"; }
  int Eigenschaften() override {
    Extra = 42;
    return 1;
  }
  void writeToStream(TWriter& w) override {
    TGrundBT::writeToStream(w);
    w.Integer(Extra);
  }
  void readFromStream(TReader& r, int v) override {
    TGrundBT::readFromStream(r, v);
    Extra = r.Integer();
  }
  int Extra = 0;
};
