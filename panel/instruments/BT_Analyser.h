#pragma once
// The logic analyser on the circuit board: eight data inputs, a trigger input and an external
// clock input. Each step it watches for the trigger and, during a capture, takes 100 samples
// of the eight inputs on one of three clocks: every n-th step, every n-th 50 ms tick, or the
// falling edge of "|Ext". It owns the analyser window (made when it gets its panel element,
// docked there, captioned with its number) and stores the window's settings in its record.
#include <QPointer>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GrundBT.h"

class TMyAnalyser;
class TFP_Analyser;

class TBT_Analyser : public TBTFront {
  KEL_CLASS(TBT_Analyser)

 public:
  TBT_Analyser();
  ~TBT_Analyser() override;

  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void TimerTick() override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override {}
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void SetNumber(int n) override;

  // The analyser's own part of the record, after the component record.
  void ReadSettings(TReader& r, int fileVersion);
  void UpdateCaption();
  void ApplyWindowSettings();
  TMyAnalyser* Window() const { return window_.data(); }

  struct Settings {
    std::array<std::string, 8> Names;
    bool Sys = true, Time = false, Ext = false;
    std::int16_t SysIndex = 0, TimeIndex = 0;
    std::int16_t Left = 40, Top = 40;
    std::int32_t TriggerIndex = 0;
    std::int32_t Width = 400, Height = 310;
    bool Fill = false;
    std::array<std::int32_t, 8> Colours;
    bool TriggerPositiv = true;
    std::int32_t PrintOffsetX = 0, PrintOffsetY = 0, PreviewOffsetX = 0, PreviewOffsetY = 0;
    std::int32_t ZoomPosition = 120;
    double ZoomFactor = 0.5;
    std::string Headline;
    bool BlackWhite = false, Centre = true, PrintBackground = false;
    std::int32_t PrinterIndex = -1, Orientation = 0;
    std::vector<std::string> Comments;
    Settings();
  };
  Settings Stored;
  // The size of the raw window block at the start of the record.
  static constexpr int kWindowBlockSize = 260;

 private:
  void StoreWindowSettings();
  int ReadBits() const;

  QPointer<TMyAnalyser> window_;
  QPointer<TFP_Analyser> element_;
  bool settingsRead_ = false;
  bool prevClock_ = false;
  bool prevTrigger_ = false;
  int sampleIndex_ = 0;
  int stepCounter_ = 0;
  int stepDivider_ = 0;
  int tickCounter_ = 0;
  int ticksPerSample_ = 1;
  std::uint8_t clockMode_ = 0;
};
