#include "components/analog/TransferElements.h"

#include <cfloat>

#include "components/analog/AnalogCommon.h"
#include "components/analog/Controllers.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBTPT1);
KEL_REGISTER_CLASS(TBTPT2);
KEL_REGISTER_CLASS(TBTDT1);

namespace {
// Unstable settings let a state grow without bound; it stops at the largest finite value so
// that the products of the next steps stay numbers.
Value Saturate(Value v) {
  if (v > LDBL_MAX) return LDBL_MAX;
  if (v < -LDBL_MAX) return -LDBL_MAX;
  return v;
}
}  // namespace

// --- shared part ---

// The pins are made by each class's own constructor: their names come from its NameInputs,
// which a base constructor cannot reach yet.
TBTTransferBase::TBTTransferBase(const char* prefix, int help) {
  Prefix = prefix;
  HasOptions = true;
  HelpContext = help;
}

void TBTTransferBase::NameOutputs() { digital::NamePins(Outputs(), {"Y"}); }

void TBTTransferBase::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  Sampling.Write(w);
}

void TBTTransferBase::readFromStream(TReader& r, int fileVersion) {
  int inputs = InputCount();
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, inputs, 1);
  Sampling.Read(r, fileVersion);
}

int TBTTransferBase::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  Sampling.AddRow(dlg.Rows());
  TFilterSection filter;
  if (dialogFilter_) filter.Add(dlg.Rows(), *dialogFilter_);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), *this);
  int result = dlg.ShowModal();
  Sampling.Apply();
  if (dialogFilter_) filter.Apply(*dialogFilter_);
  options.Apply(*this);
  return result;
}

// --- PT1 ---

TBTPT1::TBTPT1() : TBTTransferBase("PT1-", 18838) {
  SetInputCount(4);
  SetOutputCount(1);
}
std::string TBTPT1::BiboName() const { return "PT1"; }
void TBTPT1::NameInputs() { digital::NamePins(Inputs(), {"X", "P", "1/T1", "/RST"}); }

void TBTPT1::SimStart() {
  Reference = PerformanceCounter();
  Z = 0;
  SetOutputValue(0, 0);
}

// At an interval the nominal T is the step width, and the computations keep a fixed rate (a
// pause is caught up step by step); on every step the measured time is.
void TBTPT1::Calculate() {
  std::int64_t now = PerformanceCounter();
  if (!GetInputBool(3)) {
    Z = 0;
    SetOutputValue(0, 0);
    Reference = now;
    return;
  }
  Value x = GetInputValue(0), p = GetInputValue(1), w = GetInputValue(2);
  if (!Sampling.EveryStep()) {
    if (!analog::Due(Reference, now, Sampling.T)) return;
    Z = Saturate(Z + Sampling.T * (x - Z) * w);
    SetOutputValue(0, p * Z);
    Reference += analog::CounterTicks(Sampling.T);
    return;
  }
  Z = analog::Clamp(Z + analog::Seconds(Reference, now) * (x - Z) * w, 1e12L);
  SetOutputValue(0, p * Z);
  Reference = now;
}

void TBTPT1::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteFloat(digital::ValueSection(section, *this), "Value", static_cast<double>(Z));
}
// The gain applies again at the next computation.
void TBTPT1::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  Z = ini.ReadFloat(digital::ValueSection(section, *this), "Value", 0);
  SetOutputValue(0, Z);
}

void TBTPT1::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  analog::PaintCharacteristic(c, *this, {{-38, 23}, {-36, -6}, {-32, -21}, {-24, -28}, {-8, -32}, {14, -34}, {38, -34}});
}

// --- PT2 ---

TBTPT2::TBTPT2() : TBTTransferBase("PT2-", 18841) {
  SetInputCount(5);
  SetOutputCount(1);
}
std::string TBTPT2::BiboName() const { return "PT2"; }
void TBTPT2::NameInputs() { digital::NamePins(Inputs(), {"X", "P", "1/T", "D", "/RST"}); }

