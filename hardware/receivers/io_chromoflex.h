#pragma once
// ChromoFlex light controllers over the USP3 protocol: on each falling edge of the clock one
// frame with the circuit's address, command and data string goes out, with a start byte, a
// CRC-16 and byte stuffing. Nothing is read back.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/IO_srial.h"

// The frame as it goes on the wire: start byte, address, length, command, data, CRC (high byte
// first), every byte after the start byte stuffed (0xCA as CB 00, 0xCB as CB 01). A data string
// longer than the length field can tell is cut to kMaxData characters.
std::vector<std::uint8_t> Usp3Frame(std::uint32_t address, std::uint8_t command, const std::string& data);

class TChromoFlexOutPort : public TSerialPort {
  KEL_IO_CLASS(TChromoFlexOutPort, TSerialPort)
 public:
  TChromoFlexOutPort();
  void MachEsJetzt() override;
  // A frame goes at a clock edge the circuit makes, never on its own: nothing is owed.
  void OwedAgain() override {}
  // The frame of a falling clock edge since the last call; empty on no edge, and before the
  // circuit ever gave a number for address and command.
  std::vector<std::uint8_t> TakeFrame();
  static constexpr std::size_t kMaxData = 0xFFFF;
  // The address and command of the last frame; -1 before the first.
  std::int32_t Address = -1;
  std::int16_t Command = -1;
};

class TChromoFlex : public TSerialInterface {
  KEL_IO_CLASS(TChromoFlex, TSerialInterface)
 public:
  TChromoFlex();
  std::string Praefix() const override { return "USP3-"; }
  std::string BiboName() const override { return Name; }
  std::string Beschriftung() const override { return Name; }
  void SetDeviceDefaults(serial::TCate& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
};
