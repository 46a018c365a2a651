/*
 * Turns numbers into display text and loosely written text back into numbers, and stores the
 * format settings. TFormat::FormatValue calls FormatNumber, which limits the digit counts, picks
 * one notation and passes the value to the helper for it; the prefix, suffix and optional plus
 * sign are added afterwards. The signed notations keep a blank in front of non-negative numbers,
 * and the plus sign later replaces that blank, so the width stays the same. Values that do not fit
 * a fixed-width field come out as a row of ">".
 */
#include "core/formats.h"

#include <cctype>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Locale.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "$" followed by hexadecimal digits only, at most 32 bits; "$FFFFFFFF" is -1.
std::optional<std::int32_t> HexInteger(const std::string& text) {
  // The caller has already seen the "$"; a lone "$" is no number.
  if (text.size() < 2) return std::nullopt;
  std::uint64_t v = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    int d = HexDigit(text[i]);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<unsigned>(d);
    // Testing after each digit keeps v far from overflowing 64 bits however long the text is, and
    // still lets leading zeros through.
    if (v > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// The word must be passed in capitals, since only the text is raised. Only ASCII letters are
// changed, and the word may stand anywhere in the text.
bool ContainsNoCase(const std::string& text, const char* upperWord) {
  std::string up = text;
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return up.find(upperWord) != std::string::npos;
}

bool InNumberRun(char c) { return IsDigit(c) || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e'; }

// std::to_chars ignores the locale, so the point is always "." here and the callers can search for
// it. The small buffer serves ordinary values; the large one is only allocated when that fails.
std::string ToChars(Value v, std::chars_format fmt, int precision) {
  char small[128];
  auto r = std::to_chars(small, small + sizeof small, v, fmt, precision);
  if (r.ec == std::errc()) return std::string(small, r.ptr);
  // Fixed notation of a huge value: up to 4933 integer digits plus the decimals.
  std::string buf(5000 + static_cast<std::size_t>(std::max(precision, 0)), '\0');
  r = std::to_chars(buf.data(), buf.data() + buf.size(), v, fmt, precision);
  buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
  return buf;
}

// The value rounded to `precision` significant digits: its digits (no trailing zeros) and the
// decimal exponent e with value = 0.d1d2... * 10^e.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Needs a finite value, because "inf" and "nan" have no exponent part to split off. 0.05 is
// written as "5.00...e-02", which gives the digits "5" and the exponent -1, that is 0.5 * 10^-1.
Decimal ToDecimal(Value v, int precision) {
  Decimal d;
  std::string s = ToChars(v, std::chars_format::scientific, precision - 1);
  std::size_t i = 0;
  if (s[i] == '-') {
    d.negative = true;
    ++i;
  }
  std::size_t e = s.find('e', i);
  for (std::size_t k = i; k < e; ++k)
    if (IsDigit(s[k])) d.digits += s[k];
  // One is added because scientific notation has a digit before the point and Decimal has none.
  d.exponent = std::stoi(s.substr(e + 1)) + 1;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

std::string NonFinite(Value v) {
  // NaN must be tested first: it compares false with 0 and would come out as "INF".
  if (std::isnan(v)) return "NAN";
  return v < 0 ? "-INF" : "INF";
}

// minDigits pads but never cuts: 5 with two digits and plus gives "+05", -12 with none gives
// "-12".
std::string ExponentText(int e, int minDigits, bool plus) {
  std::string digits = std::to_string(std::abs(e));
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  return std::string(e < 0 ? "-" : plus ? "+" : "") + digits;
}

std::string Overflow(bool negative, int width) {
  return std::string(1, negative ? '-' : ' ') + std::string(static_cast<std::size_t>(std::max(width - 1, 0)), '>');
}

// digits counts significant digits, so 1500 with 3 gives " 1.50E+03". NaN fails v >= 0 and
// therefore gets no leading blank, which also keeps FormatValue from giving it a plus sign.
std::string FormatExpo(Value v, int digits) {
  int precision = std::clamp(digits, 1, 18);
  if (!std::isfinite(v)) return (v >= 0 ? " " : "") + NonFinite(v);
  if (v == 0) v = 0;  // no "-0"
  std::string s = ToChars(v, std::chars_format::scientific, precision - 1);
  std::size_t e = s.find('e');
  std::string mantissa = s.substr(0, e);
  int exponent = std::stoi(s.substr(e + 1));
  return (v >= 0 ? " " : "") + mantissa + "E" + ExponentText(exponent, 2, true);
}

std::string FormatFixed(Value v, int digits, int decimals, bool noZero) {
  // One column for the sign, the integer digits, and with decimals also the point: 3 digits and 2
  // decimals make 7 columns.
  const int w = decimals == 0 ? digits + 1 : digits + decimals + 2;
  if (v == 0) v = 0;
  if (!std::isfinite(v)) return Overflow(v < 0, w);
  // Far too large for the field: skip writing thousands of digits only to throw them away.
  if (std::fabs(v) >= std::pow(10.0L, static_cast<Value>(w))) return Overflow(v < 0, w);
  std::string s = ToChars(v, std::chars_format::fixed, decimals);
  if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
  if (v < 0 && static_cast<int>(s.size()) > w) return Overflow(true, w);
  // A positive number must leave the sign column free. In 7 columns 1234.5 gives "1234.50", which
  // fits by length but starts with a digit, so it overflows.
  if (v > 0 && (static_cast<int>(s.size()) > w || s[0] != ' ')) return Overflow(false, w);
  // Moves the sign to the first column, so that the zeros filled in below stand after it: "
  // -12.50" becomes "- 12.50" and then "-012.50".
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] == '-' || s[i] == '+') {
      s[0] = s[i];
      s[i] = ' ';
      break;
    }
  }
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] != ' ') continue;
    // Swapping carries the sign back to the right, blank by blank, until it stands directly before
    // the number: "- 12.50" becomes " -12.50".
    if (noZero)
      std::swap(s[i], s[i - 1]);
    else
      s[i] = '0';
  }
  // Done last, because the widths above count the point as one character and the local separator
  // is a string of its own.
  return LocalizeDecimal(s);
}

