#pragma once
// The LabJack U12 through its maker's device control: 8 analogue inputs (single ended, or in
// pairs differential with a gain), 2 analogue outputs, 4 IO and 16 D lines with directions of
// their own, the counter with its reset and the LED. One transfer every 100 ms or more: one
// combined output call (member 6) and three analogue sample calls (member 1), in a fixed order.
// The pairs' mode and range are pin options of AI0, AI2, AI4 and AI6 (Option1: 0 single ended,
// 1 differential; Option2: range code 0..7), edited by the device's own pin dialog.
//
// DISPIDs: sample four channels (1), pack four numbers (2), outputs and digital lines (6).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/controls/BmcMem.h"

class TPinEdit;

namespace u12 {
extern const ctl::TControlClass kLjackuwx;
enum : std::int32_t { kSample = 1, kPack = 2, kDigital = 6 };
// "+/- 20 V" .. "+/- 1 V" by range code, and the volts of each.
const std::vector<std::string>& RangeTexts();
Value RangeVolts(int code);
constexpr std::uint32_t kIntervalMs = 100;
}  // namespace u12

class TLabJack_U12Port : public TIOPort {
  KEL_IO_CLASS(TLabJack_U12Port, TIOPort)
 public:
  TLabJack_U12Port(TControlHolder& h, const std::string& name, bool input) : Holder(h) {
    Name = name;
    InputPort = input;
  }
  // Digital pins from a word (5.0 or 0.0), one time stamp for all.
  void PinsFromBits(std::uint32_t bits);
  // Bit n set for every pin n above 2.5 (of the first `count` pins).
  std::uint32_t BitsAbove() const;
  TControlHolder& Holder;
};

class TLabJack_U12_AInPort : public TLabJack_U12Port {
  KEL_IO_CLASS(TLabJack_U12_AInPort, TLabJack_U12Port)
 public:
  explicit TLabJack_U12_AInPort(TControlHolder& h);
  void SimStart() override;
  // The channel lists 0..3, 4..7, 8..11 (differential) and the gains as the control packs them.
  std::array<std::int32_t, 3> Channels{};
  std::int32_t Gains = 0;
};

#define KEL_U12_PORT(T)                                  \
  class T : public TLabJack_U12Port {                    \
    KEL_IO_CLASS(T, TLabJack_U12Port)                    \
   public:                                               \
    explicit T(TControlHolder& h);                       \
  };
KEL_U12_PORT(TLabJack_U12_AOutPort)
KEL_U12_PORT(TLabJack_U12_IO_IN0bis3)
KEL_U12_PORT(TLabJack_U12_IO_OUT0bis3)
KEL_U12_PORT(TLabJack_U12_DIR0bis3)
KEL_U12_PORT(TLabJack_U12_DIN0bis15)
KEL_U12_PORT(TLabJack_U12_DOUT0bis15)
KEL_U12_PORT(TLabJack_U12_DIR0bis15)
KEL_U12_PORT(TLabJack_U12_Control)
KEL_U12_PORT(TLabJack_U12_Counter)
#undef KEL_U12_PORT

class TLabJack_U12 : public TIOInterface {
  KEL_IO_CLASS(TLabJack_U12, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Plugin(u12::kLjackuwx.Plugin); }
  enum PortIndex { kAIn, kAOut, kIOIn, kIOOut, kIODir, kDIn, kDOut, kDDir, kControl, kCounter };
  TLabJack_U12();
  void UpdatePorts() override;
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void readFromStream(TReader& r) override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  void SimStart() override;
  void MachEsJetzt() override;
  std::string Praefix() const override { return "LJ"; }
  std::string BiboName() const override { return "LabJack U12"; }
  std::string Beschriftung() const override { return "LabJack U12"; }
  // The pin editor's change button on AI0, AI2, AI4 or AI6: mode and range of the pair.
  void EditPin(TPinEdit& editor);
  ctl::TControl* EnsureControl();
  ctl::TControl* Control() const { return holder_.Control.get(); }
  TLabJack_U12_AInPort& AIn() { return static_cast<TLabJack_U12_AInPort&>(Port(kAIn)); }

  std::uint32_t LastTransfer = 0;
  std::int32_t ModeChoice = 0;

 private:
  // One sample of four channels; the values in channel order.
  std::array<float, 4> Sample(ctl::TControl& c, std::int32_t channels, std::int32_t gains, std::int32_t led);
  void Transfer(ctl::TControl& c);
  TControlHolder holder_;
  bool errorReported_ = false;
};
