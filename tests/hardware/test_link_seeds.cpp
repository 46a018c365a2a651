// The starting inputs of the instance links' fuzz target (fuzz/corpus/hw_link) are made by our
// own writers: value packets, local link messages and the records. KEL_WRITE_CORPUS=1 writes
// them anew.
#include <gtest/gtest.h>

#include <cstdlib>

#include "SerialFixture.h"
#include "hardware/dde/Dde.h"
#include "hardware/net/TcpValueLink.h"
#include "platform/Files.h"

namespace {

// The first byte selects what the fuzz target does with the rest: 0 for packets, 1 for messages, 2
// to 5 for the records of the four classes below.
std::string Seed(std::uint8_t kind, const std::string& body) { return std::string(1, static_cast<char>(kind)) + body; }
std::string Seed(std::uint8_t kind, const ByteBuffer& body) { return Seed(kind, std::string(body.begin(), body.end())); }

// Works for any type with writeToStream, so the DDE components need no common base here.
template <class T>
ByteBuffer ComponentRecord(T& c) {
  ByteBuffer b;
  TWriter w(b);
  c.writeToStream(w);
  return b;
}

class LinkSeeds : public SerialTest {};

}  // namespace

TEST_F(LinkSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  // Two loose bytes follow the three encoded packets, so the seed also leads the decoder to a tail
  // the encoder did not make.
  seeds.emplace_back("packets", Seed(0, vlink::EncodePacket(1.5, 0, 3) + vlink::EncodePacket(0, 1, 3) +
                                            vlink::EncodePacket(5.1, 0, 255) + "\x01\x02"));
  // One message of each of five kinds in a row, some with empty fields, so that message boundaries
  // and empty strings are both covered.
  seeds.emplace_back("messages", Seed(1, llink::Encode({llink::TKind::Link, "DDE", {}}) +
                                             llink::Encode({llink::TKind::Advise, "MAIN_DDES1_S0", {}}) +
                                             llink::Encode({llink::TKind::Data, "MAIN_DDES1_S0", "12"}) +
                                             llink::Encode({llink::TKind::Poke, "B", "ABC"}) +
                                             llink::Encode({llink::TKind::PokeAck, "0", {}})));
  TTCP t;
  t.SetKind(1);
  t.Type = 1;
  t.Channel = 7;
  seeds.emplace_back("record_TTCP", Seed(2, RecordOf(t)));
  // Server, topic and item are filled in so that the record contains strings of some length; the
  // server component below is stored with its defaults.
  TBT_DDE_Client c;
  c.Server = "kelvanto40";
  c.Topic = "DDE";
  c.Item = "MAIN_DDES1_S0";
  seeds.emplace_back("record_TBT_DDE_Client", Seed(3, ComponentRecord(c)));
  TBT_DDE_Client_Poke p;
  p.Server = "TestSrv";
  p.Topic = "T";
  p.Item = "B";
  seeds.emplace_back("record_TBT_DDE_Client_Poke", Seed(4, ComponentRecord(p)));
  TBT_DDE_Server s;
  seeds.emplace_back("record_TBT_DDE_Server", Seed(5, ComponentRecord(s)));

  const char* d = std::getenv("KEL_TEST_DATA");
  // The default path depends on the working directory and resolves to fuzz/corpus/hw_link.
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_link/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    // A missing seed file ends the test here, before the empty result is dereferenced.
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
