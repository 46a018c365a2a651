/*
 * Checks the fixed value, the polynomial and the selectable math function through their pins:
 * inputs are set with a Rig, Calculate runs one step, and the outputs are compared. Outputs of the
 * math table are preset to 42, so a function called outside its domain shows by leaving that
 * number in place. The last test goes through the stored record instead and patches its final byte
 * to see which function indexes the reader takes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Rig.h"
#include "components/analog/Functions.h"
#include "core/Translator.h"
#include "platform/Locale.h"

namespace {

const Value kPi = 3.141592653589793238462643383279502884L;

TEST(FixedValue, WritesItsValueAtRunStartOnly) {
  FixedLocale loc(".");
  ScopedLocale use(loc);
  auto f = Make<TBTFest>("TBTFest");
  EXPECT_EQ(f->Wert, 1);
  f->Wert = 2.5L;
  // SimStart copies Wert to the output. Calculate leaves the output alone, which is why the 7 set
  // during the run does not appear.
  f->SimStart();
  EXPECT_EQ(f->Output(0).Val, 2.5L);
  f->Wert = 7;  // changed during a run: reaches the output at the next start
  f->Calculate();
  EXPECT_EQ(f->Output(0).Val, 2.5L);
  f->Wert = 2.5L;
  std::string h = f->GetHinweistext();
  // The last six characters are the carriage return and "= 2.5"; the decimal point comes from the
  // FixedLocale in use.
  EXPECT_EQ(h.substr(h.size() - 6), "\r= 2.5");
  std::uint8_t keep = LanguageIndex;
  const char* prefixes[] = {"FW", "FV", "VF"};
  for (std::uint8_t l = 0; l < 3; ++l) {
    LanguageIndex = l;
    // The component is made anew for each index, so its prefix is chosen under the language just
    // set.
    EXPECT_EQ(Make("TBTFest")->Prefix, prefixes[l]);
  }
  // LanguageIndex is global, so later tests in the same process would otherwise run in the last
  // language of the loop.
  LanguageIndex = keep;
}

TEST(Polynomial, ValuesAndOverflow) {
  auto p = Make("TBTPolynom");
  EXPECT_EQ(p->Input(0).Name(), "X");
  EXPECT_EQ(p->Input(2).Name(), "C1");
  // The inputs are X and the coefficients from C0 up, so degree n needs n + 2 of them.
  p->SetInputCount(4);  // degree 2
  EXPECT_EQ(p->Input(3).Name(), "C2");
  // Row -2, 0, 1, 1 gives 0 + 1 * -2 + 1 * 4 = 2. For x = 1e3000 the square would be 1e6000,
  // beyond the extended range, and the output is 1e99 instead.
  struct Row {
    Value x, c0, c1, c2, y;
  };
  // In extended precision 1e200 squared is still finite; 1e3000 squared is not.
  for (const Row& r : {Row{3, 1, 0, 1, 10}, Row{0, 4, 5, 6, 4}, Row{-2, 0, 1, 1, 2}, Row{1e3000L, 0, 0, 1, 1e99L},
                       Row{1e200L, 0, 0, 1, 1e400L}}) {
    Rig rig;
    rig.SetAll(*p, {r.x, r.c0, r.c1, r.c2});
    p->Calculate();
    EXPECT_EQ(p->Output(0).Val, r.y) << static_cast<double>(r.x);
  }
}

// One row per function: inputs, expected outputs (output 0 first); NaN expects "unchanged".
TEST(MathFunction, TableOfFunctions) {
  const Value keep = std::nan("");
  struct Row {
    int f;
    std::vector<Value> in;
    std::vector<Value> out;
  };
  const Row rows[] = {
      {0, {kPi / 2}, {1}},
      {4, {}, {kPi}},
      {5, {}, {2 * kPi}},
      {7, {kPi}, {kPi * 57.29577951308232L}},
      {18, {0}, {keep}},   // ln 0: previous value stays
      {18, {-1}, {keep}},
      {26, {0}, {keep}},
      {27, {-4}, {keep}},
      {9, {2}, {keep}},
      {21, {1e6L}, {keep}},  // overflow of exp
      {3, {0}, {keep}},      // cotangent of 0
      {19, {1000}, {3}},
      {20, {8}, {3}},
      {24, {2, 10}, {1024}},
      {28, {27, 3}, {3}},
      {30, {-2.5L}, {-3}},
      {30, {2.5L}, {2}},
      {31, {-2.5L}, {-0.5L}},
      {32, {-1, 0}, {kPi, 1}},
      {32, {0, -1}, {3 * kPi / 2, 1}},
      {32, {0, 0}, {0, 0}},
      {32, {1, -1}, {std::atan(-1.0L) + 2 * kPi, std::sqrt(2.0L)}},
      {33, {2, 0}, {0, 2}},
      {34, {3, 3}, {3, 3}},
      {34, {1, 5}, {1, 5}},
      {35, {-0.1L}, {-1}},
      {35, {0}, {0}},
  };
  for (const Row& r : rows) {
    auto m = Make<TBTMath>("TBTMath");
    m->SetFunction(r.f);
    // Both counts must match before the loops below index the pins by the sizes of the row.
    ASSERT_EQ(m->InputCount(), static_cast<int>(r.in.size())) << r.f;
    ASSERT_EQ(m->OutputCount(), static_cast<int>(r.out.size())) << r.f;
    for (int i = 0; i < m->OutputCount(); ++i) m->Output(i).Val = 42;
    Rig rig;
    rig.SetAll(*m, r.in);
    m->Calculate();
    for (std::size_t i = 0; i < r.out.size(); ++i) {
      // NaN is unequal even to itself, so the marker has to be found with isnan; the expected
      // value is then the preset 42.
      Value want = std::isnan(r.out[i]) ? 42 : r.out[i];
      EXPECT_NEAR(static_cast<double>(m->Output(static_cast<int>(i)).Val), static_cast<double>(want), 1e-12)
          << TBTMath::FunctionName(r.f) << " output " << i;
    }
  }
}

TEST(MathFunction, PinsFollowTheFunction) {
  auto m = Make<TBTMath>("TBTMath");
  EXPECT_EQ(m->InputCount(), 1);
  m->SetFunction(24);
  ASSERT_EQ(m->InputCount(), 2);
  EXPECT_EQ(m->Input(1).Name(), "y");
  m->SetFunction(4);
  EXPECT_EQ(m->InputCount(), 0);
  m->SetFunction(33);
  // The two conversions mirror each other: 33 takes r first and gives x as output 1, while 32
  // gives the angle w as output 0 and r as output 1.
  EXPECT_EQ(m->Input(0).Name(), "r");
  EXPECT_EQ(m->Output(1).Name(), "x");
  m->SetFunction(32);
  EXPECT_EQ(m->Output(1).Name(), "r");
  EXPECT_EQ(m->Output(0).Name(), "w");
  std::string h = m->GetHinweistext();
  EXPECT_EQ(h.substr(h.size() - 4), "\rpol");
}

TEST(MathFunction, RecordChecksThePinsOfItsFunction) {
  auto m = Make<TBTMath>("TBTMath");
  m->SetFunction(34);
  ByteBuffer rec = Record(*m);
  auto back = Make<TBTMath>("TBTMath");
  TReader r(rec, 44);
  back->readFromStream(r, 44);
  EXPECT_EQ(back->Function(), 34);
  EXPECT_EQ(back->Output(1).Name(), "H");
  EXPECT_EQ(Record(*back), rec);
  // The last byte is the index (a small Integer): "comp" stored with the pins of "sin" is damaged.
  rec.back() = 0;
  // Function 34 was stored with two inputs and two outputs. Index 24 agrees on the inputs, so only
  // the check of the output count can refuse this record.
  rec[rec.size() - 1] = 24;  // x^y has two inputs but one output
  auto bad = Make("TBTMath");
  TReader rb(rec, 44);
  EXPECT_THROW(bad->readFromStream(rb, 44), StreamError);
  // An index without a function is kept and computes nothing.
  rec.back() = 99;
  auto odd = Make<TBTMath>("TBTMath");
  TReader ro(rec, 44);
  odd->readFromStream(ro, 44);
  odd->Output(0).Val = 5;
  odd->Calculate();
  // The 5 survives Calculate, and the record written next still carries index 99 with the pins of
  // function 34.
  EXPECT_EQ(odd->Output(0).Val, 5);
  EXPECT_EQ(Record(*odd), rec);
}

}  // namespace
