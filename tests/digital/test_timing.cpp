// Delay line, switch delay, monoflops, power-on reset, frequency counter and ground, with a
// fake clock where they measure time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Dialog.h"
#include "Net.h"
#include "Rig.h"
#include "components/digital/Timing.h"
#include "core/Translator.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {

ByteBuffer Record(TBauteil& b) {
  ByteBuffer buf;
  TWriter w(buf);
  b.writeToStream(w);
  return buf;
}

TEST(DelayLine, ShiftsByNStepsAndStartsFromZero) {
  Rig rig;
  auto d = Make<TBTVerzoegerung>("TBTVerzoegerung");
  EXPECT_EQ(d->Input(0).Name(), "E");
  EXPECT_EQ(d->Output(0).Name(), "A");
  d->N = 3;
  d->SimStart();
  std::vector<int> out;
  for (int in : {1, 0, 0, 0, 0, 0, 0}) {
    rig.Set(*d, 0, in);
    d->Calculate();
    out.push_back(static_cast<int>(d->Output(0).Val));
  }
  EXPECT_EQ(out, (std::vector<int>{0, 0, 0, 5, 0, 0, 0}));
  // Whatever the last run left in the ring, a new run shows 0 for N steps.
  for (int i = 0; i < 3; ++i) {
    rig.Set(*d, 0, 1);
    d->Calculate();
  }
  d->SimStop();
  d->SimStart();
  out.clear();
  for (int i = 0; i < 4; ++i) {
    d->Input(0).Source = nullptr;  // open: 5.0
    d->Calculate();
    out.push_back(static_cast<int>(d->Output(0).Val));
  }
  EXPECT_EQ(out, (std::vector<int>{0, 0, 0, 5}));
  // Analog values pass unchanged.
  TBauteilPin src;
  src.Val = 1.25L;
  d->Input(0).Source = &src;
  for (int i = 0; i < 4; ++i) d->Calculate();
  EXPECT_EQ(d->Output(0).Val, 1.25L);
  EXPECT_EQ(d->GetHinweistext().substr(d->GetHinweistext().rfind('\r')), "\r= 3");
}

TEST(DelayLine, RecordKeepsNAndRefusesADelayOutsideTheRing) {
  auto d = Make<TBTVerzoegerung>("TBTVerzoegerung");
  d->N = 100;
  ByteBuffer rec = Record(*d);
  auto e = Make<TBTVerzoegerung>("TBTVerzoegerung");
  TReader r(rec, 44);
  e->readFromStream(r, 44);
  EXPECT_EQ(e->N, 100);
  for (int bad : {0, 101, -5}) {
    d->N = bad;
    ByteBuffer b = Record(*d);
    TReader rb(b, 44);
    EXPECT_THROW(Make("TBTVerzoegerung")->readFromStream(rb, 44), StreamError) << bad;
  }
}

TEST(SwitchDelay, OnDelayInTicksAndOffAtOnce) {
  Rig rig;
  auto s = Make<TBTOnOffDelay>("TBTOnOffDelay");
  EXPECT_TRUE(s->Ticked);
  s->OnDelay = 20;
  s->OffDelay = 0;
  rig.Set(*s, 0, 0);
  s->SimStart();
  s->Calculate();
  EXPECT_FALSE(High(*s, 0));
  // A pulse of 0.5 s (10 ticks) is swallowed.
  rig.Set(*s, 0, 1);
  s->Calculate();
  for (int t = 0; t < 10; ++t) {
    s->TimerTick();
    s->Calculate();
  }
  rig.Set(*s, 0, 0);
  s->Calculate();
  s->TimerTick();
  EXPECT_FALSE(High(*s, 0));
  // Held for a second: high at the 20th tick; low again the moment the input falls.
  rig.Set(*s, 0, 1);
  s->Calculate();
  int rose = 0;
  for (int t = 1; t <= 25 && !rose; ++t) {
    s->TimerTick();
    s->Calculate();
    if (High(*s, 0)) rose = t;
  }
  EXPECT_EQ(rose, 20);
  rig.Set(*s, 0, 0);
  s->Calculate();
  EXPECT_FALSE(High(*s, 0));
  // Lowering the delay below the ticks already counted switches at the next tick.
  rig.Set(*s, 0, 1);
  s->Calculate();
  for (int t = 0; t < 8; ++t) s->TimerTick();
  EXPECT_FALSE(High(*s, 0));
  s->OnDelay = 5;
  s->TimerTick();
  EXPECT_TRUE(High(*s, 0));
}

