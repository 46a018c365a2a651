#include "hardware/MeterSim.h"

namespace metersim {

namespace {
std::string Right(const std::string& s, std::size_t n) { return s.size() >= n ? s.substr(0, n) : std::string(n - s.size(), ' ') + s; }
std::string Left(const std::string& s, std::size_t n) { return s.size() >= n ? s.substr(0, n) : s + std::string(n - s.size(), ' '); }
}  // namespace

std::string Line14(const std::string& mode, const std::string& number, const std::string& unit) {
  return Left(mode, 2) + Right(number, 7) + Left(unit, 4) + "\r";
}

std::string Pr506(const std::string& mode, const std::string& number, const std::string& unit) {
  return mode + " " + number + " " + unit + "\r";
}

std::string Vc350(const std::string& number, const std::string& unit) { return Right(number, 8) + Left(unit, 3) + "\r"; }

std::string Vc6x5(const std::string& text) { return text + "\r\n"; }

std::string GdmFrame(const std::string& number, const std::string& unit, const std::string& number2,
                     const std::string& unit2) {
  return "\x02" "DC" + Right(number, 6) + Left(unit, 4) + "  " + Right(number2, 6) + Left(unit2, 4);
}

std::string Lx1108(char range, bool lux, const std::string& digits) {
  std::string s = "LX 1" + std::string(1, lux ? '5' : '0') + "0" + std::string(1, range) + "0000" + Right(digits, 4) + "\r";
  return s;
}

std::string Sartorius(char sign, const std::string& number, const std::string& unit) {
  return std::string(1, sign) + " " + Right(number, 8) + " " + Left(unit, 2) + "\r\n";
}

std::string Hygrometer(const std::string& temperature, const std::string& humidity) {
  return " " + Right(temperature, 5) + "C" + Right(humidity, 7) + "%\r";
}

}  // namespace metersim
