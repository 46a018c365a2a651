#pragma once
// The alarm clock of the front panel: it shows today's weekday and time above the alarm's
// weekday (or every day) and time. The alarm itself is its component's: the element holds the
// setting and sends the reset of its hotkeys to the component.
#include <functional>
#include <string>
#include <vector>

#include "panel/FP_Element.h"

class TSchaltUhr : public TFP_Element {
  Q_OBJECT

 public:
  explicit TSchaltUhr(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TSchaltUhr"; }

  TColor ClockColor = 0;
  TColor AlarmColor = 0x000080;
  double AlarmTime = 0;  // date-time; only the time of day counts
  std::int32_t AlarmDay = 0;  // 0 every day, 1..7 Sunday .. Saturday
  std::vector<std::string> DayList;
  // The reset hotkey; the component points it at its reset.
  std::function<void(TSchaltUhr&)> OnAlarmReset;

  // The alarm time's seconds of the day.
  int AlarmSeconds() const;
  // Short weekday name of day 1..7; empty otherwise.
  static std::string DayText(int day);
  // Repaints the upper half, where the clock runs.
  void InvalidateClock();

  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  void WriteHtmlPage(std::vector<std::string>& lines) override;
  // "H7", "M30", "S0" set a part of the alarm time, "D2" the alarm day. A value that is no
  // whole number or no valid time part is ignored.
  void WebSetValue(const std::string& text) override;

 private:
  void HotkeyPressed(THotkey& h);
};
