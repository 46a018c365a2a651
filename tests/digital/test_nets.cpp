// Digital components on a real board: wires, net building, steps, stop and start with the
// run-time value file.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/digital/Arith.h"
#include "components/digital/FlipFlops.h"
#include "components/digital/Gates.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

template <class T>
T& Place(TPlatine& b, int x, int y) {
  auto o = std::make_unique<T>();
  o->MoveBy({x - o->X, y - o->Y});
  T& ref = static_cast<T&>(b.AddBauteil(std::move(o)));
  b.SelectAll(false);
  return ref;
}

TPoint End(const TBauteilPin& p) { return {p.X, p.Y}; }

// A wire through the given corners, drawn as the user draws one, then tidied.
void Wire(TPlatine& b, std::initializer_list<TPoint> corners) {
  b.SelectAll(false);
  const TPoint* prev = nullptr;
  for (const TPoint& p : corners) {
    if (prev && !(*prev == p)) {
      auto s = std::make_unique<TSegment>(*prev, p);
      s->Normalize();
      TBauteil& seg = b.AddBauteil(std::move(s));
      b.Select(&seg, true);
    }
    prev = &p;
  }
  b.TidyWires();
  b.SelectAll(false);
}

bool High(const TBauteilPin& p) { return p.Val >= 2.5L; }

TEST(Nets, WiredOrOfTwoGates) {
  TPlatine board;
  auto& a = Place<TBTAnd>(board, 1000, 1000);
  auto& b = Place<TBTAnd>(board, 1000, 1400);
  auto& inv = Place<TBTInverter>(board, 1600, 1180);
  b.Input(0).Inverted = true;  // b reads low: its output stays low
  TPoint join{1400, End(inv.Input(0)).Y};
  Wire(board, {End(a.Output(0)), {1400, End(a.Output(0)).Y}, join, End(inv.Input(0))});
  Wire(board, {End(b.Output(0)), {1400, End(b.Output(0)).Y}, join});
  EXPECT_TRUE(a.Output(0).Connected);
  EXPECT_TRUE(inv.Input(0).Connected);
  board.SimStart();
  board.Step();
  EXPECT_TRUE(High(a.Output(0)));
  EXPECT_TRUE(High(b.Output(0))) << "wired OR: the net is high while either drives high";
  EXPECT_FALSE(High(inv.Output(0)));
  a.Input(1).Inverted = true;
  board.Step();
  EXPECT_FALSE(High(a.Output(0)));
  EXPECT_TRUE(High(inv.Output(0)));
  board.SimStop();
}

// During a run the values live in the board's store: a pin's fields still read and write the
// current value from outside the step, a source set by hand is honoured, and the values stay
// in the pins after the stop.
TEST(Nets, PinFieldsStayLiveDuringARun) {
  TPlatine board;
  auto& x = Place<TBTInverter>(board, 1000, 1000);
  auto& y = Place<TBTInverter>(board, 1600, 1000);
  auto& z = Place<TBTInverter>(board, 1000, 1600);
  TPoint out = End(x.Output(0)), in = End(y.Input(0));
  Wire(board, {out, {1400, out.Y}, {1400, in.Y}, in});
  board.SimStart();
  board.Step();
  EXPECT_NE(High(x.Output(0)), High(y.Output(0)));
  for (Value v : {0.0L, 5.0L, 2.5L, 1.0L}) {
    x.Output(0).Val = v;
    y.Calculate();
    EXPECT_EQ(High(y.Output(0)), v < 2.5L) << static_cast<double>(v);
    EXPECT_EQ(y.GetInputValue(0), v);
  }
  y.Input(0).Inverted = true;
  y.Calculate();
  EXPECT_FALSE(High(y.Output(0)));  // reads 1.0 inverted: high
  y.Output(0).Inverted = true;
  y.Calculate();
  EXPECT_TRUE(High(y.Output(0)));
  y.Input(0).Source = &z.Output(0);
  z.Output(0).Val = 4.0L;
  EXPECT_EQ(y.GetInputValue(0), -4.0L);
  y.SetOutputValue(0, 3.0L);
  EXPECT_EQ(y.Output(0).Val, -3.0L);
  board.SimStop();
  EXPECT_EQ(y.Output(0).Val, -3.0L);
  EXPECT_EQ(z.Output(0).Val, 4.0L);
  z.Output(0).Val = 1.25L;
  EXPECT_EQ(y.GetInputValue(0), -1.25L);
}

