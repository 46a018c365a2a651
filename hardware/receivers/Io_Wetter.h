#pragma once
// The ELV weather receiver: it passes every radio telegram of the weather station's sensors
// (and of a remote control) to the PC as an 8-byte frame. One interface picks one sensor by its
// ID; several interfaces on one COM port share the port and the frame assembler of that port,
// so each finds its own sensor's telegrams in the common stream. Nothing is sent.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/IO_srial.h"

class TPropRow;

// The frames of one receiver: bytes are written into the buffer as they come; a frame that
// starts with 0x02 and ends with 0x03 at its eighth byte becomes the last telegram, counted,
// and stays so until the next one is complete, whatever arrives meanwhile.
struct TWeatherAssembler {
  std::array<std::uint8_t, 9> Buffer{};  // 1..8
  int Position = 1;
  std::array<std::uint8_t, 9> Telegram{};
  std::uint64_t Count = 0;  // telegrams completed so far
  void Feed(std::uint8_t b);
};
// The assembler of one port object (one receiver), made on first use.
TWeatherAssembler& WeatherAssemblerOf(const serial::TCustomComm* comm);

class TWettersensorInPort : public TSerialPort {
  KEL_IO_CLASS(TWettersensorInPort, TSerialPort)
 public:
  TWettersensorInPort();
  void MachEsJetzt() override;
  // The sensor's ID: type base + address, 127 for the remote control. A new ID gives the port
  // its name and pins in the current language.
  void SetSensorID(std::uint8_t id);
  std::uint8_t SensorID() const { return id_; }
  // Decodes a telegram (bytes 1..8) into the pins when its ID is this port's.
  void Decode(const std::array<std::uint8_t, 9>& t);

 private:
  std::uint8_t id_ = 255;
  std::uint64_t seen_ = 0;  // the assembler's count when this port last looked
};

class TWettersensor : public TSerialInterface {
  KEL_IO_CLASS(TWettersensor, TSerialInterface)
 public:
  TWettersensor();
  std::string Praefix() const override { return "W-"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return "W"; }
  void SetDeviceDefaults(serial::TCate& c) override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  // The dialog's rows changed: the port takes the chosen sensor at once.
  void SensorRowChanged();

  TWettersensorInPort& InPort() { return static_cast<TWettersensorInPort&>(*Ports.at(0)); }

  std::vector<std::string> TypeList;
  std::int32_t TypeIndex = 1, Address = 0;

 private:
  TPropRow* typeRow_ = nullptr;
  TPropRow* addressRow_ = nullptr;
};

// The ID bases of the 13 sensor types in the order of the dialog list (127: remote control).
const std::array<std::uint8_t, 13>& WeatherTypeBases();
