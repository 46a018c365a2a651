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
// pin ends lie on the grid.
void Build(TPlatine& b, std::uint64_t boardNo) {
  Rng r{boardNo};
  auto g = std::make_unique<TTestAnd>();
  g->MoveBy({100 - g->X, 0 - g->Y});
  b.AddBauteil(std::move(g));
  const int n = 4 + r.Below(14);
  for (int k = 0; k < n; ++k) {
    TPoint a{60 + 20 * r.Below(8), 20 * r.Below(8)};
    TPoint z = a;
    switch (r.Below(5)) {
      case 0: break;  // zero length
      case 1:
      case 2: z.X = 60 + 20 * r.Below(8); break;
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
