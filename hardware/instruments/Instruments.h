#pragma once
// What the serial instrument drivers (power supplies, counters, hand-held meters, LCR meter)
// share: the one-byte COM record, number reading that stops at the first character that does
// not belong, bounded reads, and the cap on any received text that has not yet seen its end.
#include <cstdint>
#include <string>

#include "core/Stream.h"
#include "hardware/IO_srial.h"

namespace instruments {

// A text that never ends keeps at most this many bytes; the oldest go first.
constexpr std::size_t kTextCap = 4096;
// Bytes one step takes from a line at most where the reader reads "all that waits", so a line
// that never stops sending cannot hold the step.
constexpr int kMaxBytesPerStep = 4096;

// The port object is there and its COM port is open.
bool Selected(const TComPtr& c);
// Writes the text when the port object is there; errors of the line are the caller's.
void Send(const TComPtr& c, const std::string& text);
// Reads up to max waiting bytes (never more than wait) into out (appended); returns the count.
int ReadWaiting(const TComPtr& c, std::string& out, int max);
// Drops the oldest bytes of a text beyond kTextCap.
void CapText(std::string& text);

// The decimal number at the start of a text (blanks before it skipped, a sign allowed): the
// value up to the first character that does not belong to it; 0 when none.
Value NumberPrefix(const std::string& text);
// The same for a decimal integer.
std::int64_t IntegerPrefix(const std::string& text);

// The record tail of most instruments: the low byte of the COM number.
void WriteComByte(TWriter& w, const TSerialInterface& itf);
void ReadComByte(TReader& r, TSerialInterface& itf);

}  // namespace instruments
