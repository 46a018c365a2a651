#pragma once
// The AVR-NET-IO Ethernet board: eight digital outputs, four digital inputs and four 10-bit
// analog inputs over its text commands on TCP, always as a client. Each turn serves one of
// the three groups (analog inputs, outputs, inputs); every command waits for its answer line
// within the read time-out. No host is set at first: nothing connects until the user sets one.
#include <cstdint>
#include <string>

#include "hardware/net/PureTcp.h"

class TNetAVRPort : public TIOPort {
  KEL_IO_CLASS(TNetAVRPort, TIOPort)
 public:
  // Set by the interface before each transfer.
  TPureClient* Client = nullptr;
  int ReadTimeout = 1000;
  // One group's commands and answers; false when the connection failed or an answer did not
  // come within the read time-out (it is then still owed: Client->AnswersOwed): the turn ends
  // there.
  virtual bool Transfer() { return true; }

 protected:
  // Sends one command, the connection owing no answer: what waits then is nobody's answer and
  // is dropped first. The answer is owed from here on.
  bool Command(const std::string& text);
  // The answer line of the command just sent; false when the connection failed or none came
  // within the read time-out.
  bool Answer(std::string& line);
};

class TNetAVRAINPort : public TNetAVRPort {
  KEL_IO_CLASS(TNetAVRAINPort, TNetAVRPort)
 public:
  TNetAVRAINPort();
  bool Transfer() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::int32_t Vref = 5000;  // millivolts
};
class TNetAVRDOUTPort : public TNetAVRPort {
  KEL_IO_CLASS(TNetAVRDOUTPort, TNetAVRPort)
 public:
  TNetAVRDOUTPort();
  bool Transfer() override;
};
class TNetAVRDINPort : public TNetAVRPort {
  KEL_IO_CLASS(TNetAVRDINPort, TNetAVRPort)
 public:
  TNetAVRDINPort();
  bool Transfer() override;
};

class TNetAVRTCP : public TPureTCP {
  KEL_IO_CLASS(TNetAVRTCP, TPureTCP)
 public:
  // The board's address as it leaves the factory: offered as a hint, never used unasked.
  static constexpr const char* kFactoryHost = "192.168.0.90";
  TNetAVRTCP();
  void MachEsJetzt() override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  bool PortsIntact() const override;
  // How long answers may stay owed before the connection is made anew (milliseconds).
  int GiveUpMs() const;
  std::string Praefix() const override { return "AVRNETIO-"; }
  std::string BiboName() const override { return "Pollin\rAVR-NET-IO"; }
  std::string Beschriftung() const override { return "AVR-NET-IO"; }
  TNetAVRAINPort& Analog() { return static_cast<TNetAVRAINPort&>(Port(0)); }

  std::int32_t GroupIndex = 0;  // 0 analog inputs, 1 outputs, 2 inputs
  std::int32_t RequestDelay = 0;
  std::uint32_t LastTurn = 0;
  std::int32_t VrefValue = 5000;  // dialog value

 private:
  // The board answers in order and without ids, so an answer that missed its read time-out is
  // still owed: until exactly the owed lines have come (and been dropped) no command goes out
  // and no line is trusted; the steps go on meanwhile. Owed lines that do not come within
  // GiveUpMs would make every later answer uncertain: the connection is made anew.
  bool InStep();
  void Note(const std::string& text);
  // What was said in the device notes this run (once each).
  static constexpr int kNotedResync = 1, kNotedRenewed = 2;
  int noted_ = 0;
};
