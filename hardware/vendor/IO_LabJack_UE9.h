#pragma once
// LabJack UE9 on the UD library (LabJackUD.h): 14 analog inputs with a range each, 2 DACs and
// 23 digital lines whose direction is set per pin; TLabJack_UE9_Timer_Counter adds up to six
// timers and two counters on the first FIO lines. Each port queues its own requests; one
// batch a step, then a 0.3 ms wait while the circuit steps on.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/vendor/LabJackUD.h"

class TPinEdit;

class TLJPort : public TIOPort {
  KEL_IO_CLASS(TLJPort, TIOPort)
 public:
  virtual void AddRequests(TLJBatch&) {}
  virtual void ReadResults(TLJBatch&) {}
  void SetReserved(int i, bool reserved);
  std::int32_t Handle = 0;
};

class TLJDigitalPort : public TLJPort {
  KEL_IO_CLASS(TLJDigitalPort, TLJPort)
 public:
  explicit TLJDigitalPort(char letter);
  int Line(int i) const;
  void AddRequests(TLJBatch& b) override;
  void ReadResults(TLJBatch& b) override;
  char Letter;
};

class TLabJack_UE9AINPort : public TLJPort {
  KEL_IO_CLASS(TLabJack_UE9AINPort, TLJPort)
 public:
  TLabJack_UE9AINPort();
  void SimStart() override;
  void AddRequests(TLJBatch& b) override;
  void ReadResults(TLJBatch& b) override;
  // The library's range code of a pin (3 bipolar, else 103, 105, 107, 109).
  static std::int32_t RangeCode(const TPin& p);
  static const std::vector<std::string>& Ranges();
};

class TLabJack_UE9AOutPort : public TLJDigitalPort {
  KEL_IO_CLASS(TLabJack_UE9AOutPort, TLJDigitalPort)
 public:
  TLabJack_UE9AOutPort();
  void SimStart() override;
  void AddRequests(TLJBatch& b) override;
  void ReadResults(TLJBatch&) override {}
};

class TLabJack_UE9CounterTimerPort : public TLJPort {
  KEL_IO_CLASS(TLabJack_UE9CounterTimerPort, TLJPort)
 public:
  TLabJack_UE9CounterTimerPort();
  // Pin indexes.
  static constexpr int Cnt(int n) { return n; }
  static constexpr int Rst(int n) { return 2 + n; }
  static constexpr int TimerRead(int i) { return 4 + i; }
  static constexpr int TimerValue(int i) { return 10 + i; }
};

class TLabJack_UE9 : public TIOInterface {
  KEL_IO_CLASS(TLabJack_UE9, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"LabJackUD.dll"}); }
  static constexpr double kWaitMs = 0.3;
  static constexpr int kMaxTimers = 6;
  TLabJack_UE9();
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void MachEsJetzt() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "UE9"; }
  std::string BiboName() const override { return "LabJack UE9"; }
  std::string Beschriftung() const override { return "LabJack UE9"; }
  bool DriverLoaded();
  void EditPin(TPinEdit& editor);
  static const std::vector<std::string>& ClockBases();

  std::string Address = "0";
  std::int32_t Handle = 0;
  std::int32_t NumTimers = 0;
  std::int32_t ClockBase = 0;
  std::int32_t Divisor = 1;
  std::array<bool, 2> CounterOn{false, false};
  std::array<bool, 2> LastReset{false, false};
  std::array<std::int32_t, kMaxTimers> TimerMode{10, 10, 10, 10, 10, 10};
  std::array<std::int32_t, 2> CounterLine{0, 0};
  bool Started = false;
  TLabJack_UE9CounterTimerPort* CounterTimer = nullptr;  // only with timers and counters
};

class TLabJack_UE9_Timer_Counter : public TLabJack_UE9 {
  KEL_IO_CLASS(TLabJack_UE9_Timer_Counter, TLabJack_UE9)
 public:
  TLabJack_UE9_Timer_Counter();
};
