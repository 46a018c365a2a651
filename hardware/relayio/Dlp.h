#pragma once
// The DLP serial I/O modules, one-character commands over a serial line: the DLP-IO8 with eight
// channels, each an analog input, a digital input or output or a 1-Wire temperature input, and
// the DLP-IOR4 with four relays. Each step serves one channel.
#include <cstdint>
#include <string>

#include "hardware/IO_srial.h"
#include "hardware/relayio/Exchange.h"

// A channel's settings live in its pin: Direction, PinKind (mode), Params[1] sensor, Params[2]
// unit, Params[3] disabled.
enum TDlpMode : std::uint8_t { dlpAnalog = 0, dlpDigital = 1, dlpTemperature = 2 };
enum TDlpSensor : std::int32_t { dlpDS1820 = 0, dlpDS18S20 = 1, dlpDS18B20 = 2 };
enum TDlpUnit : std::int32_t { dlpCelsius = 0, dlpFahrenheit = 1, dlpKelvin = 2 };

// The command characters of channel or relay 1..8 (index 0..7).
namespace dlp {
extern const char kHigh[9], kLow[9], kDigital[9], kAnalog[9], kTemperature[9];
// The pin value of an answer (b has the answer's bytes: 1 digital, 2 otherwise).
Value Decode(const TPin& channel, const std::uint8_t* b);
int AnswerBytes(const TPin& channel);
}  // namespace dlp

class TDLP_IO8Port : public TSerialPort {
  KEL_IO_CLASS(TDLP_IO8Port, TSerialPort)
 public:
  TDLP_IO8Port();
  void MachEsJetzt() override;
  void SimStart() override;
  void SendRequest();
  void ReadReply();
  void Advance() { Channel = static_cast<std::uint8_t>((Channel + 1) % 8); }

  std::uint8_t Channel = 0;
  bool Awaiting = false;
  relayio::TAnswerWatch Watch;
};

class TDLP_IO8 : public TSerialInterface {
  KEL_IO_CLASS(TDLP_IO8, TSerialInterface)
 public:
  TDLP_IO8();
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SetDeviceDefaults(serial::TCate& c) override;
  std::string Praefix() const override { return "DLPIO8-"; }
  std::string BiboName() const override { return "DLP-IO8"; }
  std::string Beschriftung() const override { return "DLP-IO8"; }
  // The channel dialog of pin i of the port; 1 when closed with OK.
  int EditChannel(int i);
  TDLP_IO8Port& ChannelPort() { return static_cast<TDLP_IO8Port&>(Port(0)); }
  // Sets up channel i as the dialog would: mode, direction (output only for a digital channel),
  // disabled.
  void SetChannel(int i, int mode, int direction, bool disabled);
};

class TDLP_IOR4Port : public TSerialPort {
  KEL_IO_CLASS(TDLP_IOR4Port, TSerialPort)
 public:
  TDLP_IOR4Port();
  void MachEsJetzt() override;
  void SimStart() override;
  std::uint8_t Relay = 0;
};

class TDLP_IOR4 : public TSerialInterface {
  KEL_IO_CLASS(TDLP_IOR4, TSerialInterface)
 public:
  TDLP_IOR4();
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SetDeviceDefaults(serial::TCate& c) override;
  std::string Praefix() const override { return "IOR4-"; }
  std::string BiboName() const override { return "DLP-IOR4"; }
  std::string Beschriftung() const override { return "DLP-IOR4"; }
};
