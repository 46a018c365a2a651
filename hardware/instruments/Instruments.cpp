/*
 * Gives the serial drivers checked access to their line, number reading that copes with trailing
 * text, and the one-byte tail of their records. Nothing here keeps state: the caller holds the
 * port pointer and the text buffers. A missing port or a text without a number yields 0 or false
 * and leaves the buffers as they are.
 */
#include "hardware/instruments/Instruments.h"

#include "core/RecordError.h"

#include <algorithm>
#include <charconv>

namespace instruments {

bool Selected(const TComPtr& c) { return c && c->Port() != 0 && c->Connected(); }

void Send(const TComPtr& c, const std::string& text) {
  if (c && !text.empty()) c->Write(text.data(), static_cast<int>(text.size()));
}

int ReadWaiting(const TComPtr& c, std::string& out, int max) {
  if (!c || max <= 0) return 0;
  // With 250 bytes waiting and a max of 101, 101 are taken and 149 stay for a later call.
  const int n = std::min(c->InQueCount(), max);
  if (n <= 0) return 0;
  std::string buf(static_cast<std::size_t>(n), '\0');
  const int got = c->Read(buf.data(), n);
  if (got <= 0) return 0;
  out.append(buf, 0, static_cast<std::size_t>(got));
  return got;
}

void CapText(std::string& text) {
  if (text.size() > kTextCap) text.erase(0, text.size() - kTextCap);
}

namespace {
// Start of the number after blanks, with its sign; false when a sign is followed by nothing.
std::size_t SkipToNumber(const std::string& t, bool& negative) {
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
    negative = t[i] == '-';
    ++i;
  }
  // An index equal to the length tells the caller that no number follows.
  return i;
}
}  // namespace

Value NumberPrefix(const std::string& text) {
  bool negative = false;
  const std::size_t i = SkipToNumber(text, negative);
  if (i >= text.size()) return 0;
  Value v = 0;
  // The sign is taken off beforehand because from_chars accepts no plus. "12.5 kHz" gives 12.5.
  const auto r = std::from_chars(text.data() + i, text.data() + text.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) return 0;
  if (r.ec != std::errc()) {
    // ".5" and "5." are numbers for a device; from_chars takes both, but not a lone point.
    return 0;
  }
  return negative ? -v : v;
}

std::int64_t IntegerPrefix(const std::string& text) {
  bool negative = false;
  const std::size_t i = SkipToNumber(text, negative);
  if (i >= text.size()) return 0;
  std::int64_t v = 0;
  const auto r = std::from_chars(text.data() + i, text.data() + text.size(), v);
  // A number too large gives 0, and since the sign is already off, so does the most negative
  // 64-bit value.
  if (r.ec != std::errc()) return 0;
  return negative ? -v : v;
}

// Only numbers up to 255 survive: 300 would be stored as 44.
void WriteComByte(TWriter& w, const TSerialInterface& itf) {
  w.RawU8(static_cast<std::uint8_t>(itf.ComNumber & 0xFF));
}

void ReadComByte(TReader& r, TSerialInterface& itf) {
  TRecordField field("COM port");
  itf.SetCom(r.RawU8());
  itf.UpdatePorts();
}

}  // namespace instruments
