/*
 * Computes a component's output from a typed expression by rewriting the expression as text.
 * Calculate puts the input values in place of the names E0, E1 and so on, folds the signs and
 * hands the text to FormelAuswerten when it differs from the last one evaluated. Evaluate then
 * finds one operation at a time, gets its operands through the operand and parenthesis helpers,
 * evaluates these by calling itself, and replaces the operation by its result. Each replacement
 * must match the text character for character, so exponent signs and blanks have to be in the same
 * form on both sides. An error travels upwards as "#" and ends as output 0.
 */
#include "components/analog/Formula.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "components/analog/AnalogCommon.h"
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Ansi.h"

KEL_REGISTER_CLASS(TBTFormel);

// ---- number texts ---------------------------------------------------------------------------

std::string FormelZahlText(long double v) {
  // Splits the library's text at "e" and rebuilds it with a sign column and a padded exponent: 1.5
  // becomes " 1.50000000000000E+0000" and -0.002 becomes "-2.00000000000000E-0003".
  if (!std::isfinite(v)) return "#";
  char buf[64];
  // to_chars, not printf: the decimal point must not follow the process's locale.
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
  std::string s(buf, r.ptr);  // "1.50000000000000e+00"
  std::size_t e = s.find('e');
  if (e == std::string::npos) return "#";
  // Atoi takes the sign along, so "+00" gives 0 and "-03" gives -3.
  int exp = std::atoi(s.c_str() + e + 1);
  std::string digits = std::to_string(exp < 0 ? -exp : exp);
  while (digits.size() < 4) digits.insert(digits.begin(), '0');
  // The sign is taken from v < 0, because the digits were made from the absolute value; a negative
  // zero therefore gets the blank.
  return std::string(v < 0 ? "-" : " ") + s.substr(0, e) + "E" + (exp < 0 ? "-" : "+") + digits;
}

// Finds the end of the number by hand and passes just that piece to from_chars. What follows the
// number is ignored, so "2.5)" reads as 2.5.
long double FormelZahlLesen(const std::string& text) {
  std::size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t mantissa = i;
  while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
  }
  // A number needs a digit ("." or "-" alone are none).
  bool digit = false;
  for (std::size_t k = mantissa; k < i; ++k) digit = digit || (text[k] >= '0' && text[k] <= '9');
  if (!digit) return 0;
  // The exponent counts only when a digit follows: "2E" and "2E+" read as 2, "2E+3" as 2000.
  if (i < n && text[i] == 'E') {
    std::size_t k = i + 1;
    if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
    if (k < n && text[k] >= '0' && text[k] <= '9') {
      while (k < n && text[k] >= '0' && text[k] <= '9') ++k;
      i = k;
    }
  }
  std::string num = text.substr(start, i - start);
  // from_chars accepts a leading minus but no leading plus.
  if (num[0] == '+') num.erase(0, 1);
  for (char& c : num)
    if (c == 'E') c = 'e';
  long double v = 0;
  auto r = std::from_chars(num.data(), num.data() + num.size(), v, std::chars_format::general);
  // Out of range reads as infinite, which no operation turns into a number text.
  if (r.ec == std::errc::result_out_of_range) return num[0] == '-' ? -HUGE_VALL : HUGE_VALL;
  if (r.ec != std::errc()) return 0;
  return v;
}

// ---- text helpers ---------------------------------------------------------------------------

bool FormelErsetzeErstes(std::string& text, const std::string& oldText, const std::string& newText) {
  // An empty oldText would be found at position 0 every time, and the loops around this function
  // would never end.
  if (oldText.empty()) return false;
  std::size_t p = text.find(oldText);
  if (p == std::string::npos) return false;
  text.replace(p, oldText.size(), newText);
  return true;
}

