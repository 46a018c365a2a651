/*
 * A square-wave generator timed by the performance counter instead of ticks. SimStart sets
 * Reference as the zero of a time grid, and Calculate flips Level each time the K-th half period
 * since then is over. The frequency in whole hertz comes from the options dialog or the record.
 */
#include <cmath>

#include "components/digital/Clocks.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Clock.h"

KEL_REGISTER_CLASS(TBTHiTakt);

TBTHiTakt::TBTHiTakt() {
  SetOutputCount(1);
  Prefix = "G";
  HasOptions = true;
  Ticked = true;  // asked for, though the tick has nothing to do
  HelpContext = 18275;
}

std::string TBTHiTakt::BiboName() const {
  return digital::ByLanguage("Taktgenerator\r1Hz...1kHz", "Pulse generator\r1Hz...1kHz", "Impulsion\r1Hz...1kHz");
}

void TBTHiTakt::NameOutputs() { digital::NamePins(Outputs(), {""}); }

void TBTHiTakt::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.Integer(Frequency);
}

void TBTHiTakt::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 0, 1);
  Frequency = r.Integer();
}

void TBTHiTakt::SimStart() {
  Reference = PerformanceCounter();
  Level = false;
  SetOutputBool(0, false);
  K = 1;
}

void TBTHiTakt::Calculate() {
  if (Frequency < 1) return;  // no such setting in the dialog; a damaged record stands still
  const long double freq = PerformanceFrequency();
  const long double halfPeriod = 1.0L / (2.0L * Frequency);
  long double elapsed = static_cast<long double>(PerformanceCounter() - Reference) / freq;
  // Toggle K is due K half periods after Reference: at 50 Hz a half period is 10 ms, so the third
  // comes at 30 ms. Measuring from a fixed point keeps late steps from adding up. A call makes at
  // most one toggle, so a backlog is worked off one per step.
  if (K * halfPeriod > elapsed) return;
  Level = !Level;
  SetOutputBool(0, Level);
  ++K;
  // K reaches 1000 after 999 toggles. With Reference moved on by 999 half periods, the next
  // toggle, formerly number 1000, becomes number 1 and falls at the same time.
  if (K >= 1000) {
    // Moving the reference by whole half periods keeps every toggle on the grid of the start
    // while the numbers stay small.
    Reference += static_cast<std::int64_t>(std::nearbyint(999.0L * halfPeriod * freq));
    K = 1;
  }
}

int TBTHiTakt::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  dlg.Rows().AddSpinProp(Translate("Frequenz") + " [Hz]", Frequency, 64, 1000, 1);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), *this);
  int result = dlg.ShowModal();
  options.Apply(*this);
  return result;
}

std::string TBTHiTakt::GetHinweistext() const {
  return TGrundBT::GetHinweistext() + "\rf = " + std::to_string(Frequency) + " Hz";
}

void TBTHiTakt::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::PaintSquareWave(c, *this);
}
