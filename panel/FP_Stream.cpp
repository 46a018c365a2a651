/*
 * Writes and reads the strings of element records in two forms: short strings in fields of fixed
 * size, and lists of lines that carry their count.
 */
#include "panel/FP_Stream.h"

#include <algorithm>
#include <vector>

void WriteShortString(TWriter& w, const std::string& s, std::size_t capacity) {
  std::vector<std::uint8_t> b(capacity + 1, 0);
  // With capacity 20 a text of 25 bytes loses its last five and the length byte is 20. The
  // capacity may not exceed 255, the largest length one byte holds.
  const std::size_t n = std::min(s.size(), capacity);
  b[0] = static_cast<std::uint8_t>(n);
  std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), b.begin() + 1);
  w.Raw(b.data(), b.size());
}

std::string ReadShortString(TReader& r, std::size_t capacity) {
  std::vector<std::uint8_t> b(capacity + 1);
  r.Raw(b.data(), b.size());
  const std::size_t n = std::min<std::size_t>(b[0], capacity);
  return std::string(reinterpret_cast<const char*>(b.data() + 1), n);
}

void WriteLines(TWriter& w, const std::vector<std::string>& lines) {
  w.Integer(static_cast<std::int32_t>(lines.size()));
  for (const auto& l : lines) w.String(l);
}

void ReadLines(TReader& r, std::vector<std::string>& lines) {
  lines.clear();
  std::int32_t n = r.Integer();
  for (std::int32_t i = 0; i < n; ++i) lines.push_back(r.String());
}
