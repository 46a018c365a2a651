/*
 * Checks the arithmetic and scaling components one calculation at a time, without a net or a
 * clock. Each test makes a component by class name, lets a Rig attach fixed sources to its inputs,
 * calls Calculate and reads the output pins. Inputs must be set before Calculate, since the
 * outputs change only in that call. Expected values are compared exactly, so a change in rounding,
 * limiting or a boundary comparison shows up as a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Rig.h"
#include "components/analog/Scaling.h"
#include "core/Translator.h"

namespace {

// NaN is the one value unequal to itself, which is how SetAll recognises it and leaves that input
// without a source.
const Value kOpen = std::numeric_limits<Value>::quiet_NaN();

TEST(Arithmetic, TableOfCases) {
  struct Row {
    const char* cls;
    std::vector<Value> in;
    Value out;
  };
  const Row rows[] = {
      {"TBTAdd", {kOpen, kOpen}, 0},
      {"TBTAdd", {1.5L, 2, -4}, -0.5L},
      {"TBTMul", {3, kOpen}, 0},
      {"TBTMul", {2, 3, -4}, -24},
      {"TBTSub", {10, 3, 2}, 5},
      {"TBTDiv", {12, 3, 2}, 2},
      {"TBTDiv", {-6, 0}, 1e12L},          // positive whatever the dividend's sign
      {"TBTDiv", {12, 3, 0, 5}, 1e12L},    // stops at the zero divisor
      {"TBTDiv", {-6, kOpen}, 1e12L},      // an open divisor reads 0
      {"TBTDiv", {1, 3}, 1.0L / 3.0L},     // extended precision, unrounded
  };
  for (const Row& r : rows) {
    auto b = Make(r.cls);
    ASSERT_TRUE(b) << r.cls;
    // The row's length sets the input count, and this has to come before SetAll, which addresses
    // one input per value.
    b->SetInputCount(static_cast<int>(r.in.size()));
    Rig rig;
    rig.SetAll(*b, r.in);
    b->SimStart();
    EXPECT_EQ(b->Output(0).Val, 0);
    b->Calculate();
    EXPECT_EQ(b->Output(0).Val, r.out) << r.cls << " with " << r.in.size() << " inputs";
  }
}

TEST(Arithmetic, PinsAndInvertedInput) {
  auto add = Make("TBTAdd");
  EXPECT_EQ(add->Prefix, "ADD");
  EXPECT_EQ(add->HelpContext, 18465);
  add->SetInputCount(16);
  EXPECT_EQ(add->Input(0).Name(), "E0");
  EXPECT_EQ(add->Input(15).Name(), "E15");
  EXPECT_EQ(add->Output(0).Name(), "A");
  EXPECT_EQ(add->Body.Right - add->Body.Left, 160);
  EXPECT_EQ(add->Body.Bottom - add->Body.Top, 680);
  add->SetInputCount(2);
  Rig rig;
  rig.Set(*add, 0, 2);
  rig.Set(*add, 1, 3);
  // Inversion of an analog input negates its value: 2 + (-3) = -1.
  add->Input(1).Inverted = true;
  add->Calculate();
  EXPECT_EQ(add->Output(0).Val, -1);
}

TEST(Scaling, OffsetGainTriggerComparator) {
  auto off = Make<TBTOffset>("TBTOffset");
  off->Constant = -2.5L;
  // One Rig can serve several components and repeated Set calls: each call adds a new source, and
  // the deque never moves the earlier ones that inputs still point to.
  Rig rig;
  rig.Set(*off, 0, 1);
  off->Calculate();
  EXPECT_EQ(off->Output(0).Val, -1.5L);
  EXPECT_EQ(off->Input(0).Name(), "x");
  EXPECT_EQ(off->Output(0).Name(), "y");

  auto gain = Make<TBTGain>("TBTGain");
  EXPECT_EQ(gain->Factor, 1);
  gain->Factor = 4;
  rig.Set(*gain, 0, 2.5L);
  gain->Calculate();
  EXPECT_EQ(gain->Output(0).Val, 10);

  auto trg = Make<TBTTrigger>("TBTTrigger");
  trg->Threshold = 2.5L;
  // The threshold itself does not trigger: 2.5 stays low, 2.5000001 goes high.
  for (auto [e, high] : {std::pair<Value, bool>{2.5L, false}, {2.5000001L, true}, {-3, false}}) {
    rig.Set(*trg, 0, e);
    trg->Calculate();
    EXPECT_EQ(High(*trg, 0), high) << static_cast<double>(e);
  }

  auto cmp = Make("TBTAnalogVgl");
  cmp->Calculate();  // both open: 0 = 0
  EXPECT_FALSE(High(*cmp, 0));
  EXPECT_TRUE(High(*cmp, 1));
  EXPECT_FALSE(High(*cmp, 2));
  EXPECT_EQ(cmp->Output(2).Name(), "A>B");
  rig.Set(*cmp, 0, 1);
  rig.Set(*cmp, 1, 2);
  cmp->Calculate();
  EXPECT_TRUE(High(*cmp, 0));
  EXPECT_FALSE(High(*cmp, 1));
}

TEST(Scaling, ComparatorPrefixFollowsLanguageAtCreation) {
  // LanguageIndex is shared by the whole process, so it is put back at the end for the tests that
  // follow.
  std::uint8_t keep = LanguageIndex;
  const char* prefixes[] = {"AVG", "ACP", "CPA"};
  for (std::uint8_t l = 0; l < 3; ++l) {
    LanguageIndex = l;
    EXPECT_EQ(Make("TBTAnalogVgl")->Prefix, prefixes[l]);
  }
  LanguageIndex = keep;
}

TEST(Scaling, AmplifierLimitsItsOperands) {
  struct Row {
    Value in, a, off, out;
  };
  // The first row gives 1e20 instead of 2e21, the bound on the result. The second gives 1e12
  // instead of 1e13, far below that bound, so the gain has a limit of its own.
  for (const Row& r : {Row{1e21L, 2, 0, 1e20L}, Row{1, 1e13L, 0, 1e12L}, Row{2, 3, 1, 7},
                       Row{-1e21L, 1e13L, -1e21L, -1e20L}}) {
    auto amp = Make("TBTVerstaerker");
    Rig rig;
    rig.SetAll(*amp, {r.in, r.a, r.off});
    amp->Calculate();
    EXPECT_EQ(amp->Output(0).Val, r.out) << static_cast<double>(r.in);
  }
}

TEST(Scaling, LimiterWithCrossedAndNormalLimits) {
  struct Row {
    Value en, in, hi, lo, a;
    bool clpL, clpH;
  };
  const Row rows[] = {
      {5, 4, 3, 5, 5, true, true},   // LiL above LiH: both hold, LiL wins
      {5, 2, 3, 5, 5, true, false},
      {5, 6, 3, 5, 3, false, true},
      {5, 7, 10, 0, 7, false, false},
      {0, 20, 10, 0, 20, false, false},  // disabled: passes unchanged
  };
  for (const Row& r : rows) {
    auto lim = Make("TBTLimiter");
    Rig rig;
    rig.SetAll(*lim, {r.en, r.in, r.hi, r.lo});
    lim->Calculate();
    // The flags judge the input, not the limited value: 2 is raised to 5, above the upper limit 3,
    // yet the high flag stays low.
    EXPECT_EQ(lim->Output(2).Val, r.a) << static_cast<double>(r.in);
    EXPECT_EQ(High(*lim, 0), r.clpL);
    EXPECT_EQ(High(*lim, 1), r.clpH);
  }
}

TEST(Scaling, RangeCheckWithEqualBoundsNeverReportsInside) {
  struct Row {
    Value xh, x, xl;
    bool ol, ok, oh;
  };
  // The upper bound already counts as above: 10 within 0 to 10 reports oh. With both bounds at 5,
  // 4 is below and 5 is above, which leaves nothing for ok.
  for (const Row& r : {Row{5, 4, 5, true, false, false}, Row{5, 5, 5, false, false, true},
                       Row{5, 6, 5, false, false, true}, Row{10, 3, 0, false, true, false},
                       Row{10, 10, 0, false, false, true}}) {
    auto rc = Make("TBTRangeCheck");
    Rig rig;
    rig.SetAll(*rc, {r.xh, r.x, r.xl});
    rc->Calculate();
    EXPECT_EQ(High(*rc, 0), r.ol) << static_cast<double>(r.x);
    EXPECT_EQ(High(*rc, 1), r.ok);
    EXPECT_EQ(High(*rc, 2), r.oh);
  }
}

TEST(Scaling, HintsEndWithTheSetting) {
  auto off = Make<TBTOffset>("TBTOffset");
  off->Constant = -2.5L;
  std::string h = off->GetHinweistext();
  // Only the tail is compared, so the text before the carriage return may change freely.
  EXPECT_EQ(h.substr(h.size() - 7), "\r= -2.5") << h;
  auto trg = Make<TBTTrigger>("TBTTrigger");
  trg->Threshold = 3;
  h = trg->GetHinweistext();
  EXPECT_EQ(h.substr(h.size() - 4), "\r= 3");
}

}  // namespace
