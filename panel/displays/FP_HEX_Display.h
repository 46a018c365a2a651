#pragma once
// One hexadecimal digit on the front panel in a bold font that fills the element's height.
#include "panel/FP_Element.h"

class THexDisplay : public TFP_Element {
  Q_OBJECT

 public:
  explicit THexDisplay(QWidget* owner = nullptr);
  std::string ClassName() const override { return "THexDisplay"; }

  int Stand() const { return stand_; }
  // Repaints whether changed or not; only 0..15 change the digit shown.
  void SetStand(int v);
  TColor ZeichenFarbe() const { return zeichenFarbe_; }
  void SetZeichenFarbe(TColor c);
  // The character shown now ('0'..'9', 'A'..'F').
  char ShownChar() const { return shown_; }

  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;

 private:
  int stand_ = 0;
  TColor zeichenFarbe_ = 0x00FF00;
  char shown_ = '0';
};
