#pragma once
// The ELV USB converters on FTDI's D2XX library (DLL_ELV_UAD8.h): TUAD8 reads the 8 inputs of
// the UAD 8 one channel per request and answer; TUDA7 writes the 8 outputs of the UDA 7, one
// channel per step and only when its value changed. The device is the n-th FTDI device whose
// description matches (the base address; 0: none).
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/vendor/DLL_ELV_UAD8.h"

class TUAD8AINPort : public TIOPort {
  KEL_IO_CLASS(TUAD8AINPort, TIOPort)
 public:
  TUAD8AINPort();
};

class TUDA7AOutPort : public TIOPort {
  KEL_IO_CLASS(TUDA7AOutPort, TIOPort)
 public:
  TUDA7AOutPort();
};

// What both converters share: the device list, the choice, the settings.
class TElvUsbConverter : public TIOInterface {
  KEL_IO_CLASS(TElvUsbConverter, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({kD2xxLibrary}); }
  void getKonfigData() override;
  void setKonfigData() override;
  void readFromStream(TReader& r) override;
  void SimStop() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string BiboName() const override { return Name; }
  std::string Beschriftung() const override { return Name; }
  bool DriverLoaded();
  void OpenDevice();

  std::vector<std::string> DeviceList;  // made at the instance's first dialog
  TIOPort* Analog = nullptr;
  bool Opened = false;
  FT_HANDLE Handle = nullptr;
  std::uint8_t Channel = 1;

 protected:
  std::string description_, listItem_;
};

class TUAD8 : public TElvUsbConverter {
  KEL_IO_CLASS(TUAD8, TElvUsbConverter)
 public:
  static constexpr std::uint32_t kMaxRead = 90;
  TUAD8();
  void SimStart() override;
  void MachEsJetzt() override;
  std::string Praefix() const override { return "UAD8-"; }

  bool Waiting = false;
  std::string Answer;
};

class TUDA7 : public TElvUsbConverter {
  KEL_IO_CLASS(TUDA7, TElvUsbConverter)
 public:
  TUDA7();
  void SimStart() override;
  void MachEsJetzt() override;
  std::string Praefix() const override { return "UDA7-"; }
  // The frame for one channel (1..8) and value: STX, digit, the value byte escaped, ETX.
  static std::vector<std::uint8_t> Frame(int channel, long double value);
};
