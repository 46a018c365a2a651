#pragma once
// The integrator (input x elapsed real time, summed; the sum carries over to the next run) and
// the differentiator (rate of change of its input, smoothed by the filter first). Both compute
// on every step or at a sampling interval, and "/RST" low starts them afresh.
#include <cstdint>
#include <string>

#include "components/analog/Filter.h"
#include "components/analog/Sampling.h"
#include "core/GrundBT.h"

class TBTIntegrierer : public TGrundBT {
  KEL_CLASS(TBTIntegrierer)
 public:
  TBTIntegrierer();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  analog::TSampling Sampling;
  Value A = 0;
  std::int64_t Reference = 0;
};

class TBTDifferenzierer : public TGrundBT {
  KEL_CLASS(TBTDifferenzierer)
 public:
  // After this many computations the reference moves up, so that the due times stay whole
  // multiples of T and T x n stays small.
  static constexpr std::int32_t kRebase = 1000;

  TBTDifferenzierer();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  analog::TSampling Sampling;
  Value PrevInput = 0;  // the filtered input of the previous computation
  std::int32_t Count = 0;  // the next computation is due Count intervals after the reference
  TFilter Filter;
  std::int64_t Reference = 0;
};
