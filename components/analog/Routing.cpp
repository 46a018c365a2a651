/*
 * Implements five simulation components that steer analog values by digital inputs. Each
 * constructor fixes the pin counts and the calculation addresses pins by index, so pin names, the
 * count check on loading and Calculate have to agree. The relays work from their present inputs
 * alone, while the other three keep state, and the delay and the accumulator also remember the
 * clock level to find a falling edge. SimStart clears the stored values and LoadDefaultSet brings
 * back a held value or a count, so loading has to follow SimStart for a value to carry over. The
 * delay alone has a settings dialog and adds a length to its stream record.
 */
#include "components/analog/Routing.h"

#include "components/analog/AnalogCommon.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/IniFile.h"

// Each class that carries KEL_CLASS in the header has its line here, so a new component needs
// both.
KEL_REGISTER_CLASS(TBTRelais_2);
KEL_REGISTER_CLASS(TBTRelais);
KEL_REGISTER_CLASS(TBTSample);
KEL_REGISTER_CLASS(TBT_AnalogDelay);
KEL_REGISTER_CLASS(TBT_Inkretment);

namespace {
// Shared by the five constructors. The counts given here must match those passed to CheckPinCounts
// in the same class, and options is true only for the class that overrides Eigenschaften.
void Init(TIOBauteil& b, int inputs, int outputs, const char* prefix, int help, bool options) {
  b.SetInputCount(inputs);
  b.SetOutputCount(outputs);
  b.Prefix = prefix;
  b.HasOptions = options;
  b.HelpContext = help;
}

// Both relays use this drawing and differ only in their pins. The clear brush keeps the rectangle
// from filling over what the base class has painted before.
void PaintRelay(Canvas& c, const TIOBauteil& b) {
  int mx = analog::Mx(b), my = analog::My(b);
  std::int32_t col = analog::Colour(b);
  c.Brush.SetStyle(bsClear);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetColor(col);
  c.Pen.SetWidth(3);
  // The frame runs from my - 54 to my + 26, so its middle is my - 14, the height at which the two
  // connection stubs leave it.
  c.Rectangle(mx - 20, my - 54, mx + 20, my + 26);
  c.Pen.SetWidth(2);
  c.MoveTo(mx - 20, my + 6);
  c.LineTo(mx + 18, my - 32);
  c.MoveTo(mx - 20, my - 14);
  c.LineTo(mx - 30, my - 14);
  c.MoveTo(mx + 20, my - 14);
  c.LineTo(mx + 30, my - 14);
  // The canvas is shared with later drawing, so the clear brush must not stay selected.
  c.Brush.SetStyle(bsSolid);
}
}  // namespace

// --- relay with two outputs ---

TBTRelais_2::TBTRelais_2() { Init(*this, 2, 2, "REL", 18422, false); }
// The texts are given in the order German, English, French. The escape ends after the letter r, so
// the 2 behind it is ordinary text.
std::string TBTRelais_2::BiboName() const {
  return digital::ByLanguage("Relais\r2 Ausgänge", "Relay\r2 Outputs", "Relais\r2 sorties");
}
void TBTRelais_2::NameInputs() { digital::NamePins(Inputs(), {"E", "SEL"}); }
// A1 comes first and is therefore output 0, and A0 is output 1. Calculate relies on this reversed
// order.
void TBTRelais_2::NameOutputs() { digital::NamePins(Outputs(), {"A1", "A0"}); }
void TBTRelais_2::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // Follows the base class, which reads its part of the record first. Calculate uses the fixed
  // indexes 0 and 1 for inputs and outputs, so other counts would not fit it.
  digital::CheckPinCounts(*this, 2, 2);
}
// Both outputs are written on each call, so the one just deselected drops to 0 instead of keeping
// its last value. With E = 7.5, SEL high gives A1 = 7.5 and A0 = 0, and SEL low swaps the two.
void TBTRelais_2::Calculate() {
  if (GetInputBool(1)) {
    SetOutputValue(1, 0);
    SetOutputValue(0, GetInputValue(0));
  } else {
    SetOutputValue(1, GetInputValue(0));
    SetOutputValue(0, 0);
  }
}
void TBTRelais_2::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  PaintRelay(c, *this);
}

