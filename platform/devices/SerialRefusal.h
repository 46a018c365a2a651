#pragma once
// Why a COM port could not be opened (platform/devices/SerialPort.cpp reports it here).
#include <functional>
#include <string>

namespace serial {

// Why an open of a COM number failed. The device layer knows the cause, the layer above knows
// the component and the user's language: it installs a handler that turns the cause into
// advice (the port itself stays closed, as before).
enum class OpenFailure { NotMapped, Missing, Permission, Busy, NotTerminal, Other };
struct TOpenRefusal {
  int Com = 0;
  std::string Path;  // "" when the number is not mapped
  OpenFailure Why = OpenFailure::Other;
  int Error = 0;  // errno of the refused call
};
using OpenRefusedHandler = std::function<void(const TOpenRefusal&)>;
void SetOpenRefusedHandler(OpenRefusedHandler handler);
// The cause an errno of open() stands for.
OpenFailure OpenFailureOf(int error);

}  // namespace serial
