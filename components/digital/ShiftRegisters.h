#pragma once
// Bidirectional shift registers of 4, 8 and 16 bits, without and with parallel load. They shift
// on the high-to-low change of "|CK" with the serial (and parallel) data sampled in the steps
// before it; "L/R" high shifts towards the top bit, low towards bit 0. "/RST" low gives 0, but a
// low "/LD" wins over it and shows the last sampled parallel word.
// Inputs |CK, /RST, L/R, DL, DR [, /LD, D0..D(n-1)]; outputs Q(n-1) down to Q0.
#include <cstdint>
#include <string>

#include "core/GrundBT.h"

class TBTShiftBase : public TGrundBT {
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

  bool PrevClock = false;  // carried from run to run
  bool SampledLeft = false;
  bool SampledRight = false;
  std::int32_t State = 0;
  std::int32_t SampledWord = 0;  // loadable members only

 protected:
  TBTShiftBase(int bits, bool loadable, const char* prefix);

 private:
  int bits_;
  bool loadable_;
};

#define KEL_SHIFT_CLASS(T)                  \
  class T : public TBTShiftBase {           \
    KEL_CLASS(T)                            \
                                            \
   public:                                  \
    T();                                    \
    std::string BiboName() const override;  \
  };

KEL_SHIFT_CLASS(TBTSREG)
KEL_SHIFT_CLASS(TBTSREG8)
KEL_SHIFT_CLASS(TBTSREG16)
KEL_SHIFT_CLASS(TBTSREGL)
KEL_SHIFT_CLASS(TBTSREGL8)
KEL_SHIFT_CLASS(TBTSREGL16)

#undef KEL_SHIFT_CLASS
