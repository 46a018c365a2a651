#include "hardware/dmm/MeterCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Locale.h"

namespace meter {
namespace {

const char* const kMicro = "\xB5";
const char* const kDegreeC = "\xB0" "C";
const char* const kDegreeF = "\xB0" "F";
const char* const kOverload = " O.L";

std::uint8_t At(std::string_view t, std::size_t i) { return static_cast<std::uint8_t>(t[i]); }
bool Bit(std::string_view t, std::size_t i, std::uint8_t mask) { return (At(t, i) & mask) != 0; }

// A digit byte shows the character 0x30 plus its low four bits: ":" for 10, "?" for 15.
char DigitChar(std::uint8_t b) { return static_cast<char>(0x30 + (b & 0x0F)); }

std::string Digits(std::string_view t, std::size_t from, std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += DigitChar(At(t, from + i));
  return s;
}

// Models whose displays have four digits show a point position of 4 or more as "no point"; the
// blank then stands where the point would be, or at the end.
std::string WithPointOrBlank(std::string digits, int p) {
  const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(p, 0)), digits.size());
  digits.insert(at, p >= 4 ? " " : ".");
  return digits;
}

// Models that always show a point; a position past the digits puts it at the end.
std::string WithPoint(std::string digits, int p) {
  const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(p, 0)), digits.size());
  digits.insert(at, ".");
  return digits;
}

struct TDigitDisplay {
  std::string digits;  // with point or blank inserted
  bool negative = false;
  bool overloadText = false;
  std::string unit;        // prefix and unit
  int overrangeChannel = -1;  // channel index, or -1 when the model has none
  bool overrange = false;
};

TReading Finish(const TDigitDisplay& d) {
  TReading r;
  const std::string number = d.overloadText ? std::string(kOverload) : (d.negative ? "-" : " ") + d.digits;
  r.Values[0] = DisplayNumber(number) * UnitPrefixFactor(d.unit);
  r.DisplayText = number + " " + d.unit;
  if (d.overrangeChannel >= 0) {
    r.Values[static_cast<std::size_t>(d.overrangeChannel)] = d.overrange ? 5.0 : 0.0;
    if (d.overrange) r.DisplayText = std::string(kOverload) + " " + d.unit;
  }
  return r;
}

}  // namespace

double UnitPrefixFactor(std::string_view unit) {
  if (unit == "psi" || unit.empty()) return 1.0;
  switch (unit[0]) {
    case 'p': return 1e-12;
    case 'n': return 1e-9;
    case 'u':
    case '\xB5': return 1e-6;
    case 'm': return 1e-3;
    case 'k':
    case 'K': return 1e3;
    case 'M': return 1e6;
    case 'G': return 1e9;
    default: return 1.0;
  }
}

double DisplayNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::string number;
  bool digit = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
      number += c;
    } else if (c == '.' && !point) {
      point = true;
      number += c;
    } else {
      break;
    }
  }
  if (!digit) return 0.0;
  const double v = std::strtod(number.c_str(), nullptr);  // digits and one "." only: locale-proof
  return negative ? -v : v;
}

std::string GroupedNumber(double v, int decimals) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  const LocaleService& loc = Locale();
  const double a = std::fabs(v);
  char buf[64];
  if (a >= 1e12) {
    std::snprintf(buf, sizeof buf, "%.11E", v);
    std::string s = buf;
    if (auto dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, loc.DecimalSeparator());
    return s;
  }
  // Twelve significant digits: decimals beyond them are zeros.
  const int intDigits = a < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(a))) + 1;
  const int shown = std::max(0, std::min(decimals, 12 - intDigits));
  std::snprintf(buf, sizeof buf, "%.*f", shown, a);
  std::string s = buf;
  std::string intPart = s.substr(0, s.find('.'));
  std::string frac = s.find('.') == std::string::npos ? std::string() : s.substr(s.find('.') + 1);
  while (static_cast<int>(frac.size()) < decimals) frac += '0';
  std::string grouped;
  const std::string sep = loc.ThousandSeparator();
  for (std::size_t i = 0; i < intPart.size(); ++i) {
    if (i > 0 && (intPart.size() - i) % 3 == 0) grouped += sep;
    grouped += intPart[i];
  }
  const bool zero = s.find_first_not_of("0.") == std::string::npos;
  std::string out = (v < 0 && !zero) ? "-" : "";
  out += grouped;
  if (decimals > 0) out += loc.DecimalSeparator() + frac;
  return out;
}

// ---- VC 850 -----------------------------------------------------------------------------------

