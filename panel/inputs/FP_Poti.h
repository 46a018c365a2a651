#pragma once
// The potentiometer element: a round knob, drawn from one of ten knob pictures, with a pointer
// dot that travels 4.8 radians from the lower left over the top to the lower right inside a
// ring of ticks. It works in whole steps (0 .. resolution); the value follows from the step
// through a linear or one of two logarithmic characteristics. TDPoti is the same element fixed
// to the steps and values 0 .. 255.
#include <cstdint>
#include <string>
#include <vector>

#include "panel/FP_Element.h"
#include "panel/inputs/FP_Slider.h"

// One wedge of the web image map: the action code, the centre and two rim points, the text.
struct TWebPolyArea {
  int Code;
  TPoint Points[3];
  std::string Text;
};

class TPoti : public TFP_Element {
  Q_OBJECT

 public:
  explicit TPoti(QWidget* owner = nullptr);
  ~TPoti() override;
  std::string ClassName() const override { return "TPoti"; }

  // ---- value and steps ---------------------------------------------------------------------
  // The step whose value is the greatest one not above x (or an end of the travel).
  void SetValue(double x);
  double GetValue() const { return PotiWert; }
  void StepToValue();
  void SetBereichVon(double x);
  void SetBereichBis(double x);
  void SetAufloesung(int n);
  void SetCharakteristik(std::uint8_t c);
  void SetDigital(bool v);
  // After every change of Schritt.
  void UpdatePointer();
  // The centre of the pointer dot for the present step.
  TPoint PointerPosition() const;
  // The radius of the pointer dot.
  int PointerRadius() const;

  std::int16_t Schritt = 0;
  std::int16_t Aufloesung = 200;
  double PotiWert = 0;
  double LogRightStep = 0, LogLeftStep = 0;
  double BereichVon = 0, BereichBis = 100;
  TPoint PointerPos{-1, -1};
  std::uint8_t Charakteristik = 0;
  bool Dragging = false;
  QPoint LastMouse{0, 0};
  QPoint DragCursorPos;
  bool IgnoreNextClick = false;
  TColor ZeigerFarbe = 0xC0C0C0;
  bool Digital = false;
  double Vorgabe = 0;
  bool SavedShowHint = true;
  TPoint Centre;
  std::int16_t SkalenTeilungen = 10;
  std::int16_t RingWidth = 0;
  std::int16_t SkalenStart = 1;
  std::int16_t SkalenAbstand = 1;
  std::uint8_t SkalenCharakteristik = skLinear;
  TColor PotiSkalenFarbe = 0x808080;
  std::int32_t KnopfStil = 0;
  std::uint8_t DetentSkip = 0;
  bool MittelstellungEinrasten = false;
  TBitmap KnobBitmap;

  // ---- operation -------------------------------------------------------------------------------
  void StepUp();
  void StepDown();
  void KeyDown(std::uint16_t key);
  void MouseDown(Qt::MouseButton button, QPoint p);
  void MouseMove(QPoint p);
  void MouseUp(Qt::MouseButton button);
  // The eleven wedges of the web image map, codes 100 .. 110, clockwise from the lower left.
  std::vector<TWebPolyArea> WebAreas() const;
  // The square the knob picture is stretched into (as the last paint took it).
  TRect KnobRect() const;

  // ---- overrides of the element base -----------------------------------------------------------
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void SetzeVorgabe() override { SetValue(Vorgabe); }
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  double GetAspectRatio() const override { return 1; }
  void WriteHtmlPage(std::vector<std::string>& lines) override;
  void WriteHtmlBody(std::vector<std::string>& lines) override;
  void WriteHtmlMap(std::vector<std::string>& lines) override;
  void WebAction(int code) override;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void HotkeyAction(THotkey& h);
  void DrawScale(Canvas& c);
  void DrawPointer(Canvas& c, TPoint p);
  void LoadKnob();
};

class TDPoti : public TPoti {
  Q_OBJECT

 public:
  explicit TDPoti(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TDPoti"; }
};