// Here digits is the total number of digits shown; the integer part takes what it needs and the
// decimals get the rest. The field is digits + 2 wide, for the sign and the point.
std::string FormatFloat(Value v, int digits) {
  if (v == 0) v = 0;
  const bool negative = v < 0;
  if (!std::isfinite(v) || v > 1e12L || v < -1e12L) return Overflow(negative, digits + 2);
  std::string s = ToChars(std::fabs(v), std::chars_format::fixed, digits);
  std::size_t point = s.find('.');
  std::string integer = s.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : s.substr(point + 1);
  // 3.14159 with 4 digits is first written as "3.1416"; the integer part uses one digit, three
  // remain, and the result is " 3.141". The decimals are cut from that text, not rounded again.
  // 1234 leaves none, and a blank takes the place of the point.
  int d = digits - static_cast<int>(integer.size());
  if (d < 0) return Overflow(negative, digits + 2);
  std::string r = (negative ? "-" : " ") + integer;
  if (d > 0)
    r += "." + fraction.substr(0, static_cast<std::size_t>(d));
  else
    r += ' ';
  return LocalizeDecimal(r);
}

std::string FormatHex(Value v, int digits, bool noZero) {
  std::string over(static_cast<std::size_t>(digits), '>');
  // Written as a negated range so that NaN, which fails both comparisons, also ends here. The
  // range must hold before the cast to 32 bits.
  if (!(v >= 0 && v <= 4294967295.0L)) return over;
  auto u = static_cast<std::uint32_t>(std::trunc(v));
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, u, 16);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  if (static_cast<int>(s.size()) > digits) return over;
  if (!noZero) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
  return s;
}

std::string FormatBinary(Value v, int digits) {
  // The largest value for n digits is 2^n - 1; the fraction is dropped before comparing, so 7.9
  // still fits three digits as "111".
  if (!(v >= 0 && std::trunc(v) <= std::ldexp(1.0L, digits) - 1)) return std::string(static_cast<std::size_t>(digits), '>');
  auto u = static_cast<std::uint64_t>(std::trunc(v));
  std::string s(static_cast<std::size_t>(digits), '0');
  // Bit 0 goes to the last character. The bound of 64 keeps the shift within the width of the
  // type.
  for (int i = 0; i < digits && i < 64; ++i)
    if (u & (std::uint64_t{1} << i)) s[static_cast<std::size_t>(digits - 1 - i)] = '1';
  return s;
}

}  // namespace

