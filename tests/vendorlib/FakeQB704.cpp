// A fake of the QB704 module library (also built as the USB-LINE9 library, whose three entries
// have the same names). Script keys:
//   "result"            the status byte every entry returns (1 unless set);
//   "data.<entry>"      bytes (hex) a reading entry puts into the caller's buffer, up to the
//                       count it was given; "queue.QB704StreamI2C": answers, ";" between calls;
//   "count.<entry>"     the count a counting entry hands back (what it was given unless set);
//   "value.<entry>"     the 32-bit value of QB704GetStatus / QB704GetInput.
// Every call is logged with its arguments in decimal and its data bytes in hex.
// KEL_FAKE_OMIT_SETOUTPUT builds the library without "QB704SetOutput".
#include <cstring>

#include "FakeKit.h"
#include "hardware/vendor/QB704Api.h"

namespace {
using namespace fakekit;
// The status has one key for the whole library, so a script cannot make one entry fail while
// another succeeds. The cast keeps the low eight bits: a scripted 256 comes back as 0.
std::uint8_t Result() { return static_cast<std::uint8_t>(Num("result", 1)); }

// Copies the smaller of n and the scripted length and leaves the rest of the buffer untouched.
// With three scripted bytes, n = 2 writes two; n = 5 writes three and buffer[3] and buffer[4] keep
// what the caller had there. Zero or a negative n writes nothing.
void Fill(const std::string& entry, std::uint8_t* buffer, long long n) {
  std::vector<std::uint8_t> d = Bytes(Text("data." + entry));
  for (long long i = 0; i < n && i < static_cast<long long>(d.size()); ++i) buffer[i] = d[static_cast<std::size_t>(i)];
}
// The count is independent of how many bytes Fill copied: short data does not lower it, so a
// script that wants a short read must set both keys.
void CountBack(const std::string& entry, std::int32_t* count) {
  if (Has("count." + entry)) *count = static_cast<std::int32_t>(Num("count." + entry, 0));
}

std::uint8_t Write(const char* entry, std::uint32_t dev, const char* data, std::int32_t* count) {
  // Logged before CountBack, because *count is both input and output: the log has to show the
  // length the caller asked for.
  Call("%s %u %d %s", entry, dev, *count, Hex(data, *count).c_str());
  CountBack(entry, count);
  return Result();
}
std::uint8_t Read(const char* entry, std::uint32_t dev, std::uint8_t* buffer, std::int32_t* count) {
  Call("%s %u %d", entry, dev, *count);
  // Must run before CountBack, while *count still holds the caller's limit. With a limit of 4,
  // eight data bytes and a scripted count of 8, the reverse order would write eight bytes into
  // room for four.
  Fill(entry, buffer, *count);
  CountBack(entry, count);
  return Result();
}
}  // namespace

