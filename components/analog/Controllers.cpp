#include "components/analog/Controllers.h"

#include <span>
#include <vector>

#include "components/analog/AnalogCommon.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBT_P_Regler);
KEL_REGISTER_CLASS(TBT_PI_Regler);
KEL_REGISTER_CLASS(TBT_PD_Regler);
KEL_REGISTER_CLASS(TBT_PID_Regler);

namespace analog {

void PaintCharacteristic(Canvas& c, const TIOBauteil& b, std::initializer_list<TPoint> offsets) {
  int mx = Mx(b), my = My(b);
  std::vector<TPoint> pts;
  for (const TPoint& p : offsets) pts.push_back({mx + p.X, my + p.Y});
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(2);
  c.Brush.SetStyle(bsClear);
  c.Pen.SetColor(255);
  c.Polyline(std::span<const TPoint>(pts.data(), pts.size()));
  c.Pen.SetColor(0);
  c.Rectangle(mx - 40, my - 54, mx + 40, my + 26);
  c.Brush.SetStyle(bsSolid);
}

}  // namespace analog

using analog::PaintCharacteristic;

// --- P controller ---

TBT_P_Regler::TBT_P_Regler() {
  SetInputCount(3);
  SetOutputCount(1);
  Prefix = "P-";
  HelpContext = 18844;
}
std::string TBT_P_Regler::BiboName() const {
  return digital::ByLanguage("P-Regler", "P controller", "Contrôleur-P");
}
void TBT_P_Regler::NameInputs() { digital::NamePins(Inputs(), {"X+", "X-", "KP"}); }
void TBT_P_Regler::NameOutputs() { digital::NamePins(Outputs(), {"Y"}); }
void TBT_P_Regler::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 3, 1);
}
void TBT_P_Regler::Calculate() {
  Value xp = GetInputValue(0), xm = GetInputValue(1), kp = GetInputValue(2);
  SetOutputValue(0, kp * (xp - xm));
}
void TBT_P_Regler::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  PaintCharacteristic(c, *this, {{-39, -34}, {39, -34}});
}

// --- shared part of PI, PD and PID ---

// The pins are made by each class's own constructor: their names come from its NameInputs,
// which a base constructor cannot reach yet.
TBTReglerBase::TBTReglerBase(bool integral, bool derivative, const char* prefix, int help)
    : integral_(integral), derivative_(derivative) {
  Prefix = prefix;
  HasOptions = true;
  HelpContext = help;
}

void TBTReglerBase::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  if (integral_ && derivative_)
    PaintCharacteristic(c, *this, {{-36, -52}, {-36, -14}, {38, -44}});
  else if (integral_)
    PaintCharacteristic(c, *this, {{-36, 24}, {-36, -14}, {38, -44}});
  else
    PaintCharacteristic(c, *this, {{-36, -52}, {-36, 6}, {38, 6}});
}

void TBTReglerBase::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  Sampling.Write(w);
  w.Float(Lower);
  w.Float(Upper);
  if (integral_) w.Float(Init);
  if (derivative_) Filter.writeToStream(w);
}

void TBTReglerBase::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, integral_ && derivative_ ? 6 : integral_ ? 5 : 4, 1);
  Sampling.ReadAsStored(r);  // no field of theirs depends on the file version
  Lower = r.Float();
  Upper = r.Float();
  if (integral_) Init = r.Float();
  if (derivative_) Filter.readFromStream(r);
}

// Every value comes back from its row whatever the result: Cancel leaves the rows as shown, so
// only the rounding of a shown number to 8 digits can change one.
int TBTReglerBase::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  TPropRows& rows = dlg.Rows();
  Sampling.AddRow(rows);
  rows.AddCaptionProp(Translate("Ausgang"));
  std::string lower = ValueToStr(Lower), upper = ValueToStr(Upper), init = ValueToStr(Init);
  rows.AddRangeProp(Translate("Grenze") + " [min/max]", lower, 0, upper);
  if (integral_) {
    rows.AddCaptionProp("Integration");
    rows.AddEditProp("Init", init, 64, 0);
  }
  TFilterSection filter;
  if (derivative_) filter.Add(rows, Filter);
  digital::TOptionenSection options;
  options.Add(rows, *this);
  int result = dlg.ShowModal();
  if (derivative_) filter.Apply(Filter);
  Lower = StrToValue(lower);
  Upper = StrToValue(upper);
  if (integral_) Init = StrToValue(init);
  Sampling.Apply();
  options.Apply(*this);
  return result;
}

void TBTReglerBase::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  if (integral_) ini.WriteFloat(digital::ValueSection(section, *this), "Value", static_cast<double>(Integral));
}

void TBTReglerBase::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  if (integral_) Integral = ini.ReadFloat(digital::ValueSection(section, *this), "Value", 0);
}

// --- PI controller ---

