/*
 * Device trouble is told here in one of two ways: while the device notes take entries it becomes a
 * note of the run, otherwise a message box. The warnings differ in their text and in what they
 * check before adding a note. The rest is plain conversion for device classes: hexadecimal words,
 * significant digits, integers held to a range, a CRC step, and a drop-down row that can hide some
 * of its items and still give back an index into the whole list.
 */
#include "hardware/DeviceReport.h"
#include "hardware/Io_helpers.h"

#include <cmath>
#include <cstdio>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/DeviceAdvice.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/UiServices.h"

std::string DevicesIniPath() { return files::SettingsDir() + "Devices.ini"; }

namespace {
// The comma expression runs the installer while the globals are initialised; the constant only
// gives the call a place to stand.
const bool kSerialAdvice = (InstallSerialAdvice(), true);
const bool kHidAdvice = (InstallHidAdvice(), true);

// During a run the warning joins the run's one list; a device that already said more
// precisely what is missing (its library) is not told again in general words, nor at its stop
// what it said at its start.
bool Collected(const std::string& deviceName, const std::string& text) {
  // False sends the caller on to its message box. True means the matter is settled, also when the
  // device already had a note and nothing was added.
  if (!devnotes::Collecting() && !devnotes::RunOpen()) return false;
  if (!devnotes::HasNote(devnotes::CurrentDevice())) devnotes::Add({}, devnotes::OneLine(deviceName) + ": " + text);
  return true;
}
}  // namespace

// The notes are tried first, and the box opens only when Add does not take the text.
void ReportDevice(const std::string& caption, const std::string& text, bool error) {
  // Outside any component's scope (a line shared by several) the caption names the device.
  if (devnotes::Add(devnotes::CurrentDevice().empty() ? caption : std::string{}, text)) return;
  ui::Ui().MessageBox(caption, text, ui::Buttons::OK, error ? ui::Icon::Error : ui::Icon::Warning);
}

void ShowDriverMissing(const std::string& deviceName) {
  if (Collected(deviceName, DriverMissingText())) return;
  ui::Ui().MessageBox(deviceName, DriverMissingText(), ui::Buttons::OK, ui::Icon::Warning);
}

// The caller owns the flag. It is set before the report goes out, so a failure arriving while a
// box is open is already dropped.
void ReportDeviceErrorOnce(bool& reported, const std::string& deviceName, const std::string& what) {
  if (reported) return;
  reported = true;
  ReportDevice(deviceName, ByLanguage("Ger\xE4tefehler: ", "Device error: ", "Erreur de l'appareil : ") + what);
}

std::string DriverMissingText() {
  return ByLanguage(
      "F\xFCr dieses Ger\xE4t ist der Treiber des Herstellers erforderlich.\rInstallieren Sie die Software des "
      "Ger\xE4teherstellers",
      "This device needs a device driver.\rInstall the software delivered from the device manufacturer.",
      "Installez le logiciel depuis le CD livr\xE9 avec le module.");
}

// Unlike the general warning this one is added even when the device already has a note, since it
// names the exact entry.
void ShowDriverMissing(const std::string& deviceName, const std::string& missingEntry) {
  if (missingEntry.empty()) return ShowDriverMissing(deviceName);
  const std::string text =
      ByLanguage("Der Bibliothek des Herstellers fehlt die Funktion \"", "The manufacturer's library lacks the function \"",
                 "La biblioth\xE8que du fabricant n'a pas la fonction \"") +
      missingEntry + "\".\r" +
      ByLanguage("Installieren Sie die Software des Ger\xE4teherstellers", "Install the software delivered from the device manufacturer.",
                 "Installez le logiciel depuis le CD livr\xE9 avec le module.");
  if (devnotes::Add({}, devnotes::OneLine(deviceName) + ": " + text)) return;
  ui::Ui().MessageBox(deviceName, text, ui::Buttons::OK, ui::Icon::Warning);
}

