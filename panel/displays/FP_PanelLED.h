#pragma once
// Panel LEDs: a small lamp in one of seven shapes that is lit or dark (TPLED), shows one of
// three colours (TDuoLED) or a colour mixed from three values (TRGBLED). The components that
// drive them hand the state over through Eingeschaltet, DuoLEDStatus and RGBFarbe; each setter
// repaints only when the LED would look different (DuoLEDStatus: always). The plain LED also
// reports the mouse over it (its sensor) to its component.
#include <cstdint>
#include <string>

#include "panel/FP_Element.h"
#include "platform/Canvas.h"

// The shapes, by their stored index.
enum TLedShape : std::uint8_t {
  lsRund = 0, lsEckig, lsDreieckOben, lsDreieckUnten, lsDreieckLinks, lsDreieckRechts, lsLeuchttext
};

// One LED shape in the canvas's pen and brush filling r, then the text centred over it (the
// text shape: the text alone, in the brush's colour). A shape index above 6 draws no figure.
void DrawLEDShape(Canvas& c, const TRect& r, int shape, const TFont& font, const std::string& text);

class TPLED : public TFP_Element {
  Q_OBJECT

 public:
  explicit TPLED(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TPLED"; }

  bool Eingeschaltet() const { return on_; }
  void SetEingeschaltet(bool value);
  int DuoLEDStatus() const { return duoStatus_; }
  // Above 3 counts as 0; sets the on flag to (status <> 0).
  void SetDuoLEDStatus(int value);
  TColor RGBFarbe() const { return rgb_; }
  void SetRGBFarbe(TColor value);
  // The colour the LED shows now.
  TColor CurrentColor() const;

  bool IsDuo() const { return duo_; }
  bool IsRGB() const { return rgbLed_; }

  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  double GetAspectRatio() const override { return shape_ == lsRund ? 1.0 : 0.0; }

  // The sensor: mouse buttons held on the LED and the pointer over it. The event handlers
  // feed these; x and y are element coordinates. The LED never holds the mouse itself (see the
  // source); a button whose release cannot reach it any more (the LED hidden or disabled, its
  // window deactivated, the run stopped, a dialog opened by the press) counts as released.
  void MouseDown(Qt::MouseButton button);
  void MouseMove(int x, int y);
  void MouseUp(Qt::MouseButton button);
  void MouseLeave();
  bool LeftDown() const { return leftDown_; }
  bool RightDown() const { return rightDown_; }
  bool PointerInside() const { return inside_; }

  TColor LED1Color = 0x00FF00;
  TColor LED2Color = 0x0000FF;
  TColor LED12Color = 0x00FFFF;
  int Shape() const { return shape_; }
  void SetShape(int s);
  std::string Text;
  TFont Font;

 protected:
  // The two-colour and RGB descendants.
  TPLED(QWidget* owner, bool duo, bool rgb);
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void ForgetButtons();

  bool on_ = false;
  int duoStatus_ = 1;
  bool duo_ = false;
  bool rgbLed_ = false;
  TColor rgb_ = 0;
  int shape_ = lsRund;
  bool leftDown_ = false;
  bool rightDown_ = false;
  bool inside_ = false;
};

class TDuoLED : public TPLED {
  Q_OBJECT

 public:
  explicit TDuoLED(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TDuoLED"; }
};

class TRGBLED : public TPLED {
  Q_OBJECT

 public:
  explicit TRGBLED(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TRGBLED"; }
};
