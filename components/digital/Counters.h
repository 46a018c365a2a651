#pragma once
// Up/down counters of 4, 8 and 16 bits and 4-bit decade counters, each without and with
// parallel load. They count on the high-to-low change of "|CK" while "/ENT" and "/ENP" read
// high (open enables count); "/RST" and "/LD" act on their low level, reset winning over load
// and load over a count. "/RCO" shows the terminal count one step late and is high there.
#include <cstdint>
#include <string>

#include "core/GrundBT.h"

// The counting rule of every member. Inputs |CK, /RST, U/D, /ENT, /ENP [, /LD, D0..D(n-1)];
// outputs /RCO, then Q(n-1) down to Q0.
class TBTCounterBase : public TGrundBT {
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
  // The text in the body, in the current language.
  virtual std::string SymbolText() const = 0;

  int Bits() const { return bits_; }
  std::int32_t Top() const { return top_; }
  bool Loadable() const { return loadable_; }

  bool PrevClock = false;     // carried from run to run
  bool PendingCarry = false;  // what /RCO shows in the next step
  std::int32_t Count = 0;

 protected:
  // retained: the count survives a stop and start in the run-time value file.
  TBTCounterBase(int bits, std::int32_t top, bool loadable, bool retained, const char* prefix);

 private:
  void ShowCount(std::int32_t count);
  int bits_;
  std::int32_t top_;
  bool loadable_;
  bool retained_;
};

#define KEL_COUNTER_CLASS(T)                        \
  class T : public TBTCounterBase {                 \
    KEL_CLASS(T)                                    \
                                                    \
   public:                                          \
    T();                                            \
    std::string BiboName() const override;          \
    std::string SymbolText() const override;        \
  };

KEL_COUNTER_CLASS(TBTCNT4)
KEL_COUNTER_CLASS(TBTCNT8)
KEL_COUNTER_CLASS(TBTCNT16)
KEL_COUNTER_CLASS(TBTCNT4D)
KEL_COUNTER_CLASS(TBTCNTL)
KEL_COUNTER_CLASS(TBTCNTLD)
KEL_COUNTER_CLASS(TBTCNTL8)
KEL_COUNTER_CLASS(TBTCNTL16)

#undef KEL_COUNTER_CLASS
