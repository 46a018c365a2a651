#pragma once
// The panel's plain readouts: TNumDisplay shows a number in a number format with a unit,
// optionally scaled with a metric prefix (auto range), or a text when its format is
// unformatted; TLEDDisplay shows the same text as LED segments whose colour its component
// mixes; TTDisplay always shows a free text. The number is drawn in fixed-width cells, and a
// new value invalidates only the cells whose character changed, so that a value that changes
// every step does not flicker.
#include <QRect>
#include <string>
#include <vector>

#include "core/formats.h"
#include "panel/FP_Element.h"
#include "platform/Canvas.h"

// A value scaled to a metric prefix: |v| picks p, n, µ, m, none, k, M or G; |v| <= 1e-12 is 0.
struct TAutoRange {
  double value = 0;
  std::string prefix;
};
TAutoRange ComputeAutoRange(double v);

enum TNumAlignment : std::int32_t { naLeft = 0, naRight = 1, naCenter = 2 };

class TLedLabel;

class TNumDisplay : public TFP_Element {
  Q_OBJECT

 public:
  explicit TNumDisplay(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TNumDisplay"; }

  double NDValue() const { return value_; }
  void SetNDValue(double v);
  const std::string& NDEinheit() const { return unit_; }
  void SetNDEinheit(const std::string& unit);
  TFormatOptions NDFormat() const { return Format.Options; }
  void SetNDFormat(TFormatOptions o);
  int NDVorKomma() const { return legacyDigits_; }
  void SetNDVorKomma(int v);
  int NDNachKomma() const { return legacyDecimals_; }
  void SetNDNachKomma(int v);
  bool NDEingeschaltet() const { return on_; }
  void SetNDEingeschaltet(bool on);
  const std::string& NDUserText() const { return userText_; }
  void SetNDUserText(const std::string& text);

  // The formatted value as last computed, the scaled value and prefix + unit of auto range.
  const std::string& ValueText() const { return valueText_; }
  double RangeValue() const { return rangeValue_; }
  const std::string& RangeUnitText() const { return rangeUnitText_; }
  // The unit text shown now: the range unit text with auto range, else the unit.
  const std::string& ShownUnit() const { return autoRange_ ? rangeUnitText_ : unit_; }
  int CellWidth() const { return cellWidth_; }
  bool AutoRange() const { return autoRange_; }
  void SetAutoRange(bool on);
  bool TextMode() const { return textMode_; }
  void SetTextMode(bool on) { textMode_ = on; }
  bool LedMode() const { return ledMode_; }
  // The rectangles the last update invalidated.
  const std::vector<QRect>& LastInvalidated() const { return invalidated_; }

  TFormat Format;
  TFont Font;
  std::int32_t Alignment = naCenter;

  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  void SetHintergrundFarbe(TColor value) override;

  void MeasureCell();
  void UpdateText();

 protected:
  // After the value text or the user text changed.
  virtual void TextChanged() {}
  void resizeEvent(QResizeEvent* e) override;
  void Invalidate(const QRect& r);
  // The rows of the display section (format, unit, auto range).
  void AddDisplayRows(class TPropRows& rows, std::string& unit);
  std::string unit_ = "V";
  double value_ = 0;
  std::string prevText_;
  std::string prevUnit_;
  bool on_ = true;
  int cellWidth_ = 0;
  int plusWidth_ = 0;
  std::string userText_;
  bool autoRange_ = false;
  double rangeValue_ = 0;
  std::string rangeUnitText_;
  bool ledMode_ = false;
  std::string valueText_ = " 0,00000";
  std::int16_t legacyDigits_ = 0;
  std::int16_t legacyDecimals_ = 0;
  bool textMode_ = false;
  std::vector<QRect> invalidated_;
};

class TLEDDisplay : public TNumDisplay {
  Q_OBJECT

 public:
  explicit TLEDDisplay(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TLEDDisplay"; }
  TLedLabel* Label() const { return label_; }
  std::uint8_t Red = 0, Green = 0, Blue = 0;

  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  void SetBisteTransparent(bool value) override;
  void SetHintergrundFarbe(TColor value) override;
  // The caption the label shows for the current value, unit and state.
  std::string LedCaption() const;

 protected:
  void TextChanged() override;

 private:
  TLedLabel* label_ = nullptr;
};

class TTDisplay : public TNumDisplay {
  Q_OBJECT

 public:
  explicit TTDisplay(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TTDisplay"; }
};

// A transparent label that draws its caption's characters as seven-segment LED digits.
class TLedLabel : public QWidget {
  Q_OBJECT

 public:
  explicit TLedLabel(QWidget* owner);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  TColor LitColor() const { return lit_; }
  void SetLitColor(TColor c);
  TColor UnlitColor = 0x808080;
  int VertSize = 5;   // segment height
  int HorzSize = 8;   // segment width
  int Thickness = 2;  // segment thickness
  int InnerBorderWidth = 3;
  TColor BorderColor = 0;
  TColor Color = 0;
  bool Transparent = true;
  // The segments (bit 0 = a .. 6 = g) a character shows; 0 for a blank or unknown character.
  static int SegmentsOf(char ch);
  void Paint(Canvas& c);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  std::string caption_;
  TColor lit_ = 0xFFFFFF;
};
