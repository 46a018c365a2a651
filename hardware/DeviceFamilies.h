#pragma once
// The supported-hardware table: every device family (library file) with its classes, the way
// each class reaches its device on this system, what that needs on Linux, and whether this
// machine offers it now with the fix in one line. The supported-hardware window shows it and
// "kelvanto40 --devices" prints it for a user without a display.
#include <string>
#include <vector>

#include "hardware/DeviceNeed.h"

struct TDeviceClassRow {
  std::string ClassName;
  std::string Caption;            // the class's name in the library
  int HelpContext = 0;            // its help page
  TDeviceWay Kind = TDeviceWay::Com;
  std::vector<std::string> Libraries;  // the makers' (Windows) file names it loads (libraries, control plug-ins)
  bool PortsToo = false;               // it needs direct port access besides its library
};

struct TDeviceFamilyRow {
  std::string Family;   // the library file's name without ".bib"
  std::string Caption;  // the family's name in the current language, as the library strip shows it
  std::vector<TDeviceClassRow> Classes;
};

// What this machine offers for one way of reaching devices.
struct TMachineState {
  bool Available = false;
  std::string State;  // what is there now
  std::string Fix;    // one line: what to do, empty when nothing is needed
};

// Every registered interface class with what it says it needs (TIOInterface::Need), grouped by
// family; families by their shown names, classes by name.
std::vector<TDeviceFamilyRow> DeviceFamilies();
// The kind's name ("COM port", "HID", "vendor library", ...), in the current language.
std::string LinkKindName(TDeviceWay kind);
// What the kind needs on Linux in one line (the group, the udev rule, the library file name).
std::string LinuxNeeds(TDeviceWay kind, const std::vector<std::string>& libraries);
// The check of this machine. devRoot and sysRoot are "/dev" and "/sys" unless a test lays out
// its own; libraries are checked in the vendor folder (loaded, their entries checked).
TMachineState CheckMachine(TDeviceWay kind, const std::vector<std::string>& libraries, const std::string& devRoot = "/dev",
                           const std::string& sysRoot = "/sys");
// One class row as the window and the report show it: its way (and port access where it needs
// that too), what that needs, and the machine's check of all of it; RowKey tells rows that are
// checked alike.
std::string RowKey(const TDeviceClassRow& row);
// "Meilhaus PMD-1008 (TPMD1008)": the class as the library shows it, and its class name.
std::string RowCaption(const TDeviceClassRow& row);
std::string RowWay(const TDeviceClassRow& row);
std::string RowNeeds(const TDeviceClassRow& row);
TMachineState CheckRow(const TDeviceClassRow& row, const std::string& devRoot = "/dev", const std::string& sysRoot = "/sys");
// What a class's help page says of connecting it on Linux (ANSI, plain text): the port or
// node, the group or rule, the library file name and its argument widths. Empty for a class
// that is not in the table.
std::string LinuxHelpText(const std::string& interfaceClass);
// The whole table as text, one family per block, in the current language (ANSI); the machine
// checked under devRoot and sysRoot as CheckMachine does.
std::string DevicesReport(const std::string& devRoot = "/dev", const std::string& sysRoot = "/sys");
