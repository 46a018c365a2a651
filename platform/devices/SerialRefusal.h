#pragma once
// Why a COM port could not be opened (platform/devices/SerialPort.cpp reports it here).
#include <functional>
#include <string>
#include <utility>

#include "platform/devices/SerialIdentity.h"

namespace serial {

// Why an open of a COM number failed. The device layer knows the cause, the layer above knows
// the component and the user's language: it installs a handler that turns the cause into
// advice (the port itself stays closed, as before).
// InUse: the node is the controlling terminal of a session (a terminal window, a login); such a
// node is never taken for a device, since what is typed there would reach the program.
// OtherDevice: the port keeps the device of its first open (KeepIdentity) and the name now leads
// to another one; nothing touched it.
enum class OpenFailure { NotMapped, Missing, Permission, Busy, NotTerminal, InUse, OtherDevice, Other };
struct TOpenRefusal {
  TOpenRefusal() = default;
  TOpenRefusal(int com, std::string path, OpenFailure why, int error)
      : Com(com), Path(std::move(path)), Why(why), Error(error) {}
  int Com = 0;
  std::string Path;  // "" when the number is not mapped
  OpenFailure Why = OpenFailure::Other;
  int Error = 0;  // errno of the refused call
  int Session = 0;       // InUse: the session whose terminal it is (its leader's process id)
  std::string Program;   // InUse: the session leader's program name, "" when unknown
  TNodeIdentity Found;   // OtherDevice: what the name leads to now
  TNodeIdentity Own;     // OtherDevice: the adapter the number belongs to, where known
  TNodeIdentity OwnNow;  // OtherDevice: where that adapter is now (Known when present)
  int FoundCom = 0;      // OtherDevice: the COM number of this program whose adapter Found is
  int HeldBy = 0;        // Busy: the COM number of this program that holds the device open
};
using OpenRefusedHandler = std::function<void(const TOpenRefusal&)>;
void SetOpenRefusedHandler(OpenRefusedHandler handler);
// The cause an errno of open() stands for.
OpenFailure OpenFailureOf(int error);

}  // namespace serial
