#pragma once
// What the user reads when a device cannot start: the cause in the device layer's terms turned
// into one line in the current language that says what to do on this system. During a run
// start these lines go into the run's one list of refusals (platform/DeviceNotes.h).
#include <string>

#include "platform/devices/Hid.h"
#include "platform/devices/SerialPortList.h"
#include "platform/devices/SerialRefusal.h"
#include "platform/devices/VendorRefusal.h"

// "COM 1 (/dev/ttyUSB0): ..." with the fix for the cause (the dialout group, a busy or missing
// node, a COM number without a port).
// A COM number as every sentence of the program writes it: "COM 12" (the settings file's keys
// keep their own "COM12").
std::string ComName(int number);
std::string SerialRefusalText(const serial::TOpenRefusal& r);
// The same without the "COM 1 (/dev/ttyUSB0): " in front.
std::string SerialRefusalReason(const serial::TOpenRefusal& r);
// "COM 9's adapter (1a86:7523 at 1-1.3) is now ttyUSB1" (now Known) or "... is not found".
// within: said inside a sentence (German and French begin in lower case).
std::string OwnAdapterText(int com, const serial::TNodeIdentity& own, const serial::TNodeIdentity& now,
                           bool within = false);
// "; COM 10's adapter": whose adapter a device under another number's name is ("" for 0).
std::string WhoseAdapterText(int com);
// A device this program's own COM line holds open: never "another program".
std::string BusyOwnLineText(int com);
// A compiled program says at its start whether its user reaches the Hardware... dialog (the
// designer always does): it has no menu, only its panel's hardware button (F6), which its
// designer may have left off.
void SetCompiledHardwareButton(bool shown);
// "If the device there is the right one" ... what this program's user does to take it: the
// Hardware... dialog where it can be reached; in a compiled program without it, the line of
// the number kept in the program's own settings file, then a new run. loss: said after a loss
// within a run, as "not opened; ..." ends.
std::string TakeDeviceThereText(int com, bool loss);
// The note of a start that opened a COM number's adapter under its new node, not its map's path.
std::string AdapterFollowedText(int com, const std::string& path, const serial::TNodeIdentity& now);
// The heading such notes stand under in the run's notes (they did start).
std::string AdapterFollowedHeading();
// The library file looked for, the folder, found or not, and the entry it lacks (missingEntry
// non-empty: the file is there but incomplete).
std::string VendorRefusalText(const std::string& windowsName, const vendor::TRefusal& r,
                              const std::string& missingEntry = {});
// A converter that needs modem lines (DTR, RTS) on a port that has none, such as a
// pseudo-terminal or an adapter without them.
std::string ControlLinesText();
// The vendor folder a user picked in Options (ANSI path): stored in [Vendor] Folder of
// Devices.ini when it may serve; otherwise nothing is stored and the reason comes back.
std::string ChooseVendorFolder(const std::string& folder);
// Why the device settings (Devices.ini) were left unchanged: their lock file is no plain file of
// this user's, or cannot be opened or locked, or the file itself cannot be read or written; what
// to do about it.
std::string SettingsLockText(const serial::TSettingsLockRefusal& r);
// The heading of a run start's notes on what a running device met and the settings could not keep.
std::string SettingsNotKeptHeading();
// "HID device /dev/hidraw3: access refused (...)" with the udev rule and its install command
// for a node the user may not open; unplugged and other causes in their own words.
std::string HidRefusalText(const hid::TOpenRefusal& r);
// What a user who may not open a serial node does about it, from the node's facts: the node's
// own group when it gives its group access and the user is not in it (or this session began
// before the user joined it); a node no group may use (group root, or no group rights) needs
// an administrator to give it a group.
struct TNodeAccess {
  std::string Node;      // as the user named it (a /dev/serial/by-id link or the node)
  std::string Group;     // the node's group by name
  bool RootGroup = false;
  unsigned Mode = 0;     // the permission bits
  bool InSession = false;     // this process holds the group
  bool InGroupFile = false;   // the user is listed in the group
  std::string Kernel;    // the node the name leads to (/dev/ttyUSB0), "" when unknown
};
std::string SerialAccessFix(const TNodeAccess& a);
// The facts of a node on this machine (nullopt-like: Node empty when it cannot be seen).
TNodeAccess NodeAccessOf(const std::string& node);

// The program's udev rules file by its full path (beside the program: udev/), and the system's
// copy when the package or an administrator installed it (empty when none is). root is put in
// front of the system's folders (a test's stand-in for "/"; empty on the machine itself).
std::string UdevRulesFile();
std::string InstalledUdevRules(const std::string& root = {});
// What to do for a USB or HID node the user may not open: install the program's rule (named by
// its full path), or, where it is installed, plug the device in again (naming the copy udev reads).
std::string UdevRuleFix(const std::string& root = {});
// Installs the serial refusal handler: during a run start each refusal becomes a note.
void InstallSerialAdvice();
// The same for HID nodes.
void InstallHidAdvice();
