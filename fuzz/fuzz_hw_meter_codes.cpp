// The telegram layouts of the digit-code, segment and packed-decimal meters, chosen by the first
// byte of the input (its value modulo the number of readers); the rest is what the meter sent:
//   0 VC 850   1 VC 870 (sent twice, so the second is read)   2 UT70B   3 UT803   4 UT70D
//   5 VC 9x0   6 Benning MM10 blocks   7 DPM8xx blocks   8 VC 8x0   9 VA18B blocks
//   10 DT 4000 ZC block   11 VC 608 frames (in pieces of 7 bytes, then whole)   12 MS-1280
// Nothing may crash, read or write outside the bytes, or grow beyond its cap.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hardware/dmm/MeterCodes.h"

using namespace meter;

namespace {

void Check(const std::optional<TReading>& r) {
  if (!r) return;
  if (r->DisplayText && r->DisplayText->size() > 256) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string t(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 13) {
    case 0: Check(DecodeVC850(t)); break;
    case 1: {
      TVC870State s;
      Check(DecodeVC870(t, s));
      Check(DecodeVC870(t, s));
      break;
    }
    case 2: Check(DecodeUT70B(t)); break;
    case 3: Check(DecodeUT803(t)); break;
    case 4: Check(DecodeUT70D(t)); break;
    case 5: Check(DecodeVC9x0(t)); break;
    case 6:
    case 7: {
      std::string buffer = t;
      const TBlocks taken = TakeBlocks11(buffer, data[0] % 13 == 7);
      for (const auto& r : taken.Readings) Check(r);
      if (buffer.size() >= kBlock11) __builtin_trap();
      break;
    }
    case 8: Check(DecodeVC8x0(t)); break;
    case 9: {
      std::string buffer = t;
      for (const auto& r : TakeVA18BBlocks(buffer)) Check(r);
      if (buffer.size() >= kSegmentBlock) __builtin_trap();
      break;
    }
    case 10: {
      std::string buffer = t;
      Check(TakeDT4000Block(buffer));
      break;
    }
    case 11: {
      THC608State s;
      for (std::size_t at = 0; at < t.size(); at += 7) {
        Check(CollectHC608(std::string_view(t).substr(at, 7), s));
        if (s.Collected.size() > THC608State::kMaxCollected) __builtin_trap();
      }
      Check(CollectHC608(t, s));
      if (s.Collected.size() > THC608State::kMaxCollected) __builtin_trap();
      break;
    }
    default: Check(DecodeMS1280(t)); break;
  }
  return 0;
}