std::optional<TReading> DecodeVC850(std::string_view t) {
  if (t.size() <= 11) return std::nullopt;
  TDigitDisplay d;
  const std::uint8_t pointCode = At(t, 6) & 0x07;
  const int p = pointCode == 1 ? 1 : pointCode == 2 ? 2 : pointCode == 4 ? 3 : 4;
  d.digits = WithPointOrBlank(Digits(t, 1, 4), p);
  d.negative = !Bit(t, 0, 0x02);
  std::string unit;
  if (Bit(t, 8, 0x02)) unit = "%";
  if (Bit(t, 7, 0x01)) unit = "V";
  if (Bit(t, 10, 0x40)) unit = "A";
  if (Bit(t, 10, 0x20)) unit = "Ohm";
  if (Bit(t, 10, 0x08)) unit = "Hz";
  if (Bit(t, 10, 0x04)) unit = "F";
  if (Bit(t, 9, 0x02)) unit = kDegreeC;
  if (Bit(t, 9, 0x01)) unit = kDegreeF;
  std::string prefix;
  switch (At(t, 9) >> 4) {
    case 0x1: prefix = "M"; break;
    case 0x2: prefix = "K"; break;
    case 0x4: prefix = "m"; break;
    case 0x8: prefix = kMicro; break;
    default: break;
  }
  if (Bit(t, 10, 0x04) && Bit(t, 8, 0x02)) prefix = "n";
  d.unit = prefix + unit;
  d.overloadText = d.overrange = DigitChar(At(t, 1)) == '?';
  d.overrangeChannel = 1;
  return Finish(d);
}

// ---- VC 870 -----------------------------------------------------------------------------------

std::optional<TReading> DecodeVC870(std::string_view t, TVC870State& state) {
  if (t.size() <= 22) return std::nullopt;
  const std::uint8_t function = At(t, 0), range = At(t, 2), dual = At(t, 20) & 0x01;
  if (function != state.LastFunction || range != state.LastRange || dual != state.LastDual) {
    state.LastFunction = function;
    state.LastRange = range;
    state.LastDual = dual;
    return std::nullopt;
  }
  const bool select = Bit(t, 1, 0x01);
  const char f = static_cast<char>(function), r = static_cast<char>(range);
  std::string unit, prefix;
  int p = 2;
  switch (f) {
    case '0':
      unit = "V";
      p = r == '0' ? 1 : r == '1' ? 2 : r == '2' ? 3 : r == '3' ? 4 : 2;
      break;
    case '1':
      unit = select ? "\xB0" : "V";
      p = select ? 4 : 3;
      prefix = select ? "" : "m";
      break;
    case '2':
      unit = select ? "" : "Ohm";
      if (select) p = 3;
      else p = r == '0' ? 3 : r == '1' ? 1 : r == '2' ? 3 : r == '3' ? 4 : r == '4' ? 2 : r == '5' ? 3 : 2;
      prefix = r == '0' ? "" : (r >= '1' && r <= '3') ? "k" : "M";
      break;
    case '3':
      unit = "F";
      p = r == '0' ? 2 : r == '1' ? 3 : r == '2' ? 1 : r == '3' ? 2 : r == '4' ? 3 : r == '5' ? 4 : 2;
      prefix = (r >= '0' && r <= '2') ? "n" : (r >= '3' && r <= '5') ? "u" : "m";
      break;
    case '4':
      unit = "V";
      p = 1;
      break;
    case '5':
      unit = select ? "%" : "Hz";
      if (select) p = 0;
      else
        p = (r == '0' || r == '3' || r == '6') ? 2 : (r == '1' || r == '4' || r == '7') ? 3 : (r == '2' || r == '5') ? 1 : 2;
      prefix = (r == '0' || r == '1') ? "" : (r >= '2' && r <= '4') ? "k" : "M";
      break;
    case '6':
      unit = "A";
      p = r == '0' ? 3 : r == '1' ? 4 : 2;
      prefix = "u";
      break;
    case '7':
      unit = "A";
      p = r == '1' ? 3 : 2;
      prefix = "m";
      break;
    case '8':
      unit = "A";
      p = 2;
      break;
    case '9':
      unit = select ? "" : "W";
      p = select ? 2 : 4;
      break;
    default: break;
  }
  TDigitDisplay d;
  d.digits = WithPoint(Digits(t, 3, 5), p);
  d.negative = Bit(t, 15, 0x04);
  d.overloadText = d.overrange = Bit(t, 15, 0x01);
  d.unit = prefix + unit;
  d.overrangeChannel = 2;
  TReading reading = Finish(d);
  if (dual) {
    const std::string second = WithPoint(Digits(t, 8, 5), f == '9' ? 4 : p);
    const std::string secondUnit = f == '9' ? (select ? "VA" : "Hz") : d.unit;
    reading.Values[1] = DisplayNumber(second) * UnitPrefixFactor(secondUnit);
  } else {
    reading.Values[1] = 0.0;
  }
  return reading;
}

