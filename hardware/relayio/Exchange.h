#pragma once
// What the serial relay and I/O modules share: writing a frame, the bounded answer wait, and
// reading exactly the bytes an answer needs.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "hardware/IO_srial.h"

namespace relayio {

// True while the port object has a line open.
inline bool IsOpen(const TComPtr& c) { return c && c->Port() != 0; }

// Writes the bytes as one frame (a closed port takes nothing).
void Send(serial::TCate& c, std::initializer_list<std::uint8_t> bytes);
void Send(serial::TCate& c, const std::string& bytes);

// Drops what waits in the input queue, bounded so a line that keeps sending cannot hold the
// step.
void Drain(serial::TCate& c);

// Reads up to n bytes that wait (never more than n), "" when none wait.
std::string ReadUpTo(serial::TCate& c, int n);

// An awaited answer. A device that never answers, or whose answer lost a byte, must not stall
// the run: after ten frame times of the exchange (at least 200 ms) the caller drops the partial
// answer, flushes the input and asks again.
class TAnswerWatch {
 public:
  static constexpr std::uint32_t kMinimumMs = 200;
  // requestBytes + answerBytes at the line's baud rate.
  void Start(const serial::TCate& c, int requestBytes, int answerBytes);
  void Stop() { active_ = false; }
  bool Active() const { return active_; }
  bool Expired() const;
  std::uint32_t LimitMs() const { return limit_; }
  // The time-out for an exchange of that many bytes at that baud rate.
  static std::uint32_t LimitFor(int baud, int bytes);

 private:
  bool active_ = false;
  std::uint32_t start_ = 0, limit_ = kMinimumMs;
};

}  // namespace relayio

class TIOPort;
namespace relayio {
// A port record read back must leave the port with the pins its transfers index; anything else
// is no record of this device.
void RequirePins(const TIOPort& p, int n);
// The low eight pins as a byte, pin 0 the lowest bit (a pin above 2.5 is set).
inline std::uint8_t LowByte(const TIOPort& p) { return static_cast<std::uint8_t>(p.PinsToLong() & 0xFFu); }
}  // namespace relayio
