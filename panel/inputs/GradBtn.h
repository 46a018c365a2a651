#pragma once
// A push button drawn entirely by itself: a colour gradient in one of six patterns, a
// three-dimensional frame and a caption with an optional raised or inset text effect. The
// switch element uses one as its button look and drives it through SetSwitchState.
#include <QWidget>
#include <functional>
#include <string>

#include "platform/Canvas.h"

enum TGradientStyle : std::uint8_t { gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter };
enum TTextStyle : std::uint8_t { tsNormal, tsRaised, tsInset };
enum TShadeType : std::uint8_t { stLight, stHeavy };
enum TJustification : std::uint8_t { jLeft, jCenter, jRight };
enum TPreset : std::uint8_t { prNone, prGoldCoast, prLimeBox, prAluminum, prSunRise, prBrassedOff };

class TGradBtn : public QWidget {
  Q_OBJECT

 public:
  explicit TGradBtn(QWidget* owner = nullptr);
  ~TGradBtn() override;

  // Colours and styles; a change repaints.
  TColor DisabledColor() const { return disabledColor_; }
  TColor BtnHiliteClr() const { return btnHilite_; }
  TColor BtnShadowClr() const { return btnShadow_; }
  TColor TxtHiliteClr() const { return txtHilite_; }
  TColor TxtShadowClr() const { return txtShadow_; }
  TColor BeginColor() const { return beginColor_; }
  TColor EndColor() const { return endColor_; }
  TGradientStyle GradientStyle() const { return gradientStyle_; }
  TTextStyle TextStyle() const { return textStyle_; }
  TShadeType TextShadeType() const { return shadeType_; }
  TJustification Justification() const { return justification_; }
  int BtnFrameSize() const { return frameSize_; }
  void SetDisabledColor(TColor c);
  void SetBtnHiliteClr(TColor c);
  void SetBtnShadowClr(TColor c);
  void SetTxtHiliteClr(TColor c);
  void SetTxtShadowClr(TColor c);
  void SetBeginColor(TColor c);
  void SetEndColor(TColor c);
  void SetGradientStyle(TGradientStyle s);
  void SetTextStyle(TTextStyle s);
  void SetTextShadeType(TShadeType s);
  void SetJustification(TJustification j);
  // Refused unless it leaves 5 pixels of face on each side of the middle.
  void SetBtnFrameSize(int v);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TFont Font;  // call update() after changing it
  void SetFont(const TFont& f);

  bool SwapColors = true;
  bool ShowFocus = false;
  TPreset Presets = prNone;  // stored only: presets act in the designer's form editor alone
  // The owner handles the mouse: no press, release or click of the button's own.
  bool BisteKnopf = false;

  // The switch element's state: on shows the frame sunk in with the colours exchanged.
  void SetSwitchState(bool on);
  bool SwitchState() const { return switchState_; }
  bool Sunken() const { return sunken_; }

  // The caption without accelerator marks, as last painted.
  const std::string& PlainCaption() const { return plainCaption_; }
  static std::string StripAccelerators(const std::string& caption);

  std::function<void()> OnClick;
  std::function<void(QMouseEvent*)> OnMouseDown;
  std::function<void(QMouseEvent*)> OnMouseUp;
  std::function<void()> OnDblClick;
  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseLeave;

  // Paints the button onto a canvas of its size (what paintEvent shows).
  void PaintTo(Canvas& c);
  void Click();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void SwapBeginEnd();
  void PressedStep();
  void ReleasedStep();
  void PaintGradient(Canvas& c, int w, int h);
  void PaintCaption(Canvas& c, int w, int h, int o);
  void UpdateAccelerator();

  TColor disabledColor_, btnHilite_, btnShadow_, txtHilite_, txtShadow_;
  TColor beginColor_ = 0x800000;
  TColor endColor_ = 0xFFFF00;
  TGradientStyle gradientStyle_ = gsVertCenter;
  TTextStyle textStyle_ = tsRaised;
  TShadeType shadeType_ = stLight;
  TJustification justification_ = jCenter;
  int frameSize_ = 1;
  std::string caption_;
  std::string plainCaption_;
  bool clicked_ = false;
  bool switchState_ = false;
  bool sunken_ = true;
  int shortcutId_ = 0;
};
