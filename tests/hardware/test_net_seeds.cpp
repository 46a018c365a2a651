// The starting inputs of the network interfaces' fuzz target (fuzz/corpus/hw_net) are made by
// our own writers: records, requests and replies of our BER encoder, board answers and framed
// texts as the tests send them. KEL_WRITE_CORPUS=1 writes them anew.
#include <gtest/gtest.h>

#include <cstdlib>

#include "NetFixture.h"
#include "hardware/net/AvrNetIo.h"
#include "hardware/net/PureTcp.h"
#include "hardware/net/Snmp.h"
#include "platform/Files.h"

namespace {

// Builds the seeds in memory from the live encoders and record writers, each as a file name paired
// with its bytes, then compares each with the stored corpus file. One leading byte selects what
// the body is fed to. A changed wire or record format therefore fails here until the corpus is
// rewritten.
class NetSeeds : public NetTest {};

// The count form of the constructor keeps kind 0 as a real zero byte in front of the body.
std::string Seed(std::uint8_t kind, const std::string& body) { return std::string(1, static_cast<char>(kind)) + body; }
std::string Seed(std::uint8_t kind, const ByteBuffer& body) { return Seed(kind, std::string(body.begin(), body.end())); }

}  // namespace

TEST_F(NetSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  snmp::TMessage get;
  get.Community = "public-test";
  get.RequestId = 1234;
  get.Bindings = {{"1.3.6.1.4.1.17095.3.4.0", snmp::kNull, ""}, {"1.3.6.1.4.1.17095.3.1.1.0", snmp::kNull, ""}};
  std::string b;
  ASSERT_TRUE(snmp::Encode(get, b));
  // Seed copies b, so encoding the next message into it leaves this entry intact.
  seeds.emplace_back("ber_get", Seed(0, b));
  snmp::TMessage reply = get;
  reply.PduType = snmp::kGetResponse;
  reply.Bindings = {{"1.3.6.1.4.1.17095.3.4.0", snmp::kOctetString, "23.5"},
                    {"1.3.6.1.4.1.17095.3.1.1.0", snmp::kInteger, "1"}};
  ASSERT_TRUE(snmp::Encode(reply, b));
  seeds.emplace_back("ber_reply", Seed(0, b));
  seeds.emplace_back("reply_tcw", Seed(7, b));
  snmp::TMessage set = get;
  set.PduType = snmp::kSetRequest;
  set.Bindings = {{"1.3.6.1.4.1.17095.3.1.4.0", snmp::kInteger, "1"}};
  ASSERT_TRUE(snmp::Encode(set, b));
  seeds.emplace_back("ber_set", Seed(0, b));
  // The literal is split because a hex escape takes every hex digit that follows: "\x04ACK" would
  // swallow the A and C.
  seeds.emplace_back("board_answers", Seed(1, std::string("\x04") + "ACK\r\n1023\r\n1023\r\n512\r\n0\r\n7\r\n1\r\n0\r\n\r\n1\r\n"));
  // The same board silent, flooding and late (the first byte over 8 chooses the peer).
  seeds.emplace_back("board_silent", Seed(9, std::string("\x04")));
  // 17 is 2 * 8 + 1: peer 2, with the same remainder 1 as board_answers.
  seeds.emplace_back("board_flood", Seed(17, std::string("\x04") + "1\r\n"));
  seeds.emplace_back("board_late", Seed(25, std::string("\x04") + "ACK\r\n1023\r\n1023\r\n512\r\n0\r\n7\r\n1\r\n0\r\n\r\n1\r\n"));
  seeds.emplace_back("framing_delimiter", Seed(2, std::string("\x00\x00\x01") + "\rabc\rdef\r"));
  seeds.emplace_back("framing_fixed", Seed(2, std::string("\x01\x01\x00", 3) + "abcdefgh"));
  TPureTCP t;
  t.Type = 1;
  t.FrameSuffix = "13 10";
  seeds.emplace_back("record_TPureTCP", Seed(3, RecordOf(t)));
  TNetAVRTCP avr;
  avr.Host = "127.0.0.1";
  seeds.emplace_back("record_TNetAVRTCP", Seed(4, RecordOf(avr)));
  TCW100 a;
  seeds.emplace_back("record_TCW100", Seed(5, RecordOf(a)));
  TCW110 c;
  seeds.emplace_back("record_TCW110", Seed(6, RecordOf(c)));

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_net/";
  // Only the variable's presence counts, so KEL_WRITE_CORPUS=0 writes too.
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    // Read back even after writing, so a failed write shows up. A missing file ends the test,
    // while differing bytes let the remaining seeds be checked.
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
