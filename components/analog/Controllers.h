#pragma once
// The P, PI, PD and PID controllers: e = X+ - X- on analog pins, gains on pins, Y out. The
// controllers with an I or D term compute on every step ("Max") or at a sampling interval of
// real time; the integral is held within the output limits (anti-windup by clamping), reset by
// "/RST" low and carried in the run-time value file from one run to the next. The D term sees
// the control error through the smoothing filter.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "components/analog/Filter.h"
#include "components/analog/Sampling.h"
#include "core/GrundBT.h"

namespace analog {
// The characteristic of a control element in red (offsets from the body centre), then the
// black frame around it, over the standard symbol; the same whether selected or not.
void PaintCharacteristic(Canvas& c, const TIOBauteil& b, std::initializer_list<TPoint> offsets);
}  // namespace analog

// Y = KP x (X+ - X-), every step, unlimited.
class TBT_P_Regler : public TGrundBT {
  KEL_CLASS(TBT_P_Regler)
 public:
  TBT_P_Regler();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
};

// What the PI, PD and PID controllers share: interval, limits, integral and filter, their record
// and their options dialog. Each class uses the parts its terms need.
class TBTReglerBase : public TGrundBT {
 public:
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;

  analog::TSampling Sampling;
  Value Integral = 0;
  Value PrevError = 0;  // the filtered error of the previous computation
  Value Init = 0;
  Value Upper = 1e12L, Lower = -1e12L;
  TFilter Filter;
  std::int64_t Reference = 0;

 protected:
  TBTReglerBase(bool integral, bool derivative, const char* prefix, int help);
  // Upper limit first, then lower: a lower limit above the upper one wins.
  Value Limit(Value v) const {
    if (v > Upper) v = Upper;
    if (v < Lower) v = Lower;
    return v;
  }

 private:
  bool integral_, derivative_;
};

class TBT_PI_Regler : public TBTReglerBase {
  KEL_CLASS(TBT_PI_Regler)
 public:
  TBT_PI_Regler();
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

 private:
  std::int64_t lastComputation_ = 0;
};

class TBT_PD_Regler : public TBTReglerBase {
  KEL_CLASS(TBT_PD_Regler)
 public:
  TBT_PD_Regler();
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
};

class TBT_PID_Regler : public TBTReglerBase {
  KEL_CLASS(TBT_PID_Regler)
 public:
  TBT_PID_Regler();
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
};
