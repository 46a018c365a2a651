#pragma once
// The screens of the parallel-port text display: a screen is an ordered list of inserts, each a
// piece of text at a row and a column (a fixed text, a value of one of the display's eight
// value inputs in a number format, the time or the date). Rendering writes the inserts into four
// lines of 50 characters; later inserts cover earlier ones.
//
// Outside a run an insert shows its widest text: the number kinds write a preview value into
// the shared preview sources before they format, so the dialog's preview shows how much room an
// insert takes. A run binds every insert to its value input instead.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/RunData.h"
#include "core/Stream.h"

enum class TInsertKind : std::uint8_t { Text, Int, Fixed, Float, Exp, Hex, Bool, Bin, Bar, Time, Date, String };
constexpr int kInsertKinds = 12;
// The kind names in code order, as the dialog lists them.
const char* InsertKindName(int code);

// What a stored record may put into an insert.
constexpr int kLcdRows = 4;
constexpr int kLcdLineLength = 50;
constexpr int kLcdMaxDigits = 50;
constexpr int kLcdMaxDecimals = 8;
constexpr int kLcdChannels = 8;
constexpr int kLcdScreens = 256;

// The shared preview sources of every insert that no run has bound.
Value& PreviewValue();
std::string& PreviewText();

class TInsert {
 public:
  std::int32_t Row = 1;
  std::int32_t Column = 1;
  std::uint8_t Kind = 0;
  const Value* ValueRef = nullptr;
  const std::string* TextRef = nullptr;
  std::string Text = "ABC";
  std::int32_t Channel = 0;
  std::int32_t Digits = 5;
  bool LeadingZeros = false;
  bool ShowSign = true;
  bool FlushRight = true;
  std::int32_t Decimals = 2;
  std::string HighText = "HIGH";
  std::string LowText = "LOW";

  // Copies every field, the references too.
  void Assign(const TInsert& src) { *this = src; }
  // The text the insert shows now.
  std::string FormatText();
  // The line of the dialog's program list: "INT(IN3)", "TEXT("ABC")"; "???" for an unknown kind.
  std::string ListText() const;
  bool UsesChannel() const;

  void WriteToStream(TWriter& w) const;
  // Reads one insert record. False when the insert must be skipped (a row outside 1..4 or a
  // column below 1); digits, decimals and the channel are brought into their ranges.
  bool ReadFromStream(TReader& r);
};

class TLCDScreen {
 public:
  // One default insert.
  TLCDScreen();
  TLCDScreen(const TLCDScreen& src) { Assign(src); }
  TLCDScreen& operator=(const TLCDScreen& src) {
    if (this != &src) Assign(src);
    return *this;
  }

  void ClearInserts() { Inserts.clear(); }
  void Assign(const TLCDScreen& src);
  void Render();
  void WriteInserts(TWriter& w) const;
  // A damaged record throws and leaves the screen as it was.
  void ReadInserts(TReader& r);

  std::array<std::string, kLcdRows> Lines;
  std::vector<std::unique_ptr<TInsert>> Inserts;
};

// The display types "1x8" .. "4x20": rows, columns and the start address of each row.
constexpr int kLcdTypes = 13;
constexpr std::uint8_t kLcdType8Plus8 = 2;
const char* LCDTypeName(int type);
int LCDRows(int type);
int LCDColumns(int type);
std::uint8_t LCDLineAddress(int type, int row);
