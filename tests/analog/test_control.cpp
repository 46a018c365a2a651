// The control elements on a fake clock: filter, controllers, transfer elements, integrator,
// differentiator and mean value; their stored intervals, records, dialogs and retained values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "Rig.h"
#include "components/analog/Controllers.h"
#include "components/analog/Filter.h"
#include "components/analog/IntegDiff.h"
#include "components/analog/MeanValue.h"
#include "components/analog/Sampling.h"
#include "components/analog/TransferElements.h"
#include "core/MainFlags.h"
#include "core/RunControl.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "digital/Net.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Enc(double v) {
  std::uint8_t b[6];
  EncodeReal48(v, b);
  return Bytes(b, b + 6);
}

double D(Value v) { return static_cast<double>(v); }

// ---- what each class is ----

TEST(ControlClasses, PinsPrefixLibraryNamesAndHelp) {
  struct Row {
    const char* cls;
    std::vector<std::string> inputs;
    const char* output;
    const char* prefix;
    int help;
    const char* names[3];
  };
  const Row rows[] = {
      {"TBT_P_Regler", {"X+", "X-", "KP"}, "Y", "P-", 18844, {"P-Regler", "P controller", "Contr\xF4leur-P"}},
      {"TBT_PI_Regler", {"X+", "X-", "KP", "KI", "/RST"}, "Y", "PI-", 18847,
       {"PI-Regler", "PI controller", "Contr\xF4leur-PI"}},
      {"TBT_PD_Regler", {"X+", "X-", "KP", "KD"}, "Y", "PD-", 18850, {"PD-Regler", "PD controller", "Contr\xF4leur-PD"}},
      {"TBT_PID_Regler", {"X+", "X-", "KP", "KI", "KD", "/RST"}, "Y", "PID-", 18853,
       {"PID-Regler", "PID controller", "Contr\xF4leur-PID"}},
      {"TBTPT1", {"X", "P", "1/T1", "/RST"}, "Y", "PT1-", 18838, {"PT1", "PT1", "PT1"}},
      {"TBTPT2", {"X", "P", "1/T", "D", "/RST"}, "Y", "PT2-", 18841, {"PT2", "PT2", "PT2"}},
      {"TBTDT1", {"X", "KD", "T1"}, "Y", "DT1-", 18842, {"DT1", "DT1", "DT1"}},
      {"TBTIntegrierer", {"E", "/RST"}, "A", "INT", 18485, {"Integrierer", "Integral", "Int\xE9grale"}},
      {"TBTDifferenzierer", {"X", "/RST"}, "Y", "DIF", 18490, {"Differenzierer", "Differential", "Diff\xE9rentiel"}},
      {"TBTMittelwert", {"E"}, "A", "MW", 18435, {"Mittelwert", "Mean value", "Valeur moyenne"}},
  };
  for (const Row& r : rows) {
    auto b = Make(r.cls);
    ASSERT_TRUE(b) << r.cls;
    ASSERT_EQ(b->InputCount(), static_cast<int>(r.inputs.size())) << r.cls;
    for (int i = 0; i < b->InputCount(); ++i) EXPECT_EQ(b->Input(i).Name(), r.inputs[static_cast<std::size_t>(i)]) << r.cls;
    ASSERT_EQ(b->OutputCount(), 1);
    EXPECT_EQ(b->Output(0).Name(), r.output) << r.cls;
    EXPECT_EQ(b->Prefix, r.prefix) << r.cls;
    EXPECT_EQ(b->HelpContext, r.help) << r.cls;
    EXPECT_FALSE(b->Ticked != (std::string(r.cls) == "TBTMittelwert")) << r.cls;
    for (int l = 0; l < 3; ++l) {
      LanguageIndex = static_cast<std::uint8_t>(l);
      EXPECT_EQ(b->BiboName(), r.names[l]) << r.cls << " language " << l;
    }
    LanguageIndex = 0;
    // Read back from its own record, the pins keep their names.
    auto c = Make(r.cls);
    ByteBuffer rec = Record(*b);
    TReader rd(rec, 44);
    c->readFromStream(rd, 44);
    for (int i = 0; i < c->InputCount(); ++i) EXPECT_EQ(c->Input(i).Name(), r.inputs[static_cast<std::size_t>(i)]);
  }
  // The mean value's prefix follows the language it was made in.
  LanguageIndex = 2;
  EXPECT_EQ(Make("TBTMittelwert")->Prefix, "VM");
  LanguageIndex = 0;
}

// ---- stored intervals ----

