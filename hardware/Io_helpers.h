#pragma once
// Small services the device classes share: the warning that a maker's driver is missing,
// addresses typed in hexadecimal, rounding to significant digits and the CRC-16 of Modbus RTU.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "core/RunData.h"

class TPropRows;

// This machine's device settings: files::SettingsDir() + "Devices.ini", one section per kind
// of connection ([COM], [LPT], [Vendor], [USB], [Link]). Never stored in projects.
std::string DevicesIniPath();

// A warning box with the device name as caption: the maker's driver or library is needed.
void ShowDriverMissing(const std::string& deviceName);
// Its text in the current language.
std::string DriverMissingText();
// The same for a maker's library that is there but lacks an entry the device calls: the
// warning names the entry (an empty name gives the plain warning).
void ShowDriverMissing(const std::string& deviceName, const std::string& missingEntry);
// A device call that failed during a run and is tried again at the next transfer: the first
// failure of a run is shown (reported then true), later ones are dropped silently.
void ReportDeviceErrorOnce(bool& reported, const std::string& deviceName, const std::string& what);
// The last four characters of a text read as hexadecimal digits (any other character counts
// 0): "$378", "0378" and "378" give 888, "12345" gives 0x2345, "" gives 0. Never fails.
std::uint16_t HexToWord(const std::string& text);
// Four upper-case hexadecimal digits ("0378").
std::string HexWord(std::uint16_t v);
// x rounded to n significant digits (ties to even); x unchanged for n outside 1..11, 0 or NaN.
Value RoundToDigits(int n, Value x);
// Adds one byte to a CRC-16 of Modbus RTU (reflected polynomial 0xA001). Start with 0xFFFF;
// the result is sent low byte first.
void Crc16Update(std::uint8_t b, std::uint16_t& crc);

// A pin value as the integer a device receives, one rule for every device class: rounded to the
// nearest integer (halves to even) and taken only when it is a number within lo..hi. NaN, an
// infinity or a value whose rounding lies outside is nothing to send: `held` keeps the value
// last taken and the result is false. (A conversion of such a value would be undefined.)
bool TakeDeviceInt(Value v, std::int64_t lo, std::int64_t hi, std::int64_t& held);
template <class T>
bool TakeDeviceInt(Value v, T& held, std::int64_t lo = std::numeric_limits<T>::min(),
                   std::int64_t hi = static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
  static_assert(std::is_integral_v<T> && (sizeof(T) < 8 || std::is_signed_v<T>), "up to 32 bits, or 64 signed");
  std::int64_t h = static_cast<std::int64_t>(held);
  if (!TakeDeviceInt(v, lo, hi, h)) return false;
  held = static_cast<T>(h);
  return true;
}

// What a progress window (core's TProgressWindow) adds for a device's long start, such as an
// upload: a Cancel button, and whether it was pressed since it was offered.
class TDeviceProgress {
 public:
  virtual ~TDeviceProgress() = default;
  virtual void SetCancelable(bool on) = 0;
  virtual bool Cancelled() = 0;
};

// A drop-down row of the settings dialog whose items give the component other pins (a
// function that reads 8 or 16 lines, one that reads where another writes). A running board
// keeps its components' pins, and a compiled program lays none anew, so then only the items
// that keep them are offered; with no other item among them the row is left out, as every row
// that only lays pins is. Between runs every item is offered in its place.
class TPinKeepingChoice {
 public:
  // The row, unless pinsFixed leaves no item but `current` (an index into items).
  // keepsPins(i): item i gives the component the pins that item `current` gives it.
  void Add(TPropRows& rows, const std::string& name, int width, const std::vector<std::string>& items, int current,
           bool pinsFixed, const std::function<bool(int)>& keepsPins);
  // The index into the whole list of the item chosen with OK: `current` when the row was left
  // out or nothing was chosen; `otherwise` when nothing was added since the last Reset.
  int Chosen(int otherwise) const;
  void Reset() { *this = TPinKeepingChoice{}; }

 private:
  bool added_ = false;
  std::vector<int> offered_;  // the whole list's index of each item offered
  std::int32_t row_ = -1;     // the row's variable: an index into the items offered
  int current_ = 0;
};
