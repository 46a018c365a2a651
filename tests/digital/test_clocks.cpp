// Clock generators with a fake clock: tick-counted periods, the grid of the fast clock across
// its reference moves, the period of the adjustable clocks from their input, the phase kept on
// a frequency change, and their dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dialog.h"
#include "Rig.h"
#include "components/digital/Clocks.h"
#include "core/MainFlags.h"
#include "core/RunControl.h"
#include "core/Translator.h"
#include "platform/Clock.h"

namespace {

// Ticks (1-based) at which the output changed, over n ticks, stepping once after each tick.
template <class T>
std::vector<int> ToggleTicks(T& g, int n) {
  std::vector<int> at;
  bool level = High(g, 0);
  for (int t = 1; t <= n; ++t) {
    g.TimerTick();
    g.Calculate();
    if (High(g, 0) != level) at.push_back(t);
    level = High(g, 0);
  }
  return at;
}

std::vector<int> Every(int period, int n) {
  std::vector<int> v;
  for (int t = period; t <= n; t += period) v.push_back(t);
  return v;
}

TEST(SlowClocks, FixedClockTogglesEveryNTicks) {
  auto g = Make<TBTTaktgeber>("TBTTaktgeber");
  EXPECT_TRUE(g->Ticked);
  EXPECT_EQ(g->Output(0).Name(), "");
  g->SimStart();
  EXPECT_EQ(ToggleTicks(*g, 6), Every(1, 6));  // N = 1: a period of 100 ms
  g->N = 5;
  g->SimStart();
  EXPECT_EQ(ToggleTicks(*g, 20), Every(5, 20));
  EXPECT_EQ(g->GetHinweistext().substr(g->GetHinweistext().rfind('\r')), "\rT = 500 ms");
  // Lowered below the ticks already counted: the half period ends at the next tick.
  g->TimerTick();
  g->TimerTick();
  g->TimerTick();
  g->N = 2;
  EXPECT_EQ(ToggleTicks(*g, 1), std::vector<int>{1});
  // The level carries over into the next run.
  bool level = g->Level;
  g->SimStop();
  g->SimStart();
  g->Calculate();
  EXPECT_EQ(High(*g, 0), level);
}

TEST(SlowClocks, AdjustableClockTakesItsPeriodFromTheInput) {
  struct Case {
    Value input;
    int n, period;  // ticks between toggles: N + 1
  } cases[] = {{1.0L, 10, 11}, {0.25L, 2, 3}, {0.35L, 4, 5}, {0.0L, 1, 2}, {-3.0L, 1, 2}, {5000.0L, 10000, 10001}};
  for (const Case& c : cases) {
    auto g = Make<TBTTaktgeber_ES>("TBTTaktgeber_ES");
    EXPECT_EQ(g->Input(0).Name(), "f");
    EXPECT_EQ(g->Output(0).Name(), "CLK");
    TBauteilPin src;
    src.Val = c.input;
    g->Input(0).Source = &src;
    g->SimStart();
    g->Calculate();
    EXPECT_EQ(g->N, c.n) << static_cast<double>(c.input);
    if (c.period < 100) {
      EXPECT_EQ(ToggleTicks(*g, 3 * c.period), Every(c.period, 3 * c.period)) << static_cast<double>(c.input);
    }
  }
}

// Toggle times (fake clock counts) of a fast clock stepped every `step` counts.
template <class T>
std::vector<std::int64_t> ToggleTimes(T& g, FakeClock& clock, std::int64_t step, std::int64_t until) {
  std::vector<std::int64_t> at;
  bool level = High(g, 0);
  while (clock.Counter() < until) {
    clock.Advance(step);
    g.Calculate();
    if (High(g, 0) != level) at.push_back(clock.Counter());
    level = High(g, 0);
  }
  return at;
}

TEST(FastClock, TogglesStayOnTheGridAcrossTheReferenceMoves) {
  ScopedFakeClock clock(1000000);
  auto g = Make<TBTHiTakt>("TBTHiTakt");
  g->Frequency = 1;
  clock.Set(123);
  g->SimStart();
  EXPECT_FALSE(High(*g, 0));
  auto at = ToggleTimes(*g, clock, 1000, 123 + 2100LL * 500000);
  ASSERT_GE(at.size(), 2100u);
  // Toggle i at 0.5 s x i after the start, through the 999th, 1000th and 1999th: no half period
  // doubled or lost where the reference moves.
  for (std::size_t i = 0; i < 2100; ++i) {
    std::int64_t due = 123 + static_cast<std::int64_t>(i + 1) * 500000;
    ASSERT_EQ(at[i], due) << "toggle " << i + 1;  // the steps fall on the grid
  }
}

TEST(FastClock, OddHalfPeriodsKeepTheirGrid) {
  ScopedFakeClock clock(10000);
  auto g = Make<TBTHiTakt>("TBTHiTakt");
  g->Frequency = 7;  // a half period of 714.29 counts
  g->SimStart();
  auto at = ToggleTimes(*g, clock, 1, 1002 * 715);
  ASSERT_GE(at.size(), 1001u);
  for (std::size_t i : {0u, 997u, 998u, 999u, 1000u}) {
    long double due = static_cast<long double>(i + 1) * 10000.0L / 14.0L;
    EXPECT_NEAR(static_cast<double>(at[i]), static_cast<double>(due), 1.5) << "toggle " << i + 1;
  }
}

TEST(FastClock, SlowStepsToggleInEveryStep) {
  ScopedFakeClock clock(1000000);
  auto g = Make<TBTHiTakt>("TBTHiTakt");  // 1000 Hz
  g->SimStart();
  auto at = ToggleTimes(*g, clock, 2000, 20000);  // 500 steps a second
  EXPECT_EQ(at.size(), 10u);
  EXPECT_EQ(g->GetHinweistext().substr(g->GetHinweistext().rfind('\r')), "\rf = 1000 Hz");
}

struct Vco : ::testing::Test {
  ScopedFakeClock clock{1000000};
  std::unique_ptr<TBTVCO> v = Make<TBTVCO>("TBTVCO");
  TBauteilPin src;
  Vco() { v->Input(0).Source = &src; }
};

TEST_F(Vco, FrequencyChangeKeepsThePhase) {
  src.Val = 10.0L;
  v->SimStart();
  auto at = ToggleTimes(*v, clock, 1000, 120000);
  EXPECT_EQ(at, (std::vector<std::int64_t>{50000, 100000}));
  // At 120 ms, 20 ms into a half period of 50 ms, the rate doubles: the new half period of
  // 25 ms counts from the last toggle, not from now.
  src.Val = 20.0L;
  at = ToggleTimes(*v, clock, 1000, 200000);
  EXPECT_EQ(at, (std::vector<std::int64_t>{125000, 150000, 175000, 200000}));
}

TEST_F(Vco, InputRangeAndStop) {
  EXPECT_EQ(v->Output(0).Name(), "CLK");
  src.Val = 2000.0L;  // 1000 Hz at most
  v->SimStart();
  auto at = ToggleTimes(*v, clock, 100, 3000);
  EXPECT_EQ(at, (std::vector<std::int64_t>{500, 1000, 1500, 2000, 2500, 3000}));
  // 0 or below: the output stands still.
  for (Value x : {0.0L, -1.0L}) {
    src.Val = x;
    bool level = High(*v, 0);
    at = ToggleTimes(*v, clock, 100000, clock.Counter() + 3000000);
    EXPECT_TRUE(at.empty());
    EXPECT_EQ(High(*v, 0), level);
  }
  // The frequency carries over into the next run; the wave starts low.
  src.Val = 4.0L;
  v->Calculate();
  v->SimStart();
  EXPECT_FALSE(High(*v, 0));
  EXPECT_EQ(v->CurrentFrequency, 4.0L);
  at = ToggleTimes(*v, clock, 1000, clock.Counter() + 250000);
  EXPECT_EQ(at.size(), 2u);
}

struct ClockDialogs : ::testing::Test {
  ClockDialogs() { InitTranslator(); }
  ~ClockDialogs() override {
    Running = false;
    LanguageIndex = 0;
  }
  ScopedScriptedOptionsDialog dlg;
};

TEST_F(ClockDialogs, OneSpinRowThenTheOptionsAtDesignTime) {
  struct Case {
    const char* cls;
    const char* row;
    int max, help;
  } cases[] = {{"TBTTaktgeber", "Intervall [x100ms]", 9999, 18270}, {"TBTHiTakt", "Frequenz [Hz]", 1000, 18275}};
  for (const Case& c : cases) {
    auto g = Make(c.cls);
    EXPECT_TRUE(g->HasOptions);
    dlg.OnShow = [](ScriptedOptionsDialog& d) {
      d.RowAt(0).SetIntValue(7);
      return int{mrOK};
    };
    EXPECT_EQ(g->Eigenschaften(), mrOK);
    EXPECT_EQ(dlg.Last().Caption, g->GetLabel());
    EXPECT_EQ(dlg.Last().HelpContext, c.help);
    EXPECT_EQ(Kinds(dlg), (std::vector<std::string>{"spin", "caption", "edit", "check"}));
    EXPECT_EQ(dlg.Last().Rows[0]->Name(), c.row);
    EXPECT_EQ(dlg.Last().Rows[0]->Width, 64);
    EXPECT_EQ(dlg.Last().Rows[0]->Maximum, c.max);
    EXPECT_EQ(dlg.Last().Rows[0]->Minimum, 1);
    EXPECT_EQ(dlg.Last().Rows[1]->Name(), "Optionen");
    EXPECT_EQ(dlg.Last().Rows[3]->Name(), "Zur Laufzeit einstellbar");
    EXPECT_TRUE(g->GetHinweistext().find(c.help == 18270 ? "T = 700 ms" : "f = 7 Hz") != std::string::npos);
    // During a run: the first row only.
    Running = true;
    g->Eigenschaften();
    EXPECT_EQ(Kinds(dlg), (std::vector<std::string>{"spin"}));
    Running = false;
  }
  EXPECT_FALSE(Make("TBTVCO")->HasOptions);
  EXPECT_FALSE(Make("TBTTaktgeber_ES")->HasOptions);
  LanguageIndex = 1;
  auto g = Make("TBTTaktgeber");
  g->Eigenschaften();
  EXPECT_EQ(dlg.Last().Rows[0]->Name(), "Interval [x100ms]");
  EXPECT_EQ(g->BiboName(), "Pulse generator\r0.1s...1000s");
}

}  // namespace
