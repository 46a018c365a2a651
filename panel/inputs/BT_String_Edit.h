#pragma once
// The text input component: it owns a text input element and puts each committed text on its
// "$" output. Kept in a file of its own: it belongs to the string components, and only its
// element is part of the panel's value inputs.
#include <string>

#include "core/GrundBT.h"

class Canvas;
class TFP_Element;
class TFP_Str_Edit;

class TBTStrEdit : public TBTFront {
  KEL_CLASS(TBTStrEdit)
 public:
  TBTStrEdit();
  std::string BiboName() const override;
  void NameOutputs() override;
  void SetFPElement(TFP_Element* e) override;
  void SimStart() override;
  void Paint(Canvas& c) override;

 private:
  TFP_Str_Edit* element_ = nullptr;
};
