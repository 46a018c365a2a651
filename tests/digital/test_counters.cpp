// Counters: counting on the falling clock edge, wrap at the top, the lagging ripple carry,
// decade limits, load, enables, reset and the count kept across runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Net.h"
#include "Rig.h"
#include "components/digital/Clocks.h"
#include "components/digital/Counters.h"
#include "core/Translator.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {

enum { CK, RST, UD, ENT, ENP, LD, D0 };

int Shown(const TBTCounterBase& c) {
  int v = 0;
  for (int i = 1; i < c.OutputCount(); ++i)
    if (High(c, i)) v |= 1 << (c.Bits() - i);
  return v;
}
bool Rco(const TBTCounterBase& c) { return High(c, 0); }

// One step with the clock at a level.
void Step(Rig& rig, TBTCounterBase& c, int clock) {
  rig.Set(c, CK, clock);
  c.Calculate();
}
// A falling edge: a high step, then a low one.
void Pulse(Rig& rig, TBTCounterBase& c) {
  Step(rig, c, 1);
  Step(rig, c, 0);
}

TEST(Counters, PinsNamesAndShape) {
  struct Row {
    const char* cls;
    int bits, top, inputs;
    const char* prefix;
  };
  for (const Row& r : {Row{"TBTCNT4", 4, 15, 5, "ZBIN"}, Row{"TBTCNT8", 8, 255, 5, "Z8BIN"},
                       Row{"TBTCNT16", 16, 65535, 5, "Z16BIN"}, Row{"TBTCNT4D", 4, 9, 5, "ZDEK"},
                       Row{"TBTCNTL", 4, 15, 10, "ZBINL"}, Row{"TBTCNTLD", 4, 9, 10, "ZDEKL"},
                       Row{"TBTCNTL8", 8, 255, 14, "Z8BINL"}, Row{"TBTCNTL16", 16, 65535, 22, "Z16BINL"}}) {
    auto c = Make<TBTCounterBase>(r.cls);
    ASSERT_TRUE(c) << r.cls;
    EXPECT_EQ(c->Top(), r.top);
    ASSERT_EQ(c->InputCount(), r.inputs);
    ASSERT_EQ(c->OutputCount(), r.bits + 1);
    EXPECT_EQ(c->Prefix, r.prefix);
    EXPECT_EQ(c->HelpContext, 24000);
    EXPECT_FALSE(c->HasOptions);
    const char* in[] = {"|CK", "/RST", "U/D", "/ENT", "/ENP", "/LD"};
    for (int i = 0; i < std::min(r.inputs, 6); ++i) EXPECT_EQ(c->Input(i).Name(), in[i]);
    if (r.inputs > 6) {
      EXPECT_EQ(c->Input(6).Name(), "D0");
      EXPECT_EQ(c->Input(r.inputs - 1).Name(), "D" + std::to_string(r.bits - 1));
    }
    EXPECT_EQ(c->Output(0).Name(), "/RCO");
    EXPECT_EQ(c->Output(1).Name(), "Q" + std::to_string(r.bits - 1));
    EXPECT_EQ(c->Output(r.bits).Name(), "Q0");
  }
  LanguageIndex = 2;
  EXPECT_EQ(Make("TBTCNTL16")->BiboName(), "Coumpteur 16 bits\ravec chargement");
  LanguageIndex = 0;
  EXPECT_EQ(Make("TBTCNT4")->BiboName(), "4-bit Z\xE4hler");
}

