#pragma once
// The maker's USB devices on its own libraries: the VRX relay board on the QB704 module, the
// USB-LINE9 output module and the generic QB704A component (one library function per clock
// fall). The A/D, PT100 and D/A converters are in io_NorvexConverters.h. The device number is
// the interface's base address; every library call is a plain C call through the family's
// table (QB704Api.h), never through an entry the library lacks.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/vendor/QB704Api.h"

// What the QB704 devices share: the library check with the device's name and entries, the
// device spin row, open at start and close at stop.
class TQB704Interface : public TIOInterface {
  KEL_IO_CLASS(TQB704Interface, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({kQB704Library}); }
  void getKonfigData() override;
  void setKonfigData() override;
  // The library is checked again before the dialog shows: without it the user is warned by the
  // settings rows and once more by the dialog.
  int ShowKonfigDialog() override;
  void SimStart() override;
  void SimStop() override;
  // Loaded and complete for this device; else the missing-driver warning and false.
  virtual bool EnsureLibrary();
  // The name the missing-driver warning gives.
  virtual std::string DeviceName() const { return Name; }
  // The entries this device calls.
  virtual std::vector<const char*> Entries() const;
  virtual int MaxDevice() const { return 255; }
  std::uint32_t Device() const { return BaseAddress; }
  // After open, before the ports start.
  virtual void AfterOpen() {}
  bool Opened = false;  // this run opened the device

 protected:
  TVendorCheck Check() const;
};

class TNORVEX_VRX_Port : public TIOPort {
  KEL_IO_CLASS(TNORVEX_VRX_Port, TIOPort)
 public:
  TNORVEX_VRX_Port();
};

class TNORVEX_VRX : public TQB704Interface {
  KEL_IO_CLASS(TNORVEX_VRX, TQB704Interface)
 public:
  TNORVEX_VRX();
  void MachEsJetzt() override;
  std::string Praefix() const override { return "VRX-"; }
  std::string BiboName() const override { return "NORVEX\rUSB VRX"; }
  std::string Beschriftung() const override { return "REL"; }
  std::vector<const char*> Entries() const override;
  // Shifts a pattern into the board's register and latches it (29 calls, 45 ms of waits).
  void WriteRelays(std::uint8_t pattern);
  // The pattern last written; kept across runs.
  std::uint8_t LastRelays = 0;

 private:
  void Out(std::int32_t value);
};

class TUSBLINE9Port : public TIOPort {
  KEL_IO_CLASS(TUSBLINE9Port, TIOPort)
 public:
  TUSBLINE9Port();
  void MachEsJetzt() override;
  std::uint16_t LastOut = 0;
  class TUSBLINE9* Owner = nullptr;
};

// The library value of a pin mask (pin i in bit i): the module's own bit order.
std::int32_t UsbLine9Value(std::uint16_t mask);

class TUSBLINE9 : public TQB704Interface {
  KEL_IO_CLASS(TUSBLINE9, TQB704Interface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({kULine9Library}); }
  TUSBLINE9();
  void SimStart() override;
  void SimStop() override;
  bool EnsureLibrary() override;
  // Its own library is checked with the settings rows only.
  int ShowKonfigDialog() override { return TIOInterface::ShowKonfigDialog(); }
  int MaxDevice() const override { return 32; }
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "USBLINE9-"; }
  std::string BiboName() const override { return "NORVEX\rUSB-LINE9"; }
  std::string Beschriftung() const override { return "USB-LINE9"; }
};

class TQB704APort : public TIOPort {
  KEL_IO_CLASS(TQB704APort, TIOPort)
 public:
  TQB704APort();
};

class TQB704A : public TQB704Interface {
  KEL_IO_CLASS(TQB704A, TQB704Interface)
 public:
  TQB704A();
  void MachEsJetzt() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::vector<const char*> Entries() const override;
  std::string Praefix() const override { return "QB704A-"; }
  std::string BiboName() const override { return "QB704A"; }
  std::string Beschriftung() const override { return "QB704A"; }
  // Performs the chosen function once with the port's inputs; sets the outputs and ERR.
  void Perform();

  static constexpr int kFunctionCount = 22;
  static constexpr std::int32_t kBufferSize = 1000;
  std::int32_t Function = 0;  // 0..21
  bool LastClock = false;
};

// The 22 function names of the QB704A list, and the library entry each calls.
const std::vector<std::string>& QB704AFunctionNames();
const char* QB704AEntry(int function);
// A count as the library may see it: 0..1000, and for a text written no more than its length.
std::int32_t ClampCount(std::int64_t n, std::int64_t textLength = -1);
