/*
 * Puts the position of a front panel slider on eight outputs as one byte. SetFPElement ties the
 * component to its slider, and Calculate compares each rounded value with the last one written, so
 * an unmoved slider causes no writes.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_SliderComponents.h"
#include "panel/inputs/FP_Slider.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTDSlider);

TBTDSlider::TBTDSlider() : TAdjustorComponent("TDSlider", "DSR", 18115, 8) { NameByteOutputs(); }

void TBTDSlider::SetFPElement(TFP_Element* e) {
  TAdjustorComponent::SetFPElement(e);
  // The cast gives null if the element is no slider, which Calculate tests before using it.
  slider_ = qobject_cast<TSlider*>(e);
}

std::string TBTDSlider::BiboName() const {
  static const char* const names[3] = {"Einsteller digital\r(Schieber)", "Slider (digital)", "Curseur (digital)"};
  return names[LanguageIndex < 3 ? LanguageIndex : 0];
}

// No byte is -1, so the first step writes all eight outputs.
void TBTDSlider::SimStart() { last_ = -1; }

void TBTDSlider::Calculate() {
  if (!slider_) return;
  const int b = RoundToByteSource(slider_->GetWert());
  if (b == last_) return;
  WriteByte(b);
  last_ = b;
}

void TBTDSlider::Paint(Canvas& c) {
  TAdjustorComponent::Paint(c);
  const int cx = CentreX(), cy = CentreY();
  PaintByteResistor(c, -64, 36, 86);
  SymbolPen(c, 2);
  // The arrow's shaft, followed by two strokes that form its head at the left end.
  Line(c, cx + 56, cy - 28, cx + 20, cy - 28);
  Line(c, cx + 20, cy - 28, cx + 29, cy - 37);
  Line(c, cx + 20, cy - 28, cx + 29, cy - 19);
}