// A fast clock drives a 4-bit counter through a real net; each step is half a clock period.
TEST(Counters, ClockDrivenCountWrapsAndCarryLagsOneStep) {
  ScopedFakeClock clock(1000000);
  NetRun run;
  auto& g = PlaceClass<TBTHiTakt>(run.main, "TBTHiTakt", 1000, 1000);
  auto& c = PlaceClass<TBTCounterBase>(run.main, "TBTCNT4", 3000, 1000);
  Link(run.main, g.Output(0), c.Input(CK));
  g.Frequency = 1000;  // a half period is 500 counts
  run.Start();
  std::vector<int> counts;
  std::vector<bool> rco;
  for (int i = 0; i < 36; ++i) {
    clock.Advance(500);
    run.Steps(1);
    counts.push_back(Shown(c));
    rco.push_back(Rco(c));
  }
  // The clock rises in odd steps and falls in even ones; the count follows the falls.
  for (int i = 0; i < 36; ++i) EXPECT_EQ(counts[static_cast<std::size_t>(i)], ((i + 1) / 2) % 16) << "step " << i + 1;
  // 15 is reached in step 30 and left in step 32; /RCO shows it in steps 31 and 32.
  for (int i = 0; i < 36; ++i) EXPECT_EQ(rco[static_cast<std::size_t>(i)], i + 1 == 31 || i + 1 == 32) << "step " << i + 1;
  run.Stop();
  EXPECT_EQ(Shown(c), 0);  // the stop shows the start state
}

TEST(Counters, CountingDownWrapsToTheTopOfEachMember) {
  for (auto [cls, top] : {std::pair{"TBTCNT4", 15}, {"TBTCNT8", 255}, {"TBTCNT16", 65535}, {"TBTCNT4D", 9}}) {
    Rig rig;
    auto c = Make<TBTCounterBase>(cls);
    c->SimStart();
    rig.Set(*c, UD, 0);
    Step(rig, *c, 1);
    EXPECT_FALSE(Rco(*c));
    Step(rig, *c, 1);
    // 0 is the terminal count downwards: high in the second step without any edge.
    EXPECT_TRUE(Rco(*c)) << cls;
    Step(rig, *c, 0);
    EXPECT_EQ(c->Count, top) << cls;
    EXPECT_EQ(Shown(*c), top) << cls;
    EXPECT_TRUE(Rco(*c));  // still the value of the step before
    Step(rig, *c, 0);
    EXPECT_FALSE(Rco(*c));
  }
}

TEST(Counters, DecadeLimitsApplyInBothDirections) {
  for (const char* cls : {"TBTCNTLD", "TBTCNTL"}) {
    for (int up : {1, 0}) {
      Rig rig;
      auto c = Make<TBTCounterBase>(cls);
      c->SimStart();
      rig.SetNumber(*c, D0, 4, 12);
      rig.Set(*c, LD, 0);
      rig.Set(*c, UD, up);
      Step(rig, *c, 1);
      EXPECT_EQ(Shown(*c), 12) << cls << " loads 10 to 15 without complaint";
      rig.Set(*c, LD, 1);
      Pulse(rig, *c);
      // Above 9 goes to 0 whichever way it counts; the binary counter just counts on.
      int expected = c->Top() == 9 ? 0 : up ? 13 : 11;
      EXPECT_EQ(Shown(*c), expected) << cls << " up " << up;
    }
  }
}

TEST(Counters, LoadEnableAndReset) {
  Rig rig;
  auto c = Make<TBTCounterBase>("TBTCNTL8");
  c->SimStart();
  Pulse(rig, *c);
  Pulse(rig, *c);
  EXPECT_EQ(c->Count, 2);

  // Either enable low stops the count; /ENT low also silences the carry.
  for (int en : {ENT, ENP}) {
    rig.Set(*c, en, 0);
    Pulse(rig, *c);
    EXPECT_EQ(c->Count, 2);
    rig.Set(*c, en, 1);
  }

  // Load acts on its level, without a clock, and wins over a count in the same step.
  rig.SetNumber(*c, D0, 8, 200);
  Step(rig, *c, 1);
  rig.Set(*c, LD, 0);
  Step(rig, *c, 0);
  EXPECT_EQ(Shown(*c), 200);
  rig.SetNumber(*c, D0, 8, 77);
  Step(rig, *c, 0);
  EXPECT_EQ(Shown(*c), 77);
  rig.Set(*c, LD, 1);
  Pulse(rig, *c);
  EXPECT_EQ(Shown(*c), 78);

  // Reset wins over load; counting resumes from 0 once it is released.
  rig.Set(*c, LD, 0);
  rig.Set(*c, RST, 0);
  Step(rig, *c, 1);
  EXPECT_EQ(Shown(*c), 0);
  rig.Set(*c, LD, 1);
  Step(rig, *c, 0);  // a fall during reset counts nothing
  EXPECT_EQ(Shown(*c), 0);
  rig.Set(*c, RST, 1);
  Pulse(rig, *c);
  EXPECT_EQ(Shown(*c), 1);

  // With /ENT low the terminal count gives no carry.
  rig.SetNumber(*c, D0, 8, 255);
  rig.Set(*c, LD, 0);
  rig.Set(*c, ENT, 0);
  Step(rig, *c, 1);
  Step(rig, *c, 1);
  EXPECT_FALSE(Rco(*c));
  rig.Set(*c, ENT, 1);
  Step(rig, *c, 1);
  Step(rig, *c, 1);
  EXPECT_TRUE(Rco(*c));
}

