// The compiled step plan against the plain Calculate path: random boards of every digital
// class, mixed with analog and string sources, wired-OR nets, inverted pins and a macro, are
// stepped once through the plan and once through Calculate alone, and every pin value must
// agree bit for bit after every step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/BT_Makro.h"
#include "core/GrundBT.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/StepPlan.h"
#include "platform/Clock.h"

namespace {

struct XorShift {
  std::uint64_t s;
  std::uint64_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
};

// Writes values that are not logic levels, through every write operation, a new one per step.
class TAnalogSource : public TGrundBT {
  KEL_CLASS(TAnalogSource)

 public:
  TAnalogSource() { SetOutputCount(2); }
  void Calculate() override {
    static const Value kValues[] = {0.0L, 5.0L, 2.5L, 2.4999L, 1.25L, -3.0L, 7.5L, -0.0L, 5.0000001L,
                                    std::numeric_limits<Value>::quiet_NaN()};
    const Value v = kValues[(turn_ += 7) % 10];
    switch (turn_ % 3) {
      case 0: SetOutputValue(0, v); break;
      case 1: SetOutputLevel(0, v); break;
      default: SetOutputBool(0, (turn_ & 4) != 0); break;
    }
    SetOutputValue(1, kValues[(turn_ + 3) % 10]);
  }
  unsigned turn_ = 1;
};

// Reads exact values in the middle of a step, through every read of an input and through its
// source pin, and writes them on: kernels that keep only levels must still give every reader
// the exact value.
class TExactReader : public TGrundBT {
  KEL_CLASS(TExactReader)

 public:
  TExactReader() {
    SetInputCount(2);
    SetOutputCount(2);
  }
  void Calculate() override {
    SetOutputValue(0, GetInputValue(0) + GetInputLevel(1) * 0.25L + (GetInputBool(1) ? 100.0L : 0.0L));
    const TBauteilPin* src = Input(1).Source;
    SetOutputValue(1, src ? static_cast<Value>(src->Val) - 1.0L : -1.0L);
  }
};

// A string output ("$") whose text alternates between numbers and the logic words.
class TTextSource : public TGrundBT {
  KEL_CLASS(TTextSource)

 public:
  TTextSource() {
    SetOutputCount(1);
    Output(0).SetName("$T");
  }
  void Calculate() override {
    static const char* kTexts[] = {"TRUE", "FALSE", "3,3", "1.0", "x"};
    SetOutputString(0, kTexts[n_++ % 5]);
  }
  unsigned n_ = 0;
};

// Every digital component class (their names begin with "TBT"), except macro pins.
std::vector<std::string> ComponentClasses() {
  std::vector<std::string> out;
  for (const std::string& name : RegisteredBauteilClasses()) {
    if (name.rfind("TBT", 0) != 0 || name == "TBTPin") continue;
    std::unique_ptr<TBauteil> o = CreateBauteil(name);
    auto* c = dynamic_cast<TIOBauteil*>(o.get());
    if (c && c->InputCount() + c->OutputCount() > 0) out.push_back(name);
  }
  return out;
}

TPoint End(const TBauteilPin& p) { return {p.X, p.Y}; }

void Link(TPlatine& b, const TBauteilPin& from, const TBauteilPin& to) {
  b.AddBauteil(std::make_unique<TSegment>(End(from), End(to)));
}

// Components of random classes on one board, with random inversions; returns them.
// With exactReaders, every fourth component reads exact values mid-step.
std::vector<TIOBauteil*> Populate(TPlatine& b, XorShift& rng, const std::vector<std::string>& classes, int n, int& slot,
                                  bool exactReaders) {
  std::vector<TIOBauteil*> comps;
  for (int k = 0; k < n; ++k) {
    std::unique_ptr<TBauteil> o;
    switch (exactReaders && k % 4 == 3 ? -1 : rng.Below(12)) {
      case -1: o = std::make_unique<TExactReader>(); break;
      case 0: o = std::make_unique<TAnalogSource>(); break;
      case 1: o = std::make_unique<TTextSource>(); break;
      default: o = CreateBauteil(classes[static_cast<std::size_t>(rng.Below(static_cast<int>(classes.size())))]);
    }
    // Each component on a cell of its own, so that pin ends meet only through wires.
    o->MoveBy({200 + (slot % 40) * 480 - o->X, 200 + (slot / 40) * 900 - o->Y});
    ++slot;
    auto* c = static_cast<TIOBauteil*>(&b.AddBauteil(std::move(o)));
    for (TBauteilPin& p : c->Inputs()) p.Inverted = rng.Below(5) == 0;
    for (TBauteilPin& p : c->Outputs()) p.Inverted = rng.Below(6) == 0;
    comps.push_back(c);
  }
  return comps;
}

// Wires inputs to random outputs of `from` (some left open) and joins some outputs pairwise
// into wired-OR or sum nets. Clock inputs ("C1", "|C1", "CK", "|CK") mostly take `clock`, so
// that the sequential components see edges in every other step.
void WireUp(TPlatine& b, XorShift& rng, const std::vector<TIOBauteil*>& comps, const std::vector<TBauteilPin*>& from,
            const TBauteilPin* clock) {
  if (from.empty()) return;
  auto any = [&]() -> TBauteilPin& { return *from[static_cast<std::size_t>(rng.Below(static_cast<int>(from.size())))]; };
  auto isClock = [](const std::string& n) { return n == "C1" || n == "|C1" || n == "CK" || n == "|CK"; };
  for (TIOBauteil* c : comps)
    for (TBauteilPin& in : c->Inputs()) {
      if (clock && isClock(in.Name()) && rng.Below(4) != 0)
        Link(b, *clock, in);
      else if (rng.Below(7) != 0)
        Link(b, any(), in);
    }
  for (int k = 0; k < static_cast<int>(from.size()) / 12; ++k) {
    TBauteilPin& a = any();
    TBauteilPin& z = any();
    if (&a != &z) Link(b, a, z);
  }
}

std::vector<TBauteilPin*> OutputsOf(const std::vector<TIOBauteil*>& comps) {
  std::vector<TBauteilPin*> out;
  for (TIOBauteil* c : comps)
    for (TBauteilPin& p : c->Outputs()) out.push_back(&p);
  return out;
}

// A random board with a macro of its own kind inside: the macro's two inputs feed the inner
// components, two inner outputs leave through its outputs.
struct RandomBoard {
  TPlatine board;
  std::vector<TIOBauteil*> all;  // every component of both boards
  TMakro* makro = nullptr;

