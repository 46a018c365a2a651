#pragma once
// What the text-line meters send, built from readings: the tests' pty simulators and the fuzz
// seeds speak through these.
#include <string>

namespace metersim {

// A 14-character line: mode in 1-2, the number right-aligned in 3-9, the unit in 10-13, CR.
std::string Line14(const std::string& mode, const std::string& number, const std::string& unit);
// "<mode> <number> <unit>" and CR.
std::string Pr506(const std::string& mode, const std::string& number, const std::string& unit);
// Number in 1-8, unit in 9-11 (a blank or "z" at 11), CR.
std::string Vc350(const std::string& number, const std::string& unit);
// A streamed line ended by CR LF.
std::string Vc6x5(const std::string& text);
// One STX frame: main number 3-8, unit 9-12, secondary number 15-20, unit 21-24.
std::string GdmFrame(const std::string& number, const std::string& unit, const std::string& number2,
                     const std::string& unit2);
// 16 bytes: "5" at 5 for lux, the range code at 7, four digits at 12-15, CR.
std::string Lx1108(char range, bool lux, const std::string& digits);
// Sign at 1, number in 3-10, unit in 12-13, CR LF.
std::string Sartorius(char sign, const std::string& number, const std::string& unit);
// Temperature with "C" in 1-9, humidity with "%" in 8-15, CR.
std::string Hygrometer(const std::string& temperature, const std::string& humidity);

}  // namespace metersim
