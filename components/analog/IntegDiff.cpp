/*
 * Integrates or differentiates an input over real time, measured with the performance counter.
 * Both components share the sampling choice: either compute on every simulation step with the
 * measured time, or at a fixed interval T with the nominal time. Reference marks the instant from
 * which time is counted; run start and a low /RST set it afresh together with the stored state.
 * The differentiator also passes its input through a filter before taking differences. Both use
 * one dialog routine and one routine for the symbol text.
 */
#include "components/analog/IntegDiff.h"

#include <cfloat>

#include "components/analog/AnalogCommon.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBTIntegrierer);
KEL_REGISTER_CLASS(TBTDifferenzierer);

namespace {

void SymbolText(Canvas& c, const TIOBauteil& b, int dx, int dy, int height, const char* text) {
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(height);
  c.Font.SetStyle(0);
  c.Font.SetOrientation(0);
  c.Font.SetColor(analog::Colour(b));
  // The clear brush draws the letters without a filled background; it is set back to solid for
  // whatever is drawn next.
  c.Brush.SetStyle(bsClear);
  c.TextOut(analog::Mx(b) + dx, analog::My(b) + dy, text);
  c.Brush.SetStyle(bsSolid);
}

// Rows are added, the dialog runs, and then each section is applied, whatever ShowModal returned.
// A null f leaves out the filter rows. The section objects have to outlive ShowModal because Apply
// is called on them afterwards.
int Dialog(TIOBauteil& b, analog::TSampling& sampling, TFilter* f) {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(b.GetLabel());
  dlg.SetHelpContext(b.HelpContext);
  sampling.AddRow(dlg.Rows());
  TFilterSection filter;
  if (f) filter.Add(dlg.Rows(), *f);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), b);
  int result = dlg.ShowModal();
  sampling.Apply();
  if (f) filter.Apply(*f);
  options.Apply(b);
  return result;
}

}  // namespace

// --- integrator ---

TBTIntegrierer::TBTIntegrierer() {
  SetInputCount(2);
  SetOutputCount(1);
  Prefix = "INT";
  HasOptions = true;
  HelpContext = 18485;
}
std::string TBTIntegrierer::BiboName() const { return digital::ByLanguage("Integrierer", "Integral", "Intégrale"); }
void TBTIntegrierer::NameInputs() { digital::NamePins(Inputs(), {"E", "/RST"}); }
void TBTIntegrierer::NameOutputs() { digital::NamePins(Outputs(), {"A"}); }

void TBTIntegrierer::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  Sampling.Write(w);
}
void TBTIntegrierer::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 2, 1);
  Sampling.Read(r, fileVersion);
}
// The integrator has no filter, hence the null pointer.
int TBTIntegrierer::Eigenschaften() { return Dialog(*this, Sampling, nullptr); }

void TBTIntegrierer::SimStart() {
  Reference = PerformanceCounter();
  A = 0;
  SetOutputValue(0, 0);
}

// At an interval each computation adds E x T and the computations keep a fixed rate: after a
// pause several steps in a row compute until the reference has caught up. The sum stops at the
// largest finite value rather than running into infinity.
void TBTIntegrierer::Calculate() {
  std::int64_t now = PerformanceCounter();
  // The reset is active low. Moving Reference along while it lasts keeps the time spent in reset
  // out of the first sum after release.
  if (!GetInputBool(1)) {
    A = 0;
    SetOutputValue(0, 0);
    Reference = now;
    return;
  }
  Value e = GetInputValue(0);
  if (!Sampling.EveryStep()) {
    if (!analog::Due(Reference, now, Sampling.T)) return;
    A = analog::Clamp(A + e * static_cast<Value>(Sampling.T), LDBL_MAX);
    // Advances by T instead of jumping to now, so lateness does not add up: with T = 0.1, a step
    // at 0.13 still leaves the next one due at 0.2.
    Reference += analog::CounterTicks(Sampling.T);
  } else {
    // The present input counts for the whole time since the last step: E = 2 over 0.05 s adds 0.1.
    A = analog::Clamp(A + e * analog::Seconds(Reference, now), LDBL_MAX);
    Reference = now;
  }
  SetOutputValue(0, A);
}

