#pragma once
// The HYGROSENS USB cards on their makers' libraries (DLL_HygroSensUSB.h): OUT8-IN8-AD4-DA
// (THT_USB_8841), IN32-OUT32 (THT_USB_32In32Out) and the relay card REL8HC-IN8-USB
// (THT_USB_REL). The user gives the card number 0..31 (the base address); each run preparation
// searches the 32 device indexes for the card reporting it. Without its library a card reports
// the missing driver once at the run's start and counts as absent; an absent card transfers
// nothing and its inputs keep their values. Each port talks to its card at most once per
// 100 ms on the tick count, whatever the step rate.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/hygrosens/DLL_HygroSensUSB.h"

// A port that talks to a card: its family's library, the card index and the 100 ms rule.
class THygroPort : public TIOPort {
  KEL_IO_CLASS(THygroPort, TIOPort)
 public:
  explicit THygroPort(THygroFamily& family) : Family(&family) {}
  // The 100 ms rule: true when this port may talk to its card now (it then counts as done).
  bool Due();
  const THygroApi& Api() const { return Family->Table(); }
  THygroFamily* Family;
  std::uint8_t CardIndex = hygro::kNoCard;
  std::uint32_t LastTick = 0;
};

// Eight outputs handed over with PB_ReadByte, which answers the eight inputs.
class THygroByteOutPort : public THygroPort {
  KEL_IO_CLASS(THygroByteOutPort, THygroPort)
 public:
  THygroByteOutPort(THygroFamily& family, const std::string& name, const std::string& prefix,
                    const std::string& description);
  void MachEsJetzt() override;
  std::uint8_t InputByte = 0;
};

// The inputs of the last exchange of the output port (no call of their own).
class THygroByteInPort : public TIOPort {
  KEL_IO_CLASS(THygroByteInPort, TIOPort)
 public:
  THygroByteInPort(const THygroByteOutPort& source, const std::string& description);
  void MachEsJetzt() override;
  const THygroByteOutPort* Source;
};

// OUT8-IN8-AD4-DA: the analog inputs by mode, their converter control byte.
class THT_USB_8841AInPort : public THygroPort {
  KEL_IO_CLASS(THT_USB_8841AInPort, THygroPort)
 public:
  THT_USB_8841AInPort();
  void SetMode(int m);
  void MachEsJetzt() override;
  static std::uint8_t ControlFor(int mode) { return static_cast<std::uint8_t>(0x44 + 0x10 * (mode & 3)); }
  std::uint8_t Mode = 0;
  std::uint8_t Control = 0x44;
};

class THT_USB_8841AOutPort : public THygroPort {
  KEL_IO_CLASS(THT_USB_8841AOutPort, THygroPort)
 public:
  explicit THT_USB_8841AOutPort(const THT_USB_8841AInPort& control);
  void MachEsJetzt() override;
  const THT_USB_8841AInPort* ControlPort;
};

class THT_USB_32In32OutDOutPort : public THygroPort {
  KEL_IO_CLASS(THT_USB_32In32OutDOutPort, THygroPort)
 public:
  THT_USB_32In32OutDOutPort();
  void MachEsJetzt() override;
};

class THT_USB_32In32OutDInPort : public THygroPort {
  KEL_IO_CLASS(THT_USB_32In32OutDInPort, THygroPort)
 public:
  THT_USB_32In32OutDInPort();
  void MachEsJetzt() override;
};

// What the three cards share: the card row, the search at run preparation, open and enable at
// run start, keys "Name" and "Device".
class THygroCard : public TIOInterface {
  KEL_IO_CLASS(THygroCard, TIOInterface)
 public:
  THygroCard(THygroFamily& family, std::uint16_t idBase, bool closeAtStop);
  void getKonfigData() override;
  void setKonfigData() override;
  void SimPrepare() override;
  void SimStart() override;
  void SimStop() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  THygroFamily& Family;
  const std::uint16_t IdBase;
  const bool CloseAtStop;
  std::uint8_t CardIndex = hygro::kNoCard;
};

class THT_USB_8841 : public THygroCard {
  KEL_IO_CLASS(THT_USB_8841, THygroCard)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"USB8IOADD.DLL"}); }
  THT_USB_8841();
  std::string Praefix() const override { return "HSADDA-"; }
  std::string BiboName() const override { return "HYGROSENS\rOUT8-IN8-AD4-DA"; }
  std::string Beschriftung() const override { return "HYGROSENS OUT8-IN8-AD4-DA"; }
  void getKonfigData() override;
  void setKonfigData() override;
  void SimStart() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void ModeChanged(int index);
  THT_USB_8841AInPort& AIn() { return static_cast<THT_USB_8841AInPort&>(Port(2)); }
  std::vector<std::string> ModeItems;
  std::int32_t ModeRow = 0;
};

class THT_USB_32In32Out : public THygroCard {
  KEL_IO_CLASS(THT_USB_32In32Out, THygroCard)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"USB32IO.DLL"}); }
  THT_USB_32In32Out();
  std::string Praefix() const override { return "USB32-"; }
  std::string BiboName() const override { return "HYGROSENS\rIN32-OUT32"; }
  std::string Beschriftung() const override { return "HYGROSENS USB IN32-OUT32"; }
  void SimStart() override;
  // One port per step, the outputs and the inputs taking turns.
  void MachEsJetzt() override;
  int Turn = 0;
};

class THT_USB_REL : public THygroCard {
  KEL_IO_CLASS(THT_USB_REL, THygroCard)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"USB8IO.DLL"}); }
  THT_USB_REL();
  std::string Praefix() const override { return "USBREL-"; }
  std::string BiboName() const override { return "HYGROSENS\rREL8HC-IN8-USB"; }
  std::string Beschriftung() const override { return "REL8HC-IN8-USB"; }
};
