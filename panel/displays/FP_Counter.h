#pragma once
// The counter of the front panel: a whole number of 1 to 8 digits in separate cells. The
// element keeps the count, wraps it at the digit range and repaints only the cells whose digit
// changed; ten hotkeys clear it, reset it to its preset or count it up or down. The count is a
// run-time value, so a panel that keeps its last settings continues from the last run's count.
#include <QWidget>
#include <string>

#include "panel/FP_Element.h"
#include "platform/Canvas.h"

class TCounter;

// The digit box: fills the element's client area and holds the counter's state.
class TZiffern : public QWidget {
  Q_OBJECT

 public:
  explicit TZiffern(TCounter& owner);
  std::int16_t Digits = 4;
  std::int32_t Count = 0;
  std::int32_t Preset = 0;
  std::string ShownText;
  bool Transparent = false;
  TColor DigitColor = 0xFFFFFF;
  TFont DigitFont;

  // Cell i spans x from CellX(i) to CellX(i + 1).
  int CellX(int i) const;
  // Invalidates the cells whose digit changed since the last call.
  void ShowCount();
  void Paint(Canvas& c);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  TCounter& owner_;
};

class TCounter : public TFP_Element {
  Q_OBJECT

 public:
  explicit TCounter(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TCounter"; }
  TZiffern* Box() const { return box_; }

  int CZaehlerstand() const { return box_->Count; }
  // Above the maximum wraps to 0, below 0 to the maximum.
  void SetCount(int value);
  int CStellen() const { return box_->Digits; }
  void SetCStellen(int digits);
  int Preset() const { return box_->Preset; }
  void SetPreset(int p) { box_->Preset = p; }
  TColor DigitColor() const { return box_->DigitColor; }
  void SetDigitColor(TColor c);
  // 10^digits - 1.
  int MaxCount() const;
  void CountUp() { SetCount(box_->Count + 1); }
  void CountDown() { SetCount(box_->Count - 1); }
  void FitWidth();

  int Eigenschaften() override;
  void SetzeVorgabe() override { SetCount(box_->Preset); }
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  void SetBisteTransparent(bool value) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void HotkeyAction(THotkey& h);
  TZiffern* box_ = nullptr;
  bool fitting_ = false;
};
