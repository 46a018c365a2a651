#pragma once
// The components of the media elements of the front panel.
#include <string>

#include "core/GrundBT.h"

class TProjektor;

// Picks the slide of its projector from its input value in every step.
class TBTProjektor : public TBTFront {
  KEL_CLASS(TBTProjektor)
 public:
  TBTProjektor();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  void SimStart() override;
  TProjektor* Element() const { return projektor_; }

 protected:
  void NameInputs() override;
  void NameOutputs() override {}

 private:
  TProjektor* projektor_ = nullptr;
  Value last_ = -1;
};
