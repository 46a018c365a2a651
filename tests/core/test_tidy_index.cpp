// The tidy-up looks for work through hashed end points and line indexes and compares segments
// pairwise only when there is some. On random tangles of wires and pin stubs (overlaps,
// collinear joins, T-junctions, zero-length wires, selected and unselected parts) it must leave
// every board exactly as the pairwise rules alone do.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "TestParts.h"
#include "core/Schaltung.h"
#include "core/Segment.h"

namespace {

struct Rng {
  std::uint64_t s;
  int Below(int n) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<int>(s % static_cast<std::uint64_t>(n));
  }
};

// A small board where ends meet often: wires on a 20-unit grid of 8 x 8 points, a gate whose
// pin ends lie on the grid. Often two or three such tangles lie apart on one board, their
// wires interleaved in the list, so that the order between them counts; now and then a wire
// is slanted, as only a damaged or foreign file has them.
void Build(TPlatine& b, std::uint64_t boardNo) {
  Rng r{boardNo};
  const int tangles = 1 + r.Below(3);
  for (int t = 0; t < tangles; ++t) {
    auto g = std::make_unique<TTestAnd>();
    g->MoveBy({100 + 400 * t - g->X, 0 - g->Y});
    b.AddBauteil(std::move(g));
  }
  const int n = (4 + r.Below(14)) * tangles;
  for (int k = 0; k < n; ++k) {
    const int dx = 400 * r.Below(tangles);
    TPoint a{dx + 60 + 20 * r.Below(8), 20 * r.Below(8)};
    TPoint z = a;
    switch (r.Below(21)) {
      case 0: z = {dx + 60 + 20 * r.Below(8), 20 * r.Below(8)}; break;  // mostly slanted
      case 1: case 2: case 3: case 4: break;  // zero length
      case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: z.X = dx + 60 + 20 * r.Below(8); break;
      default: z.Y = 20 * r.Below(8); break;
    }
    auto s = std::make_unique<TSegment>(a, z);
    s->Normalize();
    b.AddBauteil(std::move(s));
  }
  for (auto& o : b.Objects()) o->SetSelected(r.Below(3) == 0);
}

std::string State(const TPlatine& b) {
  std::ostringstream o;
  for (auto& up : b.Objects()) {
    if (auto* s = dynamic_cast<TSegment*>(up.get())) {
      o << "S" << s->P1.X << "," << s->P1.Y << "-" << s->P2.X << "," << s->P2.Y << (s->DotP1 ? "*" : "")
        << (s->DotP2 ? "*" : "") << (s->Selected ? "s" : "") << (s->IsPinStub() ? "p" : "") << " ";
    } else if (auto* c = dynamic_cast<TIOBauteil*>(up.get())) {
      o << "C";
      for (auto* pins : {&c->Inputs(), &c->Outputs()})
        for (const TBauteilPin& p : *pins) o << (p.Connected ? "1" : "0");
      o << " ";
    }
  }
  return o.str();
}

std::string Tidied(std::uint64_t boardNo, int kind, bool fast) {
  TidyFastPaths = fast;
  TPlatine b;
  Build(b, boardNo);
  switch (kind) {
    case 3: b.SelectAll(true); [[fallthrough]];  // as after reading: everything selected
    case 0: b.TidyAllWires(); break;
    case 1: b.TidyWires(); break;
    default: b.LoosenSelection(); break;
  }
  TidyFastPaths = true;
  return State(b);
}

}  // namespace

TEST(TidyIndex, SameBoardsAsThePairwiseRules) {
  int changed = 0;
  for (std::uint64_t boardNo = 1; boardNo <= 400; ++boardNo)
    for (int kind = 0; kind < 4; ++kind) {
      const std::uint64_t s = boardNo * 0x9E3779B97F4A7C15ull;
      const std::string fast = Tidied(s, kind, true);
      ASSERT_EQ(fast, Tidied(s, kind, false)) << "board " << boardNo << ", kind " << kind;
      TPlatine untouched;
      Build(untouched, s);
      if (fast != State(untouched)) ++changed;
    }
  EXPECT_GT(changed, 400) << "the boards should give the rules work to do";
}

