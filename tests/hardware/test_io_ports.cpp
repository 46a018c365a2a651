// Pins and ports: the median filter, raw scaling, digital masks, the interval and tick timers,
// and the wait that runs board steps inside a driver's transfer.
#include <gtest/gtest.h>

#include <limits>

#include "HwFixture.h"
#include "core/Translator.h"
#include "hardware/Io_ports.h"

namespace {

TPin FilteredPin(int length, std::initializer_list<Value> values) {
  TPin p;
  p.FilterLength = length;
  for (Value v : values) p.SetValue(v);
  return p;
}

TPin RangePin(Value v) {
  TPin p;
  p.Min = 0;
  p.Max = 5.0L;
  p.RawMin = 0;
  p.RawMax = 255;
  p.SetValue(v);
  return p;
}

}  // namespace

TEST(IoPorts, PinValueEdgeCases) {
  // The median of the last FilterLength values, newest first; an even count takes the upper
  // middle; lengths 1 and 2 behave like no filter.
  struct Median {
    int length;
    std::initializer_list<Value> values;
    Value expected;
  } medians[] = {
      {3, {1, 9, 5}, 5},
      {3, {1, 9, 5, 7}, 7},
      {4, {1, 2, 3, 4}, 3},
      {2, {1, 9}, 9},
      {0, {4, 8}, 8},
  };
  for (const Median& m : medians) EXPECT_EQ(FilteredPin(m.length, m.values).GetValue(), m.expected) << m.length;
  TPin f = FilteredPin(3, {1, 9, 5, 7});
  EXPECT_EQ(std::vector<Value>(f.History.begin(), f.History.end()), (std::vector<Value>{7, 5, 9}));

  // Raw scaling over 0..5 V and 0..255: ties to even, clamped at both ends.
  struct Raw {
    Value value;
    std::uint16_t raw;
  } raws[] = {{2.5L, 128}, {6, 255}, {-1, 0}, {5.0L, 255}, {0, 0}};
  for (const Raw& r : raws) EXPECT_EQ(RangePin(r.value).GetRaw(), r.raw) << static_cast<double>(r.value);
  // Not a number gives the device the raw value it got last (before any, the low end).
  TPin held = RangePin(std::numeric_limits<Value>::quiet_NaN());
  EXPECT_EQ(held.GetRaw(), 0);
  held.SetValue(2.5L);
  EXPECT_EQ(held.GetRaw(), 128);
  held.SetValue(std::numeric_limits<Value>::quiet_NaN());
  EXPECT_EQ(held.GetRaw(), 128);
  TPin raw = RangePin(0);
  raw.SetRaw(51);
  EXPECT_EQ(raw.Val, 1.0L);
  // A range of no width (a damaged record) gives the low raw end, not an undefined conversion.
  TPin flat;
  flat.RawMin = flat.RawMax = 7;
  EXPECT_EQ(flat.GetRaw(), 7);

  // Digital: exactly 2.5 is low.
  EXPECT_FALSE(RangePin(2.5L).GetDigital());
  EXPECT_TRUE(RangePin(2.6L).GetDigital());
}

