/*
 * Drives a two-point controller, a dead zone and a backlash element through tables of input
 * values. The controller and the backlash depend on earlier steps, so one object runs through the
 * whole sequence and the order of the rows matters; the dead zone gets a new object per row. Kept
 * state is saved to an ini object in memory and loaded into a second component.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Rig.h"
#include "components/analog/Nonlinear.h"
#include "platform/IniFile.h"

namespace {

TEST(TwoPoint, SwitchesOutsideTheHysteresisAndKeepsItsStateAcrossRuns) {
  auto r = Make<TBT_2_Punkt_Regler>("TBT_2_Punkt_Regler");
  Rig rig;
  rig.Set(*r, 0, 10);
  rig.Set(*r, 2, 2);
  struct Step {
    Value x;
    bool on;
  };
  // With 10 at input 0 and 2 at input 2 the limits are 9 and 11: on below 9, off above 11. Exactly
  // 9 or 11 changes nothing, nor does 10 in between.
  for (const Step& s : {Step{12, false}, Step{9, false}, Step{8.99L, true}, Step{11, true}, Step{11.01L, false},
                        Step{10, false}}) {
    rig.Set(*r, 1, s.x);
    r->Calculate();
    EXPECT_EQ(r->On, s.on) << static_cast<double>(s.x);
    EXPECT_EQ(High(*r, 0), s.on) << static_cast<double>(s.x);
  }
  rig.Set(*r, 1, 0);
  r->Calculate();
  ASSERT_TRUE(r->On);
  TMemIniFile ini("");
  r->SaveDefaultSet(ini, "MAIN");
  auto next = Make<TBT_2_Punkt_Regler>("TBT_2_Punkt_Regler");
  next->LoadDefaultSet(ini, "MAIN", 0);
  // The output is already high after loading, before any Calculate.
  EXPECT_TRUE(High(*next, 0));
}

TEST(DeadZone, TableOfCases) {
  struct Row {
    Value x, xl, xh, y;
  };
  // Outside the zone the nearer limit is subtracted: 3 - 1 = 2. With the limits crossed, xl = 2
  // and xh = 1, both rows subtract xl: 5 - 2 = 3 and -5 - 2 = -7.
  for (const Row& r : {Row{0.5L, -1, 1, 0}, Row{1, -1, 1, 0}, Row{3, -1, 1, 2}, Row{-3, -1, 1, -2},
                       Row{-1, -1, 1, 0}, Row{5, 2, 1, 3}, Row{-5, 2, 1, -7}}) {
    auto d = Make("TBT_Totzone");
    Rig rig;
    rig.SetAll(*d, {r.x, r.xl, r.xh});
    d->Calculate();
    EXPECT_EQ(d->Output(0).Val, r.y) << static_cast<double>(r.x);
  }
}

TEST(Backlash, SequenceAndRetainedWindow) {
  auto b = Make<TBT_Spiel>("TBT_Spiel");
  Rig rig;
  rig.Set(*b, 1, 2);
  struct Step {
    Value x, w, y;
  };
  // W = 2 from 0: rising to 5 gives 4 (window [3, 5]); 4 leaves it; 2 gives 3; a wider play
  // keeps the centre.
  for (const Step& s : {Step{5, 2, 4}, Step{4, 2, 4}, Step{2, 2, 3}, Step{3, 2, 3}, Step{3, 4, 3}, Step{6, 4, 4}}) {
    rig.Set(*b, 0, s.x);
    rig.Set(*b, 1, s.w);
    b->Calculate();
    EXPECT_EQ(b->Output(0).Val, s.y) << static_cast<double>(s.x);
  }
  TMemIniFile ini("");
  b->SaveDefaultSet(ini, "MAIN");
  auto next = Make<TBT_Spiel>("TBT_Spiel");
  next->LoadDefaultSet(ini, "MAIN", 0);
  // The last step had centre 3 and play 4, window [1, 5]. An input of 6 pushed it to [2, 6],
  // centre 4.
  EXPECT_EQ(next->Output(0).Val, 4);
  EXPECT_EQ(next->H, 6);
  EXPECT_EQ(next->L, 2);
  // A negative play outputs X + W / 2 on every step.
  rig.Set(*next, 0, 1);
  rig.Set(*next, 1, -2);
  next->Calculate();
  EXPECT_EQ(next->Output(0).Val, 0);
}

}  // namespace
