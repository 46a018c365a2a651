/*
 * Computes values by fixed rules for three board components: a constant, a polynomial with wired
 * coefficients, and a selectable math function. The constant reaches its output at run start,
 * while the other two read their inputs and write their outputs in Calculate. For the math
 * function, one stored index decides the pin counts, pin names, formula and displayed text, so the
 * tables and switches keyed by it have to agree. Each record starts with the base class part, and
 * the reader takes the fields in the order the writer put them.
 */
#include "components/analog/Functions.h"

#include <cmath>
#include <vector>

#include "components/analog/AnalogCommon.h"
#include "components/digital/DigitalCommon.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Ansi.h"

KEL_REGISTER_CLASS(TBTFest);
KEL_REGISTER_CLASS(TBTPolynom);
KEL_REGISTER_CLASS(TBTMath);

namespace {
const long double kPi = 3.141592653589793238462643383279502884L;
// False for infinities and for NaN, so one test catches overflow, poles and arguments outside a
// function's domain.
bool Finite(Value v) { return std::isfinite(v); }
}  // namespace

// --- fixed value ---

// The prefix follows the language active at creation; a stored one is kept as read.
TBTFest::TBTFest() {
  SetInputCount(0);
  SetOutputCount(1);
  Prefix = LanguageIndex == 1 ? "FV" : LanguageIndex == 2 ? "VF" : "FW";
  HasOptions = true;
  HelpContext = 18440;
}
std::string TBTFest::BiboName() const { return digital::ByLanguage("Festwert", "Fixed value", "Valeur fixe"); }
void TBTFest::NameOutputs() { digital::NamePins(Outputs(), {""}); }
// The value lies in the record as its 10 raw bytes, without a value tag.
void TBTFest::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.RawExtended(Wert);
}
void TBTFest::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // The pin counts arrive with the base record, so they are checked before the value that follows
  // is read.
  digital::CheckPinCounts(*this, 0, 1);
  Wert = r.RawExtended();
}
// The dialog edits Wert itself, but the output is written in SimStart, so a change made during a
// run shows at the pin from the next start.
int TBTFest::Eigenschaften() { return analog::EditValueDialog(*this, Translate("Wert"), Wert); }
std::string TBTFest::GetHinweistext() const { return analog::ValueHint(*this, Wert); }
void TBTFest::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  analog::CentredText(c, *this, analog::Mx(*this), analog::My(*this) - 32, 30, analog::Short(Wert));
}

// --- polynomial ---

TBTPolynom::TBTPolynom() {
  // Three inputs are X, C0 and C1, which makes a new component a polynomial of degree 1.
  SetInputCount(3);
  SetOutputCount(1);
  Prefix = "Poly";
  HasOptions = true;
  HelpContext = 18496;
}
std::string TBTPolynom::BiboName() const { return digital::ByLanguage("Polynom", "Polynomial", "Polynomial"); }
void TBTPolynom::NameInputs() {
  // Input 0 is X and input i carries the coefficient of x^(i-1), so input 3 is named C2. Calculate
  // relies on the same offset.
  for (int i = 0; i < InputCount(); ++i) Input(i).SetName(i == 0 ? std::string("X") : "C" + std::to_string(i - 1));
}
void TBTPolynom::NameOutputs() { digital::NamePins(Outputs(), {"Y"}); }
void TBTPolynom::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // A record with X alone is accepted: the sum in Calculate is then empty and Y is 0.
  if (InputCount() < 1 || OutputCount() != 1) throw StreamError(StreamError::InvalidValue);
}
int TBTPolynom::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(BiboName());
  dlg.SetHelpContext(HelpContext);
  std::int32_t n = InputCount() - 2;
  dlg.Rows().AddSpinProp("n-Polynom", n, 80, 15, 0);
  int result = dlg.ShowModal();
  // The clamp also covers a component loaded with X alone, which enters the dialog with n = -1 and
  // leaves it with at least C0.
  if (n < 0) n = 0;
  if (n > 15) n = 15;
  SetInputCount(n + 2);
  return result;
}
// Any floating-point error of the step (an overflow, or infinity times 0) gives 1e99.
void TBTPolynom::Calculate() {
  Value x = GetInputValue(0), s = 0;
  for (int i = 1, n = InputCount(); i < n; ++i) {
    // With X = 2 and coefficients 1, 3 and 0.5, the powers are 1, 2 and 4 and the sum runs 1, 7,
    // 9.
    Value p = i == 1 ? 1.0L : std::pow(x, static_cast<Value>(i - 1));
    s += p * GetInputValue(i);
    // Tested after each term, since a sum that is once infinite or NaN cannot become finite again
    // through later terms.
    if (!Finite(s)) {
      SetOutputValue(0, 1e99L);
      return;
    }
  }
  SetOutputValue(0, s);
}
void TBTPolynom::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  analog::CentredText(c, *this, analog::Mx(*this), analog::My(*this) - 30, 30, "Poly");
}

