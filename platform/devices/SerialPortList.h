#pragma once
// The serial ports this machine has, for the dialogs that map a COM number to one, and the
// [COM] map of Settings/Devices.ini that holds the choice ("COM1=/dev/ttyUSB0"; the file stays
// readable and may be edited by hand). A port added or unplugged shows at the next listing; a
// new mapping counts at the next open, without a restart.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/devices/SerialIdentity.h"

namespace serial {

struct TPortEntry {
  std::string Path;     // what the map stores: /dev/serial/by-id/... or /dev/ttyUSB0
  std::string Label;    // what a list shows: the path, then product and serial number where known
  std::string Node;     // the device node the path leads to (/dev/ttyUSB0)
  bool Accessible = false;  // this user may open it for reading and writing
  bool Pseudo = false;      // a pseudo-terminal (the list marks it in the user's language)
};

// Which pseudo-terminals a listing holds. Every terminal window of the user is one, so a list
// of devices holds only those a COM number already names, unless the user asks for all (a
// simulator or a bridge such as socat to choose).
enum class PseudoTerminals { Chosen, All };

// Every port: /dev/serial/by-id names first (they survive replugging), then the ttyUSB,
// ttyACM and ttyS nodes with a UART behind them that no by-id name already stands for, then
// pseudo-terminals as asked for ("chosen": named by the [COM] map by path or node): a bridge's
// by the link it keeps (in devRoot, /tmp or a folder of a mapped link), others by number. devRoot
// and sysRoot are "/dev" and "/sys" unless a test lays out its own. Bounded: at most 512
// entries.
std::vector<TPortEntry> ListSerialPorts(const std::string& devRoot = "/dev", const std::string& sysRoot = "/sys",
                                        PseudoTerminals pts = PseudoTerminals::Chosen);
inline std::vector<TPortEntry> ListSerialPorts(PseudoTerminals pts) { return ListSerialPorts("/dev", "/sys", pts); }

// The [COM] map: COM number -> device path, numbers 1..255 only.
std::map<int, std::string> ComMap();
// Maps a COM number to a device (an empty path removes the mapping). Throws EIniFileException
// when the settings file cannot be written. The user's choice is the word that the device there
// now is the number's: the adapter it leads to replaces the one the number met before.
void SetComDevicePath(int number, const std::string& path);

// The USB adapter each COM number met, kept beside the map (section [COM identity]) so that a
// later run tells it from another that took its kernel name: the map's path it met it under,
// the kind of node (its major number), vendor, product, interface, serial number and USB port,
// and the machine it was met on. Known is false when none is kept for that path (a map written
// before, or changed by hand since) or it was met on another machine.
TNodeIdentity RememberedAdapter(int number, const std::string& path);
// Keeps id for the number's path; an id that is no USB adapter forgets what was kept. Never throws.
void RememberAdapter(int number, const std::string& path, const TNodeIdentity& id);

// Which node an open of a COM number takes. Outside a run's hold on its device (own nullptr or
// not Known), the adapter the number met before is followed to its new node when the path leads
// elsewhere or nowhere, and a path that leads to another device while the own one cannot be
// found is refused (Refused). Within a run the path is taken as it is: the port judges it
// against the run's device.
struct TAdapterRoute {
  std::string Path;          // what to open: the map's path, or the own adapter's node
  bool Followed = false;     // Path is the own adapter's new node
  bool Refused = false;
  TNodeIdentity Own;         // the adapter the number belongs to (Known when there is one)
  TNodeIdentity OwnNow;      // where it is now (Known when present)
  TNodeIdentity Found;       // Refused: what the path leads to
  bool Remembered = false;   // the settings keep an adapter for the number and this path
};
TAdapterRoute RouteToAdapter(int number, const std::string& path, const TNodeIdentity* own);

// Told when an open followed a COM number's adapter to another node (the number, the map's path,
// the adapter as it is now); the hardware layer turns it into a note.
using AdapterFollowedHandler = std::function<void(int number, const std::string& path, const TNodeIdentity& now)>;
void SetAdapterFollowedHandler(AdapterFollowedHandler handler);
void ReportAdapterFollowed(int number, const std::string& path, const TNodeIdentity& now);

}  // namespace serial
