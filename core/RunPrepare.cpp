// Run preparation: run lists, net numbers across macro boundaries, drivers, input sources,
// partner lists, DDE bindings, hardware wait callbacks, component start.
//
// Nets are numbered with one union-find over all boards instead of a recursive flood that
// rescans the segment list at every segment, and drivers come from one walk over all
// components instead of one walk per input and wire. The results are the same: a flood
// always covers the whole connected network (across macro pins in both directions), so a
// net's number is the rank of its first segment in the order the flood would have met them,
// and a net's driver is the first output on it in the walk order.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "core/BT_Makro.h"
#include "core/Iobt.h"
#include "core/RunSeams.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/StepPlan.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "core/ComponentTitle.h"
#include "platform/DeviceNotes.h"

namespace {

// Preparation lets the progress window paint; mouse and keys stay out until the lists stand.
// A message pass costs microseconds, a component's preparation nanoseconds: passes are made
// every 50 ms of preparation (the first at once), not per component, so that a start stays
// linear in the board and its passes do not outweigh the work.
struct PumpGate {
  std::int64_t last = 0;
  unsigned calls = 0;
  bool started = false;
};
PumpGate pumpGate;
constexpr unsigned kPumpCheckEvery = 64;  // calls between two looks at the clock

void Pump() {
  ClockSource& clock = Clock();
  if (pumpGate.started) {
    if (++pumpGate.calls % kPumpCheckEvery != 0) return;
    const std::int64_t now = clock.Counter();
    if ((now - pumpGate.last) * 20 < clock.Frequency()) return;
  }
  pumpGate.started = true;
  RunPlatform().ProcessMessages(true);
  pumpGate.last = clock.Counter();  // after the pass: its own time does not count
}

// What the walks ask of an object, found once per class and then looked up by its type: a
// cast per object and walk was a third of the start of a 100,000-component board.
enum Kind : std::uint8_t { kComponent = 1, kMakro = 2, kMakroPin = 4, kSegment = 8, kHardware = 16, kDde = 32 };
std::uint8_t KindOf(TBauteil* o) {
  struct Seen {
    const std::type_info* type = nullptr;
    std::uint8_t kind = 0;
  };
  static thread_local Seen recent[16];  // a board has few classes: most answers come from here
  static thread_local std::unordered_map<const std::type_info*, std::uint8_t> known;
  const std::type_info* t = &typeid(*o);
  Seen& r = recent[(reinterpret_cast<std::uintptr_t>(t) >> 4) & 15u];
  if (r.type == t) return r.kind;
  if (auto it = known.find(t); it != known.end()) {
    r = {t, it->second};
    return it->second;
  }
  std::uint8_t k = 0;
  if (dynamic_cast<TIOBauteil*>(o)) k |= kComponent;
  if (dynamic_cast<TMakro*>(o)) k |= kMakro;
  if (dynamic_cast<TBTPin*>(o)) k |= kMakroPin;
  if (dynamic_cast<TSegment*>(o)) k |= kSegment;
  if (dynamic_cast<THardwareComponent*>(o)) k |= kHardware;
  if (dynamic_cast<TDdeClient*>(o)) k |= kDde;
  known.emplace(t, k);
  r = {t, k};
  return k;
}
TSegment* AsSegment(TBauteil* o) { return (KindOf(o) & kSegment) ? static_cast<TSegment*>(o) : nullptr; }
TMakro* AsMakro(TBauteil* o) { return (KindOf(o) & kMakro) ? static_cast<TMakro*>(o) : nullptr; }
// A component that takes part in the walks: neither a macro nor a macro pin.
TIOBauteil* AsWalked(TBauteil* o) {
  return (KindOf(o) & (kComponent | kMakro | kMakroPin)) == kComponent ? static_cast<TIOBauteil*>(o) : nullptr;
}

// Every component in the order the drivers are searched: the board's object list, descending
// into a macro's inner board where the macro stands. Macros and macro pins are not visited
// themselves: they never drive a net.
template <class F>
void ForEachComponent(const TPlatine& board, F&& f) {
  for (const auto& up : board.Objects()) {
    TBauteil* o = up.get();
    if (TMakro* m = AsMakro(o)) {
      if (TPlatine* inner = m->InnerBoard()) ForEachComponent(*inner, f);
    } else if (TIOBauteil* c = AsWalked(o)) {
      f(*c);
    }
  }
}

// The same walk while a start prepares, from the list it made once (no segment is fetched).
template <class F>
void ForEachWalked(const TPlatine& board, F&& f) {
  if (board.RunWalk.empty()) return ForEachComponent(board, f);
  // A large board's components lie beyond the caches: the next ones and their pins are asked
  // for while this one is worked on.
  const std::vector<TIOBauteil*>& walk = board.RunWalk;
  const std::size_t n = walk.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + 8 < n) __builtin_prefetch(walk[i + 8]);
    if (i + 4 < n) {
      __builtin_prefetch(walk[i + 4]->Inputs().data());
      __builtin_prefetch(walk[i + 4]->Outputs().data());
    }
    f(*walk[i]);
  }
}

