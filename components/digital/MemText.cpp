/*
 * Turns memory contents into text and back, and carries that text to and from files. Parse does
 * all the reading: both load functions fetch the file's bytes and hand them to it, and they differ
 * in what happens to the destination when no file can be read. SaveFile is Write followed by an
 * atomic file write. Nothing is kept between calls. The caller owns each buffer and must provide
 * at least as many bytes as the size it passes, after clamping to 0..65536.
 */
#include "components/digital/MemText.h"

#include <algorithm>
#include <cstring>

#include "core/Publics.h"
#include "platform/Files.h"

namespace memtext {

namespace {
// The value 0 to 15 of a digit, or -1 as the mark for "no digit", which Parse tests before it
// combines two of them.
int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower-case letters count as any other character
}
// The largest memory, 16 address inputs or 2^16 bytes. Clamping to it also turns a negative size
// into 0 before it is converted to an unsigned length, where it would become huge.
constexpr int kMaxSize = 65536;
}  // namespace

std::string Write(const std::uint8_t* data, int size) {
  static const char kHex[] = "0123456789ABCDEF";
  size = std::clamp(size, 0, kMaxSize);
  std::string out;
  // Four characters per byte: two digits, carriage return and line feed. A full 64 KB memory gives
  // 262144 characters.
  out.reserve(static_cast<std::size_t>(size) * 4);
  for (int i = 0; i < size; ++i) {
    // High digit first: 0x1F gives 1 from the shift and 15 from the mask, written "1F".
    out += kHex[data[i] >> 4];
    out += kHex[data[i] & 15];
    out += "\r\n";
  }
  return out;
}

int Parse(const char* text, std::size_t length, std::uint8_t* dest, int size) {
  size = std::clamp(size, 0, kMaxSize);
  // Cleared before reading, so a text with fewer bytes than the memory leaves the rest at zero and
  // not at the old contents.
  std::memset(dest, 0, static_cast<std::size_t>(size));
  int taken = 0;
  std::size_t pos = 0;
  while (taken < size && pos < length) {
    const char* line = text + pos;
    const void* nl = std::memchr(line, '\n', length - pos);
    std::size_t n = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - line) : length - pos;
    // Steps over the line feed too, if there is one; the last line may end without it. A carriage
    // return stays in the line and is skipped as a character that is no digit.
    pos += nl ? n + 1 : n;
    // Written as i + 1 < n because n is unsigned: for an empty line n - 1 would wrap round and the
    // loop would read past the text.
    for (std::size_t i = 0; i + 1 < n && taken < size;) {
      int hi = Nibble(line[i]), lo = Nibble(line[i + 1]);
      if (hi >= 0 && lo >= 0) {
        dest[taken++] = static_cast<std::uint8_t>(hi << 4 | lo);
        i += 2;
      } else {
        // Moves on by one character only, so the second one can still begin a pair: "1G23" fails
        // at "1G" and "G2" and then gives 0x23. After a hit both digits are used up, so "A1B"
        // gives 0xA1 and drops the B. Letters of a word count as well: "ADDR" gives 0xAD.
        ++i;
      }
    }
  }
  return taken;
}

int LoadFile(const std::string& name, std::uint8_t* dest, int size) {
  size = std::clamp(size, 0, kMaxSize);
  // Done ahead of the early returns, so that they too leave zeros behind.
  std::memset(dest, 0, static_cast<std::size_t>(size));
  if (name.empty()) return 0;
  auto bytes = files::ReadAll(FindDataFile(name));
  if (!bytes) return 0;
  return Parse(reinterpret_cast<const char*>(bytes->data()), bytes->size(), dest, size);
}

// Nothing touches dest until the file has been read; from then on Parse clears it. A readable file
// without any pair therefore gives 0 and a zeroed memory, which is different from the empty result
// of a failure.
std::optional<int> TryLoadFile(const std::string& name, std::uint8_t* dest, int size) {
  if (name.empty()) return std::nullopt;
  auto bytes = files::ReadAll(FindDataFile(name));
  if (!bytes) return std::nullopt;
  return Parse(reinterpret_cast<const char*>(bytes->data()), bytes->size(), dest, size);
}

bool SaveFile(const std::string& path, const std::uint8_t* data, int size) {
  return files::WriteAllAtomic(path, Write(data, size));
}

}  // namespace memtext
