/*
 * Moves bytes over an open serial line and times the wait for an answer. A caller drains old
 * input, sends its request and starts a TAnswerWatch, then looks at the queue and the watch on
 * later steps until one of them ends the wait. The byte functions do nothing when Port() is 0.
 */
#include "hardware/relayio/Exchange.h"

#include "core/RecordError.h"

#include <algorithm>

#include "hardware/Io_ports.h"
#include "platform/Clock.h"

namespace relayio {

void Send(serial::TCate& c, std::initializer_list<std::uint8_t> bytes) {
  if (c.Port() == 0 || bytes.size() == 0) return;
  c.Write(bytes.begin(), static_cast<int>(bytes.size()));
}

void Send(serial::TCate& c, const std::string& bytes) {
  if (c.Port() == 0 || bytes.empty()) return;
  c.Write(bytes.data(), static_cast<int>(bytes.size()));
}

void Drain(serial::TCate& c) {
  if (c.Port() == 0) return;
  std::uint8_t buf[256];
  for (int i = 0; i < 4096 && c.InQueCount() > 0; ++i)
    if (c.Read(buf, static_cast<int>(sizeof buf)) <= 0) break;
}

std::string ReadUpTo(serial::TCate& c, int n) {
  if (c.Port() == 0 || n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  const int got = c.Read(out.data(), n);
  // A short read shrinks the string to the bytes received, and a negative result makes it empty
  // instead of a huge size.
  out.resize(static_cast<std::size_t>(std::max(got, 0)));
  return out;
}

// At 9600 baud 6 bytes give 110 * 6 * 1000 / 9600 = 68 ms, raised to 200; at 300 baud they give
// 2200 ms.
std::uint32_t TAnswerWatch::LimitFor(int baud, int bytes) {
  if (baud <= 0) baud = 9600;
  // Eleven bits to a byte on the line (start, eight data, parity or a second stop bit, stop).
  const std::uint64_t ms = 10ull * 11ull * static_cast<std::uint64_t>(std::max(bytes, 1)) * 1000ull /
                           static_cast<std::uint64_t>(baud);
  return static_cast<std::uint32_t>(std::max<std::uint64_t>(ms, kMinimumMs));
}

void TAnswerWatch::Start(const serial::TCate& c, int requestBytes, int answerBytes) {
  active_ = true;
  start_ = TickCount();
  limit_ = LimitFor(c.BaudRateValue(), requestBytes + answerBytes);
}

bool TAnswerWatch::Expired() const { return active_ && TicksSince(start_) >= limit_; }

}  // namespace relayio

namespace relayio {
void RequirePins(const TIOPort& p, int n) {
  TRecordField port("Port", -1, &p.Name);
  CheckField(p.PinCount() == n, "Pin count");
}
}  // namespace relayio