void AddToWalk(const TPlatine& board, std::vector<TIOBauteil*>& out) {
  for (const TPlatine::TWalkItem& it : board.WalkItems)
    if (it.Component) {
      out.push_back(it.Component);
    } else if (TPlatine* inner = it.Makro->InnerBoard()) {
      AddToWalk(*inner, out);
    }
}

// The boards in the order the numbering visits them: the board, then each macro's inner
// board (object list order), depth first.
void CollectBoards(TPlatine& board, std::vector<TPlatine*>& out) {
  out.push_back(&board);
  for (const auto& up : board.Objects())
    if (TMakro* m = AsMakro(up.get()))
      if (TPlatine* inner = m->InnerBoard()) CollectBoards(*inner, out);
}

class UnionFind {
 public:
  UnionFind(std::vector<int>& parent, std::size_t n) : parent_(parent) {
    parent_.resize(n);
    for (std::size_t i = 0; i < n; ++i) parent_[i] = static_cast<int>(i);
  }
  int Find(int x) {
    while (parent_[static_cast<std::size_t>(x)] != x) {
      int& p = parent_[static_cast<std::size_t>(x)];
      p = parent_[static_cast<std::size_t>(p)];
      x = p;
    }
    return x;
  }
  void Join(int a, int b) {
    a = Find(a);
    b = Find(b);
    if (a != b) parent_[static_cast<std::size_t>(b)] = a;
  }

 private:
  std::vector<int>& parent_;
};

// Sorts packed ends by their point (the bits from lowBit up to highBit), keeping the order of
// ends at one point: a pass per digit over the list instead of a comparison sort, so that a
// start stays linear in the segments. A digit all ends share costs one counting pass.
void SortByPoint(std::vector<std::uint64_t>& v, std::vector<std::uint64_t>& spare, int lowBit, int highBit) {
  constexpr int kDigitBits = 11;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  spare.resize(v.size());
  std::vector<std::size_t> count(kDigits);
  for (int shift = lowBit; shift < highBit; shift += kDigitBits) {
    std::fill(count.begin(), count.end(), 0);
    for (const std::uint64_t x : v) ++count[(x >> shift) & (kDigits - 1)];
    if (std::find(count.begin(), count.end(), v.size()) != count.end()) continue;
    std::size_t at = 0;
    for (std::size_t& c : count) at += std::exchange(c, at);
    for (const std::uint64_t x : v) spare[count[(x >> shift) & (kDigits - 1)]++] = x;
    v.swap(spare);
  }
}

}  // namespace

// The lists the numbering of the nets works in (see TPlatine::NumberNets).
struct TNumberingScratch {
  std::vector<TSegment*> segs;
  std::vector<TPoint> points;
  std::vector<std::uint64_t> ends, spare;
  std::vector<int> parent, number;
};

namespace {

std::uint64_t PointKey(const TPoint& p) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.X)) << 32) |
         static_cast<std::uint32_t>(p.Y);
}

TSegment* StubOf(TIOBauteil& c, bool input, int i) {
  auto& pins = input ? c.Inputs() : c.Outputs();
  if (i < 0 || static_cast<std::size_t>(i) >= pins.size()) return nullptr;
  return pins[static_cast<std::size_t>(i)].Stub;
}

std::string PreparingCaption() {
  switch (LanguageIndex) {
    case 1: return "Preparing... ";
    case 2: return "Préparation... "_a;
    default: return "Schaltung vorbereiten... ";
  }
}

