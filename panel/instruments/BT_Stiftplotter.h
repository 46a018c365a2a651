#pragma once
// The pen plotter component: moves its element's pen to (X, Y) in every step and draws while
// "D/U" is high, in the colour, width and fading its inputs give; the ranges follow the offset
// and scale inputs. Its 50 ms tick fades the drawing.
#include "core/GrundBT.h"

class TStiftplotter;

class TBTStiftplotter : public TBTFront {
  KEL_CLASS(TBTStiftplotter)

 public:
  TBTStiftplotter();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void TimerTick() override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override {}
  // The picture its element's save hotkey writes, as the question lists it.
  void OutsideActions(std::vector<TOutsideAction>& out) override;
  TStiftplotter* Plotter() const { return plotter_; }

 private:
  TStiftplotter* plotter_ = nullptr;
  bool lastRst_ = true;
};
