/*
 * Implements seven small analog blocks: offset, gain, amplifier, limiter, range check, trigger and
 * comparator. Each constructor fixes pin counts, prefix and help number through Init, and each
 * readFromStream lets the base read first and then checks the pins against the same fixed counts,
 * so the two places must agree. Offset, gain and trigger also store one number, edited in a value
 * dialog and shown in the hint. The Calculate methods here work from the present inputs alone, and
 * pin numbers follow the order of the names.
 */
#include "components/analog/Scaling.h"

#include "components/analog/AnalogCommon.h"
#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTOffset);
KEL_REGISTER_CLASS(TBTGain);
KEL_REGISTER_CLASS(TBTVerstaerker);
KEL_REGISTER_CLASS(TBTLimiter);
KEL_REGISTER_CLASS(TBTRangeCheck);
KEL_REGISTER_CLASS(TBTTrigger);
KEL_REGISTER_CLASS(TBTAnalogVgl);

namespace {
// Common part of the constructors. options is true for the three blocks that have a value to edit.
void Init(TIOBauteil& b, int inputs, int outputs, const char* prefix, int help, bool options) {
  b.SetInputCount(inputs);
  b.SetOutputCount(outputs);
  b.Prefix = prefix;
  b.HasOptions = options;
  b.HelpContext = help;
}
// Sets all three pen properties, so nothing left over from earlier drawing shows through. The
// drawing position is not touched, and a line can go on in another colour.
void Pen(Canvas& c, std::int32_t colour, int width) {
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(width);
  c.Pen.SetColor(colour);
}
}  // namespace

// --- offset ---

TBTOffset::TBTOffset() { Init(*this, 1, 1, "BIAS", 18407, true); }
void TBTOffset::NameInputs() { digital::NamePins(Inputs(), {"x"}); }
void TBTOffset::NameOutputs() { digital::NamePins(Outputs(), {"y"}); }
void TBTOffset::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  // Follows the base data, and readFromStream takes it back at the same place.
  w.Float(Constant);
}
void TBTOffset::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // Comes after the base read, so it tests the pins as the record left them, before the block's
  // own value is read.
  digital::CheckPinCounts(*this, 1, 1);
  Constant = r.Float();
}
int TBTOffset::Eigenschaften() { return analog::EditValueDialog(*this, "Offset", Constant); }
std::string TBTOffset::GetHinweistext() const { return analog::ValueHint(*this, Constant); }
void TBTOffset::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  // Only the plus sign is added here; zero gets one too.
  std::string text = (Constant >= 0 ? "+" : "") + analog::Short(Constant);
  analog::CentredText(c, *this, analog::Mx(*this), analog::My(*this) - 14, 25, text, true);
}

// --- gain ---

TBTGain::TBTGain() { Init(*this, 1, 1, "GAIN", 18406, true); }
std::string TBTGain::BiboName() const { return Translate("Verstärkung"_a); }
void TBTGain::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.Float(Factor);
}
void TBTGain::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 1, 1);
  Factor = r.Float();
}
int TBTGain::Eigenschaften() { return analog::EditValueDialog(*this, Translate("Verstärkung"_a), Factor); }
std::string TBTGain::GetHinweistext() const { return analog::ValueHint(*this, Factor); }
void TBTGain::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int mx = analog::Mx(*this), my = analog::My(*this);
  Pen(c, analog::Colour(*this), 2);
  // Multiplies the horizontal offsets, so the triangle points to mx + 12 normally and to mx - 12
  // when mirrored.
  int s = Mirrored() ? -1 : 1;
  c.MoveTo(mx - 12 * s, my - 14);
  c.LineTo(mx + 12 * s, my - 2);
  c.LineTo(mx - 12 * s, my + 10);
  // Returns to the starting corner to close the outline.
  c.LineTo(mx - 12 * s, my - 14);
  analog::CentredText(c, *this, mx, Body.Top + 1, 25, analog::Short(Factor));
}

// --- amplifier ---

