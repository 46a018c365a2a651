#pragma once
// Small A/D converter boards on a COM port, driven entirely through its handshake lines: the
// converter's clock, chip select and data input hang on DTR, RTS and TXD (break), its data
// output and ready signal on CTS and DSR. Each conversion is clocked bit by bit in the step;
// no byte travels over the line.
#include <cstdint>
#include <string>

#include "hardware/IO_srial.h"

// A port that clocks a converter through the shared port object.
class TLineADPort : public TSerialPort {
  KEL_IO_CLASS(TLineADPort, TSerialPort)
 public:
  TLineADPort();
  std::uint8_t Channel = 0;        // the next channel; kept across runs
  std::uint32_t LastTransfer = 0;  // tick of the last transfer (boards paced by the tick)

 protected:
  bool Connected() const { return Comm && Comm->Connected(); }
  bool Cts() { return Comm->ModemLine(1); }
  bool Dsr() { return Comm->ModemLine(2); }
  // A pause shorter than a step of the board: spun, not waited, and bounded even on a clock
  // that stands still.
  static void Delay(double ms);
};

// The interface record adds the COM number as one raw byte.
class TLineADInterface : public TSerialInterface {
  KEL_IO_CLASS(TLineADInterface, TSerialInterface)
 public:
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
};

// ---- ELV ADS12 -------------------------------------------------------------------------------
class TADS12_APIAInPort : public TLineADPort {
  KEL_IO_CLASS(TADS12_APIAInPort, TLineADPort)
 public:
  TADS12_APIAInPort();
  void MachEsJetzt() override;
  // The control byte that starts a conversion of channel c.
  static std::uint8_t ControlByte(int c) {
    return static_cast<std::uint8_t>(0x8E | ((c & 1) << 6) | (((c >> 1) & 3) << 4));
  }
  // Result bits 11..0 of clocks 1..12; a 1 in clocks 13..16 marks a reading out of range.
  static constexpr std::uint16_t kOutOfRange = 10000;
};
class TADS12_API : public TLineADInterface {
  KEL_IO_CLASS(TADS12_API, TLineADInterface)
 public:
  TADS12_API();
  std::string Praefix() const override { return "ADS"; }
  std::string BiboName() const override { return "ELV - ADS12"; }
  std::string Beschriftung() const override { return "ELV - ADS12"; }
};

// ---- ELV 24-bit A/D (LTC2400) ----------------------------------------------------------------
class TLTC2400AInPort : public TLineADPort {
  KEL_IO_CLASS(TLTC2400AInPort, TLineADPort)
 public:
  TLTC2400AInPort();
  void MachEsJetzt() override;
  void SimStart() override;
  // The value of a 32-bit word (first bit read most significant) on a range of full scale fs.
  static Value Decode(std::uint32_t word, Value fs);
};
class TLTC2400 : public TLineADInterface {
  KEL_IO_CLASS(TLTC2400, TLineADInterface)
 public:
  TLTC2400();
  std::string Praefix() const override { return "LTC-"; }
  std::string BiboName() const override { return "ELV-24Bit-AD\r(LTC 2400)"; }
  std::string Beschriftung() const override { return ""; }
};

// ---- Conrad 8-channel ------------------------------------------------------------------------
class T8KanalInterface_APIAInPort : public TLineADPort {
  KEL_IO_CLASS(T8KanalInterface_APIAInPort, TLineADPort)
 public:
  T8KanalInterface_APIAInPort();
  void MachEsJetzt() override;
  // The 12 command bits of channel c, the first sent most significant.
  static std::uint16_t Command(int c);
};
class T8KanalInterface_API : public TLineADInterface {
  KEL_IO_CLASS(T8KanalInterface_API, TLineADInterface)
 public:
  T8KanalInterface_API();
  std::string Praefix() const override { return "C8K"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return "Conrad-8"; }
};

// ---- SERAI 8-12 ------------------------------------------------------------------------------
class TSerai812_APIAInPort : public TLineADPort {
  KEL_IO_CLASS(TSerai812_APIAInPort, TLineADPort)
 public:
  TSerai812_APIAInPort();
  void MachEsJetzt() override;
  void SimStart() override;
  static std::uint8_t ControlByte(int c);
};
class TSerai812_API : public TLineADInterface {
  KEL_IO_CLASS(TSerai812_API, TLineADInterface)
 public:
  TSerai812_API();
  std::string Praefix() const override { return "S812-"; }
  std::string BiboName() const override { return "SERAI 8-12"; }
  std::string Beschriftung() const override { return "SERAI 8-12"; }
};

// ---- SERAI 6-10 ------------------------------------------------------------------------------
class TSerai610_APIAInPort : public TLineADPort {
  KEL_IO_CLASS(TSerai610_APIAInPort, TLineADPort)
 public:
  TSerai610_APIAInPort();
  void MachEsJetzt() override;
  void SimStart() override;
};
class TSerai610_API : public TLineADInterface {
  KEL_IO_CLASS(TSerai610_API, TLineADInterface)
 public:
  TSerai610_API();
  std::string Praefix() const override { return "S610-"; }
  std::string BiboName() const override { return "SERAI 6-10"; }
  std::string Beschriftung() const override { return "SERAI 6-10"; }
};

// ---- SERAI 1-8 -------------------------------------------------------------------------------
class TSerai18_APIAInPort : public TLineADPort {
  KEL_IO_CLASS(TSerai18_APIAInPort, TLineADPort)
 public:
  TSerai18_APIAInPort();
  void MachEsJetzt() override;
  void SimStart() override;
};
class TSerai18_API : public TLineADInterface {
  KEL_IO_CLASS(TSerai18_API, TLineADInterface)
 public:
  TSerai18_API();
  std::string Praefix() const override { return "SE-"; }
  std::string BiboName() const override { return "SERAI 1-8"; }
  std::string Beschriftung() const override { return ""; }
};
