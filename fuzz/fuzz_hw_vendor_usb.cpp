// The vendor-library USB devices' readers of outside bytes, chosen by the first byte:
//   0  a device record (the second byte picks the class)
//   1  what an ELV CSI 8 answers, byte by byte, in its input cycle
//   2  a D2XX device description (64 bytes, perhaps without a zero)
//   3  what the QB704 library hands back to a QB704A call: the second byte picks the function,
//      then a count, a 32-bit value, the pins' numbers and text, and the buffer's bytes
//   4  the QB704 module's conversion results, two bytes a call, through the A/D and PT100 scans
// Nothing may crash, hang, or reach past a buffer; counts stay within 0..1000.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "common/Answers.h"
#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/vendor/io_FTDI.h"
#include "hardware/vendor/io_Norvex.h"
#include "hardware/vendor/io_NorvexConverters.h"

namespace {

using fuzz::ReadRecord;

// What the fake library of this input answers.
using fuzz::Answers;
Answers gAnswers;
std::int32_t gCount = 0;
std::uint32_t gValue = 0;

void Fill(std::uint8_t* buffer, std::int32_t n) {
  if (n < 0 || n > TQB704A::kBufferSize) __builtin_trap();  // the caller promised its buffer
  for (std::int32_t i = 0; i < n; ++i) buffer[i] = gAnswers.Byte();
}
// The library reads n bytes of what it was given: each must be the caller's (ASan watches).
void CheckText(const char* data, std::int32_t n) {
  if (n < 0 || n > TQB704A::kBufferSize) __builtin_trap();
  volatile unsigned sum = 0;
  for (std::int32_t i = 0; i < n; ++i) sum = sum + static_cast<unsigned char>(data[i]);
}

extern "C" {
std::uint8_t Dev(std::uint32_t) { return 1; }
std::uint8_t WriteFn(std::uint32_t, const char* d, std::int32_t* n) {
  CheckText(d, *n);
  *n = gCount;
  return 1;
}
std::uint8_t ReadFn(std::uint32_t, std::uint8_t* b, std::int32_t* n) {
  Fill(b, *n);
  *n = gCount;
  return 1;
}
std::uint8_t ValueFn(std::uint32_t, std::int32_t) { return 0; }
std::uint8_t Read32Fn(std::uint32_t, std::uint32_t* v) {
  *v = gValue;
  return 1;
}
std::uint8_t SetOutputFn(std::uint32_t, std::int32_t, std::int32_t, std::int32_t) { return 1; }
std::uint8_t SetD5D0Fn(std::uint32_t, std::int32_t, std::int32_t) { return 1; }
std::uint8_t StreamI2CFn(std::uint32_t, std::int32_t wn, const std::uint8_t* w, std::int32_t rn, std::uint8_t* r) {
  CheckText(reinterpret_cast<const char*>(w), wn);
  Fill(r, rn);
  return 1;
}
std::uint8_t ReadI2CFn(std::uint32_t, std::uint8_t, std::int32_t, std::uint8_t* b) {
  Fill(b, 1);
  return 1;
}
std::uint8_t WriteI2CFn(std::uint32_t, std::uint8_t, std::int32_t, std::int32_t) { return 1; }
std::uint8_t ReadEEPROMFn(std::uint32_t, std::uint8_t, std::int32_t, std::int32_t n, std::uint8_t* b) {
  Fill(b, n);
  return 1;
}
std::uint8_t WriteEEPROMFn(std::uint32_t, std::uint8_t, std::int32_t, std::int32_t n, const char* d) {
  CheckText(d, n);
  return 1;
}
std::uint8_t BitStreamFn(std::uint32_t, std::int32_t n, std::uint8_t* b) {
  Fill(b, n);
  return 1;
}
std::uint8_t StreamSPIFn(std::uint32_t, std::int32_t, std::int32_t n, std::uint8_t* b) {
  Fill(b, n);
  return 1;
}
}

TQB704Api FakeApi() {
  TQB704Api a;
  a.OpenDevice = a.CloseDevice = Dev;
  a.MemWriteAddr0 = a.MemWriteAddr1 = a.EppWriteData = a.EppWriteAddr = WriteFn;
  a.MemReadAddr0 = a.MemReadAddr1 = a.EppReadData = a.EppReadAddr = ReadFn;
  a.EppSetAddr = a.SetStream = ValueFn;
  a.GetStatus = a.GetInput = Read32Fn;
  a.SetOutput = SetOutputFn;
  a.Set_D5_D0 = SetD5D0Fn;
  a.StreamI2C = StreamI2CFn;
  a.ReadI2C = ReadI2CFn;
  a.WriteI2C = WriteI2CFn;
  a.ReadEEPROM = ReadEEPROMFn;
  a.WriteEEPROM = WriteEEPROMFn;
  a.BitStreamSPI = BitStreamFn;
  a.StreamSPI4 = a.StreamSPI3 = StreamSPIFn;
  return a;
}

void QB704ACall(const std::uint8_t* data, std::size_t size) {
  gAnswers = {data, size, 0};
  TQB704A a;
  a.Function = gAnswers.Byte() % TQB704A::kFunctionCount;
  gCount = gAnswers.I32();
  gValue = static_cast<std::uint32_t>(gAnswers.I32());
  TIOPort& p = a.Port(0);
  for (int i = 0; i < 3; ++i) p.Pin(i).Val = static_cast<Value>(gAnswers.I32()) * (gAnswers.Byte() & 1 ? 1000 : 1);
  const std::size_t textLen = std::min<std::size_t>(gAnswers.Byte() * 8u, size - std::min(size, gAnswers.pos));
  p.Pin(4).Text.assign(reinterpret_cast<const char*>(data + gAnswers.pos), textLen);
  gAnswers.pos += textLen;
  a.Perform();
  if (p.Pin(10).Text.size() > static_cast<std::size_t>(TQB704A::kBufferSize)) __builtin_trap();
}

void Scan(const std::uint8_t* data, std::size_t size) {
  gAnswers = {data, size, 0};
  TNORVEX_ADC adc;
  TNORVEX_ADC_PT100 pt;
  for (int ch = 0; ch < 12; ++ch) adc.Port(0).Pin(ch).Params[8] = gAnswers.Byte() & 1;
  auto& a = static_cast<TNorvexConverterPort&>(adc.Port(0));
  auto& t = static_cast<TNorvexConverterPort&>(pt.Port(0));
  while (gAnswers.pos < gAnswers.size) {
    a.Step();
    t.Step();
    if (a.Current < 0 || a.Current > 11 || a.Next < 0 || a.Next > 11 || t.Current > 7) __builtin_trap();
  }
  for (int k = 0; k < 4; ++k)
    (void)Pt100Temperature((static_cast<Value>(t.Raw[static_cast<std::size_t>(2 * k)]) /
                                std::max<Value>(1, t.Raw[static_cast<std::size_t>(2 * k + 1)]) -
                            1) *
                           220);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1) return 0;
  static const TQB704Api api = FakeApi();
  SetQB704ForTests(&api);
  const std::uint8_t which = data[0];
  ++data;
  --size;
  switch (which % 5) {
    case 0: {
      if (size < 1) break;
      const std::uint8_t cls = data[0];
      switch (cls % 7) {
        case 0: ReadRecord<TELV_CSI8>(data + 1, size - 1); break;
        case 1: ReadRecord<TNORVEX_VRX>(data + 1, size - 1); break;
        case 2: ReadRecord<TUSBLINE9>(data + 1, size - 1); break;
        case 3: ReadRecord<TQB704A>(data + 1, size - 1); break;
        case 4: ReadRecord<TNORVEX_ADC>(data + 1, size - 1); break;
        case 5: ReadRecord<TNORVEX_ADC_PT100>(data + 1, size - 1); break;
        default: ReadRecord<TNORVEX_DAC>(data + 1, size - 1); break;
      }
      break;
    }
    case 1: {
      TELV_CSI8 csi;
      for (std::size_t i = 0; i < size; ++i) {
        csi.TakeInputByte(data[i]);
        if (csi.Reply.size() > TELV_CSI8::kReplyMax) __builtin_trap();
      }
      break;
    }
    case 2: {
      char buf[64];
      std::memset(buf, 0, sizeof buf);
      std::memcpy(buf, data, std::min<std::size_t>(size, sizeof buf));
      if (DescriptionOf(buf).size() > 64) __builtin_trap();
      break;
    }
    case 3: QB704ACall(data, size); break;
    default: Scan(data, size); break;
  }
  return 0;
}
