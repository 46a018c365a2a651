/*
 * Links numeric and LED displays on the panel with the circuit. ShowInput, shared by both classes,
 * sends the first input to the element as text or as a number and skips values already shown. The
 * LED variant first sets colour and enable from its other inputs, then calls ShowInput. For the
 * symbol, DrawStatus fetches the element's text into drawnText_, which Paint reads.
 */
#include <cmath>

#include "core/Registry.h"
#include "core/formats.h"
#include "panel/InputCommon.h"
#include "panel/displays/BT_Displays.h"
#include "panel/displays/FP_NumDisplay.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTNumDisplay);
KEL_REGISTER_CLASS(TBTLEDDisplay);

// The four edges are offsets from the body's centre, so the box moves with the part.
void DrawDisplayBox(Canvas& c, const TRect& body, bool selected, int left, int top, int right, int bottom) {
  const int cx = body.Left + (body.Right - body.Left) / 2, cy = body.Top + (body.Bottom - body.Top) / 2;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(2);
  c.Pen.SetColor(selected ? 0x0000FF : 0x000000);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(selected ? 0x0000FF : 0x808080);
  c.Rectangle(cx + left, cy + top, cx + right, cy + bottom);
  c.Pen.SetWidth(1);
}

// ---- numeric display --------------------------------------------------------------------------

TBTNumDisplay::TBTNumDisplay() {
  FPElementClass = "TNumDisplay";
  Prefix = "ND";
  HelpContext = 18030;
  SetInputCount(1);
}

std::string TBTNumDisplay::BiboName() const {
  static const std::string names[3] = {"Numerisches\rDisplay", "Numeric display", "Afficheur\rnum\xE9rique"};
  return ByLanguage(names);
}

void TBTNumDisplay::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  num_ = qobject_cast<TNumDisplay*>(e);
}

void TBTNumDisplay::NameInputs() {
  for (TBauteilPin& p : Inputs()) p.SetName("");
}

void TBTNumDisplay::SimStart() {
  if (num_) num_->SetNDValue(0);
}

void TBTNumDisplay::ShowInput() {
  if (!num_ || InputCount() < 1) return;
  // The element's format decides how the input is read: unformatted takes the string on the pin,
  // any other format its numeric value.
  if (num_->NDFormat().Has(TFormatOption::Unformatted)) {
    const std::string s = GetInputString(0);
    if (s != num_->NDUserText()) num_->SetNDUserText(s);
  } else {
    const double v = static_cast<double>(GetInputValue(0));
    if (v != num_->NDValue()) num_->SetNDValue(v);
  }
}

void TBTNumDisplay::Calculate() { ShowInput(); }

void TBTNumDisplay::Paint(Canvas& c) {
  TBTFront::Paint(c);
  DrawDisplayBox(c, Body, Selected, -35, -32, 35, 6);
  const int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2;
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(25);
  c.Font.SetStyle(fsBold);
  std::string text = LocalizeDecimal("1,23");  // the sample number in the language's own way
  c.Font.SetColor(0xC0C0C0);
  if (StatusDisplay) {
    const std::size_t b = drawnText_.find_first_not_of(' ');
    // Leading blanks are dropped and at most four characters kept, so "  12.345" shows as "12.3".
    // A text of blanks alone gives an empty string.
    text = b == std::string::npos ? std::string() : drawnText_.substr(b, 4);
    c.Font.SetColor(0x00FF00);
  }
  c.Brush.SetStyle(bsClear);
  c.TextOut(cx - c.TextWidth(text) / 2, cy - 26, text);
  c.Font.SetStyle(0);
  c.Brush.SetStyle(bsSolid);
}

void TBTNumDisplay::DrawStatus(Canvas& c) {
  const std::string t = num_ ? num_->ValueText() : std::string();
  if (t != drawnText_) {
    // The new text must be stored before Paint, which draws from drawnText_.
    drawnText_ = t;
    Paint(c);
  }
  TBTFront::DrawStatus(c);
}

// ---- LED display ------------------------------------------------------------------------------

TBTLEDDisplay::TBTLEDDisplay() {
  FPElementClass = "TLEDDisplay";
  Prefix = "LD";
  HelpContext = 18044;
  SetInputCount(5);
}

std::string TBTLEDDisplay::BiboName() const {
  static const std::string names[3] = {"LED-Display", "LED display", "Afficheur\rnum\xE9rique LED"};
  return ByLanguage(names);
}

void TBTLEDDisplay::SetFPElement(TFP_Element* e) {
  // The base call sets num_, which ShowInput needs; led_ serves the colour and enable inputs.
  TBTNumDisplay::SetFPElement(e);
  led_ = qobject_cast<TLEDDisplay*>(e);
}

void TBTLEDDisplay::NameInputs() {
  static const char* const names[5] = {"IN", "R", "G", "B", "EN"};
  for (int i = 0; i < InputCount() && i < 5; ++i) Input(i).SetName(names[i]);
}

void TBTLEDDisplay::Calculate() {
  // Inputs 1 to 4 are read below, so all five pins must exist.
  if (led_ && InputCount() >= 5) {
    auto part = [this](int i) {
      // Level 5 is full brightness and values outside 0 to 255 are clipped: 1 gives 51, 7 gives
      // 255.
      Value x = GetInputLevel(i) / 5 * 255;
      if (x < 0) x = 0;
      if (x > 255) x = 255;
      return static_cast<std::uint8_t>(std::nearbyint(static_cast<double>(x)));
    };
    led_->Red = part(1);
    led_->Green = part(2);
    led_->Blue = part(3);
    // Red is the low byte: red 255, green 128 and blue 0 give 255 + 32768 = 33023.
    const TColor colour = led_->Red + led_->Green * 256 + led_->Blue * 65536;
    if (colour != led_->Label()->LitColor()) led_->Label()->SetLitColor(colour);
    led_->SetNDEingeschaltet(GetInputBool(4));
  }
  ShowInput();
}