TEST(ControlIntervals, BothListsEncodeByteExactAndDecodeBack) {
  const Bytes interval[analog::kIntervalCount] = {
      {0x81, 0, 0, 0, 0, 0x80},          {0x77, 0x8D, 0x97, 0x6E, 0x12, 0x03}, {0x78, 0x8D, 0x97, 0x6E, 0x12, 0x03},
      {0x79, 0x71, 0x3D, 0x0A, 0xD7, 0x23}, {0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}, {0x7B, 0x71, 0x3D, 0x0A, 0xD7, 0x23},
      {0x7C, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}, {0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C},
      {0x80, 0, 0, 0, 0, 0},             {0x81, 0, 0, 0, 0, 0},                {0x82, 0, 0, 0, 0, 0},
      {0x83, 0, 0, 0, 0, 0x20},          {0x84, 0, 0, 0, 0, 0x20},             {0x85, 0, 0, 0, 0, 0x70},
      {0x86, 0, 0, 0, 0, 0x70},          {0x87, 0, 0, 0, 0, 0x70},             {0x89, 0, 0, 0, 0, 0x16},
      {0x8A, 0, 0, 0, 0, 0x16},          {0x8B, 0, 0, 0, 0, 0x16},             {0x8B, 0, 0, 0, 0, 0x61}};
  for (int i = 0; i < analog::kIntervalCount; ++i) {
    double t = analog::kIntervalSeconds[i];
    EXPECT_EQ(Enc(t), interval[i]) << analog::kIntervalItems[i];
    EXPECT_NEAR(DecodeReal48(interval[i].data()), t, std::fabs(t) * 1e-11) << analog::kIntervalItems[i];
    // What the dialog sets is what a record carries, next to the index.
    analog::TSampling s;
    s.Choose(i);
    ByteBuffer buf;
    TWriter w(buf);
    s.Write(w);
    Bytes expect = interval[i];
    expect.push_back(static_cast<std::uint8_t>(i));
    expect.push_back(0);
    EXPECT_EQ(Bytes(buf.begin(), buf.end()), expect);
  }
  // The mean value's list, with its ticks per sample of the 50 ms tick.
  const Bytes mean[analog::kMeanRateCount] = {
      {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}, {0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}, {0x80, 0, 0, 0, 0, 0},
      {0x81, 0, 0, 0, 0, 0},             {0x82, 0, 0, 0, 0, 0},             {0x83, 0, 0, 0, 0, 0x20},
      {0x84, 0, 0, 0, 0, 0x20},          {0x85, 0, 0, 0, 0, 0x70},          {0x86, 0, 0, 0, 0, 0x70},
      {0x87, 0, 0, 0, 0, 0x70},          {0x89, 0, 0, 0, 0, 0x16},          {0x8A, 0, 0, 0, 0, 0x16},
      {0x8B, 0, 0, 0, 0, 0x16},          {0x8B, 0, 0, 0, 0, 0x61}};
  const int ticks[analog::kMeanRateCount] = {2, 4, 10, 20, 40, 100, 200, 600, 1200, 2400, 6000, 12000, 24000, 36000};
  for (int i = 0; i < analog::kMeanRateCount; ++i) {
    double t = analog::kMeanRateSeconds[i];
    EXPECT_EQ(Enc(t), mean[i]) << analog::kMeanRateItems[i];
    TBTMittelwert m;
    m.SetInterval(DecodeReal48(mean[i].data()));
    EXPECT_EQ(m.TicksPerSample(), ticks[i]) << analog::kMeanRateItems[i];
  }
}

// ---- filter ----

TEST(ControlFilter, OffPassesOnLagsAndStaysBounded) {
  ScopedFakeClock clock;
  TFilter f;
  f.Cells[4] = 7;
  for (Value x : {1.25L, -3e300L, 0.1L}) EXPECT_EQ(f.Calc(x), x);
  EXPECT_EQ(f.Cells[4], 7);
  EXPECT_EQ(f.Reference, 0);

  // On at 10 Hz with a constant input: four equal lags, each with 1 / Omega; after 1 s (over
  // 6 time constants of each stage) all cells are close to the input.
  f.Enabled = true;
  f.Reset();
  EXPECT_EQ(f.Cells[4], 0);
  Value y = 0;
  for (int i = 0; i < 1000; ++i) {
    clock.AdvanceMs(1);
    y = f.Calc(2);
  }
  EXPECT_NEAR(D(y), 2, 0.01);
  EXPECT_NEAR(D(f.Cells[1]), 2, 1e-6);

  // A long pause overshoots, held at 1e20; later steps pull the cells back.
  clock.AdvanceMs(1e7);
  Value big = f.Calc(-1e18L);
  EXPECT_LE(std::fabs(D(big)), 1e20);
  EXPECT_EQ(std::fabs(D(f.Cells[1])), 1e20);

  // 0 Hz: k is 0, the output stays where cell 4 is.
  f.Omega = 0;
  f.Reset();
  clock.AdvanceMs(100);
  EXPECT_EQ(f.Calc(5), 0);

  // A stage count from a file beyond the cells clears the cells and nothing else.
  f.StageCount = 100000;
  f.Cells[8] = 3;
  f.Reset();
  EXPECT_EQ(f.Cells[8], 0);
}

// ---- PT1: the response after one time constant at 1 ms and 10 ms steps ----

TEST(ControlPT1, ReachesTheResponseAfterOneTimeConstant) {
  // P = 2, w = 1/s, X steps to 1: Y(1 s) = 2 (1 - 1/e) within 1 %, on every step ("Max") and
  // at an interval equal to the step.
  struct Row {
    double stepMs;
    int index;
  };
  const Value expect = 2 * (1 - std::exp(-1.0L));
  for (const Row& row : {Row{1, 0}, Row{10, 0}, Row{1, 1}, Row{10, 4}}) {
    ScopedFakeClock clock;
    auto pt1 = Make<TBTPT1>("TBTPT1");
    pt1->Sampling.Choose(row.index);
    Rig rig;
    rig.SetAll(*pt1, {1, 2, 1});
    pt1->SimStart();
    const int steps = static_cast<int>(std::lround(1000 / row.stepMs));
    for (int i = 0; i < steps; ++i) {
      clock.AdvanceMs(row.stepMs);
      pt1->Calculate();
    }
    double y = D(pt1->Output(0).Val);
    EXPECT_NEAR(y / D(expect), 1, 0.01) << row.stepMs << " ms, index " << row.index;
    EXPECT_GT(y, 1.2);
  }
}

// ---- PI loop on a PT1 plant ----

struct Loop {
  explicit Loop(Value setPoint) {
    rig.SetAll(*pi, {setPoint, NAN, 4, 4});
    pi->Input(1).Source = &plant->Output(0);
    rig.SetAll(*plant, {NAN, 1, 1});
    plant->Input(0).Source = &pi->Output(0);
    pi->SimStart();
    plant->SimStart();
  }
  void Step() {
    clock.AdvanceMs(1);
    pi->Calculate();
    plant->Calculate();
  }
  Value Y() const { return plant->Output(0).Val; }
  ScopedFakeClock clock;
  std::unique_ptr<TBT_PI_Regler> pi = Make<TBT_PI_Regler>("TBT_PI_Regler");
  std::unique_ptr<TBTPT1> plant = Make<TBTPT1>("TBTPT1");
  Rig rig;
};

