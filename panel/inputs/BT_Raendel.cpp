// The components of the thumbwheel, the joystick and the ASCII keyboard.
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/inputs/BT_InputComponents.h"
#include "panel/inputs/FP_Raendel.h"
#include "panel/InputCommon.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTRaendel);
KEL_REGISTER_CLASS(TBTJoyst);
KEL_REGISTER_CLASS(TBTTastatur);

namespace {
int CentreX(const TIOBauteil& k) { return (k.Body.Left + k.Body.Right) / 2; }
int CentreY(const TIOBauteil& k) { return (k.Body.Top + k.Body.Bottom) / 2; }
}  // namespace

// Draws a white disc of 36 units with a thin cross through it. The disc's centre, and so the
// crossing, lies 14 units above the middle of the body.
void PaintKnobSymbol(TIOBauteil& k, Canvas& c) {
  const int cx = CentreX(k), cy = CentreY(k);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetColor(k.Selected ? clRed : clBlack);
  c.Pen.SetWidth(3);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clWhite);
  c.Ellipse(cx - 18, cy - 32, cx + 18, cy + 4);
  c.Pen.SetWidth(1);
  c.Brush.SetStyle(bsClear);
  // The cross is drawn after the disc, since the disc is filled and would cover the lines inside
  // it.
  c.MoveTo(cx - 36, cy - 14);
  c.LineTo(cx + 36, cy - 14);
  c.MoveTo(cx, cy + 22);
  c.LineTo(cx, cy - 50);
  c.Brush.SetStyle(bsSolid);
}

// ---- thumbwheel -------------------------------------------------------------------------------

TBTRaendel::TBTRaendel() {
  FPElementClass = "TFPRaendel";
  Prefix = "RDL";
  HelpContext = 18135;
  SetInputCount(0);
  SetOutputCount(2);
}

std::string TBTRaendel::BiboName() const {
  static const std::string names[3] = {"Einstellrad", "Thumbwheel", "Molette"};
  return ByLanguage(names);
}

void TBTRaendel::NameOutputs() {
  // Both names are set or neither, so a component with fewer pins is left untouched.
  if (OutputCount() < 2) return;
  Output(0).SetName("|CLK");
  Output(1).SetName("U/D");
}

void TBTRaendel::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  element_ = qobject_cast<TFPRaendel*>(e);
}

// Clears the pulse state too, so that a run stopped in the middle of a pulse does not begin the
// next one with that pulse's end.
void TBTRaendel::SimStart() {
  PulseActive = false;
  Wait = 0;
  // Steps made before the run are not sent.
  if (element_) element_->Queue.clear();
}

// Turns each queued wheel step into one pulse on output 0, with the direction on output 1. A pulse
// starts in step 1, steps 2 to 6 count Wait down, step 7 ends it, steps 8 to 12 wait again, and
// step 13 can start the next. One queue entry thus takes 12 steps, and quick turning piles up in
// the queue instead of getting lost.
void TBTRaendel::Calculate() {
  if (Wait > 0) {
    --Wait;
    return;
  }
  if (OutputCount() < 2) return;
  if (PulseActive) {
    // The entry stays in the queue while its pulse is on and is removed at the end. The queue is
    // tested again because pop_front on an empty one is undefined.
    if (element_ && !element_->Queue.empty()) element_->Queue.pop_front();
    SetOutputBool(0, false);
    PulseActive = false;
    Wait = 5;
  } else if (element_ && !element_->Queue.empty()) {
    SetOutputBool(0, true);
    // Only an entry of 1 sets the direction output; every other value clears it. The output then
    // holds its state until the next pulse starts.
    SetOutputBool(1, element_->Queue.front() == 1);
    PulseActive = true;
    Wait = 5;
  }
}

void TBTRaendel::Paint(Canvas& c) {
  TBTFront::Paint(c);
  PaintKnobSymbol(*this, c);
}

// ---- joystick ---------------------------------------------------------------------------------

TBTJoyst::TBTJoyst() {
  FPElementClass = "TFPJoystick";
  Prefix = "JST";
  HelpContext = 18175;
  SetInputCount(0);
  SetOutputCount(3);
}

std::string TBTJoyst::BiboName() const { return "Joystick\r(virt.)"; }

void TBTJoyst::NameOutputs() {
  static const char* const names[3] = {"MOV", "Y", "X"};
  for (int i = 0; i < OutputCount() && i < 3; ++i) Output(i).SetName(names[i]);
}

void TBTJoyst::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  element_ = qobject_cast<TFPJoystick*>(e);
}

// The position and the pressed state are written in every step, with no comparison against the
// last one. The pins run opposite to the usual order: X is output 2 and Y is output 1.
void TBTJoyst::Calculate() {
  if (!element_ || OutputCount() < 3) return;
  const TPoint v = element_->GetValue();
  SetOutputValue(2, v.X);
  SetOutputValue(1, v.Y);
  SetOutputBool(0, element_->Pressed);
}

void TBTJoyst::Paint(Canvas& c) {
  TBTFront::Paint(c);
  PaintKnobSymbol(*this, c);
}

// ---- ASCII keyboard ---------------------------------------------------------------------------

TBTTastatur::TBTTastatur() {
  FPElementClass = "TTastatur";
  Prefix = "KB";
  HelpContext = 18130;
  SetInputCount(1);
  SetOutputCount(9);
}

std::string TBTTastatur::BiboName() const {
  static const std::string names[3] = {"ASCII\rEingabe", "ASCII\rInput", "Entrée\rASCII"_a};
  return ByLanguage(names);
}

void TBTTastatur::NameInputs() {
  if (InputCount() > 0) Input(0).SetName("/CLR");
}

void TBTTastatur::NameOutputs() {
  if (OutputCount() < 9) return;
  Output(0).SetName("CLK");
  // Bit i belongs to output 8 - i, so "D7" is output 1 and "D0" is output 8. Calculate uses the
  // same mapping, and the two must stay in step.
  for (int i = 0; i < 8; ++i) Output(8 - i).SetName("D" + std::to_string(i));
}

void TBTTastatur::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  element_ = qobject_cast<TTastatur*>(e);
}

// Counting the input as high before the run lets a "/CLR" that is low from the outset clear once
// in the first step.
void TBTTastatur::SimStart() { lastClr_ = true; }

void TBTTastatur::Calculate() {
  if (!element_ || OutputCount() < 9 || InputCount() < 1) return;
  // The character goes out bit by bit: 'A' is 0x41, which sets "D6" on output 2 and "D0" on output
  // 8.
  for (int i = 0; i < 8; ++i) SetOutputBool(8 - i, (element_->LastChar >> i) & 1);
  SetOutputBool(0, element_->KeyPressed);
  const bool clr = GetInputBool(0);
  // Clearing happens on the change from high to low, so holding "/CLR" low does not clear again.
  // The outputs were written above, so what ClearMemo changes can show there in the next step at
  // the earliest.
  if (!clr && lastClr_) element_->ClearMemo();
  lastClr_ = clr;
}

void TBTTastatur::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = CentreX(*this), cy = CentreY(*this);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetColor(Selected ? clRed : clBlack);
  c.Pen.SetWidth(2);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(Selected ? clRed : clWhite);
  c.Rectangle(cx - 50, cy - 50, cx + 50, cy - 10);
  c.Brush.SetStyle(bsClear);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(32);
  c.Font.SetStyle(fsBold);
  c.Font.SetColor(0x808080);
  c.TextOut(cx - 35, cy - 45, "ASCII");
  c.Font.SetStyle(0);
  c.Pen.SetWidth(1);
  c.Brush.SetStyle(bsSolid);
}
