#pragma once
// Conrad's serial relay cards: a chain of 1 to 60 cards of eight relays on one COM port, each
// card sending its frame whenever its relays change, after one set-up frame at run start.
#include <cstdint>
#include <string>

#include "hardware/IO_srial.h"

class TSerRelaisOutPort : public TSerialPort {
  KEL_IO_CLASS(TSerRelaisOutPort, TSerialPort)
 public:
  TSerRelaisOutPort();
  void SetCardNumber(int address);
  void MachEsJetzt() override;
  void OwedAgain() override;
  std::uint8_t Address = 1;
  // Not cleared at run start: a card all off at its first cycle sends nothing.
  std::uint8_t LastMask = 0;
};

class TSerRelais : public TSerialInterface {
  KEL_IO_CLASS(TSerRelais, TSerialInterface)
 public:
  static constexpr int kMaxCards = 60;
  TSerRelais();
  void SetKartenAnz(int n);
  int KartenAnzahl() const { return KartenAnz; }
  void setKonfigData() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SetDeviceDefaults(serial::TCate& c) override;
  std::string Praefix() const override { return "SREL"; }

 protected:
  void LineReturned() override;

 public:
  std::string BiboName() const override;
  std::string Beschriftung() const override;

  std::int32_t KartenAnz = 1;
  std::int32_t PendingKartenAnz = 1;
};