// Plant K = 1, T1 = 1 s; the PI cancels the plant's pole (Tn = KP / KI = T1), so the closed
// loop is a first-order lag with tau = T1 / (K KP) = 0.25 s: within 2 % after 4 tau (1 s), not
// yet after 3.6 tau.
TEST(ControlPI, LoopOnPT1SettlesAsTheDesignPredicts) {
  Loop loop(1);
  for (int i = 0; i < 900; ++i) loop.Step();
  EXPECT_GT(std::fabs(D(loop.Y()) - 1), 0.02) << D(loop.Y());
  for (int i = 900; i < 1000; ++i) loop.Step();
  for (int i = 1000; i < 3000; ++i) {
    loop.Step();
    ASSERT_LT(std::fabs(D(loop.Y()) - 1), 0.02) << "t = " << (i + 1) << " ms";
  }
  EXPECT_NEAR(D(loop.Y()), 1, 1e-3);
}

// With an output limit the integral is clamped as well (anti-windup): both stay within it
// while the set point is out of reach, and the loop comes back at once when it is reachable.
TEST(ControlPI, OutputLimitHoldsIntegralAndOutput) {
  Loop loop(2);
  loop.pi->Upper = 1.2L;
  loop.pi->Lower = -1.2L;
  for (int i = 0; i < 8000; ++i) {
    loop.Step();
    ASSERT_LE(loop.pi->Integral, 1.2L);
    ASSERT_LE(loop.pi->Output(0).Val, 1.2L);
  }
  EXPECT_EQ(loop.pi->Integral, 1.2L);
  EXPECT_NEAR(D(loop.Y()), 1.2, 0.01);
  loop.rig.Set(*loop.pi, 0, 0.5L);
  int settled = -1;
  for (int i = 0; i < 3000; ++i) {
    loop.Step();
    ASSERT_GE(loop.pi->Integral, -1.2L);
    bool in = std::fabs(D(loop.Y()) - 0.5) < 0.01;
    if (in && settled < 0) settled = i;
    if (!in) settled = -1;
  }
  ASSERT_GE(settled, 0);
  EXPECT_LT(settled, 1500) << "ms to settle after the set point came within reach";
}

TEST(ControlPI, ResetAndCrossedLimits) {
  ScopedFakeClock clock;
  auto pi = Make<TBT_PI_Regler>("TBT_PI_Regler");
  Rig rig;
  rig.SetAll(*pi, {3, 1, 2, 1, 0});  // e = 2, "/RST" low
  pi->Init = 0.5L;
  pi->SimStart();
  for (int i = 0; i < 10; ++i) {
    clock.AdvanceMs(10);
    pi->Calculate();
    EXPECT_EQ(pi->Integral, 0.5L);
    EXPECT_EQ(pi->Output(0).Val, 4.5L);  // KP e + Init
  }
  // A lower limit above the upper one wins every limiting.
  pi->Lower = 7;
  pi->Upper = 5;
  rig.Set(*pi, 4, 5);
  clock.AdvanceMs(10);
  pi->Calculate();
  EXPECT_EQ(pi->Integral, 7);
  EXPECT_EQ(pi->Output(0).Val, 7);
}

// ---- sampling: which steps compute, also after a pause ----

// Steps every 10 ms, then one pause of 3.5 s, then steps again; the times (ms) of the steps
// whose output changed.
std::vector<int> ComputationTimes(TIOBauteil& b, ScopedFakeClock& clock) {
  std::vector<int> at;
  b.SimStart();
  Value last = b.Output(0).Val;
  int t = 0;
  auto step = [&](int ms) {
    t += ms;
    clock.AdvanceMs(ms);
    b.Calculate();
    if (b.Output(0).Val != last) at.push_back(t);
    last = b.Output(0).Val;
  };
  for (int i = 0; i < 500; ++i) step(10);
  step(3500);
  for (int i = 0; i < 150; ++i) step(10);
  return at;
}

TEST(ControlSampling, FixedRateCatchesUpAfterAPause) {
  // Interval 1 s: due at 1 .. 5 s; the step at 8.5 s and the two after it catch up, then the
  // rate goes on at 9 s and 10 s.
  const std::vector<int> fixedRate = {1000, 2000, 3000, 4000, 5000, 8500, 8510, 8520, 9000, 10000};
  struct Row {
    const char* cls;
    std::vector<Value> inputs;
  };
  for (const Row& row : {Row{"TBT_PI_Regler", {1, 0, 0, 1}}, Row{"TBTIntegrierer", {1}}, Row{"TBTPT1", {1, 1, 0.1L}}}) {
    ScopedFakeClock clock;
    auto b = Make(row.cls);
    Rig rig;
    rig.SetAll(*b, row.inputs);
    if (auto* c = dynamic_cast<TBTReglerBase*>(b.get())) c->Sampling.Choose(10);
    if (auto* c = dynamic_cast<TBTIntegrierer*>(b.get())) c->Sampling.Choose(10);
    if (auto* c = dynamic_cast<TBTTransferBase*>(b.get())) c->Sampling.Choose(10);
    EXPECT_EQ(ComputationTimes(*b, clock), fixedRate) << row.cls;
    // The integrator and the PI (KI = 1, e = 1) hold the time integrated; the integrator adds
    // one interval per computation, the PI the time since its previous computation.
    if (auto* i = dynamic_cast<TBTIntegrierer*>(b.get())) {
      EXPECT_EQ(i->A, 10);
    }
    if (auto* p = dynamic_cast<TBT_PI_Regler*>(b.get())) {
      EXPECT_NEAR(D(p->Integral), 10, 1e-12);
    }
  }
  // The PD and PID compute when T has passed since their last computation: once after the
  // pause, then every second from there.
  ScopedFakeClock clock;
  auto pid = Make<TBT_PID_Regler>("TBT_PID_Regler");
  Rig rig;
  rig.SetAll(*pid, {1, 0, 0, 1});
  pid->Sampling.Choose(10);
  EXPECT_EQ(ComputationTimes(*pid, clock), (std::vector<int>{1000, 2000, 3000, 4000, 5000, 8500, 9500}));
}

