// Hand-held meters against a line simulator: AN-80 text frames, IR-365 RF nibble frames, the
// P500's once-a-second request and its line, block-wise reading, stray and lost bytes.
#include <gtest/gtest.h>

#include "InstrumentFixture.h"
#include "hardware/instruments/HandHelds.h"

namespace {

class HandHeldTest : public InstrumentTest {};

// An AN-80 frame: kind code, sign, point code and eight digits between fixed filler.
std::string An80(const char* code, char sign, char point, const char* digits) {
  return std::string("\x02" "41") + code + sign + point + digits + "\r";
}

TEST_F(HandHeldTest, An80Frames) {
  TAN80 itf;
  Start(itf);
  auto& port = dynamic_cast<TAN80Port&>(itf.Port(0));
  struct Case {
    std::string bytes;
    Value v, t, unit, cf;
  };
  const Case cases[] = {
      {An80("08", '1', '2', "00001234"), -12.34L, 0, 0, 0},
      {An80("02", '0', '1', "00000725"), -12.34L, 72.5L, 0, 0},
      {An80("01", '0', '3', "00001500"), -12.34L, 1.5L, 0, 5},
      {An80("09", '0', '4', "00012345"), 1.2345L, 1.5L, 3, 5},
      {An80("12", '0', '0', "00000042"), 42, 1.5L, 1, 5},
      {An80("07", '0', '0', "00000099"), 42, 1.5L, 1, 5},            // an unknown kind sets nothing
      {An80("10", '0', '0', "0000x099"), 42, 1.5L, 1, 5},            // no whole number: dropped
      {An80("11", '0', '0', "00000007") + "1234", 42, 1.5L, 1, 5},   // 20 characters at once: dropped
      {An80("11", '0', '0', "00000007"), 7, 1.5L, 2, 5},             // ... the next 16 are decoded
      {"x", 7, 1.5L, 2, 5},                                          // a stray byte spoils one frame
      {An80("10", '0', '0', "00000003"), 7, 1.5L, 2, 5},
      {An80("10", '0', '0', "00000003"), 3, 1.5L, 4, 5},             // ... and no more
      {An80("10", '0', '0', "00000003").substr(1), 3, 1.5L, 4, 5},   // a lost byte: wait for more
      {An80("10", '0', '0', "00000005"), 3, 1.5L, 4, 5},             // ... then dropped
      {An80("10", '0', '0', "00000005"), 5, 1.5L, 4, 5},
  };
  for (const auto& c : cases) {
    dev->Send(c.bytes);
    Step(itf, {});
    EXPECT_EQ(port.Pin(0).Val, c.v) << Visible(c.bytes);
    EXPECT_EQ(port.Pin(1).Val, c.t) << Visible(c.bytes);
    EXPECT_EQ(port.Pin(2).Val, c.unit) << Visible(c.bytes);
    EXPECT_EQ(port.Pin(3).Val, c.cf) << Visible(c.bytes);
  }
}

TEST_F(HandHeldTest, WaitingBytesAreReadBlockByBlock) {
  TAN80 an80;
  Start(an80);
  std::string many;
  while (many.size() < 300) many += An80("08", '0', '0', "00000001");
  many.resize(300);
  dev->Send(many);
  for (int left : {199, 98, 0, 0}) {
    Step(an80, {});
    EXPECT_EQ(an80.Comm().InQueCount(), left) << "one 101-byte block per step; the rest stays queued";
  }
}

std::string Ir365(int mode, int magnitude, int flags) {
  std::string b(14, '\0');
  const int nibbles[14] = {0, mode, 0, 0, (magnitude >> 4) & 15, magnitude & 15, (magnitude >> 12) & 15,
                           (magnitude >> 8) & 15, 0, flags, 0, 0, 0, 0};
  for (int i = 0; i < 14; ++i) b[static_cast<std::size_t>(i)] = static_cast<char>(0x30 | nibbles[i]);
  b[13] = static_cast<char>(0xE0 | nibbles[13]);  // the frame's last byte
  return b;
}

TEST_F(HandHeldTest, Ir365NibbleFrames) {
  TIR365RF itf;
  Start(itf);
  auto& port = dynamic_cast<TIR365RFPort&>(itf.Port(0));
  struct Case {
    std::string bytes;
    Value t, cf, mode;
  };
  const std::string short13 = Ir365(1, 5, 0).substr(1);
  const Case cases[] = {
      {Ir365(3, 0x0123, 0), 29.1L, 0, 3},
      {Ir365(3, 0x0123, 1), -29.1L, 0, 3},
      {Ir365(7, 0x1000, 4), 409.6L, 5, 7},
      {short13, 409.6L, 5, 7},                 // a frame end after 13 nibbles ends nothing
      {std::string("\x31", 1), 409.6L, 5, 7},  // collecting goes on: 14 nibbles without an end
      {std::string("\xE0", 1), 409.6L, 5, 7},  // 15 with it: not a frame
      {Ir365(2, 250, 0), 25, 0, 2},
  };
  for (const auto& c : cases) {
    dev->Send(c.bytes);
    Step(itf, {});
    EXPECT_EQ(port.Pin(0).Val, c.t) << c.t;
    EXPECT_EQ(port.Pin(1).Val, c.cf) << c.t;
    EXPECT_EQ(port.Pin(2).Val, c.mode) << c.t;
  }
  // Bytes without a frame end keep only the last 4 KiB of nibbles.
  for (int i = 0; i < 50; ++i) {
    dev->Send(std::string(101, '\x35'));
    Step(itf, {});
  }
  EXPECT_EQ(port.Received.size(), 4096u);
}

TEST_F(HandHeldTest, P500AsksOnceASecondAndReadsALine) {
  TP500 itf;
  Start(itf);
  auto& port = dynamic_cast<TP500InPort&>(itf.Port(0));
  EXPECT_EQ(lines.Of(itf.Comm().Handle()).Rts, true);
  EXPECT_EQ(lines.Of(itf.Comm().Handle()).Dtr, false);
  for (int tick = 1; tick <= 60; ++tick) {  // 3 s of the run's 50 ms timer
    clock.AdvanceMs(50);
    itf.TimerTick();
  }
  EXPECT_EQ(Sent("AAA"), "AAA");
  dev->Send("23.4\r\n");
  for (int i = 0; i < 5; ++i) Step(itf, {});
  EXPECT_EQ(port.Pin(0).Val, 0) << "one byte per step: the LF is the sixth";
  Step(itf, {});
  EXPECT_EQ(port.Pin(0).Val, 23.4L);
  itf.SimStop();
  clock.AdvanceMs(5000);
  itf.TimerTick();
  EXPECT_FALSE(port.PollEnabled);
}

TEST_F(HandHeldTest, TextsAndRecords) {
  TAN80 an80;
  EXPECT_EQ(an80.BiboName(), "Voltcraft AN-80\rAnemometer");
  EXPECT_TRUE(an80.ListedLast);
  EXPECT_EQ(an80.Port(0).Pin(3).Name, "\xB0" "C/F");
  an80.SetCom(2);
  an80.UpdatePorts();
  ExpectRoundTrip(an80, "an80.rec");
  TIR365RF ir;
  EXPECT_FALSE(ir.ListedLast);
  EXPECT_EQ(ir.Comm().BaudRate(), serial::br2400);
  ir.SetCom(2);
  ir.UpdatePorts();
  ExpectRoundTrip(ir, "ir365rf.rec");
  TP500 p500;
  EXPECT_EQ(p500.Comm().Stopbits(), serial::sb2);
  p500.SetCom(9);
  p500.UpdatePorts();
  ExpectRoundTrip(p500, "p500.rec");
  LanguageIndex = 2;
  EXPECT_EQ(TP500().BiboName(), "Thermom\xE8tre\rDostmann");
}

}  // namespace
