#pragma once
// The three LED components: TBTLed lights a panel LED from one digital input (and, with its
// sensor outputs, reports the mouse on the LED), TBTDuoLED shows one of three colours from two
// inputs, TBTRGB_LED mixes a colour from three analog inputs (0..5 V each). They hand the
// state to their element only when it changed.
#include <string>

#include "core/GrundBT.h"

class Canvas;
class TPLED;

// What the three share: the link to the LED element and the lamp in the board symbol.
class TLedComponent : public TBTFront {
 public:
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  TPLED* Led() const { return led_; }

 protected:
  // The fill of the symbol's lamp.
  virtual std::int32_t LampColor() const;
  void CheckPins(int inputs, bool sensorOutputs) const;
  TPLED* led_ = nullptr;
};

class TBTLed : public TLedComponent {
  KEL_CLASS(TBTLed)

 public:
  TBTLed();
  std::string BiboName() const override;
  void NameInputs() override;
  void NameOutputs() override;
  void readFromStream(TReader& r, int fileVersion) override;
  void SimStart() override;
  void Calculate() override;
  int Eigenschaften() override;
  void DrawStatus(Canvas& c) override;

 private:
  bool last_ = false;       // the input state last handed to the element
  bool drawnOn_ = false;    // the element's state the symbol shows
};

class TBTDuoLED : public TLedComponent {
  KEL_CLASS(TBTDuoLED)

 public:
  TBTDuoLED();
  std::string BiboName() const override;
  void NameInputs() override;
  void readFromStream(TReader& r, int fileVersion) override;
  void SimStart() override;
  void Calculate() override;
  void DrawStatus(Canvas& c) override;

 private:
  int last_ = 0;
  int drawnStatus_ = 0;
};

class TBTRGB_LED : public TLedComponent {
  KEL_CLASS(TBTRGB_LED)

 public:
  TBTRGB_LED();
  std::string BiboName() const override;
  void NameInputs() override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;

 protected:
  std::int32_t LampColor() const override { return 0x000080; }
};

// The RGB LED's colour from its three input values: each /5*255, clamped to 0..255, rounded
// halves to even.
std::int32_t RgbFromInputs(Value r, Value g, Value b);
