#pragma once
// Wire segments and text labels. A wire is made of horizontal and vertical TSegments; every
// pin is represented in the wire network by a zero-length segment at its end (a pin stub),
// so wires join pins simply by ending there. The rules that keep the network tidy live on
// the board (TPlatine::TidyWires and friends).
#include <cstdint>
#include <functional>
#include <string>

#include "core/Bauteil.h"

class TIOBauteil;
class TBauteilPin;

class TSegment : public TBauteil {
  KEL_CLASS(TSegment)

 public:
  TSegment();
  TSegment(TPoint p1, TPoint p2) : TSegment() {
    P1 = p1;
    P2 = p2;
  }

  void Paint(Canvas& canvas) override;
  bool HitTest(const TPoint& devicePt, const Canvas& canvas) const override;
  std::optional<TPoint> HitAnschluss(const TPoint& boardPt) const override;
  bool HitInvert(const TPoint& boardPt) const override;
  void MoveBy(const TPoint& delta) override;
  void GetBounds(TRect& r) const override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;

  // P1 left of P2 (horizontal) or above it (vertical).
  void Normalize();
  // A zero-length segment counts as vertical.
  bool IsVertical() const { return P1.X == P2.X; }
  bool IsPinStub() const { return PinOwner != nullptr; }
  // Strictly between the two ends on the segment's line.
  bool Inside(const TPoint& p) const;
  bool HasEnd(const TPoint& p) const { return P1 == p || P2 == p; }
  // The pin this stub stands for (nullptr for a wire).
  TBauteilPin* Pin() const;

  // Flags first: they fill the end of the base's fields, so a segment (every pin and every
  // bend of a wire is one) stays small.
  bool DotP2 = false;
  bool DotP1 = false;
  bool InputStub = false;
  bool ShownHigh = false;
  TPoint P1{0, 0};
  TPoint P2{10, 10};
  int Net = 0;  // given at run start; 0 = not numbered
  int DotRadius = 6;
  int PinIndex = 0;
  TIOBauteil* PinOwner = nullptr;  // the component of a pin stub; nullptr for a wire
  TBauteilPin* Driver = nullptr;   // the output that drives the net during a run
};

// Font of a text label, as its record stores it.
struct TTextFont {
  std::string Name = "Arial";  // at most 31 characters
  std::int16_t Height = -27;   // size 20 at 96 dots per inch
  std::uint8_t Style = 0;      // bit 0 bold, 1 italic, 2 underline, 3 strike-out
  std::uint32_t Color = 0;     // TColor, $BBGGRR
  friend bool operator==(const TTextFont&, const TTextFont&) = default;
};

class TText : public TBauteil {
  KEL_CLASS(TText)

 public:
  TText();

  void Paint(Canvas& canvas) override;
  bool HitTest(const TPoint& devicePt, const Canvas& canvas) const override;
  std::optional<TPoint> HitAnschluss(const TPoint& boardPt) const override { return std::nullopt; }
  void MoveBy(const TPoint& delta) override;
  void GetBounds(TRect& r) const override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& s) { text_ = s.substr(0, 50); }

  std::int16_t Width = 200;   // extent measured at the last paint
  std::int16_t Height = 200;
  TTextFont Font;
  std::function<void(TBauteil&)> OnNeuZeichnen;  // after the options dialog: repaint

  // Size of the raw block that follows the class data version in the record.
  static constexpr std::size_t kRawSize = 94;

 private:
  std::string text_ = "Text";
};
