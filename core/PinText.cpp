// Text <-> value conversion of string pins, as the shared helpers define it. The definitions
// are weak: once the shared helpers unit provides StrToValue and ValueToStr, the linker takes
// those and this file can go.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/Stream.h"

namespace {

// Changes only a to z; other bytes pass through.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool HexInteger(const std::string& s, Value& out) {
  // "$" and 1..8 hexadecimal digits; 32 bits, so "$FFFFFFFF" is -1.
  if (s.size() < 2) return false;
  std::uint64_t v = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
          : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<std::uint64_t>(d);
    // The limit is on the value, so leading zeros do not count. Checked after each digit, v stays
    // below 2^36 and cannot overflow.
    if (v > 0xFFFFFFFFull) return false;
  }
  // Through the signed 32-bit type, "$80000000" becomes -2147483648.
  out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return true;
}

}  // namespace

__attribute__((weak)) Value TextToNumber(const std::string& text) {
  Value hex;
  // A "$" text that is no valid hex number falls through: "$12G" is read below as 12.
  if (!text.empty() && text[0] == '$' && HexInteger(text, hex)) return hex;
  std::string up = Upper(text);
  // The word counts anywhere in the text, and TRUE is tested before FALSE.
  if (up.find("TRUE") != std::string::npos) return 5.0L;
  if (up.find("FALSE") != std::string::npos) return 0.0L;
  std::string s;
  // Blanks go and a comma becomes a point, so "1 234,5" reads 1234.5.
  for (char c : text) {
    if (c == ' ') continue;
    s += (c == ',') ? '.' : c;
  }
  std::size_t first = s.find_first_of("0123456789");
  if (first == std::string::npos) return 0.0L;
  std::size_t end = s.find_first_not_of("0123456789+-.Ee", first);
  if (end == std::string::npos) end = s.size();
  // Stays 0 when from_chars finds the number out of range, as with "1E99999".
  Value v = 0.0L;
  // The longest well-formed prefix of the run counts ("1.2.3" gives 1.2).
  std::from_chars(s.data() + first, s.data() + end, v, std::chars_format::general);
  // The run starts at a digit, so a minus directly before it is applied here.
  if (first > 0 && s[first - 1] == '-') v = -v;
  return v;
}

__attribute__((weak)) Value StrToValue(const std::string& s) { return TextToNumber(s); }

__attribute__((weak)) std::string ValueToStr(Value v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  // Negative zero lands here too and gives "0" without a sign.
  if (v == 0) return "0";
  char buf[64];
  // Seven places after the point make 8 significant digits, already rounded.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 7);
  std::string sci(buf, res.ptr);  // "-d.ddddddde+XX"
  bool neg = sci[0] == '-';
  std::size_t ePos = sci.find('e');
  int exp = std::stoi(sci.substr(ePos + 1));
  std::string digits;
  for (std::size_t i = neg ? 1 : 0; i < ePos; ++i)
    if (sci[i] != '.') digits += sci[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = neg ? "-" : "";
  // Plain notation from 0.00001 up to 8 digits before the point: 1234.5 has digits "12345" and exp
  // 3, so it splits after the fourth digit; 1200 has "12" and gets two zeros; 0.00012 has exp -4
  // and gets three zeros after "0.".
  if (exp <= 7 && exp >= -5) {
    if (exp < 0) {
      out += "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
    } else if (static_cast<int>(digits.size()) <= exp + 1) {
      out += digits + std::string(static_cast<std::size_t>(exp + 1) - digits.size(), '0');
    } else {
      out += digits.substr(0, static_cast<std::size_t>(exp + 1)) + "." +
             digits.substr(static_cast<std::size_t>(exp + 1));
    }
  } else {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    std::string e = std::to_string(exp < 0 ? -exp : exp);
    // The exponent is padded to four digits: 123456789 gives "1.2345679E+0008".
    out += std::string("E") + (exp < 0 ? "-" : "+") + std::string(e.size() < 4 ? 4 - e.size() : 0, '0') + e;
  }
  return out;
}
