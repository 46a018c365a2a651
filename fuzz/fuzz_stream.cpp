// The typed-value stream: every kind of read in an order the input itself chooses (the low
// bits of each raw byte pick the next read), so tags, lengths and raw fields of any size meet
// every reader entry point.
#include <cstddef>
#include <cstdint>

#include "core/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TReader r(data, size);
  try {
    while (!r.AtEnd()) {
      switch (r.RawU8() % 12) {
        case 0: (void)r.Integer(); break;
        case 1: (void)r.Float(); break;
        case 2: (void)r.String(); break;
        case 3: (void)r.Boolean(); break;
        case 4: (void)r.Char(); break;
        case 5: (void)r.RawI16(); break;
        case 6: (void)r.RawI32(); break;
        case 7: (void)r.RawExtended(); break;
        case 8: (void)r.PeekTag(); break;
        case 9: r.Skip(r.RawU8()); break;
        case 10: {
          std::uint8_t buf[64];
          r.Raw(buf, r.RawU8() % sizeof buf);
          break;
        }
        default: r.Seek(r.Position() + r.RawU8() % 4); break;
      }
    }
  } catch (const StreamError&) {
  }
  return 0;
}
