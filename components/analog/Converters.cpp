#include "components/analog/Converters.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "components/analog/AnalogCommon.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTDAC);
KEL_REGISTER_CLASS(TBTADC);

TBTConverterBase::TBTConverterBase(bool dac) : dac_(dac) {
  Prefix = dac ? "DAC" : "ADC";
  HasOptions = true;
  HelpContext = dac ? 18400 : 18395;
}

void TBTConverterBase::SimStart() {
  span_ = Max - Min;
  Step = span_ / static_cast<Value>((1u << Bits()) - 1u);
}

// The range lies in the record as two raw extended values, min first.
void TBTConverterBase::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.RawExtended(Min);
  w.RawExtended(Max);
}

// Up to 16 pins make a code that fits 16 bits; the analog side has one pin.
void TBTConverterBase::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  int bits = Bits(), other = dac_ ? OutputCount() : InputCount();
  if (bits < 1 || bits > 16 || other != 1) throw StreamError(StreamError::InvalidValue);
  Min = r.RawExtended();
  Max = r.RawExtended();
}

int TBTConverterBase::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  std::int32_t n = Bits();
  if (digital::DesignTime()) dlg.Rows().AddSpinProp(Translate("Auflösung"_a) + " [bit]", n, 64, 16, 2);
  std::string minText = ValueToStr(Min), maxText = ValueToStr(Max);
  dlg.Rows().AddRangeProp(Translate("Bereich") + " [min/max]", minText, 0, maxText);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), *this);
  int result = dlg.ShowModal();
  Min = StrToValue(minText);
  Max = StrToValue(maxText);
  if (n >= 2 && n <= 16) SetBits(n);
  options.Apply(*this);
  return result;
}

std::string TBTConverterBase::GetHinweistext() const {
  char top[12];  // room for any unsigned in hex: the compiler does not know Bits() <= 16
  std::snprintf(top, sizeof top, "%04X", (1u << Bits()) - 1u);
  return TGrundBT::GetHinweistext() + "\r" + ValueToStr(Min) + " ... " + ValueToStr(Max) + "\r0000h ... " + top + "h";
}

void TBTConverterBase::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(50);
  c.Font.SetStyle(0);
  c.Font.SetOrientation(0);
  c.Font.SetColor(analog::Colour(*this));
  c.Brush.SetStyle(bsClear);
  int w = c.TextWidth(dac_ ? "D/A" : "A/D");
  std::string text = LanguageIndex == 2 ? (dac_ ? "N/A" : "A/N") : (dac_ ? "D/A" : "A/D");
  c.TextOut(analog::Mx(*this) - w / 2, analog::My(*this) - 30, text);
  c.Brush.SetStyle(bsSolid);
}

// --- D/A ---

TBTDAC::TBTDAC() : TBTConverterBase(true) {
  SetInputCount(8);
  SetOutputCount(1);
}
std::string TBTDAC::BiboName() const { return digital::ByLanguage("D/A-Wandler", "DAC", "Convertisseur\rN/A"); }
void TBTDAC::NameInputs() {
  for (int k = 0; k < InputCount(); ++k) Input(k).SetName("D" + std::to_string(k));
}
void TBTDAC::NameOutputs() { digital::NamePins(Outputs(), {"A"}); }
void TBTDAC::Calculate() {
  std::uint16_t code = 0;
  for (int k = 0, n = InputCount(); k < n; ++k)
    if (GetInputBool(k)) code = static_cast<std::uint16_t>(code + (1u << k));
  SetOutputValue(0, code * Step + Min);
}

// --- A/D ---

TBTADC::TBTADC() : TBTConverterBase(false) {
  SetInputCount(1);
  SetOutputCount(8);
}
std::string TBTADC::BiboName() const { return digital::ByLanguage("A/D-Wandler", "ADC", "Convertisseur\rA/N"); }
void TBTADC::NameInputs() { digital::NamePins(Inputs(), {"E"}); }
// Output k is "D(n-1-k)": with the last output at the top, D0 is drawn at the top.
void TBTADC::NameOutputs() {
  for (int k = 0, n = OutputCount(); k < n; ++k) Output(k).SetName("D" + std::to_string(n - 1 - k));
}
// Halves round to the even neighbour. A range of zero width (0 / 0) or one too wide for a
// finite quotient gives code 0, so the run goes on.
void TBTADC::Calculate() {
  Value v = GetInputValue(0);
  if (v < Min) v = Min;
  if (v > Max) v = Max;
  Value q = std::nearbyint((v - Min) * static_cast<Value>((1u << OutputCount()) - 1u) / span_);
  std::uint16_t code = 0;
  if (std::isfinite(q) && std::fabs(q) < 9e18L)
    code = static_cast<std::uint16_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(q)) & 0xFFFFu);
  for (int k = 0, n = OutputCount(); k < n; ++k) SetOutputBool(n - 1 - k, (code >> k) & 1u);
}
