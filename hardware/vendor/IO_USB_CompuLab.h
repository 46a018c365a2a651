#pragma once
// The CompuLAB USB interface: 8 digital outputs, 8 digital inputs, 3 analog inputs; each half
// of the digital inputs may instead be 4 analog inputs, read through the device's multiplexer
// one group per step. Reached through the transport of CompuLabTransport.h, which on this
// platform cannot work (the maker's driver and protocol are not available): a run start with
// a device chosen says so once and the interface stays idle.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"

class TCompulabUSBAnalogInPort : public TAInPort {
  KEL_IO_CLASS(TCompulabUSBAnalogInPort, TAInPort)
 public:
  TCompulabUSBAnalogInPort();
};

class TCompulab_USB : public TIOInterface {
  KEL_IO_CLASS(TCompulab_USB, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Way(TDeviceWay::Unsupported); }
  static constexpr std::uint8_t kMuxLow = 0x00, kMuxHigh = 0x40, kMuxABC = 0x80;
  TCompulab_USB();
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  void MachEsJetzt() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "CLAB"; }
  std::string BiboName() const override { return Name; }
  std::string Beschriftung() const override { return Name; }
  // Channel k (0..3) of a group from the exchange's answer, in volts.
  static long double Channel(const std::uint8_t (&out)[8], int k);

  std::int32_t LowModeIndex = 0, HighModeIndex = 0;
  std::vector<std::string> DeviceList, ModeList;
  bool LowAnalog = false, HighAnalog = false;
  int Handle = -1;
  std::uint8_t Mux = kMuxABC;

 private:
  void SetMux(std::uint8_t setting);
  bool started_ = false;
};
