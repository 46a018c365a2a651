#pragma once
// The maker's 24-line digital modules meM-PIO and USB-PIO through their device control: ports
// A and B of eight lines, port C in a low and a high half of four, each group an input or an
// output. The directions live in an 8255-style mode byte (bit 7 always set; bit 4 A, bit 1 B,
// bit 0 C low, bit 3 C high set = input). Port C is written as one byte by its high half, after
// the low half has put its nibble down in the same transfer.
//
// DISPIDs of the control: CardId (3), DirPort1..DirPort3H (5..8), DisableErrors (9), output
// lines (14: port, value), refresh (15, at most every 50 ms), input lines (17: port).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/controls/BmcMem.h"

class TPropRow;

namespace bmcpio {
extern const ctl::TControlClass kMeMPIO;
enum : std::int32_t { kCardId = 3, kDirPort1 = 5, kDisableErrors = 9, kOutput = 14, kRefresh = 15, kInput = 17 };
constexpr std::uint8_t kNewMode = 0x8A;
}  // namespace bmcpio

class TMEMPIOPort : public TIOPort {
  KEL_IO_CLASS(TMEMPIOPort, TIOPort)
 public:
  // group 0..3: A, B, C low, C high.
  TMEMPIOPort(TControlHolder& h, int group);
  virtual void MakeInput();
  virtual void MakeOutput();
  // The port's name for a direction in the current language.
  std::string NameFor(bool input) const;

  std::uint16_t LastWritten = 0;
  TControlHolder& Holder;
  const int Group;

 protected:
  void Direct(bool input);
  // Ports A and B: read every step as an input, written on change as an output.
  void TransferWholePort();
  ctl::TControl* Live() const { return BaseAddress != 0 ? Holder.Control.get() : nullptr; }
};

class TMEMPIOPortA : public TMEMPIOPort {
  KEL_IO_CLASS(TMEMPIOPortA, TMEMPIOPort)
 public:
  explicit TMEMPIOPortA(TControlHolder& h) : TMEMPIOPort(h, 0) {}
  void MachEsJetzt() override { TransferWholePort(); }
};

class TMEMPIOPortB : public TMEMPIOPort {
  KEL_IO_CLASS(TMEMPIOPortB, TMEMPIOPort)
 public:
  explicit TMEMPIOPortB(TControlHolder& h) : TMEMPIOPort(h, 1) {}
  void MachEsJetzt() override { TransferWholePort(); }
};

class TMEMPIOPortCL : public TMEMPIOPort {
  KEL_IO_CLASS(TMEMPIOPortCL, TMEMPIOPort)
 public:
  explicit TMEMPIOPortCL(TControlHolder& h) : TMEMPIOPort(h, 2) {}
  void MachEsJetzt() override;
  std::uint16_t LowNibble = 0;  // C0..C3 as last an output
};

class TMEMPIOPortCH : public TMEMPIOPort {
  KEL_IO_CLASS(TMEMPIOPortCH, TMEMPIOPort)
 public:
  TMEMPIOPortCH(TControlHolder& h, TMEMPIOPortCL& low) : TMEMPIOPort(h, 3), Low(low) {}
  void MachEsJetzt() override;
  TMEMPIOPortCL& Low;
};

class TBMCMEMPIO : public TIOInterface {
  KEL_IO_CLASS(TBMCMEMPIO, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Plugin(bmcpio::kMeMPIO.Plugin); }
  TBMCMEMPIO();
  void UpdatePorts() override;
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void MachEsJetzt() override;
  std::string Praefix() const override { return "meM-PIO-"; }
  std::string BiboName() const override { return "BMC\rmeM-PIO"; }
  std::string Beschriftung() const override { return Name; }
  // A direction drop-down of the open dialog changed: the ports follow at once.
  void DirectionChanged();
  ctl::TControl* EnsureControl();
  ctl::TControl* Control() const { return holder_.Control.get(); }
  TMEMPIOPort& Group(int g) { return static_cast<TMEMPIOPort&>(Port(g)); }

  std::uint8_t Mode = bmcpio::kNewMode;
  std::array<std::int32_t, 4> DirChoice{};  // 0 input, 1 output
  std::uint32_t LastRefresh = 0;

 private:
  TControlHolder holder_;
  std::vector<std::string> dirTexts_;
  std::array<TPropRow*, 4> dirRows_{};
};

// The same module under another name.
class TBMCUSBPIO : public TBMCMEMPIO {
  KEL_IO_CLASS(TBMCUSBPIO, TBMCMEMPIO)
 public:
  TBMCUSBPIO();
  std::string Praefix() const override { return "USB-PIO-"; }
  std::string BiboName() const override { return "BMC\rUSB-PIO"; }
};