TEST(SwitchDelay, DialogAndRecord) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  auto s = Make<TBTOnOffDelay>("TBTOnOffDelay");
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowAt(0).SetIntValue(12);
    d.RowAt(1).SetIntValue(34);
    return int{mrOK};
  };
  EXPECT_EQ(s->Eigenschaften(), mrOK);
  EXPECT_EQ(dlg.Last().HelpContext, 18295);
  EXPECT_EQ(dlg.Last().Rows[0]->Name(), Translate("Einschaltverz\xF6gerung") + " [x 50ms]");
  EXPECT_EQ(dlg.Last().Rows[1]->Name(), Translate("Ausschaltverz\xF6gerung") + " [x 50ms]");
  EXPECT_EQ(dlg.Last().Rows[0]->Minimum, 0);
  EXPECT_EQ(dlg.Last().Rows[0]->Maximum, 9999);
  ByteBuffer rec = Record(*s);
  auto e = Make<TBTOnOffDelay>("TBTOnOffDelay");
  TReader r(rec, 44);
  e->readFromStream(r, 44);
  EXPECT_EQ(e->OnDelay, 12);
  EXPECT_EQ(e->OffDelay, 34);
}

// Steps a monoflop every `step` counts for `count` steps with the trigger input as given by a
// function of the step number; returns Q per step.
template <class T, class F>
std::vector<bool> RunMono(T& m, FakeClock& clock, Rig& rig, std::int64_t step, int count, F trigger) {
  std::vector<bool> q;
  for (int i = 0; i < count; ++i) {
    clock.Advance(step);
    rig.Set(m, 0, trigger(i));
    m.Calculate();
    EXPECT_NE(High(m, 0), High(m, 1)) << "Q and /Q agree";
    q.push_back(High(m, 1));
  }
  return q;
}

TEST(Monoflop, RetriggerKeepsThePulseGoing) {
  ScopedFakeClock clock(1000);  // counts are milliseconds
  for (bool retrigger : {true, false}) {
    Rig rig;
    auto m = Make<TBTMonoFlop>("TBTMonoFlop");
    m->Retrigger = retrigger;
    m->SimStart();
    // Steps of 10 ms; a falling trigger edge every 500 ms, the first in step 1.
    auto q = RunMono(*m, clock, rig, 10, 300, [](int i) { return i % 50 == 0 ? 1 : 0; });
    if (retrigger) {
      for (int i = 1; i < 300; ++i) ASSERT_TRUE(q[static_cast<std::size_t>(i)]) << i;
    } else {
      // Ends 1 s after the first trigger; the next edge after that starts a new pulse.
      EXPECT_TRUE(q[100]);
      EXPECT_FALSE(q[101]);
      EXPECT_TRUE(q[151]);
      EXPECT_TRUE(q[250]);
      EXPECT_FALSE(q[251]);
    }
  }
}

TEST(Monoflop, ResetHoldsItOff) {
  ScopedFakeClock clock(1000);
  Rig rig;
  auto m = Make<TBTMonoFlop>("TBTMonoFlop");
  m->SimStart();
  rig.Set(*m, 1, 0);
  auto q = RunMono(*m, clock, rig, 10, 20, [](int i) { return i % 2; });
  for (bool b : q) EXPECT_FALSE(b);
  rig.Set(*m, 1, 1);
  q = RunMono(*m, clock, rig, 10, 3, [](int i) { return i % 2; });
  EXPECT_TRUE(q[0]);  // the trigger's level before the release counts: the first step falls
}

