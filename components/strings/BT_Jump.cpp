// The wiring helpers: jump and jump target (a connection without a wire on one board), test
// point (the value of its input inside its symbol during a run) and simulation stop.
#include "components/strings/Strings.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/SimStopRequest.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "core/formats.h"
#include "platform/Canvas.h"
#include "core/RecordError.h"

// Implements four small board components that share the arrow and box drawing helpers below. A
// jump keeps the text of its input in Stored at each Calculate; a jump target looks up the jump
// with its own label at SimStart and copies Stored to its output at each Calculate. A target that
// is calculated before its jump therefore passes on the text of the step before. The test point
// keeps its input value for painting, and the simulation stop compares its input with the previous
// step. All four check their pin counts after the base class has read a record.
KEL_REGISTER_CLASS(TBTJump);
KEL_REGISTER_CLASS(TBTJumpTarget);
KEL_REGISTER_CLASS(TBTTestpunkt);
KEL_REGISTER_CLASS(TBTStop);

namespace {

// The counts passed in are those the constructors set. The Calculate methods use pin 0 without
// asking whether it exists, so a record with other counts has to be caught at loading.
void CheckCounts(const TIOBauteil& b, int in, int out) {
  CheckPinCountFields(b.InputCount() == in, b.OutputCount() == out);
}

// The inherited bounds without the body's empty top and bottom bands.
void SlimBounds(const TIOBauteil& b, TRect& r) {
  // The qualified name calls the base version directly. A plain b.GetBounds(r) would reach the
  // override of the component, which calls SlimBounds again, and the recursion would never end.
  b.TIOBauteil::GetBounds(r);
  // These 20 units match the T + 20 and B - 20 of DrawArrow and of the test point's rectangle;
  // change them together, or the bounds no longer fit the drawn symbol.
  r.Top += 20;
  r.Bottom -= 20;
}

// A box whose right side is a point (the left side when mirrored), with the label inside.
void DrawArrow(Canvas& c, const TIOBauteil& b, const std::string& label) {
  const int L = b.Body.Left, T = b.Body.Top, R = b.Body.Right, B = b.Body.Bottom;
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clWhite);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(25);
  c.Font.SetStyle(0);
  c.Font.SetOrientation(0);
  c.Font.SetColor(clBlack);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetColor(b.Selected ? clRed : clBlack);
  c.Pen.SetWidth(3);
  // Mirrors an x coordinate within the body. With L = 100 and R = 200 the shoulder at 185 moves to
  // 115 and the tip at 200 moves to 100.
  auto x = [&](int v) { return b.Mirrored() ? L + R - v : v; };
  // The corners run from the top left over the upper shoulder to the tip at half height and back
  // along the bottom; the point takes up the last 15 units of the width.
  c.Polygon({TPoint{x(L), T + 20}, TPoint{x(R - 15), T + 20}, TPoint{x(R), T + (B - T) / 2}, TPoint{x(R - 15), B - 20},
             TPoint{x(L), B - 20}});
  // The label is centred in the rectangular part only, without the 15 units of the point. With L =
  // 100 and R = 200 the centre is 142, and 157 when mirrored.
  int mid = b.Mirrored() ? L + (R + 15 - L) / 2 : L + (R - 15 - L) / 2;
  // With a clear brush the text leaves the outline and the filling behind it untouched; the solid
  // brush is set again afterwards for whatever is drawn next on this canvas.
  c.Brush.SetStyle(bsClear);
  c.TextOut(mid - c.TextWidth(label) / 2, T + (B - T) / 2 - 12, label);
  c.Brush.SetStyle(bsSolid);
}

}  // namespace

// ---- jump -------------------------------------------------------------------------------------

TBTJump::TBTJump() {
  Prefix = "JMP";
  HelpContext = 18532;
  HasOptions = true;
  SetInputCount(1);
  SetOutputCount(0);
}

