/*
 * Turns a 4-bit code into the seven segment outputs. Calculate and the step kernel share the
 * template Eval, which reads the code, looks up the pattern and writes the outputs only when the
 * code differs from LastCode. SimStart has to reset LastCode, since it writes the outputs without
 * going through Eval.
 */
#include <typeinfo>

#include "components/digital/Decoders.h"
#include "components/digital/DigitalCommon.h"
#include "core/StepPlan.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTSeg7Decoder);

TBTSeg7Decoder::TBTSeg7Decoder() {
  SetInputCount(4);
  SetOutputCount(7);
  Prefix = "7SDEC";
  HelpContext = 18355;
}

std::string TBTSeg7Decoder::BiboName() const {
  return digital::ByLanguage("7-Segment-\rDekoder", "7-Segment\rDecoder", "Décodeur\r7 segments");
}

void TBTSeg7Decoder::NameInputs() { digital::NamePins(Inputs(), {"S0", "S1", "S2", "S3"}); }
void TBTSeg7Decoder::NameOutputs() { digital::NamePins(Outputs(), {"g", "f", "e", "d", "c", "b", "a"}); }

void TBTSeg7Decoder::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 4, 7);
}

// The outputs run opposite to the parameters: a is output 6 and g is output 0, as in NameOutputs.
void TBTSeg7Decoder::SetSegments(bool a, bool b, bool c, bool d, bool e, bool f, bool g) {
  SetOutputBool(6, a);
  SetOutputBool(5, b);
  SetOutputBool(4, c);
  SetOutputBool(3, d);
  SetOutputBool(2, e);
  SetOutputBool(1, f);
  SetOutputBool(0, g);
}

template <class P>
void TBTSeg7Decoder::Eval(const P& p) {
  int code = 0;
  // S0 is the lowest bit: with S0 and S2 high the code is 1 + 4 = 5.
  for (int i = 0; i < 4; ++i)
    if (p.GetInputBool(i)) code |= 1 << i;
  // The outputs still hold the pattern of this code, so there is nothing to write.
  if (code == LastCode) return;
  // Bits a (bit 6) .. g (bit 0) of the lit segments.
  static constexpr std::uint8_t kLit[10] = {0x7E, 0x30, 0x6D, 0x79, 0x33, 0x5B, 0x5F, 0x70, 0x7F, 0x7B};
  // Codes 10 to 15 lie past the end of the table and leave all segments dark.
  std::uint8_t lit = code < 10 ? kLit[code] : 0;
  auto on = [lit](int bit) { return (lit >> bit & 1) != 0; };
  for (int bit = 6; bit >= 0; --bit) p.SetOutputBool(bit, on(bit));  // a (output 6) first, g last
  LastCode = code;
}

void TBTSeg7Decoder::Calculate() { Eval(TCalcPins{*this}); }

bool TBTSeg7Decoder::StepKernel(TStepKernel& k) const {
  if (typeid(*this) != typeid(TBTSeg7Decoder)) return false;  // a subclass may calculate otherwise
  k.kind = TStepKernel::Call;
  k.hot = &LastCode;
  // The cast is sound because the type check above admits exactly this class.
  k.fn = [](TIOBauteil& self, const TPlanPins& pins) { static_cast<TBTSeg7Decoder&>(self).Eval(pins); };
  return true;
}

// Every segment lights until the first step writes the pattern.
void TBTSeg7Decoder::SimStart() {
  SetSegments(true, true, true, true, true, true, true);
  // No code from 0 to 15 equals -1, so the first Eval is sure to write.
  LastCode = -1;
}

void TBTSeg7Decoder::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  DrawSymbolText(c, digital::ByLanguage("Seg7-Dekoder", "Seg7-Decoder", "Décodeur 7 seg."), clBlack);
}
