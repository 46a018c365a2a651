#pragma once
// The plastic lamp: a rendered lamp filling the element whose brightness follows a voltage
// against its rating: dim below the rating, towards white above it.
#include "core/Iobt.h"
#include "panel/FP_Element.h"

class TIAgaloLED;

// The lamp colour for a voltage u against the rating, from the colour at the rating: 30 % up to
// half the rating, proportional up to the rating, then every channel rising alike until the
// brightest reaches 255 at twice the rating. u counts by its magnitude and is clamped to twice
// the rating; a u that is not a number counts as 0.
TColor LampColour(TColor base, double rated, double u);

class TPLampe : public TFP_Element {
  Q_OBJECT

 public:
  explicit TPLampe(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TPLampe"; }

  bool Eingeschaltet() const { return on_; }
  void SetEingeschaltet(bool on);
  double NennSpannung() const { return nenn_; }
  void SetNennSpannung(double v);
  double IstSpannung() const { return ist_; }
  void SetIstSpannung(double u);
  TColor BaseColor = 0x0000FF;
  TIAgaloLED* Lampe() const { return lampe_; }

  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;

 private:
  bool on_ = false;
  double nenn_ = 5.0, ist_ = 5.0, applied_ = 0;
  TIAgaloLED* lampe_ = nullptr;
  bool backdropSet_ = false;  // the lamp holds our snapshot as its backdrop
};