namespace {
// Searches from the start again after each replacement, so pairs that arise from a replacement are
// folded too: "+++" becomes "++" and then "+". It ends only if n does not keep producing o.
void ReplaceAll(std::string& text, const std::string& o, const std::string& n) {
  while (FormelErsetzeErstes(text, o, n)) {
  }
}
// An empty string does not count as an error here; callers for which it is one test for it
// themselves.
bool IsError(const std::string& s) { return !s.empty() && s[0] == '#'; }
bool Has(const std::string& text, const std::string& token) { return text.find(token) != std::string::npos; }
}  // namespace

// Blanks go first, so that signs separated by one meet: "1 - -2" becomes "1--2" and then "1+2".
// This also drops the blank that stands in front of a positive number text, which the exact
// replacements in Evaluate rely on.
void FormelVorzeichenNormieren(std::string& text) {
  std::string t;
  t.reserve(text.size());
  for (char c : text)
    if (c != ' ') t += c;
  ReplaceAll(t, "++", "+");
  ReplaceAll(t, "+-", "-");
  ReplaceAll(t, "-+", "-");
  ReplaceAll(t, "--", "+");
  text = std::move(t);
}

void FormelExponentSchuetzen(std::string& text) {
  ReplaceAll(text, "E+", "EP");
  ReplaceAll(text, "E-", "EM");
}

void FormelExponentZurueck(std::string& text) {
  ReplaceAll(text, "EP", "E+");
  ReplaceAll(text, "EM", "E-");
}

// Returns the argument with its exponent signs restored, whatever form the text had. A caller that
// looks for it in a protected text must protect it again.
std::string FormelKlammerInhalt(const std::string& name, const std::string& text) {
  std::string copy = text;
  FormelExponentZurueck(copy);
  std::size_t p = copy.find(name);
  if (p == std::string::npos) return "#";
  const std::size_t from = p + name.size();
  // Starts at 1 because name already contains the opening parenthesis. In "SIN((1+2)*3)+1" the
  // inner pair goes to 2 and back, and the second ")" ends the argument "(1+2)*3". If the count
  // never reaches 0, a parenthesis is missing.
  int depth = 1;
  for (std::size_t i = from; i < copy.size(); ++i) {
    if (copy[i] == '(') ++depth;
    else if (copy[i] == ')') --depth;
    if (depth == 0) return copy.substr(from, i - from);
  }
  return "#";
}

namespace {
// The operand's copy of the text: protected for "+" and "-" (whose exponent signs must not
// count), with exponent signs back for the others.
std::string OperandCopy(const std::string& op, const std::string& text) {
  std::string copy = text;
  if (op == "+" || op == "-")
    FormelExponentSchuetzen(copy);
  else
    FormelExponentZurueck(copy);
  return copy;
}
}  // namespace

// Walks backwards from the operator to the first character that cannot belong to the operand: an
// enclosing "(", or an operator outside parentheses. For "^" in "1+2*3^2" that is the "*", which
// leaves "3".
std::string FormelLinkerOperand(const std::string& op, const std::string& text) {
  std::string copy = OperandCopy(op, text);
  FormelVorzeichenNormieren(copy);
  std::size_t at = copy.find(op);
  if (at == std::string::npos) return "#";
  const std::string part = copy.substr(0, at);
  const bool sumOp = op == "+" || op == "-";
  int d = 0;
  for (std::size_t k = part.size(); k-- > 0;) {
    const char c = part[k];
    if (c == ')') ++d;
    else if (c == '(') --d;
    // More "(" than ")" on the way back means the operator itself stands inside this parenthesis,
    // so the operand starts right after it.
    if (d < 0) return part.substr(k + 1);
    if (d != 0) continue;
    if (c == '*' || c == '/') return part.substr(k + 1);
    if (c == '+' || c == '-') {
      // A sign at the very start belongs to the operand of a sum but not to that of "^", "/" or
      // "*". "-3+5" thus has the left operand "-3", while in "-2^2" it is "2", the minus stays in
      // the text and the value is -4.
      if (k == 0) return sumOp ? part : part.substr(1);
      // After "E" the sign is part of an exponent, as in "1.5E+0003*2", and the scan goes on.
      if (part[k - 1] != 'E') return part.substr(k + 1);
    }
  }
  // A count other than 0 means a ")" without its "(".
  return d == 0 ? part : "#";
}