// ---- UT70B ------------------------------------------------------------------------------------

std::optional<TReading> DecodeUT70B(std::string_view t) {
  if (t.size() <= 11) return std::nullopt;
  const char r = static_cast<char>(At(t, 0)), f = static_cast<char>(At(t, 5));
  std::string unit, prefix;
  int p = 2;
  switch (f) {
    case '1': unit = "V"; p = 1; break;
    case '2':
      unit = "Hz";
      p = (r == '0' || r == '3') ? 1 : (r == '2' || r == '5') ? 3 : 2;
      prefix = (r >= '0' && r <= '2') ? "k" : "M";
      break;
    case '3':
      unit = "Ohm";
      p = (r == '0' || r == '3') ? 3 : (r == '1' || r == '4') ? 1 : 2;
      prefix = r == '0' ? "" : (r >= '1' && r <= '3') ? "k" : "M";
      break;
    case '4': unit = Bit(t, 6, 0x08) ? kDegreeC : kDegreeF; p = 4; break;
    case '6':
      unit = "F";
      p = (r == '0' || r == '3' || r == '6') ? 1 : (r == '2' || r == '5') ? 3 : 2;
      prefix = (r >= '0' && r <= '2') ? "n" : (r >= '3' && r <= '5') ? "u" : "m";
      break;
    case '9': unit = "A"; p = r == '1' ? 3 : 2; prefix = "m"; break;
    case ';':
      unit = "V";
      p = (r == '0' || r == '3') ? 3 : r == '1' ? 1 : r == '4' ? 4 : 2;
      prefix = r == '0' ? "m" : "";
      break;
    case '=': unit = "A"; p = r == '0' ? 3 : r == '1' ? 4 : 2; prefix = "u"; break;
    case '?': unit = "A"; p = 2; break;
    default: break;
  }
  TDigitDisplay d;
  d.digits = WithPointOrBlank(Digits(t, 1, 4), p);
  d.negative = Bit(t, 6, 0x04);
  d.overloadText = d.overrange = Bit(t, 6, 0x01);
  d.unit = prefix + unit;
  d.overrangeChannel = 1;
  return Finish(d);
}

// ---- UT803 ------------------------------------------------------------------------------------

std::optional<TReading> DecodeUT803(std::string_view t) {
  if (t.size() <= 8) return std::nullopt;
  const int r = At(t, 0) & 0x0F;
  const char f = static_cast<char>(At(t, 5));
  std::string unit, prefix;
  int p = r + 1;
  switch (f) {
    case '1': unit = "V"; p = 1; break;
    case '2':
      unit = "Hz";
      p = (r == 1 || r == 4) ? 2 : (r == 2 || r == 5) ? 3 : r == 3 ? 1 : r >= 8 ? r + 1 : 4;
      prefix = (r == 1 || r == 2) ? "k" : (r == 3 || r == 4) ? "M" : "";
      break;
    case '3':
      unit = "Ohm";
      p = (r == 1 || r == 4) ? 1 : (r == 2 || r == 5) ? 2 : r >= 6 ? r + 1 : 3;
      prefix = (r >= 1 && r <= 3) ? "k" : (r == 4 || r == 5) ? "M" : "";
      break;
    case '4': unit = Bit(t, 6, 0x08) ? kDegreeC : kDegreeF; p = 4; break;
    case '5': unit = "Ohm"; p = 4; break;
    case '6':
      unit = "F";
      p = (r == 1 || r == 4) ? 2 : (r == 2 || r == 5) ? 3 : r >= 7 ? r + 1 : 1;
      prefix = r <= 2 ? "n" : r <= 5 ? "u" : r == 6 ? "m" : "";
      break;
    case '9': unit = "A"; p = 2; break;
    case ';': unit = "V"; p = r == 4 ? 3 : r + 1; prefix = r == 4 ? "m" : ""; break;
    case '=': unit = "A"; p = r == 0 ? 3 : r == 1 ? 4 : r + 1; prefix = "u"; break;
    case '>': p = 4; break;
    case '?': unit = "A"; p = r == 0 ? 2 : r == 1 ? 3 : r + 1; prefix = "m"; break;
    default: break;
  }
  TDigitDisplay d;
  d.digits = WithPointOrBlank(Digits(t, 1, 4), p);
  d.negative = Bit(t, 6, 0x04);
  d.overloadText = DigitChar(At(t, 2)) == ':';
  d.overrange = Bit(t, 6, 0x01);
  d.unit = prefix + unit;
  d.overrangeChannel = 1;
  return Finish(d);
}

// ---- UT70D ------------------------------------------------------------------------------------

