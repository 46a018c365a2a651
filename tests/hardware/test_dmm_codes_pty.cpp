// The digit-code, segment and packed-decimal decoders reading a simulated meter over a
// pseudo-terminal, one family each: window collection, a polled meter, the poll reader of the
// block-streaming meters, the terminator readers and the two-display meter. Timers are manual
// and the clock fake, so nothing waits.
#include <gtest/gtest.h>

#include <cmath>

#include "SerialFixture.h"
#include "hardware/MeterTelegrams.h"
#include "hardware/dmm/Io_dmm.h"
#include "hardware/dmm/Mm_codes.h"
#include "platform/Clock.h"
#include "platform/Locale.h"

namespace sim = metersim;

namespace {

class MeterCodesPty : public SerialTest {
 protected:
  ScopedManualMMTimers manual_;
  ScopedFakeClock clock_;

  // A decoder of type `type` reading COM 1, where the returned peer plays the meter.
  TPtyPeer& Open(TSerialMultimeter& m) {
    TPtyPeer& p = Peer(1);
    m.SetPort(1);
    return p;
  }
  // One telegram through the window: the receive event reads the first chunk, the window's end
  // the rest, then the parser.
  static void Window(TSerialMultimeter& m, TPtyPeer& p, const std::string& telegram) {
    p.Send(telegram);
    m.RxChar(static_cast<int>(telegram.size()));
    ASSERT_TRUE(m.TelegramTimer.Fire());
  }
  void Ticks(TSerialMultimeter& m, int n, int ms) {
    for (int i = 0; i < n; ++i) {
      clock_.AdvanceMs(ms);
      m.Tick();
    }
  }
};

}  // namespace

TEST_F(MeterCodesPty, VC850ThroughTheInterface) {
  TDMMInterface dmm;
  dmm.SetModel(dmm.ModelOfDevice("VC 850"));
  dmm.Name = "VC 850";
  dmm.SetCom(1);
  TPtyPeer& p = Peer(1);
  dmm.SimStart();
  TSerialMultimeter& m = dmm.Meter();
  ASSERT_NE(m.SerialPort->Port(), 0);
  TDMMInPort& port = dmm.MeterPort();
  EXPECT_EQ(port.GetInputValue(2), 5.0);  // not online before the first telegram

  Window(m, p, sim::VC850(0x2B, "0123", 1, 0x01, 0, 0x40, 0));
  EXPECT_NEAR(port.GetInputValue(0), 0.000123, 1e-15);
  EXPECT_EQ(m.DisplayText(), " 0.123 mV");
  EXPECT_EQ(port.GetInputValue(1), 0.0);
  EXPECT_EQ(port.GetInputValue(2), 0.0);

  Window(m, p, sim::VC850(0x2B, "?123", 1, 0x01, 0, 0x40, 0));
  EXPECT_EQ(m.DisplayText(), " O.L mV");
  EXPECT_EQ(port.GetInputValue(0), 0.0);
  EXPECT_EQ(port.GetInputValue(1), 5.0);
  EXPECT_EQ(port.GetInputValue(2), 5.0);  // "O.L" shows on the error pin too

  Window(m, p, sim::VC850(0x2D, "1234", 0, 0x01, 0, 0x00, 0));
  EXPECT_EQ(m.DisplayText(), "-1234  V");
  EXPECT_EQ(port.GetInputValue(0), -1234.0);
  EXPECT_EQ(port.GetInputValue(2), 0.0);
  dmm.SimStop();
  EXPECT_EQ(m.SerialPort->Port(), 0);
}

TEST_F(MeterCodesPty, WindowMetersParseTheirTelegrams) {
  struct Row {
    int type;
    std::string telegram;
    std::string display;
    double value;
  };
  const Row rows[] = {
      {29, sim::UT70B('1', "1234", '3', 0), " 1.234 kOhm", 1234.0},
      {27, sim::UT803(9, "1234", '1', 0), " 1.234 V", 1.234},
      {32, sim::UT803(0, "1234", '=', 0x04), "-123.4 uA", -123.4e-6},
      {21, sim::VC9x0("12345", 5, 1, 0), " 12345. V", 12345.0},
      {14, sim::Segments("1.234", {102, 85, 5}), "AC  1.234 mV", 0.001234},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    auto m = CreateMeterDecoder(r.type);
    TPtyPeer& p = Open(*m);
    Window(*m, p, r.telegram);
    EXPECT_EQ(m->DisplayText(), r.display);
    EXPECT_NEAR(m->ChannelValue(1), r.value, std::fabs(r.value) * 1e-12);
    m->SetPort(0);
  }
}

TEST_F(MeterCodesPty, VC870TakesTheSecondOfTwoEqualTelegrams) {
  TVC870 m;
  TPtyPeer& p = Open(m);
  const std::string t = sim::VC870('5', '3', false, "12345", "05000", 0, true);
  Window(m, p, t);
  EXPECT_EQ(m.DisplayText(), "");
  Window(m, p, t);
  EXPECT_EQ(m.DisplayText(), " 12.345 kHz");
  EXPECT_DOUBLE_EQ(m.ChannelValue(1), 12345.0);
  EXPECT_DOUBLE_EQ(m.ChannelValue(2), 5000.0);
  EXPECT_EQ(m.ChannelValue(3), 0.0);
}