// Mirror image of the left operand, walking forwards. "^" does not end the operand, so in "2^3^2"
// it is "3^2", and evaluating that first groups powers from the right. "/" does end it, so "8/4/2"
// is worked from the left and gives 1.
std::string FormelRechterOperand(const std::string& op, const std::string& text) {
  std::string copy = OperandCopy(op, text);
  std::size_t at = copy.find(op);
  if (at == std::string::npos) return "#";
  const std::string part = copy.substr(at + op.size());
  int d = 0;
  for (std::size_t k = 0; k < part.size(); ++k) {
    const char c = part[k];
    if (c == '(') ++d;
    else if (c == ')') --d;
    if (d < 0) return part.substr(0, k);
    if (d != 0) continue;
    if (c == '*' || c == '/') return part.substr(0, k);
    // A sign directly after the operator belongs to the number, hence k > 0: "2^-1" has the right
    // operand "-1".
    if ((c == '+' || c == '-') && k > 0 && part[k - 1] != 'E') return part.substr(0, k);
  }
  return d == 0 ? part : "#";
}

// ---- evaluation -----------------------------------------------------------------------------

namespace {

// Bounds of one evaluation. A formula is a user's text, and one from a damaged or hostile
// project may nest deeper or loop longer than a step can afford: beyond these it is an error.
constexpr int kMaxDepth = 64;
// Counts rewriting steps, not characters.
constexpr long kMaxWork = 20000;

// One object is passed by reference through the whole recursion, so the budget covers the entire
// evaluation and not each level. Spend succeeds 20000 times, then fails.
struct Work {
  long left = kMaxWork;
  bool Spend() { return --left >= 0; }
};

std::string Evaluate(const std::string& formula, int depth, Work& work);

// The operand evaluated and read as a double; false on an error.
bool Operand(const std::string& text, int depth, Work& work, double& x) {
  // The empty operand has to be caught here, because Evaluate would read an empty text as 0 and
  // "2*" would pass as a product.
  if (text.empty() || IsError(text)) return false;
  std::string v = Evaluate(text, depth + 1, work);
  if (IsError(v)) return false;
  FormelExponentZurueck(v);
  x = static_cast<double>(FormelZahlLesen(v));
  return true;
}

std::string Protected(std::string s) {
  FormelExponentSchuetzen(s);
  return s;
}

// x to an integral power by repeated multiplication, each product rounded to double. Beyond
// 2^20 factors the power function stands in, so that no exponent costs the step seconds.
double IntegralPower(double x, double y) {
  // Evaluate calls this for a negative base and only after checking that y is whole and finite.
  // For -2 and -3 the product is -8 and the result -0.125.
  double n = std::fabs(y);
  if (n == 0) return 1;
  double p;
  if (n > 1048576.0) {
    p = std::pow(x, n);
  } else {
    p = x;
    for (long k = 1, count = static_cast<long>(n); k < count; ++k) {
      p *= x;
      // Further factors cannot bring a product back from 0 or infinity, so the remaining turns are
      // saved.
      if (p == 0 || std::isinf(p)) break;
    }
  }
  // A product that shrank to 0 gives an infinite reciprocal, which FormelZahlText then reports as
  // "#".
  return y < 0 ? 1 / p : p;
}

// The position of a name is its case number in Evaluate and the loop there runs to 6, so names,
// cases and loop bound change together. The "(" is part of each name because FormelKlammerInhalt
// starts counting behind it.
const char* const kFunctions[] = {"SIN(", "COS(", "ABS(", "LOG(", "LN(", "INT("};

// Each stage rewrites the text until its token is gone, so "2+3*4" goes to "2+(12)", "2+12" and
// 14, with the numbers in full number text form. Operands return here one level deeper; the
// recursion ends at a plain number, in which no stage finds anything to do.
std::string Evaluate(const std::string& formula, int depth, Work& work) {
  if (depth > kMaxDepth) return "#";
  std::string text = formula;
  // From here on text stays protected until the last stage. Otherwise the exponent signs of number
  // texts would look like operators in the minus and plus stages.
  FormelExponentSchuetzen(text);

  // 1. Functions, one name after the other.
  for (int f = 0; f < 6; ++f) {
    const std::string name = kFunctions[f];
    while (Has(text, name)) {
      if (!work.Spend()) return "#";
      // The first call found is the outer one of a nested pair: for "SIN(SIN(1))" the argument is
      // "SIN(1)", which Operand evaluates one level deeper.
      std::string arg = FormelKlammerInhalt(name, text);
      double x;
      if (!Operand(arg, depth, work, x)) return "#";
      double r = 0;
      switch (f) {
        case 0: r = std::sin(x); break;
        case 1: r = std::cos(x); break;
        case 2: r = std::fabs(x); break;
        case 3:
          // Written as a negation so that a NaN would be refused as well.
          if (!(x > 0)) return "#";
          r = std::log(x) * (1 / std::log(10.0));
          break;
        case 4:
          if (!(x > 0)) return "#";
          r = std::log(x);
          break;
        // Rounds downwards, not towards zero: -2.5 gives -3.
        case 5: r = std::floor(x); break;
      }
      std::string rt = FormelZahlText(r);
      if (IsError(rt)) return "#";
      // A text that the replacement cannot find again would loop for ever.
      if (!FormelErsetzeErstes(text, name + Protected(arg) + ")", "(" + Protected(rt) + ")")) return "#";
      FormelVorzeichenNormieren(text);
    }
  }

  // 2. "^", "/", "*", each stage to its end.
  for (const char* opc : {"^", "/", "*"}) {
    // A stage covers the whole text, also inside parentheses, before the next one starts. In
    // "6*4/2" the division comes first, giving "6*(2)".
    const std::string op = opc;
    while (Has(text, op)) {
      if (!work.Spend()) return "#";
      std::string l = FormelLinkerOperand(op, text), rt = FormelRechterOperand(op, text);
      double x, y;
      if (!Operand(l, depth, work, x) || !Operand(rt, depth, work, y)) return "#";
      std::string res;
      if (op == "/") {
        // Checked before dividing; the result would otherwise be infinite or undefined.
        if (y == 0) return "#";
        res = FormelZahlText(x / y);
      } else if (op == "*") {
        res = FormelZahlText(x * y);
      } else if (x == 0) {
        // Stands ahead of the logarithm, which has no value at 0. It applies to every exponent, so
        // 0^0 is 0 too.
        res = "0";
      } else if (x > 0) {
        // Works through the logarithm and is therefore not exact; the rounding to 15 digits in the
        // number text follows.
        res = FormelZahlText(std::exp(y * std::log(x)));
      } else {
        // A negative base has no real power for a fractional exponent: (-8)^0.5 is an error,
        // (-2)^3 is -8.
        if (y != std::floor(y) || !std::isfinite(y)) return "#";
        res = FormelZahlText(IntegralPower(x, y));
      }
      if (IsError(res)) return "#";
      // The searched text contains the operator, and both operands were taken around its first
      // occurrence, so the match is that very pair. The parentheses keep a negative result
      // together as one operand: INT(-2.5)^2 goes through "(-3)^2" and gives 9, where "-3^2" would
      // give -9.
      if (!FormelErsetzeErstes(text, Protected(l) + op + Protected(rt), "(" + Protected(res) + ")")) return "#";
      FormelVorzeichenNormieren(text);
    }
  }

  // 3. Parentheses.
  while (Has(text, "(")) {
    // By now no "^", "/" or "*" is left, so only "+" and "-" can stand next to a parenthesis.
    if (!work.Spend()) return "#";
    std::string inner = FormelKlammerInhalt("(", text);
    if (inner.empty() || IsError(inner)) return "#";
    std::string v = Evaluate(inner, depth + 1, work);
    if (IsError(v)) return "#";
    // The value goes in without parentheses, and the signs that meet are folded next: "5-(2-4)"
    // becomes "5--2" and then "5+2".
    if (!FormelErsetzeErstes(text, "(" + Protected(inner) + ")", Protected(v))) return "#";
    FormelVorzeichenNormieren(text);
  }

  // 4. Minus: a leading sign is marked "M" so that it is not taken for an operator.
  auto markSign = [&text] {
    if (!text.empty() && text[0] == '-') text[0] = 'M';
  };
  auto unmarkSign = [&text] {
    if (!text.empty() && text[0] == 'M') text[0] = '-';
  };
  // Without the mark, the "-" of a finished result such as "-8" would be found again as an
  // operator with an empty left side.
  markSign();
  while (Has(text, "-")) {
    if (!work.Spend()) return "#";
    std::string l = FormelLinkerOperand("-", text);
    // Operand needs the real sign to read the number. In "-5-3", marked as "M5-3", the left
    // operand comes out as "M5" and is turned back into "-5".
    if (!l.empty() && l[0] == 'M') l[0] = '-';
    std::string rt = FormelRechterOperand("-", text);
    double x, y;
    if (!Operand(l, depth, work, x) || !Operand(rt, depth, work, y)) return "#";
    std::string diff = FormelZahlText(static_cast<double>(x - y));
    if (IsError(diff)) return "#";
    // The text must carry its real sign again as well, or the search for "-5-3" would miss "M5-3".
    unmarkSign();
    if (!FormelErsetzeErstes(text, Protected(l) + "-" + Protected(rt), Protected(diff))) return "#";
    // The difference may be negative after a "+": "1+2-5" becomes "1+-3", which folds to "1-3" and
    // is picked up by the next turn.
    FormelVorzeichenNormieren(text);
    markSign();
  }
  unmarkSign();

  // 5. Plus.
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  // A leading plus has been dropped before this loop, as it would be an operator with an empty
  // left operand and so an error. A leading minus may stay, since FormelLinkerOperand keeps it
  // with the number.
  while (Has(text, "+")) {
    if (!work.Spend()) return "#";
    std::string l = FormelLinkerOperand("+", text), rt = FormelRechterOperand("+", text);
    double x, y;
    if (!Operand(l, depth, work, x) || !Operand(rt, depth, work, y)) return "#";
    std::string sum = FormelZahlText(static_cast<double>(x + y));
    if (IsError(sum)) return "#";
    if (!FormelErsetzeErstes(text, Protected(l) + "+" + Protected(rt), Protected(sum))) return "#";
    FormelVorzeichenNormieren(text);
  }

  // 6. What is left is the number.
  FormelExponentZurueck(text);
  // A text that does not begin with a number reads as 0. That is where unknown names end up:
  // "SQRT(4)" has lost its parentheses by now and starts with a letter.
  return FormelZahlText(static_cast<double>(FormelZahlLesen(text)));
}

}  // namespace

