/*
 * Counts falling edges on two inputs, with the count itself kept in the front panel element and
 * sent out on one output. Calculate finds the edges by comparing the inputs with lastUp_ and
 * lastDn_, changes the element and then reads the count back for the output. DrawStatus copies the
 * element's shown text into drawnText_, from which Paint draws the digits of the board symbol.
 */
#include "core/Registry.h"
#include "panel/InputCommon.h"
#include "panel/displays/BT_Displays.h"
#include "panel/displays/FP_Counter.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTCounter);

TBTCounter::TBTCounter() {
  FPElementClass = "TCounter";
  Prefix = "CO";
  HelpContext = 18050;
  SetInputCount(3);
  SetOutputCount(1);
}

std::string TBTCounter::BiboName() const {
  // The hex escape is the a umlaut in Latin-1; it ends before the h, which is no hex digit.
  static const std::string names[3] = {"Z\xE4hler", "Counter", "Compteur"};
  return ByLanguage(names);
}

void TBTCounter::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  counter_ = qobject_cast<TCounter*>(e);
}

void TBTCounter::NameInputs() {
  static const char* const names[3] = {"|UP", "|DN", "/RST"};
  for (int i = 0; i < InputCount() && i < 3; ++i) Input(i).SetName(names[i]);
}

void TBTCounter::NameOutputs() {
  for (TBauteilPin& p : Outputs()) p.SetName("Z");
}

// The count goes out on exactly one output, whatever a record asks for.
void TBTCounter::SetOutputCount(int) { TBTFront::SetOutputCount(1); }

// The last levels start low, so an input that is high at the first step causes no count; its later
// fall does. The count is not reset here: the output starts with what the element holds.
void TBTCounter::SimStart() {
  lastUp_ = false;
  lastDn_ = false;
  if (counter_) SetOutputValue(0, counter_->CZaehlerstand());
  firstStep_ = true;
}

void TBTCounter::Calculate() {
  if (InputCount() < 3) return;
  const bool up = GetInputBool(0), dn = GetInputBool(1), rst = GetInputBool(2);
  const int count = counter_ ? counter_->CZaehlerstand() : 0;
  // Without an element count is 0, so the output is set to 0 once and then left alone.
  if (firstStep_) {
    SetOutputValue(0, count);
    firstStep_ = false;
  }
  if (counter_) {
    // The reset input is active low. High lets the edges count; if both inputs fall in the same
    // step, the count goes up and then down.
    if (rst) {
      if (lastUp_ && !up) counter_->CountUp();
      if (lastDn_ && !dn) counter_->CountDown();
    } else {
      // Repeated in every step while the reset is low, so the preset is held and edges in that
      // time are lost.
      counter_->SetCount(counter_->Preset());
    }
    SetOutputValue(0, counter_->CZaehlerstand());
  }
  // Updated during a reset as well; otherwise an edge that fell within it would be counted after
  // the release.
  lastUp_ = up;
  lastDn_ = dn;
}

void TBTCounter::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2;
  const int y0 = cy - 18;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetColor(Selected ? 0x0000FF : 0x000000);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(Selected ? 0x0000FF : 0x000000);
  c.Pen.SetWidth(2);
  c.Rectangle(cx - 40, cy - 31, cx + 40, cy + 1);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(30);
  c.Font.SetStyle(fsBold);
  c.Brush.SetStyle(bsClear);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(0xC0C0C0);
  std::string text = "0001";
  c.Font.SetColor(0xFFFFFF);
  if (StatusDisplay) {
    // The symbol has four places, and the loop below reads exactly four characters. Longer text
    // keeps its end, shorter text is filled with zeros: "12345" gives "2345", "7" gives "0007" and
    // an empty text "0000".
    text = drawnText_.size() > 4 ? drawnText_.substr(drawnText_.size() - 4) : drawnText_;
    if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
    c.Font.SetColor(0x00FF00);
  }
  static const int xs[4] = {-37, -17, 3, 23};
  for (int i = 0; i < 4; ++i) c.TextOut(cx + xs[i], y0 - 12, std::string(1, text[static_cast<std::size_t>(i)]));
  for (int lx : {-20, 0, 20}) {
    c.MoveTo(cx + lx, y0 - 13);
    c.LineTo(cx + lx, y0 + 19);
  }
  c.Font.SetStyle(0);
  c.Brush.SetStyle(bsSolid);
}

// The text is compared, not the count, so the symbol is redrawn when the element shows something
// else. drawnText_ must be stored before Paint reads it.
void TBTCounter::DrawStatus(Canvas& c) {
  const std::string t = counter_ ? counter_->Box()->ShownText : std::string();
  if (t != drawnText_) {
    drawnText_ = t;
    Paint(c);
  }
  TBTFront::DrawStatus(c);
}