// --- relay with two inputs ---

TBTRelais::TBTRelais() { Init(*this, 3, 1, "REL", 18420, false); }
std::string TBTRelais::BiboName() const {
  return digital::ByLanguage("Relais\r2 Eingänge", "Relay\r2 Inputs", "Relais\r2 entrées");
}
// SEL is input 2 here but input 1 in the relay with two outputs. Calculate in the header picks
// input 1 or input 0 by it.
void TBTRelais::NameInputs() { digital::NamePins(Inputs(), {"E0", "E1", "SEL"}); }
void TBTRelais::NameOutputs() { digital::NamePins(Outputs(), {"A"}); }
void TBTRelais::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 3, 1);
}
void TBTRelais::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  PaintRelay(c, *this);
}

// --- sample and hold ---

TBTSample::TBTSample() { Init(*this, 2, 1, "S&H", 18425, false); }
std::string TBTSample::BiboName() const {
  return digital::ByLanguage("Sample & Hold", "Sample & Hold", "Echantilloneur\rbloqueur");
}
void TBTSample::NameInputs() { digital::NamePins(Inputs(), {"E", "/Hld"}); }
void TBTSample::NameOutputs() { digital::NamePins(Outputs(), {"A"}); }
void TBTSample::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 2, 1);
}
// The output is written from Held in both cases, so the step in which "/Hld" goes low already
// shows the value of the step before, not the new input.
void TBTSample::Calculate() {
  if (GetInputBool(1)) Held = GetInputValue(0);
  SetOutputValue(0, Held);
}
// Clears the output together with Held, so that no value of an earlier run shows before the first
// Calculate. Called after LoadDefaultSet it would wipe the restored value.
void TBTSample::SimStart() {
  SetOutputValue(0, 0);
  Held = 0;
}
void TBTSample::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteFloat(digital::ValueSection(section, *this), "Hold", static_cast<double>(Held));
}
// A missing key gives 0. The value goes to the output at once, so it is visible before the first
// Calculate; if "/Hld" is high in that step, the input replaces it.
void TBTSample::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  Held = ini.ReadFloat(digital::ValueSection(section, *this), "Hold", 0);
  SetOutputValue(0, Held);
}
void TBTSample::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::DrawMarkText(c, *this, analog::Mx(*this) - 35, analog::My(*this) - 32, 40, "S&H");
  c.Brush.SetStyle(bsSolid);
}

// --- analog delay ---

TBT_AnalogDelay::TBT_AnalogDelay() {
  Init(*this, 2, 1, "ADL", 18427, true);
  // Creates the cells. length_ already starts at 100, but cells_ starts empty, and Calculate
  // indexes it without a check.
  SetLength(100);
}
std::string TBT_AnalogDelay::BiboName() const {
  return digital::ByLanguage("Analogverzögerung", "Analogue delay", "Délai analogique");
}
void TBT_AnalogDelay::NameInputs() { digital::NamePins(Inputs(), {"IN", "|CLK"}); }
void TBT_AnalogDelay::NameOutputs() { digital::NamePins(Outputs(), {"OUT"}); }

// Expects n from 1 to kMaxLength and does not check it; both the stream reader and the dialog make
// sure of the range before they call.
void TBT_AnalogDelay::SetLength(int n) {
  // Allocates one cell more than the ring uses: n = 100 gives 101 cells, of which Calculate visits
  // 0 to 99.
  cells_.assign(static_cast<std::size_t>(n) + 1, 0);
  length_ = n;
  // The old position may lie beyond a shorter ring, for example 80 after a change from 100 to 10
  // cells.
  position_ = 0;
}

// The length follows the base record, and readFromStream has to take it in the same order. The
// contents of the ring are not written.
void TBT_AnalogDelay::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.Integer(length_);
}

