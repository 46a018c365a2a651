#include <cmath>

#include "panel/displays/BT_LEDs.h"
#include "panel/displays/FP_PanelLED.h"
#include "platform/Canvas.h"
#include "core/RecordError.h"

void TLedComponent::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  // The step reaches the LED through this link; the class is checked once, here.
  led_ = qobject_cast<TPLED*>(e);
}

std::int32_t TLedComponent::LampColor() const {
  return (led_ && StatusDisplay) ? led_->CurrentColor() : 0x808080;
}

void TLedComponent::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int x = Body.Left + (Body.Right - Body.Left) / 2;
  const int y = Body.Top + (Body.Bottom - Body.Top) / 2 - 12;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(2);
  c.Pen.SetColor(Selected ? 0x0000FF : 0x000000);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(LampColor());
  c.Ellipse(x - 10, y - 10, x + 11, y + 11);
  c.Pen.SetWidth(1);
}

void TLedComponent::CheckPins(int inputs, bool sensorOutputs) const {
  // The step reads and writes exactly these pins; a damaged record must not give others.
  const bool outputsOk = OutputCount() == 0 || (sensorOutputs && OutputCount() == 3);
  CheckPinCountFields(InputCount() == inputs, outputsOk);
}

std::int32_t RgbFromInputs(Value r, Value g, Value b) {
  auto part = [](Value v) {
    Value x = v / 5 * 255;
    if (!(x > 0)) x = 0;  // also a value that is not a number
    if (x > 255) x = 255;
    return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(x)));
  };
  return part(r) + 256 * part(g) + 65536 * part(b);
}