// --- math function ---

namespace {
// The position in this table is the function number that is saved in files and used by InputsOf,
// OutputsOf, the naming methods and Calculate. Reordering entries would change the meaning of
// stored components; a new entry needs its case in those switches and a larger kFunctionCount.
const char* const kFunctions[TBTMath::kFunctionCount] = {
    "sin",    "cos",   "tan",  "cotan", "pi",   "2*pi", "pi/2", "deg",  "rad",     "arcsin", "arccos",  "arctan",
    "sinh",   "cosh",  "tanh", "arcsinh", "arccosh", "arctanh", "ln", "lg10", "lg2",  "exp",    "exp10",   "exp2",
    "x^y",    "e",     "1/x",  "rt2",   "rt",   "abs",  "int",  "frac", "pol",     "cart",   "comp",    "signum"};

// The constants take no input; the powers and roots with a free exponent, both coordinate
// conversions and the comparison take two.
int InputsOf(int f) {
  switch (f) {
    case 4: case 5: case 6: case 25: return 0;
    case 24: case 28: case 32: case 33: case 34: return 2;
    default: return 1;
  }
}
int OutputsOf(int f) { return f == 32 || f == 33 || f == 34 ? 2 : 1; }

// The angle of (x, y), 0 <= w < 2 pi.
Value PolarAngle(Value x, Value y) {
  // Handled apart because y / x would divide by zero; the origin gets angle 0.
  if (x == 0) return y > 0 ? kPi / 2 : y < 0 ? 3 * kPi / 2 : 0;
  Value w = std::atan(y / x);
  if (x > 0) return y < 0 ? w + 2 * kPi : w;
  // The arctangent cannot tell opposite quadrants apart, so the left half plane is turned by pi:
  // (-1, -1) gives pi/4 + pi = 5 pi/4.
  return w + kPi;
}
}  // namespace

TBTMath::TBTMath() {
  Prefix = "MATH";
  HasOptions = true;
  HelpContext = 18495;
  SetFunction(0);
}

std::string TBTMath::FunctionName(int index) {
  return index >= 0 && index < kFunctionCount ? kFunctions[index] : std::string();
}

void TBTMath::SetFunction(int index) {
  // The index is narrowed to a byte unchecked, so callers pass a valid one. It is stored first
  // because the naming calls below read it, and the pins are counted before they are named.
  function_ = static_cast<std::uint8_t>(index);
  SetInputCount(InputsOf(index));
  SetOutputCount(OutputsOf(index));
  NameInputs();
  NameOutputs();
}

void TBTMath::NameInputs() {
  if (function_ == 33)
    digital::NamePins(Inputs(), {"r", "w"});
  else
    digital::NamePins(Inputs(), {"x", "y"});
}

// On the functions with two outputs, output 1 carries the radius, x or the larger value, and
// output 0 the angle, y or the smaller one. Calculate writes them in this assignment.
void TBTMath::NameOutputs() {
  switch (function_) {
    case 32: digital::NamePins(Outputs(), {"w", "r"}); break;
    case 33: digital::NamePins(Outputs(), {"y", "x"}); break;
    case 34: digital::NamePins(Outputs(), {"L", "H"}); break;
    default: digital::NamePins(Outputs(), {"y"}); break;
  }
}

void TBTMath::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.Integer(function_);
}

// The pin counts come from the component record; they must be those of the stored function,
// or the step would read pins the component does not have. An index without a function keeps
// whatever pins were stored and computes nothing.
void TBTMath::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  std::int32_t f = r.Integer();
  // The limit is what function_ can hold, not the table size: 40 is kept as an index without a
  // function, 256 is refused.
  if (f < 0 || f > 255) throw StreamError(StreamError::InvalidValue);
  if (f < kFunctionCount && (InputCount() != InputsOf(f) || OutputCount() != OutputsOf(f)))
    throw StreamError(StreamError::InvalidValue);
  function_ = static_cast<std::uint8_t>(f);
  NameInputs();
  NameOutputs();
}

