/*
 * Sets its one output while the number on the address inputs lies within a range whose two ends
 * both belong to it. The range comes from the stream or from the options dialog, where it is
 * edited as hex text. Calculate and the step kernel share the template Eval, which differs only in
 * the pins it is given, so the comparison stands in one place.
 */
#include <typeinfo>

#include <cstdio>
#include <vector>

#include "components/digital/Decoders.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/StepPlan.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTAdressdekoder);

namespace digital {

// Reads at most the last four characters, which keeps the result within 0 to 65535; an empty text
// gives 0. "12AB3" is read as 2AB3, which is 10931.
int HexToWord(const std::string& text) {
  int v = 0;
  std::size_t from = text.size() > 4 ? text.size() - 4 : 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    char c = text[i];
    // A character that is no hex digit counts as 0 but still takes up a place: "1G" gives 16.
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
    v = v * 16 + d;
  }
  return v;
}

std::string Hex4(std::int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(v));
  return buf;
}

namespace {
constexpr int kSizes[4] = {2, 4, 8, 16};

// An unlisted count falls back to index 2, so the index alone does not prove a valid size.
// readFromStream therefore looks the size up again: 5 inputs give index 2, which means 8, and the
// mismatch is rejected.
int SizeIndexOf(int count) {
  for (int i = 0; i < 4; ++i)
    if (kSizes[i] == count) return i;
  return 2;
}
}  // namespace

}  // namespace digital

TBTAdressdekoder::TBTAdressdekoder() {
  SetSizeIndex(2);
  Prefix = "ADEC";
  HasOptions = true;
  HelpContext = 18365;
}

std::string TBTAdressdekoder::BiboName() const {
  return digital::ByLanguage("Adressdekoder", "Address decoder", "Décodeur\rd'adresses");
}

void TBTAdressdekoder::NameInputs() {
  for (int i = 0, n = InputCount(); i < n; ++i) Input(i).SetName("A" + std::to_string(i));
}

void TBTAdressdekoder::NameOutputs() { digital::NamePins(Outputs(), {"CS"}); }

void TBTAdressdekoder::SetSizeIndex(int index) {
  if (index < 0 || index > 3) return;
  SetInputCount(digital::kSizes[index]);
  SetOutputCount(1);
  NameInputs();
  NameOutputs();
}

int TBTAdressdekoder::GetSizeIndex() const { return digital::SizeIndexOf(InputCount()); }

void TBTAdressdekoder::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.RawI32(RangeStart);
  w.RawI32(RangeEnd);
}

void TBTAdressdekoder::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // More than 16 address inputs would weigh beyond the address's 16 bits.
  if (OutputCount() != 1 || digital::kSizes[GetSizeIndex()] != InputCount()) throw StreamError(StreamError::InvalidValue);
  // The two ends follow the base class's data in the order in which writeToStream puts them.
  RangeStart = r.RawI32();
  RangeEnd = r.RawI32();
}

std::string TBTAdressdekoder::GetHinweistext() const {
  return TGrundBT::GetHinweistext() + "\rh" + digital::Hex4(RangeStart) + " - h" + digital::Hex4(RangeEnd);
}

template <class P>
void TBTAdressdekoder::Eval(const P& p) {
  // Input i weighs 2 to the power i: with A0 and A2 high the address is 5, which a range from 4 to
  // 7 selects.
  std::int32_t address = 0;
  for (int i = 0, n = InputCount(); i < n; ++i)
    if (p.GetInputBool(i)) address |= 1 << i;
  // A range that starts above its end selects nothing.
  p.SetOutputBool(0, RangeStart <= address && address <= RangeEnd);
}

void TBTAdressdekoder::Calculate() { Eval(TCalcPins{*this}); }

bool TBTAdressdekoder::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTAdressdekoder)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.hot = &RangeStart;
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) { static_cast<TBTAdressdekoder&>(self).Eval(pins); };
  return true;
}

int TBTAdressdekoder::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  TPropRows& rows = dlg.Rows();
  // The number of address inputs is part of the wiring: not to be changed during a run.
  bool sizeRow = digital::DesignTime();
  std::int32_t index = GetSizeIndex();
  if (sizeRow) rows.AddComboProp(Translate("Eingänge"_a), index, 64, {"2", "4", "8", "16"});
  std::string from = digital::Hex4(RangeStart), to = digital::Hex4(RangeEnd);
  rows.AddRangeProp(Translate("Adressbereich") + " [hex]", from, 0, to);
  digital::TOptionenSection options;
  options.Add(rows, *this);
  // The rows work on index, from and to during this call, so these locals have to outlive it and
  // are evaluated only afterwards.
  int result = dlg.ShowModal();
  // Applied whatever the result: a cancelled dialog left the texts and the index as they were.
  if (sizeRow) SetSizeIndex(index);
  RangeStart = digital::HexToWord(from);
  RangeEnd = digital::HexToWord(to);
  options.Apply(*this);
  return result;
}

void TBTAdressdekoder::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, "ADEC", clBlack);
}