std::optional<TReading> DecodeUT70D(std::string_view t) {
  if (t.size() <= 11) return std::nullopt;
  const std::uint8_t f = At(t, 1), r = At(t, 2) & static_cast<std::uint8_t>(~0x40);
  std::string unit, prefix;
  int p = 2;
  switch (f) {
    case 0xA8:
    case 0xA9: unit = "A"; p = r == 0x82 ? 1 : 2; break;
    case 0xB0:
    case 0xB1: unit = "A"; p = r == 0x8A ? 3 : 2; prefix = "m"; break;
    case 0xD8: unit = "V"; p = 1; break;
    case 0xE0:
      unit = r == 0xB2 ? "S" : "Ohm";
      p = (r == 0x82 || r == 0x9A) ? 3 : (r == 0x8A || r == 0xA2) ? 1 : 2;
      prefix = (r == 0xA2 || r == 0xAA) ? "M" : (r == 0x8A || r == 0x92 || r == 0x9A) ? "k" : r == 0xB2 ? "n" : "";
      break;
    case 0xE1:
      unit = "F";
      p = (r == 0x80 || r == 0x98) ? 1 : (r == 0x90 || r == 0xA8) ? 3 : 2;
      prefix = (r == 0x80 || r == 0x88 || r == 0x90) ? "n" : (r == 0x98 || r == 0xA0 || r == 0xA8) ? "u" : "";
      break;
    case 0xE8: unit = "V"; p = r == 0x8A ? 3 : 2; prefix = "m"; break;
    case 0xF0: unit = "V"; p = r == 0x82 ? 1 : r == 0x92 ? 3 : r == 0x9A ? 4 : 2; break;
    case 0xF8:
      unit = "V";
      p = (r == 0x82 || r == 0x9A) ? 3 : r == 0x8A ? 1 : r == 0xA2 ? 4 : 2;
      prefix = r == 0x82 ? "m" : "";
      break;
    default: break;
  }
  const bool frequency = Bit(t, 4, 0x04);
  if (frequency) {
    unit = "Hz";
    if (r == 0x8C || r == 0xA4) p = 3;
    else if (r == 0x94 || r == 0xAC) p = 1;
    else if (r == 0x9C) p = 2;
    if (r == 0x8C) prefix = "";
    else if (r == 0x94 || r == 0x9C || r == 0xA4) prefix = "k";
    else if (r == 0xAC) prefix = "M";
  }
  if (r == 0x9D) {
    unit = "%";
    prefix.clear();
  }
  TDigitDisplay d;
  d.digits = WithPointOrBlank(frequency ? Digits(t, 5, 5) : Digits(t, 6, 4), p);
  d.negative = Bit(t, 4, 0x10);
  d.overloadText = DigitChar(At(t, 6)) == ':';
  d.overrange = Bit(t, 4, 0x08);
  d.unit = prefix + unit;
  d.overrangeChannel = 1;
  return Finish(d);
}

// ---- VC 920 / 940 / 960 -----------------------------------------------------------------------

std::optional<TReading> DecodeVC9x0(std::string_view t) {
  if (t.size() <= 8) return std::nullopt;
  const int r = At(t, 5) & 0x0F, f = At(t, 6) & 0x0F;
  std::string unit, prefix;
  int p = r;
  switch (f) {
    case 1:
    case 2: unit = "V"; break;
    case 3: unit = "V"; p = r + 3; prefix = "m"; break;
    case 4:
      unit = "Ohm";
      p = (r == 1 || r == 4) ? 3 : (r == 2 || r == 5) ? 1 : (r == 3 || r == 6) ? 2 : r;
      prefix = (r >= 2 && r <= 4) ? "k" : (r == 5 || r == 6) ? "M" : "";
      break;
    case 5:
      unit = "F";
      p = (r == 2 || r == 5) ? 3 : (r == 3 || r == 6) ? 1 : (r == 1 || r == 4 || r == 7) ? 2 : r;
      prefix = (r == 1 || r == 2) ? "n" : (r >= 3 && r <= 5) ? "u" : (r == 6 || r == 7) ? "m" : "";
      break;
    case 6: unit = kDegreeC; p = 4; break;
    case 7: unit = "A"; p = r == 0 ? 3 : r == 1 ? 4 : r; prefix = "u"; break;
    case 8: unit = "A"; p = r == 0 ? 2 : r == 1 ? 3 : r; prefix = "m"; break;
    case 9: unit = "A"; p = 2; break;
    case 10: unit = "Ohm"; p = 3; break;
    case 11: unit = "V"; p = 1; break;
    case 12:
      unit = "Hz";
      p = (r == 1 || r == 4 || r == 7) ? 3 : (r == 2 || r == 5) ? 1 : (r == 0 || r == 3 || r == 6) ? 2 : r;
      prefix = r <= 1 ? "" : r <= 4 ? "k" : r <= 7 ? "M" : "";
      break;
    case 13: unit = kDegreeF; p = 4; break;
    case 14: unit = "W"; p = 4; break;
    case 15: unit = "%"; break;
    default: break;
  }
  TDigitDisplay d;
  d.digits = WithPoint(Digits(t, 0, (f == 4 || f == 10) ? 4 : 5), p);
  d.negative = Bit(t, 8, 0x04);
  d.overloadText = DigitChar(At(t, 1)) == ':';
  d.unit = prefix + unit;
  return Finish(d);
}