// Tries hexadecimal, then the words TRUE and FALSE, then the first number in the text. There is no
// error result: text without a number gives 0. A "$" text that is not valid hexadecimal goes on to
// the later steps, so "$12G" gives 12.
Value TextToNumber(const std::string& text) {
  if (!text.empty() && text[0] == '$')
    if (auto v = HexInteger(text)) return *v;
  if (ContainsNoCase(text, "TRUE")) return 5;
  if (ContainsNoCase(text, "FALSE")) return 0;
  std::string s;
  s.reserve(text.size());
  // Dropping blanks and turning commas into points makes "1 234,5" read as 1234.5 and joins a
  // detached sign, as in "- 5".
  for (char c : text) {
    if (c == ',')
      s += '.';
    else if (c != ' ')
      s += c;
  }
  auto first = std::find_if(s.begin(), s.end(), IsDigit);
  if (first == s.end()) return 0;
  std::size_t start = static_cast<std::size_t>(first - s.begin());
  // A point right before the first digit belongs to the number (".5" is a half, not 5), unless
  // it ends a word: "Nr.5" is number 5.
  if (start > 0 && s[start - 1] == '.' &&
      (start == 1 || !std::isalnum(static_cast<unsigned char>(s[start - 2]))))
    --start;
  std::size_t end = start;
  while (end < s.size() && InNumberRun(s[end])) ++end;
  // The longest well-formed number at the start of the run counts ("1.2.3" is 1.2, "1e" is 1).
  Value v = 0;
  auto r = std::from_chars(s.data() + start, s.data() + end, v, std::chars_format::general);
  if (r.ec != std::errc()) return 0;
  // The run starts at a digit or point, so a minus before it was not parsed and is applied here;
  // "-.5" gives -0.5.
  if (start > 0 && s[start - 1] == '-') v = -v;
  return v;
}

std::string LocalizeDecimal(const std::string& text) {
  if (text.find_first_of(".,") == std::string::npos) return text;
  const std::string sep = Locale().DecimalSeparator();
  std::string r;
  r.reserve(text.size());
  for (char c : text) {
    if (c == '.' || c == ',')
      r += sep;
    else
      r += c;
  }
  return r;
}

// Writes plain notation for decimal exponents from -4 up to the precision, otherwise scientific.
// With 15 digits 1500 stays "1500", while 1e15 has exponent 16 and becomes "1E15". The point stays
// "." whatever the locale.
std::string FloatToGeneral(Value v, int precision, int expDigits) {
  precision = std::clamp(precision, 1, 18);
  expDigits = std::clamp(expDigits, 0, 4);
  if (!std::isfinite(v)) return NonFinite(v);
  if (v == 0) return "0";
  Decimal d = ToDecimal(v, precision);
  std::string r = d.negative ? "-" : "";
  if (d.exponent <= precision && d.exponent >= -4) {
    // For 0.00001234 the digits are "1234" and the exponent -4, so four zeros follow the point.
    if (d.exponent <= 0) return r + "0." + std::string(static_cast<std::size_t>(-d.exponent), '0') + d.digits;
    std::size_t n = static_cast<std::size_t>(d.exponent);
    if (d.digits.size() <= n) return r + d.digits + std::string(n - d.digits.size(), '0');
    return r + d.digits.substr(0, n) + "." + d.digits.substr(n);
  }
  r += d.digits[0];
  if (d.digits.size() > 1) r += "." + d.digits.substr(1);
  return r + "E" + ExponentText(d.exponent - 1, expDigits, expDigits > 0);
}

// If several notations are set, the first in this list wins. NoZero is only a modifier and is not
// looked for.
std::optional<TFormatOption> TFormatOptions::Notation() const {
  for (auto o : {TFormatOption::Unformatted, TFormatOption::Expo, TFormatOption::Fixed, TFormatOption::Float,
                 TFormatOption::Hexadecimal, TFormatOption::Binary})
    if (Has(o)) return o;
  return std::nullopt;
}