// Reads from the last character backwards. An unreadable character still uses up its place: "1G2"
// gives 0x102.
std::uint16_t HexToWord(const std::string& text) {
  unsigned sum = 0;
  unsigned weight = 1;
  int k = 0;
  for (auto it = text.rbegin(); it != text.rend() && k < 4; ++it, ++k, weight *= 16) {
    const char c = *it;
    unsigned d = 0;
    if (c >= '0' && c <= '9')
      d = static_cast<unsigned>(c - '0');
    else if (c >= 'A' && c <= 'F')
      d = static_cast<unsigned>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      d = static_cast<unsigned>(c - 'a' + 10);
    sum += d * weight;
  }
  return static_cast<std::uint16_t>(sum);
}

std::string HexWord(std::uint16_t v) {
  char b[8];
  std::snprintf(b, sizeof b, "%04X", static_cast<unsigned>(v));
  return b;
}

// Brings x into 1..10, rounds there and scales back: 0.012345 with n = 3 becomes 1.2345, then 123
// / 100, then 0.0123.
Value RoundToDigits(int n, Value x) {
  // Zero never grows to 1 and an infinity never falls below 10, so either would keep a loop below
  // running forever.
  if (n < 1 || n > 11 || x == 0 || !(x == x) || std::isinf(x)) return x;
  Value scale = 1;
  while (std::fabs(x) < 1) {
    scale *= 10;
    x *= 10;
  }
  while (std::fabs(x) >= 10) {
    scale /= 10;
    x /= 10;
  }
  const Value p = std::pow(10.0L, static_cast<Value>(n - 1));
  return std::nearbyint(x * p) / p / scale;
}

bool TakeDeviceInt(Value v, std::int64_t lo, std::int64_t hi, std::int64_t& held) {
  if (!(v == v)) return false;
  const Value r = std::nearbyint(v);
  if (!(r >= static_cast<Value>(lo) && r <= static_cast<Value>(hi))) return false;
  held = static_cast<std::int64_t>(r);
  return true;
}

// Data bits go in lowest first. 0xFF into 0xFFFF meets equal low bits in all eight rounds, so it
// is only shifted, to 0x00FF.
void Crc16Update(std::uint8_t b, std::uint16_t& crc) {
  for (int i = 0; i < 8; ++i) {
    if ((b ^ crc) & 1)
      crc = static_cast<std::uint16_t>((crc >> 1) ^ 0xA001);
    else
      crc = static_cast<std::uint16_t>(crc >> 1);
    b = static_cast<std::uint8_t>(b >> 1);
  }
}

// With items 0..4, current 3 and only item 1 keeping the pins, offered_ becomes {1, 3} and row_ 1,
// which Chosen turns back into 3.
void TPinKeepingChoice::Add(TPropRows& rows, const std::string& name, int width, const std::vector<std::string>& items,
                            int current, bool pinsFixed, const std::function<bool(int)>& keepsPins) {
  added_ = true;
  current_ = current;
  offered_.clear();
  row_ = -1;
  std::vector<std::string> shown;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (pinsFixed && i != current && !keepsPins(i)) continue;
    if (i == current) row_ = static_cast<std::int32_t>(offered_.size());
    offered_.push_back(i);
    shown.push_back(items[static_cast<std::size_t>(i)]);
  }
  // A single item leaves nothing to choose. added_ stays true, so Chosen then answers with
  // current_.
  if (pinsFixed && offered_.size() < 2) {
    offered_.clear();
    row_ = -1;
    return;
  }
  rows.AddComboProp(name, row_, width, shown);
}

int TPinKeepingChoice::Chosen(int otherwise) const {
  if (!added_) return otherwise;
  if (row_ < 0 || row_ >= static_cast<std::int32_t>(offered_.size())) return current_;
  return offered_[static_cast<std::size_t>(row_)];
}

