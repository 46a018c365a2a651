#pragma once
// The fischertechnik Intelligent Interface 30402 (four motors, eight digital inputs, two analog
// inputs) and its extension 16554 (four motors and eight inputs more): every cycle, at most one
// each 21 ms, sends a request with the motor bytes and takes the answer with the inputs and one
// analog value; the requests alternate between the two analog inputs.
#include <cstdint>
#include <string>

#include "hardware/IO_srial.h"
#include "hardware/relayio/Exchange.h"

class TFT_IntelligentDOutPort : public TSerialDOutPort {
  KEL_IO_CLASS(TFT_IntelligentDOutPort, TSerialDOutPort)
 public:
  TFT_IntelligentDOutPort();
  void MachEsJetzt() override {}
  // Motors first..first+3, M<n>L then M<n>R.
  void MakeMotorPins(int first);
  std::uint8_t RequestByte = 0xC5;
};
class TFT_IntelligentDInPort : public TSerialDInPort {
  KEL_IO_CLASS(TFT_IntelligentDInPort, TSerialDInPort)
 public:
  TFT_IntelligentDInPort();
  void MakeInputPins(int first);
  std::uint16_t AnalogWord = 0;
};
class TFT_IntelligentAInPort : public TSerialPort {
  KEL_IO_CLASS(TFT_IntelligentAInPort, TSerialPort)
 public:
  TFT_IntelligentAInPort();
  // Files the word of the answer to request byte r: EY for 0xC9 and 0xCA, EX otherwise.
  void File(std::uint8_t r, std::uint16_t word);
};
class TFT_IntelligentExtensionDOutPort : public TFT_IntelligentDOutPort {
  KEL_IO_CLASS(TFT_IntelligentExtensionDOutPort, TFT_IntelligentDOutPort)
 public:
  TFT_IntelligentExtensionDOutPort();
};
class TFT_IntelligentExtensionDInPort : public TFT_IntelligentDInPort {
  KEL_IO_CLASS(TFT_IntelligentExtensionDInPort, TFT_IntelligentDInPort)
 public:
  TFT_IntelligentExtensionDInPort();
};

class TFT_Intelligent : public TSerialInterface {
  KEL_IO_CLASS(TFT_Intelligent, TSerialInterface)
 public:
  TFT_Intelligent();
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SetDeviceDefaults(serial::TCate& c) override;
  std::string Praefix() const override { return "FTI"; }
  std::string BiboName() const override { return "fischertechnik\rInterface 30402"; }
  std::string Beschriftung() const override { return "fischertechnik 30402"; }

  std::uint32_t LastCycle = 0;
  bool Awaiting = false;
  // The request byte whose answer is awaited.
  std::uint8_t AskedWith = 0;
  relayio::TAnswerWatch Watch;

 protected:
  virtual bool Extended() const { return false; }
  TFT_IntelligentDOutPort& Motors() { return static_cast<TFT_IntelligentDOutPort&>(Port(0)); }
  TFT_IntelligentDInPort& Inputs() { return static_cast<TFT_IntelligentDInPort&>(Port(1)); }
  TFT_IntelligentAInPort& Analog() { return static_cast<TFT_IntelligentAInPort&>(Port(Extended() ? 4 : 2)); }
};

class TFT_IntelligentExtension : public TFT_Intelligent {
  KEL_IO_CLASS(TFT_IntelligentExtension, TFT_Intelligent)
 public:
  TFT_IntelligentExtension();
  std::string Praefix() const override { return "FTIE"; }
  std::string BiboName() const override { return "fischertechnik\r30402 + 16554"; }
  std::string Beschriftung() const override { return "fischertechnik 30402 + 16554"; }

 protected:
  bool Extended() const override { return true; }
};