// Placing, pasting and reading number a new component after the others of its class without a
// walk over the board; the numbers must be those a renumbering in list order gives, also after
// the list was reordered.
TEST(TidyIndex, AppendedComponentsAreNumberedAsARenumberingWould) {
  TPlatine b;
  std::vector<TTestAnd*> gates;
  auto place = [&] {
    gates.push_back(static_cast<TTestAnd*>(&b.AddBauteil(std::make_unique<TTestAnd>())));
    b.SelectAll(false);
  };
  auto numbers = [&] {
    std::vector<int> n;
    for (auto& o : b.Objects())
      if (auto* g = dynamic_cast<TTestAnd*>(o.get())) n.push_back(g->Number);
    return n;
  };
  auto asRenumbered = [&] {
    std::vector<int> before = numbers();
    b.RenumberClass(typeid(TTestAnd));
    return before == numbers();
  };
  for (int k = 0; k < 3; ++k) place();
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3}));
  b.Select(gates[0], true);
  b.BringToFront();  // numbers 2, 3, 1 in list order now
  b.SelectAll(false);
  place();
  EXPECT_TRUE(asRenumbered());
  b.Select(gates[1], true);
  b.CopySelection();
  b.SelectAll(false);
  ASSERT_TRUE(b.PasteFromStream(*b.CopyBuffer, 44));
  EXPECT_TRUE(asRenumbered());
  b.DeleteBauteil(gates[2]);
  place();
  EXPECT_TRUE(asRenumbered());
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
}

namespace {

// Counts how often the board walks its components to pass its name on.
class TNameCounter : public TTestAnd {
 public:
  void BoardNameChanged(const std::string&) override { ++calls; }
  int calls = 0;
};

}  // namespace

// A board the program wrote once had straight wires from pin to pin, slanted where the pins
// are not in line. Reading such a tidy board must find nothing to merge or split without
// comparing its segments pairwise, which on a board of 50,000 segments takes seconds.
TEST(TidyIndex, TidySlantedBoardsAreTidiedWithoutPairwiseRules) {
  TPlatine b;
  std::vector<TIOBauteil*> gates;
  for (int k = 0; k < 12; ++k) {
    auto g = std::make_unique<TTestAnd>();
    g->MoveBy({200 * (k % 4) - g->X, 200 * (k / 4) - g->Y});
    gates.push_back(static_cast<TIOBauteil*>(&b.AddBauteil(std::move(g))));
  }
  for (std::size_t k = 0; k < gates.size(); ++k)
    for (int i = 0; i < 2; ++i) {
      const TBauteilPin& out = gates[(k * 5 + 3 + static_cast<std::size_t>(i)) % gates.size()]->Output(0);
      const TBauteilPin& in = gates[k]->Input(i);
      b.AddBauteil(std::make_unique<TSegment>(TPoint{out.X, out.Y}, TPoint{in.X, in.Y}));
    }
  b.SelectAll(true);  // as after reading
  const int objects = b.Count();
  const int runs = TidyPairwiseRuns;
  b.TidyAllWires();
  EXPECT_EQ(TidyPairwiseRuns, runs);
  EXPECT_EQ(b.Count(), objects);
}

// Merging a long run of wire pieces and deleting many components each end in one walk over
// the board for names and numbers, not one per object gone.
TEST(TidyIndex, ManyObjectsGoWithOneWalkOverTheBoard) {
  TPlatine b;
  auto* counter = static_cast<TNameCounter*>(&b.AddBauteil(std::make_unique<TNameCounter>()));
  for (int k = 0; k < 40; ++k) b.AddBauteil(std::make_unique<TSegment>(TPoint{20 * k, 500}, TPoint{20 * k + 20, 500}));
  b.SelectAll(false);
  counter->calls = 0;
  b.TidyWires();  // nothing selected: nothing to do
  b.SelectAll(true);
  b.TidyAllWires();
  int wires = 0;
  for (auto& o : b.Objects())
    if (auto* s = dynamic_cast<TSegment*>(o.get()); s && !s->IsPinStub()) {
      ++wires;
      EXPECT_EQ(s->P1, (TPoint{0, 500}));
      EXPECT_EQ(s->P2, (TPoint{800, 500}));
    }
  EXPECT_EQ(wires, 1);
  EXPECT_LE(counter->calls, 1);

  std::vector<TTestAnd*> gates;
  for (int k = 0; k < 30; ++k) {
    auto g = std::make_unique<TTestAnd>();
    g->MoveBy({200 * k - g->X, 2000 - g->Y});
    gates.push_back(static_cast<TTestAnd*>(&b.AddBauteil(std::move(g))));
  }
  b.SelectAll(false);
  for (int k = 0; k < 30; k += 2) b.Select(gates[static_cast<std::size_t>(k)], true);
  counter->calls = 0;
  b.DeleteSelected();
  EXPECT_LE(counter->calls, 1);
  // The odd gates are left, numbered in list order, each with its own three stubs.
  int left = 0, stubs = 0;
  for (auto& o : b.Objects()) {
    if (auto* g = dynamic_cast<TTestAnd*>(o.get()); g && g != counter) {
      EXPECT_EQ(g->Number, ++left);
      for (auto* pins : {&g->Inputs(), &g->Outputs()})
        for (const TBauteilPin& p : *pins) EXPECT_TRUE(p.Stub && p.Stub->PinOwner == g);
    }
    if (auto* s = dynamic_cast<TSegment*>(o.get()); s && s->IsPinStub()) ++stubs;
  }
  EXPECT_EQ(left, 15);
  EXPECT_EQ(stubs, 16 * 3);
}
