#pragma once
// One 8254 counter of a Meilhaus ME-1400, ME-4600 or ME-8100 card, through the counter
// functions of that family's library (MeilhausApi.h, bound apart from the family's own
// devices): a falling edge of "|LD" loads the initial value "I", the count "Z" is read every
// step. The card number is the base address.
#include <cstdint>
#include <string>

#include "hardware/Io_ports.h"

class TME8254Port : public TIOPort {
  KEL_IO_CLASS(TME8254Port, TIOPort)
 public:
  std::uint8_t Family = 0;  // 0 ME-1400, 1 ME-4600, 2 ME-8100
  std::int32_t Counter = 0;
  std::uint8_t Mode = 0;
};

class TME8254LadeRegister : public TME8254Port {
  KEL_IO_CLASS(TME8254LadeRegister, TME8254Port)
 public:
  TME8254LadeRegister();
  void MachEsJetzt() override;
  // The mode as the family's library takes it.
  std::int32_t ModeCode() const;
  bool PreviousLoad = false;  // not reset per run
};

class TME8254CounterRegister : public TME8254Port {
  KEL_IO_CLASS(TME8254CounterRegister, TME8254Port)
 public:
  TME8254CounterRegister();
  void MachEsJetzt() override;
};

class TME8254 : public TIOInterface {
  KEL_IO_CLASS(TME8254, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"ME1400.dll", "ME4000.dll", "ME8100.dll"}); }
  TME8254();
  std::string Praefix() const override { return "8254-"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return "8254"; }
  void getKonfigData() override;
  void setKonfigData() override;
  void SimStart() override;
  void UpdatePorts() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  bool DriverLoaded();

  std::uint8_t Family = 0;
  std::int32_t Counter = 0;
  std::uint8_t Mode = 0;
  std::uint8_t Source = 0;  // "SUB D", "1 MHZ", "10 MHZ", "PREVIOUS"; ME-1400 only
  std::int32_t SourceRow = 0, ModeRow = 0, CounterRow = 0, TypeRow = 0, CardRow = 0;
  TME8254LadeRegister* Load = nullptr;
  TME8254CounterRegister* Count = nullptr;
};
