#pragma once
// The update server's folder listing: one line a file in fixed columns - month, day and the
// year within the century in columns 1 to 8 ("12-13-26"), time and padding up to column 24,
// then the size in bytes between blanks, then the file name. What the updater reads of it,
// and the texts it shows.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

struct TUpdateEntry {
  int Year = 0;  // 2000..2099
  int Month = 0;
  int Day = 0;
  std::uint64_t Size = 0;
};

// The first line that contains the file name (letter case ignored) and reads as a listing
// line. A line whose date or size is not a number is skipped: one damaged line must not hide
// the update or end the search.
std::optional<TUpdateEntry> FindUpdateInListing(std::string_view listing, std::string_view fileName);
// One line with the file name found at namePos; nullopt when its columns do not read.
std::optional<TUpdateEntry> ParseListingLine(std::string_view line, std::size_t namePos);

// What the maker's signature covers ahead of the setup's bytes: the file name and the version
// (the listed day), so that a signed setup counts only under its own name and day and an older
// one cannot be handed out again as the newest. "Kelvanto update\n<name>\n<YYYY-MM-DD>\n".
std::string UpdateSignedHead(std::string_view fileName, const TUpdateEntry& e);

// The size in kB, rounded to the nearest integer (halves to even), followed by " kB".
std::string UpdateSizeText(std::uint64_t bytes);
// Whether an update of that day (taken at 00:00 local time) is later than the program file's
// date and time.
bool UpdateIsNewer(const TUpdateEntry& e, std::time_t programFileTime);
