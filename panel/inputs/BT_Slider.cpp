/*
 * Puts the value of a panel slider on one analog output. SetFPElement links the element, and each
 * Calculate reads it and compares the value with last_, which SimStart resets for every run. The
 * output is written only when the two differ.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_SliderComponents.h"
#include "panel/inputs/FP_Slider.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTSlider);

// The names are set here because a virtual call made in the base constructor would not reach this
// class's NameOutputs.
TBTSlider::TBTSlider() : TAdjustorComponent("TSlider", "SR", 18155, 1) { NameOutputs(); }

void TBTSlider::SetFPElement(TFP_Element* e) {
  TAdjustorComponent::SetFPElement(e);
  // The step reads the element through this link; the class is checked once, here.
  slider_ = qobject_cast<TSlider*>(e);
}

void TBTSlider::NameOutputs() { Output(0).SetName(""); }

std::string TBTSlider::BiboName() const {
  static const char* const names[3] = {"Einsteller analog\r(Schieber)", "Adjustor analogue\r(Slider)",
                                       "Ajusteur analog.\r(Curseur)"};
  return names[LanguageIndex < 3 ? LanguageIndex : 0];
}

// A value a slider rarely has, so that the first step writes the output.
void TBTSlider::SimStart() { last_ = 1.0E-8; }

void TBTSlider::Calculate() {
  if (!slider_) return;
  const double v = slider_->GetWert();
  // The comparison is exact, so even the smallest movement is put out; last_ follows only after a
  // write.
  if (v == last_) return;
  SetOutputValue(0, v);
  last_ = v;
}

void TBTSlider::Paint(Canvas& c) {
  TAdjustorComponent::Paint(c);
  const int cx = CentreX(), cy = CentreY();
  SymbolPen(c, 3);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clWhite);
  c.Rectangle(cx - 25, cy - 24, cx + 25, cy - 4);
  SymbolPen(c, 1);
  Line(c, cx - 35, cy - 14, cx - 25, cy - 14);
  Line(c, cx + 25, cy - 14, cx + 35, cy - 14);
  Line(c, cx - 5, cy + 8, cx - 5, cy - 4);
  Line(c, cx - 5, cy - 4, cx - 13, cy + 4);
  Line(c, cx - 5, cy - 4, cx + 3, cy + 4);
}
