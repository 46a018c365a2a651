#pragma once
// The bistable components. The master-slave types take their inputs into a master on the
// rising clock edge and show it on the falling one; /S and /R act asynchronously while low,
// reset winning. Every flip-flop keeps its state across runs in the run-time value file.
// An edge needs two steps: one that reads the clock at one level and a later one at the other.
#include <string>

#include "core/GrundBT.h"

// Edge-triggered (master-slave) D flip-flop. Inputs /S, 1D, |C1, /R; outputs /Q, Q.
class TBTDFFF : public TGrundBT {
  KEL_CLASS(TBTDFFF)

 public:
  TBTDFFF();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void Calculate() override;
  bool StepKernel(TStepKernel& k) const override;
  template <class P>
  void Eval(const P& p);
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  // The state: the component's own, or during a run the board's copy (see TEdgeState).
  TEdgeState& State() { return At ? *At : Own; }
  const TEdgeState& State() const { return At ? *At : Own; }

 private:
  TEdgeState Own;
  TEdgeState* At = nullptr;
};

// D latch: Q follows D while C1 is high. Inputs 1D, C1; outputs /Q, Q.
class TBTDFFZ : public TGrundBT {
  KEL_CLASS(TBTDFFZ)

 public:
  TBTDFFZ();
  void readFromStream(TReader& r, int fileVersion) override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void Calculate() override;
  bool StepKernel(TStepKernel& k) const override;
  template <class P>
  void Eval(const P& p);
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  bool Q = false;
};

// Master-slave JK flip-flop. Inputs /S, 1J, |C1, 1K, /R; outputs /Q, Q.
class TBTJKFF : public TGrundBT {
  KEL_CLASS(TBTJKFF)

 public:
  TBTJKFF();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void Calculate() override;
  bool StepKernel(TStepKernel& k) const override;
  template <class P>
  void Eval(const P& p);
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  bool PrevClock = false;
  bool Q = false;
  bool JLatch = false;  // J and K at the last rising edge
  bool KLatch = false;
};

// Master-slave RS flip-flop. Inputs /S, 1S, |C1, 1R, /R; outputs /Q, Q.
class TBTRSFFF : public TGrundBT {
  KEL_CLASS(TBTRSFFF)

 public:
  TBTRSFFF();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void Calculate() override;
  bool StepKernel(TStepKernel& k) const override;
  template <class P>
  void Eval(const P& p);
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  bool PrevClock = false;
  bool Q = false;
  bool Master = false;
};

// Clocked RS flip-flop. Inputs 1S, C1, 1R; outputs /Q, Q.
class TBTRSFFZ : public TGrundBT {
  KEL_CLASS(TBTRSFFZ)

 public:
  TBTRSFFZ();
  void readFromStream(TReader& r, int fileVersion) override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void Calculate() override;
  bool StepKernel(TStepKernel& k) const override;
  template <class P>
  void Eval(const P& p);
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  bool Q = false;
};

// Plain RS flip-flop. Inputs S, R; outputs /Q, Q.
class TBTRSFF : public TGrundBT {
  KEL_CLASS(TBTRSFF)

 public:
  TBTRSFF();
  void readFromStream(TReader& r, int fileVersion) override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void Calculate() override;
  bool StepKernel(TStepKernel& k) const override;
  template <class P>
  void Eval(const P& p);
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  bool Q = false;
};
