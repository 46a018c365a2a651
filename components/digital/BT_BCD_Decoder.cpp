/*
 * Turns a 4-bit code into one high output out of ten. Eval holds the rule for both Calculate and
 * the step kernel. The outputs are numbered backwards, with D9 first and D0 last; NameOutputs and
 * Eval each work this out for themselves, so a new order has to be made in both.
 */
#include <typeinfo>

#include "components/digital/Decoders.h"
#include "components/digital/DigitalCommon.h"
#include "core/StepPlan.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTBCDDekoder);

TBTBCDDekoder::TBTBCDDekoder() {
  SetInputCount(4);
  SetOutputCount(10);
  Prefix = "BCD";
  HelpContext = 18350;
}

std::string TBTBCDDekoder::BiboName() const { return digital::ByLanguage("BCD-Dekoder", "BCD Decoder", "Décodeur BCD"); }

void TBTBCDDekoder::NameInputs() { digital::NamePins(Inputs(), {"B0", "B1", "B2", "B3"}); }

void TBTBCDDekoder::NameOutputs() {
  int n = OutputCount();
  for (int i = 0; i < n; ++i) Output(i).SetName("D" + std::to_string(n - 1 - i));
}

void TBTBCDDekoder::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 4, 10);
}

template <class P>
void TBTBCDDekoder::Eval(const P& p) {
  // B0 weighs 1 and B3 weighs 8. With B0 and B2 high the code is 5, and output 4, named D5, goes
  // high.
  int code = 0;
  for (int i = 0; i < 4; ++i)
    if (p.GetInputBool(i)) code |= 1 << i;
  // "Di" is output 9 - i; codes above 9 select none.
  for (int i = 0; i < 10; ++i) p.SetOutputBool(9 - i, code == i);
}

void TBTBCDDekoder::Calculate() { Eval(TCalcPins{*this}); }

bool TBTBCDDekoder::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTBCDDekoder)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) { static_cast<TBTBCDDekoder&>(self).Eval(pins); };
  return true;
}

void TBTBCDDekoder::SimStart() {
  // All ten high is a state that Eval never produces; it lasts until the next calculation writes
  // every output.
  for (int i = 0; i < 10; ++i) SetOutputBool(i, true);
}

void TBTBCDDekoder::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, digital::ByLanguage("BCD-Dekoder", "BCD Decoder", "Décodeur BCD"), clBlack);
}