// The D term: a ramp of slope 2 in the error gives Y = KD x 2 at every computation, with the
// filter off and (once its lag has passed) on.
TEST(ControlSampling, DerivativeTermsOnARampGiveTheSlope) {
  for (bool filtered : {false, true}) {
    for (const char* cls : {"TBT_PD_Regler", "TBT_PID_Regler"}) {
      ScopedFakeClock clock;
      auto c = Make<TBTReglerBase>(cls);
      c->Sampling.Choose(7);  // 100 ms
      c->Filter.Enabled = filtered;
      c->SimStart();
      Rig rig;
      const int kd = std::string(cls) == "TBT_PD_Regler" ? 3 : 4;
      for (int i = 1; i <= 300; ++i) {
        clock.AdvanceMs(10);
        rig.Set(*c, 0, 2 * i / 100.0L);
        rig.Set(*c, kd, 1.5L);
        c->Calculate();
        if (i > 150 && i % 10 == 0) {
          EXPECT_NEAR(D(c->Output(0).Val), 3, 1e-3) << cls << " at " << i * 10 << " ms";
        }
      }
    }
  }
}

TEST(ControlSampling, DifferentiatorOnARampOutputsItsSlope) {
  // "Max": every step.
  {
    ScopedFakeClock clock;
    auto d = Make<TBTDifferenzierer>("TBTDifferenzierer");
    Rig rig;
    d->SimStart();
    for (int i = 1; i <= 50; ++i) {
      clock.AdvanceMs(10);
      rig.Set(*d, 0, 0.5L * i / 100);
      d->Calculate();
      EXPECT_NEAR(D(d->Output(0).Val), 0.5, 1e-9) << i;
    }
    // Two steps within one counter tick: the output stands.
    d->Calculate();
    EXPECT_NEAR(D(d->Output(0).Val), 0.5, 1e-9);
  }
  // 100 ms with X rising by 1 per second: near 1 on every computation, across the 1000th.
  ScopedFakeClock clock;
  auto d = Make<TBTDifferenzierer>("TBTDifferenzierer");
  d->Sampling.Choose(7);
  Rig rig;
  d->SimStart();
  int computations = 0;
  for (int i = 1; i <= 10500; ++i) {
    clock.AdvanceMs(10);
    rig.Set(*d, 0, i / 100.0L);
    Value before = d->PrevInput;
    d->Calculate();
    if (d->PrevInput != before) {
      ++computations;
      ASSERT_NEAR(D(d->Output(0).Val), 1, 1e-9) << "computation " << computations;
      ASSERT_EQ(i % 10, 0) << "computation " << computations << " off the 100 ms grid";
    }
  }
  EXPECT_EQ(computations, 1050);
  // "/RST" low: output 0 and the filter cleared on every low step.
  rig.Set(*d, 1, 0);
  d->Filter.Enabled = true;
  d->Filter.Cells[4] = 9;
  clock.AdvanceMs(10);
  d->Calculate();
  EXPECT_EQ(d->Output(0).Val, 0);
  EXPECT_EQ(d->Filter.Cells[4], 0);
}

// ---- transfer elements ----

TEST(ControlTransfer, PT2OscillatesUndampedAndDT1Decays) {
  // PT2, D = 0, w = 2 pi: y oscillates around P X with a period of 1 s.
  ScopedFakeClock clock;
  auto pt2 = Make<TBTPT2>("TBTPT2");
  Rig rig;
  rig.SetAll(*pt2, {1, 2, 2 * std::numbers::pi_v<long double>, 0});
  pt2->SimStart();
  Value peak = 0;
  for (int i = 0; i < 10000; ++i) {
    clock.AdvanceMs(0.1);
    pt2->Calculate();
    if (i == 4999) {  // half a period: 2 P X
      EXPECT_NEAR(D(pt2->Output(0).Val), 4, 0.05);
    }
    peak = std::max(peak, static_cast<Value>(pt2->Output(0).Val));
  }
  EXPECT_NEAR(D(pt2->Output(0).Val), 0, 0.05);  // one period: back at 0
  EXPECT_NEAR(D(peak), 4, 0.05);

  // DT1 with a step input: KD x step / (T1 + dt) at first, then a decay by T1 / (T1 + dt).
  auto dt1 = Make<TBTDT1>("TBTDT1");
  Rig r2;
  r2.SetAll(*dt1, {1, 2, 0.09L});
  dt1->SimStart();
  clock.AdvanceMs(10);
  dt1->Calculate();
  EXPECT_NEAR(D(dt1->Output(0).Val), 2 / 0.1, 1e-9);
  clock.AdvanceMs(10);
  dt1->Calculate();
  EXPECT_NEAR(D(dt1->Output(0).Val), 20 * 0.9, 1e-9);
  // T1 = 0 and a step within the same counter tick: no division by zero, the output stands.
  r2.Set(*dt1, 2, 0);
  dt1->Calculate();
  EXPECT_NEAR(D(dt1->Output(0).Val), 18, 1e-9);
}

TEST(ControlTransfer, UnstableSettingsKeepTheStateANumber) {
  ScopedFakeClock clock;
  auto pt1 = Make<TBTPT1>("TBTPT1");
  pt1->Sampling.Choose(10);  // T w = 5: grows without limit
  Rig rig;
  rig.SetAll(*pt1, {1, 1, 5});
  pt1->SimStart();
  for (int i = 0; i < 20000; ++i) {
    clock.AdvanceMs(1000);
    pt1->Calculate();
  }
  EXPECT_FALSE(std::isnan(D(pt1->Z)));
  EXPECT_FALSE(std::isinf(pt1->Output(0).Val));
}

