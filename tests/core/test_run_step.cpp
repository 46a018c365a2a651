// Step, tick, stop and the live displays of a prepared board; the hardware wait that runs steps
// inside a step.
#include <gtest/gtest.h>

#include "RunFixture.h"

namespace {

struct StepRateScope {
  explicit StepRateScope(int r) { StepRate = r; }
  ~StepRateScope() { StepRate = 0; }
};

}  // namespace

TEST(RunStep, ObjectListOrderIsStepOrder) {
  TPlatine main;
  TRunProbe& p = Place<TRunProbe>(main, 3000, 1000);  // placed before its source
  TRunSource& s = Place<TRunSource>(main, 1000, 1000);
  s.Counting = true;
  Link(main, s.Output(0), p.Input(0));
  main.SimStart();
  for (int i = 0; i < 3; ++i) main.Step();
  EXPECT_EQ(p.Seen, (std::vector<Value>{0, 1, 2})) << "before its source: the previous step's value";
  main.SimStop();

  main.Select(&p, true);
  main.BringToFront();
  main.SelectAll(false);
  s.Out = 0;
  main.SimStart();
  for (int i = 0; i < 3; ++i) main.Step();
  EXPECT_EQ(p.Seen, (std::vector<Value>{1, 2, 3})) << "brought to the front: the same step's value";
}

TEST(RunStep, RedrawThrottleFollowsTheStepRate) {
  TPlatine main;
  FakeView view;
  main.RunView = &view;
  main.Visible = true;
  TRunSource& s = Place<TRunSource>(main, 1000, 1000);
  TRunProbe& p = Place<TRunProbe>(main, 3000, 1000);
  Link(main, s.Output(0), p.Input(0));
  main.SimStart();
  main.LineDisplay = true;

  struct Case {
    int rate;
    bool line, status, visible;
    int steps, updates, statusDraws;
  } cases[] = {
      {5700, true, false, true, 1000, 10, 0},  // every 100th step
      {5700, false, true, true, 1000, 0, 10 * 2},
      {61, true, false, true, 10, 10, 0},      // every step just above 60
      {60, true, true, true, 1000, 0, 0},      // at 60 and below only the tick draws
      {5700, true, true, false, 1000, 0, 0},   // a hidden board draws nothing
      {5700, false, false, true, 1000, 0, 0},
  };
  for (const Case& c : cases) {
    StepRateScope rate(c.rate);
    main.LineDisplay = c.line;
    main.StatusDisplay = c.status;
    main.Visible = c.visible;
    main.StepCounter = 0;
    view = FakeView();
    for (int i = 0; i < c.steps; ++i) main.Step();
    EXPECT_EQ(view.Updates, c.updates) << c.rate;
    EXPECT_EQ(view.Status, c.statusDraws) << c.rate;  // every stepped component each time
  }
}

TEST(RunStep, MacroBoardShownInItsTabRedrawsAtTheTopBoardsRate) {
  // The macro board's own counter never moves; throttled by it, a shown macro tab would be
  // redrawn on every step of a fast run.
  StepRateScope rate(5700);
  TPlatine main;
  main.LineDisplay = true;
  TMakro& m = AddMakro(main, 2000, 1000, 1, 1);
  FakeView inner;
  m.InnerBoard()->RunView = &inner;
  main.SimStart();
  m.InnerBoard()->Visible = true;
  for (int i = 0; i < 1000; ++i) main.Step();
  EXPECT_EQ(inner.Updates, 10) << "every 100th step of the top board, as the top board itself";
  EXPECT_EQ(m.InnerBoard()->StepCounter, 0);
  EXPECT_EQ(main.StepCounter, 1000);
}

TEST(RunStep, DisplaysSwitchedOnBeforeTheFirstRunReachEveryMacroBoard) {
  // The buttons switch the boards of the last preparation; before the first run that is the
  // main board alone.
  TPlatine main;
  TMakro& m = AddMakro(main, 2000, 1000, 1, 1);
  main.LineDisplay = true;
  main.StatusDisplay = true;
  main.SetStatusDisplay(true);
  ASSERT_FALSE(m.InnerBoard()->Objects().empty());
  main.SimStart();
  for (const auto& o : m.InnerBoard()->Objects()) {
    EXPECT_TRUE(o->LineDisplay) << o->ClassName();
    EXPECT_TRUE(o->StatusDisplay) << o->ClassName();
  }
  main.SimStop();
}