// ---- Benning MM10 -----------------------------------------------------------------------------

std::optional<TReading> DecodeBenningMM10(std::string_view t) {
  if (t.size() < kBlock11) return std::nullopt;
  auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(At(t, i) & 0x7F); };
  int n = 0;
  for (std::size_t i = 1; i <= 4; ++i) {
    const std::uint8_t c = at(i);
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  const int r = at(0) & 0x0F;
  std::string unit = "??";
  double factor = 1.0;
  switch (static_cast<char>(at(5))) {
    case '0': unit = "A"; factor = std::pow(10.0, r - 3); break;
    case '1': unit = "V"; factor = 0.001; break;
    case '2': unit = (r >= 3 && r <= 5) ? "MHz" : "kHz"; factor = std::pow(10.0, r); break;
    case '3':
      unit = (r >= 1 && r <= 3) ? "KOhm" : (r == 4 || r == 5) ? "MOhm" : "Ohm";
      factor = std::pow(10.0, r - 1);
      break;
    case '5': unit = "Cont"; break;
    case '6':
      unit = (r >= 3 && r <= 5) ? std::string(kMicro) + "F" : r == 6 ? "mF" : "nF";
      factor = std::pow(10.0, r - 12);
      break;
    case ';':
      unit = r == 4 ? "mV" : "V";
      factor = r == 4 ? 0.0001 : std::pow(10.0, r - 3);
      break;
    case '=': unit = std::string(kMicro) + "A"; factor = std::pow(10.0, r - 7); break;
    default: break;
  }
  double value = n * factor;
  if (at(6) & 0x04) value = -value;
  TReading reading;
  reading.Values[0] = value;
  reading.DisplayText = GroupedNumber(value / UnitPrefixFactor(unit), 3) + " " + unit;
  return reading;
}

// ---- DPM821 / DPM822 --------------------------------------------------------------------------

std::optional<TReading> DecodeDPM8xx(std::string_view t) {
  if (t.size() < kBlock11) return std::nullopt;
  if (At(t, 9) != 13 || At(t, 10) != 10) {
    TReading purge;
    purge.PurgeInput = true;
    return purge;
  }
  static const double kMilliA[] = {1e-5, 1e-4, 0.001, 0.01, 0.1, 1, 10};
  static const double kVolt[] = {1e-4, 0.001, 0.01, 0.1, 1, 10, 100};
  static const double kMicroRange[] = {1e-7, 1e-6, 1e-5, 1e-4, 0.001, 0.01, 1};
  // The last range of the ampere table is 100000, not 10000, as the meter counts it.
  static const double kAmpere[] = {0.01, 0.1, 1, 10, 100, 1000, 100000};
  const int range = static_cast<int>(At(t, 0)) - '0';
  const bool knownRange = range >= 0 && range <= 6;
  std::string unit;
  double factor = 1.0;
  switch (static_cast<char>(At(t, 5))) {
    case '9': unit = "mA"; if (knownRange) factor = kMilliA[range]; break;
    case ';': unit = "V"; if (knownRange) factor = kVolt[range]; break;
    case '=': unit = "mA"; if (knownRange) factor = kMicroRange[range]; break;
    case '?': unit = "A"; if (knownRange) factor = kAmpere[range]; break;
    default: break;
  }
  const std::string digits(t.substr(1, 4));
  const bool negative = Bit(t, 6, 0x04);
  double value = DisplayNumber(digits) * factor;
  if (negative) value = -value;
  TReading reading;
  reading.Values[0] = value;
  reading.DisplayText = (negative ? "-" : " ") + digits + " " + unit;
  return reading;
}

// ---- VC 820 / VC 840 / UT60E ------------------------------------------------------------------

namespace {

// Bits numbered from 1 across the telegram, the most significant bit of each byte first.
bool MsbBit(std::string_view t, int n) {
  return (At(t, static_cast<std::size_t>((n - 1) / 8)) & (0x80u >> ((n - 1) % 8))) != 0;
}

char SegmentDigit(int code, bool hc608) {
  switch (code) {
    case 0x00: return hc608 ? '0' : '/';
    case 0x3F: return '0';
    case 0x06: return '1';
    case 0x5B: return '2';
    case 0x4F: return '3';
    case 0x66: return '4';
    case 0x6D: return '5';
    case 0x7D: return '6';
    case 0x07: return hc608 ? '/' : '7';
    case 0x27: return hc608 ? '7' : '/';
    case 0x7F: return '8';
    case 0x6F: return '9';
    default: return '/';
  }
}

}  // namespace

