#pragma once
// The maker's LibadX driver: one control (CLSID below) per device address, shared by every
// interface that names the address (TLibadxManager), and the devices on it: the generic
// one-function channel TBMC_LIBADX, the network module iM-AD25a (TBMC_AD25A) and, on the base
// TBMC_Device, the USB module USB-AD16f (TAD16f).
//
// DISPIDs of the control: open (1, address -> WordBool), close (2), analog in (15: index,
// range -> Single), analog out (16: index, range, value), digital word in (17) and out (18),
// digital line in (19: index, line -> WordBool) and out (20: index, line, level), direction
// word (21).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hardware/Io_helpers.h"
#include "hardware/Io_ports.h"
#include "platform/devices/Controls.h"

namespace libadx {
extern const ctl::TControlClass kLibadX;
enum : std::int32_t { kOpen = 1, kClose = 2, kAnalogIn = 15, kAnalogOut = 16, kDigitalIn = 17, kDigitalOut = 18,
                      kLineIn = 19, kLineOut = 20, kDirection = 21 };
// The iM-AD25a's address as the maker ships it: shown as a hint only, never used unasked.
constexpr const char* kFactoryAddress = "192.168.1.100";
}  // namespace libadx

// One control per device address (compared with case), opened at the first acquire and closed
// with the release that brings its count to 0. GUI thread only; one for the program's life.
class TLibadxManager {
 public:
  struct TEntry {
    std::unique_ptr<ctl::TControl> Control;  // none when it is missing on this machine
    std::string Address;
    std::int32_t Count = 0;
  };
  // The address's control (nullptr when missing), its count raised. A new entry's control is
  // made and opened here; an open that raises takes the entry back and raises on.
  ctl::TControl* Acquire(const std::string& address);
  void Release(const std::string& address);
  const TEntry* Find(const std::string& address) const;
  std::size_t Size() const { return entries_.size(); }
  // Tests: every entry and control gone.
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::unique_ptr<TEntry>> entries_;
};
TLibadxManager& LibadxManager();

// A pin value as a 32-bit integer argument: rounded, bounded, NaN as 0.
std::int32_t LibadxInt(const TPin& p);

// ---- the generic channel ------------------------------------------------------------------------

class TBMC_LIBADXPort : public TIOPort {
  KEL_IO_CLASS(TBMC_LIBADXPort, TIOPort)
 public:
  TBMC_LIBADXPort();
  // The function 0..6 (the pin is made anew).
  void SetFunction(int code);
  void MachEsJetzt() override;

  std::uint32_t Divider = 0;
  std::uint8_t Function = 3;
  ctl::TControl* Control = nullptr;
  std::int32_t Index = 0;
  std::int32_t RangeOrLine = 0;
  // The run's one message about a failed control call has been shown.
  bool ErrorReported = false;
};

// The seven function texts of the dialog, by code.
const std::vector<std::string>& LibadxFunctionNames();

class TBMC_LIBADX : public TIOInterface {
  KEL_IO_CLASS(TBMC_LIBADX, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Plugin(libadx::kLibadX.Plugin); }
  TBMC_LIBADX();
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void getKonfigData() override;
  void setKonfigData() override;
  void SimStart() override;
  void SimStop() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "LibadX-"; }
  std::string BiboName() const override { return "BMC\rLibadX"; }
  std::string Beschriftung() const override { return Name; }
  TBMC_LIBADXPort& Channel() { return static_cast<TBMC_LIBADXPort&>(Port(0)); }

  std::string Address;
  ctl::TControl* Control = nullptr;
  bool Acquired = false;
  // The dialog's rows while it is open.
  std::int32_t PendingFunction = 0;
  std::string PendingIndex, PendingRange;

 private:
  TPinKeepingChoice functionChoice_;
};

// ---- the iM-AD25a -------------------------------------------------------------------------------

class TBMC_AD25APort : public TIOPort {
  KEL_IO_CLASS(TBMC_AD25APort, TIOPort)
 public:
  std::int32_t Divider = 0;
  ctl::TControl* Control = nullptr;

