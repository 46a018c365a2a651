#pragma once
// TGrundBT: the base of almost every concrete component. It draws the standard symbol: a body
// filled with a left-to-right gradient, pin stubs with their names (a bar over "/" names, an
// edge mark beside "|" names), inversion circles, the shown name and, during a run, live pin
// levels and status markers. Concrete classes call the inherited Paint and add their own
// symbol text (TIOBauteil::DrawSymbolText) or clock wedge (DrawClockMark).
// TBTFront: the base of components that own a front panel element.
#include <cstdint>
#include <string>

#include "core/Iobt.h"

class Canvas;

class TGrundBT : public TIOBauteil {
  KEL_CLASS(TGrundBT)

 public:
  void Paint(Canvas& c) override;

  // Drawing operations, in their slot order after TIOBauteil's.
  // One pin stub and its name.
  virtual void DrawPin(Canvas& c, const TBauteilPin& pin, bool isInput);
  // The inversion circle of pin i of a side (only for an inverted pin).
  virtual void DrawInversion(Canvas& c, int i, bool isInput);
  // The live level of one pin: its stub red when high.
  virtual void DrawPinLevel(Canvas& c, const TBauteilPin& pin, bool isInput, bool high);
  // The live status: a marker per pin.
  virtual void DrawStatus(Canvas& c);
  // One status triangle where the pin meets the body.
  virtual void DrawPinMarker(Canvas& c, const TBauteilPin& pin, bool isInput, bool high);

  void DrawPinLevels(Canvas& c);
  // The clock wedge of input i.
  void DrawClockMark(Canvas& c, int i);
  // A pin name at (x, y): "/" draws a bar over the rest, "|" an edge mark beside it.
  void DrawPinName(Canvas& c, int x, const std::string& name, int y);

  std::int32_t GradientColor1 = 0xFAFAFA;  // left edge, TColor
  std::int32_t GradientColor2 = 0xE0E0E0;  // right edge

 protected:
  // Whether a run is on (the top board's run mode).
  bool RunOn() const;
  // The output an input shows its level from: its source; a macro pin shows its shown source.
  virtual const TBauteilPin* LevelSource(int input) const;
  // Whether an input without a source shows high (a macro pin's shows low).
  virtual bool OpenInputShowsHigh() const { return true; }
  // The levels the live displays show.
  bool InputShownHigh(int i) const;

 private:
  // Pins of the left side: inputs, or the outputs of a mirrored component.
  bool OnLeftSide(bool isInput) const { return isInput != Mirrored(); }
};

// Shows a panel element's hint text below the component's own hint; the panel layer installs
// the lookup (model code cannot see panel elements).
using FPElementHintFn = std::string (*)(const TFP_Element& element);
void SetFPElementHintProvider(FPElementHintFn fn);

class TBTFront : public TGrundBT {
  KEL_CLASS(TBTFront)

 public:
  TBTFront();
  std::string GetHinweistext() const override;
};

// Writes a text turned by angle degrees (counter-clockwise) at (x, y) in "Arial" of the canvas
// font's height and colour, upright weight.
void TextOutRotated(Canvas& c, int x, const std::string& text, int angle, int y);

// The live displays of any component, as the board's view redraws them: a TGrundBT draws its
// pin levels or status markers, a macro its pin lines or pin markers, anything else nothing.
void DrawLivePinLevels(Canvas& c, TIOBauteil& comp);
void DrawLiveStatus(Canvas& c, TIOBauteil& comp);
