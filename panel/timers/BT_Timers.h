#pragma once
// The components of the day and week timers, the alarm clock and the stop watch. The timers
// and the alarm clock look at the wall clock once a second, on every 20th tick of the run; the
// stop watch reads the performance counter in every step while it runs.
#include <QPointer>
#include <cstdint>
#include <string>

#include "core/GrundBT.h"

class TSchaltuhrElement;
class TSchaltUhr;
class TStopUhr;

// One output "Q": the switching state of its element's list.
class TBTSchaltuhrBase : public TBTFront {
 public:
  void SetFPElement(TFP_Element* e) override;
  void NameOutputs() override;
  void Paint(Canvas& c) override;
  void SimStart() override;
  void TimerTick() override;
  void Calculate() override {}
  TSchaltuhrElement* Element() const { return element_; }

 protected:
  TBTSchaltuhrBase(const char* prefix, const char* elementClass, int help);

 private:
  // The element belongs to the panel's design, which may go first when a project closes.
  QPointer<TSchaltuhrElement> element_;
  int ticks_ = 0;
};

class TBTTagesSchaltuhr : public TBTSchaltuhrBase {
  KEL_CLASS(TBTTagesSchaltuhr)
 public:
  TBTTagesSchaltuhr();
  std::string BiboName() const override;
};

class TBTWochenSchaltuhr : public TBTSchaltuhrBase {
  KEL_CLASS(TBTWochenSchaltuhr)
 public:
  TBTWochenSchaltuhr();
  std::string BiboName() const override;
};

// "Q" rises when the clock passes the alarm time on the alarm's day and stays high until a
// falling edge of "|RST", the element's reset hotkey or the start or stop of a run; a fired
// alarm is kept across runs.
class TBTSchaltUhr : public TBTFront {
  KEL_CLASS(TBTSchaltUhr)
 public:
  TBTSchaltUhr();
  ~TBTSchaltUhr() override;
  std::string BiboName() const override;
  std::string GetHinweistext() const override;
  void SetFPElement(TFP_Element* e) override;
  void NameInputs() override;
  void NameOutputs() override;
  void Paint(Canvas& c) override;
  void SimStart() override;
  void Calculate() override;
  void TimerTick() override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void ResetAlarm() { SimStart(); }
  bool Triggered() const { return triggered_; }
  TSchaltUhr* Element() const { return element_; }

 private:
  QPointer<TSchaltUhr> element_;
  int ticks_ = 0;
  bool lastRst_ = false;
  std::int64_t lastCheck_ = 0;  // wall-clock seconds of the last check
  bool triggered_ = false;
};

// Starts, stops and resets on falling edges of "|RUN", "|STP" and "|RST"; "T" gives the
// elapsed seconds, "$T" the time text.
class TBTStopUhr : public TBTFront {
  KEL_CLASS(TBTStopUhr)
 public:
  TBTStopUhr();
  ~TBTStopUhr() override;
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void NameInputs() override;
  void NameOutputs() override;
  void Paint(Canvas& c) override;
  void SimStart() override;
  void Calculate() override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void StartWatch();
  void StopWatch();
  void ResetWatch();
  TStopUhr* Element() const { return element_; }

 private:
  double ElapsedSeconds() const;
  QPointer<TStopUhr> element_;
  bool lastRun_ = false, lastStp_ = false, lastRst_ = false;
};

// The clock face of the timer and alarm clock symbols.
void DrawTimerClockFace(Canvas& c, const TRect& body, bool selected);