TEST(IoPorts, PortMasksAndGuards) {
  ScopedFakeClock clock;
  TIOPort port;
  for (int i = 0; i < 20; ++i) port.AddPin("d", "p", 0, 5.0L, false);
  EXPECT_EQ(port.Pin(0).Direction, 0) << "a new pin is a hardware input until the port says otherwise";
  clock.Set(777);
  port.SetPinsFromWord(5);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(port.Pin(i).Val, (i == 0 || i == 2) ? 5.0L : 0.0L) << i;
    EXPECT_EQ(port.Pin(i).TimeStamp, 777);
  }
  port.Pin(3).SetValue(2.5L);  // exactly the threshold: low
  port.Pin(4).SetValue(2.6L);
  port.Pin(17).SetValue(5);
  EXPECT_EQ(port.PinsToWord(), 0x15);
  EXPECT_EQ(port.PinsToLong(), 0x20015u);

  // The input-side queries answer nothing outside the pins; the output side refuses.
  EXPECT_EQ(port.GetInputValue(20), 0);
  EXPECT_EQ(port.GetInputText(-1), "");
  port.SetInputUsed(20, true);
  EXPECT_THROW(port.SetOutputValue(20, 1), std::out_of_range);

  // Unused hardware inputs are cleared at run start.
  port.SetInputPort(false);
  port.Pin(0).Direction = 0;
  port.Pin(0).SetValue(3);
  port.Pin(1).Used = true;
  EXPECT_EQ(port.CountUsedPins(), 1);
  EXPECT_EQ(port.Pin(0).Val, 0);
  EXPECT_EQ(port.Pin(2).Val, 5.0L) << "outputs keep their value";
}

TEST(IoPorts, IntervalAndTicksOnTheFakeClock) {
  ScopedFakeClock clock;
  TIOPort port;
  clock.Set(1000000);
  EXPECT_TRUE(port.IntervalElapsed(0)) << "any time passed since 0";
  EXPECT_FALSE(port.IntervalElapsed(0)) << "no time passed";
  clock.AdvanceMs(50);
  EXPECT_FALSE(port.IntervalElapsed(50)) << "strictly more than the period";
  clock.Advance(1);
  EXPECT_TRUE(port.IntervalElapsed(50));
  clock.Set(10);  // the counter went backwards: a new interval starts
  EXPECT_FALSE(port.IntervalElapsed(0));

  // The millisecond tick wraps at 2^32; periods measured on it stay right across the wrap.
  clock.Set((std::int64_t{1} << 32) * 1000 - 10 * 1000);
  const std::uint32_t start = TickCount();
  EXPECT_EQ(start, 0xFFFFFFF6u);
  clock.AdvanceMs(25);
  EXPECT_EQ(TickCount(), 15u);
  EXPECT_EQ(TicksSince(start), 25u);
}

TEST(IoPorts, WaitSleepsUnlessFastMode) {
  for (bool fast : {false, true}) {
    FastModeScope mode(fast);
    ScopedFakeClock clock;
    FakeRunPlatform ui(clock);
    TIOPort port;
    port.PortRunning = true;
    if (fast) {
      // Without sleeps, only reading the clock moves time on.
      ScopedTickingClock ticking;
      port.Wait(5);
    } else {
      port.Wait(5);
      EXPECT_GE(clock.Counter(), 5000);
    }
    EXPECT_EQ(ui.Sleeps > 0, !fast) << fast;
    EXPECT_FALSE(port.Waiting);
  }
  // A port that is not running does not wait.
  ScopedFakeClock clock;
  FakeRunPlatform ui(clock);
  FastModeScope slow(false);
  TIOPort stopped;
  stopped.Wait(1000);
  EXPECT_EQ(ui.Sleeps, 0);
}

TEST(IoPorts, PortKindsNameThemselvesInTheLanguage) {
  const std::uint8_t old = LanguageIndex;
  LanguageIndex = 0;
  TDOutPort out;
  TDInPort in;
  EXPECT_EQ(out.Name, "Digitalausg\xE4nge");
  LanguageIndex = 2;
  EXPECT_EQ(TAInPort().Name, "Entr\xE9" "es analogiques");
  LanguageIndex = old;
  ASSERT_EQ(out.PinCount(), 8);
  EXPECT_EQ(out.Pin(7).Name, "DO7");
  EXPECT_EQ(out.Pin(7).Description, "Bit 7");
  EXPECT_EQ(out.Pin(0).Direction, 1);
  EXPECT_EQ(in.Pin(0).Direction, 0);
  EXPECT_TRUE(in.InputPort);
  EXPECT_EQ(out.ClassNames(), (std::vector<std::string>{"TDOutPort", "TIOPort"}));
}
