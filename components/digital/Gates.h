#pragma once
// The combinational gates (2 to 16 inputs) and the inverter. They keep no state: their output
// is written in every step from the inputs read in index order (open inputs read high, an
// inverted open input reads low).
#include <string>
#include <typeinfo>

#include "core/GrundBT.h"
#include "core/StepPlan.h"

namespace digital {
enum class GateSymbol { And, Nand, Or, Nor, Exor };
// The options dialog of the five gates: the input count, 2 to 16.
int GateEigenschaften(TIOBauteil& b);
// The gate's mark after the standard symbol.
void PaintGateSymbol(Canvas& c, const TIOBauteil& b, GateSymbol s);
// Shared construction: pin counts, prefix, help context, options flag.
void InitGate(TIOBauteil& b, const char* prefix, int helpContext);
}  // namespace digital

// The parts every gate class shares; each class adds its function, names and symbol.
class TBTGateBase : public TGrundBT {
 public:
  int Eigenschaften() override { return digital::GateEigenschaften(*this); }
  void readFromStream(TReader& r, int fileVersion) override;
  void NameInputs() override;
  void NameOutputs() override;
};

class TBTAnd : public TBTGateBase {
  KEL_CLASS(TBTAnd)

 public:
  TBTAnd();
  void Paint(Canvas& c) override;
  void Calculate() override {
    bool all = true;
    for (int i = 0, n = InputCount(); i < n; ++i) all = GetInputBool(i) && all;
    SetOutputBool(0, all);
  }
  bool StepKernel(TStepKernel& k) const override {
    if (typeid(*this) != typeid(TBTAnd)) return false;  // a subclass may calculate otherwise
    k.kind = TStepKernel::Gate;
    k.truthTable = gate_table::And(InputCount());
    return true;
  }
  std::string BiboName() const override { return "AND"; }
};

class TBTNand : public TBTGateBase {
  KEL_CLASS(TBTNand)

 public:
  TBTNand();
  void Paint(Canvas& c) override;
  void Calculate() override {
    bool all = true;
    for (int i = 0, n = InputCount(); i < n; ++i) all = GetInputBool(i) && all;
    SetOutputBool(0, !all);
  }
  bool StepKernel(TStepKernel& k) const override {
    if (typeid(*this) != typeid(TBTNand)) return false;  // a subclass may calculate otherwise
    k.kind = TStepKernel::Gate;
    k.truthTable = gate_table::Nand(InputCount());
    return true;
  }
  std::string BiboName() const override { return "NAND"; }
};

class TBTOr : public TBTGateBase {
  KEL_CLASS(TBTOr)

 public:
  TBTOr();
  void Paint(Canvas& c) override;
  void Calculate() override {
    bool any = false;
    for (int i = 0, n = InputCount(); i < n; ++i) any = GetInputBool(i) || any;
    SetOutputBool(0, any);
  }
  bool StepKernel(TStepKernel& k) const override {
    if (typeid(*this) != typeid(TBTOr)) return false;  // a subclass may calculate otherwise
    k.kind = TStepKernel::Gate;
    k.truthTable = gate_table::Or();
    return true;
  }
  std::string BiboName() const override { return "OR"; }
};

class TBTNor : public TBTGateBase {
  KEL_CLASS(TBTNor)

 public:
  TBTNor();
  void Paint(Canvas& c) override;
  void Calculate() override {
    bool any = false;
    for (int i = 0, n = InputCount(); i < n; ++i) any = GetInputBool(i) || any;
    SetOutputBool(0, !any);
  }
  bool StepKernel(TStepKernel& k) const override {
    if (typeid(*this) != typeid(TBTNor)) return false;  // a subclass may calculate otherwise
    k.kind = TStepKernel::Gate;
    k.truthTable = gate_table::Nor();
    return true;
  }
  std::string BiboName() const override { return "NOR"; }
};

// Parity: high for an odd number of high inputs, not for exactly one.
class TBTExor : public TBTGateBase {
  KEL_CLASS(TBTExor)

 public:
  TBTExor();
  void Paint(Canvas& c) override;
  void Calculate() override {
    bool odd = false;
    for (int i = 0, n = InputCount(); i < n; ++i) odd ^= GetInputBool(i);
    SetOutputBool(0, odd);
  }
  bool StepKernel(TStepKernel& k) const override {
    if (typeid(*this) != typeid(TBTExor)) return false;  // a subclass may calculate otherwise
    k.kind = TStepKernel::Gate;
    k.truthTable = gate_table::Exor();
    return true;
  }
  std::string BiboName() const override { return "EXOR"; }
};

class TBTInverter : public TGrundBT {
  KEL_CLASS(TBTInverter)

 public:
  TBTInverter();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override { SetOutputBool(0, !GetInputBool(0)); }
  bool StepKernel(TStepKernel& k) const override {
    if (typeid(*this) != typeid(TBTInverter)) return false;  // a subclass may calculate otherwise
    k.kind = TStepKernel::Gate;
    k.truthTable = gate_table::Nor();  // high while no input is
    return InputCount() == 1;
  }
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
};
