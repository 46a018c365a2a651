#pragma once
// Three operating elements: the thumbwheel (every detent step becomes a clock pulse with a
// direction, as from a rotary encoder), the joystick (a knob in a square field gives two values
// from -100 to 100) and the ASCII keyboard (a text field whose last typed character goes out as
// a code). Their components read them once per step.
#include <QFrame>
#include <QPlainTextEdit>
#include <cstdint>
#include <deque>
#include <string>

#include "panel/FP_Element.h"
#include "platform/Canvas.h"

class TFPRaendel;
class TFPJoystick;

// The knurled face of the wheel: it paints the knurl over the wheel body and takes the drag.
class TRaendelKnopf : public QWidget {
  Q_OBJECT

 public:
  explicit TRaendelKnopf(TFPRaendel& owner);
  static constexpr int kPitch = 4;
  int Offset = 0;
  TColor KnurlColor = 8421504;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  TFPRaendel& owner_;
};

class TFPRaendel : public TFP_Element {
  Q_OBJECT

 public:
  explicit TFPRaendel(QWidget* owner = nullptr);
  ~TFPRaendel() override;
  std::string ClassName() const override { return "TFPRaendel"; }

  // Steps not yet sent as pulses, oldest first: 1 up, 0 down. Steps beyond kMaxQueue are
  // dropped, so a wheel spun during a slow run cannot grow it without end.
  static constexpr std::size_t kMaxQueue = 1000;
  std::deque<std::uint8_t> Queue;
  bool Waagerecht = false;
  TRaendelKnopf* Knopf() const { return knopf_; }

  void StepUp();
  void StepDown();

  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  // The web map: the half toward "up" steps up (action 4), the other half down (action 5).
  void WriteHtmlBody(std::vector<std::string>& lines) override { WriteHtmlMap(lines); }
  void WriteHtmlMap(std::vector<std::string>& lines) override;
  void WriteHtmlPage(std::vector<std::string>& lines) override;
  void WebAction(int code) override;

  // The drag, from the knob (element coordinates).
  void DragStart(QPoint p);
  void DragMove(QPoint p);
  void DragEnd();
  bool SkipNextPress = false;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void HotkeyAction(THotkey& h);
  void Push(std::uint8_t dir);
  TRaendelKnopf* knopf_;
  bool dragging_ = false;
  QPoint press_, last_;
};

// The joystick's knob: a coloured ball that the joystick moves and the user drags.
class TJoystickKnopf : public QWidget {
  Q_OBJECT

 public:
  explicit TJoystickKnopf(TFPJoystick& owner);
  TColor Color = 255;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  TFPJoystick& owner_;
};

class TFPJoystick : public TFP_Element {
  Q_OBJECT

 public:
  explicit TFPJoystick(QWidget* owner = nullptr);
  ~TFPJoystick() override;
  std::string ClassName() const override { return "TFPJoystick"; }

  // Element coordinates with y counted upward from the bottom edge.
  int XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  TPoint Vorgabe{0, 0};
  bool Mittelstellung = true;      // the centre detent
  bool AutoRueckstellung = false;  // automatic return to the preset
  std::uint32_t WebTime = 0;       // the tick of the last web action, 0 = none
  bool Pressed = false;

  // The value of the knob's centre; ends a web action's deflection after 251 ms.
  TPoint GetValue();
  void SetValue(TPoint v);
  TPoint ValueAt(TPoint pos) const;
  TPoint PositionOf(TPoint value) const;
  void PlaceKnob(int x, int y);
  TPoint KnobCentre() const;
  TJoystickKnopf* Knopf() const { return knopf_; }
  QFrame* HLine() const { return hline_; }
  QFrame* VLine() const { return vline_; }
  void ComputeLimits();

  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void SetzeVorgabe() override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  // The web map: 5 x 5 fields, each deflecting the knob toward its place for a moment.
  void WriteHtmlBody(std::vector<std::string>& lines) override { WriteHtmlMap(lines); }
  void WriteHtmlMap(std::vector<std::string>& lines) override;
  void WriteHtmlPage(std::vector<std::string>& lines) override;
  void WebAction(int code) override;

  // From the knob (element coordinates, y downward as on screen).
  void KnobPress(Qt::MouseButton b);
  void KnobMove(QPoint p);
  void KnobRelease(Qt::MouseButton b);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void HotkeyAction(THotkey& h);
  void HotkeyRelease(THotkey& h);
  TJoystickKnopf* knopf_;
  QFrame* hline_;
  QFrame* vline_;
  bool dragging_ = false;
};

class TTastatur;

// The keyboard's text field: it reports each typed character and the key's release.
class TTastaturMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TTastaturMemo(TTastatur& owner);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  TTastatur& owner_;
};

class TTastatur : public TFP_Element {
  Q_OBJECT

 public:
  explicit TTastatur(QWidget* owner = nullptr);
  ~TTastatur() override;
  std::string ClassName() const override { return "TTastatur"; }

  std::uint8_t LastChar = 0;
  bool KeyPressed = false;
  TColor ZeichenFarbe() const { return zeichenFarbe_; }
  void SetZeichenFarbe(TColor c);
  TTastaturMemo* Memo() const { return memo_; }
  TFont MemoFont;  // name, height, style and colour of the field's text
  void ApplyFont();
  void TypeChar(std::uint8_t c);
  void ClearMemo();

  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void SetHintergrundFarbe(TColor value) override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;

 private:
  void HotkeyAction(THotkey& h);
  TTastaturMemo* memo_;
  TColor zeichenFarbe_ = 0x00FF00;
};