bool connectingDde = false;

}  // namespace

void TPlatine::SimStart() {
  TProgressWindow* pw = GetProgressWindow();
  struct CloseProgress {
    TProgressWindow* w;
    ~CloseProgress() {
      if (w) w->Close();
    }
  } closer{pw};
  pumpGate = PumpGate{};  // every start begins with a pass
  if (pw) {
    pw->SetCaption("Start...");
    pw->SetPosition(0);
    pw->Show();
  }
  Pump();
  SelectAll(false);
  PrepareRun();
  struct ForgetWalk {
    std::vector<TIOBauteil*>& walk;
    ~ForgetWalk() { std::vector<TIOBauteil*>().swap(walk); }
  } forget{RunWalk};
  AddToWalk(*this, RunWalk);
  NumberNets();
  BuildFanOut();
  FindDrivers();
  ConnectDdeClients();
  if (TopBoard == this) AttachValueStore();
  StartBauteile();
}

void TPlatine::AttachValueStore() {
  // Pins from an earlier attach that are not visited now must not keep pointing into lists
  // that are about to move.
  DetachValueStore();
  std::size_t nIn = 0, nOut = 0, nEdge = 0;
  ForEachWalked(*this, [&](TIOBauteil& c) {
    nIn += c.Inputs().size();
    nOut += c.Outputs().size();
    TStepKernel sk;
    if (c.StepKernel(sk) && sk.kind == TStepKernel::EdgeD && sk.edgeAt) ++nEdge;
  });
  ValueStore.assign(nOut, 0.0L);
  // Two more level bytes: one always high for open inputs, one always low.
  LevelStore.assign(nOut + 2, 0);
  LevelStore[nOut] = 1;
  RunOutputs.assign(nOut, RunOutput{});
  RunInputs.assign(nIn, RunInput{});
  // The flip-flops' state moves into one array in step order, where the plan's loop reads it.
  EdgeStore.assign(nEdge, TEdgeState{});
  nEdge = 0;
  std::size_t k = 0;
  ForEachWalked(*this, [&](TIOBauteil& c) {
    TStepKernel sk;
    if (c.StepKernel(sk) && sk.kind == TStepKernel::EdgeD && sk.edgeAt) {
      EdgeStore[nEdge] = *sk.edgeOwn;
      *sk.edgeAt = &EdgeStore[nEdge++];
    }
    for (TBauteilPin& q : c.Outputs()) {
      RunOutput& r = RunOutputs[k];
      r.slot = &ValueStore[k];
      r.level = &LevelStore[k];
      r.single = q.Partners.size() <= 1;
      q.Val.Attach(r.slot, r.level);
      q.Inverted.Mirror(&r.inverted);
      ++k;
    }
  });
  // Only outputs of the walk drive nets, so every numeric source now has a slot; a string
  // source is read through its pin.
  std::size_t i = 0;
  k = 0;
  ForEachWalked(*this, [&](TIOBauteil& c) {
    c.SetRunData(c.Inputs().empty() ? nullptr : &RunInputs[i],
                 c.Outputs().empty() ? nullptr : &RunOutputs[k]);
    k += c.Outputs().size();
    for (TBauteilPin& p : c.Inputs()) {
      RunInput& r = RunInputs[i++];
      r.slot = p.Source && !p.Source->IsStringPin() ? p.Source->Val.Slot() : nullptr;
      r.level = r.slot ? &LevelStore[static_cast<std::size_t>(r.slot - ValueStore.data())] : nullptr;
      p.Inverted.Mirror(&r.inverted);
      p.Source.SetRun(&r);
    }
  });
  ++RunLinkEdits;
  CompilePlans();
}

void TPlatine::CompilePlans() {
  TPlatine* top = TopBoard;
  if (top->ValueStore.empty() && top->RunInputs.empty()) {
    Plan.reset();
  } else {
    const auto n = static_cast<std::uint32_t>(top->ValueStore.size());
    Plan = std::make_shared<TStepPlan>(StepList, top->ValueStore.data(), top->LevelStore.data(), n, n + 1);
  }
  for (TPlatine* inner : MakroBoards) inner->CompilePlans();
}

