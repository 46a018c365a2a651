#pragma once
// Hand-held meters that send their readings over a serial line: the AN-80 anemometer
// (16-character text frames), the IR-365 RF thermometer (14-byte frames whose low nibbles carry
// the data) and the P500 thermometer (asked once a second, one line per reading).
#include <cstdint>
#include <string>

#include "hardware/IO_srial.h"

class TAN80Port : public TSerialPort {
  KEL_IO_CLASS(TAN80Port, TSerialPort)
 public:
  TAN80Port();
  void MachEsJetzt() override;
  void SimStart() override;
  void ReadBytes();
  // Acts on exactly 16 characters with a whole number in characters 8 to 15.
  void DecodeFrame(const std::string& frame);

  std::string Received;
  static constexpr int kBlock = 101;  // bytes taken per step; the rest waits for the next
};

class TAN80 : public TSerialInterface {
  KEL_IO_CLASS(TAN80, TSerialInterface)
 public:
  TAN80();
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::string Praefix() const override { return "AN80-"; }
  std::string BiboName() const override { return "Voltcraft AN-80\rAnemometer"; }
  std::string Beschriftung() const override { return "Voltcraft AN-80"; }
  void SetDeviceDefaults(serial::TCate& c) override;
};

class TIR365RFPort : public TSerialPort {
  KEL_IO_CLASS(TIR365RFPort, TSerialPort)
 public:
  TIR365RFPort();
  void MachEsJetzt() override;
  void SimStart() override;
  void ReadBytes();
  // Acts on exactly 14 nibbles (one character each, 0..15).
  void DecodeFrame(const std::string& nibbles);

  std::string Received;  // nibbles so far; capped
  static constexpr int kBlock = 101;
};

class TIR365RF : public TSerialInterface {
  KEL_IO_CLASS(TIR365RF, TSerialInterface)
 public:
  TIR365RF();
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::string Praefix() const override { return "IR365-"; }
  std::string BiboName() const override { return "Voltcraft IR-365 RF\rThermometer"; }
  std::string Beschriftung() const override { return "IR-365 RF"; }
  void SetDeviceDefaults(serial::TCate& c) override;
};

// One byte per step; "A" once a second on the run's timer tick while the poll is on.
class TP500InPort : public TSerialPort {
  KEL_IO_CLASS(TP500InPort, TSerialPort)
 public:
  TP500InPort();
  void MachEsJetzt() override;
  void TimerTick() override;
  void Poll();
  void ReadByte();
  void EnablePoll(bool on);

  std::string Received;  // the line so far; capped
  bool PollEnabled = false;
  std::uint32_t LastPoll = 0;
  static constexpr std::uint32_t kPollMs = 1000;
};

class TP500 : public TSerialInterface {
  KEL_IO_CLASS(TP500, TSerialInterface)
 public:
  TP500();
  void MachEsJetzt() override;
  void SimStart() override;
  void SimStop() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::string Praefix() const override { return "TMP-"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return "TMP"; }
  void SetDeviceDefaults(serial::TCate& c) override;
};