std::string TBTJump::BiboName() const { return Translate("Sprung"); }
void TBTJump::NameInputs() { strings::NamePins(Inputs(), {""}); }
// Stored is the only link to the targets: they read it straight from this object, without a wire.
void TBTJump::Calculate() { Stored = GetInputString(0); }

int TBTJump::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(Translate("Sprung"));
  dlg.SetHelpContext(18532);
  std::string label = GetLabel();
  // The 6 here and the cut after the dialog belong together; the label has to fit inside the
  // arrow. A name such as ABCDEFGH would end as ABCDEF.
  dlg.Rows().AddEditProp(Translate("Name"), label, 80, 6);
  int result = dlg.ShowModal();
  // The dialog limits what is typed; a longer name never gets in.
  if (label.size() > 6) label.resize(6);
  if (label != GetLabel()) SetLabel(label);
  return result;
}

void TBTJump::Paint(Canvas& c) {
  for (const TBauteilPin& p : Inputs()) DrawPin(c, p, true);
  DrawArrow(c, *this, GetLabel());
}

void TBTJump::GetBounds(TRect& r) const { SlimBounds(*this, r); }

void TBTJump::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  CheckCounts(*this, 1, 0);
}

// ---- jump target ------------------------------------------------------------------------------

TBTJumpTarget::TBTJumpTarget() {
  Prefix = "JMPT";
  HelpContext = 18532;
  HasOptions = true;
  SetInputCount(0);
  SetOutputCount(1);
  // The question mark stands for "no jump chosen"; the dialog sets it again when it is confirmed
  // without a choice.
  SetLabel("?");
}

std::string TBTJumpTarget::BiboName() const {
  return Translate("Sprung") + " (" + Translate("Ziel") + ")";
}
void TBTJumpTarget::NameOutputs() { strings::NamePins(Outputs(), {"$"}); }

// Of several jumps with the same name the last one in board order wins.
void TBTJumpTarget::SimStart() {
  // Cleared first, so that a jump deleted or renamed since the last run leaves no old pointer
  // behind. The target does not own the jump.
  Source = nullptr;
  if (!Board) return;
  const std::string name = GetLabel();
  for (TIOBauteil* j : Board->CollectJumps())
    if (j->GetLabel() == name) Source = dynamic_cast<TBTJump*>(j);
}

// Without a source the output is not written at all, rather than set to an empty text. The label
// is not looked at here, so a new name takes effect at the next SimStart.
void TBTJumpTarget::Calculate() {
  if (Source) SetOutputString(0, Source->Stored);
}

int TBTJumpTarget::Eigenschaften() {
  std::vector<std::string> names;
  if (Board)
    for (TIOBauteil* j : Board->CollectJumps()) names.push_back(j->GetLabel());
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(BiboName());
  dlg.SetHelpContext(18532);
  // Stays -1 when the label matches no jump on the board, as with a new target; the combo box then
  // starts without a choice.
  std::int32_t index = -1;
  // The first match is enough for the display: jumps with equal names give the same label, and
  // SimStart decides which of them is used.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == GetLabel()) {
      index = static_cast<std::int32_t>(i);
      break;
    }
  dlg.Rows().AddComboProp(Translate("Sprung"), index, 100, names);
  int result = dlg.ShowModal();
  // Only OK changes the label. With the jumps A and B and index 1 the label becomes B; with index
  // -1, or on a board without jumps, it becomes the question mark.
  if (result == mrOK)
    SetLabel(index < 0 || static_cast<std::size_t>(index) >= names.size() ? std::string("?")
                                                                          : names[static_cast<std::size_t>(index)]);
  return result;
}

void TBTJumpTarget::Paint(Canvas& c) {
  // The output is drawn without its name.
  for (const TBauteilPin& p : Outputs()) {
    // The name is blanked on a copy, so the real pin keeps the name given in NameOutputs.
    TBauteilPin blank = p;
    blank.SetName("");
    DrawPin(c, blank, false);
  }
  DrawArrow(c, *this, GetLabel());
}

