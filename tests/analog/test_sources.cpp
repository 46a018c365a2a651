#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "Rig.h"
#include "components/analog/Sources.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "platform/Clock.h"

namespace {

TEST(Supply, CarriesHighForTheRun) {
  auto v = Make("TBTVcc");
  EXPECT_EQ(v->Prefix, "");
  v->SimStart();
  v->Calculate();
  EXPECT_EQ(v->Output(0).Val, 5);
  v->Output(0).Inverted = true;
  v->SimStart();
  EXPECT_EQ(v->Output(0).Val, 0);
  EXPECT_EQ(v->BiboName(), "Vcc (+5V)");
}

TEST(RampGenerator, RunsFromTheFallingEdgeOfRun) {
  ScopedFakeClock clock;
  auto g = Make("TBTRampenGenerator");
  EXPECT_EQ(g->Input(4).Name(), "|RUN");
  EXPECT_EQ(g->Output(2).Name(), "Y");
  Rig rig;
  rig.SetAll(*g, {0, 10, 2, -1, 5});  // Y1 0, Y2 10, T 2 s, Y0 -1, RUN high
  g->SimStart();
  g->Calculate();  // RUN was low before the run: a rise, no ramp
  EXPECT_EQ(g->Output(0).Val, 0);
  g->Calculate();
  EXPECT_EQ(g->Output(2).Val, -1);  // at rest Y follows Y0
  rig.Set(*g, 4, 0);                // the falling edge
  clock.AdvanceMs(10);
  g->Calculate();
  EXPECT_EQ(g->Output(0).Val, 5);
  EXPECT_EQ(g->Output(2).Val, -1);  // not written in the step of the edge
  rig.Set(*g, 1, 99);               // latched: no effect during the ramp
  clock.AdvanceMs(1000);
  g->Calculate();
  EXPECT_NEAR(static_cast<double>(g->Output(2).Val), 5, 1e-9);
  EXPECT_NEAR(static_cast<double>(g->Output(1).Val), 1, 1e-9);
  clock.AdvanceMs(1001);
  g->Calculate();  // past the end
  EXPECT_EQ(g->Output(0).Val, 0);
  EXPECT_EQ(g->Output(1).Val, 2);
  EXPECT_NEAR(static_cast<double>(g->Output(2).Val), 5, 1e-9);  // keeps its last value this step
  g->Calculate();
  EXPECT_EQ(g->Output(2).Val, -1);

  // An open RUN reads high and never starts a ramp; a RUN low from the start neither.
  auto open = Make("TBTRampenGenerator");
  open->SimStart();
  for (int i = 0; i < 3; ++i, clock.AdvanceMs(100)) open->Calculate();
  EXPECT_EQ(open->Output(0).Val, 0);
  auto low = Make("TBTRampenGenerator");
  Rig r2;
  r2.SetAll(*low, {0, 10, 2, 0, 0});
  low->SimStart();
  for (int i = 0; i < 3; ++i, clock.AdvanceMs(100)) low->Calculate();
  EXPECT_EQ(low->Output(0).Val, 0);
  // A rise of RUN during a ramp aborts it.
  rig.Set(*g, 4, 5);
  g->Calculate();
  rig.Set(*g, 4, 0);
  g->Calculate();
  EXPECT_EQ(g->Output(0).Val, 5);
  rig.Set(*g, 4, 5);
  g->Calculate();
  EXPECT_EQ(g->Output(0).Val, 0);
}

// The times of the edges in ms, stepping every ms.
std::vector<int> Edges(TIOBauteil& p, FakeClock& clock, int ms) {
  std::vector<int> edges;
  bool last = false;
  p.SimStart();
  for (int t = 1; t <= ms; ++t) {
    clock.AdvanceMs(1);
    p.Calculate();
    bool now = p.Output(0).Val >= 2.5L;
    if (now != last) edges.push_back(t);
    last = now;
  }
  return edges;
}

TEST(PulseGenerator, LowThenHighPhases) {
  ScopedFakeClock clock;
  auto p = Make("TBTPulse");
  Rig rig;
  rig.SetAll(*p, {0.2L, 0.3L});
  // Low for 0.3 s, high for 0.2 s: each edge within one step after its time.
  std::vector<int> e = Edges(*p, clock, 1050);
  ASSERT_EQ(e.size(), 4u);
  const int want[] = {300, 500, 800, 1000};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(e[static_cast<std::size_t>(i)], want[i], 1) << i;
  // A negative low time counts as 0: high after the first step with time passed.
  rig.SetAll(*p, {0.01L, -1});
  e = Edges(*p, clock, 25);
  ASSERT_GE(e.size(), 3u);
  EXPECT_EQ(e[0], 1);
  EXPECT_NEAR(e[1], 11, 1);
  EXPECT_EQ(e[2], e[1] + 1);
  // With both times 0 the output changes on every step.
  rig.SetAll(*p, {0, 0});
  e = Edges(*p, clock, 6);
  EXPECT_EQ(e.size(), 6u);
}

TEST(SignalGenerator, WaveFormsAtGivenPhases) {
  ScopedFakeClock clock;
  auto g = Make("TBTFktGenerator");
  EXPECT_EQ(g->Output(4).Name(), "SIN");
  Rig rig;
  struct Row {
    double f, ms;
    Value a, sin, rec, tri, rup, dwn;
  };
  // f = 1 Hz unless said; phase = elapsed / period.
  const Row rows[] = {
      {1, 250, 1, 1, 1, 0, -0.5L, 0.5L},        // phase 0.25
      {1, 400, 2, 2 * std::sin(0.8 * M_PI), 2, 1.2L, -0.4L, 0.4L},
      {1, 750, 1, -1, -1, 0, 0.5L, -0.5L},      // phase 0.75
      {1, 100, 1, std::sin(0.2 * M_PI), 1, -0.6L, -0.8L, 0.8L},
      {0, 250000, 1, 1, 1, 0, -0.5L, 0.5L},     // f = 0 runs at 0.001 Hz
      {2, 125, 1, 1, 1, 0, -0.5L, 0.5L},
  };
  for (const Row& r : rows) {
    rig.SetAll(*g, {r.f, r.a});
    g->SimStart();
    clock.AdvanceMs(r.ms);
    g->Calculate();
    const Value want[5] = {r.dwn, r.rup, r.tri, r.rec, r.sin};
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(static_cast<double>(g->Output(i).Val), static_cast<double>(want[i]), 1e-9)
          << "f " << r.f << " at " << r.ms << " ms, " << g->Output(i).Name();
  }
  // The phase wraps after a period: 1.25 s at 1 Hz is phase 0.25 again.
  rig.SetAll(*g, {1, 1});
  g->SimStart();
  clock.AdvanceMs(1250);
  g->Calculate();
  EXPECT_NEAR(static_cast<double>(g->Output(4).Val), 1, 1e-9);
  std::uint8_t keep = LanguageIndex;
  LanguageIndex = 2;
  EXPECT_EQ(Make("TBTFktGenerator")->Prefix, "GS");
  LanguageIndex = keep;
}

TEST(RandomSource, DigitalAndAnalogValues) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  auto r = Make<TBTRandom>("TBTRandom");
  EXPECT_EQ(r->Output(0).Name(), "A");
  auto setMode = [&](int mode, int lo, int hi) {
    dlg.OnShow = [=](ScriptedOptionsDialog& d) {
      d.RowNamed(Translate("Ausgang")).Value = mode;
      d.RowNamed(Translate("Bereich") + " [min]").Value = lo;
      d.RowNamed(Translate("Bereich") + " [max]").Value = hi;
      return mrOK;
    };
    r->Eigenschaften();
  };
  setMode(1, 0, 255);
  ASSERT_EQ(r->OutputCount(), 8);
  EXPECT_EQ(r->Output(0).Name(), "B7");
  EXPECT_EQ(r->Output(7).Name(), "B0");
  EXPECT_EQ(r->GetHinweistext().substr(r->GetHinweistext().size() - 8), "\rdigital");
  setMode(1, 0, 256);
  EXPECT_EQ(r->OutputCount(), 9);
  // A new value on every 5th step; the bits make the number, B0 the least significant.
  setMode(1, 3, 6);
  ASSERT_EQ(r->OutputCount(), 3);
  r->SimStart();
  r->Generator = std::mt19937(7);
  std::set<int> seen;
  for (int step = 1; step <= 500; ++step) {
    for (int j = 0; j < 3; ++j) r->Output(j).Val = 1;  // neither high nor low
    r->Calculate();
    if (step % 5 != 0) {
      EXPECT_EQ(r->Output(0).Val, 1);
      continue;
    }
    int b = 0;
    for (int j = 0; j < 3; ++j) b = b * 2 + (r->Output(j).Val >= 2.5L);
    EXPECT_GE(b, 3);
    EXPECT_LE(b, 6);
    seen.insert(b);
  }
  EXPECT_EQ(seen.size(), 4u);
  // Analog: minimum 10, maximum 5 lies between 10 and 15.
  setMode(0, 10, 5);
  ASSERT_EQ(r->OutputCount(), 1);
  EXPECT_EQ(r->Output(0).Name(), "A");
  r->SimStart();
  Value lo = 100, hi = -100;
  for (int step = 1; step <= 1000; ++step) {
    r->Calculate();
    if (step % 5) continue;
    lo = std::min(lo, static_cast<Value>(r->Output(0).Val));
    hi = std::max(hi, static_cast<Value>(r->Output(0).Val));
  }
  EXPECT_GE(lo, 10);
  EXPECT_LT(hi, 15);
  EXPECT_GT(hi - lo, 2);
  // The record keeps mode and range; pins that do not fit the mode are refused.
  setMode(1, -4, 100);
  ByteBuffer rec = Record(*r);
  auto back = Make<TBTRandom>("TBTRandom");
  TReader rd(rec, 44);
  back->readFromStream(rd, 44);
  EXPECT_TRUE(back->Digital);
  EXPECT_EQ(back->Minimum, -4);
  EXPECT_EQ(back->OutputCount(), 7);
  EXPECT_EQ(back->Output(6).Name(), "B0");
  EXPECT_EQ(Record(*back), rec);
  ASSERT_EQ(rec[rec.size() - 5], 9);  // the mode Boolean (True), then two small Integers
  rec[rec.size() - 5] = 8;            // analog, with 7 outputs
  auto bad = Make("TBTRandom");
  TReader rb(rec, 44);
  EXPECT_THROW(bad->readFromStream(rb, 44), StreamError);
}

}  // namespace
