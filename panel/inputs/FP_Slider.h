#pragma once
// The slider element: a knob dragged along a groove beside a scale of ticks, vertical or
// horizontal. Its value runs between two limits, linearly or along one of two logarithmic
// characteristics, optionally in whole numbers, and may snap to the middle. TDSlider is the
// same element fixed to 0..255 in whole numbers. The slider components read the value once per
// step.
#include <cstdint>
#include <string>
#include <vector>

#include "panel/FP_Element.h"

class TSlider;

// The knob: a raised, gradient-filled block that the user drags; its mouse events go to the
// slider.
class TSliderKnob : public QWidget {
  Q_OBJECT

 public:
  explicit TSliderKnob(TSlider* slider);
  // Gradient from top to bottom (vertical slider) or from left to right.
  bool TopToBottom = true;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  TSlider* slider_;
};

// The value characteristics (slider and potentiometer share the names).
enum TCharakteristik : std::uint8_t { chLinear = 0, chLogAuf = 1, chLogAb = 2 };
// The tick spacing: none, linear, logarithmic up, logarithmic down.
enum TSkalenCharakteristik : std::uint8_t { skKeine = 0, skLinear = 1, skLogAuf = 2, skLogAb = 3 };

// Whether tick i is a long one: from the start tick (1-based) every `abstand` ticks.
bool LongTick(int i, int start, int abstand);

// One band of the web image map: the action code, the rectangle and the text.
struct TWebRectArea {
  int Code;
  TRect Rect;
  std::string Text;
};

class TSlider : public TFP_Element {
  Q_OBJECT

 public:
  explicit TSlider(QWidget* owner = nullptr);
  ~TSlider() override;
  std::string ClassName() const override { return "TSlider"; }

  // ---- value and position -----------------------------------------------------------------
  void SetWert(double x);
  double GetWert() const;
  void SetLinearWert(double x) { SetWert(x); }
  double GetLinearWert() const { return GetWert(); }
  // The knob position: along the slider, growing upwards on a vertical one.
  void SetStellung(int s);
  int GetStellung() const;
  int ValueToPosition(double x) const;
  double PositionToValue(int s) const;

  // ---- properties ----------------------------------------------------------------------------
  std::int16_t MaxWert() const { return maxWert_; }
  std::int16_t MinWert() const { return minWert_; }
  void SetMaxWert(std::int16_t v);
  void SetMinWert(std::int16_t v);
  TColor SkalenFarbe() const { return skalenFarbe_; }
  void SetSkalenFarbe(TColor c);
  bool Senkrecht() const { return senkrecht_; }
  void SetSenkrecht(bool v);
  bool BisteDigital() const { return bisteDigital_; }
  void SetBisteDigital(bool v);
  bool GanzWert = true;
  std::int16_t Vorgabe = 0;
  std::int16_t SkalenTeilungen = 20;
  std::int16_t SkalenStart = 1;
  std::int16_t SkalenAbstand = 2;
  std::uint8_t SkalenCharakteristik = skLinear;
  std::uint8_t Charakteristik = chLinear;
  bool MittelstellungEinrasten = false;
  int DetentSkip = 0;
  bool Dragging = false;

  // ---- geometry ----------------------------------------------------------------------------
  TRect Track;
  std::int16_t TravelStart = 0, TravelEnd = 0;
  void Layout();
  void UpdateTravel();
  void Relayout();
  TSliderKnob* Knob() const { return knob_; }
  // The y (vertical) or x (horizontal) of tick i of n.
  int TickPosition(int i, int n) const;

  // ---- operation -----------------------------------------------------------------------------
  void StepUp();
  void StepDown();
  void KeyDown(std::uint16_t key);
  void KnobMouseDown(Qt::MouseButton button);
  // p in element coordinates.
  void KnobMouseMove(QPoint p);
  void KnobMouseUp(Qt::MouseButton button);
  // The 21 bands of the web image map, codes 100 .. 120.
  std::vector<TWebRectArea> WebAreas() const;

  // ---- overrides of the element base ---------------------------------------------------------
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void SetzeVorgabe() override;
  bool GetBisteHSkalierbar() const override { return true; }
  bool GetBisteVSkalierbar() const override { return true; }
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  void WriteHtmlPage(std::vector<std::string>& lines) override;
  void WriteHtmlBody(std::vector<std::string>& lines) override;
  void WriteHtmlMap(std::vector<std::string>& lines) override;
  void WebAction(int code) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void HotkeyAction(THotkey& h);
  void PaintScale(Canvas& c);

  TSliderKnob* knob_ = nullptr;
  std::int16_t maxWert_ = 255;
  std::int16_t minWert_ = 0;
  TColor skalenFarbe_ = 0x808080;
  bool senkrecht_ = true;
  bool bisteDigital_ = false;
};

class TDSlider : public TSlider {
  Q_OBJECT

 public:
  explicit TDSlider(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TDSlider"; }
};

// Shared by the slider and the potentiometer: the range texts of their settings, checked before
// anything of the dialog is applied. Integers must lie within -32768..32767.
bool ParseIntegerText(const std::string& text, std::int16_t& out);
bool ParseFloatText(const std::string& text, double& out);
// Copies the key, shift state and action of hotkeys edited in a dialog back to the element's.
void ApplyHotkeys(TFP_Element& e, const std::vector<THotkey>& edited);
// Tells the user that the dialog's range or preset was refused.
void ReportRangeRefused(const std::string& caption, bool wholeNumbers);
