#pragma once
// The LCR 4080 meter on a serial line: a request, a fixed-layout answer frame of at least 39
// bytes, and from it the main and secondary values in base units, Q and D, overload flags and
// the state of the meter's keys and display.
#include <cstdint>
#include <string>

#include "hardware/IO_srial.h"

class TLCR4080DataPort : public TSerialPort {
  KEL_IO_CLASS(TLCR4080DataPort, TSerialPort)
 public:
  TLCR4080DataPort();
  void MachEsJetzt() override;
  void SimStart() override;
  void SendRequest();
  void ReadReply();
  // Needs kFrameBytes bytes at least; bytes after the 37th are not looked at.
  void DecodeFrame(const std::string& frame);

  // Digits before the point of the main value (5: none) by frequency, function and range.
  static int MainPointPos(char frequency, char function, int range);
  static Value MainFactor(char frequency, char function, int range);
  // Digits before the point of a four-digit value by its point code (0: the point in front).
  static int SubPointPos(int code);
  static Value SubFactor(char function, int code);

  bool Awaiting = false;
  std::uint32_t LastTick = 0;  // of the last request or received byte
  std::string Received;
  static constexpr std::size_t kFrameBytes = 39;
  static constexpr int kBlock = 101;
  static constexpr std::uint32_t kAnswerTimeoutMs = 2000;
};

class TLCR4080 : public TSerialInterface {
  KEL_IO_CLASS(TLCR4080, TSerialInterface)
 public:
  TLCR4080();
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::string Praefix() const override { return "LCR4080-"; }
  std::string BiboName() const override { return "Voltcraft\rLCR 4080"; }
  std::string Beschriftung() const override { return "Voltcraft LCR 4080"; }
  void SetDeviceDefaults(serial::TCate& c) override;
};
