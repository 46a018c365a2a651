#pragma once
// Any Meilhaus board that the maker's IDS driver presents (MeilhausApi.h): the settings dialog
// lists the driver's devices and their subdevices, and the one port turns the chosen
// subdevice's channels into pins (analog in and out, digital in, out and I/O lines, an 8254
// counter). Channels are configured at run start; every step moves all channels through the
// driver's transfer list, in one call (at most 32 entries a call) or one call per channel.
//
// Pin fields used: PinKind 1 marks a digital line or edge input; Option1 is an analog input's
// mode (1 differential); Params[5] the range's scale value, Params[9] the range index;
// LastState the counter inputs' previous level (run state, not stored).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/meilhaus/MeilhausApi.h"

class TPropRow;
class TPinEdit;

class TIDSPort : public TIOPort {
  KEL_IO_CLASS(TIDSPort, TIOPort)
 public:
  TIDSPort();
  // The pins of `count` channels of a subdevice of TypeCode.
  void BuildChannels(int count);
  MeInt TypeCode = 0;
};

class TIDSInterface : public TIOInterface {
  KEL_IO_CLASS(TIDSInterface, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"meIDSmain.dll"}); }
  static constexpr int kHelpContext = 36018;
  TIDSInterface();
  std::string Praefix() const override { return "IDS"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return "IDS"; }
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void SimStart() override;
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;

  bool DriverLoaded();
  void FillSubdevices();
  void DeviceChanged();
  void SubdeviceChanged();
  void UpdateRows();
  void ClockChanged();
  void ConfigureChannels();
  void CounterStep();
  void WriteCounter(std::uint16_t value);
  void EditPin(TPinEdit& editor);
  TIDSPort& IdsPort() { return *port_; }

  std::int32_t DeviceIndex = 0;     // 0 "NONE", n: driver device n-1
  std::int32_t SubdeviceIndex = -1;
  std::array<std::int32_t, 4> Dir{};  // 0 INPUT, 1 OUTPUT per line group
  std::int32_t DioMode = 0;           // SINK, SOURCE, HIGH IMPEDANCE
  std::int32_t CounterMode = 0;       // 0..5
  std::int32_t ClockCode = meids::kClockExternal;
  std::int32_t ClockRow = 0;
  std::int32_t Reserved = 0;
  std::array<std::int32_t, 4> ConfigArgs{};  // the last sixth to ninth arguments of meIOSingleConfig
  std::int32_t TransferArg = 0;
  MeInt TransferMode = 0;  // from meQueryInfoDevice, not stored

  // Dialog rows while the settings dialog is open.
  TPropRow* DeviceRow = nullptr;
  TPropRow* SubdeviceRow = nullptr;
  TPropRow* DioModeRow = nullptr;
  std::array<TPropRow*, 4> DirRows{};
  TPropRow* CounterModeRow = nullptr;
  TPropRow* ClockRowRef = nullptr;

 private:
  // The device and subdevice the rows show (while the dialog is open) or the stored ones.
  int ShownDevice() const;
  int ShownSubdevice() const;
  void TransferEntries(std::vector<TMeIOSingle>& entries);
  TIDSPort* port_ = nullptr;
};

namespace meids {
// Finest line-group width a digital subdevice's capability bits offer: 1, 8, 16, 32, 0 none.
int GroupWidth(MeInt caps);
// A range as the pin editor's range row lists it ("-10.00V ... 10.00V").
std::string RangeText(MeInt unit, double min, double max);
// Bounded driver queries: a count out of reason reads as 0.
int NumberDevices();
int NumberSubdevices(int d);
int NumberChannels(int d, int s);
}  // namespace meids
