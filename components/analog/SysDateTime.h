#pragma once
// The computer's local date and time as values and as text, refreshed every step. Records of
// older versions have no text output "$"; they keep working without it.
#include <string>

#include "core/GrundBT.h"

class TBTSysDateTimeBase : public TGrundBT {
 public:
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  std::string GetHinweistext() const override { return TGrundBT::GetHinweistext() + "\r" + Text(); }

 protected:
  TBTSysDateTimeBase(const char* prefix, int help, const char* letter, bool date);
  void NameOutputs() override;
  virtual std::string Text() const = 0;
  const char* letter_;
  bool date_;
};

class TBTSysDate : public TBTSysDateTimeBase {
  KEL_CLASS(TBTSysDate)
 public:
  TBTSysDate() : TBTSysDateTimeBase("DT", 18225, "D", true) {}
  void Calculate() override;
  std::string BiboName() const override;

 protected:
  std::string Text() const override;
};

class TBTSysTime : public TBTSysDateTimeBase {
  KEL_CLASS(TBTSysTime)
 public:
  TBTSysTime() : TBTSysDateTimeBase("TM", 18220, "T", false) {}
  void Calculate() override;
  std::string BiboName() const override;

 protected:
  std::string Text() const override;
};