// Opening leaves no state behind: the other entries work the same without it, and only the log
// shows whether and in what order a caller opened and closed.
KEL_FAKE_EXPORT std::uint8_t QB704OpenDevice(std::uint32_t dev) {
  Call("QB704OpenDevice %u", dev);
  return Result();
}
KEL_FAKE_EXPORT std::uint8_t QB704CloseDevice(std::uint32_t dev) {
  Call("QB704CloseDevice %u", dev);
  return Result();
}
// The name passed on is both the word in the log and the tail of the script key, so it must match
// the exported name exactly.
KEL_FAKE_EXPORT std::uint8_t QB704MemWriteAddr0(std::uint32_t d, const char* p, std::int32_t* n) { return Write("QB704MemWriteAddr0", d, p, n); }
KEL_FAKE_EXPORT std::uint8_t QB704MemWriteAddr1(std::uint32_t d, const char* p, std::int32_t* n) { return Write("QB704MemWriteAddr1", d, p, n); }
KEL_FAKE_EXPORT std::uint8_t QB704EppWriteData(std::uint32_t d, const char* p, std::int32_t* n) { return Write("QB704EppWriteData", d, p, n); }
KEL_FAKE_EXPORT std::uint8_t QB704EppWriteAddr(std::uint32_t d, const char* p, std::int32_t* n) { return Write("QB704EppWriteAddr", d, p, n); }
KEL_FAKE_EXPORT std::uint8_t QB704MemReadAddr0(std::uint32_t d, std::uint8_t* b, std::int32_t* n) { return Read("QB704MemReadAddr0", d, b, n); }
KEL_FAKE_EXPORT std::uint8_t QB704MemReadAddr1(std::uint32_t d, std::uint8_t* b, std::int32_t* n) { return Read("QB704MemReadAddr1", d, b, n); }
KEL_FAKE_EXPORT std::uint8_t QB704EppReadData(std::uint32_t d, std::uint8_t* b, std::int32_t* n) { return Read("QB704EppReadData", d, b, n); }
KEL_FAKE_EXPORT std::uint8_t QB704EppReadAddr(std::uint32_t d, std::uint8_t* b, std::int32_t* n) { return Read("QB704EppReadAddr", d, b, n); }
KEL_FAKE_EXPORT std::uint8_t QB704EppSetAddr(std::uint32_t d, std::int32_t a) {
  Call("QB704EppSetAddr %u %d", d, a);
  return Result();
}
// The value is stored whatever the status is, so a scripted failure still changes *v.
KEL_FAKE_EXPORT std::uint8_t QB704GetStatus(std::uint32_t d, std::uint32_t* v) {
  Call("QB704GetStatus %u", d);
  *v = static_cast<std::uint32_t>(Num("value.QB704GetStatus", 0));
  return Result();
}
KEL_FAKE_EXPORT std::uint8_t QB704GetInput(std::uint32_t d, std::uint32_t* v) {
  Call("QB704GetInput %u", d);
  *v = static_cast<std::uint32_t>(Num("value.QB704GetInput", 0));
  return Result();
}
#ifndef KEL_FAKE_OMIT_SETOUTPUT
KEL_FAKE_EXPORT std::uint8_t QB704SetOutput(std::uint32_t d, std::int32_t a, std::int32_t b, std::int32_t v) {
  Call("QB704SetOutput %u %d %d %d", d, a, b, v);
  return Result();
}
#endif
KEL_FAKE_EXPORT std::uint8_t QB704Set_D5_D0(std::uint32_t d, std::int32_t a, std::int32_t b) {
  Call("QB704Set_D5_D0 %u %d %d", d, a, b);
  return Result();
}
KEL_FAKE_EXPORT std::uint8_t QB704StreamI2C(std::uint32_t d, std::int32_t wn, const std::uint8_t* w, std::int32_t rn,
                                            std::uint8_t* r) {
  Call("QB704StreamI2C %u %d %s %d", d, wn, Hex(w, wn).c_str(), rn);
  // The queue takes precedence over the fixed data. An answer is popped even when rn is 0, so a
  // call that only writes uses one up: with "01;02" queued, a write followed by a read gives the
  // read 02.
  std::vector<std::uint8_t> answer = Bytes(Has("queue.QB704StreamI2C") ? Pop("queue.QB704StreamI2C") : Text("data.QB704StreamI2C"));
  for (std::int32_t i = 0; i < rn && i < static_cast<std::int32_t>(answer.size()); ++i) r[i] = answer[static_cast<std::size_t>(i)];
  return Result();
}
KEL_FAKE_EXPORT std::uint8_t QB704ReadI2C(std::uint32_t d, std::uint8_t a, std::int32_t reg, std::uint8_t* b) {
  Call("QB704ReadI2C %u %u %d", d, a, reg);
  // Only the first scripted byte can arrive, since the caller provides room for a single one.
  Fill("QB704ReadI2C", b, 1);
  return Result();
}
KEL_FAKE_EXPORT std::uint8_t QB704WriteI2C(std::uint32_t d, std::uint8_t a, std::int32_t reg, std::int32_t v) {
  Call("QB704WriteI2C %u %u %d %d", d, a, reg, v);
  return Result();
}
KEL_FAKE_EXPORT std::uint8_t QB704ReadEEPROM(std::uint32_t d, std::uint8_t a, std::int32_t start, std::int32_t n,
                                             std::uint8_t* b) {
  Call("QB704ReadEEPROM %u %u %d %d", d, a, start, n);
  // The start address does not select the data: a read from 16 also begins with the first scripted
  // byte.
  Fill("QB704ReadEEPROM", b, n);
  return Result();
}
KEL_FAKE_EXPORT std::uint8_t QB704WriteEEPROM(std::uint32_t d, std::uint8_t a, std::int32_t start, std::int32_t n,
                                              const char* data) {
  // Nothing is stored, so a later QB704ReadEEPROM still answers from its own script key.
  Call("QB704WriteEEPROM %u %u %d %d %s", d, a, start, n, Hex(data, n).c_str());
  return Result();
}
KEL_FAKE_EXPORT std::uint8_t QB704SetStream(std::uint32_t d, std::int32_t mode) {
  Call("QB704SetStream %u %d", d, mode);
  return Result();
}
KEL_FAKE_EXPORT std::uint8_t QB704BitStreamSPI(std::uint32_t d, std::int32_t n, std::uint8_t* b) {
  // The buffer is sent and received in place, so the outgoing bytes must be logged before Fill
  // overwrites them. Where the scripted data is shorter than n, the tail keeps the bytes sent.
  Call("QB704BitStreamSPI %u %d %s", d, n, Hex(b, n).c_str());
  Fill("QB704BitStreamSPI", b, n);
  return Result();
}
KEL_FAKE_EXPORT std::uint8_t QB704StreamSPI4(std::uint32_t d, std::int32_t p, std::int32_t n, std::uint8_t* b) {
  // As in QB704BitStreamSPI, the log comes before the overwrite; p is logged but has no influence
  // on the answer.
  Call("QB704StreamSPI4 %u %d %d %s", d, p, n, Hex(b, n).c_str());
  Fill("QB704StreamSPI4", b, n);
  return Result();
}
KEL_FAKE_EXPORT std::uint8_t QB704StreamSPI3(std::uint32_t d, std::int32_t p, std::int32_t n, std::uint8_t* b) {
  Call("QB704StreamSPI3 %u %d %d %s", d, p, n, Hex(b, n).c_str());
  // Has its own data key, so an answer scripted for QB704StreamSPI4 does not appear here.
  Fill("QB704StreamSPI3", b, n);
  return Result();
}