void TPlatine::DetachValueStore() {
  if (ValueStore.empty() && RunInputs.empty()) return;
  ForEachComponent(*this, [&](TIOBauteil& c) {
    c.SetRunData(nullptr, nullptr);
    TStepKernel sk;
    if (c.StepKernel(sk) && sk.kind == TStepKernel::EdgeD && sk.edgeAt && *sk.edgeAt) {
      *sk.edgeOwn = **sk.edgeAt;
      *sk.edgeAt = nullptr;
    }
    for (TBauteilPin& q : c.Outputs()) {
      q.Val.Attach(nullptr);
      q.Inverted.Mirror(nullptr);
    }
    for (TBauteilPin& p : c.Inputs()) {
      p.Inverted.Mirror(nullptr);
      p.Source.SetRun(nullptr);
    }
  });
  ValueStore.clear();
  LevelStore.clear();
  RunOutputs.clear();
  RunInputs.clear();
  EdgeStore.clear();
  ++RunLinkEdits;
  CompilePlans();
}

void TPlatine::PrepareRun() {
  Plan.reset();  // compiled for the lists about to be rebuilt
  StepList.clear();
  TickList.clear();
  MakroList.clear();
  MakroBoards.clear();
  WireList.clear();
  WalkItems.clear();
  DdeList.clear();
  TPlatine* top = TopBoard;
  std::vector<TWaitInterface*> interfaces;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    Pump();
    TBauteil* o = objects_[i].get();
    const std::uint8_t kind = KindOf(o);
    if (auto* hw = (kind & kHardware) ? dynamic_cast<THardwareComponent*>(o) : nullptr) {
      if (TWaitInterface* itf = hw->HardwareInterface()) {
        itf->OnWait.Set(top);
        for (TWaitPort* p : itf->WaitPorts())
          if (p) p->OnWait.Set(top);
        interfaces.push_back(itf);
      }
    }
    if (kind & kComponent) {
      auto* c = static_cast<TIOBauteil*>(o);
      StepList.push_back(c);
      c->SimPrepare();
      if (!(kind & (kMakro | kMakroPin))) WalkItems.push_back({c, nullptr});
    }
    if (kind & kDde) DdeList.push_back(o);
    if (kind & kMakroPin) static_cast<TBTPin*>(o)->ShownSource = nullptr;
    if (o->Ticked) TickList.push_back(o);
    if (TMakro* m = AsMakro(o)) {
      MakroList.push_back(m);
      WalkItems.push_back({nullptr, m});
      m->InputSources.assign(static_cast<std::size_t>(m->InputCount()), nullptr);
      m->OutputSources.assign(static_cast<std::size_t>(m->OutputCount()), nullptr);
      if (TPlatine* inner = m->InnerBoard()) {
        // The inner board belongs to this run's tree whatever its creator set.
        inner->TopBoard = top;
        inner->ParentBoard = this;
        MakroBoards.push_back(inner);
      }
    }
    if (TSegment* s = AsSegment(o)) {
      WireList.push_back(s);
      s->Net = 0;
      s->Driver = nullptr;
    }
    o->LineDisplay = top->LineDisplay;
    o->PinLevelsDirty = false;
    // The status display as well: switched on before the first run, it reached only the boards
    // of the last preparation, and a macro's board never showed its markers.
    o->StatusDisplay = top->StatusDisplay;
  }
  for (TWaitInterface* itf : interfaces) itf->SimPrepare();
  for (TPlatine* inner : MakroBoards) inner->PrepareRun();
}

