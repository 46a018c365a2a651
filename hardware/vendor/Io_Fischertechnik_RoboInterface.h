#pragma once
// The fischertechnik ROBO Interface (93293) with up to three extension modules, on the maker's
// library (DLL_Fischertechnik_RoboInterface.h). The library exchanges a transfer area with the
// device on its own; every step the ports read their inputs from it and write their outputs
// into it at fixed offsets. The device is the n-th one found (the base address; 0: none).
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/vendor/DLL_Fischertechnik_RoboInterface.h"

// The transfer area's size as the ports use it (the PWM bytes end at 0x6F).
constexpr std::size_t kRoboAreaSize = 0x70;

class TRoboInterfacePort : public TIOPort {
  KEL_IO_CLASS(TRoboInterfacePort, TIOPort)
 public:
  std::uint8_t* Area = nullptr;

 protected:
  std::uint8_t At(std::size_t offset) const { return Area[offset]; }
  std::uint16_t WordAt(std::size_t offset) const {
    return static_cast<std::uint16_t>(Area[offset] | (Area[offset + 1] << 8));
  }
};

class TRoboInterfaceDINPort : public TRoboInterfacePort {
  KEL_IO_CLASS(TRoboInterfaceDINPort, TRoboInterfacePort)
 public:
  TRoboInterfaceDINPort(int module, std::size_t offset);
  void MachEsJetzt() override;
  std::size_t Offset = 0;
};
class TRoboInterfaceDOUTPort : public TRoboInterfacePort {
  KEL_IO_CLASS(TRoboInterfaceDOUTPort, TRoboInterfacePort)
 public:
  TRoboInterfaceDOUTPort(int module, std::size_t offset);
  void MachEsJetzt() override;
  std::size_t Offset = 0;
};
class TRoboInterfacePWMPort : public TRoboInterfacePort {
  KEL_IO_CLASS(TRoboInterfacePWMPort, TRoboInterfacePort)
 public:
  TRoboInterfacePWMPort();
  void MachEsJetzt() override;
  std::size_t Offset = 0x50;
};

#define KEL_ROBO_PORT(T, Parent, ...)    \
  class T : public Parent {              \
    KEL_IO_CLASS(T, Parent)              \
   public:                               \
    T() : Parent(__VA_ARGS__) {}         \
  };
KEL_ROBO_PORT(TRoboInterfaceDINPort1, TRoboInterfaceDINPort, 0, 0x00)
KEL_ROBO_PORT(TRoboInterfaceDINPort2, TRoboInterfaceDINPort, 1, 0x01)
KEL_ROBO_PORT(TRoboInterfaceDINPort3, TRoboInterfaceDINPort, 2, 0x02)
KEL_ROBO_PORT(TRoboInterfaceDINPort4, TRoboInterfaceDINPort, 3, 0x03)
KEL_ROBO_PORT(TRoboInterfaceDOUTPort1, TRoboInterfaceDOUTPort, 0, 0x40)
KEL_ROBO_PORT(TRoboInterfaceDOUTPort2, TRoboInterfaceDOUTPort, 1, 0x41)
KEL_ROBO_PORT(TRoboInterfaceDOUTPort3, TRoboInterfaceDOUTPort, 2, 0x42)
KEL_ROBO_PORT(TRoboInterfaceDOUTPort4, TRoboInterfaceDOUTPort, 3, 0x43)
#undef KEL_ROBO_PORT

class TRoboInterfacePWMPort1 : public TRoboInterfacePWMPort {
  KEL_IO_CLASS(TRoboInterfacePWMPort1, TRoboInterfacePWMPort)
};

class TRoboInterfaceAINPort : public TRoboInterfacePort {
  KEL_IO_CLASS(TRoboInterfaceAINPort, TRoboInterfacePort)
 public:
  TRoboInterfaceAINPort();
  void MachEsJetzt() override;
};
class TRoboInterfaceRFPort : public TRoboInterfacePort {
  KEL_IO_CLASS(TRoboInterfaceRFPort, TRoboInterfacePort)
 public:
  TRoboInterfaceRFPort();
  void MachEsJetzt() override;
};
class TRoboInterfaceTimerPort : public TRoboInterfacePort {
  KEL_IO_CLASS(TRoboInterfaceTimerPort, TRoboInterfacePort)
 public:
  TRoboInterfaceTimerPort();
  void MachEsJetzt() override;
};

class TRoboInterface : public TIOInterface {
  KEL_IO_CLASS(TRoboInterface, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"FTLib.dll"}); }
  TRoboInterface();
  void UpdatePorts() override;
  void getKonfigData() override;
  int ShowKonfigDialog() override;
  void setKonfigData() override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  void MachEsJetzt() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "ROBO Interface-"; }
  std::string BiboName() const override { return "fischertechnik\rROBO Interface"; }
  std::string Beschriftung() const override { return "ROBO Interface (93293)"; }
  bool DriverLoaded();

  FtHandle Handle = nullptr;
  std::uint8_t* Area = nullptr;
  bool Opened = false;
  std::vector<std::string> DeviceList;  // made at the instance's first dialog
};
