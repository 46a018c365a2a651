#pragma once
// Phidgets USB devices on the maker's library (DLL_Phidgets.h): the Interface Kit,
// accelerometer, temperature sensor, RFID reader, servo controller and encoder. One base
// TPhidgets holds the behaviour; the six classes choose the device kind. The device is the one
// with the serial number (the base address; 0: the first one found). The pins follow the
// connected device once the library answers (the probe after the settings dialog, the settings
// file and the project record); until then every port shows 8 pins.
#include <cstdint>
#include <string>

#include "hardware/Io_ports.h"
#include "hardware/vendor/DLL_Phidgets.h"

class TPhidgets;
class TPhidgets_Port : public TIOPort {
  KEL_IO_CLASS(TPhidgets_Port, TIOPort)
 public:
  // Frees the pins and makes n of them, named for the kind.
  virtual void Rebuild(int n) = 0;
  TPhidgets* Owner = nullptr;
  PhidgetHandle Handle = 0;
  std::uint8_t Kind = 0;

 protected:
  bool Live() const;
  // The read entry of the kind and the kind's wait, when the port has pins.
  void ReadAndWait();
};
class TPhidgets_DOutPort : public TPhidgets_Port {
  KEL_IO_CLASS(TPhidgets_DOutPort, TPhidgets_Port)
 public:
  TPhidgets_DOutPort() { Rebuild(8); }
  void Rebuild(int n) override;
  void SimStart() override;
  void MachEsJetzt() override;
};
class TPhidgets_DInPort : public TPhidgets_Port {
  KEL_IO_CLASS(TPhidgets_DInPort, TPhidgets_Port)
 public:
  TPhidgets_DInPort() { Rebuild(8); }
  void Rebuild(int n) override;
  void MachEsJetzt() override;
};
class TPhidgets_Sensors : public TPhidgets_Port {
  KEL_IO_CLASS(TPhidgets_Sensors, TPhidgets_Port)
 public:
  TPhidgets_Sensors() { Rebuild(8); }
  void Rebuild(int n) override;
  void MachEsJetzt() override;
};

class TPhidgets : public TIOInterface {
  KEL_IO_CLASS(TPhidgets, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"phidget20.dll"}); }
  // What a device may report as its pin count (a library's count is bounded to it).
  static constexpr int kMaxPins = 16;
  explicit TPhidgets(int kind);
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void SimStart() override;
  void SimStop() override;
  void readFromStream(TReader& r) override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override;
  std::string BiboName() const override { return "Phidgets\r" + Name; }
  std::string Beschriftung() const override;
  // The library check with the interface's name as caption: loaded and complete for the kind.
  bool DriverLoaded();
  // Asks the device of the kind and serial number for its counts and rebuilds the pins; only
  // while the library is loaded.
  void ProbeDevice();
  // The wait after a read, by kind (ms).
  double ReadWaitMs() const;

  TPhidgets_DOutPort* DOut = nullptr;
  TPhidgets_DInPort* DIn = nullptr;
  TPhidgets_Sensors* Sensors = nullptr;
  PhidgetHandle Handle = 0;
  const std::uint8_t Kind;
  bool Opened = false;
};

#define KEL_PHIDGET_CLASS(T, kind)              \
  class T : public TPhidgets {                  \
    KEL_IO_CLASS(T, TPhidgets)                  \
   public:                                      \
    T() : TPhidgets(kind) {}                    \
  };
KEL_PHIDGET_CLASS(TPhidgets_IFK, 0)
KEL_PHIDGET_CLASS(TPhidgets_ACCEL, 1)
KEL_PHIDGET_CLASS(TPhidgets_TEMP, 2)
KEL_PHIDGET_CLASS(TPhidgets_RFID, 3)
KEL_PHIDGET_CLASS(TPhidgets_Servo, 4)
KEL_PHIDGET_CLASS(TPhidgets_Encoder, 5)
#undef KEL_PHIDGET_CLASS
