// ChromoFlex USP3 frames against a pty: the frame of a clock's falling edge, clamping and
// rounding of address and command, stuffing of data and CRC bytes, long data strings, and its
// record.
#include <gtest/gtest.h>

#include <limits>

#include "SerialFixture.h"
#include "platform/HangBound.h"
#include "hardware/receivers/io_chromoflex.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (unsigned char c : bytes) {
    if (!s.empty()) s += ' ';
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

// The frame CRC as the protocol gives it: CRC-16 from 0xFFFF, each byte least significant bit
// first with the reflected polynomial 0xA001.
std::uint16_t Crc(const std::string& bytes) {
  std::uint16_t crc = 0xFFFF;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
  }
  return crc;
}

// What a controller makes of the wire: unstuffed, the CRC checked; "" when anything is off.
std::string Unstuff(const std::string& wire) {
  if (wire.empty() || static_cast<unsigned char>(wire[0]) != 0xCA) return "";
  std::string raw(1, wire[0]);
  for (std::size_t i = 1; i < wire.size(); ++i) {
    const auto c = static_cast<unsigned char>(wire[i]);
    if (c == 0xCA) return "";
    if (c == 0xCB) {
      if (++i >= wire.size()) return "";
      raw += static_cast<char>(wire[i] == 0 ? 0xCA : 0xCB);
    } else {
      raw += static_cast<char>(c);
    }
  }
  if (raw.size() < 9) return "";
  const std::uint16_t crc = Crc(raw.substr(0, raw.size() - 2));
  if (static_cast<unsigned char>(raw[raw.size() - 2]) != (crc >> 8) || static_cast<unsigned char>(raw.back()) != (crc & 0xFF))
    return "";
  return raw;
}

class ChromoFlexTest : public SerialTest {
 protected:
  void Start() {
    peer = &Peer(1);
    cf.SetCom(1);
    cf.UpdatePorts();
    cf.SimStart();
    ASSERT_TRUE(cf.Comm().Connected());
  }
  // One clock pulse with these inputs; what the line carried.
  std::string Pulse(Value address, Value command, const std::string& data) {
    cf.SetOutputText(2, data);
    Step(cf, {address, command, 0, 5});
    Step(cf, {address, command, 0, 0});
    return peer->Receive(1 << 20, 20);  // the write has drained when the step returns
  }
  TChromoFlex cf;
  TPtyPeer* peer = nullptr;
};

}  // namespace

TEST_F(ChromoFlexTest, FramesOnTheWire) {
  Start();
  struct Case {
    Value address, command;
    std::string data, wire;
  } cases[] = {
      {1, 126, "", "CA 00 00 01 00 00 7E D0 F0"},
      {-5, 300, "", "CA 00 00 00 00 00 FF 4C 31"},          // clamped: address 0, command FF
      {20000000, 2.5L, "", "CA FF FF FF 00 00 02 C2 C0"},     // FF FF FF; 2.5 rounds to the even 2
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(Pulse(c.address, c.command, c.data)), c.wire) << double(c.address);
  for (const auto& c : cases) EXPECT_EQ(Hex(Unstuff(Pulse(c.address, c.command, c.data))), c.wire) << "no stuffing";
}

// An address or command that is not a number is no frame to address 0: before any number the
// edge sends nothing; after one, the frame keeps the address and command sent last. An infinite
// address is clamped like any other.
TEST_F(ChromoFlexTest, NotANumberKeepsTheLastAddressAndCommand) {
  Start();
  const Value nan = std::numeric_limits<Value>::quiet_NaN(), inf = std::numeric_limits<Value>::infinity();
  EXPECT_EQ(Hex(Pulse(nan, nan, "")), "") << "neither yet";
  EXPECT_EQ(Hex(Pulse(nan, 9, "")), "") << "no address yet";
  const struct {
    Value address, command;
    const char* wire;
  } steps[] = {
      {5, nan, "CA 00 00 05 00 00 09 C6 B1"},
      {nan, 9, "CA 00 00 05 00 00 09 C6 B1"},
      {5, nan, "CA 00 00 05 00 00 09 C6 B1"},
      {inf, 2, "CA FF FF FF 00 00 02 C2 C0"},
      {-inf, 255, "CA 00 00 00 00 00 FF 4C 31"},
  };
  for (const auto& s : steps) EXPECT_EQ(Hex(Pulse(s.address, s.command, "")), s.wire) << double(s.address) << " " << double(s.command);
}

TEST_F(ChromoFlexTest, StuffingOfDataAndCrc) {
  Start();
  // 0xCA and 0xCB in the data go as CB 00 and CB 01.
  const std::string wire = Pulse(1, 0x7E, "\xCA\xCB" "A");
  EXPECT_EQ(Hex(wire.substr(0, 12)), "CA 00 00 01 00 03 7E CB 00 CB 01 41");
  EXPECT_EQ(Hex(Unstuff(wire).substr(7, 3)), "CA CB 41");
  // Commands whose CRC holds a 0xCA or 0xCB byte (CRC CA B1 and CB F1): stuffed the same way.
  EXPECT_EQ(Hex(Pulse(7, 185, "")), "CA 00 00 07 00 00 B9 CB 00 B1");
  EXPECT_EQ(Hex(Pulse(7, 186, "")), "CA 00 00 07 00 00 BA CB 01 F1");
}

TEST_F(ChromoFlexTest, OnlyAFallingEdgeSendsAndLongDataFrames) {
  Start();
  Step(cf, {1, 2, 0, 0});  // low at the start: nothing
  Step(cf, {1, 2, 0, 5});  // rising: nothing
  for (int i = 0; i < 10; ++i) Step(cf, {1, 2, 0, 5});
  EXPECT_EQ(peer->Receive(64, 50), "");
  std::string data(5000, 'x');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  cf.SetOutputText(2, data);
  Step(cf, {1, 2, 0, 0});
  std::string wire;
  // A long frame leaves through the line's buffer as the far end reads: read until it all came,
  // however long a busy machine takes (bounded against a hang).
  WaitUntil([&] {
    wire += peer->Receive(1 << 20, 100);
    return !wire.empty() && Unstuff(wire).size() >= 5009;
  });
  const std::string raw = Unstuff(wire);
  ASSERT_EQ(raw.size(), 5009u);
  EXPECT_EQ(Hex(raw.substr(4, 2)), "13 88");  // 5000
  EXPECT_EQ(raw.substr(7, 5000), data);
  // The length field bounds the data: a longer string is cut to what it can tell.
  const auto frame = Usp3Frame(1, 2, std::string(70000, 'a'));
  const std::string u = Unstuff(std::string(frame.begin(), frame.end()));
  ASSERT_EQ(u.size(), 9 + TChromoFlexOutPort::kMaxData);
  EXPECT_EQ(Hex(u.substr(4, 2)), "FF FF");
}

TEST_F(ChromoFlexTest, NothingWithoutAComPortAndItsRecord) {
  cf.SetOutputText(2, "abc");
  Step(cf, {1, 2, 0, 5});
  Step(cf, {1, 2, 0, 0});  // no COM port chosen: nothing, no error
  EXPECT_EQ(cf.GetOutputName(2), "$DTA");
  cf.SetCom(5);
  cf.UpdatePorts();
  const ByteBuffer rec = RecordOf(cf);
  ExpectGoldenRecord(rec, "chromoflex.rec");
  TChromoFlex back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.ComNumber, 5);
  EXPECT_EQ(RecordOf(back), rec);
}