TBTVerstaerker::TBTVerstaerker() { Init(*this, 3, 1, "AMP", 18405, false); }
std::string TBTVerstaerker::BiboName() const {
  return digital::ByLanguage("Verstärker", "Amplifier", "Amplificateur");
}
void TBTVerstaerker::NameInputs() { digital::NamePins(Inputs(), {"In", "A", "Off"}); }
void TBTVerstaerker::NameOutputs() { digital::NamePins(Outputs(), {"Out"}); }
void TBTVerstaerker::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 3, 1);
}
void TBTVerstaerker::Calculate() {
  using analog::Clamp;
  // Computes Off + In * A, so In 2, A 3 and Off 1 give 7. Each operand is limited before the
  // arithmetic: the product then stays within 1e32 and cannot overflow, and the outer limit brings
  // the sum back to 1e20.
  Value out = Clamp(Clamp(GetInputValue(2), 1e20L) + Clamp(GetInputValue(0), 1e20L) * Clamp(GetInputValue(1), 1e12L),
                    1e20L);
  SetOutputValue(0, out);
}
void TBTVerstaerker::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int mx = analog::Mx(*this), my = analog::My(*this);
  int a = mx - 30, b = mx + 30;
  // a is the flat side and b the tip, so swapping them turns the triangle round for a mirrored
  // component.
  if (Mirrored()) std::swap(a, b);
  Pen(c, analog::Colour(*this), 2);
  c.MoveTo(a, my - 44);
  c.LineTo(b, my - 14);
  c.LineTo(a, my + 16);
  c.LineTo(a, my - 44);
}

// --- limiter ---

TBTLimiter::TBTLimiter() { Init(*this, 4, 3, "LIM", 18450, false); }
std::string TBTLimiter::BiboName() const { return digital::ByLanguage("Begrenzer\rLimiter", "Limiter", "Limiteur"); }
void TBTLimiter::NameInputs() { digital::NamePins(Inputs(), {"EN", "IN", "LiH", "LiL"}); }
void TBTLimiter::NameOutputs() { digital::NamePins(Outputs(), {"ClpL", "ClpH", "A"}); }
void TBTLimiter::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 4, 3);
}
void TBTLimiter::SimStart() {
  SetOutputValue(0, 0);
  SetOutputBool(1, false);
  SetOutputBool(2, false);
}
// With crossed limits (LiL above LiH) both tests can hold; the lower limit is applied last.
void TBTLimiter::Calculate() {
  bool en = GetInputBool(0);
  Value in = GetInputValue(1), hi = GetInputValue(2), lo = GetInputValue(3);
  // With EN low both tests are false and the input passes unchanged. The comparisons are strict:
  // with LiH 5 an input of 5 passes without a flag, while 7 gives 5 and sets ClpH.
  bool high = en && in > hi, low = en && in < lo;
  Value a = in;
  if (high) a = hi;
  // With LiH 1, LiL 5 and input 3, the value becomes 1 above and then 5 here, and both flags are
  // set.
  if (low) a = lo;
  SetOutputValue(2, a);
  SetOutputBool(1, high);
  SetOutputBool(0, low);
}
void TBTLimiter::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int mx = analog::Mx(*this), my = analog::My(*this);
  // The brush is cleared for the drawing and set back to solid at the end.
  c.Brush.SetStyle(bsClear);
  Pen(c, 0, 2);
  c.MoveTo(mx - 40, my - 14);
  c.LineTo(mx + 40, my - 14);
  c.MoveTo(mx, my - 54);
  c.LineTo(mx, my + 26);
  Pen(c, 255, 2);
  c.MoveTo(mx - 30, my + 16);
  c.LineTo(mx - 15, my + 16);
  // The slope crosses the centre of the axes at (mx, my - 14), halfway between the two flat ends.
  c.LineTo(mx + 15, my - 44);
  c.LineTo(mx + 30, my - 44);
  c.Brush.SetStyle(bsSolid);
}

// --- range check ---

TBTRangeCheck::TBTRangeCheck() { Init(*this, 3, 3, "RGC", 18416, false); }
std::string TBTRangeCheck::BiboName() const {
  return digital::ByLanguage("Bereichsprüfung", "Range check", "Testeur de limites");
}
void TBTRangeCheck::NameInputs() { digital::NamePins(Inputs(), {"XH", "X", "XL"}); }
void TBTRangeCheck::NameOutputs() { digital::NamePins(Outputs(), {"OL", "OK", "OH"}); }
void TBTRangeCheck::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 3, 3);
}
void TBTRangeCheck::Calculate() {
  // The range includes XL and excludes XH. With XL 0 and XH 5, an input of 0 sets OK, 5 sets OH
  // and -1 sets OL. As long as XL is not above XH, exactly one output is high for any number; with
  // XL 5 and XH 1, an input of 3 sets OL and OH together.
  Value xh = GetInputValue(0), x = GetInputValue(1), xl = GetInputValue(2);
  SetOutputBool(2, x >= xh);
  SetOutputBool(1, xl <= x && x < xh);
  SetOutputBool(0, x < xl);
}
void TBTRangeCheck::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int mx = analog::Mx(*this), my = analog::My(*this);
  // The grey band is filled without an outline. Its edges, my - 14 and my + 6, are the heights at
  // which the line below changes colour.
  c.Pen.SetStyle(psClear);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(0xC0C0C0);
  c.FillRect(TRect{mx - 30, my - 14, mx + 30, my + 6});
  Pen(c, 0xFF0000, 2);
  c.MoveTo(mx - 28, my + 24);
  c.LineTo(mx - 10, my + 6);
  Pen(c, 0x00FF00, 2);
  // Goes on from where the previous piece ended, so the three colours form one line; a MoveTo in
  // between would break it.
  c.LineTo(mx + 10, my - 14);
  Pen(c, 255, 2);
  c.LineTo(mx + 28, my - 32);
  // The two thin arrows point at the upper and the lower edge of the band.
  Pen(c, 0, 1);
  c.MoveTo(mx, my - 32);
  c.LineTo(mx, my - 14);
  c.MoveTo(mx - 5, my - 19);
  c.LineTo(mx, my - 14);
  c.LineTo(mx + 5, my - 19);
  c.MoveTo(mx, my + 24);
  c.LineTo(mx, my + 6);
  c.MoveTo(mx - 5, my + 11);
  c.LineTo(mx, my + 6);
  c.LineTo(mx + 5, my + 11);
  Pen(c, 0, 2);
  // Without the clear brush the frame would be filled and cover the drawing inside it.
  c.Brush.SetStyle(bsClear);
  c.Rectangle(mx - 30, my - 34, mx + 30, my + 26);
  c.Brush.SetStyle(bsSolid);
}

