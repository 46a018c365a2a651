#pragma once
// The components that drive the digit, number, text and counter displays of the front panel.
// Each hands its element a new state only when it differs from the element's, since the
// element repaints on every change.
#include <array>
#include <string>

#include "core/GrundBT.h"

class Canvas;
class T7Segment;
class THexDisplay;
class TNumDisplay;
class TLEDDisplay;
class TCounter;
class TASCII_Display;

// Seven inputs a..g, one segment each.
class TBT7Segment : public TBTFront {
  KEL_CLASS(TBT7Segment)

 public:
  TBT7Segment();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void NameInputs() override;
  void Paint(Canvas& c) override;
  void SimStart() override;
  void Calculate() override;
  void DrawStatus(Canvas& c) override;
  int Pattern() const { return pattern_; }

 private:
  T7Segment* seg_ = nullptr;
  int pattern_ = 0;        // bit k = input k high, as last handed over
  std::uint8_t drawn_ = 0;  // the pattern the symbol shows
};

// Four inputs form one hexadecimal digit.
class TBTHexDisplay : public TBTFront {
  KEL_CLASS(TBTHexDisplay)

 public:
  TBTHexDisplay();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void NameInputs() override;
  void Paint(Canvas& c) override;
  void SimStart() override;
  void Calculate() override;
  void DrawStatus(Canvas& c) override;

 private:
  THexDisplay* hex_ = nullptr;
  char drawn_ = 'F';
};

// One analog (or, with an unformatted element, string) input shown as a number.
class TBTNumDisplay : public TBTFront {
  KEL_CLASS(TBTNumDisplay)

 public:
  TBTNumDisplay();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void NameInputs() override;
  void Paint(Canvas& c) override;
  void SimStart() override;
  void Calculate() override;
  void DrawStatus(Canvas& c) override;

 protected:
  void ShowInput();
  TNumDisplay* num_ = nullptr;
  std::string drawnText_;
};

// The number as LED digits whose colour three inputs mix, switched by an enable input.
class TBTLEDDisplay : public TBTNumDisplay {
  KEL_CLASS(TBTLEDDisplay)

 public:
  TBTLEDDisplay();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void NameInputs() override;
  void Calculate() override;

 private:
  TLEDDisplay* led_ = nullptr;
};

// Four inputs select one of 16 stored texts.
class TBTTextDisplay : public TBTFront {
  KEL_CLASS(TBTTextDisplay)

 public:
  static constexpr std::size_t kTextLength = 50;
  TBTTextDisplay();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void NameInputs() override;
  void Paint(Canvas& c) override;
  void SimStart() override;
  void Calculate() override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  std::array<std::string, 16> Texts;

 private:
  TNumDisplay* text_ = nullptr;
};

// Counts falling edges of "|UP" and "|DN", holds the preset while "/RST" is low.
class TBTCounter : public TBTFront {
  KEL_CLASS(TBTCounter)

 public:
  TBTCounter();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void NameInputs() override;
  void NameOutputs() override;
  void SetOutputCount(int n) override;
  void Paint(Canvas& c) override;
  void SimStart() override;
  void Calculate() override;
  void DrawStatus(Canvas& c) override;

 private:
  TCounter* counter_ = nullptr;
  bool lastUp_ = false;
  bool lastDn_ = false;
  bool firstStep_ = true;
  std::string drawnText_;
};

// Eight data inputs clocked into the ASCII display.
class TBTASCII_Display : public TBTFront {
  KEL_CLASS(TBTASCII_Display)

 public:
  TBTASCII_Display();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void NameInputs() override;
  void Paint(Canvas& c) override;
  void SimStart() override;
  void Calculate() override;

 private:
  TASCII_Display* ascii_ = nullptr;
  std::uint8_t latched_ = 0;
  bool lastClk_ = false;
};

// The symbol's display box of the number, text and ASCII displays.
void DrawDisplayBox(Canvas& c, const TRect& body, bool selected, int left, int top, int right, int bottom);
