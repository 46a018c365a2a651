#pragma once
// The maker's USB relay card, seen as a COM port: eight relays, one byte per switched relay
// (its number, plus 0x80 for on). The card only listens; its port looks at one relay a cycle.
#include "hardware/norvex/NorvexCommon.h"

class TNorvexRelaisOutPort : public TSerialPort {
  KEL_IO_CLASS(TNorvexRelaisOutPort, TSerialPort)
 public:
  TNorvexRelaisOutPort();
  void MachEsJetzt() override;
  std::uint8_t NextRelay = 0;  // 1..8; 0 counts as 1
  std::uint32_t LastLook = 0;
  bool Looked = false;
  // The card takes one relay at least this far apart.
  static constexpr std::uint32_t kCycleMs = 10;
};

class TNorvexRelais : public TSerialInterface {
  KEL_IO_CLASS(TNorvexRelais, TSerialInterface)
 public:
  TNorvexRelais();
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::string Praefix() const override { return "UREL1-"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override;
  void SetDeviceDefaults(serial::TCate& c) override;
};
