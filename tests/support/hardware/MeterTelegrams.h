#pragma once
// What the digit-code, segment and packed-decimal meters send, built from what their displays
// show: the tests' meter simulators and the fuzz target's starting inputs use the same bytes.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace metersim {

// Four digit characters ("0".."9", ":" or "?") as digit bytes, each 0x30 plus the digit code.
std::string DigitBytes(const std::string& digits);

// VC 850: sign byte, four digits, point code; bytes 7 to 10 carry the unit bits. 14 bytes.
std::string VC850(std::uint8_t sign, const std::string& digits, std::uint8_t pointCode, std::uint8_t b7,
                  std::uint8_t b8, std::uint8_t b9, std::uint8_t b10);
// VC 870: function and range characters, select bit, five main and five secondary digits,
// status byte 15 (negative 0x04, overload 0x01), secondary flag. 23 bytes.
std::string VC870(char function, char range, bool select, const std::string& main, const std::string& second,
                  std::uint8_t status, bool dual);
// UT70B and UT803: range byte, four digits, function character, status byte; 14 and 11 bytes.
std::string UT70B(char range, const std::string& digits, char function, std::uint8_t status);
std::string UT803(std::uint8_t range, const std::string& digits, char function, std::uint8_t status);
// UT70D: function, range, status byte 4, five digits (the first shown in frequency mode). 14 bytes.
std::string UT70D(std::uint8_t function, std::uint8_t range, std::uint8_t status, const std::string& digits);
// VC 920/940/960: five digits, range number, function number, byte 8. 11 bytes.
std::string VC9x0(const std::string& digits, std::uint8_t range, std::uint8_t function, std::uint8_t b8);
// Benning MM10 and DPM8xx: 11-byte blocks; range, four digit characters, function, status.
std::string Benning(std::uint8_t range, const std::string& digits, char function, std::uint8_t status);
std::string DPM(char range, const std::string& digits, char function, std::uint8_t status);

// The 14-byte segment telegram (VC 820/840, UT60E, VA18B, DT 4000 ZC): a display text of four
// digits with an optional "-" in front and points after digits ("x" shows a pattern no digit
// has), further bits numbered from 1 with the most significant bit of each byte first, and the
// last byte. Every byte carries its block position in its high four bits.
std::string Segments(const std::string& display, std::initializer_list<int> bits, std::uint8_t last = 0xE8);

// VC 608: a display text of five digits with an optional "-" and points, unit bits numbered
// from 1 with the least significant bit first; the frame "[" pairs "]".
std::string HC608Frame(const std::string& display, std::initializer_list<int> bits);

// MS-1280: mode, main status/digits/digits, secondary status/digits/digits. 9 bytes.
std::string MS1280(std::uint8_t mode, std::uint8_t mainStatus, std::uint8_t main12, std::uint8_t main34,
                   std::uint8_t secondStatus = 0, std::uint8_t second12 = 0, std::uint8_t second34 = 0);

}  // namespace metersim
