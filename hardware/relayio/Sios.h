#pragma once
// Two small serial I/O interfaces with one polling scheme: one-byte requests and two-byte output
// frames, one-byte answers, one input request outstanding at a time (19200 baud, 2 stop bits).
// SIOS: 8 digital outputs, 2 analog outputs, 8 digital inputs, 4 analog inputs. CompuLAB:
// 8 digital outputs, 8 digital inputs, 2 analog inputs.
#include <cstdint>
#include <string>

#include "hardware/IO_srial.h"
#include "hardware/relayio/Exchange.h"

// An input port of either interface: it asks with one byte and takes a one-byte answer.
class TPolledInPort : public TSerialPort {
  KEL_IO_CLASS(TPolledInPort, TSerialPort)
 public:
  // Sends the request unless one is pending (stray input is dropped first).
  void MachEsJetzt() override;
  void ResetPins() override;
  virtual std::uint8_t RequestByte() const = 0;
  bool Pending = false;
  relayio::TAnswerWatch Watch;
};

class TSiosDOutPort : public TSerialDOutPort {
  KEL_IO_CLASS(TSiosDOutPort, TSerialDOutPort)
 public:
  TSiosDOutPort();
  void MachEsJetzt() override;
  void ResetPins() override;
};
class TSiosAOutPort : public TSerialPort {
  KEL_IO_CLASS(TSiosAOutPort, TSerialPort)
 public:
  TSiosAOutPort();
  void MachEsJetzt() override;
  void ResetPins() override;
  std::uint8_t Turn = 0;
};
class TSiosDInPort : public TPolledInPort {
  KEL_IO_CLASS(TSiosDInPort, TPolledInPort)
 public:
  TSiosDInPort();
  std::uint8_t RequestByte() const override { return 0x20; }
};
class TSiosAInPort : public TPolledInPort {
  KEL_IO_CLASS(TSiosAInPort, TPolledInPort)
 public:
  TSiosAInPort();
  std::uint8_t RequestByte() const override { return static_cast<std::uint8_t>(0x30 + Channel); }
  std::int32_t Channel = 0;
};

class TSios : public TSerialInterface {
  KEL_IO_CLASS(TSios, TSerialInterface)
 public:
  TSios();
  void MachEsJetzt() override;
  void ResetPins() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SetDeviceDefaults(serial::TCate& c) override;
  std::string Praefix() const override { return "SIOS"; }
  std::string BiboName() const override { return "SIOS"; }
  std::string Beschriftung() const override { return "SIOS"; }
  TPolledInPort& InPort(int i) { return static_cast<TPolledInPort&>(Port(i)); }

  std::int32_t CurrentInput = 2;
  std::int32_t OutputTurn = 0;
};

class TCompuLabDOutPort : public TSerialDOutPort {
  KEL_IO_CLASS(TCompuLabDOutPort, TSerialDOutPort)
 public:
  TCompuLabDOutPort();
  void MachEsJetzt() override;
};
class TCompuLabDInPort : public TPolledInPort {
  KEL_IO_CLASS(TCompuLabDInPort, TPolledInPort)
 public:
  TCompuLabDInPort();
  std::uint8_t RequestByte() const override { return 0x40; }
};
class TCompuLabAInPort : public TPolledInPort {
  KEL_IO_CLASS(TCompuLabAInPort, TPolledInPort)
 public:
  TCompuLabAInPort();
  // ":" asks for AIB, "<" for AIA.
  std::uint8_t RequestByte() const override { return ChannelFlag == 0 ? 0x3A : 0x3C; }
  std::uint8_t ChannelFlag = 0;
};

class TCompuLab : public TSerialInterface {
  KEL_IO_CLASS(TCompuLab, TSerialInterface)
 public:
  TCompuLab();
  void MachEsJetzt() override;
  void ResetPins() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SetDeviceDefaults(serial::TCate& c) override;
  std::string Praefix() const override { return "CLAB"; }
  std::string BiboName() const override { return "CompuLAB RS232"; }
  std::string Beschriftung() const override { return "CompuLAB (RS232)"; }
  TPolledInPort& InPort(int i) { return static_cast<TPolledInPort&>(Port(i)); }

  std::int32_t CurrentInput = 1;
};
