#pragma once
// Devices on an FTDI USB-serial chip driven through FTDI's D2XX library (D2xxApi.h): the base
// TFTDIDevice chooses the n-th attached device whose description it accepts ("ELV CSI 8 #3")
// and opens it by its location, and the ELV CSI 8 with eight outputs and eight inputs speaks
// its framed protocol through it.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/vendor/D2xxApi.h"

class TFTDIPort : public TIOPort {
  KEL_IO_CLASS(TFTDIPort, TIOPort)
};

class TFTDIDevice : public TIOInterface {
  KEL_IO_CLASS(TFTDIDevice, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({kD2xxLibrary}); }
  TFTDIDevice();
  void getKonfigData() override;
  void setKonfigData() override;
  void SimStart() override;
  void SimStop() override;
  std::string BiboName() const override { return "FTDI"; }
  std::string Beschriftung() const override { return "FTDI"; }

  // The library loaded with every entry the devices call; else the missing-driver warning.
  bool DriverLoaded();
  bool DescriptionMatches() const;
  // The dialog's list: "Kein", then description " #" n for each accepted device n (counting
  // every FTDI device from 1). Empty past "Kein" without the library.
  std::vector<std::string> DeviceList();
  // The D2XX index of the BaseAddress-th accepted device; -1 when none.
  int FindDeviceIndex();

  std::string Description;
  FT_HANDLE FTHandle = nullptr;
  std::vector<std::string> ListItems;  // while the settings dialog is open
};

class TELV_CSI8_DOUT_Port : public TFTDIPort {
  KEL_IO_CLASS(TELV_CSI8_DOUT_Port, TFTDIPort)
 public:
  TELV_CSI8_DOUT_Port();
  std::uint8_t LastWritten = 0;
  bool AwaitingAck = false;
  bool Resend = false;  // the last frame went unanswered: send it again
};

class TELV_CSI8_DIN_Port : public TFTDIPort {
  KEL_IO_CLASS(TELV_CSI8_DIN_Port, TFTDIPort)
 public:
  TELV_CSI8_DIN_Port();
  bool AwaitingReply = false;
};

class TELV_CSI8 : public TFTDIDevice {
  KEL_IO_CLASS(TELV_CSI8, TFTDIDevice)
 public:
  TELV_CSI8();
  void MachEsJetzt() override;
  void SimStart() override;
  std::string Praefix() const override { return "CSI8"; }
  std::string BiboName() const override { return Name; }
  std::string Beschriftung() const override { return Name; }

  // Takes one byte of an answer in the input cycle: at the end byte the inputs are set from
  // the answer (an answer too short for what it must hold changes nothing); true at the end.
  bool TakeInputByte(std::uint8_t b);
  // An answer not ended within this time is dropped, and the module asked again.
  static constexpr std::int64_t kAnswerTimeoutMs = 1000;
  static constexpr std::size_t kReplyMax = 64;

  TELV_CSI8_DOUT_Port* OutPort = nullptr;
  TELV_CSI8_DIN_Port* InPort = nullptr;
  std::uint8_t Phase = 1;
  std::string Reply;

 private:
  void SendByte(std::uint8_t b);
  void SendEscaped(std::uint8_t b);
  void ReadAnswer();
  std::int64_t ElapsedMs() const;
  std::int64_t askedAt_ = 0;
};
