#pragma once
// The QB704 module library ("QB704DLL.dll", on this machine the vendor folder's libqb704.so)
// and the USB-LINE9 library ("ULINE9DLL.dll", libuline9.so, three entries of the same names).
// Plain C calls; the device number goes as a 32-bit value; every entry returns one status byte
// (the generic QB704A component reads it as success, not 0). Counts are 32-bit.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/vendor/VendorBinding.h"

extern "C" {
using QB704DeviceFn = std::uint8_t (*)(std::uint32_t device);
using QB704WriteFn = std::uint8_t (*)(std::uint32_t device, const char* data, std::int32_t* count);
using QB704ReadFn = std::uint8_t (*)(std::uint32_t device, std::uint8_t* buffer, std::int32_t* count);
using QB704ValueFn = std::uint8_t (*)(std::uint32_t device, std::int32_t value);
using QB704Read32Fn = std::uint8_t (*)(std::uint32_t device, std::uint32_t* value);
using QB704SetOutputFn = std::uint8_t (*)(std::uint32_t device, std::int32_t maskA, std::int32_t maskB, std::int32_t value);
using QB704SetD5D0Fn = std::uint8_t (*)(std::uint32_t device, std::int32_t a, std::int32_t b);
using QB704StreamI2CFn = std::uint8_t (*)(std::uint32_t device, std::int32_t writeCount, const std::uint8_t* data,
                                          std::int32_t readCount, std::uint8_t* buffer);
using QB704ReadI2CFn = std::uint8_t (*)(std::uint32_t device, std::uint8_t address, std::int32_t reg, std::uint8_t* buffer);
using QB704WriteI2CFn = std::uint8_t (*)(std::uint32_t device, std::uint8_t address, std::int32_t reg, std::int32_t value);
using QB704ReadEEPROMFn = std::uint8_t (*)(std::uint32_t device, std::uint8_t address, std::int32_t start,
                                           std::int32_t count, std::uint8_t* buffer);
using QB704WriteEEPROMFn = std::uint8_t (*)(std::uint32_t device, std::uint8_t address, std::int32_t start,
                                            std::int32_t count, const char* data);
using QB704BitStreamFn = std::uint8_t (*)(std::uint32_t device, std::int32_t count, std::uint8_t* buffer);
using QB704StreamSPIFn = std::uint8_t (*)(std::uint32_t device, std::int32_t param, std::int32_t count, std::uint8_t* buffer);
}

// The makers' file names the families load (the vendor folder holds their Linux files).
inline constexpr const char* kQB704Library = "QB704DLL.dll";
inline constexpr const char* kULine9Library = "ULINE9DLL.dll";

// The 24 entries, bound by name; an entry the library lacks stays nullptr.
struct TQB704Api {
  QB704DeviceFn OpenDevice = nullptr, CloseDevice = nullptr;
  QB704WriteFn MemWriteAddr0 = nullptr, MemWriteAddr1 = nullptr;
  QB704ReadFn MemReadAddr0 = nullptr, MemReadAddr1 = nullptr, EppReadData = nullptr;
  QB704WriteFn EppWriteData = nullptr;
  QB704ReadFn EppReadAddr = nullptr;
  QB704WriteFn EppWriteAddr = nullptr;
  QB704ValueFn EppSetAddr = nullptr;
  QB704Read32Fn GetStatus = nullptr, GetInput = nullptr;
  QB704SetOutputFn SetOutput = nullptr;
  QB704SetD5D0Fn Set_D5_D0 = nullptr;
  QB704StreamI2CFn StreamI2C = nullptr;
  QB704ReadI2CFn ReadI2C = nullptr;
  QB704WriteI2CFn WriteI2C = nullptr;
  QB704ReadEEPROMFn ReadEEPROM = nullptr;
  QB704WriteEEPROMFn WriteEEPROM = nullptr;
  QB704ValueFn SetStream = nullptr;
  QB704BitStreamFn BitStreamSPI = nullptr;
  QB704StreamSPIFn StreamSPI4 = nullptr, StreamSPI3 = nullptr;
  // The library the entries came from (nullptr: none loaded, or a table a test filled in).
  const void* From = nullptr;
};

// Loads "QB704DLL.dll" from the vendor folder when it is not loaded yet and binds the table;
// true when the library is loaded.
bool LoadQB704DLL();
const TQB704Api& QB704();
// The check of a device that calls these entries (names as the library exports them).
TVendorCheck CheckQB704(const std::vector<const char*>& entries);

// "ULINE9DLL.dll": open, close, set output.
struct TULine9Api {
  QB704DeviceFn OpenDevice = nullptr, CloseDevice = nullptr;
  QB704SetOutputFn SetOutput = nullptr;
  const void* From = nullptr;
};
bool LoadUSBLINE9DLL();
const TULine9Api& ULine9();
TVendorCheck CheckULine9();

// Tests and fuzzing: a table filled by hand replaces the library's until the next ForgetAll
// of the vendor library service; nullptr goes back to the library.
void SetQB704ForTests(const TQB704Api* api);
