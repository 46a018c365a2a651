/*
 * Exercises demultiplexers, multiplexers, comparators and adders singly, without a board or wires.
 * A test creates a part by class name, puts levels on its inputs through a Rig, calls Calculate
 * once and reads the outputs back; SimStart gives the start state. Outputs are mostly looked up by
 * name, because demultiplexers and adders list theirs from the highest down, so pin index and bit
 * number run in opposite directions. Inputs that a test leaves alone are open and read high.
 * LanguageIndex is global, so the test that changes it sets it back to 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Rig.h"
#include "components/digital/Arith.h"
#include "components/digital/Mux.h"
#include "core/Translator.h"

namespace {

// The output named name (pins are named as the user sees them).
int Out(const TIOBauteil& b, const std::string& name) {
  for (int i = 0; i < b.OutputCount(); ++i)
    if (b.Output(i).Name() == name) return i;
  // ADD_FAILURE marks the test as failed but lets it run on, so a wrong name makes the caller work
  // with pin 0 and further failures may only follow from this one.
  ADD_FAILURE() << "no output " << name;
  return 0;
}
int In(const TIOBauteil& b, const std::string& name) {
  for (int i = 0; i < b.InputCount(); ++i)
    if (b.Input(i).Name() == name) return i;
  ADD_FAILURE() << "no input " << name;
  return 0;
}
// The outputs that are high, by name.
std::vector<std::string> HighOutputs(const TIOBauteil& b) {
  // The names come in pin order, and expected lists must use the same order: on an 8-channel
  // demultiplexer Q5 (pin 2) stands before Q0 (pin 7).
  std::vector<std::string> r;
  for (int i = 0; i < b.OutputCount(); ++i)
    if (High(b, i)) r.push_back(b.Output(i).Name());
  return r;
}
using Names = std::vector<std::string>;

TEST(Demultiplexer, SelectsOneOutputWhileEnabled) {
  struct Row {
    const char* cls;
    int selects;
  };
  for (const Row& r : {Row{"TBTDMUX2", 1}, Row{"TBTDMUX4", 2}, Row{"TBTDMUX8", 3}, Row{"TBTDMUX16", 4}}) {
    auto d = Make(r.cls);
    // Three select inputs give 1 << 3 = 8 outputs, with Q7 at pin 0 and Q0 at pin 7.
    int n = 1 << r.selects;
    ASSERT_EQ(d->InputCount(), 1 + r.selects);
    ASSERT_EQ(d->OutputCount(), n);
    EXPECT_EQ(d->Output(0).Name(), "Q" + std::to_string(n - 1));  // Q0 is drawn at the top
    EXPECT_EQ(d->Output(n - 1).Name(), "Q0");
    EXPECT_EQ(d->HelpContext, 27000);
    Rig rig;
    d->SimStart();
    EXPECT_EQ(HighOutputs(*d), Names{});
    d->Calculate();  // all open: enabled, highest channel
    EXPECT_EQ(HighOutputs(*d), Names{"Q" + std::to_string(n - 1)}) << r.cls;
    for (int sel = 0; sel < n; ++sel) {
      rig.Set(*d, 0, 1);
      // The lowest bit goes to the first pin, so S0 must follow EN directly. Channel 5 of 8 sets
      // S0 = 1, S1 = 0, S2 = 1.
      rig.SetNumber(*d, 1, r.selects, static_cast<unsigned>(sel));
      d->Calculate();
      EXPECT_EQ(HighOutputs(*d), Names{"Q" + std::to_string(sel)}) << r.cls;
    }
    // The select inputs still hold the last channel, so EN alone turns the output off.
    rig.Set(*d, 0, 0);
    d->Calculate();
    EXPECT_EQ(HighOutputs(*d), Names{}) << r.cls;
  }
}

TEST(Demultiplexer, EightChannelsAndWritesOnlyOnAChange) {
  auto d = Make("TBTDMUX8");
  Rig rig;
  d->SimStart();
  // S2 S1 S0 = 1 0 1 is channel 5; the pins are found by name here, which also ties the names to
  // their weights.
  rig.Set(*d, In(*d, "EN"), 1);
  rig.Set(*d, In(*d, "S2"), 1);
  rig.Set(*d, In(*d, "S1"), 0);
  rig.Set(*d, In(*d, "S0"), 1);
  d->Calculate();
  EXPECT_EQ(HighOutputs(*d), Names{"Q5"});
  // The same selection writes nothing: another driver's level on an output stays.
  d->Output(Out(*d, "Q0")).Val = 5;
  d->Calculate();
  EXPECT_EQ(HighOutputs(*d), (Names{"Q5", "Q0"}));
  // Losing EN counts as a change, so the outputs are written again, and the level put on Q0 by
  // hand goes along with Q5.
  rig.Set(*d, In(*d, "EN"), 0);
  d->Calculate();
  EXPECT_EQ(HighOutputs(*d), Names{});
}

TEST(Demultiplexer, InvertedOutputIsHighExceptWhileSelected) {
  auto d = Make("TBTDMUX4");
  Rig rig;
  int q1 = Out(*d, "Q1");
  // Must be set before SimStart, which writes the start levels: a logical low on an inverted
  // output then appears as high.
  d->Output(q1).Inverted = true;
  d->SimStart();
  EXPECT_TRUE(High(*d, q1));
  rig.Set(*d, 0, 0);  // EN low: nothing written in the first steps
  d->Calculate();
  EXPECT_TRUE(High(*d, q1));
  rig.Set(*d, 0, 1);
  rig.SetNumber(*d, 1, 2, 1);
  d->Calculate();
  EXPECT_FALSE(High(*d, q1));
  // Q1 is the selected channel, but inverted it is low, and the other three are low because they
  // are not selected.
  EXPECT_EQ(HighOutputs(*d), Names{});
  rig.SetNumber(*d, 1, 2, 2);
  d->Calculate();
  // Q2 is high because it is selected, Q1 because it no longer is.
  EXPECT_EQ(HighOutputs(*d), (Names{"Q2", "Q1"}));
}

TEST(Multiplexer, PassesTheSelectedDataInput) {
  struct Row {
    const char* cls;
    int selects;
  };
  for (const Row& r : {Row{"TBTMUX2", 1}, Row{"TBTMUX4", 2}, Row{"TBTMUX8", 3}, Row{"TBTMUX16", 4}}) {
    auto m = Make(r.cls);
    int n = 1 << r.selects;
    // The inputs are EN, the selects, then the data. With 3 selects that makes 1 + 3 + 8 = 12
    // pins, D0 at pin 4 and D7 at pin 11.
    ASSERT_EQ(m->InputCount(), 1 + r.selects + n);
    EXPECT_EQ(m->Input(1 + r.selects).Name(), "D0");
    EXPECT_EQ(m->Input(r.selects + n).Name(), "D" + std::to_string(n - 1));
    int q = Out(*m, "Q"), nq = Out(*m, "/Q");
    EXPECT_EQ(q, 1);
    m->SimStart();
    EXPECT_FALSE(High(*m, q));
    EXPECT_TRUE(High(*m, nq));
    Rig rig;
    rig.Set(*m, 0, 1);
    for (int sel = 0; sel < n; ++sel) {
      // Only the selected data input high, then only it low.
      for (int level : {1, 0}) {
        // Each other data input gets the opposite level, so passing a wrong channel shows up at
        // once, both for a high and for a low.
        for (int k = 0; k < n; ++k) rig.Set(*m, 1 + r.selects + k, k == sel ? level : !level);
        rig.SetNumber(*m, 1, r.selects, static_cast<unsigned>(sel));
        m->Calculate();
        EXPECT_EQ(High(*m, q), level == 1) << r.cls << " channel " << sel;
        EXPECT_NE(High(*m, q), High(*m, nq));
      }
    }
    rig.Set(*m, 0, 0);
    m->Calculate();
    EXPECT_FALSE(High(*m, q));
    EXPECT_TRUE(High(*m, nq));
  }
}

TEST(Multiplexer, SixteenChannelsOpenInputsSelectTheHighest) {
  auto m = Make("TBTMUX16");
  Rig rig;
  for (int k = 0; k < 15; ++k) rig.Set(*m, In(*m, "D" + std::to_string(k)), 0);
  m->Calculate();  // EN and S0..S3 open: channel 15, whose D15 is open too
  EXPECT_EQ(HighOutputs(*m), Names{"Q"});
  // The selects now read 0111 = 7, and D7 is one of the inputs set low, so /Q takes over from Q.
  rig.Set(*m, In(*m, "S3"), 0);  // channel 7
  m->Calculate();
  EXPECT_EQ(HighOutputs(*m), Names{"/Q"});
  auto m4 = Make("TBTMUX4");
  // With the selects open channel 3 is chosen; its low must win although D0 to D2 are open and
  // read high.
  rig.Set(*m4, In(*m4, "D3"), 0);
  m4->Calculate();
  EXPECT_EQ(HighOutputs(*m4), Names{"/Q"});
}

// Comparator cascade: A, B, then the cascade inputs lt ("A<B"), gt ("A>B"), eq ("A=B").
struct CmpCase {
  unsigned a, b;
  int lt, gt, eq;
  Names high;
};

// Test listings show the case, not the struct's bytes.
[[maybe_unused]] void PrintTo(const CmpCase& c, std::ostream* os) { *os << "A=" << c.a << " B=" << c.b; }

class ComparatorTable : public ::testing::TestWithParam<CmpCase> {};

TEST_P(ComparatorTable, OutputsForNumbersAndCascade) {
  const CmpCase& c = GetParam();
  // The same rows run at both widths, so the numbers in the table must not exceed 15.
  for (auto [cls, bits] : {std::pair{"TBTVGL4", 4}, std::pair{"TBTVGL8", 8}}) {
    auto v = Make(cls);
    Rig rig;
    rig.SetNumber(*v, 0, bits, c.a);
    // B starts right behind A, at pin 4 or pin 8. The cascade pins move with the width too, which
    // is why they are looked up by name.
    rig.SetNumber(*v, bits, bits, c.b);
    rig.Set(*v, In(*v, "A<B"), c.lt);
    rig.Set(*v, In(*v, "A>B"), c.gt);
    rig.Set(*v, In(*v, "A=B"), c.eq);
    v->Calculate();
    EXPECT_EQ(HighOutputs(*v), c.high) << cls << " " << c.a << " " << c.b << " " << c.lt << c.gt << c.eq;
  }
}

// For equal numbers the cascade has a rank: eq wins over the others, then gt, then lt, and with
// none of them high the result is A=B. So 1, 1, 0 gives A>B. The cases are named by position, so a
// row inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComparatorTable,
    ::testing::Values(
        // Different numbers decide whatever the cascade says.
        CmpCase{9, 3, 1, 0, 1, {"A>B"}}, CmpCase{9, 3, 1, 1, 0, {"A>B"}}, CmpCase{3, 9, 0, 1, 1, {"A<B"}},
        CmpCase{0, 15, 0, 0, 0, {"A<B"}},
        // Equal numbers: the cascade rows.
        CmpCase{5, 5, 0, 0, 1, {"A=B"}}, CmpCase{5, 5, 1, 1, 1, {"A=B"}}, CmpCase{5, 5, 0, 0, 0, {"A=B"}},
        CmpCase{5, 5, 1, 0, 0, {"A<B"}}, CmpCase{5, 5, 0, 1, 0, {"A>B"}}, CmpCase{5, 5, 1, 1, 0, {"A>B"}},
        // Open cascade inputs read high: equality.
        CmpCase{7, 7, -1, -1, -1, {"A=B"}}),
    [](const ::testing::TestParamInfo<CmpCase>& i) { return "Case" + std::to_string(i.index); });

TEST(Comparator, EightBitsAndPinOrder) {
  auto v = Make("TBTVGL8");
  ASSERT_EQ(v->InputCount(), 19);
  EXPECT_EQ(v->Input(7).Name(), "A7");
  EXPECT_EQ(v->Input(8).Name(), "B0");
  EXPECT_EQ(Names({v->Output(0).Name(), v->Output(1).Name(), v->Output(2).Name()}), (Names{"A=B", "A>B", "A<B"}));
  Rig rig;
  // 200 and 201 differ only in bit 0; their upper four bits are equal, so the lower half has to
  // decide.
  rig.SetNumber(*v, 0, 8, 200);
  rig.SetNumber(*v, 8, 8, 201);
  v->Calculate();
  EXPECT_EQ(HighOutputs(*v), Names{"A<B"});
}

struct AddCase {
  const char* cls;
  int bits;
  unsigned a, b;
  int c0;  // -1 open
  // Includes the carry out as the top bit: 255 + 1 + 1 = 257 means C8 and S0 high.
  unsigned sum;
};

[[maybe_unused]] void PrintTo(const AddCase& c, std::ostream* os) {
  *os << c.cls << " " << c.a << "+" << c.b << " carry " << c.c0;
}

class AdderTable : public ::testing::TestWithParam<AddCase> {};

TEST_P(AdderTable, SumAndCarry) {
  const AddCase& c = GetParam();
  auto add = Make(c.cls);
  ASSERT_EQ(add->OutputCount(), c.bits + 1);
  EXPECT_EQ(add->Output(0).Name(), "C" + std::to_string(c.bits));
  Rig rig;
  rig.SetNumber(*add, 0, c.bits, c.a);
  rig.SetNumber(*add, c.bits, c.bits, c.b);
  rig.Set(*add, In(*add, "C0"), c.c0);
  add->Calculate();
  // The number is rebuilt from the pins: each S output supplies its own bit and the carry at
  // output 0 the bit above them. For 3 + 1 + 1 on two bits, C2 and S0 give 4 + 1 = 5.
  unsigned got = 0;
  for (int i = 0; i < c.bits; ++i)
    if (High(*add, Out(*add, "S" + std::to_string(i)))) got |= 1u << i;
  if (High(*add, 0)) got |= 1u << c.bits;
  EXPECT_EQ(got, c.sum);
  // Called after a calculation, so the start state has to clear a sum that is still standing.
  add->SimStart();
  EXPECT_EQ(HighOutputs(*add), Names{});
}

INSTANTIATE_TEST_SUITE_P(Cases, AdderTable,
                         ::testing::Values(AddCase{"TBTADD8", 8, 255, 1, 0, 256}, AddCase{"TBTADD8", 8, 255, 1, 1, 257},
                                           AddCase{"TBTADD8", 8, 100, 55, 0, 155}, AddCase{"TBTADD8", 8, 255, 255, 1, 511},
                                           AddCase{"TBTADD4", 4, 9, 8, 0, 17}, AddCase{"TBTADD2", 2, 3, 1, 1, 5},
                                           AddCase{"TBTADD2", 2, 1, 1, 0, 2}),
                         [](const ::testing::TestParamInfo<AddCase>& i) {
                           // The index keeps the names unique, since several rows share a class.
                           return std::string(i.param.cls) + "_" + std::to_string(i.index);
                         });

TEST(Adder, OpenInputsReadHigh) {
  auto add = Make("TBTADD4");
  add->Calculate();  // 15 + 15 + 1 = 31
  // S0 to S3 and C4, which is every output.
  EXPECT_EQ(HighOutputs(*add).size(), 5u);
  auto add8 = Make("TBTADD8");
  EXPECT_EQ(add8->Output(1).Name(), "S7");
  EXPECT_EQ(add8->Output(8).Name(), "S0");
  EXPECT_EQ(add8->Input(16).Name(), "C0");
}

TEST(ArithNames, PrefixByLanguageAtCreation) {
  for (int lang = 0; lang < 3; ++lang) {
    LanguageIndex = static_cast<std::uint8_t>(lang);
    auto v = Make("TBTVGL4");
    auto a = Make("TBTADD8");
    // Reset before the prefixes are read: they must keep the language of the moment of creation.
    LanguageIndex = 0;
    EXPECT_EQ(v->Prefix, lang == 0 ? "VGL" : "CMP");
    EXPECT_EQ(a->Prefix, "8ADD");
  }
  LanguageIndex = 2;
  EXPECT_EQ(Make("TBTMUX8")->BiboName(), "Multplixeur\r8 canaux");
  LanguageIndex = 0;
}

}  // namespace
