#pragma once
// The µKOV ROTX3 counter module: six counters (three of 32 bits, three of 16) read, loaded and
// reset, the lines of ports B, C and D read, port D written with its data direction, and a
// frequency output value; one 5-byte request and one 21-byte answer at a time.
#include "hardware/norvex/NorvexCommon.h"

class TNORVEX_RotxCounterPort : public TSerialPort {
  KEL_IO_CLASS(TNORVEX_RotxCounterPort, TSerialPort)
 public:
  TNORVEX_RotxCounterPort() { Setup(1); }
  // k = 1..3: CN1..CN3, 4..6: Z1..Z3.
  void Setup(int k);
};

class TNORVEX_Rotx : public TSerialInterface {
  KEL_IO_CLASS(TNORVEX_Rotx, TSerialInterface)
 public:
  TNORVEX_Rotx();
  void MachEsJetzt() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  std::string Praefix() const override { return "\xB5KOV"; }
  std::string BiboName() const override { return "\xB5KOV / ROTX3"; }
  std::string Beschriftung() const override { return "\xB5KOV / ROTX3"; }
  void SetDeviceDefaults(serial::TCate& c) override;

  // The next request of a cycle: a reset, a load, the data direction, port D or the frequency
  // value, or a poll (0) once the delay passed; empty when nothing is due.
  std::vector<std::uint8_t> NextRequest();
  void TakeAnswer(const std::vector<std::uint8_t>& a);

  std::int32_t RequestDelay = 0;
  std::uint32_t LastRequest = 0;
  std::uint8_t LastFreq = 0, LastPortD = 0, LastDirD = 0;
  std::uint32_t StartedAt = 0;
  TNorvexExchange Link;

  static constexpr std::size_t kAnswerSize = 21;
};
