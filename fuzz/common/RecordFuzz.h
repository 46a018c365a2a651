#pragma once
// A device record read by the fuzzer: what the reader takes is written back, so the writer
// meets every state a damaged file can leave; a refused record is the reader's answer.
#include <cstddef>
#include <cstdint>

#include "core/Stream.h"

namespace fuzz {

template <class T>
void ReadRecord(const std::uint8_t* data, std::size_t size) {
  T itf;
  TReader r(data, size);
  try {
    itf.readFromStream(r);
    ByteBuffer again;
    TWriter w(again);
    itf.writeToStream(w);
  } catch (const StreamError&) {
  }
}

}  // namespace fuzz