// --- trigger ---

TBTTrigger::TBTTrigger() { Init(*this, 1, 1, "TRG", 18415, true); }
void TBTTrigger::NameInputs() { digital::NamePins(Inputs(), {"E"}); }
void TBTTrigger::NameOutputs() { digital::NamePins(Outputs(), {"A"}); }
// The threshold lies in the record as its 10 raw bytes, without a value tag.
void TBTTrigger::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.RawExtended(Threshold);
}
void TBTTrigger::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 1, 1);
  // Must stay the counterpart of RawExtended in writeToStream: reading it in another form would
  // shift whatever follows in the stream.
  Threshold = r.RawExtended();
}
int TBTTrigger::Eigenschaften() { return analog::EditValueDialog(*this, Translate("Schwelle"), Threshold); }
std::string TBTTrigger::GetHinweistext() const { return analog::ValueHint(*this, Threshold); }
void TBTTrigger::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int mx = analog::Mx(*this), my = analog::My(*this);
  std::int32_t col = analog::Colour(*this);
  Pen(c, col, 2);
  c.Brush.SetStyle(bsSolid);
  // The block is filled in the same colour as its outline and leads.
  c.Brush.SetColor(col);
  c.Rectangle(mx - 8, my - 29, mx + 8, my + 2);
  // The left lead joins at the bottom of the block and the right one at the top, which gives the
  // shape of a step.
  c.MoveTo(mx - 8, my + 1);
  c.LineTo(mx - 18, my + 1);
  c.MoveTo(mx + 8, my - 29);
  c.LineTo(mx + 18, my - 29);
}

// --- analog comparator ---

// The prefix follows the language active at creation; a stored one is kept as read.
TBTAnalogVgl::TBTAnalogVgl() {
  Init(*this, 2, 3, LanguageIndex == 1 ? "ACP" : LanguageIndex == 2 ? "CPA" : "AVG", 18430, false);
}
std::string TBTAnalogVgl::BiboName() const {
  return digital::ByLanguage("Analog-\rVergleicher", "Analogue\rcomparator", "Comparateur\ranalogique");
}
void TBTAnalogVgl::NameInputs() { digital::NamePins(Inputs(), {"A", "B"}); }
void TBTAnalogVgl::NameOutputs() { digital::NamePins(Outputs(), {"A<B", "A=B", "A>B"}); }
void TBTAnalogVgl::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 2, 3);
}
void TBTAnalogVgl::SimStart() {
  // All three outputs start low, so no result shows before the first Calculate.
  for (int i = 0; i < 3; ++i) SetOutputValue(i, 0);
}
void TBTAnalogVgl::Calculate() {
  // The values are compared exactly, without a tolerance, so A=B needs identical numbers. For two
  // ordinary numbers exactly one output is high: A 2 and B 3 set only A<B. A NaN on either side
  // leaves all three low.
  Value a = GetInputValue(0), b = GetInputValue(1);
  SetOutputBool(0, a < b);
  SetOutputBool(1, a == b);
  SetOutputBool(2, a > b);
}
void TBTAnalogVgl::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  // Language 0 gets the German label, and every other language shares "Comp.".
  DrawSymbolText(c, LanguageIndex == 0 ? "Vergl." : "Comp.", analog::Colour(*this));
}