 protected:
  // False while the cycle is skipped (100 steps of 101).
  bool Due();
};

class TBMC_AD25A_AInPort : public TBMC_AD25APort {
  KEL_IO_CLASS(TBMC_AD25A_AInPort, TBMC_AD25APort)
 public:
  TBMC_AD25A_AInPort();
  void MachEsJetzt() override;
  std::int32_t Range = 1;  // 0: +/- 5.12 V, 1: +/- 10.24 V
};

class TBMC_AD25A_Digital1bis4 : public TBMC_AD25APort {
  KEL_IO_CLASS(TBMC_AD25A_Digital1bis4, TBMC_AD25APort)
 public:
  TBMC_AD25A_Digital1bis4();
  void MachEsJetzt() override;
};

class TBMC_AD25A : public TIOInterface {
  KEL_IO_CLASS(TBMC_AD25A, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Plugin(libadx::kLibadX.Plugin); }
  TBMC_AD25A();
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void getKonfigData() override;
  void setKonfigData() override;
  void SimStart() override;
  void SimStop() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "iM-"; }
  std::string BiboName() const override { return "BMC\riM-AD25a"; }
  std::string Beschriftung() const override { return Name; }
  TBMC_AD25A_AInPort& AIn() { return static_cast<TBMC_AD25A_AInPort&>(Port(0)); }
  // "im:" + the address.
  std::string DeviceAddress() const { return "im:" + IPAddress; }

  std::string IPAddress;  // empty: nothing connects
  ctl::TControl* Control = nullptr;
  std::string AcquiredAddress;
  bool Acquired = false;
};

// ---- LibadX devices with a device string: USB-AD16f ---------------------------------------------

class TBMC_DevicePort : public TIOPort {
  KEL_IO_CLASS(TBMC_DevicePort, TIOPort)
 public:
  ctl::TControl* Control = nullptr;
};

class TBMC_Device : public TIOInterface {
  KEL_IO_CLASS(TBMC_Device, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Plugin(libadx::kLibadX.Plugin); }
  TBMC_Device();
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void getKonfigData() override;
  void setKonfigData() override;
  void SimStart() override;
  void SimStop() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "bmc-"; }
  std::string BiboName() const override { return "BMC\r" + Name; }
  std::string Beschriftung() const override { return Name; }

  std::string DeviceString;
  ctl::TControl* Control = nullptr;
  std::string AcquiredAddress;
  bool Acquired = false;
};

namespace ad16f {

class TAinPort : public TBMC_DevicePort {
  KEL_IO_CLASS(TAinPort, TBMC_DevicePort)
 public:
  TAinPort();
  void MachEsJetzt() override;
  std::array<std::uint8_t, 16> Range{};
  std::uint8_t Current = 0;

 private:
  float Read(int channel, int range);
};

class TAoutPort : public TBMC_DevicePort {
  KEL_IO_CLASS(TAoutPort, TBMC_DevicePort)
 public:
  TAoutPort();
  void MachEsJetzt() override;
};

class TDinPort : public TBMC_DevicePort {
  KEL_IO_CLASS(TDinPort, TBMC_DevicePort)
 public:
  TDinPort();
  void MachEsJetzt() override;
};

class TDoutPort : public TBMC_DevicePort {
  KEL_IO_CLASS(TDoutPort, TBMC_DevicePort)
 public:
  TDoutPort();
  void MachEsJetzt() override;
};

}  // namespace ad16f

class TAD16f : public TBMC_Device {
  KEL_IO_CLASS(TAD16f, TBMC_Device)
 public:
  TAD16f();
  void getKonfigData() override;
  std::string Praefix() const override { return "AD16f-"; }
  std::string Beschriftung() const override { return "USB-AD16f"; }
  ad16f::TAinPort& AIn() { return static_cast<ad16f::TAinPort&>(Port(0)); }
};