void TBTIntegrierer::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteFloat(digital::ValueSection(section, *this), "Value", static_cast<double>(A));
}
void TBTIntegrierer::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  // A missing entry gives 0. Restoring A as well as the output lets the next computation go on
  // from the loaded sum; a later SimStart would clear both.
  A = ini.ReadFloat(digital::ValueSection(section, *this), "Value", 0);
  SetOutputValue(0, A);
}

void TBTIntegrierer::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  SymbolText(c, *this, -34, -50, 50, "d(+)");
}

// --- differentiator ---

TBTDifferenzierer::TBTDifferenzierer() {
  SetInputCount(2);
  SetOutputCount(1);
  Prefix = "DIF";
  HasOptions = true;
  HelpContext = 18490;
}
std::string TBTDifferenzierer::BiboName() const {
  return digital::ByLanguage("Differenzierer", "Differential", "Différentiel");
}
void TBTDifferenzierer::NameInputs() { digital::NamePins(Inputs(), {"X", "/RST"}); }
void TBTDifferenzierer::NameOutputs() { digital::NamePins(Outputs(), {"Y"}); }

// The filter record is always written; records before version 40 end without it.
void TBTDifferenzierer::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  Sampling.Write(w);
  Filter.writeToStream(w);
}
void TBTDifferenzierer::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 2, 1);
  Sampling.Read(r, fileVersion);
  // Older records leave the filter with the settings it already has.
  if (fileVersion >= 40) Filter.readFromStream(r);
}
int TBTDifferenzierer::Eigenschaften() { return Dialog(*this, Sampling, &Filter); }

void TBTDifferenzierer::SimStart() {
  Reference = PerformanceCounter();
  // Count is the number of the next computation, so the first falls due one T after Reference. It
  // takes its difference from 0.
  Count = 1;
  PrevInput = 0;
  SetOutputValue(0, 0);
  Filter.Reset();
}

// At an interval the n-th computation falls due n intervals after the reference and divides
// by the nominal T. On every step it divides by the measured time; two steps within one
// counter tick leave the computation to the next step.
void TBTDifferenzierer::Calculate() {
  if (!GetInputBool(1)) {
    // Each step with /RST low restarts timing, previous value and filter, so differentiation
    // begins anew on release.
    SimStart();
    return;
  }
  Value x = GetInputValue(0);
  std::int64_t now = PerformanceCounter();
  long double dt = analog::Seconds(Reference, now);
  // The filter is fed on each step outside reset, even when no quotient is due, so it follows the
  // input between the intervals.
  Value xf = Filter.Calc(x);
  if (!Sampling.EveryStep()) {
    if (!analog::Due(Reference, now, static_cast<long double>(Sampling.T) * Count)) return;
    SetOutputValue(0, (xf - PrevInput) / static_cast<Value>(Sampling.T));
    PrevInput = xf;
    // Moves the reference forward by kRebase intervals and restarts the count at 0. The next due
    // time, Reference plus Count times T, stays the same, so the rate shows no jump while Count
    // remains bounded.
    if (++Count >= kRebase) {
      Reference += analog::CounterTicks(static_cast<long double>(Sampling.T) * kRebase);
      Count = 0;
    }
    return;
  }
  // Without elapsed time there is nothing to divide by. PrevInput and Reference stay untouched, so
  // the next quotient spans the whole change and the whole time.
  if (!(dt > 0)) return;
  SetOutputValue(0, (xf - PrevInput) / dt);
  PrevInput = xf;
  Reference = now;
}

void TBTDifferenzierer::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  SymbolText(c, *this, -40, -50, 44, "dx/dt");
}
