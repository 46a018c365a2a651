#pragma once
// Small A/D converters on a PC serial port read through the UART's registers, not as a serial
// line: the modem control register drives DTR and RTS (and the line control register's break
// bit the transmit line) as the converter's clock, chip select and data input; the modem status
// register brings its data output and ready line back on CTS and DSR. The base is the UART's
// I/O address (03F8 for COM1). The kernel's serial driver owns those registers while it is
// attached to the UART, so the help page tells the user to detach it first.
//
// ELV ADS12 (8 channels, 12 bits), Conrad 8-channel interface (12 bits), SERAI 8-12, SERAI 6-10
// and SERAI 1-8; each differs in its bit sequences, channel addressing and pacing.
#include "hardware/ports/Io_Port.h"

// A converter port: register helpers on the UART at its base address.
class TUartADPort : public TAInPort {
  KEL_IO_CLASS(TUartADPort, TAInPort)
 public:
  TUartADPort();
  // Writes the UART's set-up after the grant took effect (none by default).
  virtual void StartUp() {}

  std::uint8_t Channel = 0;        // the next channel; kept across runs
  std::uint32_t LastTransfer = 0;  // tick of the last conversion (paced converters)

 protected:
  std::uint16_t Reg(int offset) const { return static_cast<std::uint16_t>(BaseAddress + offset); }
  // Read-modify-write of one modem control bit (DTR 1, RTS 2), `times` times in a row.
  void SetMcr(std::uint8_t bit, bool on, int times = 1);
  void SetDtr(bool on, int times = 1) { SetMcr(1, on, times); }
  void SetRts(bool on, int times = 1) { SetMcr(2, on, times); }
  // Line control bit 6: the transmit line held in break.
  void SetBreak(bool on);
  bool Cts() { return PortInByte(Reg(6)) & 0x10; }
  bool Dsr() { return PortInByte(Reg(6)) & 0x20; }
  // Dummy reads of the receive register: the bus delay these converters were timed with.
  void DummyReads(int n);
};

// The settings and grant of the five: address row "Adresse [COM]", a base of 0 is no converter.
class TUartADInterface : public TDirectPortInterface {
  KEL_IO_CLASS(TUartADInterface, TDirectPortInterface)
 public:
  TUartADInterface();
  std::uint32_t PortSpan() const override { return 7; }
  bool Configured() const override { return BaseAddress != 0; }
  void SimStart() override;
  void getKonfigData() override;
  void setKonfigData() override;
  TUartADPort& Converter() { return static_cast<TUartADPort&>(Port(0)); }
};

// ---- ELV ADS12 ---------------------------------------------------------------------------------
class TADS12AInPort : public TUartADPort {
  KEL_IO_CLASS(TADS12AInPort, TUartADPort)
 public:
  TADS12AInPort();
  void MachEsJetzt() override;
  // 0x8E, 0xCE, 0x9E, 0xDE, 0xAE, 0xEE, 0xBE, 0xFE for channels 0..7.
  static std::uint8_t ControlByte(int c) {
    return static_cast<std::uint8_t>(0x8E + 16 * ((c >> 1) & 3) + 64 * (c & 1));
  }
  // What a frame with a 1 in its four trailing bits reads: far above the range.
  static constexpr std::uint16_t kInvalid = 10000;

 private:
  void Send(std::uint8_t control);
  std::uint16_t Receive();
};
class TADS12 : public TUartADInterface {
  KEL_IO_CLASS(TADS12, TUartADInterface)
 public:
  TADS12();
  std::string Praefix() const override { return "ADS"; }
  std::string BiboName() const override { return "ELV - ADS12"; }
  std::string Beschriftung() const override { return "ELV - ADS12"; }
  std::uint32_t PortSpan() const override { return 9; }
};

// ---- Conrad 8-channel interface ----------------------------------------------------------------
class T8KanalInterfaceAInPort : public TUartADPort {
  KEL_IO_CLASS(T8KanalInterfaceAInPort, TUartADPort)
 public:
  T8KanalInterfaceAInPort();
  void MachEsJetzt() override;
  void SimStart() override;
  // The 12-character bit pattern of channel c (sent last character first).
  static const char* Pattern(int c);
};
class T8KanalInterface : public TUartADInterface {
  KEL_IO_CLASS(T8KanalInterface, TUartADInterface)
 public:
  T8KanalInterface();
  std::string Praefix() const override { return "C8K"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return "Conrad-8"; }
};

// ---- SERAI 8-12 --------------------------------------------------------------------------------
class TSerai812AInPort : public TUartADPort {
  KEL_IO_CLASS(TSerai812AInPort, TUartADPort)
 public:
  TSerai812AInPort();
  void MachEsJetzt() override;
  void StartUp() override;
  // 0xFE, 0xBE, 0xEE, 0xAE, 0xDE, 0x9E, 0xCE, 0x8E for channels 0..7.
  static std::uint8_t ControlByte(int c);

 private:
  std::uint8_t Transfer(std::uint8_t t);
};
class TSerai812 : public TUartADInterface {
  KEL_IO_CLASS(TSerai812, TUartADInterface)
 public:
  TSerai812();
  std::string Praefix() const override { return "S812-"; }
  std::string BiboName() const override { return "SERAI 8-12"; }
  std::string Beschriftung() const override { return "SERAI 8-12"; }
};

// ---- SERAI 6-10 --------------------------------------------------------------------------------
class TSerai610AInPort : public TUartADPort {
  KEL_IO_CLASS(TSerai610AInPort, TUartADPort)
 public:
  TSerai610AInPort();
  void MachEsJetzt() override;
  void SimStart() override;
  void StartUp() override;
};
class TSerai610 : public TUartADInterface {
  KEL_IO_CLASS(TSerai610, TUartADInterface)
 public:
  TSerai610();
  std::string Praefix() const override { return "S610-"; }
  std::string BiboName() const override { return "SERAI 6-10"; }
  std::string Beschriftung() const override { return "SERAI 6-10"; }
};

// ---- SERAI 1-8 ---------------------------------------------------------------------------------
class TSerai18AInPort : public TUartADPort {
  KEL_IO_CLASS(TSerai18AInPort, TUartADPort)
 public:
  TSerai18AInPort();
  void MachEsJetzt() override;
  void StartUp() override;
};
class TSerai18 : public TUartADInterface {
  KEL_IO_CLASS(TSerai18, TUartADInterface)
 public:
  TSerai18();
  std::string Praefix() const override { return "SE-"; }
  std::string BiboName() const override { return "SERAI 1-8"; }
  std::string Beschriftung() const override { return ""; }
};
