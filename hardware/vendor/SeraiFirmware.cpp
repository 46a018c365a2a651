#include "hardware/vendor/SeraiFirmware.h"

#include <cstdio>

#include "platform/Files.h"
#include "platform/devices/VendorLibrary.h"

namespace serai {
namespace {

int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The pair at characters i and i+1 (from 1, as the record is counted: ':' is character 1).
int Pair(const std::string& r, std::size_t i) {
  if (i + 1 > r.size()) return -1;
  const int hi = Nibble(r[i - 1]), lo = Nibble(r[i]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// Placeholder program: sets Port C's direction register (OEC) for the variant and idles. The
// device's real program is its maker's; without it the converter cannot measure.
std::vector<std::uint8_t> Block(int k, bool out) {
  std::vector<std::uint8_t> b(24, 0x00);
  if (k == 0) {
    const std::uint8_t code[] = {0x90, 0x7F, 0x9E, 0x74, static_cast<std::uint8_t>(out ? 0xFF : 0x00), 0xF0, 0x80, 0xFE};
    std::copy(std::begin(code), std::end(code), b.begin());
  }
  return b;
}

}  // namespace

std::string HexRecord(std::uint16_t address, const std::vector<std::uint8_t>& data, std::uint8_t type) {
  char buf[16];
  unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
  std::snprintf(buf, sizeof buf, ":%02X%04X%02X", static_cast<unsigned>(data.size()), address, type);
  std::string r = buf;
  for (std::uint8_t b : data) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    r += buf;
    sum += b;
  }
  std::snprintf(buf, sizeof buf, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
  return r + buf;
}

std::vector<std::string> PlaceholderRecords(bool out) {
  std::vector<std::string> r;
  for (int k = 0; k < 10; ++k) r.push_back(HexRecord(static_cast<std::uint16_t>(0x18 * k), Block(k, out)));
  const std::string tag = out ? "SERAI-COUT" : "SERAI-C IN";
  r.push_back(HexRecord(0xF0, std::vector<std::uint8_t>(tag.begin(), tag.end())));
  r.push_back(":00000001FF");
  return r;
}

const char* MakerImageName(bool out) { return out ? "SERAI812USB_OUT.HEX" : "SERAI812USB_IN.HEX"; }

std::optional<std::vector<std::string>> MakerImage(bool out, std::string* why) {
  // Only the vendor folder named in the settings, never the project's or the working folder;
  // the device runs what it is sent (and may come back as a keyboard), so the file is held to
  // the libraries' owner and mode rule.
  std::string refused;
  const auto bytes = vendor::ReadFile(MakerImageName(out), kMaxImageFile, &refused);
  if (!bytes) {
    if (refused.empty()) return std::nullopt;
    if (why) *why = refused;
    return std::vector<std::string>{};
  }
  const std::string path = vendor::Folder() + MakerImageName(out);
  std::vector<std::string> lines;
  std::string line;
  for (std::uint8_t c : *bytes) {
    if (c == '\n' || c == '\r') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  std::fprintf(stderr, "SERAI 8/12 USB: maker's image %s\n", path.c_str());
  return lines;
}

std::optional<TFirmwareImage> ParseRecords(const std::vector<std::string>& records, std::string* why) {
  TFirmwareImage img;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const std::string& r = records[k];
    auto refuse = [&](const char* what) -> std::optional<TFirmwareImage> {
      if (why) *why = "record " + std::to_string(k + 1) + ": " + what;
      return std::nullopt;
    };
    if (r.size() < 11 || r[0] != ':') return refuse("not a record");
    const int count = Pair(r, 2), hi = Pair(r, 4), lo = Pair(r, 6);
    if (count < 0 || hi < 0 || lo < 0) return refuse("not hexadecimal");
    if (count == 0) return img;
    if (r.size() < 9 + 2 * static_cast<std::size_t>(count)) return refuse("byte count beyond the record");
    const int address = hi * 256 + lo;
    if (address + count > static_cast<int>(kImageSize)) return refuse("address beyond the image");
    for (int j = 0; j < count; ++j) {
      const int b = Pair(r, 10 + 2 * static_cast<std::size_t>(j));
      if (b < 0) return refuse("not hexadecimal");
      img.Bytes[static_cast<std::size_t>(address + j)] = static_cast<std::uint8_t>(b);
      img.Highest = std::max(img.Highest, address + j);
    }
  }
  return img;
}

}  // namespace serai
