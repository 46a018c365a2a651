#pragma once
// Velleman boards on the maker's libraries (DLL_Velleman.h): the K8055 and K8061 USB boards and
// the K8000 printer-port card in its two drivers (TK8000: LPT1..3 and card packed into the base
// address; TK8000N: the printer port's I/O address, the card number with the pins). The K8055
// and K8061 are polled every step with short waits; the K8000 is served at most every 500 ms.
// Without its library a board stays idle and silent; a library lacking an entry the board calls
// counts as missing, and the warning names the entry.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"

// ---- K8055 ------------------------------------------------------------------------------------

class TK8055;
class TK8055Port : public TIOPort {
  KEL_IO_CLASS(TK8055Port, TIOPort)
 public:
  TK8055* Owner = nullptr;

 protected:
  bool Live() const;
};
class TK8055_AInPort : public TK8055Port {
  KEL_IO_CLASS(TK8055_AInPort, TK8055Port)
 public:
  TK8055_AInPort();
  void MachEsJetzt() override;
};
class TK8055_DInPort : public TK8055Port {
  KEL_IO_CLASS(TK8055_DInPort, TK8055Port)
 public:
  TK8055_DInPort();
  void MachEsJetzt() override;
};
class TK8055_AOutPort : public TK8055Port {
  KEL_IO_CLASS(TK8055_AOutPort, TK8055Port)
 public:
  TK8055_AOutPort();
  void SimStart() override;
  void MachEsJetzt() override;
  std::array<std::uint16_t, 2> Last{};
};
class TK8055_DOutPort : public TK8055Port {
  KEL_IO_CLASS(TK8055_DOutPort, TK8055Port)
 public:
  TK8055_DOutPort();
  void SimStart() override;
  void MachEsJetzt() override;
  std::uint16_t LastMask = 0;
};
class TK8055_CInPort : public TK8055Port {
  KEL_IO_CLASS(TK8055_CInPort, TK8055Port)
 public:
  TK8055_CInPort();
  void MachEsJetzt() override;
};
class TK8055_CCPort : public TK8055Port {
  KEL_IO_CLASS(TK8055_CCPort, TK8055Port)
 public:
  TK8055_CCPort();
  void SimStart() override;
  void MachEsJetzt() override;
  std::array<bool, 2> WasLow{};
};

class TK8055 : public TIOInterface {
  KEL_IO_CLASS(TK8055, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"K8055D.dll"}); }
  static constexpr double kWaitMs = 10;
  TK8055();
  void getKonfigData() override;
  void setKonfigData() override;
  void SimStart() override;
  void SimStop() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "UIO"; }
  std::string BiboName() const override { return "Velleman K8055\rUSB-Interface"; }
  std::string Beschriftung() const override { return "Velleman K8055"; }
  bool Opened = false;  // this run opened the board
};

// ---- K8061 ------------------------------------------------------------------------------------

class TK8061;
class TK8061Port : public TIOPort {
  KEL_IO_CLASS(TK8061Port, TIOPort)
 public:
  TK8061* Owner = nullptr;
  static constexpr double kWaitMs = 2;

 protected:
  bool Live() const;
};
class TK8061_AInPort : public TK8061Port {
  KEL_IO_CLASS(TK8061_AInPort, TK8061Port)
 public:
  TK8061_AInPort();
  void MachEsJetzt() override;
};
class TK8061_DInPort : public TK8061Port {
  KEL_IO_CLASS(TK8061_DInPort, TK8061Port)
 public:
  TK8061_DInPort();
  void MachEsJetzt() override;
};
class TK8061_AOutPort : public TK8061Port {
  KEL_IO_CLASS(TK8061_AOutPort, TK8061Port)
 public:
  TK8061_AOutPort();
  void SimStart() override;
  void MachEsJetzt() override;
};
class TK8061_DOutPort : public TK8061Port {
  KEL_IO_CLASS(TK8061_DOutPort, TK8061Port)
 public:
  TK8061_DOutPort();
  void SimStart() override;
  void MachEsJetzt() override;
  std::uint16_t LastMask = 0;
};
class TK8061_PWMPort : public TK8061Port {
  KEL_IO_CLASS(TK8061_PWMPort, TK8061Port)
 public:
  TK8061_PWMPort();
  void SimStart() override;
  void MachEsJetzt() override;
};