void TBTPT2::SimStart() {
  Reference = PerformanceCounter();
  V = Y = 0;
  SetOutputValue(0, 0);
}

void TBTPT2::Calculate() {
  std::int64_t now = PerformanceCounter();
  if (!GetInputBool(4)) {
    V = Y = 0;
    SetOutputValue(0, 0);
    Reference = now;
    return;
  }
  Value x = GetInputValue(0), p = GetInputValue(1), w = GetInputValue(2), d = GetInputValue(3);
  if (!Sampling.EveryStep()) {
    if (!analog::Due(Reference, now, Sampling.T)) return;
    Value h = Sampling.T;
    V = analog::Clamp(V + w * h * (p * x - Y - 2 * d * V), 1e20L);
    Y = analog::Clamp(Y + w * h * V, 1e20L);
    SetOutputValue(0, Y);
    Reference += analog::CounterTicks(Sampling.T);
    return;
  }
  Value h = analog::Seconds(Reference, now);
  V = Saturate(V + w * h * (p * x - Y - 2 * d * V));
  Y = Saturate(Y + w * h * V);
  SetOutputValue(0, Y);
  Reference = now;
}

void TBTPT2::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  std::string s = digital::ValueSection(section, *this);
  ini.WriteFloat(s, "Value1", static_cast<double>(V));
  ini.WriteFloat(s, "Value2", static_cast<double>(Y));
}
void TBTPT2::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  std::string s = digital::ValueSection(section, *this);
  V = ini.ReadFloat(s, "Value1", 0);
  Y = ini.ReadFloat(s, "Value2", 0);
  SetOutputValue(0, Y);
}

void TBTPT2::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  analog::PaintCharacteristic(c, *this,
                              {{-38, 24}, {-31, -24}, {-27, -33}, {-25, -35}, {-23, -36}, {-20, -35}, {-15, -25},
                               {-13, -23}, {-10, -22}, {-4, -28}, {-1, -30}, {0, -30}, {3, -28}, {6, -25}, {8, -24},
                               {12, -26}, {38, -26}});
}

// --- DT1 ---

TBTDT1::TBTDT1() : TBTTransferBase("DT1-", 18842) {
  SetInputCount(3);
  SetOutputCount(1);
  dialogFilter_ = &Filter;
}
std::string TBTDT1::BiboName() const { return "DT1"; }
void TBTDT1::NameInputs() { digital::NamePins(Inputs(), {"X", "KD", "T1"}); }

// The previous filtered input carries over from the last run.
void TBTDT1::SimStart() {
  Reference = PerformanceCounter();
  Y = 0;
  SetOutputValue(0, 0);
  Filter.Reset();
}

// The implicit first-order step of T1 y' + y = KD x'. A divisor T1 + dt of 0 (T1 = 0 and two
// steps within one counter tick) leaves the computation to the next step.
void TBTDT1::Calculate() {
  std::int64_t now = PerformanceCounter();
  long double dt = analog::Seconds(Reference, now);
  Value x = GetInputValue(0), kd = GetInputValue(1), t1 = GetInputValue(2);
  Value xf = Filter.Calc(x);
  if (!Sampling.EveryStep() && !analog::Due(Reference, now, Sampling.T)) return;
  Value divisor = t1 + dt;
  if (divisor == 0) return;
  Y = Saturate((Y * t1 + (xf - PrevInput) * kd) / divisor);
  SetOutputValue(0, Y);
  PrevInput = xf;
  Reference = now;
}

void TBTDT1::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteFloat(digital::ValueSection(section, *this), "Value", static_cast<double>(Y));
}
void TBTDT1::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  Y = ini.ReadFloat(digital::ValueSection(section, *this), "Value", 0);
  SetOutputValue(0, Y);
}

void TBTDT1::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  analog::PaintCharacteristic(c, *this, {{-38, -26}, {-17, -1}, {-7, 9}, {6, 16}, {19, 20}, {38, 21}});
}
