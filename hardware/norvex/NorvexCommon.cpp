/*
 * Builds six-line digital ports from a code letter and runs a request and answer exchange over a
 * serial line without blocking for the answer. Send keeps the request and writes it; the caller
 * then repeats Collect, which takes the bytes already queued until the answer is complete. The
 * kept request lets Collect write it again after a time-out.
 */
#include "hardware/norvex/NorvexCommon.h"

#include <algorithm>

#include "platform/Clock.h"

void SetupMicroKovPort(TIOPort& port, char code) {
  port.FreePins();
  char letter = 'B';
  std::string name;
  std::string suffix;
  std::string pinPrefix;
  if (code >= 'B' && code <= 'D') {
    letter = code;
    name = std::string("Port ") + letter + " (read) ";
  } else if (code >= 'H' && code <= 'J') {
    letter = static_cast<char>('B' + (code - 'H'));
    name = std::string("Port ") + letter + " (write) ";
  } else {
    // Codes outside the known ranges are clamped: 'L' gives C, 'A' gives B and 'Z' gives D.
    letter = static_cast<char>('B' + std::clamp(code - 'K', 0, 2));
    name = std::string("Data Direction ") + letter;
    suffix = " (HI=INPUT)";
    pinPrefix = "DR";
  }
  // Port D runs from D2 to D7, so in SixBits its line D2 is bit 0.
  const int first = letter == 'D' ? 2 : 0;
  for (int i = first; i < first + 6; ++i) {
    TPin& p = port.AddPin(name + std::to_string(i), pinPrefix + letter + std::to_string(i), 0, 5.0L, false);
    p.PinKind = 1;
  }
  port.Name = name + suffix;
}

void TNORVEX_RotxDigitalPort::Setup(char code) {
  SetupMicroKovPort(*this, code);
  if (code == 'J') {
    TPin& f = AddPin("FREQ D6", "FREQ", 0, 255, false);
    f.Direction = 1;
  }
}

void TNORVEX_DigitalPort::Setup(char code) {
  if ((code >= 'B' && code <= 'D') || (code >= 'H' && code <= 'J')) SetupMicroKovPort(*this, code);
}

std::uint8_t SixBits(const TIOPort& port) { return static_cast<std::uint8_t>(port.PinsToLong() & 0x3Fu); }

void CheckPinCounts(const TIOInterface& itf, const std::vector<int>& counts) {
  RequirePortCount(itf, counts.size());
  for (std::size_t i = 0; i < counts.size(); ++i) RequirePinCount(itf, i, counts[i]);
}

bool LineOpen(const TComPtr& c) { return c && c->Port() != 0 && c->Connected(); }

// Example: lastRequest 1000 and delay 50 pass from 1050 on. After a pass the caller has to set
// lastRequest itself.
bool DelayPassed(std::uint32_t& lastRequest, std::int32_t delayMs, std::uint32_t now) {
  if (now < lastRequest) lastRequest = now;
  return static_cast<std::uint64_t>(now) >= static_cast<std::uint64_t>(lastRequest) + static_cast<std::uint64_t>(std::max(delayMs, 0));
}

// Example: 30 bytes at 9600 baud take 31.25 ms, so the limit is 312.5 ms, rounded up to 313.
int TNorvexExchange::TimeoutMs(const serial::TCustomComm& c) const {
  const int baud = std::max(c.BaudRateValue(), 1);
  // A frame of ten bits a byte, request and answer together.
  const double frameMs = static_cast<double>(Request.size() + AnswerSize) * 10.0 * 1000.0 / baud;
  return std::max(200, static_cast<int>(10.0 * frameMs + 0.999));
}

void TNorvexExchange::Write(serial::TCustomComm& c) {
  // Set before the write, so a refused write also runs into the time-out.
  SentAt = TickCount();
  Awaiting = true;
  Answer.clear();
  try {
    c.Write(Request.data(), static_cast<int>(Request.size()));
  } catch (const serial::ECommError&) {
    // The line refused the bytes; the time-out sends them again.
  }
}

void TNorvexExchange::Send(serial::TCustomComm& c, std::vector<std::uint8_t> request, std::size_t answerSize) {
  Request = std::move(request);
  AnswerSize = answerSize;
  Write(c);
}

bool TNorvexExchange::Collect(serial::TCustomComm& c, std::size_t maxBytes) {
  if (!Awaiting) return false;
  std::size_t want = std::min(AnswerSize - Answer.size(), maxBytes);
  const int queued = c.InQueCount();
  want = std::min(want, static_cast<std::size_t>(std::max(queued, 0)));
  if (want > 0) {
    std::uint8_t buf[64];
    // One read takes at most 64 bytes; a longer answer needs several calls.
    const int got = c.Read(buf, static_cast<int>(std::min(want, sizeof buf)));
    if (got > 0) Answer.insert(Answer.end(), buf, buf + got);
  }
  if (Answer.size() >= AnswerSize) {
    Awaiting = false;
    return true;
  }
  if (TicksSince(SentAt) >= static_cast<std::uint32_t>(TimeoutMs(c))) {
    Answer.clear();
    // Drops queued late bytes that would otherwise be counted into the repeated answer.
    c.PurgeIn();
    ++Repeats;
    Write(c);
  }
  return false;
}

void TNorvexExchange::Reset() {
  Awaiting = false;
  Answer.clear();
  Repeats = 0;
}
