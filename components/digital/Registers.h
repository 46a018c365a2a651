#pragma once
// Storage of 2, 4, 8 and 16 bits. Latches are transparent while "CK" reads high; registers are
// master-slave: they take the data in the step of the rising edge of "|CK" and show it from
// the falling edge on. "/RST" acts on its low level and wins over the clock.
// Inputs /RST, CK (|CK), D0..D(n-1); outputs Q(n-1) down to Q0.
#include <cstdint>
#include <string>

#include "core/GrundBT.h"

class TBTLatchBase : public TGrundBT {
 public:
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
  virtual std::string SymbolText() const = 0;

  std::int32_t State = 0;

 protected:
  TBTLatchBase(int bits, const char* prefix);
  int bits_;
};

class TBTRegisterBase : public TGrundBT {
 public:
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
  virtual std::string SymbolText() const = 0;

  bool PrevClock = false;      // carried from run to run
  std::int32_t State = 0;      // shown (the slave)
  std::int32_t Internal = 0;   // taken at the last rising edge (the master)

 protected:
  TBTRegisterBase(int bits, const char* prefix);
  int bits_;
};

#define KEL_STORE_CLASS(T, Base)              \
  class T : public Base {                     \
    KEL_CLASS(T)                              \
                                              \
   public:                                    \
    T();                                      \
    std::string BiboName() const override;    \
    std::string SymbolText() const override;  \
  };

KEL_STORE_CLASS(TBTREG16_T, TBTLatchBase)
KEL_STORE_CLASS(TBTREG8_T, TBTLatchBase)
KEL_STORE_CLASS(TBTREG4_T, TBTLatchBase)
KEL_STORE_CLASS(TBTREG2_T, TBTLatchBase)
KEL_STORE_CLASS(TBTREG16, TBTRegisterBase)
KEL_STORE_CLASS(TBTREG8, TBTRegisterBase)
KEL_STORE_CLASS(TBTREG4, TBTRegisterBase)
KEL_STORE_CLASS(TBTREG2, TBTRegisterBase)

#undef KEL_STORE_CLASS
