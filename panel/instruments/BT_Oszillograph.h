#pragma once
// The two-channel oscilloscope on the circuit board: analog inputs A, B and Trg. Every step it
// decides on the trigger and, while a sweep runs, hands one sample per sampling interval (a
// tenth of a division of the time base, timed by the performance counter) to its window. The
// component owns the window: it makes it when it gets its panel element, docks it there,
// keeps its caption on the component's number and frees it with the element or itself.
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GrundBT.h"

class TOscillograph;
class TFP_Scope;

class TBT_Scope : public TBTFront {
  KEL_CLASS(TBT_Scope)

 public:
  TBT_Scope();
  ~TBT_Scope() override;

  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override {}
  std::string BiboName() const override;
  void DrawStatus(Canvas& c) override;
  void SetFPElement(TFP_Element* e) override;
  void SetNumber(int n) override;

  // The scope's own part of the record, after the component record.
  void ReadSettings(TReader& r, int fileVersion);
  void UpdateCaption();
  void ApplyWindowSettings();
  TOscillograph* Window() const { return window_.data(); }

  // The settings as last read from a record (or taken from the window before it went).
  struct Settings {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int TimeBaseIndex = 0, TriggerIndex = 0;
    bool TriggerPositiv = true;
    Value Threshold = 0.0001L;
    int RangeAIndex = 0, RangeBIndex = 0, FarbStil = 0;
    int PrintOffsetX = 0, PrintOffsetY = 0, PreviewOffsetX = 0, PreviewOffsetY = 0;
    int ZoomPosition = 0;
    double ZoomFactor = 0;
    std::string Headline;
    bool BlackWhite = false, Centre = false, Background = false;
    int PrinterIndex = 0, Orientation = 0;
    std::vector<std::string> Comments;
  };
  Settings Stored;

 private:
  void StoreWindowSettings();
  int CentreX() const { return Body.Left + (Body.Right - Body.Left) / 2; }
  int CentreY() const { return Body.Top + (Body.Bottom - Body.Top) / 2 - 14; }

  QPointer<TOscillograph> window_;
  QPointer<TFP_Scope> element_;
  bool settingsRead_ = false;
  int sweepTimeBase_ = 1;
  int counter_ = 0;
  Value previous_ = 0;
  std::int64_t last_ = 0;
};
