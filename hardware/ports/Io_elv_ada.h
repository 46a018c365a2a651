#pragma once
// ELV converter cards at a base address, eight analog outputs and eight analog inputs each:
// the ADA16-2 (12-bit outputs one channel a step; inputs of 9 to 16 bits with sign and
// overrange status, one conversion over one or two steps) and the ADA 8 (8 bits both ways
// behind one control register). A base of 0 is "no card" for these two.
#include "hardware/ports/Io_Port.h"

// ---- ADA16-2 -----------------------------------------------------------------------------------
class TADA162AOutPort : public TAOutPort {
  KEL_IO_CLASS(TADA162AOutPort, TAOutPort)
 public:
  TADA162AOutPort();
  void MachEsJetzt() override;
  void SimStart() override;
  std::uint8_t CurrentChannel = 0;
};
class TADA162AInPort : public TAInPort {
  KEL_IO_CLASS(TADA162AInPort, TAInPort)
 public:
  TADA162AInPort();
  void MachEsJetzt() override;
  void SimStart() override;
  // Raw range 0..65535 (16 bit) down to 0..511 (9 bit) for index 0..7; the index is kept.
  void SetResolution(int index);
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;

  std::uint8_t Resolution = 0;
  std::uint8_t CurrentChannel = 0;
  bool Started = false;
  std::uint8_t StatusByte = 0;  // bit 0 finished, bit 1 overrange, bit 2 positive
};
class TADA162 : public TDirectPortInterface {
  KEL_IO_CLASS(TADA162, TDirectPortInterface)
 public:
  TADA162();
  std::string Praefix() const override { return "ADA16-"; }
  std::string BiboName() const override { return "ELV ADA 16-2"; }
  std::string Beschriftung() const override { return "ELV ADA 16-2"; }
  std::uint32_t PortSpan() const override { return 7; }
  bool Configured() const override { return BaseAddress != 0; }
  void UpdatePorts() override;
  void SimStart() override;
  void getKonfigData() override;
  void setKonfigData() override;
  TADA162AInPort& Inputs() { return static_cast<TADA162AInPort&>(Port(1)); }

  std::int32_t ResolutionChoice = 0;
};

// ---- ADA 8 -------------------------------------------------------------------------------------
// The card's control register as last written: bits 0..2 output channel, 3..5 input channel,
// 6 output strobe. One copy for every ADA 8 of the program: cards written one after the other
// in the step each carry the other's channel bits as last written.
std::uint8_t& ADA8Control();

class TADA8AOutPort : public TAOutPort {
  KEL_IO_CLASS(TADA8AOutPort, TAOutPort)
 public:
  TADA8AOutPort();
  void MachEsJetzt() override;
  void SimStart() override;
  std::uint8_t CurrentChannel = 0;
  bool StrobeSet = false;
};
class TADA8AInPort : public TAInPort {
  KEL_IO_CLASS(TADA8AInPort, TAInPort)
 public:
  TADA8AInPort();
  void MachEsJetzt() override;
  void SimStart() override;
  std::uint8_t CurrentChannel = 0;
};
class TADA8 : public TDirectPortInterface {
  KEL_IO_CLASS(TADA8, TDirectPortInterface)
 public:
  TADA8();
  std::string Praefix() const override { return "ADA8-"; }
  std::string BiboName() const override { return "ELV - ADA 8"; }
  std::string Beschriftung() const override { return "ELV - ADA 8"; }
  std::uint32_t PortSpan() const override { return 7; }
  bool Configured() const override { return BaseAddress != 0; }
  void UpdatePorts() override;
  void SimStart() override;
  void getKonfigData() override;
  void setKonfigData() override;
};
