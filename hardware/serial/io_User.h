#pragma once
// The user-defined serial interface: reads text lines from any device on a COM port, each line
// the values of the channels separated by backslashes; every complete line updates the channel
// outputs. Nothing is sent to the device.
#include <string>

#include "hardware/IO_srial.h"

class TUserInterfacePort : public TSerialPort {
  KEL_IO_CLASS(TUserInterfacePort, TSerialPort)
 public:
  TUserInterfacePort();
  void MachEsJetzt() override;
  void SimStart() override;
  // n channel pins "CH1".."CHn" (n limited to 1..100).
  void SetChannelCount(int n);
  // The text received since the last line end; a line that never ends keeps only its last
  // kLineBufferMax bytes.
  std::string LineBuffer;
  static constexpr std::size_t kLineBufferMax = 64 * 1024;
  // Bytes read in one pass, and passes in one step (a line that never stops sending cannot hold
  // the step).
  static constexpr int kPassBytes = 10000, kMaxPasses = 100;

 private:
  void ParseLine();
};

// The channel count while a settings dialog of this class is open.
extern std::int32_t UserChannelCount;

class TUserInterface : public TSerialInterface {
  KEL_IO_CLASS(TUserInterface, TSerialInterface)
 public:
  TUserInterface();
  void setKonfigData() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::string Praefix() const override { return "UI-"; }
  std::string BiboName() const override { return "User Interface"; }
  std::string Beschriftung() const override { return "COM"; }
  void SetDeviceDefaults(serial::TCate& c) override;

  std::int32_t BaudIndex = serial::br9600, DataBitsIndex = serial::db8, StopBitsIndex = serial::sb1,
               ParityIndex = serial::paNone;
};
