#pragma once
// The measuring interfaces AD-USB 3 and AD-USB 4 through their makers' device controls: 8
// analogue inputs, 2 analogue outputs, 8 digital inputs and 8 digital outputs. The device is
// opened at run start (a failed open keeps the interface out of the run, unreported); one port
// is served per step, in turn, with a 3 ms wait after every control call.
//
// DISPIDs: open (1: device -> WordBool) on both; AD-USB 4 analogue (10) and digital (8);
// AD-USB 3 analogue (13), digital (14) and close (12).
#include <cstdint>
#include <string>

#include "hardware/controls/BmcMem.h"

namespace adusb {
struct TFamily {
  const ctl::TControlClass& Class;
  std::int32_t AnalogDispid, DigitalDispid;
  std::int32_t CloseDispid;  // 0: the control has no close
};
extern const ctl::TControlClass kAdUsb4, kAdUsb3;
extern const TFamily kUsb4, kUsb3;
enum : std::int32_t { kOpen = 1 };
}  // namespace adusb

class TVoltcraftPort : public TIOPort {
  KEL_IO_CLASS(TVoltcraftPort, TIOPort)
 public:
  TVoltcraftPort(TControlHolder& h, const adusb::TFamily& f) : Holder(h), Family(f) {}
  TControlHolder& Holder;
  const adusb::TFamily& Family;

 protected:
  ctl::TVariant Device() const;
};

class TVoltcraftAInPort : public TVoltcraftPort {
  KEL_IO_CLASS(TVoltcraftAInPort, TVoltcraftPort)
 public:
  TVoltcraftAInPort(TControlHolder& h, const adusb::TFamily& f);
  void MachEsJetzt() override;
};
class TVoltcraftAOutPort : public TVoltcraftPort {
  KEL_IO_CLASS(TVoltcraftAOutPort, TVoltcraftPort)
 public:
  TVoltcraftAOutPort(TControlHolder& h, const adusb::TFamily& f);
  void MachEsJetzt() override;
};
class TVoltcraftDinPort : public TVoltcraftPort {
  KEL_IO_CLASS(TVoltcraftDinPort, TVoltcraftPort)
 public:
  TVoltcraftDinPort(TControlHolder& h, const adusb::TFamily& f);
  void MachEsJetzt() override;
};
class TVoltcraftDoutPort : public TVoltcraftPort {
  KEL_IO_CLASS(TVoltcraftDoutPort, TVoltcraftPort)
 public:
  TVoltcraftDoutPort(TControlHolder& h, const adusb::TFamily& f);
  void MachEsJetzt() override;
};

#define KEL_ADUSB_PORT(T, Base)                                                      \
  class T : public Base {                                                            \
    KEL_IO_CLASS(T, Base)                                                            \
   public:                                                                           \
    T(TControlHolder& h, const adusb::TFamily& f) : Base(h, f) {}                    \
  };
KEL_ADUSB_PORT(TVoltcraft_AD_USB4_AInPort, TVoltcraftAInPort)
KEL_ADUSB_PORT(TVoltcraft_AD_USB4_AOutPort, TVoltcraftAOutPort)
KEL_ADUSB_PORT(TVoltcraft_AD_USB4_DinPort, TVoltcraftDinPort)
KEL_ADUSB_PORT(TVoltcraft_AD_USB4_DoutPort, TVoltcraftDoutPort)
KEL_ADUSB_PORT(TVoltcraft_AD_USB3_AInPort, TVoltcraftAInPort)
KEL_ADUSB_PORT(TVoltcraft_AD_USB3_AOutPort, TVoltcraftAOutPort)
KEL_ADUSB_PORT(TVoltcraft_AD_USB3_DinPort, TVoltcraftDinPort)
KEL_ADUSB_PORT(TVoltcraft_AD_USB3_DoutPort, TVoltcraftDoutPort)
#undef KEL_ADUSB_PORT

// What both interfaces share.
class TVoltcraftAdUsb : public TIOInterface {
  KEL_IO_CLASS(TVoltcraftAdUsb, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Plugin(Family.Class.Plugin); }
  explicit TVoltcraftAdUsb(const adusb::TFamily& f);
  void UpdatePorts() override;
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void readFromStream(TReader& r) override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  void SimStart() override;
  void SimStop() override;
  void MachEsJetzt() override;
  std::string Beschriftung() const override { return Name; }
  ctl::TControl* EnsureControl();
  ctl::TControl* Control() const { return holder_.Control.get(); }

  static constexpr int kMaxDevice = 126;
  std::uint8_t Current = 0;  // the port served next
  bool Opened = false;
  const adusb::TFamily& Family;

 protected:
  TControlHolder holder_;
};

class TVoltcraft_AD_USB4 : public TVoltcraftAdUsb {
  KEL_IO_CLASS(TVoltcraft_AD_USB4, TVoltcraftAdUsb)
 public:
  TVoltcraft_AD_USB4();
  std::string Praefix() const override { return "AD-USB4-"; }
  std::string BiboName() const override { return "Voltcraft\rAD-USB 4"; }
};

class TVoltcraft_AD_USB3 : public TVoltcraftAdUsb {
  KEL_IO_CLASS(TVoltcraft_AD_USB3, TVoltcraftAdUsb)
 public:
  TVoltcraft_AD_USB3();
  std::string Praefix() const override { return "AD-USB3-"; }
  std::string BiboName() const override { return "Voltcraft\rAD-USB 3"; }
};