std::optional<TReading> DecodeVC8x0(std::string_view t) {
  if (t.size() < kSegmentBlock) return std::nullopt;
  const std::uint8_t last = At(t, 13);
  if (last != 0xE8 && last != 0xE1) return std::nullopt;
  auto digit = [&](int k) {
    const int base = 16 * k;
    const int bits[7] = {base, base + 8, base + 6, base + 5, base - 2, base - 1, base + 7};
    int code = 0;
    for (int s = 0; s < 7; ++s)
      if (MsbBit(t, bits[s])) code |= 1 << s;
    return SegmentDigit(code, false);
  };
  std::string number;
  if (MsbBit(t, 13)) number += '-';
  number += digit(1);
  if (MsbBit(t, 29)) number += '.';
  number += digit(2);
  if (MsbBit(t, 45)) number += '.';
  number += digit(3);
  if (MsbBit(t, 61)) number += '.';
  number += digit(4);
  if (number.find('/') != std::string::npos) number = kOverload;
  if (number[0] != '-') number.insert(0, " ");
  std::string prefix;
  if (MsbBit(t, 77)) prefix = "u";
  if (MsbBit(t, 85)) prefix = "m";
  if (MsbBit(t, 79)) prefix = "K";
  if (MsbBit(t, 87)) prefix = "M";
  if (MsbBit(t, 78)) prefix = "n";
  std::string unit = prefix;
  if (MsbBit(t, 101)) unit += "A";
  if (MsbBit(t, 102)) unit += "V";
  if (MsbBit(t, 103)) unit += "Hz";
  if (MsbBit(t, 94)) unit += "Ohm";
  if (MsbBit(t, 93)) unit += "F";
  if (MsbBit(t, 86)) unit = "%";
  if (last == 0xE1) unit = kDegreeC;
  TReading reading;
  reading.Values[0] = DisplayNumber(number) * UnitPrefixFactor(unit);
  std::string text = number + " " + unit;
  if (last != 0xE1) {
    if (MsbBit(t, 5)) text.insert(0, "AC ");
    if (MsbBit(t, 6)) text.insert(0, "DC ");
  }
  reading.DisplayText = text;
  return reading;
}

// ---- VA18B and DT 4000 ZC ---------------------------------------------------------------------

namespace {

int PairDigit(std::string_view t, std::size_t first) {
  const int code = 8 * (At(t, first + 1) & 0x0F) + (At(t, first) & 0x07);
  switch (code) {
    case 0x28: return 1;
    case 0x29: return 7;
    case 0x3A: return 4;
    case 0x5D: return 2;
    case 0x73: return 5;
    case 0x77: return 6;
    case 0x79: return 3;
    case 0x7B: return 9;
    case 0x7F: return 8;
    default: return 0;
  }
}

}  // namespace

std::optional<TReading> DecodeSegmentPairs(std::string_view t, TPairModel model) {
  if (t.size() < kSegmentBlock) return std::nullopt;
  double number = 1000 * PairDigit(t, 1) + 100 * PairDigit(t, 3) + 10 * PairDigit(t, 5) + PairDigit(t, 7);
  if (Bit(t, 3, 0x08)) number /= 1000;
  else if (Bit(t, 5, 0x08)) number /= 100;
  else if (Bit(t, 7, 0x08)) number /= 10;
  if (Bit(t, 1, 0x08)) number = -number;
  double factor = 1.0;
  std::string unit;
  if (Bit(t, 10, 0x02)) { factor = 1e6; unit = "M"; }
  if (Bit(t, 9, 0x02)) { factor = 1000; unit = "K"; }
  if (Bit(t, 10, 0x08)) { factor = 0.001; unit = "m"; }
  if (Bit(t, 9, 0x08)) { factor = 1e-6; unit = "u"; }
  if (Bit(t, 9, 0x04)) { factor = 1e-9; unit = "n"; }
  if (Bit(t, 11, 0x04)) unit += "Ohm";
  if (Bit(t, 11, 0x08)) unit += "F";
  if (Bit(t, 12, 0x02)) unit += "Hz";
  if (Bit(t, 12, 0x04)) unit += "V";
  if (Bit(t, 12, 0x08)) unit += "A";
  if (model == TPairModel::VA18B) {
    if (Bit(t, 13, 0x02)) unit += kDegreeC;
  } else {
    if (Bit(t, 13, 0x02)) unit += "hFE";
    if (Bit(t, 13, 0x04)) unit += kDegreeC;
  }
  TReading reading;
  reading.Values[0] = number * factor;
  reading.DisplayText = GroupedNumber(number, 3) + " " + unit;
  return reading;
}