// Expects a text without blanks, as FormelVorzeichenNormieren leaves it, because the replacements
// compare character for character. Each call starts with a full work budget.
std::string FormelAuswerten(const std::string& text) {
  Work work;
  return Evaluate(text, 0, work);
}

// ---- the component --------------------------------------------------------------------------

TBTFormel::TBTFormel() {
  SetInputCount(1);
  SetOutputCount(1);
  Prefix = "FRM";
  HasOptions = true;
  HelpContext = 18500;
}

std::string TBTFormel::BiboName() const { return digital::ByLanguage("Formel\runiversell", "Formula", "Formule"); }

void TBTFormel::NameInputs() {
  // These names are the ones that Calculate looks for in the formula, so both places must build
  // them alike.
  for (int i = 0; i < InputCount(); ++i) Input(i).SetName("E" + std::to_string(i));
}
void TBTFormel::NameOutputs() { digital::NamePins(Outputs(), {"A"}); }

// The engine knows function and input names in capitals only and "." as the only decimal sign.
// Characters other than a to z and the comma stay as they are.
std::string TBTFormel::StoredForm(const std::string& typed) {
  std::string s = typed;
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == ',') c = '.';
  }
  return s;
}

void TBTFormel::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.String(Formel);
}

void TBTFormel::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // The same range that the dialog allows. Calculate writes output 0, so exactly one output is
  // required.
  if (InputCount() < 1 || InputCount() > 16 || OutputCount() != 1) throw StreamError(StreamError::InvalidValue);
  Formel = r.String();
}