TEST(Monoflop, AdjustablePulseFromInputT) {
  ScopedFakeClock clock(1000);
  Rig rig;
  auto m = Make<TBTMonoFlopDyn>("TBTMonoFlopDyn");
  EXPECT_EQ(m->Input(1).Name(), "T");
  EXPECT_EQ(m->Input(2).Name(), "/RST");
  TBauteilPin t;
  t.Val = 0.2L;
  m->Input(1).Source = &t;
  m->SimStart();
  auto q = RunMono(*m, clock, rig, 10, 40, [](int i) { return i == 0 ? 1 : 0; });
  EXPECT_EQ(m->PulseMs, 200);
  EXPECT_TRUE(q[1]);
  EXPECT_TRUE(q[20]);
  EXPECT_FALSE(q[21]);
  // T of 0 or below: the pulse ends in the step that starts it.
  for (Value x : {0.0L, -1.0L}) {
    t.Val = x;
    q = RunMono(*m, clock, rig, 10, 2, [](int i) { return 1 - i; });
    EXPECT_FALSE(q[1]);
    EXPECT_FALSE(m->Triggered);
  }
}

// A version 39 record holds the duration as ticks of 50 ms and nothing after it.
TEST(Monoflop, OldRecordHoldsTheDurationInTicks) {
  ByteBuffer rec;
  {
    TWriter w(rec);
    for (int v : {0, 600, 400, 2, 2}) w.Integer(v);  // class data version, position, pin counts
    for (int i = 0; i < 5; ++i) w.Boolean(false);     // mirrored, four inversion flags
    w.Integer(20);
  }
  auto e = Make<TBTMonoFlop>("TBTMonoFlop");
  e->Retrigger = false;
  TReader r(rec, 39);
  e->readFromStream(r, 39);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(e->Duration, 20 * 0.05L);
  EXPECT_EQ(e->X, 600);
  auto m = Make<TBTMonoFlop>("TBTMonoFlop");
  // The current record: Integer 0, the flag, then the duration.
  m->Duration = 2.5L;
  m->Retrigger = false;
  ByteBuffer now = Record(*m);
  ByteBuffer tail;
  {
    TWriter w(tail);
    w.Integer(0);
    w.Boolean(false);
    w.Float(2.5L);
  }
  ASSERT_GT(now.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), now.end() - static_cast<std::ptrdiff_t>(tail.size())));
}

TEST(Monoflop, DialogsAndHint) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  auto m = Make<TBTMonoFlop>("TBTMonoFlop");
  EXPECT_EQ(m->GetHinweistext().substr(m->GetHinweistext().rfind('\r')), "\r1 s");
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.RowAt(0).Text(), "1");
    d.RowAt(0).SetText("2,5 s");
    d.RowAt(1).SetChecked(false);
    return int{mrOK};
  };
  EXPECT_EQ(m->Eigenschaften(), mrOK);
  EXPECT_EQ(Kinds(dlg), (std::vector<std::string>{"edit", "check", "caption", "edit", "check"}));
  EXPECT_EQ(dlg.Last().Rows[0]->Name(), "Dauer [s]");
  EXPECT_EQ(dlg.Last().Rows[0]->MaxLength, 0);
  EXPECT_EQ(dlg.Last().Rows[1]->Name(), "Retrigger");
  EXPECT_EQ(m->Duration, 2.5L);
  EXPECT_FALSE(m->Retrigger);
  // Cancelled: the duration stays, even with another text in the row.
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowAt(0).SetText("9");
    return int{mrCancel};
  };
  m->Eigenschaften();
  EXPECT_EQ(m->Duration, 2.5L);

  auto md = Make("TBTMonoFlopDyn");
  dlg.OnShow = nullptr;
  dlg.Answer = mrOK;
  md->Eigenschaften();
  EXPECT_EQ(Kinds(dlg), (std::vector<std::string>{"check", "caption", "edit", "check"}));
  EXPECT_EQ(dlg.Last().HelpContext, 18281);
}