TEST_F(MeterCodesPty, UT70DIsAskedAfterEveryTelegramAndSilence) {
  TUT70D m;
  TPtyPeer& p = Open(m);
  EXPECT_EQ(p.Receive(1), "\x89");  // opening the port asks at once
  Window(m, p, sim::UT70D(0xD8, 0x94, 0x04, "12345"));
  EXPECT_EQ(m.DisplayText(), " 1.2345 kHz");
  EXPECT_EQ(p.Receive(1), "\x89");
  Ticks(m, 2, 2000);  // one period with the telegram, one silent: asked again, off line
  EXPECT_EQ(p.Receive(1), "\x89");
  EXPECT_FALSE(m.Online());
}

TEST_F(MeterCodesPty, MS1280AsksWithDAndShowsAnOutOfStepTelegram) {
  TMetexMS1280 m;
  TPtyPeer& p = Open(m);
  EXPECT_EQ(p.Receive(1), "D");
  const std::string t = sim::MS1280(0x01, 0x04, 0x12, 0x34, 0x02, 0x05, 0x00);
  p.Send(t);
  m.RxChar(9);
  EXPECT_EQ(p.SlaveQueued(), 9);  // the receive event only opens the window
  ASSERT_TRUE(m.TelegramTimer.Fire());
  EXPECT_EQ(m.DisplayText(), "12.34 V");
  EXPECT_DOUBLE_EQ(m.ChannelValue(1), 12.34);
  EXPECT_DOUBLE_EQ(m.ChannelValue(2), 50.0);
  EXPECT_EQ(p.Receive(1), "D");
  EXPECT_TRUE(m.Telegram.empty());

  p.Send(t + "x");
  m.RxChar(10);
  ASSERT_TRUE(m.TelegramTimer.Fire());
  EXPECT_EQ(m.DisplayText(), "----");
  EXPECT_FALSE(m.Online());
  EXPECT_DOUBLE_EQ(m.ChannelValue(1), 12.34);
}

TEST_F(MeterCodesPty, PollMetersReadWholeBlocksAndCountSilence) {
  TBenningMM10 m;
  TPtyPeer& p = Open(m);
  EXPECT_EQ(m.SerialPort->OnRxChar, nullptr);
  const FixedLocale dot(".", ",", "%H:%M:%S", "%d.%m.%Y");
  ScopedLocale point(dot);
  const std::string block = sim::Benning(2, "1234", '3', 0);
  p.Send(block + block.substr(0, 5));
  Ticks(m, 1, 300);
  EXPECT_EQ(m.DisplayText(), "12.340 KOhm");
  EXPECT_EQ(m.ChannelValue(1), 12340.0);
  EXPECT_EQ(m.Telegram.size(), 5u);  // part of a block waits
  EXPECT_TRUE(m.Online());
  Ticks(m, 19, 300);  // the tick above found a block; nineteen silent ones keep it on line
  EXPECT_TRUE(m.Online());
  Ticks(m, 1, 300);
  EXPECT_FALSE(m.Online());
  EXPECT_EQ(m.ChannelValue(1), 0.0);
}

TEST_F(MeterCodesPty, DPMDropsABrokenBlockAndReadsTheNext) {
  TDPM8xx m;
  TPtyPeer& p = Open(m);
  std::string broken = sim::DPM('6', "0012", '?', 0);
  broken[9] = 'x';
  p.Send(broken);
  Ticks(m, 1, 300);
  EXPECT_TRUE(m.Telegram.empty());
  EXPECT_EQ(m.ChannelValue(1), 0.0);
  p.Send(sim::DPM('6', "0012", '?', 0));
  Ticks(m, 1, 300);
  EXPECT_EQ(m.ChannelValue(1), 1200000.0);
  EXPECT_EQ(m.DisplayText(), " 0012 A");
}

TEST_F(MeterCodesPty, VA18BFindsTheBlockStart) {
  TVA18B m;
  TPtyPeer& p = Open(m);
  const std::string t = sim::Segments("1.2.34", {102}, 0xE0);
  p.Send("\x55\xF0" + t.substr(0, 13));
  Ticks(m, 1, 300);
  EXPECT_EQ(m.Telegram.size(), 13u);
  p.Send(t.substr(13));
  Ticks(m, 1, 300);
  EXPECT_DOUBLE_EQ(m.ChannelValue(1), 1.234);
}

TEST_F(MeterCodesPty, TerminatorMetersDecodeOnArrival) {
  TDT_4000ZC dt;
  TPtyPeer& p = Open(dt);
  p.Send(sim::Segments("0100", {}, 0xE6).substr(0, 7));
  dt.RxChar(7);
  EXPECT_FALSE(dt.Online());
  p.Send(sim::Segments("0100", {}, 0xE6).substr(7));
  dt.RxChar(7);
  EXPECT_TRUE(dt.Online());
  EXPECT_EQ(dt.ChannelValue(1), 100.0);
  dt.SetPort(0);

  THC608 hc;
  EXPECT_FALSE(hc.WatchdogTimer.Enabled);
  TPtyPeer& q = Peer(2);
  hc.SetPort(2);
  const std::string f = sim::HC608Frame("-0.0042", {111, 119});
  q.Send(f.substr(0, 12));
  hc.RxChar(12);
  EXPECT_EQ(hc.DisplayText(), "");
  q.Send(f.substr(12));
  hc.RxChar(static_cast<int>(f.size() - 12));
  EXPECT_EQ(hc.DisplayText(), "") << "the first telegram only stores its point";
  q.Send(f);
  hc.RxChar(static_cast<int>(f.size()));
  EXPECT_EQ(hc.DisplayText(), "-0.0042 mA");
  EXPECT_NEAR(hc.ChannelValue(1), -0.0000042, 1e-18);
}
