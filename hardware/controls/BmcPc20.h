#pragma once
// The maker's PC16 and PC20 multifunction cards through their device control: 16 analogue
// inputs (range set by a jumper and told to the control at run start), 2 analogue outputs and
// 32 digital lines in four groups of eight whose directions reach the card at run start. Device
// number 0 keeps the card out of the run. Every port waits 0.1 ms before its transfer.
//
// DISPIDs of the control: CardId (2), analogue input (3: channel 1..16 -> Double), analogue
// output (4: channel 1..2, Double), digital line (5: line 1..32, get and set), directions of
// the groups (6..9), AnalogInRange (10).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/controls/BmcMem.h"

namespace pc20 {
extern const ctl::TControlClass kPC20;
enum : std::int32_t { kCardId = 2, kAnalogIn = 3, kAnalogOut = 4, kLine = 5, kDir1 = 6, kRange = 10 };
// The jumper ranges as the dialog lists them (the code is the index).
const std::vector<std::string>& RangeTexts();
}  // namespace pc20

class TBMC_PC20Port : public TIOPort {
  KEL_IO_CLASS(TBMC_PC20Port, TIOPort)
 public:
  explicit TBMC_PC20Port(TControlHolder& h) : Holder(h) {}
  TControlHolder& Holder;

 protected:
  // The control when the port runs, after the port's 0.1 ms wait; nullptr: nothing to do.
  ctl::TControl* Begin();
};

class TBMC_PC20_AInPort : public TBMC_PC20Port {
  KEL_IO_CLASS(TBMC_PC20_AInPort, TBMC_PC20Port)
 public:
  explicit TBMC_PC20_AInPort(TControlHolder& h);
  void MachEsJetzt() override;
};

class TBMC_PC20_AOutPort : public TBMC_PC20Port {
  KEL_IO_CLASS(TBMC_PC20_AOutPort, TBMC_PC20Port)
 public:
  explicit TBMC_PC20_AOutPort(TControlHolder& h);
  void MachEsJetzt() override;
};

// A group of eight lines from line First on.
class TBMC_PC20_Digital : public TBMC_PC20Port {
  KEL_IO_CLASS(TBMC_PC20_Digital, TBMC_PC20Port)
 public:
  TBMC_PC20_Digital(TControlHolder& h, int first);
  void MachEsJetzt() override;
  const int First;
};

#define KEL_PC20_GROUP(T, first)                                   \
  class T : public TBMC_PC20_Digital {                             \
    KEL_IO_CLASS(T, TBMC_PC20_Digital)                             \
   public:                                                         \
    explicit T(TControlHolder& h) : TBMC_PC20_Digital(h, first) {} \
  };
KEL_PC20_GROUP(TBMC_PC20_Digital1bis8, 1)
KEL_PC20_GROUP(TBMC_PC20_Digital9bis16, 9)
KEL_PC20_GROUP(TBMC_PC20_Digital17bis24, 17)
KEL_PC20_GROUP(TBMC_PC20_Digital25bis32, 25)
#undef KEL_PC20_GROUP

class TBMC_PC20 : public TIOInterface {
  KEL_IO_CLASS(TBMC_PC20, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Plugin(pc20::kPC20.Plugin); }
  TBMC_PC20();
  void UpdatePorts() override;
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  void MachEsJetzt() override;
  std::string Praefix() const override { return "PC20-"; }
  std::string BiboName() const override { return "BMC\rPC16/PC20"; }
  std::string Beschriftung() const override { return "BMC-PC16/PC20"; }
  ctl::TControl* EnsureControl();
  ctl::TControl* Control() const { return holder_.Control.get(); }
  TBMC_PC20_Digital& Group(int g) { return static_cast<TBMC_PC20_Digital&>(Port(2 + g)); }

  std::int32_t RangeCode = 0;
  std::array<std::int32_t, 4> DirChoice{};  // 0 input, 1 output
  bool Started = false;  // from a run start with a device number to the stop

 private:
  TControlHolder holder_;
  std::vector<std::string> dirTexts_;
};
