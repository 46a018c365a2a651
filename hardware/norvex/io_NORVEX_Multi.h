#pragma once
// The µKOV PINBAY18 module: eighteen lines B0..B5, C0..C5 and D2..D7, each an input or an
// output by its data-direction pin, and six readings of C0..C5 against a chosen reference.
// Every request carries all outputs, directions and the reference; every answer all lines and
// readings.
#include "hardware/norvex/NorvexCommon.h"

// The reference choices: 0 "EXTERNAL", 1 "VCC", 2 "INTERNAL 1.1 V".
const std::vector<std::string>& VRefSourceList();
// The module's code of a reference choice (0, 1, 3).
std::uint8_t VRefCode(std::int32_t source);

class TNORVEX_MultiAInPort : public TSerialPort {
  KEL_IO_CLASS(TNORVEX_MultiAInPort, TSerialPort)
 public:
  TNORVEX_MultiAInPort();
  std::int32_t VRefSource = 2;
  std::int32_t VRefMV = 1100;
};

class TNORVEX_Multi : public TSerialInterface {
  KEL_IO_CLASS(TNORVEX_Multi, TSerialInterface)
 public:
  TNORVEX_Multi();
  void MachEsJetzt() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  std::string Praefix() const override { return "\xB5KOV"; }
  std::string BiboName() const override { return "\xB5KOV / PINBAY18"; }
  std::string Beschriftung() const override { return "\xB5KOV / PINBAY18"; }
  void SetDeviceDefaults(serial::TCate& c) override;

  std::vector<std::uint8_t> BuildRequest();
  void TakeAnswer(const std::vector<std::uint8_t>& a);
  TNORVEX_MultiAInPort& Adc() { return static_cast<TNORVEX_MultiAInPort&>(Port(9)); }

  std::int32_t RequestDelay = 0;
  std::uint32_t LastRequest = 0;
  std::uint32_t StartedAt = 0;
  TNorvexExchange Link;

  static constexpr std::size_t kAnswerSize = 15;
};