void TPlatine::NumberNets() {
  TProgressWindow* pw = GetProgressWindow();
  // The boards in the order the numbering visits them (the board, then each macro's inner
  // board, depth first), from the lists the preparation made.
  std::vector<TPlatine*> boards;
  const auto collect = [&boards](const auto& self, TPlatine* b) -> void {
    boards.push_back(b);
    for (TPlatine* inner : b->MakroBoards) self(self, inner);
  };
  collect(collect, this);

  // The numbering's lists are kept for the next start: for a large board they are tens of
  // megabytes, and memory fresh from the system costs more than the numbering itself.
  if (!NumberingScratch) NumberingScratch = std::make_shared<TNumberingScratch>();
  TNumberingScratch& scratch = *NumberingScratch;

  // Every segment of every board gets an index; the index (plus one) sits in its net number
  // until the real numbers are known. A large board's segments lie far beyond the caches:
  // each is fetched once here for its ends, which the numbering then reads from one array.
  std::vector<TSegment*>& segs = scratch.segs;
  std::vector<TPoint>& points = scratch.points;  // both ends of each segment, in segs order
  std::vector<std::size_t> segsFrom;  // per board, then the end
  std::vector<TMakro*> macros;
  std::size_t total = 0, widest = 0;
  for (TPlatine* b : boards) {
    total += b->WireList.size();
    widest = std::max(widest, b->WireList.size());
  }
  segs.clear();
  segs.reserve(total);
  points.clear();
  points.reserve(2 * total);
  for (TPlatine* b : boards) {
    segsFrom.push_back(segs.size());
    for (TSegment* s : b->WireList) {
      segs.push_back(s);
      s->Net = static_cast<int>(segs.size());
      points.push_back(s->P1);
      points.push_back(s->P2);
    }
    macros.insert(macros.end(), b->MakroList.begin(), b->MakroList.end());
  }
  segsFrom.push_back(segs.size());
  UnionFind uf(scratch.parent, segs.size());
  auto idx = [](const TSegment* s) { return s->Net - 1; };
  auto known = [&](const TSegment* s) {
    return s && s->Net >= 1 && static_cast<std::size_t>(s->Net) <= segs.size() && segs[static_cast<std::size_t>(s->Net - 1)] == s;
  };

  // Segments of one board join where they share an end point. Only end points count: a wire
  // that ends on the inside of another has split it there when it was drawn.
  // The ends sorted by point: ends at one point lie side by side (no hash node per end). Each
  // end is one number, the point from the board's corner above the segment's index, which
  // halves the list (the largest a start holds at once); a board too wide for that takes pairs.
  std::vector<std::uint64_t>& ends = scratch.ends;
  ends.reserve(2 * widest);
  std::vector<std::pair<std::uint64_t, int>> wide;
  const int indexBits = std::bit_width(segs.size());
  for (std::size_t bi = 0; bi < boards.size(); ++bi) {
    TPlatine* b = boards[bi];
    const std::size_t from = segsFrom[bi], to = segsFrom[bi + 1];
    const std::span<const TPoint> boardEnds(points.data() + 2 * from, points.data() + 2 * to);
    if (pw && b->Makro) pw->SetCaption(b->Makro->MakroName());
    std::int64_t minX = 0, maxX = -1, minY = 0, maxY = -1;
    for (const TPoint& p : boardEnds) {
      if (maxX < minX) {
        minX = maxX = p.X;
        minY = maxY = p.Y;
      }
      minX = std::min<std::int64_t>(minX, p.X);
      maxX = std::max<std::int64_t>(maxX, p.X);
      minY = std::min<std::int64_t>(minY, p.Y);
      maxY = std::max<std::int64_t>(maxY, p.Y);
    }
    if (maxX < minX) continue;  // no segments
    const int xBits = std::bit_width(static_cast<std::uint64_t>(maxX - minX));
    const int yBits = std::bit_width(static_cast<std::uint64_t>(maxY - minY));
    const bool packed = xBits + yBits + indexBits <= 64;
    ends.clear();
    wide.clear();
    for (std::size_t k = from; k < to; ++k) {
      Pump();
      // A pin stub has one point: its second end would only join it to itself.
      const std::size_t last = points[2 * k] == points[2 * k + 1] ? 2 * k : 2 * k + 1;
      for (std::size_t e = 2 * k; e <= last; ++e) {
        const TPoint& p = points[e];
        if (packed) {
          const std::uint64_t at = static_cast<std::uint64_t>(p.X - minX) << yBits | static_cast<std::uint64_t>(p.Y - minY);
          ends.push_back(at << indexBits | static_cast<std::uint64_t>(k));
        } else {
          wide.emplace_back(PointKey(p), static_cast<int>(k));
        }
      }
    }
    SortByPoint(ends, scratch.spare, indexBits, indexBits + xBits + yBits);
    const std::uint64_t mask = (std::uint64_t{1} << indexBits) - 1;
    for (std::size_t k = 1; k < ends.size(); ++k)
      if (ends[k] >> indexBits == ends[k - 1] >> indexBits)
        uf.Join(static_cast<int>(ends[k - 1] & mask), static_cast<int>(ends[k] & mask));
    std::sort(wide.begin(), wide.end());
    for (std::size_t k = 1; k < wide.size(); ++k)
      if (wide[k].first == wide[k - 1].first) uf.Join(wide[k - 1].second, wide[k].second);
  }

  // A macro pin's stub outside joins the input stub of the macro pin component of the same
  // number inside: input i is number i + 1, output j number (input count + j + 1). A macro
  // pin without its component inside ends the net at the macro.
  for (TMakro* m : macros) {
    TPlatine* inner = m->InnerBoard();
    if (!inner) continue;
    auto cross = [&](TSegment* outer, int number) {
      TBTPin* pin = inner->FindMakroPin(number);
      if (!pin || pin->InputCount() < 1) return;
      TSegment* t = pin->Input(0).Stub;
      if (known(outer) && known(t)) uf.Join(idx(outer), idx(t));
    };
    for (int i = 0; i < m->InputCount(); ++i) cross(StubOf(*m, true, i), i + 1);
    for (int j = 0; j < m->OutputCount(); ++j)
      cross(StubOf(*m, false, j), m->InputCount() + j + 1);
  }

  // Numbers in order of discovery: the first segment of a net in board order names it.
  std::vector<int>& number = scratch.number;
  number.assign(segs.size(), 0);
  int counter = 0;
  for (std::size_t k = 0; k < segs.size(); ++k) {
    int& n = number[static_cast<std::size_t>(uf.Find(static_cast<int>(k)))];
    if (n == 0) n = ++counter;
    segs[k]->Net = n;
  }
  // The drivers follow with the fan-out, from the same walk over the outputs.
  TopBoard->NetDrivers.assign(static_cast<std::size_t>(counter) + 1, nullptr);
}

