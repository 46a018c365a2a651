#pragma once
// HygroSens sensor systems that send text lines on their own: a temperature system of up to 64
// sensors told apart by their identification codes, a humidity and temperature sensor, and a
// weather station of nine channels. Lines end with CR; nothing is sent.
#include <string>

#include "hardware/IO_srial.h"

class TPropRow;

// What the three ports share: the text received so far, one line taken from it each step.
class THygrosensLinePort : public TSerialPort {
  KEL_IO_CLASS(THygrosensLinePort, TSerialPort)
 public:
  void MachEsJetzt() override;
  virtual void ParseLine(const std::string& line) = 0;
  // Appends bytes off the line to the received text (capped).
  void Take(const char* data, int n);
  // Decodes the first complete line of the received text and drops it; false when none.
  bool TakeLine();

  // The received text without a line end yet is capped: its oldest bytes go first.
  std::string Received;
  static constexpr std::size_t kReceiveMax = 4096;
  static constexpr int kReadMax = 1000;      // bytes read in one step
  static constexpr std::size_t kLineMax = 50;  // characters of a line that count
};

class THT_Temp16AInPort : public THygrosensLinePort {
  KEL_IO_CLASS(THT_Temp16AInPort, THygrosensLinePort)
 public:
  THT_Temp16AInPort();
  void SimStart() override;
  void ParseLine(const std::string& line) override;
  // Channels "T1".."Tn" (n limited to 1..64); the channels that stay keep their assignment.
  void SetChannelCount(int n);
  // The first channel whose description holds the code, -1 when none.
  int FindSensor(const std::string& code) const;
  // The first channel whose description holds no "#", -1 when none.
  int FreeChannel() const;
  int Current = -1;  // the channel the last announced sensor's readings go to
  static constexpr int kMaxChannels = 64;
};

class THT_FeuchteAInPort : public THT_Temp16AInPort {
  KEL_IO_CLASS(THT_FeuchteAInPort, THT_Temp16AInPort)
 public:
  THT_FeuchteAInPort();
  void ParseLine(const std::string& line) override;
};

class THT_WetterAInPort : public THygrosensLinePort {
  KEL_IO_CLASS(THT_WetterAInPort, THygrosensLinePort)
 public:
  THT_WetterAInPort();
  void ParseLine(const std::string& line) override;
};

// The channel count while a settings dialog of the temperature system is open.
extern std::int32_t HygrosensChannelCount;

class THT_Temp16 : public TSerialInterface {
  KEL_IO_CLASS(THT_Temp16, TSerialInterface)
 public:
  THT_Temp16();
  std::string Praefix() const override { return "Tmp"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return "HYGROSENS Temp."; }
  void SetDeviceDefaults(serial::TCate& c) override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  // The spin row changed: the channels follow at once.
  void ChannelsChanged(int count);
  THT_Temp16AInPort& InPort() { return static_cast<THT_Temp16AInPort&>(*Ports.at(0)); }

 protected:
  // Whether the channel count may be chosen.
  virtual bool CountEditable() const { return true; }
};

class THT_Feuchte : public THT_Temp16 {
  KEL_IO_CLASS(THT_Feuchte, THT_Temp16)
 public:
  THT_Feuchte();
  std::string Praefix() const override { return "HTF"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return "HTF"; }

 protected:
  bool CountEditable() const override { return false; }
};

class THT_Wetter : public TSerialInterface {
  KEL_IO_CLASS(THT_Wetter, TSerialInterface)
 public:
  THT_Wetter();
  std::string Praefix() const override { return "HSW"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return Name; }
  void SetDeviceDefaults(serial::TCate& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
};
