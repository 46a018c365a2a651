#pragma once
// The RedLab modules on the Universal Library within the PMD frame (io_PMD.h): the temperature
// modules (TPMD_Temp, RL5201, RL5203: eight channels and two cold-junction channels; RL
// TEMP/TC-AI: four channels, one cold junction, four voltage inputs, counter) and the PMD 31xx
// analog output modules. A pin's PinKind is its kind for the pin editor: 0 analog, 1 line,
// 2 temperature. Temperatures (unit Params[1], filter options Params[2]) and voltages are read
// at most once a second on the tick count, without a wait.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/unilab/io_PMD.h"

namespace redlab {
// The 31xx output ranges (Params[2]).
const std::vector<pmd::TRange>& OutputRanges();
// The units of a temperature channel.
const std::vector<std::string>& Units();
constexpr int kFilter = 1024;
}  // namespace redlab

// Temperature channels, the last CjcCount of them cold junctions (channels 128, 129).
class TPMD_Temp_Temp : public TPMDPort {
  KEL_IO_CLASS(TPMD_Temp_Temp, TPMDPort)
 public:
  TPMD_Temp_Temp(int channels, int cjc);
  void SimStart() override;
  void MachEsJetzt() override;
  void readFromStream(TReader& r) override;
  // The library channel of pin i.
  int Channel(int i) const;
  std::int32_t CjcCount;
  std::uint32_t LastTick = 0;
};

// The TC-AI's voltage inputs (configured in InstaCal).
class TPMD_Temp_AIN : public TPMDPort {
  KEL_IO_CLASS(TPMD_Temp_AIN, TPMDPort)
 public:
  TPMD_Temp_AIN();
  void SimStart() override;
  void MachEsJetzt() override;
  std::uint32_t LastTick = 0;
};

// The TC-AI's counter: "CNT" read, "|RST" clears it at each fall (previous level in LastState).
// It has no run start of its own: it never runs, so its wait ends at once.
class TPMD_Temp_Counter : public TPMDPort {
  KEL_IO_CLASS(TPMD_Temp_Counter, TPMDPort)
 public:
  TPMD_Temp_Counter();
  void SimStart() override { PortRunning = false; }
  void MachEsJetzt() override;
};

// The 31xx outputs: a channel is written only when its value changed (LastValue).
class TPMD_UOutPort : public TPMDPort {
  KEL_IO_CLASS(TPMD_UOutPort, TPMDPort)
 public:
  TPMD_UOutPort();
  void SetChannelCount(int n);
  void MachEsJetzt() override;
};

class TPMD_Temp : public TPMDFrame {
  KEL_IO_CLASS(TPMD_Temp, TPMDFrame)
 public:
  TPMD_Temp();
  std::string Praefix() const override { return "RLTEMP-"; }
  void getKonfigData() override;
  void setKonfigData() override;
  void ApplyConfiguration() override;
  TPMDLinePort* Digital = nullptr;

 protected:
  void EditPin(TPinEdit& editor) override;
};

class TPMD_RL5201 : public TPMD_Temp {
  KEL_IO_CLASS(TPMD_RL5201, TPMD_Temp)
 public:
  TPMD_RL5201() { Name = "RedLab RL5201"; }
};

class TPMD_RL5203 : public TPMD_Temp {
  KEL_IO_CLASS(TPMD_RL5203, TPMD_Temp)
 public:
  TPMD_RL5203() { Name = "RedLab RL5203"; }
};

class TPMD_RLTempAI : public TPMD_Temp {
  KEL_IO_CLASS(TPMD_RLTempAI, TPMD_Temp)
 public:
  TPMD_RLTempAI();
};

class TPMD_31xx : public TPMDFrame {
  KEL_IO_CLASS(TPMD_31xx, TPMDFrame)
 public:
  TPMD_31xx();
  std::string Praefix() const override { return "PMD31xx-"; }
  void getKonfigData() override;
  void setKonfigData() override;
  void ApplyConfiguration() override;
  TPMD_UOutPort* Outputs = nullptr;
  TPMDLinePort* Digital = nullptr;

 protected:
  void EditPin(TPinEdit& editor) override;
};