// ---- retained values across stop and start ----

TEST(ControlRetained, IntegralsContinueInTheNextRun) {
  ScopedFakeClock clock;
  NetRun run;
  TLevelSource& src = PlaceSource(run.main, 2, 100, 100);
  src.Levels = {1, 1};
  auto& pi = PlaceClass<TBT_PI_Regler>(run.main, "TBT_PI_Regler", 600, 100);
  auto& in = PlaceClass<TBTIntegrierer>(run.main, "TBTIntegrierer", 600, 600);
  auto& pt1 = PlaceClass<TBTPT1>(run.main, "TBTPT1", 600, 1100);
  Link(run.main, src.Output(0), pi.Input(0));
  Link(run.main, src.Output(1), pi.Input(3));
  Link(run.main, src.Output(0), in.Input(0));
  Link(run.main, src.Output(0), pt1.Input(0));
  Link(run.main, src.Output(1), pt1.Input(1));
  Link(run.main, src.Output(1), pt1.Input(2));
  pi.Init = 0.25L;
  auto steps = [&](int n) {
    for (int i = 0; i < n; ++i) {
      clock.AdvanceMs(1);
      run.Steps(1);
    }
  };
  // Without a stored value the integral starts at 0 (Init holds only until the values load).
  run.Start();
  ASSERT_TRUE(Running);
  EXPECT_EQ(pi.Integral, 0);
  steps(500);
  run.Stop();
  ASSERT_FALSE(Running);
  EXPECT_EQ(pi.Integral, 0.25L);  // the stop performs the start once more
  TMemIniFile ini(run.ValueFile());
  EXPECT_NEAR(ini.ReadFloat("MAIN.PI-1", "Value", 0), 0.5, 0.005);
  EXPECT_NEAR(ini.ReadFloat("MAIN.INT1", "Value", 0), 0.5, 0.005);
  EXPECT_NEAR(ini.ReadFloat("MAIN.PT1-1", "Value", 0), 1 - std::exp(-0.5), 0.005);
  // The next run starts from there, not from Init.
  run.Start();
  EXPECT_NEAR(D(pi.Integral), 0.5, 0.005);
  EXPECT_NEAR(D(in.Output(0).Val), 0.5, 0.005);
  steps(500);
  EXPECT_NEAR(D(pi.Integral), 1.0, 0.01);
  EXPECT_NEAR(D(in.A), 1.0, 0.01);
  EXPECT_NEAR(D(pt1.Z), 1 - std::exp(-1.0), 0.01);
  run.Stop();
}

TEST(ControlRetained, AbsentKeysReadZero) {
  TMemIniFile ini("");
  for (const char* cls : {"TBT_PI_Regler", "TBT_PID_Regler", "TBTPT1", "TBTPT2", "TBTDT1", "TBTIntegrierer"}) {
    auto b = Make(cls);
    if (auto* c = dynamic_cast<TBTReglerBase*>(b.get())) {
      c->Integral = 4;
      c->LoadDefaultSet(ini, "MAIN", 0);
      EXPECT_EQ(c->Integral, 0) << cls;
    } else {
      b->Output(0).Val = 4;
      b->LoadDefaultSet(ini, "MAIN", 0);
      EXPECT_EQ(b->Output(0).Val, 0) << cls;
    }
  }
}

// ---- records ----

const std::vector<std::string> kControlClasses = {
    "TBT_P_Regler", "TBT_PI_Regler", "TBT_PD_Regler", "TBT_PID_Regler", "TBTPT1",
    "TBTPT2",       "TBTDT1",        "TBTIntegrierer", "TBTDifferenzierer", "TBTMittelwert"};

analog::TSampling* SamplingOf(TIOBauteil& b) {
  if (auto* c = dynamic_cast<TBTReglerBase*>(&b)) return &c->Sampling;
  if (auto* c = dynamic_cast<TBTTransferBase*>(&b)) return &c->Sampling;
  if (auto* c = dynamic_cast<TBTIntegrierer*>(&b)) return &c->Sampling;
  if (auto* c = dynamic_cast<TBTDifferenzierer*>(&b)) return &c->Sampling;
  return nullptr;
}

TEST(ControlRecords, RoundTripByteIdenticalAndTruncationRefused) {
  for (const std::string& n : kControlClasses) {
    for (int variant = 0; variant < 2; ++variant) {
      auto a = Make(n);
      ASSERT_TRUE(a) << n;
      EXPECT_EQ(a->ClassName(), n);
      if (variant == 1) {
        a->MoveBy({80, 40});
        a->SetMirrored(true);
        a->Input(0).Inverted = true;
        a->SetLabel("Regler\r1");
        if (auto* s = SamplingOf(*a)) s->Choose(20);
        if (auto* c = dynamic_cast<TBTReglerBase*>(a.get())) {
          c->Lower = -1.0L / 3;
          c->Upper = 10;
          c->Init = 0.125L;
          c->Filter.Enabled = true;
          c->Filter.Omega = 3;
          c->Filter.Reserved = 200;
          c->Filter.StageCount = 3;
        }
        if (auto* d = dynamic_cast<TBTDifferenzierer*>(a.get())) d->Filter.Kind = -5;
        if (auto* m = dynamic_cast<TBTMittelwert*>(a.get())) {
          m->RateIndex = 13;
          m->SetInterval(1800);
          m->N = 1000;
        }
      }
      ByteBuffer first = Record(*a);
      auto b = Make(n);
      TReader r(first, 44);
      b->readFromStream(r, 44);
      EXPECT_TRUE(r.AtEnd()) << n;
      EXPECT_EQ(Record(*b), first) << n << " variant " << variant;
      for (std::size_t cut = first.size() - 1; variant == 1 && cut + 12 >= first.size(); --cut) {
        ByteBuffer part(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(cut));
        auto c = Make(n);
        TReader rc(part, 44);
        EXPECT_THROW(c->readFromStream(rc, 44), StreamError) << n << " cut at " << cut;
      }
    }
  }
}

