#pragma once
// The six switch and push-button components. Each owns a switch element on the front panel and
// reads its state once per step: two give a logic output, four route analog values like a
// changeover contact. All their settings live in the element.
#include <string>

#include "core/GrundBT.h"

class Canvas;
class TFP_Element;
class TSchalter;

using TSwitchComponentBase = TBTFront;

// What the six classes share: the element link and the contact drawing.
class TSwitchComponent : public TSwitchComponentBase {
 public:
  // Drawing shared by the classes: a lever between two contact points, and the push-button mark.
  static void Circle(Canvas& c, int x, int y);
  static void Line(Canvas& c, int x1, int y1, int x2, int y2);
  // Board x of a point `d` units inside the output or the input edge of the body.
  int InsideOutput(int d) const;
  int InsideInput(int d) const;
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void DrawStatus(Canvas& c) override;
  // The element's state as this step sees it (off without an element).
  bool ElementState() const;
  // The state the symbol shows.
  bool ShownState() const { return shown_; }

 protected:
  TSwitchComponent(int helpContext, const char* const prefixes[3]);
  virtual void PaintContact(Canvas& c, bool on) = 0;
  TSchalter* element_ = nullptr;
  bool last_ = false;   // the state last written to the output (logic classes)
  bool shown_ = false;  // the state the symbol shows
};

class TBTSchalter : public TSwitchComponent {
  KEL_CLASS(TBTSchalter)
 public:
  TBTSchalter();
  void Calculate() override;
  void SimStart() override;
  void NameOutputs() override;
  std::string BiboName() const override;

 protected:
  void PaintContact(Canvas& c, bool on) override;
};

class TBTTaster : public TSwitchComponent {
  KEL_CLASS(TBTTaster)
 public:
  TBTTaster();
  void Calculate() override;
  void SimStart() override;
  void NameOutputs() override;
  std::string BiboName() const override;

 protected:
  void PaintContact(Canvas& c, bool on) override;
};

// One input to one of two outputs ("A1" when on, "A0" when off).
class TBTAnalogSchalter2 : public TSwitchComponent {
  KEL_CLASS(TBTAnalogSchalter2)
 public:
  TBTAnalogSchalter2();
  void Calculate() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

 protected:
  void PaintContact(Canvas& c, bool on) override;
};

class TBTAnalogTaster2 : public TSwitchComponent {
  KEL_CLASS(TBTAnalogTaster2)
 public:
  TBTAnalogTaster2();
  void Calculate() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

 protected:
  void PaintContact(Canvas& c, bool on) override;
};

// One of two inputs ("E1" when on, "E0" when off) to one output.
class TBTAnalogSchalter : public TSwitchComponent {
  KEL_CLASS(TBTAnalogSchalter)
 public:
  TBTAnalogSchalter();
  void Calculate() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

 protected:
  void PaintContact(Canvas& c, bool on) override;
};

class TBTAnalogTaster : public TSwitchComponent {
  KEL_CLASS(TBTAnalogTaster)
 public:
  TBTAnalogTaster();
  void Calculate() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;

 protected:
  void PaintContact(Canvas& c, bool on) override;
};

// The contact drawings: a logic switch, one input to two outputs, two inputs to one output;
// pushButton adds the plunger mark.
void PaintLogicContact(TSwitchComponent& k, Canvas& c, bool on, bool pushButton);
void PaintSplitContact(TSwitchComponent& k, Canvas& c, bool on, bool pushButton);
void PaintMergeContact(TSwitchComponent& k, Canvas& c, bool on, bool pushButton);

// The panel side of linking a component's new element: the three push-button classes put
// their switch into push-button mode (before its record is read).
void PreparePanelElement(TIOBauteil& component, TFP_Element& element);