  RandomBoard(std::uint64_t boardNo, const std::vector<std::string>& classes, bool exactReaders) {
    XorShift rng{boardNo};
    int slot = 0;
    // The clock: an inverter fed back onto itself, high and low in turn.
    std::unique_ptr<TBauteil> inv = CreateBauteil("TBTInverter");
    inv->MoveBy({100 - inv->X, 100 - inv->Y});
    auto* clock = static_cast<TIOBauteil*>(&board.AddBauteil(std::move(inv)));
    Link(board, clock->Output(0), clock->Input(0));
    std::vector<TIOBauteil*> outer = Populate(board, rng, classes, 30 + rng.Below(30), slot, exactReaders);

    auto m = std::make_unique<TMakro>();
    m->SetMakroName("RND");
    m->SetInnerBoard(std::make_unique<TPlatine>());
    TPlatine& in = *m->InnerBoard();
    int innerSlot = 0;
    std::vector<TIOBauteil*> inner = Populate(in, rng, classes, 8 + rng.Below(8), innerSlot, exactReaders);
    std::vector<TBTPin*> pins;
    for (int k = 0; k < 4; ++k) {
      auto p = std::make_unique<TBTPin>();
      p->MoveBy({200 + (innerSlot % 40) * 480 - p->X, 200 + (innerSlot / 40) * 900 - p->Y});
      ++innerSlot;
      pins.push_back(static_cast<TBTPin*>(&in.AddBauteil(std::move(p))));
    }
    std::vector<TBauteilPin*> innerFrom = OutputsOf(inner);
    innerFrom.push_back(&pins[0]->Input(0));  // macro inputs 1 and 2 act as sources inside
    innerFrom.push_back(&pins[1]->Input(0));
    WireUp(in, rng, inner, innerFrom, nullptr);
    std::vector<TBauteilPin*> innerOuts = OutputsOf(inner);
    if (!innerOuts.empty()) {
      Link(in, *innerOuts[static_cast<std::size_t>(rng.Below(static_cast<int>(innerOuts.size())))], pins[2]->Input(0));
      Link(in, *innerOuts[static_cast<std::size_t>(rng.Below(static_cast<int>(innerOuts.size())))], pins[3]->Input(0));
    }
    m->SetPinCount(in.CountMakroPins());
    m->MoveBy({200 + (slot % 40) * 480 - m->X, 200 + (slot / 40) * 900 - m->Y});
    makro = static_cast<TMakro*>(&board.AddBauteil(std::move(m)));

    std::vector<TBauteilPin*> from = OutputsOf(outer);
    for (TBauteilPin& p : makro->Outputs()) from.push_back(&p);
    std::vector<TIOBauteil*> readers = outer;
    readers.push_back(makro);
    WireUp(board, rng, readers, from, &clock->Output(0));
    all = outer;
    all.insert(all.end(), inner.begin(), inner.end());
  }