// The P controller adds nothing; the others append T and the index (and their own fields).
TEST(ControlRecords, FieldsFollowTheBaseRecord) {
  auto p = Make("TBT_P_Regler");
  TGrundBT plain;
  plain.SetInputCount(3);
  plain.SetOutputCount(1);
  plain.SetLabel(p->GetLabel());
  EXPECT_EQ(Record(*p).size(), Record(plain).size());

  auto pid = Make<TBT_PID_Regler>("TBT_PID_Regler");
  pid->Sampling.Choose(1);
  ByteBuffer rec = Record(*pid);
  TGrundBT base;
  base.SetInputCount(6);
  base.SetOutputCount(1);
  base.SetLabel(pid->GetLabel());
  std::size_t at = Record(base).size();
  EXPECT_EQ(Bytes(rec.begin() + at, rec.begin() + at + 8), (Bytes{0x77, 0x8D, 0x97, 0x6E, 0x12, 0x03, 1, 0}));
  TReader r(rec, 44);
  TGrundBT skip;
  skip.readFromStream(r, 44);
  r.RawReal48();
  r.RawI16();
  EXPECT_EQ(r.Float(), -1e12L);
  EXPECT_EQ(r.Float(), 1e12L);
  EXPECT_EQ(r.Float(), 0);  // Init
  EXPECT_EQ(r.Integer(), 1);  // filter: kind, off, 10 Hz, reserved, 4 stages
  EXPECT_FALSE(r.Boolean());
  EXPECT_NEAR(D(r.Float()), 2 * M_PI * 10, 1e-12);
  EXPECT_EQ(r.Integer(), 0);
  EXPECT_EQ(r.Integer(), 4);
  EXPECT_TRUE(r.AtEnd());

  // The mean value: interval, index, N.
  TBTMittelwert m;
  ByteBuffer mr = Record(m);
  TGrundBT mb;
  mb.SetInputCount(1);
  mb.SetOutputCount(1);
  mb.SetLabel(m.GetLabel());
  std::size_t mat = Record(mb).size();
  EXPECT_EQ(Bytes(mr.begin() + mat, mr.begin() + mat + 8), (Bytes{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C, 0, 0}));
  TReader rm(mr, 44);
  TGrundBT skipM;
  skipM.readFromStream(rm, 44);
  rm.RawReal48();
  rm.RawI16();
  EXPECT_EQ(rm.Integer(), 2);
  EXPECT_TRUE(rm.AtEnd());
}

// Every byte of every record set to 0x00, 0x7F, 0x80 and 0xFF in turn, read as three file
// versions: refused with StreamError, or taken and then stepped and ticked safely (the
// sanitizers watch).
TEST(ControlRecords, DamagedRecordsAreRefusedOrStepSafely) {
  ScopedFakeClock clock;
  for (const std::string& n : kControlClasses) {
    auto a = Make(n);
    if (auto* s = SamplingOf(*a)) s->Choose(2);
    ByteBuffer rec = Record(*a);
    for (std::size_t at = 0; at < rec.size(); ++at) {
      for (std::uint8_t v : {0x00, 0x7F, 0x80, 0xFF}) {
        for (int version : {44, 39, 2}) {
          ByteBuffer bad = rec;
          bad[at] = v;
          auto b = Make(n);
          try {
            TReader r(bad, version);
            b->readFromStream(r, version);
          } catch (const StreamError&) {
            continue;
          }
          b->SimStart();
          for (int i = 0; i < 3; ++i) {
            clock.AdvanceMs(5);
            b->Calculate();
            b->TimerTick();
          }
        }
      }
    }
  }
}

// A record of file version 2: no inverted flags, no label, and the list counted from "100 ms".
ByteBuffer OldRecord(int inputs, double t, std::int16_t index, int version) {
  ByteBuffer buf;
  TWriter w(buf);
  w.Integer(0);  // data version
  w.Integer(200);
  w.Integer(300);
  w.Integer(inputs);
  w.Integer(1);
  w.Boolean(false);
  if (version >= 3)
    for (int i = 0; i <= inputs; ++i) w.Boolean(false);
  if (version >= 40) {
    w.Boolean(false);
    w.String("alt");
  }
  w.RawReal48(t);
  w.RawI16(index);
  return buf;
}

TEST(ControlRecords, OlderVersionsMap) {
  // Version 2, index 0: the dialog shows "100 ms"; T keeps what was stored.
  for (const char* cls : {"TBTPT1", "TBTIntegrierer", "TBTDifferenzierer"}) {
    auto b = Make(cls);
    ByteBuffer rec = OldRecord(b->InputCount(), 0.5, 0, 2);
    TReader r(rec, 2);
    b->readFromStream(r, 2);
    EXPECT_TRUE(r.AtEnd()) << cls;
    EXPECT_EQ(SamplingOf(*b)->Index, 7) << cls;
    EXPECT_EQ(SamplingOf(*b)->T, 0.5) << cls;
  }
  // The controllers' records do not depend on the version: index and T as stored.
  {
    auto pi = Make<TBT_PI_Regler>("TBT_PI_Regler");
    ByteBuffer rec = OldRecord(5, 0.5, 0, 2);
    TWriter w(rec);
    w.Float(-1);
    w.Float(1);
    w.Float(0.25L);
    TReader r(rec, 2);
    pi->readFromStream(r, 2);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(pi->Sampling.Index, 0);
    EXPECT_EQ(pi->Sampling.T, 0.5);
    EXPECT_EQ(pi->Init, 0.25L);
  }
  // The differentiator's filter record is there from version 40 on.
  auto d = Make<TBTDifferenzierer>("TBTDifferenzierer");
  ByteBuffer rec39 = OldRecord(2, 0.1, 7, 39);
  TReader r39(rec39, 39);
  d->readFromStream(r39, 39);
  EXPECT_TRUE(r39.AtEnd());
  EXPECT_EQ(d->Sampling.Index, 7);
  ByteBuffer rec40 = OldRecord(2, 0.1, 7, 40);
  TWriter w(rec40);
  TFilter f;
  f.Enabled = true;
  f.Omega = 5;
  f.writeToStream(w);
  TReader r40(rec40, 40);
  d->readFromStream(r40, 40);
  EXPECT_TRUE(r40.AtEnd());
  EXPECT_TRUE(d->Filter.Enabled);
  EXPECT_EQ(d->Filter.Omega, 5);
  // A DT1 from a file has its filter off at 10 Hz: the record carries no filter.
  auto dt1 = Make<TBTDT1>("TBTDT1");
  dt1->Filter.Enabled = true;
  ByteBuffer dr = Record(*dt1);
  auto dt1b = Make<TBTDT1>("TBTDT1");
  TReader dr2(dr, 44);
  dt1b->readFromStream(dr2, 44);
  EXPECT_FALSE(dt1b->Filter.Enabled);
}