// A length outside the dialog's range leaves no usable ring (or asks for memory without
// bound): the record is damaged.
void TBT_AnalogDelay::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 2, 1);
  std::int32_t n = r.Integer();
  // Must come before SetLength, which casts to an unsigned type: −2 would turn into a request for
  // the largest size_t value of cells.
  if (n < 1 || n > kMaxLength) throw StreamError(StreamError::InvalidValue);
  SetLength(n);
}

int TBT_AnalogDelay::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  // The dialog works on a copy, so the ring keeps its length and contents until the dialog has
  // closed.
  std::int32_t n = length_;
  dlg.Rows().AddSpinProp(Translate("Verzögerung"_a) + " [x CLK]", n, 64, kMaxLength, 1);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), *this);
  int result = dlg.ShowModal();
  // SetLength does not check its argument, and readFromStream rejects a stored length outside 1 to
  // 1000. An entry of 0 becomes 1 and 1500 becomes 1000.
  if (n < 1) n = 1;
  if (n > kMaxLength) n = kMaxLength;
  // Runs whatever ShowModal returned, so closing the dialog empties the ring even when the length
  // is unchanged.
  SetLength(n);
  options.Apply(*this);
  return result;
}

// Clears the contents but keeps the length, so the first length_ falling edges of a run put out 0.
void TBT_AnalogDelay::SimStart() {
  for (int i = 0; i < length_; ++i) cells_[static_cast<std::size_t>(i)] = 0;
  position_ = 0;
}

// Shifts only when the clock was high in the previous call and is low now. With length 3 and
// inputs 5, 6, 7, 8 at four edges, the output is 0, 0, 0, 5.
void TBT_AnalogDelay::Calculate() {
  bool clk = GetInputBool(1);
  if (!clk && prevClk_) {
    // The cell at position_ holds the oldest value. It has to be put out before the new input
    // overwrites it, or the delay would be lost.
    Value& cell = cells_[static_cast<std::size_t>(position_)];
    SetOutputValue(0, cell);
    cell = GetInputValue(0);
    if (++position_ >= length_) position_ = 0;
  }
  // Updated on each call, not only at an edge; otherwise a clock that stays low would shift again
  // in each step.
  prevClk_ = clk;
}

void TBT_AnalogDelay::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, "ADL", analog::Colour(*this));
}

// --- step accumulator ---

TBT_Inkretment::TBT_Inkretment() { Init(*this, 5, 1, "INC", 18426, false); }
std::string TBT_Inkretment::BiboName() const {
  return digital::ByLanguage("Inkrementation", "Incrementation", "Incrémentation");
}
// The order gives the indexes 0 to 4 used in Calculate. The slash marks the input that acts while
// low, the bar the one that acts on a falling edge.
void TBT_Inkretment::NameInputs() { digital::NamePins(Inputs(), {"INC", "U/D", "|CLK", "/RST", "RES"}); }
void TBT_Inkretment::NameOutputs() { digital::NamePins(Outputs(), {"Z"}); }
void TBT_Inkretment::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 5, 1);
}
// With Z = 10 and a step of 2.5, a falling edge gives 12.5 when U/D is high and 7.5 when it is
// low. A negative step reverses the direction.
void TBT_Inkretment::Calculate() {
  Value step = GetInputValue(0);
  bool up = GetInputBool(1), clk = GetInputBool(2), run = GetInputBool(3);
  // Loading RES takes precedence over counting, so an edge that arrives while "/RST" is low does
  // not change Z by a step.
  if (!run)
    Z = GetInputValue(4);
  else if (!clk && prevClk_)
    Z = up ? Z + step : Z - step;
  SetOutputValue(0, Z);
  // Also recorded while "/RST" is low, so an edge passed during that time is not counted later.
  prevClk_ = clk;
}
void TBT_Inkretment::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteFloat(digital::ValueSection(section, *this), "Z", static_cast<double>(Z));
}
// Must run after SimStart, which sets Z to 0. The output follows with the next Calculate, and a
// low "/RST" in that step replaces the loaded count by RES.
void TBT_Inkretment::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  Z = ini.ReadFloat(digital::ValueSection(section, *this), "Z", 0);
}
void TBT_Inkretment::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, "INC", analog::Colour(*this));
}
