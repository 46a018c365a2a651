/*
 * A slow square-wave generator that counts timer ticks: TimerTick flips Level after every N of
 * them. N is the one setting stored in the record, and the dialog offers it in steps of 100 ms.
 */
#include "components/digital/Clocks.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"

KEL_REGISTER_CLASS(TBTTaktgeber);

TBTTaktgeber::TBTTaktgeber() {
  SetOutputCount(1);
  Prefix = "G";
  HasOptions = true;
  Ticked = true;
  HelpContext = 18270;
}

std::string TBTTaktgeber::BiboName() const {
  return digital::ByLanguage("Taktgenerator\r0,1s...1000s", "Pulse generator\r0.1s...1000s", "Impulsion\r0,1s...1000s");
}

void TBTTaktgeber::NameOutputs() { digital::NamePins(Outputs(), {""}); }

void TBTTaktgeber::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.Integer(N);
}

void TBTTaktgeber::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 0, 1);
  N = r.Integer();
}

// Counting on to N (not just to equality) lets a lowered N end the half period at once.
void TBTTaktgeber::TimerTick() {
  // N is the length of half a wave: with N = 5 the fifth tick flips Level, and a full wave takes
  // 10 ticks. An N of 1 or less flips it on every tick.
  if (++TickCounter >= N) {
    Level = !Level;
    TickCounter = 0;
  }
}

int TBTTaktgeber::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  dlg.Rows().AddSpinProp(Translate("Intervall") + " [x100ms]", N, 64, 9999, 1);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), *this);
  int result = dlg.ShowModal();
  options.Apply(*this);
  return result;
}

std::string TBTTaktgeber::GetHinweistext() const {
  // Widened before the multiplication, so a large N read from a record cannot overflow an int.
  return TGrundBT::GetHinweistext() + "\rT = " + std::to_string(static_cast<long long>(N) * 100) + " ms";
}

void TBTTaktgeber::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::PaintSquareWave(c, *this);
}
