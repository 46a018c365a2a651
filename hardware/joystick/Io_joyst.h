#pragma once
// Joystick and game pad: a game controller's axes, buttons and hat as hardware inputs, read
// through the joystick back end (platform/devices/Joystick.h) at most every 25 ms. The joystick
// number lives in the base address: 0 none, n the controller with identifier n - 1.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "platform/devices/Joystick.h"

// What every port of both interfaces shares: absent for the run when the controller did not
// answer at its start, one query per 25 ms, a failed query keeps the pins.
class TJoyPortBase : public TIOPort {
  KEL_IO_CLASS(TJoyPortBase, TIOPort)
 public:
  void SimStart() override;
  void MachEsJetzt() override;
  bool Absent = true;
  std::uint32_t LastReading = 0;

 protected:
  virtual void Show(const joy::TJoyState& s) = 0;
};

class TJoystickAInPort : public TJoyPortBase {
  KEL_IO_CLASS(TJoystickAInPort, TJoyPortBase)
 public:
  TJoystickAInPort();

 protected:
  void Show(const joy::TJoyState& s) override;
};

class TJoystickDInPort : public TJoyPortBase {
  KEL_IO_CLASS(TJoystickDInPort, TJoyPortBase)
 public:
  TJoystickDInPort();

 protected:
  void Show(const joy::TJoyState& s) override;
};

class TGamePadAchsenPort : public TJoyPortBase {
  KEL_IO_CLASS(TGamePadAchsenPort, TJoyPortBase)
 public:
  TGamePadAchsenPort();

 protected:
  void Show(const joy::TJoyState& s) override;
};

class TGamePadSteuerPort : public TJoyPortBase {
  KEL_IO_CLASS(TGamePadSteuerPort, TJoyPortBase)
 public:
  TGamePadSteuerPort();

 protected:
  void Show(const joy::TJoyState& s) override;
};

class TGamePadButtonPort : public TJoyPortBase {
  KEL_IO_CLASS(TGamePadButtonPort, TJoyPortBase)
 public:
  TGamePadButtonPort();

 protected:
  void Show(const joy::TJoyState& s) override;
};

class TJoystick : public TIOInterface {
  KEL_IO_CLASS(TJoystick, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Way(TDeviceWay::Joystick); }
  TJoystick();
  void getKonfigData() override;
  void setKonfigData() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "JS"; }
  std::string BiboName() const override { return "Joystick"; }
  std::string Beschriftung() const override { return "Joystick"; }

  // The dialog's choices: "Kein", then "Joystick #n" for every controller that answers (and for
  // the stored number when it does not), each entry standing for its own number.
  std::vector<std::string> Choices;
  std::vector<int> ChoiceNumbers;

 protected:
  void MakeChoices();
  std::int32_t choiceIndex_ = 0;
};

class TGamePad : public TJoystick {
  KEL_IO_CLASS(TGamePad, TJoystick)
 public:
  TGamePad();
  std::string BiboName() const override { return "GamePad"; }
  std::string Beschriftung() const override { return "GamePad"; }
};
