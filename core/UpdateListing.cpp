/*
 * Looks up one file in a folder listing and works with the date and size found there.
 * FindUpdateInListing cuts the listing into lines and hands a matching line, with the offset of
 * the name, to ParseListingLine, which returns a full entry or nullopt. That entry then feeds the
 * date comparison and the signed text. Nothing is kept between calls.
 */
#include "core/UpdateListing.h"

#include <cctype>
#include <cstdio>

namespace {

// The cast matters for bytes from 0x80 up: std::tolower is undefined for negative values other
// than EOF.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::optional<int> TwoDigits(std::string_view s, std::size_t at) {
  if (s.size() < at + 2) return std::nullopt;
  const unsigned char a = s[at], b = s[at + 1];
  if (!std::isdigit(a) || !std::isdigit(b)) return std::nullopt;
  return (a - '0') * 10 + (b - '0');
}

bool ValidDate(int y, int m, int d) {
  // February has 29 here, but the leap year test below answers for that day before the table is
  // used.
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  if (m == 2 && d == 29) return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1];
}

}  // namespace

std::optional<TUpdateEntry> ParseListingLine(std::string_view line, std::size_t namePos) {
  // Columns 1 to 24 hold date, time and padding; the size follows and the name ends it.
  constexpr std::size_t kSizeColumn = 24;
  // Guarantees at least one character between column 24 and the name, and keeps substr below from
  // throwing.
  if (namePos <= kSizeColumn || namePos > line.size()) return std::nullopt;
  TUpdateEntry e;
  // "12-13-26" gives month 12, day 13 and year 2026; the separators themselves are not checked.
  auto m = TwoDigits(line, 0), d = TwoDigits(line, 3), y = TwoDigits(line, 6);
  if (!m || !d || !y) return std::nullopt;
  e.Month = *m;
  e.Day = *d;
  e.Year = 2000 + *y;
  if (!ValidDate(e.Year, e.Month, e.Day)) return std::nullopt;
  std::string_view size = line.substr(kSizeColumn, namePos - kSizeColumn);
  while (!size.empty() && size.front() == ' ') size.remove_prefix(1);
  while (!size.empty() && size.back() == ' ') size.remove_suffix(1);
  // Nineteen digits always fit; no update file comes near that.
  if (size.empty() || size.size() > 19) return std::nullopt;
  for (char c : size) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    e.Size = e.Size * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return e;
}

std::optional<TUpdateEntry> FindUpdateInListing(std::string_view listing, std::string_view fileName) {
  if (fileName.empty()) return std::nullopt;
  std::string name;
  for (char c : fileName) name += Lower(c);
  std::size_t pos = 0;
  while (pos < listing.size()) {
    std::size_t end = listing.find('\n', pos);
    if (end == std::string_view::npos) end = listing.size();
    std::string_view line = listing.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Lowered byte for byte, so an offset found in this copy is also valid in the original line.
    std::string lower;
    lower.reserve(line.size());
    for (char c : line) lower += Lower(c);
    if (std::size_t at = lower.find(name); at != std::string::npos)
      if (auto e = ParseListingLine(line, at)) return e;
    pos = end + 1;
  }
  return std::nullopt;
}

std::string UpdateSizeText(std::uint64_t bytes) {
  std::uint64_t k = bytes / 1024;
  const std::uint64_t rest = bytes % 1024;
  // 1536 bytes are 1.5 kB and become 2; 2560 are 2.5 and stay 2.
  if (rest > 512 || (rest == 512 && k % 2 != 0)) ++k;
  return std::to_string(k) + " kB";
}

bool UpdateIsNewer(const TUpdateEntry& e, std::time_t programFileTime) {
  std::tm t{};
  t.tm_year = e.Year - 1900;
  t.tm_mon = e.Month - 1;
  t.tm_mday = e.Day;
  // Lets mktime work out whether daylight saving time applies on that day.
  t.tm_isdst = -1;
  const std::time_t day = std::mktime(&t);
  // A program file dated the same day is not older than midnight, so that day's update does not
  // count as newer.
  return day != static_cast<std::time_t>(-1) && day > programFileTime;
}

std::string UpdateSignedHead(std::string_view fileName, const TUpdateEntry& e) {
  char day[16];
  // The remainders bound each field, so the text fits the 16 bytes.
  std::snprintf(day, sizeof day, "%04d-%02d-%02d", e.Year % 10000, e.Month % 100, e.Day % 100);
  return "Kelvanto update\n" + std::string(fileName) + "\n" + day + "\n";
}