  // Every pin's value and contribution, as the bytes that count.
  void Trace(std::vector<std::uint8_t>& out) const {
    auto put = [&](Value v) {
      std::uint8_t b[10];
      std::memcpy(b, &v, 10);
      out.insert(out.end(), b, b + 10);
    };
    for (TIOBauteil* c : all) {
      for (const TBauteilPin& p : c->Outputs()) {
        put(p.Val);
        put(p.Contribution);
      }
      for (const TBauteilPin& p : c->Inputs()) put(p.Val);
    }
  }
};

// Steps one board, with an inversion flipped and a source set by hand part way, and returns
// the trace of every step.
std::vector<std::vector<std::uint8_t>> StepTrace(std::uint64_t boardNo, const std::vector<std::string>& classes, bool plan,
                                           std::size_t* kernels, bool exactReaders = false) {
  UseStepPlan = plan;
  RandomBoard rb(boardNo, classes, exactReaders);
  rb.board.SimStart();
  if (kernels) *kernels = rb.board.Plan ? rb.board.Plan->KernelCount() : 0;
  std::vector<std::vector<std::uint8_t>> trace;
  for (int step = 0; step < 40; ++step) {
    if (step == 17 && !rb.all.empty()) {
      TIOBauteil* c = rb.all[boardNo % rb.all.size()];
      if (c->InputCount() > 0) c->Input(0).Inverted = !c->Input(0).Inverted;
    }
    if (step == 26 && rb.all.size() > 1) {
      TIOBauteil* c = rb.all[(boardNo / 7) % rb.all.size()];
      TIOBauteil* d = rb.all[(boardNo / 3) % rb.all.size()];
      if (c->InputCount() > 0 && d->OutputCount() > 0) c->Input(0).Source = &d->Output(0);
    }
    rb.board.Step();
    trace.emplace_back();
    rb.Trace(trace.back());
  }
  rb.board.SimStop();
  trace.emplace_back();
  rb.Trace(trace.back());
  UseStepPlan = true;
  return trace;
}

}  // namespace

KEL_REGISTER_CLASS(TAnalogSource);
KEL_REGISTER_CLASS(TTextSource);
KEL_REGISTER_CLASS(TExactReader);

TEST(StepPlan, AgreesBitForBitWithCalculateOnRandomBoards) {
  ScopedFakeClock clock;  // time-based components see the same time in both runs
  const std::vector<std::string> classes = ComponentClasses();
  ASSERT_GT(classes.size(), 40u);
  std::size_t kernelsSeen = 0;
  for (std::uint64_t board = 1; board <= 24; ++board) {
    const std::uint64_t boardNo = 0x9E3779B97F4A7C15ull * board;
    std::size_t kernels = 0;
    auto planned = StepTrace(boardNo, classes, true, &kernels);
    auto plain = StepTrace(boardNo, classes, false, nullptr);
    kernelsSeen += kernels;
    ASSERT_EQ(planned.size(), plain.size());
    for (std::size_t step = 0; step < planned.size(); ++step)
      ASSERT_EQ(planned[step], plain[step]) << "board " << board << ", after step " << step + 1;
  }
  EXPECT_GT(kernelsSeen, 100u) << "the plan ran hardly any component as a kernel";
}

// Kernels keep levels only; exact values are made where something reads them. Boards where a
// quarter of the components read exact values in the middle of every step (inputs' values and
// levels, source pins) step alike both ways, as do the pins read between steps.
TEST(StepPlan, ExactValuesReadMidStepAgreeWithCalculate) {
  ScopedFakeClock clock;
  const std::vector<std::string> classes = ComponentClasses();
  std::size_t kernelsSeen = 0;
  for (std::uint64_t board = 1; board <= 12; ++board) {
    const std::uint64_t boardNo = 0xBF58476D1CE4E5B9ull * board;
    std::size_t kernels = 0;
    auto planned = StepTrace(boardNo, classes, true, &kernels, true);
    auto plain = StepTrace(boardNo, classes, false, nullptr, true);
    kernelsSeen += kernels;
    ASSERT_EQ(planned.size(), plain.size());
    for (std::size_t step = 0; step < planned.size(); ++step)
      ASSERT_EQ(planned[step], plain[step]) << "board " << board << ", after step " << step + 1;
  }
  EXPECT_GT(kernelsSeen, 50u);
}

