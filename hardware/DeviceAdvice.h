#pragma once
// What the user reads when a device cannot start: the cause in the device layer's terms turned
// into one line in the current language that says what to do on this system. During a run
// start these lines go into the run's one list of refusals (platform/DeviceNotes.h).
#include <string>

#include "platform/devices/Hid.h"
#include "platform/devices/SerialRefusal.h"
#include "platform/devices/VendorRefusal.h"

// "COM1 (/dev/ttyUSB0): ..." with the fix for the cause (the dialout group, a busy or missing
// node, a COM number without a port).
std::string SerialRefusalText(const serial::TOpenRefusal& r);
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
// "HID device /dev/hidraw3: access refused (...)" with the udev rule and its install command
// for a node the user may not open; unplugged and other causes in their own words.
std::string HidRefusalText(const hid::TOpenRefusal& r);
// Installs the serial refusal handler: during a run start each refusal becomes a note.
void InstallSerialAdvice();
// The same for HID nodes.
void InstallHidAdvice();
