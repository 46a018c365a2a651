#pragma once
// ELV's serial digital I/O modules. The framed ones (IO88, CSI 7002, PC-IO 16) send a start
// byte, a command letter, escaped data and an end byte, and take turns between an output cycle
// and an input cycle. The M232 speaks hexadecimal text between SOH and CR, answered with ACK,
// with eight lines that are each an input or an output and six analog inputs.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/IO_srial.h"
#include "hardware/relayio/Exchange.h"

class TPropRow;

namespace elv {
// Frames as the modules take them (escapes applied).
std::string Io88Output(std::uint8_t v);
std::string Csi7002Output(std::uint8_t v);
std::string PcIo16Output(std::uint16_t w);
// The input byte or word of a reply (start byte first, end byte last); nothing when the reply
// is too short for the positions read or no frame of that module.
bool Io88Input(const std::string& reply, std::uint8_t& v);
bool Csi7002Input(const std::string& reply, std::uint8_t& v);
bool PcIo16Input(const std::string& reply, std::uint16_t& w);
// The longest reply kept; bytes beyond it are dropped.
constexpr std::size_t kReplyMax = 10;
}  // namespace elv

// An output or input port of the SOH members: it sends a frame and reads its answer up to 0x04,
// one byte a step.
class TElvFramedPort : public TSerialPort {
  KEL_IO_CLASS(TElvFramedPort, TSerialPort)
 public:
  bool Awaiting = false;
  std::string Reply;
  relayio::TAnswerWatch Watch;
 protected:
  // Sends a frame and awaits its answer; stray input goes first.
  void Ask(const std::string& frame, int answerBytes);
  // One byte of the answer; true when the answer ended (0x04) with it. A time-out drops the
  // partial answer and ends the wait (false, Awaiting cleared).
  bool TakeByte();
};

class TElvDOutPort : public TElvFramedPort {
  KEL_IO_CLASS(TElvDOutPort, TElvFramedPort)
 public:
  TElvDOutPort(bool pcio16);
  void MachEsJetzt() override;
  void SimStart() override;
  bool PcIo16;
  std::int32_t LastSent = -1;
  void OwedAgain() override { LastSent = -1; }
};
class TElvDInPort : public TElvFramedPort {
  KEL_IO_CLASS(TElvDInPort, TElvFramedPort)
 public:
  TElvDInPort(bool pcio16);
  void MachEsJetzt() override;
  bool PcIo16;
};

// The PC-IO 16 (16 outputs, 16 inputs) and, with `TCSI7002`, its 8-relay sibling.
class TELVInterface : public TSerialInterface {
  KEL_IO_CLASS(TELVInterface, TSerialInterface)
 public:
  TELVInterface();
  void MachEsJetzt() override;
  void SimStart() override;
  void ResetPins() override {}
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SetDeviceDefaults(serial::TCate& c) override;
  std::string Praefix() const override { return "PC-IO-"; }
  std::string BiboName() const override { return "ELV PC-IO 16"; }
  std::string Beschriftung() const override { return "ELV PC-IO 16"; }
  TElvDOutPort& Out() { return static_cast<TElvDOutPort&>(Port(0)); }
  TElvDInPort& In() { return static_cast<TElvDInPort&>(Port(1)); }
  int State = 0;
  const bool PcIo16;

 protected:
  explicit TELVInterface(bool pcio16);
  void Cycle();
  int PinsPerPort() const { return PcIo16 ? 16 : 8; }
};

class TCSI7002 : public TELVInterface {
  KEL_IO_CLASS(TCSI7002, TELVInterface)
 public:
  TCSI7002();
  void MachEsJetzt() override { Cycle(); }
  void SimStart() override;
  void ResetPins() override;
  std::string Praefix() const override { return "CSI"; }
  std::string BiboName() const override { return "ELV-CSI-7002"; }
  std::string Beschriftung() const override { return "ELV-CSI-7002"; }
};

class TIO88DOutPort : public TSerialDOutPort {
  KEL_IO_CLASS(TIO88DOutPort, TSerialDOutPort)
 public:
  TIO88DOutPort();
  void MachEsJetzt() override;
  void SimStart() override;
  std::int32_t LastSent = -1;
  void OwedAgain() override { LastSent = -1; }
};
class TIO88DInPort : public TSerialDInPort {
  KEL_IO_CLASS(TIO88DInPort, TSerialDInPort)
 public:
  TIO88DInPort();
  void MachEsJetzt() override;
  std::string Received;
};

class TIO88 : public TSerialInterface {
  KEL_IO_CLASS(TIO88, TSerialInterface)
 public:
  TIO88();
  void MachEsJetzt() override;
  void SimStart() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SetDeviceDefaults(serial::TCate& c) override;
  std::string Praefix() const override { return "IO88-"; }
  std::string BiboName() const override { return "ELV - IO88"; }
  std::string Beschriftung() const override { return "ELV - IO88"; }
  bool InputTurn = false;
};

// ---- M232 -------------------------------------------------------------------------------------

class TM232DOutPort : public TSerialDOutPort {
  KEL_IO_CLASS(TM232DOutPort, TSerialDOutPort)
 public:
  TM232DOutPort();
  void MachEsJetzt() override;
  std::uint8_t OutputByte() const;
  bool Awaiting = false;
  std::array<bool, 8> Directions{};
  relayio::TAnswerWatch Watch;
};
class TM232DInPort : public TSerialDInPort {
  KEL_IO_CLASS(TM232DInPort, TSerialDInPort)
 public:
  TM232DInPort();
  void MachEsJetzt() override;
  bool Awaiting = false;
  std::array<bool, 8> Directions{};
  std::string Reply;
  relayio::TAnswerWatch Watch;
};
class TM232AInPort : public TSerialPort {
  KEL_IO_CLASS(TM232AInPort, TSerialPort)
 public:
  TM232AInPort();
  void MachEsJetzt() override;
  void SimStart() override;
  bool Awaiting = false;
  // The start command's answer is still to come.
  bool Starting = false;
  std::string Reply;
  std::int32_t Channel = 0;
  relayio::TAnswerWatch Watch;
};

class TM232 : public TSerialInterface {
  KEL_IO_CLASS(TM232, TSerialInterface)
 public:
  TM232();
  void MachEsJetzt() override;
  void SimStart() override;
  void ResetPins() override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SetDeviceDefaults(serial::TCate& c) override;
  std::string Praefix() const override { return "M232-"; }
  std::string BiboName() const override { return "ELV - M232"; }
  std::string Beschriftung() const override { return "ELV - M232"; }
  // The pins of both digital ports as the direction flags say (true = input).
  void ApplyDirections();
  void DirectionRowChanged();
  TM232DOutPort& Out() { return static_cast<TM232DOutPort&>(Port(0)); }
  TM232DInPort& In() { return static_cast<TM232DInPort&>(Port(1)); }
  TM232AInPort& Analog() { return static_cast<TM232AInPort&>(Port(2)); }

  std::array<bool, 8> Directions{};
  int State = 0;
  std::array<std::int32_t, 8> DirectionRows{};
  std::vector<std::string> DirectionItems;
  std::array<TPropRow*, 8> RowEditors{};
};
