/*
 * Computes three non-linear transfer elements, each with one output and with its limits read from
 * input pins at every calculation. The dead zone depends on its present inputs alone, whereas the
 * two-point controller and the backlash also depend on what happened before. Those two write their
 * output only on a change of state or a drag of the window, so LoadDefaultSet has to put the
 * restored value on the pin itself. Pins are addressed by index throughout: the counts given to
 * Init, the name lists, the counts checked after reading and the indices in Calculate belong
 * together.
 */
#include "components/analog/Nonlinear.h"

#include "components/analog/AnalogCommon.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"
#include "platform/Canvas.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBT_2_Punkt_Regler);
KEL_REGISTER_CLASS(TBT_Totzone);
KEL_REGISTER_CLASS(TBT_Spiel);

namespace {
// Called from the constructor bodies, after the base class has been built, so these values replace
// whatever the base set. The output count is fixed at 1 because each element here drives output 0
// only.
void Init(TIOBauteil& b, int inputs, const char* prefix, int help) {
  b.SetInputCount(inputs);
  b.SetOutputCount(1);
  b.Prefix = prefix;
  b.HelpContext = help;
}
// Draws with whatever pen is set at the moment, so Pen or a colour change has to come first.
void Line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}
// Besides the pen this switches the brush to clear, and it stays so after the return; each Paint
// that calls it sets the brush back to solid at its end.
void Pen(Canvas& c, std::int32_t colour) {
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(2);
  c.Pen.SetColor(colour);
  c.Brush.SetStyle(bsClear);
}
}  // namespace

// --- two-point controller ---

TBT_2_Punkt_Regler::TBT_2_Punkt_Regler() { Init(*this, 3, "2HYS-", 18856); }
std::string TBT_2_Punkt_Regler::BiboName() const {
  return digital::ByLanguage("2-Punkt-Regler", "Two-position\rcontroller", "Contrôleur\rdeux-positions");
}
// The order fixes the meaning of the indices in Calculate: 0 is the setpoint, 1 the measured
// value, 2 the full width of the switching band.
void TBT_2_Punkt_Regler::NameInputs() { digital::NamePins(Inputs(), {"X+", "X-", "HYS"}); }
void TBT_2_Punkt_Regler::NameOutputs() { digital::NamePins(Outputs(), {"ON"}); }
void TBT_2_Punkt_Regler::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // The 3 and 1 repeat the counts set in the constructor. The check follows the base class
  // reading, so that it applies to the component as loaded.
  digital::CheckPinCounts(*this, 3, 1);
}
// The output is written only when the state changes; on a switching point it holds.
void TBT_2_Punkt_Regler::Calculate() {
  // The band lies half below and half above the setpoint. With w = 20 and h = 2 the output goes on
  // below 19 and off above 21; at 20 it keeps the state it had. With h = 0 both points fall on w,
  // and only equality holds the state.
  Value w = GetInputValue(0), x = GetInputValue(1), h = GetInputValue(2);
  // Only the switching point that can end the present state is tested, so one call changes the
  // state at most once.
  if (!On) {
    if (x < w - h / 2) {
      On = true;
      SetOutputBool(0, true);
    }
  } else if (x > w + h / 2) {
    On = false;
    SetOutputBool(0, false);
  }
}
void TBT_2_Punkt_Regler::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteBool(digital::ValueSection(section, *this), "Status", On);
}
void TBT_2_Punkt_Regler::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  // A missing entry reads as off, the same state a new component has.
  On = ini.ReadBool(digital::ValueSection(section, *this), "Status", false);
  // Needed because Calculate writes only on a change: with On restored as true and the pin left
  // low, the output would stay wrong until the controller had switched off and on again.
  SetOutputBool(0, On);
}
void TBT_2_Punkt_Regler::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int mx = analog::Mx(*this), my = analog::My(*this);
  // The curve is two horizontal lines that overlap between mx - 10 and mx + 10, joined there by
  // two verticals, which gives the loop of a hysteresis.
  Pen(c, 255);
  Line(c, mx - 39, my + 6, mx + 10, my + 6);
  Line(c, mx - 10, my - 34, mx + 39, my - 34);
  Line(c, mx - 10, my - 34, mx - 10, my + 6);
  Line(c, mx + 10, my - 34, mx + 10, my + 6);
  c.Pen.SetColor(0);
  // The frame is drawn last, over the loop. It relies on the clear brush left by Pen; a solid one
  // would fill the rectangle and hide the curve.
  c.Rectangle(mx - 40, my - 54, mx + 40, my + 26);
  c.Brush.SetStyle(bsSolid);
}

// --- dead zone ---

