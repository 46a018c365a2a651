#pragma once
// The µKOV frequency module (clocked at 18.432 MHz): a frequency and period counter with a
// gate, three pulse generators, six A/D inputs, ports B, C and D read and six digital outputs.
// One 10-byte request with every setting and output, one 33-byte answer.
#include "hardware/norvex/NorvexCommon.h"

class TCounterPort : public TSerialPort {
  KEL_IO_CLASS(TCounterPort, TSerialPort)
 public:
  TCounterPort();
};
class TADPort : public TSerialPort {
  KEL_IO_CLASS(TADPort, TSerialPort)
 public:
  TADPort();
  std::int32_t VRefSource = 2;
  std::int32_t VRefMV = 1100;
};
class TDOPort : public TSerialPort {
  KEL_IO_CLASS(TDOPort, TSerialPort)
 public:
  TDOPort();
};
class TGEN1Port : public TSerialPort {
  KEL_IO_CLASS(TGEN1Port, TSerialPort)
 public:
  TGEN1Port();
};
class TGEN2Port : public TSerialPort {
  KEL_IO_CLASS(TGEN2Port, TSerialPort)
 public:
  TGEN2Port();
};
class TGEN3Port : public TSerialPort {
  KEL_IO_CLASS(TGEN3Port, TSerialPort)
 public:
  TGEN3Port();
};

class TNorvexFreq : public TSerialInterface {
  KEL_IO_CLASS(TNorvexFreq, TSerialInterface)
 public:
  TNorvexFreq();
  void MachEsJetzt() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  std::string Praefix() const override { return "\xB5KOV"; }
  std::string BiboName() const override { return "\xB5KOV / FREQ"; }
  std::string Beschriftung() const override { return "\xB5KOV / FREQ"; }
  void SetDeviceDefaults(serial::TCate& c) override;
  virtual void SendRequest();

  // Generator 1's frequency for clock source sc, mode md and compare value cp.
  static Value Gen1Frequency(int sc, int md, int cp);
  // The frequency r rounded to the digits that gate byte g resolves.
  static Value RoundFrequency(int g, Value r);
  // The request image from the pins (edges of |RES and |TG2 taken); the computed generator
  // pins set.
  std::vector<std::uint8_t> BuildRequest();
  void TakeAnswer(const std::vector<std::uint8_t>& a);

  std::int32_t GateSelect = 0;
  std::int32_t RequestDelay = 0;
  bool ResetInputB0 = false, EnableInputB4 = false, SyncInputB1 = false, ClockOutputD7 = false;
  std::uint32_t LastRequest = 0;
  std::int64_t LastReplyCheck = 0;
  std::uint32_t StartedAt = 0;
  TNorvexExchange Link;

  static constexpr std::size_t kRequestSize = 10, kAnswerSize = 33;
  static constexpr double kClock = 18432000.0;
};