// N sizes the sum over the ring: a stored count outside 2 .. 1000 is brought into it; a stored
// interval of 0 samples on every tick.
TEST(ControlRecords, MeanValueCountAndIntervalFromAFileAreBroughtInRange) {
  struct Row {
    std::int32_t n, expect;
    double interval;
    int ticks;
  };
  for (const Row& row : {Row{5000, 1000, 0, 1}, Row{-7, 2, -3, 1}, Row{1, 2, 1e30, 65535}, Row{17, 17, 0.5, 10}}) {
    TBTMittelwert m;
    ByteBuffer rec;
    {
      TGrundBT base;
      base.SetInputCount(1);
      base.SetOutputCount(1);
      rec = Record(base);
      TWriter w(rec);
      w.RawReal48(row.interval);
      w.RawI16(3);
      w.Integer(row.n);
    }
    TReader r(rec, 44);
    m.readFromStream(r, 44);
    EXPECT_EQ(m.N, row.expect);
    EXPECT_EQ(m.TicksPerSample(), row.ticks) << row.interval;
    Rig rig;
    rig.Set(m, 0, 1);
    m.SimStart();
    for (int i = 0; i < 3000; ++i) m.TimerTick();
    EXPECT_EQ(m.Output(0).Val, 1);
  }
}

// ---- mean value on the 50 ms tick ----

TEST(ControlMeanValue, AveragesTheLastNSamplesOnTheTick) {
  auto m = Make<TBTMittelwert>("TBTMittelwert");
  EXPECT_TRUE(m->Ticked);
  m->N = 3;
  Rig rig;
  rig.Set(*m, 0, 7);
  m->SimStart();
  EXPECT_EQ(m->Output(0).Val, 7);  // the input until the first sample
  // Samples at the ticks of 0.05, 0.15, 0.25 and 0.35 s: inputs 1, 2, 3, 4 give 1, 1.5, 2, 3.
  const Value in[] = {1, 2, 3, 4, 5};
  const Value out[] = {1, 1.5L, 2, 3, 4};
  for (int k = 0; k < 5; ++k) {
    rig.Set(*m, 0, in[k]);
    if (k > 0) {
      m->TimerTick();  // between two samples nothing changes
      EXPECT_EQ(m->Output(0).Val, out[k - 1]);
    }
    m->TimerTick();
    EXPECT_EQ(m->Output(0).Val, out[k]) << "sample " << k + 1;
  }
  // 30 min: 36000 ticks per sample, met by the 16-bit counter.
  m->SetInterval(1800);
  m->SimStart();
  rig.Set(*m, 0, 9);
  m->TimerTick();
  EXPECT_EQ(m->Output(0).Val, 9);
  rig.Set(*m, 0, 3);
  for (int i = 0; i < 35999; ++i) m->TimerTick();
  EXPECT_EQ(m->Output(0).Val, 9);
  m->TimerTick();
  EXPECT_EQ(m->Output(0).Val, 6);
}

// ---- options dialogs ----

std::vector<std::string> RowNames(const ScriptedOptionsDialog& d) {
  std::vector<std::string> out;
  for (const auto& r : d.Last().Rows) out.push_back(r->Name());
  return out;
}

class ControlDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTranslator();
    LanguageIndex = 1;
  }
  void TearDown() override {
    LanguageIndex = 0;
    Running = false;
  }
  ScopedScriptedOptionsDialog dlg;
};

TEST_F(ControlDialogs, PIDRowsAndValuesTakenBackOnOK) {
  auto pid = Make<TBT_PID_Regler>("TBT_PID_Regler");
  dlg.OnShow = [](ScriptedOptionsDialog& g) {
    EXPECT_EQ(g.RowNamed("Sample rate").Items().size(), 21u);
    EXPECT_EQ(g.RowNamed("Sample rate").Items().back(), "30 min");
    EXPECT_EQ(g.RowNamed("Sample rate").Width, 64);
    g.RowNamed("Sample rate").SetItemIndex(4);
    g.RowNamed("Limit [min/max]").SetRange("-5", "5");
    g.RowNamed("Init").SetText("1,5");
    g.RowNamed("Enable").SetChecked(true);
    g.RowNamed("Filter fo [Hz]").SetText("2");
    return int{mrOK};
  };
  EXPECT_EQ(pid->Eigenschaften(), mrOK);
  EXPECT_EQ(dlg.Last().Caption, "PID controller");
  EXPECT_EQ(dlg.Last().HelpContext, 18853);
  EXPECT_EQ(RowNames(dlg), (std::vector<std::string>{"Sample rate", "Output", "Limit [min/max]", "Integration", "Init",
                                                     "Filter", "Enable", "Filter fo [Hz]", "Options", "Name",
                                                     "Editable at run-time"}));
  EXPECT_EQ(pid->Sampling.Index, 4);
  EXPECT_EQ(pid->Sampling.T, 0.01);
  EXPECT_EQ(pid->Lower, -5);
  EXPECT_EQ(pid->Upper, 5);
  EXPECT_EQ(pid->Init, 1.5L);
  EXPECT_TRUE(pid->Filter.Enabled);
  EXPECT_NEAR(D(pid->Filter.Omega), 4 * M_PI, 1e-12);

  // Cancel: the rows were changed, the values are not.
  dlg.OnShow = [](ScriptedOptionsDialog& g) {
    g.RowNamed("Sample rate").SetItemIndex(9);
    g.RowNamed("Init").SetText("7");
    g.RowNamed("Enable").SetChecked(false);
    return int{mrCancel};
  };
  EXPECT_EQ(pid->Eigenschaften(), mrCancel);
  EXPECT_EQ(pid->Sampling.Index, 4);
  EXPECT_EQ(pid->Init, 1.5L);
  EXPECT_TRUE(pid->Filter.Enabled);
  EXPECT_NEAR(D(pid->Filter.Omega), 4 * M_PI, 1e-12);

  // An index outside the list leaves T; the index row shows nothing then.
  pid->Sampling.Index = 33;
  dlg.OnShow = nullptr;
  dlg.Answer = mrOK;
  pid->Eigenschaften();
  EXPECT_EQ(pid->Sampling.T, 0.01);
}