// An inverter fed back onto itself changes every step; it clocks a JK flip-flop whose J and K
// are open (high), which then toggles at every second step, on the clock's falling edge.
TEST(Nets, JKTogglesOnARealClockAndResumesAfterStop) {
  std::string setFile = files::TempDir() + "nets_Default.set";
  files::RemoveFile(setFile);
  TPlatine board;
  auto& osc = Place<TBTInverter>(board, 1000, 1000);
  auto& jk = Place<TBTJKFF>(board, 1600, 900);
  TPoint out = End(osc.Output(0)), in = End(osc.Input(0));
  Wire(board, {out, {out.X, 1200}, {in.X, 1200}, in});
  Wire(board, {out, {out.X, End(jk.Input(2)).Y}, End(jk.Input(2))});
  ASSERT_TRUE(jk.Input(2).Connected);

  board.SimStart();  // the JK starts with Q high
  std::vector<int> clock, q;
  for (int i = 0; i < 7; ++i) {
    board.Step();
    clock.push_back(High(osc.Output(0)));
    q.push_back(High(jk.Output(1)));
  }
  // The inverter reads its own output of the step before; the flip-flop, after it in the
  // object list, reads the level of the same step.
  EXPECT_EQ(clock, (std::vector<int>{1, 0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(q, (std::vector<int>{1, 0, 0, 1, 1, 0, 0}));
  EXPECT_NE(High(jk.Output(0)), High(jk.Output(1)));

  // Stop as the run does: values saved, then the stop operations (start state again).
  {
    TMemIniFile ini(setFile);
    board.SaveDefaultSet(ini);
    ini.UpdateFile();
  }
  board.SimStop();
  EXPECT_TRUE(High(jk.Output(1)));
  board.SimStart();
  {
    TMemIniFile ini(setFile);
    EXPECT_EQ(ini.ReadString("MAIN.JK1", "Q", "?"), "0");
    board.LoadDefaultSet(ini, 0);
  }
  EXPECT_FALSE(High(jk.Output(1))) << "resumes with the saved state, not the start state";
  board.SimStop();
  files::RemoveFile(setFile);
}

// A low level from an inverter with an open input, touching the adder's input end to end
// (two pin stubs at one point are one net).
TEST(Nets, EightBitAdderTwoHundredFiftyFivePlusOne) {
  TPlatine board;
  auto& add = Place<TBTADD8>(board, 2000, 1000);
  auto lowAt = [&](int input) {
    TPoint p = End(add.Input(input));
    auto& inv = Place<TBTInverter>(board, p.X - 140, p.Y - 40);
    ASSERT_EQ(End(inv.Output(0)), p);  // its open input reads high: it writes low
  };
  for (int k = 9; k <= 16; ++k) lowAt(k);  // B1..B7 and C0 low; A0..A7 and B0 open: high
  board.TidyAllWires();
  board.SimStart();
  board.Step();
  for (int i = 1; i <= 8; ++i) EXPECT_FALSE(High(add.Output(i))) << add.Output(i).Name();
  EXPECT_TRUE(High(add.Output(0)));  // C8
  board.SimStop();
  for (int i = 0; i <= 8; ++i) EXPECT_FALSE(High(add.Output(i))) << "stopped: all low";
}

// Two 4-bit comparators in a chain: the less significant stage feeds the cascade inputs of
// the more significant one.
TEST(Nets, ComparatorCascade) {
  TPlatine board;
  auto& lo = Place<TBTVGL4>(board, 1000, 1000);
  auto& hi = Place<TBTVGL4>(board, 2000, 1000);
  for (const char* name : {"A<B", "A>B", "A=B"}) {
    int o = 0, i = 0;
    while (lo.Output(o).Name() != name) ++o;
    while (hi.Input(i).Name() != name) ++i;
    TPoint from = End(lo.Output(o)), to = End(hi.Input(i));
    int mx = 1500 + 20 * o;
    Wire(board, {from, {mx, from.Y}, {mx, to.Y}, to});
  }
  board.SimStart();
  board.Step();
  board.Step();
  EXPECT_TRUE(High(hi.Output(0)));  // all open: A = B on both stages
  lo.Input(0).Inverted = true;      // lower A0 low: lower A < B decides the chain
  board.Step();
  board.Step();
  EXPECT_TRUE(High(hi.Output(2)));
  EXPECT_FALSE(High(hi.Output(0)));
  hi.Input(4).Inverted = true;  // upper B0 low: upper A > B, whatever the cascade says
  board.Step();
  EXPECT_TRUE(High(hi.Output(1)));
  EXPECT_FALSE(High(hi.Output(2)));
  board.SimStop();
}

}  // namespace