class TK8061 : public TIOInterface {
  KEL_IO_CLASS(TK8061, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"K8061.dll", "MPUSBAPI.dll"}); }
  TK8061();
  void getKonfigData() override;
  void setKonfigData() override;
  void SimStart() override;
  void SimStop() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "K8061-"; }
  std::string BiboName() const override { return "Velleman K8061\rUSB-Interface"; }
  std::string Beschriftung() const override { return "Velleman K8061"; }
  bool Opened = false;
};

// ---- K8000 ------------------------------------------------------------------------------------

class TK8000Base;
// What both drivers' ports share: the card number (0..3) and their interface.
class TK8000Port : public TIOPort {
  KEL_IO_CLASS(TK8000Port, TIOPort)
 public:
  std::int32_t Card = 0;
};
class TK8000_DOutPort : public TK8000Port {
  KEL_IO_CLASS(TK8000_DOutPort, TK8000Port)
 public:
  TK8000_DOutPort();
  void SimStart() override;
  void MachEsJetzt() override;
  std::uint16_t LastMask = 0;
};
class TK8000_DInPort : public TK8000Port {
  KEL_IO_CLASS(TK8000_DInPort, TK8000Port)
 public:
  TK8000_DInPort();
  void MachEsJetzt() override;
};
class TK8000_AInPort : public TK8000Port {
  KEL_IO_CLASS(TK8000_AInPort, TK8000Port)
 public:
  TK8000_AInPort();
  void MachEsJetzt() override;
};
class TK8000_AOutPort : public TK8000Port {
  KEL_IO_CLASS(TK8000_AOutPort, TK8000Port)
 public:
  TK8000_AOutPort();
  void MachEsJetzt() override;
  std::array<std::uint16_t, 9> Last{};  // kept across runs
};
class TK8000N_DOutPort : public TK8000_DOutPort {
  KEL_IO_CLASS(TK8000N_DOutPort, TK8000_DOutPort)
};
class TK8000N_DInPort : public TK8000_DInPort {
  KEL_IO_CLASS(TK8000N_DInPort, TK8000_DInPort)
};
class TK8000N_AInPort : public TK8000_AInPort {
  KEL_IO_CLASS(TK8000N_AInPort, TK8000_AInPort)
};
class TK8000N_AOutPort : public TK8000_AOutPort {
  KEL_IO_CLASS(TK8000N_AOutPort, TK8000_AOutPort)
};

// The card is served only when "K8D.dll" is loaded and the printer port's four addresses were
// granted (inside the administrator's permitted ranges); else it idles, the rest runs on.
class TK8000Base : public TIOInterface {
  KEL_IO_CLASS(TK8000Base, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"K8D.dll"}, true); }
  static constexpr std::uint32_t kPollMs = 500;
  void SimStart() override;
  void SimStop() override;
  void MachEsJetzt() override;
  int RequestPortAccess() override;
  std::string Praefix() const override { return "K8000-"; }
  std::string BiboName() const override { return "Velleman K8000\rInterface"; }
  std::string Beschriftung() const override { return "Velleman K8000"; }
  // The printer port's first I/O address; 0 when none is chosen.
  virtual std::uint16_t PrinterPort() const = 0;
  virtual std::int32_t Card() const = 0;
  bool Ready() const { return ready_; }
  std::uint32_t PollStart = 0;

 protected:
  template <class DOut, class DIn, class AIn, class AOut>
  void MakePorts();
  // Tells the library which printer port to drive.
  virtual void SelectPort() = 0;

 private:
  bool ready_ = false;
};

class TK8000 : public TK8000Base {
  KEL_IO_CLASS(TK8000, TK8000Base)
 public:
  TK8000();
  void getKonfigData() override;
  void setKonfigData() override;
  void UpdatePorts() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::uint16_t PrinterPort() const override;
  std::int32_t Card() const override { return (BaseAddress >> 4) & 0x0F; }
  std::int32_t PendingPort = 0, PendingCard = 0;

 protected:
  void SelectPort() override;
};

class TK8000N : public TK8000Base {
  KEL_IO_CLASS(TK8000N, TK8000Base)
 public:
  TK8000N();
  void getKonfigData() override;
  void setKonfigData() override;
  void UpdatePorts() override;
  std::uint16_t PrinterPort() const override { return BaseAddress; }
  // Option 9 of the first digital input pin (stored with the pins), 0..3.
  std::int32_t Card() const override;
  void SetCard(std::int32_t card);
  std::int32_t PendingCard = 0;

 protected:
  void SelectPort() override;
};