std::string TBTFormel::GetHinweistext() const {
  std::string h = TGrundBT::GetHinweistext();
  if (!Formel.empty()) h += "\r" + Formel;
  return h;
}

void TBTFormel::SimStart() {
  SetOutputValue(0, 0);
  // Forces an evaluation in the first step. Otherwise a formula with unchanged inputs would match
  // the text of the previous run and the output would stay at the 0 just set.
  lastEvaluated_.clear();
}

void TBTFormel::Calculate() {
  // The replacement works on a copy; Formel keeps the input names for the next step, the dialog
  // and the file.
  working_ = Formel;
  // Highest first, so that "E15" is replaced before "E1" could take its first two characters.
  for (int i = InputCount() - 1; i >= 0; --i) {
    const std::string name = "E" + std::to_string(i);
    if (working_.find(name) == std::string::npos) continue;
    const std::string t = FormelZahlText(GetInputValue(i));
    // Ends because a number text has a sign after its "E" and never a digit, so it contains no
    // input name itself.
    while (FormelErsetzeErstes(working_, name, t)) {
    }
  }
  // Has to come before the comparison and the evaluation. Inserted values bring blanks and signs
  // with them: "E0-E1" with 1 and -2 has two minus signs in a row, which become a plus.
  FormelVorzeichenNormieren(working_);
  // Compares the text after substitution, so a changed input and a changed formula both lead to a
  // new evaluation. A change too small for the 15 digits does not. An empty text leaves the output
  // untouched.
  if (working_.empty() || working_ == lastEvaluated_) return;
  std::string r = FormelAuswerten(working_);
  Value v = IsError(r) ? 0 : FormelZahlLesen(r);
  // Stored after an error too, so a faulty formula is not evaluated again in each step while its
  // text stays the same.
  lastEvaluated_ = working_;
  SetOutputValue(0, v);
}

int TBTFormel::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  const bool design = digital::DesignTime();
  // The rows edit local copies, which must live until ShowModal has returned. Outside design time
  // the input row is missing, and the count passes through unchanged apart from the limits below.
  std::int32_t inputs = InputCount();
  if (design) dlg.Rows().AddSpinProp(Translate("Eingänge"_a), inputs, 64, 16, 1);
  std::string formula = Formel;
  dlg.Rows().AddEditProp(Translate("Formel"), formula, 250, 0);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), *this);
  int result = dlg.ShowModal();
  // Taken over whatever ShowModal returns; result only goes back to the caller.
  Formel = StoredForm(formula);
  options.Apply(*this);
  // Keeps the count within what readFromStream accepts, so that a saved component can be loaded
  // again.
  if (inputs < 1) inputs = 1;
  if (inputs > 16) inputs = 16;
  SetInputCount(inputs);
  return result;
}

void TBTFormel::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  const int cx = analog::Mx(*this), cy = analog::My(*this);
  // The mark gets its own offset and size for a single input and for several.
  if (InputCount() <= 1)
    digital::DrawMarkText(c, *this, cx - 18, cy - 38, 52, "F");
  else
    digital::DrawMarkText(c, *this, cx - 20, cy - 50, 80, "F");
}
