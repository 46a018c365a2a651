#pragma once
// The linear transfer elements: PT1 (first-order lag), PT2 (second-order lag with damping) and
// DT1 (differentiator with a first-order lag). Gains and time constants come in on pins; they
// compute on every step or at a sampling interval of real time, and keep their state in the
// run-time value file from one run to the next.
#include <cstdint>
#include <string>

#include "components/analog/Filter.h"
#include "components/analog/Sampling.h"
#include "core/GrundBT.h"

// The interval, its dialog and record, shared by the three.
class TBTTransferBase : public TGrundBT {
 public:
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void NameOutputs() override;

  analog::TSampling Sampling;
  std::int64_t Reference = 0;

 protected:
  TBTTransferBase(const char* prefix, int help);
  // The DT1 adds its filter's rows.
  TFilter* dialogFilter_ = nullptr;
};

// Y = P x z with z' = w (X - z), w = "1/T1"; "/RST" low clears it.
class TBTPT1 : public TBTTransferBase {
  KEL_CLASS(TBTPT1)
 public:
  TBTPT1();
  void Paint(Canvas& c) override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  std::string BiboName() const override;
  Value Z = 0;
};

// y'' + 2 D w y' + w^2 y = w^2 P X in the state form v = y' / w.
class TBTPT2 : public TBTTransferBase {
  KEL_CLASS(TBTPT2)
 public:
  TBTPT2();
  void Paint(Canvas& c) override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  std::string BiboName() const override;
  Value V = 0, Y = 0;
};

// T1 y' + y = KD x', x through the smoothing filter (whose settings are not stored).
class TBTDT1 : public TBTTransferBase {
  KEL_CLASS(TBTDT1)
 public:
  TBTDT1();
  void Paint(Canvas& c) override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  std::string BiboName() const override;
  Value Y = 0;
  Value PrevInput = 0;  // the filtered input of the previous computation
  TFilter Filter;
};
