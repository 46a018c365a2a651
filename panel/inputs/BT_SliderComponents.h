#pragma once
// The four components that own a slider or a potentiometer on the front panel. The analog ones
// output the element's value, the digital ones its value as one byte on eight logic outputs
// ("D7" first). All their settings live in the element; each writes its outputs only when the
// value changed.
#include <string>

#include "core/GrundBT.h"

class Canvas;
class TSlider;
class TPoti;

// What the four share: no inputs, and a damaged record must not give them other pins.
class TAdjustorComponent : public TBTFront {
 public:
  void readFromStream(TReader& r, int fileVersion) override;
  void NameInputs() override {}

 protected:
  TAdjustorComponent(const char* elementClass, const char* prefix, int helpContext, int outputs);
  // The byte outputs: output 7 ("D0") gets bit 0 of b, output 0 ("D7") bit 7.
  void WriteByte(int b);
  void NameByteOutputs();
  // The symbol's centre.
  int CentreX() const { return (Body.Left + Body.Right) / 2; }
  int CentreY() const { return (Body.Top + Body.Bottom) / 2; }
  // The pen of the symbol: black, red while selected.
  void SymbolPen(Canvas& c, int width) const;
  // The digital symbol: the upright resistor with its leads and the grey "h00...hFF".
  void PaintByteResistor(Canvas& c, int top, int bottom, int textY) const;
  static void Line(Canvas& c, int x1, int y1, int x2, int y2);

 private:
  int outputs_;
};

class TBTSlider : public TAdjustorComponent {
  KEL_CLASS(TBTSlider)
 public:
  TBTSlider();
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  void SimStart() override;
  void NameOutputs() override;
  std::string BiboName() const override;

 private:
  TSlider* slider_ = nullptr;
  double last_ = 0;
};

class TBTDSlider : public TAdjustorComponent {
  KEL_CLASS(TBTDSlider)
 public:
  TBTDSlider();
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  void SimStart() override;
  void NameOutputs() override { NameByteOutputs(); }
  std::string BiboName() const override;

 private:
  TSlider* slider_ = nullptr;
  int last_ = -1;
};

class TBTPoti : public TAdjustorComponent {
  KEL_CLASS(TBTPoti)
 public:
  TBTPoti();
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  void SimStart() override;
  void NameOutputs() override;
  std::string BiboName() const override;

 private:
  TPoti* poti_ = nullptr;
  double last_ = 0;
};

class TBTDPoti : public TAdjustorComponent {
  KEL_CLASS(TBTDPoti)
 public:
  TBTDPoti();
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  void SimStart() override;
  void NameOutputs() override { NameByteOutputs(); }
  std::string BiboName() const override;

 private:
  TPoti* poti_ = nullptr;
  int last_ = -1;
};

// A value rounded to a whole number (halves to even) as the byte outputs take it; a value
// beyond the int range is held at its end.
int RoundToByteSource(double v);