void TBTJumpTarget::GetBounds(TRect& r) const { SlimBounds(*this, r); }

void TBTJumpTarget::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  CheckCounts(*this, 0, 1);
}

// ---- test point -------------------------------------------------------------------------------

TBTTestpunkt::TBTTestpunkt() {
  Prefix = "TP";
  HelpContext = 18531;
  SetInputCount(1);
  SetOutputCount(0);
}

std::string TBTTestpunkt::BiboName() const { return "Test"; }
void TBTTestpunkt::NameInputs() { strings::NamePins(Inputs(), {""}); }
void TBTTestpunkt::Calculate() { Current = GetInputValue(0); }
// Sets LastDrawn apart from Current, so that the first DrawStatus of a run paints the value in
// place of the word TEST even if the input has not changed.
void TBTTestpunkt::SimStart() { LastDrawn = Current - 1; }

std::string TBTTestpunkt::ValueText(Value v) { return LocalizeDecimal(FloatToGeneral(v, 3, 3)); }

void TBTTestpunkt::Paint(Canvas& c) {
  for (const TBauteilPin& p : Inputs()) DrawPin(c, p, true);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clWhite);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(25);
  c.Font.SetStyle(0);
  c.Font.SetOrientation(0);
  std::string text = "TEST";
  // The value is shown only while a run is on and the status display is switched on; in any other
  // state the box shows the grey word.
  if (StatusDisplay && RunOn()) {
    c.Font.SetColor(clRed);
    text = ValueText(Current);
  } else {
    c.Font.SetColor(0x808080);
  }
  c.Pen.SetStyle(psSolid);
  c.Pen.SetColor(Selected ? clRed : clBlack);
  c.Pen.SetWidth(3);
  c.Rectangle(Body.Left, Body.Top + 20, Body.Right, Body.Bottom - 20);
  int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2;
  c.TextOut(cx - c.TextWidth(text) / 2, cy - 12, text);
}

void TBTTestpunkt::DrawStatus(Canvas& c) {
  if (!StatusDisplay || !RunOn()) return;
  // The value is part of the symbol, so a change needs the whole symbol painted again; an
  // unchanged value costs no painting. The base class draws its status afterwards, as Paint would
  // otherwise cover it.
  if (Current != LastDrawn) {
    LastDrawn = Current;
    Paint(c);
  }
  TGrundBT::DrawStatus(c);
}

void TBTTestpunkt::GetBounds(TRect& r) const { SlimBounds(*this, r); }

void TBTTestpunkt::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  CheckCounts(*this, 1, 0);
}

// ---- simulation stop --------------------------------------------------------------------------

TBTStop::TBTStop() {
  Prefix = "Stp";
  HelpContext = 18570;
  SetInputCount(1);
  SetOutputCount(0);
}

std::string TBTStop::BiboName() const { return "Simulation\rStop"; }
void TBTStop::NameInputs() { strings::NamePins(Inputs(), {"|Stp"}); }
// Starting from false means that an input which is low from the first step on makes no falling
// edge.
void TBTStop::SimStart() { Previous = false; }

// The stop is only asked for here: the run ends after this step, from the message queue, so
// that the step finishes over intact run lists.
void TBTStop::Calculate() {
  // The levels low, high, high, low ask for the stop in the fourth step only. Previous has to be
  // updated after this test, or the two levels would always be equal.
  if (Previous && !GetInputBool(0)) RequestSimStop();
  Previous = GetInputBool(0);
}

void TBTStop::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2;
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(35);
  c.Font.SetStyle(0);
  c.Font.SetOrientation(0);
  c.Font.SetColor(Selected ? clRed : clBlack);
  c.Brush.SetStyle(bsClear);
  // The offsets are fixed to suit this word at height 35; they are not measured with TextWidth as
  // in the other symbols.
  c.TextOut(cx - 40, cy - 34, "STOP");
  c.Brush.SetStyle(bsSolid);
}

void TBTStop::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  CheckCounts(*this, 1, 0);
}