TEST(RunStep, LineDisplayRepaintsChangedWiresAndTheirComponents) {
  TPlatine main;
  FakeView view;
  main.RunView = &view;
  main.Visible = true;
  main.LineDisplay = true;
  TRunSource& s = Place<TRunSource>(main, 1000, 1000);
  TRunProbe& p = Place<TRunProbe>(main, 3000, 1000);
  TRunProbe& open = Place<TRunProbe>(main, 3000, 2000);
  TSegment& wire = Link(main, s.Output(0), p.Input(0));
  main.SimStart();

  s.Out = 5;
  main.Step();
  main.Tick();
  EXPECT_TRUE(wire.ShownHigh);
  EXPECT_TRUE(open.Input(0).Stub->ShownHigh) << "a net without an output shows high";
  // The wire and three stubs changed (the open input's stub too); the two components whose
  // stubs changed redraw their pin levels.
  EXPECT_EQ(view.Painted, 4);
  EXPECT_EQ(view.PinLevels, 3);
  EXPECT_FALSE(s.PinLevelsDirty || p.PinLevelsDirty || open.PinLevelsDirty);
  EXPECT_TRUE(s.StatusDirty);

  // Nothing changed: nothing repainted.
  view = FakeView();
  main.Tick();
  EXPECT_EQ(view.Painted, 0);
  EXPECT_EQ(view.PinLevels, 0);
  EXPECT_EQ(view.Updates, 1);

  s.Out = 1;
  main.Step();
  main.Tick();
  EXPECT_FALSE(wire.ShownHigh);
  EXPECT_EQ(view.Painted, 3);

  // Status display on the tick: every stepped component, dirty or not.
  main.StatusDisplay = true;
  view = FakeView();
  main.Tick();
  EXPECT_EQ(view.Status, 3);
  EXPECT_FALSE(s.StatusDirty);

  // The line display switched off at the stop: objects lose the flag, the board keeps it.
  main.SetLineDisplay(false);
  EXPECT_FALSE(wire.LineDisplay);
  EXPECT_FALSE(p.LineDisplay);
  EXPECT_TRUE(main.LineDisplay);
}

TEST(RunStep, TickReachesMacroBoardsAndStopReachesEveryComponent) {
  RunLog().clear();
  TPlatine main;
  TRunCounter& a = Place<TRunCounter>(main, 1000, 1000);
  TMakro& m = AddMakro(main, 2000, 1000, 1, 1);
  TMakro& nested = AddMakro(*m.InnerBoard(), 1000, 1000, 1, 1);
  TRunCounter& b = Place<TRunCounter>(*nested.InnerBoard(), 1000, 1000);
  main.SetBoardName("MAIN");
  main.SimStart();
  for (int i = 0; i < 4; ++i) main.Step();
  main.Tick();
  main.Tick();
  EXPECT_EQ(a.Count, 4);
  EXPECT_EQ(b.Count, 4);
  EXPECT_EQ(a.Ticks, 2);
  EXPECT_EQ(b.Ticks, 2);
  RunLog().clear();
  main.SimStop();
  // A component without its own stop operation is reset by its start operation.
  EXPECT_EQ(RunLog(), (std::vector<std::string>{"start MAIN.CNT1", "start MAIN_MCR1_MCR1.CNT1"}));
  EXPECT_EQ(b.Count, 0);
}

TEST(RunStep, HardwareWaitRunsNestedStepsOfTheTopBoardAndEnds) {
  FakePlatform ui;
  ScopedFakeClock clock;
  ui.Clock = &clock;
  TPlatine main;
  TMakro& m = AddMakro(main, 2000, 1000, 1, 1);
  TRunHardware& hw = Place<TRunHardware>(*m.InnerBoard(), 1000, 1000);  // deep inside a macro
  TRunCounter& c = Place<TRunCounter>(main, 1000, 1000);
  main.SimStart();
  ASSERT_TRUE(hw.Itf.Port.OnWait);

  main.Step();
  // The outer wait stepped the top board once; the transfer met again in that nested step
  // only waited, so the nesting ends there.
  EXPECT_EQ(main.StepCounter, 2);
  EXPECT_EQ(c.Count, 2);
  EXPECT_EQ(hw.Calls, 2);
  EXPECT_EQ(hw.MaxDepth, 2);
  EXPECT_GE(clock.Counter(), 3000) << "3 ms of fake time passed";
  EXPECT_GT(ui.OpenPasses, 0) << "the outer wait lets the message queue run";
  EXPECT_FALSE(hw.Itf.Port.Waiting);

  // A port with the no-messages flag keeps the queue shut; a negative time waits without
  // steps.
  hw.Itf.Port.NoMessages = true;
  int passes = ui.OpenPasses;
  main.Step();
  EXPECT_EQ(ui.OpenPasses, passes);
  hw.WaitMs = -3;
  main.StepCounter = 0;
  main.Step();
  EXPECT_EQ(main.StepCounter, 1);

  // After the stop the wait steps nothing.
  hw.WaitMs = 3;
  main.SimStop();
  hw.Calls = 0;
  hw.Itf.Port.Wait(3);
  EXPECT_EQ(hw.Calls, 0);
}

TEST(RunStep, WaitCallbackCapsNestingOfPortsThatCannotSeeEachOther) {
  FakePlatform ui;
  ScopedFakeClock clock;
  ui.Clock = &clock;
  // Every step makes a fresh wait on a port nobody else waits on: only the cap ends it.
  struct Chain : TRunHardware {
    std::vector<std::unique_ptr<FakePort>> ports;
    void Calculate() override {
      ++Calls;
      ports.push_back(std::make_unique<FakePort>());
      ports.back()->OnWait = Itf.OnWait;
      ports.back()->Wait(1);
    }
  };
  TPlatine main;
  auto& chain = static_cast<Chain&>(main.AddBauteil(std::make_unique<Chain>()));
  main.SimStart();
  main.Step();
  EXPECT_EQ(chain.Calls, TWaitCallback::kMaxNesting + 1);
}
