#pragma once
// The µKOV THERMA module: twelve configurable channels B0..B5 and C0..C5 and four differential
// channels. Each request carries twelve digital outputs, each reply line a value text per
// channel, which become numbers on twelve input pins. The channel configuration is uploaded to
// the module's RAM at run start.
#include "hardware/norvex/NorvexCommon.h"
#include "hardware/norvex/ThermaConfig.h"

class TNORVEX_THERMADigitalPort : public TSerialPort {
  KEL_IO_CLASS(TNORVEX_THERMADigitalPort, TSerialPort)
 public:
  TNORVEX_THERMADigitalPort() { Setup('B'); }
  // 'B', 'C': "Digital Out B/C" (DB0.., DC0..); 'D', 'E': "Read B/C" (B0.., C0..).
  void Setup(char letter);
};

class TNORVEX_THERMA : public TSerialInterface {
  KEL_IO_CLASS(TNORVEX_THERMA, TSerialInterface)
 public:
  TNORVEX_THERMA();
  void MachEsJetzt() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  std::string Praefix() const override { return "\xB5KOV"; }
  std::string BiboName() const override { return "\xB5KOV / THERMA"; }
  std::string Beschriftung() const override { return "\xB5KOV / THERMA"; }
  void SetDeviceDefaults(serial::TCate& c) override;

  TThermaPacket BuildRequest();
  void TakeReply(const std::string& line);

  TThermaConfig Config;
  bool AutoUpload = true;
  bool AwaitingAnswer = false;
  std::int32_t RequestDelay = 0;
  std::uint32_t LastRequest = 0;
  std::uint32_t StartedAt = 0;
  bool Settled = false;
  bool LastUploadOk = false;
  int ReplyTimeouts = 0;  // since the run started
  TThermaReplyReader Reader;

  // What the upload at run start does between its rounds: the program shows the progress
  // window with Cancel and lets its windows run; tests install their simulator.
  static TThermaIdle UploadIdle;
  // The pause before the first request when nothing was uploaded.
  static constexpr std::uint32_t kSettleMs = 400;
};
