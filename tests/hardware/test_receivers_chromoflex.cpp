// ChromoFlex USP3 frames against a pty: the frame of a clock's falling edge, clamping and
// rounding of address and command, stuffing of data and CRC bytes, long data strings, and its
// record.
#include <gtest/gtest.h>

#include "SerialFixture.h"
#include "hardware/Io_helpers.h"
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
  std::uint16_t crc = 0xFFFF;
  for (std::size_t i = 0; i + 2 < raw.size(); ++i) Crc16Update(static_cast<std::uint8_t>(raw[i]), crc);
  if (static_cast<unsigned char>(raw[raw.size() - 2]) != (crc >> 8) || static_cast<unsigned char>(raw.back()) != (crc & 0xFF))
    return "";
  return raw;
}

std::string Wire(std::uint32_t address, std::uint8_t command, const std::string& data) {
  const auto f = Usp3Frame(address, command, data);
  return std::string(f.begin(), f.end());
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
      {-5, 300, "", Hex(Wire(0, 255, ""))},
      {20000000, 2.5L, "", Hex(Wire(0xFFFFFF, 2, ""))},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(Pulse(c.address, c.command, c.data)), c.wire) << double(c.address);
  // -5 goes as address 0, 300 as command FF.
  EXPECT_EQ(Hex(Unstuff(Pulse(-5, 300, ""))).substr(0, 20), "CA 00 00 00 00 00 FF");
  // 20000000 goes as FF FF FF; 2.5 rounds to the even 2.
  EXPECT_EQ(Hex(Unstuff(Pulse(20000000, 2.5L, ""))).substr(0, 20), "CA FF FF FF 00 00 02");
}

TEST_F(ChromoFlexTest, StuffingOfDataAndCrc) {
  Start();
  // 0xCA and 0xCB in the data go as CB 00 and CB 01.
  const std::string wire = Pulse(1, 0x7E, "\xCA\xCB" "A");
  EXPECT_EQ(Hex(wire.substr(0, 12)), "CA 00 00 01 00 03 7E CB 00 CB 01 41");
  EXPECT_EQ(Hex(Unstuff(wire).substr(7, 3)), "CA CB 41");
  // A command whose CRC holds a 0xCA or 0xCB byte: found by search, stuffed the same way.
  bool seen = false;
  for (int cmd = 0; cmd < 256 && !seen; ++cmd) {
    const std::string w = Wire(7, static_cast<std::uint8_t>(cmd), "");
    const std::string u = Unstuff(w);
    ASSERT_FALSE(u.empty()) << cmd;
    const auto hi = static_cast<unsigned char>(u[7]), lo = static_cast<unsigned char>(u[8]);
    if (hi >= 0xCA && hi <= 0xCB) {
      EXPECT_EQ(Hex(w.substr(7, 2)), hi == 0xCA ? "CB 00" : "CB 01");
      EXPECT_EQ(Hex(Pulse(7, cmd, "")), Hex(w));
      seen = true;
    } else if (lo >= 0xCA && lo <= 0xCB) {
      EXPECT_EQ(Hex(w.substr(w.size() - 2)), lo == 0xCA ? "CB 00" : "CB 01");
      EXPECT_EQ(Hex(Pulse(7, cmd, "")), Hex(w));
      seen = true;
    }
  }
  EXPECT_TRUE(seen);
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
  for (int i = 0; i < 50 && (wire.empty() || Unstuff(wire).size() < 5009); ++i) wire += peer->Receive(1 << 20, 100);
  const std::string raw = Unstuff(wire);
  ASSERT_EQ(raw.size(), 5009u);
  EXPECT_EQ(Hex(raw.substr(4, 2)), "13 88");  // 5000
  EXPECT_EQ(raw.substr(7, 5000), data);
  // The length field bounds the data: a longer string is cut to what it can tell.
  const std::string u = Unstuff(Wire(1, 2, std::string(70000, 'a')));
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