int TBTMath::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(BiboName());
  dlg.SetHelpContext(HelpContext);
  std::vector<std::string> items(kFunctions, kFunctions + kFunctionCount);
  // The dialog works on a copy, so the component keeps its function and pins unless a valid choice
  // comes back.
  std::int32_t index = function_;
  dlg.Rows().AddComboProp(Translate("Funktion"), index, 80, items);
  int result = dlg.ShowModal();
  // A list with nothing selected answers -1, which is no function.
  if (index >= 0 && index < kFunctionCount && (index != function_ || InputCount() != InputsOf(index) ||
                                               OutputCount() != OutputsOf(index)))
    SetFunction(index);
  NameInputs();
  NameOutputs();
  return result;
}

std::string TBTMath::GetHinweistext() const { return TGrundBT::GetHinweistext() + "\r" + FunctionName(function_); }

// A floating-point error (a result that is not a finite number) ends the step: the outputs not
// yet written keep their previous values.
void TBTMath::Calculate() {
  if (function_ >= kFunctionCount) return;
  // Pins the function does not have are not read; 0 stands in for them.
  Value x = InputCount() > 0 ? GetInputValue(0) : 0, y = InputCount() > 1 ? GetInputValue(1) : 0;
  Value v = 0;
  auto put = [this](int out, Value r) {
    if (!Finite(r)) return false;
    SetOutputValue(out, r);
    return true;
  };
  switch (function_) {
    case 0: v = std::sin(x); break;
    case 1: v = std::cos(x); break;
    case 2: v = std::tan(x); break;
    // At x = 0 this is a division by zero, whose infinite result put rejects.
    case 3: v = 1.0L / std::tan(x); break;
    case 4: v = kPi; break;
    case 5: v = 2 * kPi; break;
    case 6: v = kPi / 2; break;
    case 7: v = x * 57.29577951308232L; break;
    case 8: v = x * 0.017453292519943295L; break;
    case 9: v = std::asin(x); break;
    case 10: v = std::acos(x); break;
    case 11: v = std::atan(x); break;
    case 12: v = std::sinh(x); break;
    case 13: v = std::cosh(x); break;
    case 14: v = std::tanh(x); break;
    case 15: v = std::asinh(x); break;
    case 16: v = std::acosh(x); break;
    case 17: v = std::atanh(x); break;
    case 18: v = std::log(x); break;
    case 19: v = std::log10(x); break;
    case 20: v = std::log2(x); break;
    case 21: v = std::exp(x); break;
    case 22: v = std::pow(10.0L, x); break;
    case 23: v = std::exp2(x); break;
    case 24: v = std::pow(x, y); break;
    case 25: v = std::exp(1.0L); break;
    case 26: v = 1.0L / x; break;
    case 27: v = std::sqrt(x); break;
    // The y-th root of x: 8 and 3 give 2. A negative x with a fractional exponent gives NaN, so -8
    // and 3 leave the output unchanged.
    case 28: v = std::pow(x, 1.0L / y); break;
    case 29: v = std::fabs(x); break;
    // Rounds downwards, whereas the next case cuts towards zero: -2.5 gives -3 here and -0.5 as
    // its fraction.
    case 30: v = std::floor(x); break;
    case 31: v = x - std::trunc(x); break;
    case 32:
      // The radius goes out first; if it overflows, the angle is not written either. For (3, 4)
      // output 1 gets 5 and output 0 about 0.927.
      if (!put(1, (x == 0 && y == 0) ? 0 : std::sqrt(x * x + y * y))) return;
      v = PolarAngle(x, y);
      break;
    case 33:
      // Here x is the radius and y the angle in radians.
      if (!put(1, x * std::cos(y))) return;
      v = x * std::sin(y);
      break;
    case 34:
      if (!put(1, x > y ? x : y)) return;
      v = x < y ? x : y;
      break;
    case 35: v = x > 0 ? 1 : x < 0 ? -1 : 0; break;
  }
  // The result of put is not needed here, as nothing follows. When this last value is not finite,
  // output 0 keeps its old value while output 1 may already hold the new one.
  put(0, v);
}

void TBTMath::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  analog::CentredText(c, *this, analog::Mx(*this), analog::My(*this) - 30, 30, FunctionName(function_));
}
