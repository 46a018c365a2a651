#pragma once
// Seven-segment digits: TLcdDisplay renders digit shapes once into small bitmaps and copies
// them when it paints, either one free pattern of segments (segment mode) or a zero-padded
// decimal number over several cells (number mode). T7Segment is the panel element that shows
// one digit in segment mode, filling its client area.
#include <QWidget>
#include <array>
#include <cstdint>

#include "panel/FP_Element.h"
#include "platform/Bitmap.h"

class Canvas;

class TLcdDisplay : public QWidget {
  Q_OBJECT

 public:
  explicit TLcdDisplay(QWidget* owner = nullptr);

  int NumDigits() const { return numDigits_; }
  void SetNumDigits(int v);
  int Value() const { return value_; }
  void SetValue(int v);
  int DigitHeight() const { return digitHeight_; }
  void SetDigitHeight(int v);
  int DigitWidth() const { return digitWidth_; }
  void SetDigitWidth(int v);
  int DigitLineWidth() const { return digitLineWidth_; }
  void SetDigitLineWidth(int v);
  TColor BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(TColor c);
  TColor LightOnColor() const { return lightOnColor_; }
  void SetLightOnColor(TColor c);
  TColor LightOffColor() const { return lightOffColor_; }
  void SetLightOffColor(TColor c);
  bool BisteSeg7() const { return seg7Mode_; }
  void SetBisteSeg7(bool v);

  // Segment k (0 = a .. 6 = g); the setter rebuilds only on a change.
  bool Seg(int k) const { return Segments[static_cast<std::size_t>(k)]; }
  void SetSeg(int k, bool on);
  // The states a..g without rebuilding; the caller runs BuildDigits once afterwards.
  std::array<bool, 7> Segments{};
  void BuildDigits();
  // How often the digit bitmaps were built (the step rebuilds only on a pattern change).
  int BuildCount() const { return buildCount_; }

  // The digit bitmap d (0..9) and the colour of segment k (drawing order) in it.
  const TBitmap& DigitBitmap(int d) {
    if (digitsDirty_) BuildDigits();
    return digits_[static_cast<std::size_t>(d)];
  }
  // The text number mode shows: Value zero-padded to NumDigits, cut to NumDigits characters.
  std::string NumberText() const;

  void Paint(Canvas& c);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void BuildOne(int d);
  int numDigits_ = 6;
  int value_ = 0;
  int digitHeight_ = 30;
  int digitWidth_ = 20;
  int digitLineWidth_ = 5;
  TColor backgroundColor_ = 0x008080;
  TColor lightOnColor_ = 0x00FF00;
  TColor lightOffColor_ = 0x008000;
  bool seg7Mode_ = false;
  // Colour of segment k in digit bitmap d, k in drawing order (top, upper left, upper right,
  // middle, lower left, lower right, bottom).
  std::array<std::array<TColor, 7>, 10> table_{};
  std::array<TBitmap, 10> digits_;
  int buildCount_ = 0;
  // A changed size or colour builds the digits when they are next drawn: reading a record sets
  // half a dozen of them, and a digit at the size limit is a 64 MB picture each time.
  bool digitsDirty_ = true;
};

class T7Segment : public TFP_Element {
  Q_OBJECT

 public:
  explicit T7Segment(QWidget* owner = nullptr);
  std::string ClassName() const override { return "T7Segment"; }
  TLcdDisplay* Display() const { return display_; }

  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  void SetHintergrundFarbe(TColor value) override;
  void Paint(Canvas& c) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void FitDigit();
  TLcdDisplay* display_ = nullptr;
};
