#pragma once
// Numbers as the user reads and types them: the tolerant text-to-number reader behind every
// numeric input, and the display format (TFormat) that components and panel elements own.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "core/Stream.h"

// Reads the number in a text the way a user writes it: "$1F" is hexadecimal, any "TRUE" is 5
// and any "FALSE" 0, a comma is a decimal point, blanks vanish, and units or labels around the
// number are ignored ("U=3,3V" is 3.3, "- 5" is -5). Never fails: unreadable text gives 0.
Value TextToNumber(const std::string& text);

// Every "." and then every "," becomes the decimal separator of the user's locale.
std::string LocalizeDecimal(const std::string& text);

// The general float text with "." as the point: fixed notation without trailing zeros while the
// value, rounded to `precision` significant digits, has at most `precision` integer digits and is
// at least 0.00001 in magnitude; otherwise d.dddE+xx with at least `expDigits` exponent digits
// (the "+" of a positive exponent only when expDigits > 0). NaN and infinities give "NAN",
// "INF" and "-INF".
std::string FloatToGeneral(Value v, int precision, int expDigits);

enum class TFormatOption : std::uint8_t { Fixed, NoZero, Float, Expo, Binary, Hexadecimal, Unformatted };

// A set of TFormatOption, one bit each in enumeration order (bit 0 Fixed .. bit 6 Unformatted).
class TFormatOptions {
 public:
  constexpr TFormatOptions() = default;
  constexpr TFormatOptions(std::initializer_list<TFormatOption> l) {
    for (auto o : l) bits_ |= Bit(o);
  }
  constexpr bool Has(TFormatOption o) const { return (bits_ & Bit(o)) != 0; }
  constexpr TFormatOptions& Include(TFormatOption o) { bits_ |= Bit(o); return *this; }
  constexpr TFormatOptions& Exclude(TFormatOption o) { bits_ &= static_cast<std::uint8_t>(~Bit(o)); return *this; }
  constexpr std::uint8_t Bits() const { return bits_; }
  static constexpr TFormatOptions FromBits(std::uint8_t b) { TFormatOptions s; s.bits_ = b & 0x7F; return s; }
  friend constexpr bool operator==(TFormatOptions a, TFormatOptions b) { return a.bits_ == b.bits_; }

  // The notation that decides how a number is written: the first of Unformatted, Expo, Fixed,
  // Float, Hexadecimal, Binary that is set; nullopt when none is.
  std::optional<TFormatOption> Notation() const;
  // Whether the notation has a sign position (Fixed, Float, Expo).
  bool HasSignPosition() const;

 private:
  static constexpr std::uint8_t Bit(TFormatOption o) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(o)); }
  std::uint8_t bits_ = 0;
};

// The display format of a numeric value.
class TFormat {
 public:
  TFormatOptions Options{TFormatOption::Float};
  int Digits = 3;
  int Decimals = 2;
  std::string Prefix, Suffix;
  bool PlusSign = false;

  // Prefix + the number written by the format + Suffix.
  std::string FormatValue(Value v) const;
  // Prefix + text + Suffix; with PlusSign a leading blank of the text becomes "+".
  std::string FormatString(const std::string& text) const;

  // The format's record inside its owner's record.
  void writeToStream(TWriter& w) const;
  // Reads the record; on a broken record the reader throws and the format stays as it was.
  void readFromStream(TReader& r);

  friend bool operator==(const TFormat&, const TFormat&) = default;
};

// The formatting core: the number alone, without prefix, suffix or plus sign. A number that does
// not fit shows as a run of ">" of the format's width, never as wrong digits.
std::string FormatNumber(TFormatOptions options, int digits, int decimals, Value v);

// The notation's name in the current language, as the property editor shows it.
std::string FormatKindName(TFormatOptions options);
