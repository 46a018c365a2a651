#pragma once
// What the maker's small serial modules share: the digital ports of the µKOV family, the one
// request and fixed-size answer at a time that ROTX3, PINBAY18 and the frequency module speak,
// and the pacing of their requests on the wrapping tick count.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/IO_srial.h"

// Port codes of the µKOV digital ports: 'B', 'C', 'D' read; 'H', 'I', 'J' write (lines B, C,
// D); 'K', 'L', 'M' data direction (a high pin makes its line an input).
void SetupMicroKovPort(TIOPort& port, char code);

class TNORVEX_RotxDigitalPort : public TSerialPort {
  KEL_IO_CLASS(TNORVEX_RotxDigitalPort, TSerialPort)
 public:
  TNORVEX_RotxDigitalPort() { Setup('B'); }
  // The ROTX3's port D (write) carries the frequency output value as a seventh pin.
  void Setup(char code);
};

class TNORVEX_MultiDigitalPort : public TSerialPort {
  KEL_IO_CLASS(TNORVEX_MultiDigitalPort, TSerialPort)
 public:
  TNORVEX_MultiDigitalPort() { Setup('B'); }
  void Setup(char code) { SetupMicroKovPort(*this, code); }
};

class TNORVEX_DigitalPort : public TSerialPort {
  KEL_IO_CLASS(TNORVEX_DigitalPort, TSerialPort)
 public:
  TNORVEX_DigitalPort() { Setup('B'); }
  // Read and write codes only.
  void Setup(char code);
};

// The six lines of a port as a byte, bit i from pin i (above 2.5 counts 1).
std::uint8_t SixBits(const TIOPort& port);

// One request out, one answer of a fixed size back. A module that drops a byte would otherwise
// leave the exchange waiting for good, or shift every later answer by the stray bytes; so each
// exchange has a time-out of ten frame times (at least 200 ms), after which the partial answer
// is dropped, the input flushed and the same request sent again.
class TNorvexExchange {
 public:
  // Writes the request and starts waiting for `answerSize` bytes. A failed write still waits:
  // the time-out sends it again.
  void Send(serial::TCustomComm& c, std::vector<std::uint8_t> request, std::size_t answerSize);
  // Takes at most `maxBytes` waiting bytes; true once the answer is complete (in Answer; the
  // exchange then no longer waits).
  bool Collect(serial::TCustomComm& c, std::size_t maxBytes = SIZE_MAX);
  void Reset();
  int TimeoutMs(const serial::TCustomComm& c) const;

  bool Awaiting = false;
  std::vector<std::uint8_t> Request, Answer;
  std::size_t AnswerSize = 0;
  std::uint32_t SentAt = 0;
  int Repeats = 0;  // requests sent again after a time-out, since the run started

 private:
  void Write(serial::TCustomComm& c);
};

// The request delay on the tick count: a count below the last request (the counter wrapped)
// restarts the delay from it; the sum never overflows.
bool DelayPassed(std::uint32_t& lastRequest, std::int32_t delayMs, std::uint32_t now);

// After reading a record: every port holds the pins its driver addresses (a damaged record
// that changed a count is refused).
void CheckPinCounts(const TIOInterface& itf, const std::vector<int>& counts);

// The port of a serial module is open (a COM number chosen and its device opened).
bool LineOpen(const TComPtr& c);

// The settling time after the port opened, before the first request: kept on the tick count
// rather than waited, so the run steps on meanwhile.
constexpr std::uint32_t kSettleMs = 100;
