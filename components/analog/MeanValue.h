#pragma once
// The mean value: the moving average of the input over the last N samples, sampled on the
// board's 50 ms tick at an interval from 0.1 s to 30 min.
#include <array>
#include <cstdint>
#include <string>

#include "core/GrundBT.h"

class TBTMittelwert : public TGrundBT {
  KEL_CLASS(TBTMittelwert)
 public:
  static constexpr std::int32_t kMaxSamples = 1000;

  TBTMittelwert();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void TimerTick() override;
  int Eigenschaften() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

  // The interval in seconds; ticks per sample and the tick counter follow it.
  void SetInterval(double seconds);
  double Interval() const { return interval_; }
  std::uint16_t TicksPerSample() const { return ticksPerSample_; }

  std::int16_t RateIndex = 0;
  std::int32_t N = 2;  // 2 .. kMaxSamples

 private:
  double interval_ = 0.1;
  std::uint16_t ticksPerSample_ = 2;
  std::uint16_t tickCounter_ = 1;
  std::int32_t count_ = 0;
  bool filling_ = true;
  std::array<Value, kMaxSamples + 1> ring_{};  // positions 1 .. N
};
