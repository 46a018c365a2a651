/*
 * Reads typed byte texts by one shared walk: the walker splits the text into tokens and hands each
 * byte to a callable that stores, counts or prints it, so the three public sequence functions
 * agree on where tokens end. Nothing is kept between calls. The walk has no early exit; a callable
 * that is full ignores the remaining bytes.
 */
#include "hardware/Hex_Fkt.h"

namespace {
// Tokens were kept in a 255-character buffer; longer ones count only by their beginning.
constexpr std::size_t kTokenMax = 255;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

// Other characters are skipped, not treated as an end: "1G2" gives 0x12, and so does "1234".
std::uint8_t HexByteValue(const std::string& token) {
  int value = 0, used = 0;
  for (std::size_t i = 0; i < token.size() && i < kTokenMax && used < 2; ++i) {
    int d = HexDigit(token[i]);
    if (d < 0) continue;
    value = value * 16 + d;
    ++used;
  }
  return static_cast<std::uint8_t>(value);
}

// Signs and separators are skipped too: "-12" gives 12, "1,5" gives 15.
std::uint8_t DecByteValue(const std::string& token) {
  long value = 0;
  for (std::size_t i = 0; i < token.size() && i < kTokenMax; ++i) {
    char c = token[i];
    if (c < '0' || c > '9') continue;
    value = value * 10 + (c - '0');
    if (value > 255) return 0;  // stays above 255 whatever digits follow
  }
  return static_cast<std::uint8_t>(value);
}

namespace {
// Walks the tokens of text and hands each byte to put.
template <class Put>
void WalkByteSequence(const std::string& text, Put&& put) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    char c = text[i];
    if (c == ' ') {
      ++i;
    } else if (c == '"') {
      // Blanks inside quotes are bytes; without a closing quote the text runs to the end.
      ++i;
      while (i < n && text[i] != '"') put(static_cast<std::uint8_t>(text[i++]));
      if (i < n) ++i;  // the closing quote
    } else {
      // Only a blank ends this token, so 13"A" is one decimal token, 13.
      std::size_t end = text.find(' ', i);
      if (end == std::string::npos) end = n;
      if (c == '$')
        put(HexByteValue(text.substr(i + 1, end - i - 1)));
      else
        put(DecByteValue(text.substr(i, end - i)));
      i = end;
    }
  }
}
}  // namespace

int ParseByteSequence(const std::string& text, std::uint8_t* buffer, std::size_t capacity) {
  if (capacity == 0 || buffer == nullptr) return 0;
  const std::size_t limit = capacity - 1;  // room for the closing zero
  std::size_t count = 0;
  WalkByteSequence(text, [&](std::uint8_t b) {
    if (count < limit) buffer[count++] = b;
  });
  buffer[count] = 0;
  return static_cast<int>(count);
}

std::size_t ByteSequenceLength(const std::string& text) {
  std::size_t count = 0;
  WalkByteSequence(text, [&](std::uint8_t) { ++count; });
  return count;
}

std::string ByteSequencePreview(const std::string& text) {
  constexpr std::size_t kLine = 255;
  std::string line;
  static constexpr char kHex[] = "0123456789ABCDEF";
  WalkByteSequence(text, [&](std::uint8_t b) {
    // Three characters per byte: 85 bytes fill the 255 exactly, and no byte is cut in half.
    if (line.size() >= kLine) return;
    line += ' ';
    line += kHex[b >> 4];
    line += kHex[b & 15];
  });
  if (line.size() > kLine) line.resize(kLine);
  return line;
}
