#pragma once
// The Meilhaus ME-4600 multifunction card on "ME4000.dll" (MeilhausApi.h): up to 32 analog
// inputs with range, polarity and mode per channel, 4 analog outputs of -10..10 V, and four
// 8-bit digital ports A..D, each an input or an output. The card number (0..31) is the base
// address. Each port transfers on its own; outputs are written only on change within a run.
//
// Analog input pin fields: Params[0] range (0 "2,5 V", 1 "10 V"), Option2 polarity (1
// bipolar), Option1 mode (1 differential); Params[1], Params[2] the codes made at run start.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"

class TPropRow;
class TPinEdit;
class TME4600;

class TME4600AInPort : public TAInPort {
  KEL_IO_CLASS(TME4600AInPort, TAInPort)
 public:
  TME4600AInPort();
  void SetChannelCount(int n);
  void SimStart() override;
  void MachEsJetzt() override;
};

class TME4600AOutPort : public TAOutPort {
  KEL_IO_CLASS(TME4600AOutPort, TAOutPort)
 public:
  TME4600AOutPort();
  void SimStart() override;
  void MachEsJetzt() override;
};

class TME4600DPort : public TIOPort {
  KEL_IO_CLASS(TME4600DPort, TIOPort)
 public:
  TME4600DPort();
  void SetDirection(int direction);
  void SetLetter(char letter);
  void SimStart() override;
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::uint8_t Direction = 0;  // 0 input, 1 output
  char Letter = 'A';
  std::uint16_t LastWritten = 0;
  std::int32_t PortNumber = 0;

 private:
  void Name_();
};

class TME4600 : public TIOInterface {
  KEL_IO_CLASS(TME4600, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"ME4000.dll"}); }
  static constexpr int kMaxChannels = 32;
  TME4600();
  std::string Praefix() const override { return "ME4600-"; }
  std::string BiboName() const override { return "Meilhaus\rME-4600"; }
  std::string Beschriftung() const override { return "ME-4600"; }
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void SimStart() override;

  bool DriverLoaded();
  void RowsChanged();
  void SetChannelCount(int n);
  int ChannelCount() const;
  void EditAnalogPin(TPinEdit& editor);
  // The pin editor's info text of an analog input ("10 Volt, bipolar, differential").
  static std::string AnalogPinInfo(const TPin& pin);

  std::int32_t PortDir[4] = {0, 0, 0, 0};
  std::int32_t Channels = 4;
  TME4600AInPort* AIn = nullptr;
  TME4600AOutPort* AOut = nullptr;
  TME4600DPort* DPorts[4] = {};
  TPropRow* DirRows[4] = {};
  TPropRow* ChannelSpin = nullptr;
};
