// The components of the numeric input and the hex selector.
#include <cstdio>

#include "core/Registry.h"
#include "core/formats.h"
#include "core/Translator.h"
#include "panel/inputs/BT_InputComponents.h"
#include "panel/inputs/FP_NumEingabe.h"
#include "panel/InputCommon.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

// Registration comes before the class is used elsewhere in this file; it needs the declarations
// from BT_InputComponents.h only.
KEL_REGISTER_CLASS(TBTNumEingabe);
KEL_REGISTER_CLASS(TBTHexInput);

namespace {
int CentreX(const TIOBauteil& k) { return (k.Body.Left + k.Body.Right) / 2; }
int CentreY(const TIOBauteil& k) { return (k.Body.Top + k.Body.Bottom) / 2; }
}  // namespace

// ---- numeric input ----------------------------------------------------------------------------

TBTNumEingabe::TBTNumEingabe() {
  FPElementClass = "TNumEingabe";
  static const std::string prefixes[3] = {"NE", "NI", "EN"};
  Prefix = ByLanguage(prefixes);
  HelpContext = 18160;
  SetInputCount(0);
  SetOutputCount(1);
}

std::string TBTNumEingabe::BiboName() const {
  static const std::string names[3] = {"Numerisches\rEingabefeld", "Numeric\rinput", "Entrée\rnumérique"_a};
  return ByLanguage(names);
}

void TBTNumEingabe::NameOutputs() { Output(0).SetName("A"); }

void TBTNumEingabe::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  // The cast gives null when e is null or of another class, so the methods below that use element_
  // test it first.
  element_ = qobject_cast<TNumEingabe*>(e);
}

// This class has no Calculate of its own, so this callback is where "A" gets its value. The value
// is read from the linked element_ and not from the argument, which therefore has no name.
void TBTNumEingabe::ElementSetWert(TValueEdit&) {
  if (element_) SetOutputValue(0, element_->Wert);
}

void TBTNumEingabe::SimStart() {
  if (!element_) return;
  // The handler is set before SetWert is called, so that a commit reported by that call already
  // reaches "A" at the start of the run. It captures this, so it must not be called once the
  // component is gone.
  element_->OnSetWert = [this](TValueEdit& e) { ElementSetWert(e); };
  element_->SetWert();
}

void TBTNumEingabe::DrawStatus(Canvas& c) {
  const std::string t = element_ ? element_->FieldText() : std::string();
  // The symbol is repainted only when the field text differs from the text last drawn. drawn_ has
  // to be stored before Paint, because Paint takes its text from drawn_ and not from the element.
  if (t != drawn_) {
    drawn_ = t;
    Paint(c);
  }
  TBTFront::DrawStatus(c);
}

void TBTNumEingabe::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = CentreX(*this), cy = CentreY(*this);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(Selected ? clRed : clBlack);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clBlack);
  c.Rectangle(cx - 36, cy - 30, cx + 36, cy + 2);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(30);
  c.Font.SetStyle(0);
  c.Brush.SetStyle(bsClear);
  if (StatusDisplay) {
    c.Font.SetColor(0x00FF00);
    // The black field has room for a short text, so it is cut after five characters: "-12.345"
    // shows as "-12.3". An empty drawn_ gives an empty text here.
    c.TextOut(cx - 32, cy - 30, drawn_.substr(0, 5));
  } else {
    c.Font.SetColor(0xC0C0C0);
    c.TextOut(cx - 32, cy - 30, LocalizeDecimal("1,234"));  // a sample number, not a thousand
  }
  // The text needed a clear brush to keep the black field behind it; the solid brush is put back
  // for whatever is drawn next.
  c.Brush.SetStyle(bsSolid);
}

// ---- hex selector -----------------------------------------------------------------------------

TBTHexInput::TBTHexInput() {
  FPElementClass = "THexInput";
  Prefix = "HI";
  HelpContext = 18120;
  SetInputCount(0);
  SetOutputCount(5);
}

std::string TBTHexInput::BiboName() const {
  static const std::string names[3] = {"Einsteller\rhexadezimal", "HEX selector", "Sélecteur HEX"_a};
  return ByLanguage(names);
}

void TBTHexInput::NameOutputs() {
  static const char* const names[5] = {"D3", "D2", "D1", "D0", "$"};
  for (int i = 0; i < OutputCount() && i < 5; ++i) Output(i).SetName(names[i]);
}

void TBTHexInput::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  element_ = qobject_cast<THexInput*>(e);
}

void TBTHexInput::SimStart() {
  TBTFront::SimStart();
  // The first step puts the digit out even when it equals the last one of the previous run.
  LastIndex = -1;
}

// Puts the digit out as text on "$" and as four bits on "D3" to "D0", but only when it differs
// from LastIndex. Without an element the outputs keep their last state.
void TBTHexInput::Calculate() {
  if (!element_) return;
  const std::int32_t s = element_->Stand();
  if (s == LastIndex) return;
  // The outputs are tested in two stages: the text needs the fifth pin, the bits need just the
  // first four.
  if (OutputCount() >= 5) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(s));
    SetOutputString(4, buf);
  }
  if (OutputCount() >= 4) {
    // The lowest bit goes to the last of the four pins. Digit 10 gives "A" on "$", and D3 = 1, D2
    // = 0, D1 = 1, D0 = 0.
    SetOutputBool(3, s & 1);
    SetOutputBool(2, s & 2);
    SetOutputBool(1, s & 4);
    SetOutputBool(0, s & 8);
  }
  LastIndex = s;
}

void TBTHexInput::DrawStatus(Canvas& c) {
  const char ch = element_ ? element_->ShownChar() : 0;
  // drawn_ only serves to notice a change here; Paint asks the element for the character again.
  if (ch != drawn_) {
    drawn_ = ch;
    Paint(c);
  }
  TBTFront::DrawStatus(c);
}

void TBTHexInput::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = CentreX(*this), cy = CentreY(*this);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(2);
  c.Pen.SetColor(Selected ? clRed : clBlack);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(Selected ? clRed : TColor(0x808080));
  c.Rectangle(cx - 26, cy - 55, cx + 26, cy + 7);
  c.Brush.SetStyle(bsClear);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(64);
  c.Font.SetStyle(fsBold);
  // Both conditions are needed: the live digit is read through element_, which may be null while
  // the status display is on. Otherwise a grey "F" stands in as a sample.
  const bool live = StatusDisplay && element_;
  c.Font.SetColor(live ? 0x00FF00 : 0xC0C0C0);
  c.TextOut(cx - 15, cy - 55, live ? std::string(1, element_->ShownChar()) : std::string("F"));
  c.Font.SetHeight(32);
  c.Font.SetColor(0x808080);
  c.TextOut(cx - 28, cy - 87, "HEX");
  c.Font.SetStyle(0);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(0xC0C0C0);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(0x800000);
  c.Rectangle(cx - 26, cy + 10, cx - 2, cy + 30);
  c.Brush.SetColor(0x000080);
  c.Rectangle(cx + 2, cy + 10, cx + 26, cy + 30);
}
