#pragma once
// A QUANCOM USB module with 8 lines through QLIB (QLIB.h): the relay modules USBREL8 and
// USBREL8LC (8 outputs, written on change) or the opto-input modules USBOPTO8 and USBOPTO8LC
// (8 inputs, read every step). The module number (0..3) is the base address; the record keeps
// the module type in the address's high byte. A relay module ends every run with its relays off.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"

class TQuancom_USBREL8_DOutPort : public TDOutPort {
  KEL_IO_CLASS(TQuancom_USBREL8_DOutPort, TDOutPort)
 public:
  static constexpr double kWaitMs = 10;
  TQuancom_USBREL8_DOutPort() { SetType(0); }
  void SetType(int t);
  void MachEsJetzt() override;
  void ResetPins() override;
  bool Relay() const { return ModuleType < 2; }

  std::uint16_t LastWritten = 0;  // kept from run to run
  std::uint32_t Handle = 0;
  std::uint8_t ModuleType = 0;

 private:
  // The relay write when the word changed; true when it wrote.
  bool WriteRelays();
};

class TQuancom_USBREL8 : public TIOInterface {
  KEL_IO_CLASS(TQuancom_USBREL8, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"QLIB32.dll"}); }
  TQuancom_USBREL8();
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void SimStart() override;
  void SimStop() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::string Praefix() const override { return "QCOM"; }
  std::string BiboName() const override { return "Quancom"; }
  std::string Beschriftung() const override { return "Quancom"; }

  bool DriverLoaded();
  void SetType(int t);
  // The QLIB card-type id of a module type (USBREL8 64, USBREL8LC 67, USBOPTO8 65, USBOPTO8LC 68).
  static std::uint32_t CardTypeId(int type);

  std::vector<std::string> CardItems, TypeItems;  // made at the first dialog
  std::int32_t TypeRow = 0;
  std::uint8_t ModuleType = 0;
  std::uint32_t StartTime = 0;
  std::uint32_t Handle = 0;
  TQuancom_USBREL8_DOutPort* Port = nullptr;
};