TEST(Counters, OpenClockNeverCountsOpenEnablesCount) {
  Rig rig;
  auto c = Make<TBTCounterBase>("TBTCNT4");
  c->SimStart();
  for (int i = 0; i < 5; ++i) c->Calculate();  // every input open: the clock reads high
  EXPECT_EQ(c->Count, 0);
  Pulse(rig, *c);
  EXPECT_EQ(c->Count, 1);
}

// The first step of a run counts when the clock reads low and the last run ended with it high.
TEST(Counters, RememberedClockLevelSpansRuns) {
  Rig rig;
  auto c = Make<TBTCounterBase>("TBTCNT4");
  c->SimStart();
  Step(rig, *c, 1);
  c->SimStop();
  c->SimStart();
  Step(rig, *c, 0);
  EXPECT_EQ(c->Count, 1);
}

TEST(Counters, RestoredCountAboveTopShowsItsLowBitsThenWraps) {
  auto c = Make<TBTCounterBase>("TBTCNT4");
  TMemIniFile ini;
  ini.WriteInteger("MAIN.ZBIN0", "Z", 21);  // an edited values file
  c->SimStart();
  c->LoadDefaultSet(ini, "MAIN", 0);
  EXPECT_EQ(Shown(*c), 21 & 15);
  Rig rig;
  Pulse(rig, *c);
  EXPECT_EQ(c->Count, 0);
}

// Through real stop and start: every member but the loadable 4-bit counter resumes its count.
TEST(Counters, CountSurvivesStopAndStart) {
  NetRun run;
  auto& src = PlaceSource(run.main, 1, 1000, 1000);
  std::vector<TBTCounterBase*> counters;
  int x = 3000;
  for (const char* cls : {"TBTCNT4", "TBTCNTL", "TBTCNT16", "TBTCNTLD"}) {
    counters.push_back(&PlaceClass<TBTCounterBase>(run.main, cls, x, 1000));
    Link(run.main, src.Output(0), counters.back()->Input(CK));
    x += 2000;
  }
  run.Start();
  for (int i = 0; i < 3; ++i) {
    src.Set(0, true);
    run.Steps(1);
    src.Set(0, false);
    run.Steps(1);
  }
  for (auto* c : counters) EXPECT_EQ(Shown(*c), 3) << c->ClassName();
  run.Stop();
  for (auto* c : counters) EXPECT_EQ(Shown(*c), 0) << c->ClassName();
  TMemIniFile file(run.ValueFile());
  EXPECT_EQ(file.ReadInteger("MAIN.ZBIN1", "Z", -1), 3);
  EXPECT_FALSE(file.ValueExists("MAIN.ZBINL1", "Z"));
  run.Start();
  EXPECT_EQ(Shown(*counters[0]), 3);
  EXPECT_EQ(Shown(*counters[1]), 0);
  EXPECT_EQ(Shown(*counters[2]), 3);
  EXPECT_EQ(Shown(*counters[3]), 3);
  run.Steps(1);
  src.Set(0, true);
  run.Steps(1);
  src.Set(0, false);
  run.Steps(1);
  EXPECT_EQ(Shown(*counters[0]), 4);
  EXPECT_EQ(Shown(*counters[1]), 1);
}

}  // namespace