// The plan gives a component a kernel only where the kernel computes what Calculate does: not
// for a component on a net with another output, nor for one that reads a string pin.
TEST(StepPlan, KernelsOnlyWhereTheyHold) {
  TPlatine board;
  auto place = [&](const char* cls, int x) -> TIOBauteil& {
    std::unique_ptr<TBauteil> o = CreateBauteil(cls);
    o->MoveBy({x - o->X, 400 - o->Y});
    return static_cast<TIOBauteil&>(board.AddBauteil(std::move(o)));
  };
  TIOBauteil& a = place("TBTAnd", 300);
  TIOBauteil& b = place("TBTOr", 900);
  TIOBauteil& inv = place("TBTInverter", 1500);
  TIOBauteil& text = place("TTextSource", 2100);
  TIOBauteil& ff = place("TBTDFFF", 2700);
  Link(board, a.Output(0), b.Output(0));  // wired OR: both fall back to Calculate
  Link(board, text.Output(0), inv.Input(0));  // a string source: Calculate
  board.SimStart();
  ASSERT_TRUE(board.Plan);
  EXPECT_EQ(board.Plan->Size(), 5u);
  EXPECT_EQ(board.Plan->KernelCount(), 1u);  // the flip-flop alone
  board.SimStop();
  EXPECT_FALSE(board.Plan);
  (void)ff;
}

// The plan orders the kernels between two calculating components by kind. On large boards of
// gates, flip-flops and counters, with inverted pins, open inputs (among them set and reset),
// a shared clock, one exact reader in the middle and output inversions flipped mid-run, the
// reordered step must end every step in the state that step order gives, and the plan must
// actually have formed long runs.
TEST(StepPlan, ReorderedKernelsStepAlikeOnLargeDigitalBoards) {
  ScopedFakeClock clock;
  const std::vector<std::string> classes = {"TBTAnd",  "TBTOr",   "TBTExor", "TBTNand", "TBTNor",
                                            "TBTInverter", "TBTDFFF", "TBTDFFF", "TBTJKFF", "TBTCNT4"};
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    auto trace = [&](bool plan, std::size_t* runs) {
      UseStepPlan = plan;
      XorShift rng{0x94D049BB133111EBull * seed};
      TPlatine board;
      std::unique_ptr<TBauteil> inv = CreateBauteil("TBTInverter");
      inv->MoveBy({100 - inv->X, 100 - inv->Y});
      auto* clk = static_cast<TIOBauteil*>(&board.AddBauteil(std::move(inv)));
      Link(board, clk->Output(0), clk->Input(0));
      int slot = 0;
      std::vector<TIOBauteil*> comps;
      for (int k = 0; k < 600; ++k) {
        std::unique_ptr<TBauteil> o =
            k == 300 ? std::make_unique<TExactReader>()
                     : CreateBauteil(classes[static_cast<std::size_t>(rng.Below(static_cast<int>(classes.size())))]);
        o->MoveBy({200 + (slot % 40) * 480 - o->X, 200 + (slot / 40) * 900 - o->Y});
        ++slot;
        auto* c = static_cast<TIOBauteil*>(&board.AddBauteil(std::move(o)));
        for (TBauteilPin& p : c->Inputs()) p.Inverted = rng.Below(6) == 0;
        for (TBauteilPin& p : c->Outputs()) p.Inverted = rng.Below(8) == 0;
        comps.push_back(c);
      }
      // Every input from a random output or the clock, or open; no wired nets, which would
      // make their components calculate.
      const std::vector<TBauteilPin*> from = OutputsOf(comps);
      for (TIOBauteil* c : comps)
        for (TBauteilPin& in : c->Inputs()) {
          const int pick = rng.Below(10);
          if (pick == 0) continue;
          Link(board, pick == 1 ? clk->Output(0) : *from[static_cast<std::size_t>(rng.Below(static_cast<int>(from.size())))], in);
        }
      board.SimStart();
      if (runs) *runs = board.Plan ? board.Plan->RunCount() : 0;
      std::vector<std::vector<std::uint8_t>> out;
      for (int step = 0; step < 30; ++step) {
        // An output inversion flipped mid-run: the outputs no longer follow Q until it changes.
        if (step == 12)
          for (std::size_t k = 0; k < comps.size(); k += 3)
            if (comps[k]->OutputCount() == 2) comps[k]->Output(k % 2).Inverted = !comps[k]->Output(k % 2).Inverted;
        board.Step();
        out.emplace_back();
        for (TIOBauteil* c : comps) {
          for (const TBauteilPin& p : c->Outputs()) {
            const Value v = p.Val;
            const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
            out.back().insert(out.back().end(), b, b + 10);
          }
        }
      }
      board.SimStop();
      UseStepPlan = true;
      return out;
    };
    std::size_t runs = 0;
    const auto planned = trace(true, &runs);
    const auto plain = trace(false, nullptr);
    ASSERT_EQ(planned.size(), plain.size());
    for (std::size_t step = 0; step < planned.size(); ++step)
      ASSERT_EQ(planned[step], plain[step]) << "board " << seed << ", after step " << step + 1;
    EXPECT_LT(runs, 300u) << "board " << seed << ": the kernels were hardly grouped";
  }
}
