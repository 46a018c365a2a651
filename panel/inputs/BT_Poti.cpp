/*
 * Puts the position of a panel potentiometer on one analog output. SetFPElement keeps a typed link
 * to the element, SimStart resets the comparison value, and each Calculate reads the element and
 * writes the output when the value has changed.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_SliderComponents.h"
#include "panel/inputs/FP_Poti.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTPoti);

// The names are set here because a virtual call made in the base constructor would not reach this
// class's NameOutputs.
TBTPoti::TBTPoti() : TAdjustorComponent("TPoti", "PT", 18150, 1) { NameOutputs(); }

void TBTPoti::SetFPElement(TFP_Element* e) {
  TAdjustorComponent::SetFPElement(e);
  poti_ = qobject_cast<TPoti*>(e);
}

void TBTPoti::NameOutputs() { Output(0).SetName(""); }

std::string TBTPoti::BiboName() const {
  static const std::string names[3] = {"Einsteller analog\r(Potentiometer)", "Adjustor analogue\r(Potentiometer)",
                                       "Ajusteur analog.\r(Potentiom\xE8tre)"};
  return names[LanguageIndex < 3 ? LanguageIndex : 0];
}

// Only a comparison value, not put out: a knob at 0 or 5 differs from it, so the first step
// writes.
void TBTPoti::SimStart() { last_ = 1.0E-8; }

void TBTPoti::Calculate() {
  if (!poti_) return;
  const double v = poti_->PotiWert;
  if (v == last_) return;
  SetOutputValue(0, v);
  last_ = v;
}

void TBTPoti::Paint(Canvas& c) {
  TAdjustorComponent::Paint(c);
  const int cx = CentreX(), cy = CentreY();
  SymbolPen(c, 2);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clWhite);
  c.Rectangle(cx - 25, cy - 22, cx + 25, cy - 2);
  SymbolPen(c, 1);
  Line(c, cx - 35, cy - 12, cx - 25, cy - 12);
  Line(c, cx + 25, cy - 12, cx + 35, cy - 12);
  Line(c, cx - 20, cy + 10, cx + 20, cy - 34);
  Line(c, cx + 20, cy - 34, cx + 12, cy - 34);
  Line(c, cx + 20, cy - 34, cx + 20, cy - 26);
}
