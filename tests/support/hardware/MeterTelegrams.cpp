#include "hardware/MeterTelegrams.h"

#include <vector>

namespace metersim {
namespace {

char B(int v) { return static_cast<char>(v & 0xFF); }

int SegmentCode(char c, bool hc608) {
  switch (c) {
    case '0': return 0x3F;
    case '1': return 0x06;
    case '2': return 0x5B;
    case '3': return 0x4F;
    case '4': return 0x66;
    case '5': return 0x6D;
    case '6': return 0x7D;
    case '7': return hc608 ? 0x27 : 0x07;
    case '8': return 0x7F;
    case '9': return 0x6F;
    case ' ': return 0x00;
    default: return 0x09;  // segments a and d: no digit looks like that
  }
}

struct TDisplay {
  bool negative = false;
  std::vector<int> codes;
  std::vector<bool> pointAfter;
};

TDisplay Parse(const std::string& display, bool hc608) {
  TDisplay d;
  for (char c : display) {
    if (c == '-' && d.codes.empty()) d.negative = true;
    else if (c == '.' && !d.codes.empty()) d.pointAfter.back() = true;
    else {
      d.codes.push_back(SegmentCode(c, hc608));
      d.pointAfter.push_back(false);
    }
  }
  return d;
}

void SetMsb(std::string& t, int n) { t[static_cast<std::size_t>((n - 1) / 8)] |= B(0x80 >> ((n - 1) % 8)); }
void SetLsb(std::string& t, int n) { t[static_cast<std::size_t>((n - 1) / 8)] |= B(1 << ((n - 1) % 8)); }

}  // namespace

std::string DigitBytes(const std::string& digits) {
  std::string s;
  for (char c : digits) s += B(0x30 | (c & 0x0F));
  return s;
}

std::string VC850(std::uint8_t sign, const std::string& digits, std::uint8_t pointCode, std::uint8_t b7,
                  std::uint8_t b8, std::uint8_t b9, std::uint8_t b10) {
  std::string t(14, '\0');
  t[0] = B(sign);
  t.replace(1, 4, DigitBytes(digits));
  t[5] = ' ';
  t[6] = B(0x30 | pointCode);
  // Bits no layout reads are set, so no byte is zero: the receiver ends a first chunk there.
  t[7] = B(b7 | 0x80);
  t[8] = B(b8 | 0x80);
  t[9] = B(b9 | 0x04);
  t[10] = B(b10 | 0x80);
  t[11] = B(0x80);
  t[12] = '\r';
  t[13] = '\n';
  return t;
}

std::string VC870(char function, char range, bool select, const std::string& main, const std::string& second,
                  std::uint8_t status, bool dual) {
  std::string t(23, '0');
  t[0] = function;
  t[1] = B(0x30 | (select ? 1 : 0));
  t[2] = range;
  t.replace(3, 5, DigitBytes(main));
  t.replace(8, 5, DigitBytes(second));
  t[15] = B(0x30 | status);
  t[20] = B(0x30 | (dual ? 1 : 0));
  t[21] = '\r';
  t[22] = '\n';
  return t;
}

std::string UT70B(char range, const std::string& digits, char function, std::uint8_t status) {
  std::string t(14, '0');
  t[0] = range;
  t.replace(1, 4, DigitBytes(digits));
  t[5] = function;
  t[6] = B(0x30 | status);
  t[12] = '\r';
  t[13] = '\n';
  return t;
}

std::string UT803(std::uint8_t range, const std::string& digits, char function, std::uint8_t status) {
  std::string t(11, '0');
  t[0] = B(0x30 | range);
  t.replace(1, 4, DigitBytes(digits));
  t[5] = function;
  t[6] = B(0x30 | status);
  t[9] = '\r';
  t[10] = '\n';
  return t;
}

std::string UT70D(std::uint8_t function, std::uint8_t range, std::uint8_t status, const std::string& digits) {
  std::string t(14, '\x80');
  t[0] = B(0xA0);
  t[1] = B(function);
  t[2] = B(range);
  t[4] = B(status | 0x80);
  t.replace(5, 5, DigitBytes(digits));
  t[12] = '\r';
  t[13] = '\n';
  return t;
}

std::string VC9x0(const std::string& digits, std::uint8_t range, std::uint8_t function, std::uint8_t b8) {
  std::string t(11, '\0');
  t.replace(0, 5, DigitBytes(digits));
  t[5] = B(0x30 | range);
  t[6] = B(0x30 | function);
  t[7] = B(0x30);
  t[8] = B(b8 | 0x30);
  t[9] = '\r';
  t[10] = '\n';
  return t;
}

std::string Benning(std::uint8_t range, const std::string& digits, char function, std::uint8_t status) {
  std::string t(11, '0');
  t[0] = B(0x30 | range);
  t.replace(1, 4, digits);
  t[5] = function;
  t[6] = B(0x30 | status);
  t[9] = '\r';
  t[10] = '\n';
  return t;
}

std::string DPM(char range, const std::string& digits, char function, std::uint8_t status) {
  std::string t(11, '0');
  t[0] = range;
  t.replace(1, 4, digits);
  t[5] = function;
  t[6] = B(0x30 | status);
  t[9] = '\r';
  t[10] = '\n';
  return t;
}

std::string Segments(const std::string& display, std::initializer_list<int> bits, std::uint8_t last) {
  std::string t(14, '\0');
  for (int i = 0; i < 13; ++i) t[static_cast<std::size_t>(i)] = B((i + 1) << 4);
  t[13] = B(last);
  const TDisplay d = Parse(display, false);
  if (d.negative) SetMsb(t, 13);
  static const int kPoint[] = {29, 45, 61};
  for (std::size_t k = 0; k < d.codes.size() && k < 4; ++k) {
    const int base = 16 * static_cast<int>(k + 1);
    const int segment[7] = {base, base + 8, base + 6, base + 5, base - 2, base - 1, base + 7};
    for (int s = 0; s < 7; ++s)
      if (d.codes[k] & (1 << s)) SetMsb(t, segment[s]);
    if (k < 3 && d.pointAfter[k]) SetMsb(t, kPoint[k]);
  }
  for (int n : bits) SetMsb(t, n);
  return t;
}

std::string HC608Frame(const std::string& display, std::initializer_list<int> bits) {
  std::string u(15, '\0');
  const TDisplay d = Parse(display, true);
  if (d.negative) SetLsb(u, 43);
  static const int kDigits[5][8] = {{45, 49, 51, 48, 47, 46, 50, 52},
                                    {53, 57, 59, 56, 55, 54, 58, 60},
                                    {61, 65, 67, 64, 63, 62, 66, 68},
                                    {89, 93, 95, 92, 91, 90, 94, 96},
                                    {97, 101, 103, 100, 99, 98, 102, 0}};
  for (std::size_t k = 0; k < d.codes.size() && k < 5; ++k) {
    for (int s = 0; s < 7; ++s)
      if (d.codes[k] & (1 << s)) SetLsb(u, kDigits[k][s]);
    if (kDigits[k][7] && d.pointAfter[k]) SetLsb(u, kDigits[k][7]);
  }
  for (int n : bits) SetLsb(u, n);
  // Each byte goes as two characters from "0" to "?", the low half first; the meter's receiver
  // adds 16 times the second character's code to the first's.
  std::string frame = "[";
  for (char c : u) {
    const int v = static_cast<std::uint8_t>(c);
    frame += B(0x30 + (v & 0x0F));
    frame += B(0x30 + (((v >> 4) - 3) & 0x0F));
  }
  return frame + "]";
}

std::string MS1280(std::uint8_t mode, std::uint8_t mainStatus, std::uint8_t main12, std::uint8_t main34,
                   std::uint8_t secondStatus, std::uint8_t second12, std::uint8_t second34) {
  std::string t(9, '\0');
  t[0] = B(0x02);
  t[1] = B(mode);
  t[2] = B(mainStatus);
  t[3] = B(main12);
  t[4] = B(main34);
  t[5] = B(secondStatus);
  t[6] = B(second12);
  t[7] = B(second34);
  t[8] = B(0x03);
  return t;
}

}  // namespace metersim