void SyncSegmentBlocks(std::string& buffer) {
  std::size_t drop = 0;
  while (buffer.size() - drop >= 2 && (static_cast<std::uint8_t>(buffer[drop]) >> 4) != 1) ++drop;
  buffer.erase(0, drop);
}

std::vector<TReading> TakeVA18BBlocks(std::string& buffer) {
  std::vector<TReading> readings;
  SyncSegmentBlocks(buffer);
  std::size_t at = 0;
  for (; buffer.size() - at >= kSegmentBlock; at += kSegmentBlock)
    if (auto r = DecodeSegmentPairs(std::string_view(buffer).substr(at, kSegmentBlock), TPairModel::VA18B))
      readings.push_back(std::move(*r));
  buffer.erase(0, at);
  return readings;
}

std::optional<TReading> TakeDT4000Block(std::string& buffer) {
  SyncSegmentBlocks(buffer);
  if (buffer.size() < kSegmentBlock) return std::nullopt;
  std::optional<TReading> r = DecodeSegmentPairs(buffer, TPairModel::DT4000ZC);
  buffer.clear();
  return r;
}

TBlocks TakeBlocks11(std::string& buffer, bool dpm) {
  TBlocks taken;
  std::size_t at = 0;
  for (; buffer.size() - at >= kBlock11; at += kBlock11) {
    ++taken.Blocks;
    const std::string_view block = std::string_view(buffer).substr(at, kBlock11);
    std::optional<TReading> r = dpm ? DecodeDPM8xx(block) : DecodeBenningMM10(block);
    if (r && r->PurgeInput) {
      taken.Purge = true;
      buffer.clear();
      return taken;
    }
    if (r) taken.Readings.push_back(std::move(*r));
  }
  buffer.erase(0, at);
  return taken;
}

// ---- VC 608 -----------------------------------------------------------------------------------

namespace {

bool LsbBit(std::string_view t, int n) {
  return (At(t, static_cast<std::size_t>((n - 1) / 8)) & (1u << ((n - 1) % 8))) != 0;
}

// The highest bit a telegram's layout reads.
constexpr int kHC608Bits = 120;

}  // namespace

std::optional<TReading> DecodeHC608(std::string_view u, std::uint8_t& lastPoint) {
  if (u.size() * 8 < static_cast<std::size_t>(kHC608Bits)) return std::nullopt;
  const std::uint8_t point = LsbBit(u, 96) ? 4 : LsbBit(u, 68) ? 3 : LsbBit(u, 60) ? 2 : LsbBit(u, 52) ? 1 : 0;
  if (point != lastPoint) {
    lastPoint = point;
    return std::nullopt;
  }
  // a b c d e f g and the point after the digit (0: none)
  static const int kDigits[5][8] = {{45, 49, 51, 48, 47, 46, 50, 52},
                                    {53, 57, 59, 56, 55, 54, 58, 60},
                                    {61, 65, 67, 64, 63, 62, 66, 68},
                                    {89, 93, 95, 92, 91, 90, 94, 96},
                                    {97, 101, 103, 100, 99, 98, 102, 0}};
  std::string number = LsbBit(u, 43) ? "-" : "";
  for (const auto& digit : kDigits) {
    int code = 0;
    for (int s = 0; s < 7; ++s)
      if (LsbBit(u, digit[s])) code |= 1 << s;
    number += SegmentDigit(code, true);
    if (digit[7] != 0 && LsbBit(u, digit[7])) number += '.';
  }
  if (number.find('/') != std::string::npos) number = kOverload;
  std::string prefix;
  if (LsbBit(u, 118)) prefix = "u";
  if (LsbBit(u, 119)) prefix = "m";
  if (LsbBit(u, 113)) prefix = "K";
  if (LsbBit(u, 117)) prefix = "M";
  if (LsbBit(u, 120)) prefix = "n";
  std::string unit = prefix;
  static const std::pair<int, const char*> kUnits[] = {{111, "A"}, {114, "V"}, {106, "Hz"}, {110, "Ohm"},
                                                       {112, "F"}, {115, "S"}, {116, "\xB0" "C"}, {107, "\xB0" "F"}};
  for (const auto& [bit, text] : kUnits)
    if (LsbBit(u, bit)) unit += text;
  TReading reading;
  reading.Values[0] = DisplayNumber(number) * UnitPrefixFactor(unit);
  reading.DisplayText = number + " " + unit;
  return reading;
}

