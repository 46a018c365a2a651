#pragma once
// The components of the lamp, the LED bar, the light bar and the pointer instrument: each
// passes its one analog input to its element, the bars and the meter only when it changed.
#include <string>

#include "core/GrundBT.h"

class Canvas;
class TPLampe;
class TLEDBAR;
class TLeuchtbalken;
class TMeter;

// What the four share: one unnamed input, no outputs, the element link checked once.
class TValueDisplayComponent : public TBTFront {
 public:
  void NameInputs() override;
  void readFromStream(TReader& r, int fileVersion) override;
  Value LastValue() const { return last_; }

 protected:
  Value last_ = 0;  // the input value last handed to the element
};

class TBTLampe : public TValueDisplayComponent {
  KEL_CLASS(TBTLampe)

 public:
  TBTLampe();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  void DrawStatus(Canvas& c) override;
  TPLampe* Lampe() const { return lampe_; }

 private:
  TPLampe* lampe_ = nullptr;
  TColor drawn_ = 0x808080;  // the lamp colour the symbol shows
};

class TBTLedBar : public TValueDisplayComponent {
  KEL_CLASS(TBTLedBar)

 public:
  TBTLedBar();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void SimStart() override;
  void Calculate() override;

 private:
  TLEDBAR* bar_ = nullptr;
};

class TBTLeuchtbalken : public TValueDisplayComponent {
  KEL_CLASS(TBTLeuchtbalken)

 public:
  TBTLeuchtbalken();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void SimStart() override;
  void Calculate() override;

 private:
  TLeuchtbalken* bar_ = nullptr;
};

class TBTZeiger : public TValueDisplayComponent {
  KEL_CLASS(TBTZeiger)

 public:
  TBTZeiger();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void SimStart() override;
  void Calculate() override;

 private:
  TMeter* meter_ = nullptr;
};
