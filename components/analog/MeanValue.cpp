#include "components/analog/MeanValue.h"

#include <cmath>

#include "components/analog/AnalogCommon.h"
#include "components/analog/Sampling.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTMittelwert);

namespace {
const char* PrefixText(int language) { return language == 1 ? "MV" : language == 2 ? "VM" : "MW"; }
}  // namespace

TBTMittelwert::TBTMittelwert() {
  SetInputCount(1);
  SetOutputCount(1);
  Prefix = PrefixText(LanguageIndex);
  HasOptions = true;
  Ticked = true;
  HelpContext = 18435;
}
std::string TBTMittelwert::BiboName() const {
  return digital::ByLanguage("Mittelwert", "Mean value", "Valeur moyenne");
}
void TBTMittelwert::NameInputs() { digital::NamePins(Inputs(), {"E"}); }
void TBTMittelwert::NameOutputs() { digital::NamePins(Outputs(), {"A"}); }

// A stored interval may be any six-byte real: the ticks per sample stay within 1 .. 65535, so
// that the 16-bit tick counter meets them (an interval up to one tick samples on every tick).
void TBTMittelwert::SetInterval(double seconds) {
  interval_ = seconds;
  double ticks = std::nearbyint(seconds * 20);
  if (!(ticks >= 1)) ticks = 1;
  if (ticks > 65535) ticks = 65535;
  ticksPerSample_ = static_cast<std::uint16_t>(ticks);
  tickCounter_ = static_cast<std::uint16_t>(ticksPerSample_ - 1);
}

void TBTMittelwert::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.RawReal48(interval_);
  w.RawI16(RateIndex);
  w.Integer(N);
}

// N sizes the sum over the ring: a stored count beyond it is brought into 2 .. 1000.
void TBTMittelwert::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 1, 1);
  double interval = r.RawReal48();
  std::int16_t index = r.RawI16();
  std::int32_t n = r.Integer();
  SetInterval(interval);
  RateIndex = index;
  N = n < 2 ? 2 : n > kMaxSamples ? kMaxSamples : n;
}

// The output starts at the input; the first sample comes with the first tick.
void TBTMittelwert::SimStart() {
  SetOutputValue(0, GetInputValue(0));
  tickCounter_ = static_cast<std::uint16_t>(ticksPerSample_ - 1);
  filling_ = true;
  count_ = 0;
  ring_.fill(0);
}

// The sum is formed anew over the ring at every sample, from position 1 upwards.
void TBTMittelwert::TimerTick() {
  tickCounter_ = static_cast<std::uint16_t>(tickCounter_ + 1);
  if (tickCounter_ != ticksPerSample_) return;
  ++count_;
  ring_[static_cast<std::size_t>(count_)] = GetInputValue(0);
  int n = filling_ ? count_ : N;
  Value sum = 0;
  for (int i = 1; i <= n; ++i) sum += ring_[static_cast<std::size_t>(i)];
  SetOutputValue(0, sum / n);
  if (count_ >= N) {
    filling_ = false;
    count_ = 0;
  }
  tickCounter_ = 0;
}

// Whatever the result, the averaging starts again from the current input, also during a run.
int TBTMittelwert::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(18435);
  std::int32_t index = RateIndex, n = N;
  dlg.Rows().AddComboProp(Translate("Abtastrate"), index, 64, analog::Items(analog::kMeanRateItems, analog::kMeanRateCount));
  dlg.Rows().AddSpinProp(Translate("Anzahl der Messwerte zur Bildung des Mittelwertes"), n, 64, kMaxSamples, 2);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), *this);
  int result = dlg.ShowModal();
  if (index >= 0 && index < analog::kMeanRateCount) {
    RateIndex = static_cast<std::int16_t>(index);
    SetInterval(analog::kMeanRateSeconds[index]);
  }
  N = n < 2 ? 2 : n > kMaxSamples ? kMaxSamples : n;
  options.Apply(*this);
  SimStart();
  return result;
}

void TBTMittelwert::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(40);
  c.Font.SetStyle(0);
  c.Font.SetOrientation(0);
  c.Font.SetColor(analog::Colour(*this));
  c.Brush.SetStyle(bsClear);
  c.TextOut(analog::Mx(*this) - 32, analog::My(*this) - 34, PrefixText(LanguageIndex));
  c.Brush.SetStyle(bsSolid);
}
