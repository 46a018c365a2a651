#pragma once
// The IBP measuring device: at run start its measurement is switched on, then one line of
// channel values separated by "/" is asked for at a time. A watchdog on the run's tick switches
// the measurement off and on again when no line has come for five seconds; every pause is a
// state that the step and the tick look at, so the board goes on stepping.
#include <cstdint>
#include <string>

#include "hardware/IO_srial.h"

class TIBPAInPort : public TSerialPort {
  KEL_IO_CLASS(TIBPAInPort, TSerialPort)
 public:
  TIBPAInPort();
  void MachEsJetzt() override;
  void SimStart() override;
  void SimStop() override;
  void TimerTick() override;
  // Channels "CH1".."CHn" (n limited to 1..kMaxChannels).
  void SetChannelCount(int n);
  void ParseLine(const std::string& line);
  // Takes bytes of an answer as they come off the line; a line ends at its LF.
  void Feed(const char* data, int n);

  enum class TState { Idle, Settling, Measuring };
  TState State = TState::Idle;
  bool Awaiting = false;
  std::string Received;  // capped at kReceiveMax, oldest bytes first out
  static constexpr int kMaxChannels = 40;
  static constexpr std::size_t kReceiveMax = 4096;
  static constexpr int kReadBlock = 1000, kMaxBlocks = 64;
  // The device's pause before the measurement is switched on, the pause after each line, and
  // the silence after which the watchdog restarts the measurement.
  static constexpr std::uint32_t kSettleMs = 500, kLinePauseMs = 500, kSilenceMs = 5000;

 private:
  void Send(const char* command);
  // Ends the settling pause when its time has come: the measurement is switched on.
  void Settle();
  std::uint32_t stateSince_ = 0, lastLine_ = 0, lineAt_ = 0;
  bool linePause_ = false;
};

// The channel count while a settings dialog of this class is open.
extern std::int32_t IbpChannelCount;

class TIBP : public TSerialInterface {
  KEL_IO_CLASS(TIBP, TSerialInterface)
 public:
  TIBP();
  std::string Praefix() const override { return "IBP-"; }
  std::string BiboName() const override { return "IBP"; }
  std::string Beschriftung() const override { return "IBP"; }
  void SetDeviceDefaults(serial::TCate& c) override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  TIBPAInPort& InPort() { return static_cast<TIBPAInPort&>(*Ports.at(0)); }
};
