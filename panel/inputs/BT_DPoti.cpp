/*
 * Puts the value of a front panel potentiometer on eight outputs as one byte. SetFPElement
 * supplies the potentiometer, SimStart forgets the last byte, and Calculate writes only when the
 * rounded value differs from it.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_SliderComponents.h"
#include "panel/inputs/FP_Poti.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTDPoti);

TBTDPoti::TBTDPoti() : TAdjustorComponent("TDPoti", "DPT", 18110, 8) { NameByteOutputs(); }

void TBTDPoti::SetFPElement(TFP_Element* e) {
  TAdjustorComponent::SetFPElement(e);
  // Null for an element of another type; Calculate then does nothing.
  poti_ = qobject_cast<TPoti*>(e);
}

std::string TBTDPoti::BiboName() const {
  static const std::string names[3] = {"Einsteller digital\r(Potentiometer)", "Adjustor digital\r(Potentiometer)",
                                       "Ajusteur digital\r(Potentiom\xE8tre)"};
  // An index past the three names falls back to the first.
  return names[LanguageIndex < 3 ? LanguageIndex : 0];
}

// -1 matches no byte, so the first calculation writes even a 0.
void TBTDPoti::SimStart() { last_ = -1; }

// With a logarithmic characteristic the byte is the rounded value.
void TBTDPoti::Calculate() {
  if (!poti_) return;
  const int b = RoundToByteSource(poti_->PotiWert);
  if (b == last_) return;
  WriteByte(b);
  last_ = b;
}

void TBTDPoti::Paint(Canvas& c) {
  TAdjustorComponent::Paint(c);
  const int cx = CentreX(), cy = CentreY();
  PaintByteResistor(c, -60, 40, 90);
  SymbolPen(c, 2);
  Line(c, cx - 36, cy + 22, cx + 36, cy - 42);
  Line(c, cx + 36, cy - 42, cx + 24, cy - 42);
  Line(c, cx + 36, cy - 42, cx + 36, cy - 30);
}
