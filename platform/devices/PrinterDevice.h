#pragma once
// The printer ports "LPT1".."LPT3" as the system's printer devices. An LPT number means nothing
// here by itself: "Devices.ini" in the settings folder maps it, section [LPT]
// ("LPT1=/dev/lp0"); an unmapped number has no device and nothing is written to it.
#include <cstdint>
#include <string>

// The device an LPT number maps to, "" when none.
std::string LptDevicePath(int number);
// Opens the device for writing (it must exist: a character device or, for tests and spooling,
// a regular file, appended to), locked against others, writes the byte without blocking and
// closes it. 0 on success, else an errno value (EAGAIN: busy, try again).
int WritePrinterByte(const std::string& path, std::uint8_t byte);
