// The links between program instances, their readers of outside bytes chosen by the first
// byte (mod 6):
//   0  a TCP value link byte stream as a server's service thread hands it over (16-byte
//      packets; a partial one waits), every packet decoded and encoded again
//   1  local link messages cut from a byte stream, each encoded again and cut the same
//   2  a record of the TCP value link interface
//   3  a record of the DDE client, 4 of the poke client, 5 of the DDE server
// Nothing may crash, hang, or read past the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/dde/Dde.h"
#include "hardware/net/TcpValueLink.h"
#include "hardware/net/ValueLink.h"
#include "platform/devices/LocalLink.h"

namespace {

void Packets(const std::string& bytes) {
  TKVServer server(0);
  std::string buffer = bytes;
  for (std::size_t at = 0; at + vlink::kPacketSize <= bytes.size(); at += vlink::kPacketSize) {
    const vlink::TPacket p = vlink::DecodePacket(reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
    const std::string again = vlink::EncodePacket(p.Value, p.Kind, p.Channel);
    const vlink::TPacket q = vlink::DecodePacket(reinterpret_cast<const std::uint8_t*>(again.data()));
    if (q.Kind != p.Kind || q.Channel != p.Channel) __builtin_trap();
    if (!(q.Value == p.Value || (q.Value != q.Value && p.Value != p.Value))) __builtin_trap();
  }
  if (!server.Server.OnData(1, buffer) || buffer.size() >= vlink::kPacketSize) __builtin_trap();
}

void Messages(const std::string& bytes) {
  std::string buffer = bytes;
  llink::TMessage m;
  for (int k = 0; k < 100000 && llink::TakeMessage(buffer, m) == llink::TTake::Message; ++k) {
    std::string again = llink::Encode(m);
    llink::TMessage back;
    if (llink::TakeMessage(again, back) != llink::TTake::Message || !again.empty() || back.A != m.A ||
        back.B != m.B || back.Kind != m.Kind)
      __builtin_trap();
  }
}

template <class T>
void ReadComponent(const std::uint8_t* data, std::size_t size) {
  T c;
  TReader r(data, size, 44);
  try {
    c.readFromStream(r, 44);
    ByteBuffer again;
    TWriter w(again);
    c.writeToStream(w);
  } catch (const StreamError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1) return 0;
  const std::uint8_t which = data[0];
  ++data;
  --size;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  switch (which % 6) {
    case 0: Packets(bytes); break;
    case 1: Messages(bytes); break;
    case 2: fuzz::ReadRecord<TTCP>(data, size); break;
    case 3: ReadComponent<TBT_DDE_Client>(data, size); break;
    case 4: ReadComponent<TBT_DDE_Client_Poke>(data, size); break;
    default: ReadComponent<TBT_DDE_Server>(data, size); break;
  }
  return 0;
}