// A pulse running at the stop runs again in full after the start.
TEST(Monoflop, TriggeredSurvivesStopAndStart) {
  ScopedFakeClock clock(1000);
  NetRun run;
  auto& src = PlaceSource(run.main, 1, 1000, 1000);
  auto& m = PlaceClass<TBTMonoFlop>(run.main, "TBTMonoFlop", 3000, 1000);
  Link(run.main, src.Output(0), m.Input(0));
  run.Start();
  src.Set(0, true);
  run.Steps(1);
  src.Set(0, false);
  run.Steps(1);
  clock.Advance(600);
  run.Steps(1);
  EXPECT_TRUE(High(m, 1));
  run.Stop();
  EXPECT_FALSE(High(m, 1));
  EXPECT_TRUE(TMemIniFile(run.ValueFile()).ReadBool("MAIN.MF1", "Triggered", false));
  clock.Advance(5000);
  run.Start();
  EXPECT_TRUE(High(m, 1));
  clock.Advance(900);
  run.Steps(1);
  EXPECT_TRUE(High(m, 1));
  clock.Advance(100);
  run.Steps(1);
  EXPECT_FALSE(High(m, 1));
}

TEST(PowerOnReset, OneLowPulseAfterTheFirstStep) {
  ScopedFakeClock clock(1000);
  auto p = Make("TBTPowerOnReset");
  EXPECT_EQ(p->InputCount(), 0);
  clock.Set(0xFFFFFFF0LL);  // the tick count wraps during the pulse
  p->SimStart();
  EXPECT_TRUE(High(*p, 0));
  clock.Advance(500);  // the time before the first step does not count
  std::vector<bool> out;
  for (int i = 0; i < 30; ++i) {
    p->Calculate();
    out.push_back(High(*p, 0));
    clock.Advance(5);
  }
  // Steps at 0, 5, 10, 15 ... ms after the first: low from 15 ms, high again from 105 ms.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], i < 3 || i > 20) << i * 5 << " ms";
  // No step between 10 and 100 ms: no low level at all.
  p->SimStart();
  p->Calculate();
  clock.Advance(200);
  p->Calculate();
  EXPECT_TRUE(High(*p, 0));
}

TEST(FrequencyCounter, TenHertzInput) {
  ScopedFakeClock clock(1000000);
  Rig rig;
  auto f = Make("TBTFreqCount");
  EXPECT_EQ(f->Input(0).Name(), "CLK");
  EXPECT_EQ(f->Output(0).Name(), "f");
  f->SimStart();
  // 1 ms steps; the input toggles every 50 ms (10 Hz), from 1.2 s on every 100 ms (5 Hz).
  bool level = false;
  for (int ms = 1; ms <= 2000; ++ms) {
    clock.Advance(1000);
    if (ms % (ms <= 1200 ? 50 : 100) == 0) level = !level;
    rig.Set(*f, 0, level);
    f->Calculate();
    Value v = f->Output(0).Val;
    // Nothing before a second has passed; then published once a second, so the slower input
    // shows only with the next window.
    double expected = ms < 1000 ? 0.0 : ms < 2000 ? 10.0 : 5.0;
    ASSERT_NEAR(static_cast<double>(v), expected, 0.01) << ms;
  }
}

TEST(FrequencyCounter, AboveHundredHertzCountsTheEdgesOfTheWindow) {
  ScopedFakeClock clock(1000000);
  Rig rig;
  auto f = Make("TBTFreqCount");
  f->SimStart();
  for (int step = 1; step <= 21000; ++step) {  // 100 µs steps, a 1 kHz input
    clock.Advance(100);
    rig.Set(*f, 0, (step / 5) % 2);
    f->Calculate();
  }
  EXPECT_NEAR(static_cast<double>(f->Output(0).Val), 1000.0, 1.0);
}

TEST(Ground, DrivesLowAndNeverPullsAWiredOrHigh) {
  NetRun run;
  auto& src = PlaceSource(run.main, 1, 1000, 1000);
  auto& gnd = PlaceClass(run.main, "TBTMasse", 3000, 1000);
  auto& probe = PlaceClass(run.main, "TBTVerzoegerung", 5000, 1000);
  EXPECT_EQ(gnd.Prefix, "");
  EXPECT_EQ(gnd.Output(0).Name(), "");
  Link(run.main, gnd.Output(0), src.Output(0));
  Link(run.main, gnd.Output(0), probe.Input(0));
  run.Start();
  EXPECT_EQ(gnd.Output(0).Val, 0.0L);
  for (bool high : {false, true, false}) {
    src.Set(0, high);
    run.Steps(2);
    EXPECT_EQ(probe.GetInputBool(0), high);
  }
}

}  // namespace
