#pragma once
// Two simple digital modules on a COM port: the Velleman K8056 card of eight relays, addressed
// by a card number on a shared line, and the USB I/O 24 II with three 8-bit ports, each all
// inputs or all outputs. Both write their outputs only when they change.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/IO_srial.h"
#include "hardware/relayio/Exchange.h"

class TK8056OutPort : public TSerialPort {
  KEL_IO_CLASS(TK8056OutPort, TSerialPort)
 public:
  TK8056OutPort();
  void MachEsJetzt() override;
  void OwedAgain() override { Owed = true; }
  std::uint8_t Address = 1;
  // Not cleared at run start: relays already sent stay as they are until the byte changes.
  std::uint8_t LastSent = 0;
  bool Owed = false;  // a card plugged in anew: the byte goes even when it did not change
};

class TK8056 : public TSerialInterface {
  KEL_IO_CLASS(TK8056, TSerialInterface)
 public:
  TK8056();
  void SetKartenAdresse(int v);
  void setKonfigData() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  std::string Praefix() const override { return "VREL"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return "Velleman K8056"; }
  void SetDeviceDefaults(serial::TCate& c) override;
  TK8056OutPort& RelayPort() { return static_cast<TK8056OutPort&>(Port(0)); }

  std::int32_t KartenAdresse = 1;
  std::int32_t PendingKartenAdresse = 1;
};

class TRavar_USB_IO24_Port : public TSerialPort {
  KEL_IO_CLASS(TRavar_USB_IO24_Port, TSerialPort)
 public:
  TRavar_USB_IO24_Port();
  void SetLetter(char l);
  void MachEsJetzt() override;
  void ResetPins() override;
  void SimStart() override;
  // A module plugged in anew knows neither the port's direction nor its byte.
  void OwedAgain() override;
  void RequestInput();
  void ReadInput();

  char Letter = 'A';
  std::uint16_t LastWritten = 0xFFFF;
  bool AwaitingInput = false;
  relayio::TAnswerWatch Watch;
};

class TRavar_USB_IO24 : public TSerialInterface {
  KEL_IO_CLASS(TRavar_USB_IO24, TSerialInterface)
 public:
  TRavar_USB_IO24();
  void MachEsJetzt() override;
  void setKonfigData() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  std::string Praefix() const override { return "USB-IO"; }
  std::string BiboName() const override { return "Ravar/Elexol\rUSB I/O 24 II"; }
  std::string Beschriftung() const override { return "USB I/O 24 II"; }
  void SetDeviceDefaults(serial::TCate& c) override;
  TRavar_USB_IO24_Port& IoPort(int i) { return static_cast<TRavar_USB_IO24_Port&>(Port(i)); }
  // Port i (0..2) all outputs or all inputs.
  void SetPortOutput(int i, bool output);

  std::vector<std::string> DialogDirections;
  std::array<std::int32_t, 3> PortDirection{};
  std::uint8_t PollIndex = 0;

 private:
  void CountOutputs();
};
