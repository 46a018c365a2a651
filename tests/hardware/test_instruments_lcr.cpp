// The LCR meter against a line simulator: frames decoded into values in base units and flags,
// short and long answers, the time-out after which the request is made again.
#include <gtest/gtest.h>

#include "InstrumentFixture.h"
#include "hardware/instruments/Lcr4080.h"

namespace {

class LcrTest : public InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    Start(itf);
  }
  // One request and its answer: the answer is sent after the request went out.
  void Answer(const std::string& frame) {
    Step(itf, {});
    EXPECT_EQ(Sent("N<CR><LF>"), "N<CR><LF>");
    dev->Send(frame);
    Step(itf, {});
  }
  TLCR4080DataPort& Port() { return dynamic_cast<TLCR4080DataPort&>(itf.Port(0)); }
  Value Pin(int i) { return Port().Pin(i).Val; }

  TLCR4080 itf;
};

// Functions, frequency, P/S, A/M, main digits and range, secondary digits and code, D and Q.
std::string Frame(const char* head, const char* main, char range, const char* sub, char subCode) {
  std::string f = std::string(head) + main + range + sub + subCode + " " + "0123" + "3" + "1234" + "1" + "SFH01L2BAB" +
                  "\r\n";
  EXPECT_EQ(f.size(), 39u);
  return f;
}

TEST_F(LcrTest, FramesGiveValuesAndFlags) {
  Answer(Frame("LQAPA", "12345", '1', "0456", '2'));
  EXPECT_NEAR(static_cast<double>(Pin(0)), 0.012345, 1e-15);
  const Value expected[27] = {Pin(0), 0, 5, 0, 0, 4.56L, 0, 5, 0, 0, 123.4L, 0, 0.123L, 0,
                              5,      5, 5, 5, 5, 5, 48,    49, 5, 50, 5, 5, 5};
  for (int i = 1; i < 27; ++i) EXPECT_NEAR(static_cast<double>(Pin(i)), static_cast<double>(expected[i]), 1e-12) << i;

  struct Case {
    std::string frame;
    int pin;
    Value value;
  };
  const Case cases[] = {
      {Frame("LQBPA", "12345", '6', "0456", '2'), 0, 12345},        // B, L, range 6: no point, factor 1
      {Frame("LQAPA", "92345", '1', "0456", '2'), 1, 5},            // a low nibble 9 first: overload ...
      {Frame("LQAPA", "92345", '1', "0456", '2'), 0, 92.345e-3L},   // ... while the digits still count
      {Frame("CDAPA", "12345", '0', "0456", '2'), 0, 1234.5e-12L},  // A, C, range 0: picofarad
      {Frame("RRBSM", "12345", '3', "0456", '4'), 5, 45.6L},        // secondary R, code 4: in front, x1000
      {Frame("RRBSM", "12345", '3', "0456", '4'), 0, 12.345e3L},
      {Frame("RRBSM", "12345", '3', "0456", '4'), 15, 0},           // serial
      {Frame("RRBSM", "12345", '3', "0456", '9'), 6, 5},            // secondary overload
      {Frame("XQAPA", "12345", '3', "0456", '2'), 0, 0.12345L},     // unknown function: point in front
      {Frame("LQAPA", "1:345", '2', "0456", '2'), 0, 1e-3L},        // a nibble above 9 ends the number
  };
  for (const auto& c : cases) {
    clock.AdvanceMs(10);
    Answer(c.frame);
    EXPECT_NEAR(static_cast<double>(Pin(c.pin) / (c.value == 0 ? 1 : c.value)), c.value == 0 ? 0.0 : 1.0, 1e-15)
        << Visible(c.frame) << " pin " << c.pin;
  }
}

TEST_F(LcrTest, ShortAnswerIsAskedAgainAfterTwoSeconds) {
  Answer(Frame("LQAPA", "12345", '1', "0456", '2'));
  const Value before = Pin(0);
  Answer(Frame("CQAPA", "54321", '1', "0456", '2').substr(0, 38));  // one byte lost
  EXPECT_EQ(Pin(0), before) << "a short answer changes no pin";
  EXPECT_EQ(Pin(3), 0);
  clock.AdvanceMs(2000);
  Step(itf, {});
  EXPECT_EQ(Sent(), "") << "not before 2000 ms have passed";
  clock.AdvanceMs(1);
  Step(itf, {});
  Answer(Frame("CQAPA", "54321", '1', "0456", '2'));
  EXPECT_EQ(Pin(3), 5) << "the next full answer counts";

  // A silent meter is asked again in the same way.
  Step(itf, {});
  EXPECT_EQ(Sent("N<CR><LF>"), "N<CR><LF>");
  clock.AdvanceMs(2001);
  Step(itf, {});
  Step(itf, {});
  EXPECT_EQ(Sent("N<CR><LF>"), "N<CR><LF>");
}

TEST_F(LcrTest, LongAnswersAreCutAndBlocksBounded) {
  // 60 bytes in one read: the frame is decoded, the rest of that text is dropped.
  Answer(Frame("LQAPA", "12345", '1', "0456", '2') + std::string(21, 'Z'));
  EXPECT_NEAR(static_cast<double>(Pin(0)), 0.012345, 1e-15);
  EXPECT_TRUE(Port().Received.empty());
  // More than a block waits: one block is read, the rest stays queued for the next step.
  Step(itf, {});
  Sent("N<CR><LF>");
  dev->Send(std::string(150, '0'));
  Step(itf, {});
  EXPECT_EQ(itf.Comm().InQueCount(), 49);
}

TEST_F(LcrTest, TextsAndRecord) {
  EXPECT_EQ(itf.BiboName(), "Voltcraft\rLCR 4080");
  EXPECT_EQ(itf.PinCount(), 27);
  EXPECT_EQ(itf.Port(0).Pin(9).Name, "R");
  EXPECT_EQ(itf.Port(0).Pin(2).Description, "L  mode");
  EXPECT_EQ(itf.Comm().Databits(), serial::db7);
  EXPECT_EQ(itf.Comm().Parity(), serial::paEven);
  itf.SimStop();
  itf.SetCom(6);
  itf.UpdatePorts();
  ExpectRoundTrip(itf, "lcr4080.rec");
}

}  // namespace
