#pragma once
// The X-Y recorder component: adds the point (Xin, Yin) to its element on each falling edge of
// "|Add", clears the plot on each falling edge of "|RST", and moves the element's cursor mark
// to the current inputs on every run tick.
#include "core/GrundBT.h"

class TFPXY;

class TBTXY : public TBTFront {
  KEL_CLASS(TBTXY)

 public:
  TBTXY();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void TimerTick() override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override {}
  void AddPoint();
  TFPXY* Recorder() const { return xy_; }

 private:
  TFPXY* xy_ = nullptr;
  bool lastAdd_ = false;
  bool lastRst_ = false;
};
