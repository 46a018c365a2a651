#pragma once
// The maker's measuring modules reached through a device control (platform/devices/Controls.h):
// meM-ADDA (also sold as USB-AD12) and meM-ADfo. Both controls publish the same DISPIDs:
// CardId (1), DisableErrors (5), analog input (9), analog output (10), digital output mask (14),
// digital input mask (16) and the refresh method (8), called at most every 50 ms.
//
// The control is made when it is first needed (settings dialog, run start) and lives as long as
// the interface; a machine without it still loads, saves and runs the project (no transfer).
#include <cstdint>
#include <memory>
#include <string>

#include "hardware/Io_ports.h"
#include "platform/devices/Controls.h"

namespace bmc {
extern const ctl::TControlClass kMeMADDA;
extern const ctl::TControlClass kMeMADfo;
// DISPIDs of both meM controls.
enum : std::int32_t { kCardId = 1, kDisableErrors = 5, kRefresh = 8, kAnalogIn = 9, kAnalogOut = 10, kDigitalOut = 14, kDigitalIn = 16 };
}  // namespace bmc

// Where a port finds its interface's control (none while it is missing).
struct TControlHolder {
  std::unique_ptr<ctl::TControl> Control;
};

class TBMCMEMADDA_AIN : public TAInPort {
  KEL_IO_CLASS(TBMCMEMADDA_AIN, TAInPort)
 public:
  explicit TBMCMEMADDA_AIN(TControlHolder& h);
  void MachEsJetzt() override;
  TControlHolder& Holder;
};

class TBMCMEMADDA_AOUT : public TAOutPort {
  KEL_IO_CLASS(TBMCMEMADDA_AOUT, TAOutPort)
 public:
  explicit TBMCMEMADDA_AOUT(TControlHolder& h);
  void MachEsJetzt() override;
  void SimStart() override;
  TControlHolder& Holder;
  Value LastValue = -99;
};

class TBMCMEMADDA_DIN : public TDInPort {
  KEL_IO_CLASS(TBMCMEMADDA_DIN, TDInPort)
 public:
  explicit TBMCMEMADDA_DIN(TControlHolder& h);
  void MachEsJetzt() override;
  TControlHolder& Holder;
};

class TBMCMEMADDA_DOUT : public TDOutPort {
  KEL_IO_CLASS(TBMCMEMADDA_DOUT, TDOutPort)
 public:
  explicit TBMCMEMADDA_DOUT(TControlHolder& h);
  void MachEsJetzt() override;
  void SimStart() override;
  TControlHolder& Holder;
  std::uint16_t LastMask = 0xFFFF;
};

// What both modules share: the control, its creation, the device number row and the refresh.
class TBmcMemInterface : public TIOInterface {
  KEL_IO_CLASS(TBmcMemInterface, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Plugin(cls_.Plugin); }
  explicit TBmcMemInterface(const ctl::TControlClass& cls);
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void SimStart() override;
  void MachEsJetzt() override;
  void readFromStream(TReader& r) override;
  void UpdatePorts() override {}
  // The control, made now when there is none yet; nullptr while it is missing. A control
  // that fails its first settings is dropped and the error raised.
  ctl::TControl* EnsureControl();
  ctl::TControl* Control() const { return holder_.Control.get(); }

  std::uint32_t LastRefresh = 0;

 protected:
  TControlHolder holder_;

 private:
  const ctl::TControlClass& cls_;
};

class TBMCMEMADDA : public TBmcMemInterface {
  KEL_IO_CLASS(TBMCMEMADDA, TBmcMemInterface)
 public:
  TBMCMEMADDA();
  std::string Praefix() const override { return "meM-ADDA-"; }
  std::string BiboName() const override { return "BMC\rmeM-ADDA"; }
  std::string Beschriftung() const override { return "BMC meM-ADDA"; }
};

// The same module under another name.
class TBMC_USB_AD12 : public TBMCMEMADDA {
  KEL_IO_CLASS(TBMC_USB_AD12, TBMCMEMADDA)
 public:
  TBMC_USB_AD12();
  std::string Praefix() const override { return "USB-AD12-"; }
  std::string BiboName() const override { return "BMC\rUSB-AD12"; }
  std::string Beschriftung() const override { return "BMC USB-AD12"; }
};

class TBMCMEMADFO_Relais : public TBMCMEMADDA_DOUT {
  KEL_IO_CLASS(TBMCMEMADFO_Relais, TBMCMEMADDA_DOUT)
 public:
  explicit TBMCMEMADFO_Relais(TControlHolder& h);
};

class TBMCMEMADFO_Opto : public TDInPort {
  KEL_IO_CLASS(TBMCMEMADFO_Opto, TDInPort)
 public:
  explicit TBMCMEMADFO_Opto(TControlHolder& h);
  void MachEsJetzt() override;
  TControlHolder& Holder;
};

class TBMCMEMADFO_AIN : public TBMCMEMADDA_AIN {
  KEL_IO_CLASS(TBMCMEMADFO_AIN, TBMCMEMADDA_AIN)
 public:
  using TBMCMEMADDA_AIN::TBMCMEMADDA_AIN;
};

class TBMCMEMADFO_AOUT : public TBMCMEMADDA_AOUT {
  KEL_IO_CLASS(TBMCMEMADFO_AOUT, TBMCMEMADDA_AOUT)
 public:
  using TBMCMEMADDA_AOUT::TBMCMEMADDA_AOUT;
};

class TBMCMEMADFO : public TBmcMemInterface {
  KEL_IO_CLASS(TBMCMEMADFO, TBmcMemInterface)
 public:
  TBMCMEMADFO();
  std::string Praefix() const override { return "meM-ADfo-"; }
  std::string BiboName() const override { return "BMC\rmeM-ADfo"; }
  std::string Beschriftung() const override { return "BMC meM-ADfo"; }
};