TBauteilPin* TPlatine::FindDriver(int net) const {
  const auto& d = TopBoard->NetDrivers;
  if (net <= 0 || static_cast<std::size_t>(net) >= d.size()) return nullptr;
  return d[static_cast<std::size_t>(net)];
}

void TPlatine::FindDrivers() {
  if (TProgressWindow* pw = GetProgressWindow())
    pw->SetCaption(PreparingCaption() + (Makro ? Makro->MakroName() : std::string()));
  auto driverOf = [this](TSegment* stub) { return stub ? FindDriver(stub->Net) : nullptr; };

  // Inputs read their net's driving output directly; a macro keeps the drivers of its pins
  // for drawing; macro pin components get no source.
  for (const TWalkItem& it : WalkItems) {
    if (TMakro* m = it.Makro) {
      for (int i = 0; i < m->InputCount(); ++i)
        m->InputSources[static_cast<std::size_t>(i)] = driverOf(StubOf(*m, true, i));
      for (int j = 0; j < m->OutputCount(); ++j)
        m->OutputSources[static_cast<std::size_t>(j)] = driverOf(StubOf(*m, false, j));
    } else {
      for (TBauteilPin& p : it.Component->Inputs()) p.Source = driverOf(p.Stub);
    }
  }

  TProgressWindow* pw = GetProgressWindow();
  const std::size_t m = WireList.size();
  int shown = -1;
  for (std::size_t k = 0; k < m; ++k) {
    int pos = static_cast<int>(std::nearbyint(static_cast<double>(k) / static_cast<double>(m) * 100.0));
    if (pw && pos != shown) pw->SetPosition(shown = pos);
    Pump();
    WireList[k]->Driver = FindDriver(WireList[k]->Net);
  }
  for (TPlatine* inner : MakroBoards) inner->FindDrivers();
}

