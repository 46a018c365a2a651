#pragma once
// The components of the value inputs, the lists, the thumbwheel, the joystick and the ASCII
// keyboard. Each owns one panel element and puts what the operator sets there on its outputs.
// None of them keeps data of its own in the component record: their settings live in the
// elements.
#include <string>

#include "core/GrundBT.h"

class Canvas;
class TFP_Element;
class TNumEingabe;
class TFP_Str_Edit;
class THexInput;
class TSetliste;
class TAuswahlliste;
class TFPRaendel;
class TFPJoystick;
class TTastatur;
class TValueEdit;

class TBTNumEingabe : public TBTFront {
  KEL_CLASS(TBTNumEingabe)
 public:
  TBTNumEingabe();
  std::string BiboName() const override;
  void NameOutputs() override;
  void SetFPElement(TFP_Element* e) override;
  void SimStart() override;
  void Paint(Canvas& c) override;
  void DrawStatus(Canvas& c) override;
  // The element's OnSetWert: the committed value goes to "A".
  void ElementSetWert(TValueEdit& e);

 private:
  TNumEingabe* element_ = nullptr;
  std::string drawn_;  // the field text the symbol shows
};

class TBTHexInput : public TBTFront {
  KEL_CLASS(TBTHexInput)
 public:
  TBTHexInput();
  std::string BiboName() const override;
  void NameOutputs() override;
  void SetFPElement(TFP_Element* e) override;
  void SimStart() override;
  void Calculate() override;
  void Paint(Canvas& c) override;
  void DrawStatus(Canvas& c) override;
  int LastIndex = 0;

 private:
  THexInput* element_ = nullptr;
  char drawn_ = 0;
};

class TBTSetliste : public TBTFront {
  KEL_CLASS(TBTSetliste)
 public:
  TBTSetliste();
  std::string BiboName() const override;
  void NameOutputs() override;
  void SetFPElement(TFP_Element* e) override;
  void SimPrepare() override;
  void Calculate() override;
  void Paint(Canvas& c) override;

 private:
  TSetliste* element_ = nullptr;
};

class TBTAuswahlliste : public TBTFront {
  KEL_CLASS(TBTAuswahlliste)
 public:
  TBTAuswahlliste();
  std::string BiboName() const override;
  void NameOutputs() override;
  void SetFPElement(TFP_Element* e) override;
  int Eigenschaften() override;
  void SimStart() override;
  void Calculate() override;
  void Paint(Canvas& c) override;
  // Digital mode: as many outputs as the element's entries need for their binary index.
  void AdjustOutputs();
  int LastIndex = 0;

 private:
  TAuswahlliste* element_ = nullptr;
};

class TBTRaendel : public TBTFront {
  KEL_CLASS(TBTRaendel)
 public:
  TBTRaendel();
  std::string BiboName() const override;
  void NameOutputs() override;
  void SetFPElement(TFP_Element* e) override;
  void SimStart() override;
  void Calculate() override;
  void Paint(Canvas& c) override;
  bool PulseActive = false;
  int Wait = 0;

 private:
  TFPRaendel* element_ = nullptr;
};

class TBTJoyst : public TBTFront {
  KEL_CLASS(TBTJoyst)
 public:
  TBTJoyst();
  std::string BiboName() const override;
  void NameOutputs() override;
  void SetFPElement(TFP_Element* e) override;
  void Calculate() override;
  void Paint(Canvas& c) override;

 private:
  TFPJoystick* element_ = nullptr;
};

class TBTTastatur : public TBTFront {
  KEL_CLASS(TBTTastatur)
 public:
  TBTTastatur();
  std::string BiboName() const override;
  void NameInputs() override;
  void NameOutputs() override;
  void SetFPElement(TFP_Element* e) override;
  void SimStart() override;
  void Calculate() override;
  void Paint(Canvas& c) override;

 private:
  TTastatur* element_ = nullptr;
  bool lastClr_ = true;
};

// The knob that the thumbwheel and the joystick show on the board.
void PaintKnobSymbol(TIOBauteil& k, Canvas& c);
