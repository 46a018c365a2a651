/*
 * Connects a lamp on the front panel with the circuit. Each step hands the voltage of the one
 * input to the linked panel element, and the circuit symbol takes its fill from the colour that
 * element reports. DrawStatus compares that colour with the last one drawn, so an unchanged lamp
 * is not painted again.
 */
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/displays/BT_BarsMeters.h"
#include "panel/displays/FP_Lampe.h"
#include "panel/displays/IAgaloLED.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTLampe);

TBTLampe::TBTLampe() {
  FPElementClass = "TPLampe";
  Prefix = "LA";
  HelpContext = 18015;
  SetInputCount(1);
}

std::string TBTLampe::BiboName() const {
  static const std::string names[3] = {"Plastikleuchte", "Plastic lamp", "Lampe plastique"};
  return ByLanguage(names);
}

void TBTLampe::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  // The cast gives null for an element of another class, so each use of lampe_ tests it first.
  lampe_ = qobject_cast<TPLampe*>(e);
}

void TBTLampe::Calculate() {
  // The element compares with the voltage it last applied, so a steady input costs nothing.
  if (lampe_) lampe_->SetIstSpannung(static_cast<double>(GetInputValue(0)));
}

void TBTLampe::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int x = Body.Left + (Body.Right - Body.Left) / 2, y = Body.Top + (Body.Bottom - Body.Top) / 2;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(2);
  c.Pen.SetColor(Selected ? 0x0000FF : 0x000000);
  c.Brush.SetStyle(bsSolid);
  // Grey stands in when the status display is off or no lamp is linked.
  c.Brush.SetColor(StatusDisplay && lampe_ ? lampe_->Lampe()->LedPlasticColor() : 0x808080);
  c.Rectangle(x - 18, y - 30, x + 19, y + 7);
  c.Pen.SetWidth(1);
}

void TBTLampe::DrawStatus(Canvas& c) {
  const TColor now = lampe_ ? lampe_->Lampe()->LedPlasticColor() : 0x808080;
  if (now != drawn_) {
    drawn_ = now;
    Paint(c);
  }
  TBTFront::DrawStatus(c);
}