void TPlatine::BuildFanOut() {
  // Outputs by net, in walk order; every output of a net gets the whole list (itself included),
  // an output without a wire none, and the net's driver is the first of its list. The wired
  // outputs and their nets are gathered once (no stub is fetched again), then placed by net
  // (counted first, so each net's outputs stand side by side in walk order).
  std::vector<TBauteilPin*> wired;
  std::vector<std::size_t> netOf;  // beside wired
  std::size_t nets = 0;
  ForEachWalked(*this, [&](TIOBauteil& c) {
    for (TBauteilPin& q : c.Outputs())
      if (q.Stub) {
        wired.push_back(&q);
        netOf.push_back(static_cast<std::size_t>(std::max(q.Stub->Net, 0)));
        nets = std::max(nets, netOf.back() + 1);
      } else {
        q.Partners.clear();
      }
  });
  std::vector<std::size_t> from(nets + 1, 0);
  for (const std::size_t n : netOf) ++from[n + 1];
  for (std::size_t n = 1; n <= nets; ++n) from[n] += from[n - 1];
  std::vector<TBauteilPin*> byNet(wired.size());
  std::vector<std::size_t> at(from.begin(), from.end() - 1);
  for (std::size_t k = 0; k < wired.size(); ++k) byNet[at[netOf[k]]++] = wired[k];
  for (std::size_t k = 0; k < wired.size(); ++k)
    wired[k]->Partners.assign(byNet.begin() + static_cast<std::ptrdiff_t>(from[netOf[k]]),
                              byNet.begin() + static_cast<std::ptrdiff_t>(from[netOf[k] + 1]));
  std::vector<TBauteilPin*>& drivers = TopBoard->NetDrivers;
  for (std::size_t n = 1; n < std::min(nets, drivers.size()); ++n)
    if (from[n] < from[n + 1]) drivers[n] = byNet[from[n]];
}

void TPlatine::ConnectDdeClients() {
  struct Guard {
    bool old = connectingDde;
    Guard() { connectingDde = true; }
    ~Guard() { connectingDde = old; }
  } guard;
  auto& convs = DdeClientConversations();
  TPlatine* top = TopBoard;
  for (TBauteil* o : DdeList) {
    auto* client = dynamic_cast<TDdeClient*>(o);
    auto* comp = dynamic_cast<TIOBauteil*>(o);
    if (!client || !comp) continue;
    if (client->DdeConversation) client->DdeConversation->DetachClient(*comp);
    client->DdeConversation = nullptr;
    const std::string service = client->DdeService(), topic = client->DdeTopic();
    TDdeConversation* conv = nullptr;
    for (auto& c : convs)
      if (c->Service == service && c->Topic == topic) {
        conv = c.get();
        break;
      }
    if (!conv && GetDdeConversationFactory()) {
      if (auto made = GetDdeConversationFactory()()) {
        made->Service = service;
        made->Topic = topic;
        // Every client bound to a closed conversation loses its link, on whichever board.
        made->OnClose = [top](TDdeConversation& closed) {
          if (connectingDde) return;
          std::vector<TPlatine*> boards;
          CollectBoards(*top, boards);
          for (TPlatine* b : boards)
            for (const auto& o : b->Objects())
              if (auto* cl = dynamic_cast<TDdeClient*>(o.get()); cl && cl->DdeConversation == &closed)
                cl->DdeLinked = false;
        };
        conv = made.get();
        convs.push_back(std::move(made));
      }
    }
    if (!conv) {
      client->DdeLinked = false;
      continue;
    }
    client->DdeLinked = conv->OpenLink(service, topic);
    client->DdeConversation = conv;
    conv->AttachClient(*comp);
  }
  for (TPlatine* inner : MakroBoards) inner->ConnectDdeClients();
}

std::string ComponentTitle(const TIOBauteil& c) {
  std::string t = c.Prefix.empty() ? std::string(c.ClassName()) : c.ShownName();
  const std::string label = c.GetLabel();
  if (!label.empty()) t += " (" + label + ")";
  return t;
}

void TPlatine::StartBauteile() {
  auto start = [](TIOBauteil* c) {
    // A device refused during its start is named in the run's one list of refusals.
    if (devnotes::Collecting()) {
      devnotes::TDeviceScope scope(ComponentTitle(*c));
      c->SimStart();
    } else {
      c->SimStart();
    }
  };
  if (!TopBoard->RunWalk.empty()) {
    // Within SimStart the step list was just made from the same objects: no segment is fetched.
    for (std::size_t i = 0; i < StepList.size(); ++i) start(StepList[i]);
  } else {
    for (std::size_t i = 0; i < objects_.size(); ++i)
      if (KindOf(objects_[i].get()) & kComponent) start(static_cast<TIOBauteil*>(objects_[i].get()));
  }
  for (TPlatine* inner : MakroBoards) inner->StartBauteile();
}
