#pragma once
// What a serial node is, beyond its name: the kind of node (its device number), and for a USB
// adapter the USB device behind it as the system's device tree shows it. A name (a by-id link,
// /dev/ttyUSB0, a bridge's link) may lead to another device after a hub reset or a replug; a
// line that comes back during a run is opened again only when it is the same device.
#include <sys/types.h>

#include <string>
#include <vector>

namespace serial {

struct TNodeIdentity {
  bool Known = false;           // taken from an open node
  unsigned Major = 0, Minor = 0;  // the node's device number
  std::string Name;             // the kernel's name ("ttyUSB1"), else the node without "/dev/" ("pts/5")
  // The USB device behind the node, empty when the node is on no USB device.
  std::string Vendor, Product;  // idVendor, idProduct ("1a86", "7523")
  std::string Serial;           // its serial number, "" when it has none
  std::string UsbPort;          // where it is plugged ("1-1.3")
  std::string Interface;        // which of its serial interfaces ("1.0"), for adapters with several
  bool Usb() const { return !Vendor.empty(); }
};

// The identity of an open descriptor: the device number from the descriptor itself, the rest
// from the device tree (dev/char/<major>:<minor> below DeviceTreeRoot). node is the name the
// kernel gives the descriptor ("/dev/ttyUSB0").
TNodeIdentity IdentityOf(int fd, const std::string& node);
// The same for a character device known by its number only, before anything opens it: opening
// a serial node raises its control lines, which resets or switches what hangs on them.
TNodeIdentity IdentityOfDevice(dev_t device, const std::string& node);
// True when now is the device first was: the same kind of node, and then for a USB adapter the
// same vendor, product and interface, with the same serial number where it has one (so it may
// come back in another USB port) or else in the same USB port; anything else by its device
// number (a pseudo-terminal's number, a built-in port's minor). Cloned chips share one serial
// number: while two adapters present have the serial number, the USB port tells them apart too.
bool SameDevice(const TNodeIdentity& first, const TNodeIdentity& now);

// A serial number names one adapter only when no other adapter is known to carry it: the device
// tree's reading keeps 64 characters of it (a longer one may end alike in two adapters), and a
// number the program kept met its adapter beside a present twin (cloned chips). Such a number
// needs the port to match as well. SetSharedSerials replaces the known ones (SharedSerialKey each).
bool SerialNamesOne(const TNodeIdentity& id);
std::string SharedSerialKey(const TNodeIdentity& id);
void SetSharedSerials(std::vector<std::string> keys);

// The serial nodes of USB adapters the device tree holds now and /dev has a node for (at most
// 512), each with its device number.
std::vector<TNodeIdentity> PresentAdapters();
// Where the adapter own is now: found by its serial number (among cloned chips by its USB port
// as well), else by its USB port. node: the device node that carries it ("/dev/ttyUSB1"), ""
// when none is there. Known is false when it is not present or cannot be told from another.
TNodeIdentity FindAdapter(const TNodeIdentity& own, std::string* node = nullptr);
// "1a86:7523 at 1-1.3", "0403:6001 S/N A10K3 at 1-2": the adapter without its node's name
// (at: the word of the user's language).
std::string AdapterText(const TNodeIdentity& id, const std::string& at = " at ");

// A terminal device by its number, as the device tree files it (a tty folder), or a
// pseudo-terminal's (which the tree does not list): what a COM number may open. A disk, a tape,
// /dev/null or a watchdog is none, nor an alias of the current terminal (/dev/tty, /dev/console,
// /dev/tty0) or /dev/ptmx. A machine without a device tree cannot tell: any character
// device is taken, as the open's own check then decides.
bool IsTerminalDevice(dev_t device);

// The device tree's folder ("/sys"). Tests lay out a fake tree and name it here; "" restores
// the system's. Not taken from the environment: a privileged start reads only the system's.
void SetDeviceTreeRoot(const std::string& root);
std::string DeviceTreeRoot();

}  // namespace serial
