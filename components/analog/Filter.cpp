/*
 * Moves a chain of cells towards an input value, each by a share that grows with the time since
 * the last step. Reset has to run before the first Calc, because Calc measures from whatever
 * Reference holds. The cells and the time reference are running state and stay out of the stream,
 * which carries the settings alone. The dialog section works on the same settings and converts the
 * corner frequency between rad/s and Hz.
 */
#include "components/analog/Filter.h"

#include <numbers>

#include "components/analog/Sampling.h"
#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "core/Publics.h"
#include "platform/Clock.h"

namespace {
constexpr Value kTwoPi = 2 * std::numbers::pi_v<long double>;

Value Limit(Value v) {
  if (v > TFilter::kLimit) v = TFilter::kLimit;
  if (v < -TFilter::kLimit) v = -TFilter::kLimit;
  return v;
}
}  // namespace

// A long gap since the last step gives k above 1 and the stages overshoot; the limits keep
// them bounded, and later steps pull them back.
Value TFilter::Calc(Value x) {
  if (!Enabled) return x;
  std::int64_t now = PerformanceCounter();
  // k is the share of the remaining difference that a cell covers in this step: at 10 Hz and 1 ms
  // it is about 0.063.
  Value k = analog::Seconds(Reference, now) * Omega;
  Reference = now;
  Cells[1] = Limit(Cells[1] + k * (x - Cells[1]));
  // Each stage reads the cell before it after that cell has moved, so an input change reaches the
  // output in the same step. With k = 0.5, x = 1 and empty cells the cells become 0.5, 0.25, 0.125
  // and 0.0625.
  for (int i = 2; i <= 4; ++i) Cells[i] = Limit(Cells[i] + k * (Cells[i - 1] - Cells[i]));
  return Cells[4];
}

void TFilter::Reset() {
  Reference = PerformanceCounter();
  // StageCount comes unchecked from the stream, hence the second bound; zero or a negative count
  // clears nothing.
  for (int i = 1; i <= StageCount && i <= kCells; ++i) Cells[i] = 0;
}

void TFilter::writeToStream(TWriter& w) const {
  w.Integer(Kind);
  w.Boolean(Enabled);
  w.Float(Omega);
  w.Integer(Reserved);
  w.Integer(StageCount);
}

void TFilter::readFromStream(TReader& r) {
  // All values are read into locals first, so an exception on the way leaves the filter as it was.
  // The order must match writeToStream.
  std::int32_t kind = r.Integer();
  bool enabled = r.Boolean();
  Value omega = r.Float();
  auto reserved = static_cast<std::uint8_t>(r.Integer());
  std::int32_t stages = r.Integer();
  Kind = kind;
  Enabled = enabled;
  Omega = omega;
  Reserved = reserved;
  StageCount = stages;
}

void TFilterSection::Add(TPropRows& rows, TFilter& f) {
  text_ = ValueToStr(f.Omega / kTwoPi);
  rows.AddCaptionProp(Translate("Filter"));
  rows.AddCheckProp(Translate("Aktivieren"), f.Enabled);
  rows.AddEditProp(Translate("Filter") + " fo [Hz]", text_, 64, 0);
}

// Inverse of the division in Add: the text "10" gives about 62.83 rad/s. Add has to run first, as
// it fills text_.
void TFilterSection::Apply(TFilter& f) const { f.Omega = StrToValue(text_) * kTwoPi; }
