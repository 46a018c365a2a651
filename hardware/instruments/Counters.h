#pragma once
// Serial frequency counters: the BK 1856D (remote control of gate time, function and hold, a
// data request every cycle, one reading per CR-ended line) and the MXG-9810A (one request, one
// fixed-width answer line).
#include <cstdint>
#include <string>

#include "hardware/IO_srial.h"

// The port classes keep the short names the device family has always had; the namespace keeps
// them apart from other families' ports.
namespace bk1856d {

// REMOTE, MODE, GATE and /HOLD; the last sent values live in the pins and outlast the run.
class TControlPort : public TSerialPort {
  KEL_IO_CLASS(TControlPort, TSerialPort)
 public:
  TControlPort();
  void MachEsJetzt() override;

 private:
  void Command(const char* text);
};

// VALUE, and the number and unit texts of the last line.
class TDataPort : public TSerialPort {
  KEL_IO_CLASS(TDataPort, TSerialPort)
 public:
  TDataPort();
  void MachEsJetzt() override;
  // The value of a data line: characters 1-10 the number, 11-14 the unit.
  void TakeLine(const std::string& line);

  std::string Received;  // the line so far; capped
};

}  // namespace bk1856d

class TBK1856D : public TSerialInterface {
  KEL_IO_CLASS(TBK1856D, TSerialInterface)
 public:
  TBK1856D();
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::string Praefix() const override { return "BKP-"; }
  std::string BiboName() const override { return "BK PRECISION\r1856D"; }
  std::string Beschriftung() const override { return "BKP 1856D"; }
  void SetDeviceDefaults(serial::TCate& c) override;
};

class TVoltcraft_MXG9810AStatusPort : public TSerialPort {
  KEL_IO_CLASS(TVoltcraft_MXG9810AStatusPort, TSerialPort)
 public:
  TVoltcraft_MXG9810AStatusPort();
  void MachEsJetzt() override;
  void SimStart() override;
  void SendQuery();
  // Acts on 23-character lines only, and on the pins only for the frequency function.
  void ParseLine(const std::string& line);

  std::string Received;
  bool Awaiting = false;
  std::uint32_t LastRead = 0;   // tick of the last read
  std::uint32_t QueryTick = 0;  // tick of the last request
  static constexpr std::uint32_t kReadPeriodMs = 200;
  // A request that got no answer line is made again after this time.
  static constexpr std::uint32_t kAnswerTimeoutMs = 5000;
  static constexpr int kMaxRead = 1000;
  static constexpr std::size_t kMaxLine = 50;
};

class TVoltcraft_MXG9810A : public TSerialInterface {
  KEL_IO_CLASS(TVoltcraft_MXG9810A, TSerialInterface)
 public:
  TVoltcraft_MXG9810A();
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::string Praefix() const override { return "MXG"; }
  std::string BiboName() const override { return "Voltcraft\rMXG-9810A"; }
  std::string Beschriftung() const override { return "MXG-9810A"; }
  void SetDeviceDefaults(serial::TCate& c) override;
};
