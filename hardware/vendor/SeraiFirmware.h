#pragma once
// The SERAI 8/12 USB's controller program as Intel HEX records: the placeholder records the
// program holds (both Port C variants, the device's own form: ten 24-byte records at 0x00..0xD8,
// one 10-byte record at 0xF0, the end record), an optional maker's image per variant in the
// vendor folder, and the one bounded parse every record goes through before a download.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace serai {

constexpr std::size_t kImageSize = 401;  // controller addresses 0..400
constexpr std::size_t kMaxImageFile = 64 * 1024;

struct TFirmwareImage {
  std::array<std::uint8_t, kImageSize> Bytes{};
  int Highest = -1;  // the highest address written; -1: none
};

// One data record (type 0) or, with an empty data and type 1, the end record; checksum added.
std::string HexRecord(std::uint16_t address, const std::vector<std::uint8_t>& data, std::uint8_t type = 0);
// The placeholder records of a variant.
std::vector<std::string> PlaceholderRecords(bool portCOutput);
// The maker's image file of a variant ("SERAI812USB_OUT.HEX" / "SERAI812USB_IN.HEX").
const char* MakerImageName(bool portCOutput);
// The maker's image of a variant from the vendor folder only: its lines; nothing when the folder
// is not set or holds no such file; why set when the file is there but unreadable or too large.
std::optional<std::vector<std::string>> MakerImage(bool portCOutput, std::string* why);
// Walks the records to the first with byte count 0: every byte count within its record, every
// address within the image, every pair hexadecimal; else nothing, and why says which record.
std::optional<TFirmwareImage> ParseRecords(const std::vector<std::string>& records, std::string* why);

}  // namespace serai