TBT_PI_Regler::TBT_PI_Regler() : TBTReglerBase(true, false, "PI-", 18847) {
  SetInputCount(5);
  SetOutputCount(1);
}
std::string TBT_PI_Regler::BiboName() const {
  return digital::ByLanguage("PI-Regler", "PI controller", "Contrôleur-PI");
}
void TBT_PI_Regler::NameInputs() { digital::NamePins(Inputs(), {"X+", "X-", "KP", "KI", "/RST"}); }
void TBT_PI_Regler::NameOutputs() { digital::NamePins(Outputs(), {"Y"}); }

void TBT_PI_Regler::SimStart() {
  Reference = lastComputation_ = PerformanceCounter();
  Integral = Init;
}

// The computations keep a fixed rate: the k-th falls due k intervals after the start or the
// last reset, and a late step does not shift the later ones, so after a pause several steps in
// a row compute until the rate has caught up. The integral grows by the time since the
// previous computation: measured from the fixed-rate reference, the catching-up steps would
// count the pause again and again.
void TBT_PI_Regler::Calculate() {
  std::int64_t now = PerformanceCounter();
  if (!GetInputBool(4)) {
    Integral = Init;
    Reference = lastComputation_ = now;
  }
  Value xp = GetInputValue(0), xm = GetInputValue(1), kp = GetInputValue(2), ki = GetInputValue(3);
  if (!Sampling.EveryStep() && !analog::Due(Reference, now, Sampling.T)) return;
  Value e = xp - xm;
  Integral = Limit(Integral + e * ki * analog::Seconds(lastComputation_, now));
  SetOutputValue(0, Limit(e * kp + Integral));
  if (Sampling.EveryStep())
    Reference = now;
  else
    Reference += analog::CounterTicks(Sampling.T);
  lastComputation_ = now;
}

// --- PD controller ---

TBT_PD_Regler::TBT_PD_Regler() : TBTReglerBase(false, true, "PD-", 18850) {
  SetInputCount(4);
  SetOutputCount(1);
}
std::string TBT_PD_Regler::BiboName() const {
  return digital::ByLanguage("PD-Regler", "PD controller", "Contrôleur-PD");
}
void TBT_PD_Regler::NameInputs() { digital::NamePins(Inputs(), {"X+", "X-", "KP", "KD"}); }
void TBT_PD_Regler::NameOutputs() { digital::NamePins(Outputs(), {"Y"}); }

// The previous filtered error carries over from the last run.
void TBT_PD_Regler::SimStart() {
  Reference = PerformanceCounter();
  Filter.Reset();
}

// The filter runs on every step, due or not. Two computations within one counter tick would
// divide by zero: the later one waits for the next step.
void TBT_PD_Regler::Calculate() {
  std::int64_t now = PerformanceCounter();
  long double dt = analog::Seconds(Reference, now);
  Value xp = GetInputValue(0), xm = GetInputValue(1), kp = GetInputValue(2), kd = GetInputValue(3);
  Value e = xp - xm;
  Value ef = Filter.Calc(e);
  if (!(dt > 0) || (!Sampling.EveryStep() && !analog::Due(Reference, now, Sampling.T))) return;
  SetOutputValue(0, Limit(kp * e + (ef - PrevError) * kd / dt));
  PrevError = ef;
  Reference = now;
}

// --- PID controller ---

TBT_PID_Regler::TBT_PID_Regler() : TBTReglerBase(true, true, "PID-", 18853) {
  SetInputCount(6);
  SetOutputCount(1);
}
std::string TBT_PID_Regler::BiboName() const {
  return digital::ByLanguage("PID-Regler", "PID controller", "Contrôleur-PID");
}
void TBT_PID_Regler::NameInputs() { digital::NamePins(Inputs(), {"X+", "X-", "KP", "KI", "KD", "/RST"}); }
void TBT_PID_Regler::NameOutputs() { digital::NamePins(Outputs(), {"Y"}); }

void TBT_PID_Regler::SimStart() {
  Integral = Init;
  Reference = PerformanceCounter();
  Filter.Reset();
}

// "/RST" low sets the integral back at the start of the step and nothing else; the
// computation of the step goes on from there. The integral grows by the measured time since
// the previous computation.
void TBT_PID_Regler::Calculate() {
  if (!GetInputBool(5)) Integral = Init;
  std::int64_t now = PerformanceCounter();
  Value xp = GetInputValue(0), xm = GetInputValue(1), kp = GetInputValue(2), ki = GetInputValue(3),
        kd = GetInputValue(4);
  Value e = xp - xm;
  Value ef = Filter.Calc(e);
  long double dt = analog::Seconds(Reference, now);
  if (!(dt > 0) || (!Sampling.EveryStep() && !analog::Due(Reference, now, Sampling.T))) return;
  Integral = Limit(Integral + ki * e * dt);
  SetOutputValue(0, Limit(kp * e + Integral + (ef - PrevError) * kd / dt));
  PrevError = ef;
  Reference = now;
}
