#pragma once
// A WASCO PCI board through its maker's library (DLL_wasco.h): one register, chosen by its name,
// read or written as a byte, word or double word on every falling edge of the clock pin, so
// that the circuit decides when. The board number is the base address (0: "None"); boards are
// opened at run start into the program-wide handle table and never closed.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"

class TWascoFunctionPort : public TIOPort {
  KEL_IO_CLASS(TWascoFunctionPort, TIOPort)
 public:
  static constexpr int kFunctions = 6;
  static constexpr int kRegisters = 129;
  TWascoFunctionPort();
  // Function 0..2 reads a byte, word or double word; 3..5 writes one. The bit pins come first,
  // then the clock pin, which the circuit drives whatever the direction.
  void SetFunction(int f);
  void SimStart() override;
  void MachEsJetzt() override;
  // The offset of a register by its index in RegisterNames(); 0 outside the table.
  static std::uint32_t RegisterOffset(int index);
  static const std::vector<std::string>& RegisterNames();
  static const std::vector<std::string>& FunctionNames();
  int BitCount() const { return 8 << (Function % 3); }
  TPin& Clock() { return *Pins.back(); }

  std::uint8_t Function = 0;
  bool PrevClock = false;
  std::uint8_t RegisterIndex = 15;  // OPTO_IN_A
};

class TWasco : public TIOInterface {
  KEL_IO_CLASS(TWasco, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"Wasco.dll"}); }
  TWasco();
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void SimStart() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::string Praefix() const override { return "WSCO-"; }
  std::string BiboName() const override { return "WASCO\rPCI PORT"; }
  std::string Beschriftung() const override { return "WASCO PCI PORT"; }

  bool DriverLoaded();
  // "None", then the names of the boards the library finds (item index = board number).
  std::vector<std::string> BoardItems();

  TWascoFunctionPort* Port = nullptr;
  std::int32_t FunctionRow = 0, RegisterRow = 0;
};