std::optional<TReading> CollectHC608(std::string_view received, THC608State& state) {
  state.Collected.append(received.substr(0, std::min<std::size_t>(received.size(), THC608State::kMaxCollected)));
  if (state.Collected.size() > THC608State::kMaxCollected)
    state.Collected.erase(0, state.Collected.size() - THC608State::kMaxCollected);
  const std::size_t close = state.Collected.find(']');
  if (close == std::string::npos) return std::nullopt;
  // The frame is the p characters after the opening one, p being the position of "]" counted
  // from 1; the meter's pairs end before the "]".
  const std::size_t p = close + 1;
  const std::string frame = state.Collected.substr(std::min<std::size_t>(1, state.Collected.size()), p);
  std::string unpacked;
  for (std::size_t i = 0; i + 1 < frame.size(); i += 2)
    unpacked += static_cast<char>((16 * static_cast<std::uint8_t>(frame[i + 1]) + static_cast<std::uint8_t>(frame[i])) & 0xFF);
  std::optional<TReading> reading = DecodeHC608(unpacked, state.LastPoint);
  state.Collected.erase(0, p);
  return reading;
}

// ---- MS-1280 ----------------------------------------------------------------------------------

namespace {

std::string PackedDisplay(std::string_view t, std::size_t status, bool& overload) {
  const std::uint8_t s = At(t, status), hi = At(t, status + 1), lo = At(t, status + 2);
  overload = (s & 0x20) != 0;
  if (overload) return "O.L";
  const int point = s & 0x0F;
  std::string text = (s & 0x10) ? "-" : "";
  text += static_cast<char>('0' + (hi >> 4));
  if (point == 8) text += '.';
  text += static_cast<char>('0' + (hi & 0x0F));
  if (point == 4) text += '.';
  text += static_cast<char>('0' + (lo >> 4));
  if (point == 2) text += '.';
  text += static_cast<char>('0' + (lo & 0x0F));
  return text;
}

std::string GeneratorSetting(std::uint8_t code) {
  switch (code) {
    case 0x11: return "1";
    case 0x22: return "5";
    case 0x33: return "10";
    case 0x44: return "50";
    case 0x55: return "60";
    case 0x66: return "100";
    case 0x77: return "400";
    case 0x88: return "500";
    case 0x99: return "1000";
    case 0xAA: return "2000";
    case 0xBB: return "4000";
    case 0xCC: return "5000";
    case 0xDD: return "10000";
    default: return "";
  }
}

std::pair<std::string, std::string> MS1280Units(std::uint8_t mode) {
  switch (mode) {
    case 0x00: return {"mV", "mV"};
    case 0x01: return {"V", "V"};
    case 0x11: return {"V", "KHz"};
    case 0x20: return {"Ohm", "Ohm"};
    case 0x21: return {"KOhm", "KOhm"};
    case 0x22: return {"MOhm", "MOhm"};
    case 0x30: return {"uA", "uA"};
    case 0x41: return {"mA", "mA"};
    case 0x60: return {"uA", "KHz"};
    case 0x71: return {"mA", "KHz"};
    case 0x90:
    case 0x91: return {"MHz", "V"};
    case 0x92:
    case 0x93:
    case 0x94: return {"KHz", "V"};
    case 0xA0: return {"nF", "nF"};
    case 0xB0: return {"Hz", "V"};
    case 0xE1: return {"mV", ""};
    case 0xE3: return {kDegreeC, kDegreeF};
    default: return {"", ""};
  }
}

}  // namespace

std::optional<TReading> DecodeMS1280(std::string_view t) {
  if (t.size() > kMS1280Telegram) {
    TReading outOfStep;
    outOfStep.DisplayText = "----";
    outOfStep.ClearOnline = true;
    outOfStep.PurgeInput = true;
    return outOfStep;
  }
  if (t.size() != kMS1280Telegram) return std::nullopt;
  const std::uint8_t mode = At(t, 1);
  const auto [mainUnit, secondUnit] = MS1280Units(mode);
  bool mainOverload = false, secondOverload = false;
  std::string main = PackedDisplay(t, 2, mainOverload);
  if ((mode & 0xB0) == 0xB0 && !mainOverload) main = GeneratorSetting(At(t, 4));
  const std::string second = PackedDisplay(t, 5, secondOverload);
  TReading reading;
  const double overrange = main.find("O.L") != std::string::npos ? 5.0 : 0.0;
  reading.Values[2] = overrange;
  if (overrange < 2.5) reading.Values[0] = DisplayNumber(main) * UnitPrefixFactor(mainUnit);
  reading.DisplayText = main + " " + mainUnit;
  if (second.find("O.L") == std::string::npos) reading.Values[1] = DisplayNumber(second) * UnitPrefixFactor(secondUnit);
  return reading;
}

}  // namespace meter
