#pragma once
// Four modules of the AK ModulBus family on a serial line: the relay interface (eight relays),
// the RD30 (30 digital inputs reported as events), the WR64 (eight outputs of a group chosen
// 1..8) and the AD210 (two analog inputs, one PWM output). The interfaces do the transfers;
// their ports only hold the pins.
#include <cstdint>
#include <string>

#include "hardware/IO_srial.h"
#include "hardware/relayio/Exchange.h"

class TRelIntDigitalPort : public TSerialPort {
  KEL_IO_CLASS(TRelIntDigitalPort, TSerialPort)
 public:
  TRelIntDigitalPort();
};
class TRD30DigitalPort : public TSerialPort {
  KEL_IO_CLASS(TRD30DigitalPort, TSerialPort)
 public:
  TRD30DigitalPort();
};
class TWR64DigitalPort : public TSerialPort {
  KEL_IO_CLASS(TWR64DigitalPort, TSerialPort)
 public:
  TWR64DigitalPort();
};
class TAD210AInPort : public TSerialPort {
  KEL_IO_CLASS(TAD210AInPort, TSerialPort)
 public:
  TAD210AInPort();
};
class TAD210DigitalPort : public TSerialPort {
  KEL_IO_CLASS(TAD210DigitalPort, TSerialPort)
 public:
  TAD210DigitalPort();
};

class TRelInt : public TSerialInterface {
  KEL_IO_CLASS(TRelInt, TSerialInterface)
 public:
  TRelInt();
  void MachEsJetzt() override;
  void SimStart() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SetDeviceDefaults(serial::TCate& c) override;
  std::string Praefix() const override { return "RelInt-"; }
  std::string BiboName() const override { return "Rel. Interface"; }
  std::string Beschriftung() const override { return "Rel. Interface"; }
  std::int32_t Address = 1;
  std::uint8_t LastSent = 0;

 protected:
  // A module plugged in anew gets its relays at the next step.
  void LineReturned() override { LastSent = static_cast<std::uint8_t>(~relayio::LowByte(Port(0))); }
};

class TRD30 : public TSerialInterface {
  KEL_IO_CLASS(TRD30, TSerialInterface)
 public:
  TRD30();
  void MachEsJetzt() override;
  void SimStart() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SetDeviceDefaults(serial::TCate& c) override;
  std::string Praefix() const override { return "RD30-"; }
  std::string BiboName() const override { return "RD30"; }
  std::string Beschriftung() const override { return "RD30"; }
  // One event byte: bit 7 input (b & 0x1F) high, else bit 6 low; anything else is ignored.
  void TakeEvent(std::uint8_t b);
  // The answer of the start query: D1 is bit 0 of b[0].
  void TakeStartAnswer(const std::uint8_t b[4]);
};

class TWR64 : public TSerialInterface {
  KEL_IO_CLASS(TWR64, TSerialInterface)
 public:
  TWR64();
  void MachEsJetzt() override;
  void SimStart() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SetDeviceDefaults(serial::TCate& c) override;
  std::string Praefix() const override { return "WR64-"; }
  std::string BiboName() const override { return "WR64"; }
  std::string Beschriftung() const override { return "WR64"; }
  std::int32_t Address = 1, Group = 1;
  std::uint8_t LastSent = 0;

 protected:
  // A module plugged in anew gets its relays at the next step.
  void LineReturned() override { LastSent = static_cast<std::uint8_t>(~relayio::LowByte(Port(0))); }
};

class TAD210 : public TSerialInterface {
  KEL_IO_CLASS(TAD210, TSerialInterface)
 public:
  TAD210();
  void MachEsJetzt() override;
  void SimStart() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SetDeviceDefaults(serial::TCate& c) override;
  std::string Praefix() const override { return "AD210-"; }
  std::string BiboName() const override { return "AD210"; }
  std::string Beschriftung() const override { return "AD210"; }
  // The PWM byte of a pin value: clamped to 0..255, halves to the even neighbour.
  static std::uint8_t PwmByte(const TPin& p);

  std::uint8_t NextCommand = 0x40;
  bool Awaiting = false;
  std::string Received;
  std::int32_t RequestDelay = 0;
  std::uint32_t LastRequest = 0;
  relayio::TAnswerWatch Watch;
};
