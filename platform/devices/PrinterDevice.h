#pragma once
// The printer ports "LPT1".."LPT3" as the system's printer devices. An LPT number means nothing
// here by itself: "Devices.ini" in the settings folder maps it, section [LPT]
// ("LPT1=/dev/lp0"); an unmapped number has no device and nothing is written to it.
#include <cstdint>
#include <string>

// The device numbers' majors of printer ports: the parallel port's lp0.., USB printers' usb/lp0...
constexpr unsigned kParallelPrinterMajor = 6, kUsbPrinterMajor = 180;
// The device an LPT number maps to, "" when none.
std::string LptDevicePath(int number);
// Opens the device for writing (it must exist: a character device or, for tests and spooling,
// a regular file, appended to), locked against others, writes the byte without blocking and
// closes it. 0 on success, else an errno value (EAGAIN: busy, try again).
int WritePrinterByte(const std::string& path, std::uint8_t byte);
// What WritePrinterByte would meet at that path, without opening it: 0 when it could write,
// ENOENT when there is no such node, ELOOP for a link (never followed), EINVAL for what is
// neither a device nor a file, else why this user may not write it (EACCES).
int PrinterDeviceState(const std::string& path);
