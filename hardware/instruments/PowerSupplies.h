#pragma once
// Programmable laboratory power supplies on a serial line: the LPS-300 series (two outputs
// with tracking, a digital supply output, beeper and CC compensation; settings written, output
// voltages and status read back) and the DIGI 35 CPU (voltage, current limit and keyboard
// lock; written only). Settings go out when they change, each followed by the device's pause.
#include <cstdint>
#include <string>

#include "hardware/IO_srial.h"

// The settings the circuit gives; every change goes out once.
class TMotech_LPS305ControlPort : public TSerialPort {
  KEL_IO_CLASS(TMotech_LPS305ControlPort, TSerialPort)
 public:
  TMotech_LPS305ControlPort();
  void MachEsJetzt() override;
  void SimStart() override;
  void SendChanges();
  // The shortest decimal text of x in fixed notation with a point, at most 15 significant
  // digits; "" for a value that is no number.
  static std::string FormatNumber(Value x);

  // What was sent last; 2147483647 makes every setting go out.
  Value LastV1 = 0, LastV2 = 0, LastI1 = 0, LastI2 = 0;
  std::int32_t LastOE = 0, LastTrack = 0, LastVdd = 0, LastBeep = 0, LastLow = 0;

 private:
  void Command(const std::string& text, double waitMs);
};

// The output voltages and the status word, asked for in turn.
class TMotech_LPS305StatusPort : public TSerialPort {
  KEL_IO_CLASS(TMotech_LPS305StatusPort, TSerialPort)
 public:
  TMotech_LPS305StatusPort();
  void MachEsJetzt() override;
  void SendQuery();
  void ParseLine(const std::string& line);

  std::string Received;  // text after the last complete line
  std::int32_t QueryState = 0;  // 0 VOUT1, 1 VOUT2, 2 STATUS
  bool Awaiting = false;
  bool SkipLf = false;   // a line ended with CR as the last byte read: its LF comes next
  static constexpr int kMaxRead = 1000;
  static constexpr std::size_t kMaxLine = 50;
};

class TMotech_LPS305 : public TSerialInterface {
  KEL_IO_CLASS(TMotech_LPS305, TSerialInterface)
 public:
  TMotech_LPS305();
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::string Praefix() const override { return "LPS"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override;
  void SetDeviceDefaults(serial::TCate& c) override;

  int NextPort = 0;
};

class TVoltcraft_Digi35CPUStatusPort : public TSerialPort {
  KEL_IO_CLASS(TVoltcraft_Digi35CPUStatusPort, TSerialPort)
 public:
  TVoltcraft_Digi35CPUStatusPort();
  void MachEsJetzt() override;
  void SimStart() override;
  void SimStop() override;
  void SendChanges();
  // x * 10 rounded half to even, as at least three digits ("123" for 12.3).
  static std::string FormatTenths(Value x);

  Value LastU = 0, LastI = 0;
  std::int32_t LastKeyboard = 0;
};

class TVoltcraft_Digi35CPU : public TSerialInterface {
  KEL_IO_CLASS(TVoltcraft_Digi35CPU, TSerialInterface)
 public:
  TVoltcraft_Digi35CPU();
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::string Praefix() const override { return "PS"; }
  std::string BiboName() const override { return "Voltcraft\rDIGI 35 CPU"; }
  std::string Beschriftung() const override { return "DIGI 35"; }
  void SetDeviceDefaults(serial::TCate& c) override;
};