TEST_F(ControlDialogs, EveryClassShowsItsRows) {
  struct Row {
    const char* cls;
    std::vector<std::string> rows;
  };
  const std::vector<std::string> options = {"Options", "Name", "Editable at run-time"};
  auto with = [&](std::vector<std::string> v) {
    v.insert(v.end(), options.begin(), options.end());
    return v;
  };
  const std::vector<std::string> filter = {"Filter", "Enable", "Filter fo [Hz]"};
  for (const Row& row : {Row{"TBT_PI_Regler", with({"Sample rate", "Output", "Limit [min/max]", "Integration", "Init"})},
                         Row{"TBT_PD_Regler", with({"Sample rate", "Output", "Limit [min/max]", "Filter", "Enable",
                                                    "Filter fo [Hz]"})},
                         Row{"TBTPT1", with({"Sample rate"})}, Row{"TBTPT2", with({"Sample rate"})},
                         Row{"TBTDT1", with({"Sample rate", "Filter", "Enable", "Filter fo [Hz]"})},
                         Row{"TBTIntegrierer", with({"Sample rate"})},
                         Row{"TBTDifferenzierer", with({"Sample rate", "Filter", "Enable", "Filter fo [Hz]"})},
                         Row{"TBTMittelwert", with({"Sample rate", "Number of samples for mean value"})}}) {
    auto b = Make(row.cls);
    EXPECT_TRUE(b->HasOptions) << row.cls;
    b->Eigenschaften();
    EXPECT_EQ(RowNames(dlg), row.rows) << row.cls;
    EXPECT_EQ(dlg.Last().Caption, b->GetLabel());
    EXPECT_EQ(dlg.Last().HelpContext, b->HelpContext);
    // During a run the options section is left out.
    Running = true;
    b->Eigenschaften();
    std::vector<std::string> running(row.rows.begin(), row.rows.end() - 3);
    EXPECT_EQ(RowNames(dlg), running) << row.cls;
    Running = false;
  }
  EXPECT_FALSE(Make("TBT_P_Regler")->HasOptions);
}

TEST_F(ControlDialogs, MeanValueRestartsItsAveragingEvenOnCancel) {
  auto m = Make<TBTMittelwert>("TBTMittelwert");
  EXPECT_EQ(m->Prefix, "MV");
  Rig rig;
  rig.Set(*m, 0, 4);
  m->SimStart();
  m->TimerTick();
  rig.Set(*m, 0, 8);
  m->TimerTick();
  m->TimerTick();
  EXPECT_EQ(m->Output(0).Val, 6);
  Running = true;
  dlg.Answer = mrCancel;
  m->Eigenschaften();
  EXPECT_EQ(m->Output(0).Val, 8);  // back at the input
  m->TimerTick();
  EXPECT_EQ(m->Output(0).Val, 8);  // the first sample of a fresh average
  dlg.OnShow = [](ScriptedOptionsDialog& g) {
    g.RowNamed("Sample rate").SetItemIndex(13);
    g.RowNamed("Number of samples for mean value").SetIntValue(1000);
    return int{mrOK};
  };
  m->Eigenschaften();
  EXPECT_EQ(m->RateIndex, 13);
  EXPECT_EQ(m->Interval(), 1800);
  EXPECT_EQ(m->TicksPerSample(), 36000);
  EXPECT_EQ(m->N, 1000);
}

}  // namespace

// With KEL_FUZZ_CORPUS_OUT=<folder> the records of every class, plain and with settings, are
// written there as starting inputs of fuzz_control_records (first byte: the class's index in
// this test's list, second: the file version).
TEST(ControlRecords, FuzzCorpusByOurWriter) {
  const char* out = std::getenv("KEL_FUZZ_CORPUS_OUT");
  if (!out) GTEST_SKIP() << "KEL_FUZZ_CORPUS_OUT not set";
  for (std::size_t i = 0; i < kControlClasses.size(); ++i) {
    auto a = Make(kControlClasses[i]);
    if (auto* s = SamplingOf(*a)) s->Choose(3);
    if (auto* c = dynamic_cast<TBTReglerBase*>(a.get())) c->Filter.Enabled = true;
    if (auto* m = dynamic_cast<TBTMittelwert*>(a.get())) m->N = 5;
    ByteBuffer rec = Record(*a);
    rec.insert(rec.begin(), {static_cast<std::uint8_t>(i), 44});
    std::string path = std::string(out) + "/" + kControlClasses[i] + ".rec";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(rec.data(), 1, rec.size(), f);
    std::fclose(f);
  }
}
