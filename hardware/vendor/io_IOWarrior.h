#pragma once
// The CodeMercs IO-Warrior USB I/O chips on the maker's library (DLL_IOWarrior.h): TWarrior for
// the IO-Warrior 24 and 40, TWarrior56 for the 56. The device is the n-th one present (the base
// address; 0: none). At run start the device's product id decides the output report; each step
// writes the outputs (the 24/40 only on change), reads the inputs and waits 10 ms. A read that
// delivers nothing leaves the read ports as they were.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/vendor/DLL_IOWarrior.h"

class TWarriorDIOPort : public TIOPort {
  KEL_IO_CLASS(TWarriorDIOPort, TIOPort)
 public:
  TWarriorDIOPort(int digit, bool input);
  void Setup(int digit);
};

class TWarrior : public TIOInterface {
  KEL_IO_CLASS(TWarrior, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"iowkit.dll"}); }
  static constexpr double kWaitMs = 10;
  TWarrior();
  void getKonfigData() override;
  void setKonfigData() override;
  void SimStart() override;
  void SimStop() override;
  void MachEsJetzt() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "IOW-"; }
  std::string BiboName() const override { return Name; }
  std::string Beschriftung() const override { return Name; }
  bool DriverLoaded();
  // The output report for the product id (empty: none), byte 0 first.
  static std::vector<std::uint8_t> OutputReport(std::uint32_t productId, const std::vector<std::uint8_t>& ports);

  std::vector<std::string> DeviceItems;  // made at the first dialog
  std::vector<TIOPort*> WritePorts, ReadPorts;
  IowHandle Handle = nullptr;
  std::uint16_t ProductId = 0;
  std::uint32_t LastWritten = 0;
  bool FirstWrite = true;
  bool Started = false;

 protected:
  void AddPorts(int first, int last);
  std::uint8_t WriteByte(int k) const;
};

class TWarrior56 : public TWarrior {
  KEL_IO_CLASS(TWarrior56, TWarrior)
 public:
  TWarrior56();
  void MachEsJetzt() override;
};
