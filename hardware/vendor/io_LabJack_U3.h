#pragma once
// LabJack U3 and U6 on the UD library (LabJackUD.h). Their lines are configured per pin
// (digital input, digital output, analog input, DAC, buzzer); timers and counters take FIO/EIO
// lines from a pin offset, and those lines leave normal use for the run. Each step queues one
// request per active pin, executes the batch in one call, reads the results and waits (U3
// 0.3 ms, U6 5 ms) while the circuit steps on. Outputs are queued only when they changed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/vendor/LabJackUD.h"

class TOptionsDialog;
class TPinEdit;

// Pin options of the flexible ports (TPin::Params).
namespace ljpin {
constexpr int kKind = 1;      // 0 flexible or analog line, 1 digital line, 2 DAC
constexpr int kMode = 2;      // 0 digital in, 1 digital out, 2 analog in, 3 DAC, 4 buzzer, 5 timer/counter
constexpr int kNeg = 3;       // negative channel (U3: index into the list; U6: 0 single-ended, 1 differential)
constexpr int kDisabled = 4;  // 1: the user switched the line off
constexpr int kReserved = 5;  // 1: a timer or counter holds the line in this run
}  // namespace ljpin

// A port of a U3 or U6 by its kind letter (T timer/counter, B buzzer, D DAC, A analog inputs,
// C CIO, F FIO, E EIO).
class TLJFlexPort : public TIOPort {
  KEL_IO_CLASS(TLJFlexPort, TIOPort)
 public:
  explicit TLJFlexPort(char letter) : Letter(letter) {}
  // The library's line number of pin i (-1: none).
  int Line(int i) const;
  bool Active(const TPin& p) const { return p.Params[ljpin::kDisabled] == 0 && p.Params[ljpin::kReserved] == 0; }
  void SimStart() override;
  // The port's requests of one step and, after the batch, its results.
  void AddRequests(TLJBatch& b);
  void ReadResults(TLJBatch& b);
  // x1 of a differential reading.
  virtual std::int32_t NegativeChannel(const TPin& p, int line) const = 0;

  char Letter;
  std::int32_t Handle = 0;

 protected:
  TPin& Add(const std::string& description, const std::string& name, Value min, Value max, bool editable, int kind,
            int mode, bool output);
};

class TU3FlexiblePort : public TLJFlexPort {
  KEL_IO_CLASS(TU3FlexiblePort, TLJFlexPort)
 public:
  explicit TU3FlexiblePort(char letter);
  std::int32_t NegativeChannel(const TPin& p, int line) const override;
};

// What U3 and U6 share: settings, record, run start, step and stop.
class TLabJackFlex : public TIOInterface {
  KEL_IO_CLASS(TLabJackFlex, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"LabJackUD.dll"}); }
  TLabJackFlex(std::int32_t deviceType, int maxTimers, double waitMs);
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  void MachEsJetzt() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string BiboName() const override { return Caption; }
  std::string Beschriftung() const override { return Caption; }
  bool DriverLoaded();
  TLJFlexPort& PortOf(char letter);
  // The pin dialog of the change button.
  virtual void EditPin(TPinEdit& editor) = 0;

  static const std::vector<std::string>& ClockBases();
  static const std::vector<std::string>& TimerModes();
  static const std::vector<std::string>& PinOffsets();

  const std::int32_t DeviceType;
  const int MaxTimers;
  const double WaitMs;
  std::string Caption;
  std::string Address = "1";
  std::int32_t Handle = 0;
  std::int32_t NumTimers = 0;
  std::int32_t PinOffset = 4;
  std::int32_t ClockBase = 2;
  std::int32_t Divisor = 1;
  std::array<bool, 2> CounterOn{false, false};
  std::array<bool, 2> LastReset{false, false};
  std::vector<std::int32_t> TimerMode;
  std::array<std::int32_t, 2> CounterLine{0, 0};
  std::vector<std::int32_t> TimerLine;
  bool Started = false;

 protected:
  // One step's batch: requests, execution, results.
  void Cycle();
  // The T port's pins: counter reads, resets, timer reads and values.
  std::array<int, 2> cntPin_{0, 1}, rstPin_{2, 3};
  std::vector<int> readPin_, valuePin_;
  TLJFlexPort* timerPort_ = nullptr;
  // U6: a timer value goes out only when it changed; a counter reset leaves timers alone.
  bool timerValueOnChange_ = false;
  bool resetTouchesQuadrature_ = true;
};

// The pin dialog's frame: the pin's description as caption, no help, no pin button.
std::unique_ptr<TOptionsDialog> LJPinDialog(const TPin& pin);
// The dialog of digital lines (direction) and DACs (the check box only); false for other pins.
// pinsFixed (a run, a compiled program): the line keeps its direction, so its row is left out.
bool LJEditDigitalOrDac(TPinEdit& editor, TPin& pin, bool pinsFixed);

class TLabJack_U3 : public TLabJackFlex {
  KEL_IO_CLASS(TLabJack_U3, TLabJackFlex)
 public:
  static constexpr double kWaitMs = 0.3;
  TLabJack_U3();
  std::string Praefix() const override { return "U3"; }
  void EditPin(TPinEdit& editor) override;
  static const std::vector<std::string>& NegativeChannels();
};