// The other notations reserve no column for a sign, so a plus would have nothing to replace.
bool TFormatOptions::HasSignPosition() const {
  auto n = Notation();
  return n == TFormatOption::Fixed || n == TFormatOption::Float || n == TFormatOption::Expo;
}

std::string FormatNumber(TFormatOptions options, int digits, int decimals, Value v) {
  // Settings come from files too; keep them to what a display can hold.
  digits = std::clamp(digits, 0, 64);
  decimals = std::clamp(decimals, 0, 64);
  const bool noZero = options.Has(TFormatOption::NoZero);
  auto n = options.Notation();
  // Without a notation the number is left out, and FormatValue returns just prefix and suffix.
  if (!n) return {};
  switch (*n) {
    case TFormatOption::Unformatted: return FloatToGeneral(v, 15, 0);
    case TFormatOption::Expo: return LocalizeDecimal(FormatExpo(v, digits));
    case TFormatOption::Fixed: return FormatFixed(v, digits, decimals, noZero);
    case TFormatOption::Float: return FormatFloat(v, digits);
    case TFormatOption::Hexadecimal: return FormatHex(v, digits, noZero);
    case TFormatOption::Binary: return FormatBinary(v, digits);
    case TFormatOption::NoZero: break;
  }
  return {};
}

std::string TFormat::FormatValue(Value v) const {
  std::string s = FormatNumber(Options, Digits, Decimals, v);
  if (PlusSign && Options.HasSignPosition()) {
    if (Options.Has(TFormatOption::NoZero)) {
      std::size_t i = s.find_first_not_of(' ');
      // Without leading zeros the sign belongs directly before the number: "  12.50" becomes "
      // +12.50".
      if (i != std::string::npos && i > 0 && s[i] != '-') s[i - 1] = '+';
    } else if (!s.empty() && s[0] == ' ') {
      s[0] = '+';
    }
  }
  return Prefix + s + Suffix;
}

// For text that is already laid out: a blank in the first column is taken as the sign column, as
// in FormatValue.
std::string TFormat::FormatString(const std::string& text) const {
  if (PlusSign && Options.HasSignPosition() && !text.empty() && text[0] == ' ') return Prefix + "+" + text.substr(1) + Suffix;
  return Prefix + text + Suffix;
}

namespace {
// The order of the flags in the stored record, shared by writer and reader. Changing it would make
// existing records load with the wrong options.
constexpr TFormatOption kStreamOrder[] = {TFormatOption::Fixed,  TFormatOption::NoZero,      TFormatOption::Float,
                                          TFormatOption::Expo,   TFormatOption::Binary,      TFormatOption::Hexadecimal,
                                          TFormatOption::Unformatted};
}

void TFormat::writeToStream(TWriter& w) const {
  w.Integer(1);
  w.Integer(Digits);
  w.Integer(Decimals);
  for (auto o : kStreamOrder) w.Boolean(Options.Has(o));
  w.Boolean(PlusSign);
  w.String(Prefix);
  w.String(Suffix);
}

void TFormat::readFromStream(TReader& r) {
  // Read into a local object first, so that a read that throws leaves this format as it was.
  TFormat f;
  r.Integer();  // record version; every version has the same fields
  f.Digits = r.Integer();
  f.Decimals = r.Integer();
  // The loop only adds options, so the set has to start empty.
  f.Options = TFormatOptions();
  for (auto o : kStreamOrder)
    if (r.Boolean()) f.Options.Include(o);
  f.PlusSign = r.Boolean();
  f.Prefix = r.String();
  f.Suffix = r.String();
  *this = std::move(f);
}

// Float is tested first and Unformatted last; options without a notation give an empty name.
std::string FormatKindName(TFormatOptions options) {
  if (options.Has(TFormatOption::Float)) return Translate("Fliesskomma");
  if (options.Has(TFormatOption::Fixed)) return Translate("Fest");
  if (options.Has(TFormatOption::Hexadecimal)) return Translate("Hexadezimal");
  if (options.Has(TFormatOption::Binary)) return Translate("Binär"_a);
  if (options.Has(TFormatOption::Expo)) return Translate("Exponentiell");
  if (options.Has(TFormatOption::Unformatted)) return Translate("Unformatiert") + "/$String";
  return {};
}