TBT_Totzone::TBT_Totzone() { Init(*this, 3, "DZN-", 18429); }
std::string TBT_Totzone::BiboName() const { return digital::ByLanguage("Totzone", "Dead zone", "Zone morte"); }
// Calculate takes XL at index 1 as the lower edge of the zone and XH at index 2 as the upper edge.
void TBT_Totzone::NameInputs() { digital::NamePins(Inputs(), {"X", "XL", "XH"}); }
void TBT_Totzone::NameOutputs() { digital::NamePins(Outputs(), {"Y"}); }
void TBT_Totzone::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 3, 1);
}
// Outside the zone the output is the distance to the nearer edge, so it leaves 0 without a jump.
// With xl = -1 and xh = 2, an input of 5 gives 3, 1 gives 0 and -4 gives -3.
void TBT_Totzone::Calculate() {
  Value x = GetInputValue(0), xl = GetInputValue(1), xh = GetInputValue(2);
  Value y;
  // Equal or crossed limits leave no zone, and the output becomes a straight line offset by xl
  // alone: with xl = 3 and xh = 1 an input of 5 gives 2. Testing this first means the branches
  // below can count on xl < xh.
  if (xl >= xh)
    y = x - xl;
  else if (x >= xh)
    y = x - xh;
  else if (x < xl)
    y = x - xl;
  else
    y = 0;
  // Written on every call, as there is no state to hold; this is also why the class saves no
  // run-time values.
  SetOutputValue(0, y);
}
void TBT_Totzone::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int mx = analog::Mx(*this), my = analog::My(*this);
  Pen(c, 0);
  // The axes come first, so that the curve in the second colour lies on top of them: two slopes
  // joined by a flat piece 30 wide on the horizontal axis.
  Line(c, mx - 40, my - 14, mx + 40, my - 14);
  Line(c, mx, my - 54, mx, my + 26);
  c.Pen.SetColor(255);
  Line(c, mx - 30, my + 16, mx - 15, my - 14);
  Line(c, mx + 15, my - 14, mx + 30, my - 44);
  Line(c, mx - 15, my - 14, mx + 15, my - 14);
  c.Brush.SetStyle(bsSolid);
}

// --- backlash ---

TBT_Spiel::TBT_Spiel() { Init(*this, 2, "HYS-", 18428); }
std::string TBT_Spiel::BiboName() const { return digital::ByLanguage("Spiel", "Play", "Lecture"); }
void TBT_Spiel::NameInputs() { digital::NamePins(Inputs(), {"X", "HYS"}); }
void TBT_Spiel::NameOutputs() { digital::NamePins(Outputs(), {"Y"}); }
void TBT_Spiel::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 2, 1);
}
// The window keeps its centre and takes the current width; the output moves only while the
// input drags an edge along.
void TBT_Spiel::Calculate() {
  // Starting from L = H = 0 with w = 2, an input of 5 first opens the window to -1 .. 1, then
  // drags it to 3 .. 5 and gives 4. Going back to 4 changes nothing; going on to 2 drags the
  // window to 2 .. 4 and gives 3.
  Value x = GetInputValue(0), w = GetInputValue(1);
  // The centre has to be taken before L and H are overwritten. A width changed from 2 to 4 turns a
  // window of 3 .. 5 into 2 .. 6 and leaves the output at 4 as long as the input lies inside.
  Value c = L + (H - L) / 2;
  L = c - w / 2;
  H = c + w / 2;
  // The dragged edge lands on the input and the other follows at distance w, so the output is
  // again the centre of the window. With w = 0 both edges meet at the input and the output simply
  // follows it.
  if (x > H) {
    H = x;
    L = H - w;
    Out = x - w / 2;
    SetOutputValue(0, Out);
  }
  // For a width of 0 or more this cannot also apply after the branch above, since L is then x - w
  // and not above x.
  if (x < L) {
    L = x;
    H = L + w;
    Out = x + w / 2;
    SetOutputValue(0, Out);
  }
}
// The edges are saved along with the output because the next movement depends on where the input
// stands within the window, which the output and the pins at that moment do not record.
void TBT_Spiel::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  std::string s = digital::ValueSection(section, *this);
  ini.WriteFloat(s, "Output", static_cast<double>(Out));
  ini.WriteFloat(s, "HLimit", static_cast<double>(H));
  ini.WriteFloat(s, "LLimit", static_cast<double>(L));
}
void TBT_Spiel::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  std::string s = digital::ValueSection(section, *this);
  // Without stored entries the window shrinks to the point 0; the first Calculate opens it around
  // that centre to the width on the pin.
  Out = ini.ReadFloat(s, "Output", 0);
  H = ini.ReadFloat(s, "HLimit", 0);
  L = ini.ReadFloat(s, "LLimit", 0);
  // The pin has to be set here, since Calculate leaves it alone until the input reaches past an
  // edge.
  SetOutputValue(0, Out);
}
void TBT_Spiel::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int mx = analog::Mx(*this), my = analog::My(*this);
  Pen(c, 0);
  Line(c, mx - 30, my + 16, mx - 10, my - 24);
  Line(c, mx + 10, my - 4, mx + 30, my - 44);
  // The six strokes fill the gap between the slanted lines. Each is 30 long and sits 2 further
  // right and 4 higher than the one before, the same slope as the two lines, so the ends stay on
  // them: from mx - 20 .. mx + 10 for i = 0 to mx - 10 .. mx + 20 for i = 5.
  for (int i = 0; i <= 5; ++i) Line(c, mx - 20 + 2 * i, my - 4 - 4 * i, mx + 10 + 2 * i, my - 4 - 4 * i);
  c.Brush.SetStyle(bsSolid);
}
