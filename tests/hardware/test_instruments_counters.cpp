// Frequency counters against a line simulator: the BK 1856D's remote commands, data requests
// and unit scaling, the MXG-9810A's fixed-width answer, its pending request and its time-out.
#include <gtest/gtest.h>

#include "InstrumentFixture.h"
#include "hardware/instruments/Counters.h"

namespace {

class CounterTest : public InstrumentTest {};

TEST_F(CounterTest, BkRemoteSendsItsSettingsAndAlwaysAsksForData) {
  TBK1856D itf;
  Start(itf);
  // Inputs: GATE, MODE, /HOLD, REMOTE.
  struct Case {
    Value gate, mode, hold, remote;
    const char* sent;
  };
  const Case cases[] = {
      {0, 0, 5, 0, "D0<CR>"},                          // remote off: only the request
      {2, 1, 0, 0, "D0<CR>"},                          // ... changes are neither sent nor kept
      {2, 1, 5, 5, "R1<CR>F2<CR>G2<CR>H0<CR>D0<CR>"},  // rising: R1, then F and G as they are
      {2, 1, 5, 5, "D0<CR>"},
      {2, 7, 5, 5, "F5<CR>D0<CR>"},                    // MODE 7 is clamped to 4
      {2, 7, 5, 5, "F5<CR>D0<CR>"},                    // ... and sent while it stays outside
      {2.5L, 4, 0, 5, "G2<CR>H1<CR>D0<CR>"},           // halves to even; /HOLD low holds
      {2, 4, 0, 0, "R0<CR>D0<CR>"},
      {3, 2, 5, 0, "D0<CR>"},
  };
  for (const auto& c : cases) {
    Step(itf, {c.gate, c.mode, c.hold, c.remote});
    EXPECT_EQ(Sent(c.sent), c.sent) << c.sent;
  }
  // The last sent states outlast the run: a restart with the same inputs sends no R, F or G.
  itf.SimStop();
  itf.SimStart();
  Step(itf, {3, 2, 5, 0});
  EXPECT_EQ(Sent("D0<CR>"), "D0<CR>");
  Step(itf, {2, 4, 0, 5});
  EXPECT_EQ(Sent("R1<CR>F5<CR>G2<CR>D0<CR>"), "R1<CR>F5<CR>G2<CR>D0<CR>") << "/HOLD was last sent low";
  itf.SimStop();
  itf.SimStart();
  Step(itf, {2, 4, 0, 5});
  EXPECT_EQ(Sent("D0<CR>"), "D0<CR>");
}

TEST_F(CounterTest, BkDataLinesAndUnits) {
  TBK1856D itf;
  Start(itf);
  auto& data = dynamic_cast<bk1856d::TDataPort&>(itf.Port(1));
  struct Case {
    const char* line;
    Value value;
    const char* number;
    const char* unit;
  };
  const Case cases[] = {
      {"  1.234567kHz \r", 1234.567L, "  1.234567", "kHz "},
      {" 12.500000MHz \r", 12.5e6L, " 12.500000", "MHz "},
      {"  0.250000ms  \r", 0.25e-3L, "  0.250000", "ms  "},
      {" 50.000000Hz  \r", 50, " 50.000000", "Hz  "},
      {"  3.5", 50, " 50.000000", "Hz  "},              // no CR yet: nothing changes
      {"00000GHz \r", 3.5e9L, "  3.500000", "GHz "},  // ... the line goes on
      {"7\r", 7, "7", ""},                            // a short line
  };
  for (const auto& c : cases) {
    dev->Send(c.line);
    Step(itf, {0, 0, 5, 0});
    Sent("D0<CR>");
    EXPECT_NEAR(static_cast<double>(data.Pin(0).Val / c.value), 1.0, 1e-15) << Visible(c.line);
    EXPECT_EQ(data.Pin(1).Text, c.number) << Visible(c.line);
    EXPECT_EQ(data.Pin(2).Text, c.unit) << Visible(c.line);
  }
  // A line that never ends keeps its last 4 KiB.
  for (int i = 0; i < 3; ++i) {
    dev->Send(std::string(3000, '1'));
    Step(itf, {0, 0, 5, 0});
    Sent("D0<CR>");
  }
  EXPECT_EQ(data.Received.size(), 4096u);
}

TEST_F(CounterTest, MxgTakesOnlyFullFrequencyLines) {
  TVoltcraft_MXG9810A itf;
  Start(itf);
  auto& port = dynamic_cast<TVoltcraft_MXG9810AStatusPort&>(itf.Port(0));
  auto step = [&] {
    clock.AdvanceMs(200);
    Step(itf, {});
  };
  //                       1234567890123456789012 3
  const std::string good = "  12.34567KHzA 10FRQHAB";
  ASSERT_EQ(good.size(), 23u);
  struct Case {
    std::string line;
    bool request;  // a new "D" is sent at the next step
    Value frq;
  };
  const Case cases[] = {
      {good.substr(0, 22) + "\r", false, 0},              // 22 characters: the request stays pending
      {good + "\r", true, 12345.67L},
      {"   1.00000MHzB  1FRQ  A\r", true, 1e6L},
      {"   1.00000GHzA  1PER  A\r", true, 1e6L},           // another function: no pin, but answered
      {"   5.00000   B  1FRQ   \r", true, 5},
  };
  step();
  EXPECT_EQ(Sent("D"), "D");
  for (const auto& c : cases) {
    dev->Send(c.line);
    step();
    EXPECT_EQ(port.Awaiting, false == c.request ? true : false) << Visible(c.line);
    EXPECT_EQ(port.Pin(0).Val, c.frq) << Visible(c.line);
    step();
    EXPECT_EQ(Sent(c.request ? "D" : ""), c.request ? "D" : "") << Visible(c.line);
  }
  EXPECT_EQ(port.Pin(1).Val, 1);
  EXPECT_EQ(port.Pin(2).Val, 0);
  EXPECT_EQ(port.Pin(4).Val, 0);
  dev->Send(good + "\r");
  step();
  EXPECT_EQ(port.Pin(1).Val, 10);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(port.Pin(i).Val, i == 1 ? 10 : 5) << i;
  for (auto& p : port.Pins) EXPECT_EQ(p->TimeStamp, port.Pin(0).TimeStamp) << "one reading, one time";
}

TEST_F(CounterTest, MxgReadsEvery200MsAndAsksAgainAfterSilence) {
  TVoltcraft_MXG9810A itf;
  Start(itf);
  auto& port = dynamic_cast<TVoltcraft_MXG9810AStatusPort&>(itf.Port(0));
  Step(itf, {});
  EXPECT_EQ(Sent("D"), "D");
  dev->Send("   1.00000   A  1FRQ   \r");
  clock.AdvanceMs(150);
  Step(itf, {});
  EXPECT_EQ(port.Pin(0).Val, 0) << "not yet 200 ms";
  clock.AdvanceMs(50);
  Step(itf, {});
  EXPECT_EQ(port.Pin(0).Val, 1);
  Step(itf, {});
  EXPECT_EQ(Sent("D"), "D");
  // The counter stays silent: the request is made again after 5 s, not before.
  clock.AdvanceMs(4999);
  Step(itf, {});
  EXPECT_EQ(Sent(), "");
  clock.AdvanceMs(1);
  Step(itf, {});
  EXPECT_EQ(Sent("D"), "D");
  EXPECT_TRUE(port.Awaiting);
}

TEST_F(CounterTest, TextsAndRecords) {
  TBK1856D bk;
  EXPECT_EQ(bk.BiboName(), "BK PRECISION\r1856D");
  EXPECT_EQ(bk.OutputCount, 4);
  EXPECT_EQ(bk.PinCount(), 7);
  EXPECT_EQ(bk.GetInputName(1), "$D");
  EXPECT_TRUE(bk.Comm().Multimeter);
  bk.SetCom(4);
  bk.UpdatePorts();
  ExpectRoundTrip(bk, "bk1856d.rec");
  TVoltcraft_MXG9810A mxg;
  mxg.SetCom(5);
  mxg.UpdatePorts();
  ExpectRoundTrip(mxg, "mxg9810a.rec");
  LanguageIndex = 2;
  EXPECT_EQ(TVoltcraft_MXG9810A().Port(0).Pin(4).Description, "Att\xE9nuateur");
}

}  // namespace
