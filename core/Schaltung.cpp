#include "core/Schaltung.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <queue>
#include <span>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/BT_Makro.h"
#include "core/Iobt.h"
#include "core/Registry.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/ZeroedPages.h"

namespace {
TProgressWindow* gProgress = nullptr;
}
void SetProgressWindow(TProgressWindow* w) { gProgress = w; }
TProgressWindow* GetProgressWindow() { return gProgress; }

TPlatine::TPlatine() = default;

TPlatine::~TPlatine() {
  Destroying = true;
  // Last to first, and the remove event fires for each component. Numbers and names no longer
  // matter, so the objects go without the per-deletion bookkeeping (which would make freeing a
  // large board quadratic).
  while (!objects_.empty()) {
    std::unique_ptr<TBauteil> last = std::move(objects_.back());
    objects_.pop_back();
    if (auto* c = dynamic_cast<TIOBauteil*>(last.get()); c && OnEntferneBauteil) OnEntferneBauteil(*this, *c);
  }
}

int TPlatine::IndexOf(const TBauteil* obj) const {
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i].get() == obj) return static_cast<int>(i);
  return -1;
}

void TPlatine::Append(std::unique_ptr<TBauteil> obj) {
  (pending_ ? *pending_ : objects_).push_back(std::move(obj));
}

std::unique_ptr<TBauteil> TPlatine::Detach(TBauteil* obj) {
  int i = IndexOf(obj);
  if (i < 0) return nullptr;
  numbered_.clear();
  std::unique_ptr<TBauteil> p = std::move(objects_[static_cast<std::size_t>(i)]);
  objects_.erase(objects_.begin() + i);
  return p;
}

TBauteil& TPlatine::AddBauteil(std::unique_ptr<TBauteil> obj) {
  TBauteil& o = *obj;
  o.Board = this;
  Append(std::move(obj));
  if (auto* c = dynamic_cast<TIOBauteil*>(&o)) {
    AddPinStubs(*c);
    NumberAppended(*c);
    c->OnPinsChanged = [this](TIOBauteil& b) { AfterPinsChange(b); };
    c->OnPinsChanging = [this](TIOBauteil& b) { BeforePinsChange(b); };
    if (auto* m = dynamic_cast<TMakro*>(c)) BindMakro(*m);
    if (auto* p = dynamic_cast<TBTPin*>(c)) p->OnNameChanged = [this](TBTPin& b) { MakroPinRenamed(b); };
  } else if (auto* t = dynamic_cast<TText*>(&o)) {
    t->OnNeuZeichnen = [this](TBauteil& b) { InvalidateObject(b); };
  }
  InvalidateObject(o);
  return o;
}

void TPlatine::DeleteBauteil(TBauteil* obj) {
  if (Refuses() || IndexOf(obj) < 0) return;
  auto* comp = dynamic_cast<TIOBauteil*>(obj);
  if (comp) {
    if (OnEntferneBauteil) OnEntferneBauteil(*this, *comp);
    // The stubs belong to the component's pins; left behind they would point at freed pins.
    RemovePinStubs(*comp);
  } else if (auto* s = dynamic_cast<TSegment*>(obj)) {
    if (TBauteilPin* pin = s->Pin(); pin && pin->Stub == s) pin->Stub = nullptr;
  }
  InvalidateObject(*obj);
  std::unique_ptr<TBauteil> gone = Detach(obj);
  const TBauteil& detached = *gone;
  const std::type_info& cls = typeid(detached);
  gone.reset();
  if (comp) RenumberClass(cls);
  SetBoardName(boardName_);
  RecreateDdeItems();
}

void TPlatine::DeleteObjects(const std::vector<TBauteil*>& doomed) {
  if (doomed.empty()) return;
  // What each deletion does before the object leaves the list, in the same order.
  std::unordered_set<const TBauteil*> gone;
  std::unordered_map<const TIOBauteil*, std::vector<std::unique_ptr<TBauteil>>> stubsOf;  // components going
  std::vector<const std::type_info*> classes;
  for (TBauteil* obj : doomed) {
    if (!gone.insert(obj).second) continue;
    if (auto* comp = dynamic_cast<TIOBauteil*>(obj)) {
      if (OnEntferneBauteil) OnEntferneBauteil(*this, *comp);
      for (auto* pins : {&comp->Inputs(), &comp->Outputs()})
        for (TBauteilPin& p : *pins) p.Stub = nullptr;
      stubsOf[comp];
      const std::type_info& cls = typeid(*comp);
      if (std::find(classes.begin(), classes.end(), &cls) == classes.end()) classes.push_back(&cls);
    } else if (auto* s = dynamic_cast<TSegment*>(obj)) {
      if (TBauteilPin* pin = s->Pin(); pin && pin->Stub == s) pin->Stub = nullptr;
    }
    InvalidateObject(*obj);
  }
  // One walk takes them, and the stubs of the components, out of the list.
  std::unordered_map<const TBauteil*, std::unique_ptr<TBauteil>> taken;
  std::vector<std::unique_ptr<TBauteil>> keep;
  keep.reserve(objects_.size());
  for (auto& o : objects_) {
    if (gone.count(o.get())) {
      taken.emplace(o.get(), std::move(o));
      continue;
    }
    if (auto* s = dynamic_cast<TSegment*>(o.get()); s && s->PinOwner) {
      if (auto it = stubsOf.find(s->PinOwner); it != stubsOf.end()) {
        InvalidateObject(*s);
        it->second.push_back(std::move(o));
        continue;
      }
    }
    keep.push_back(std::move(o));
  }
  objects_.swap(keep);
  numbered_.clear();
  // Destroyed in the order they were deleted, each component's stubs before it.
  for (TBauteil* obj : doomed) {
    if (auto* comp = dynamic_cast<TIOBauteil*>(obj))
      if (auto it = stubsOf.find(comp); it != stubsOf.end()) it->second.clear();
    taken.erase(obj);
  }
  for (const std::type_info* cls : classes) RenumberClass(*cls);
  SetBoardName(boardName_);
  RecreateDdeItems();
}

// ---- selection --------------------------------------------------------------------------

void TPlatine::Select(TBauteil* obj, bool on) {
  if (obj->GetSelected() == on) return;
  obj->SetSelected(on);
  if (OnSyncPanelSelection)
    if (auto* c = dynamic_cast<TIOBauteil*>(obj)) {
      auto* m = dynamic_cast<TMakro*>(c);
      if (c->FPElement || (m && m->Design())) OnSyncPanelSelection(*c, on);
    }
  InvalidateObject(*obj);
}

void TPlatine::SelectAll(bool on) {
  for (auto& o : objects_) Select(o.get(), on);
}

bool TPlatine::AnySelected() const {
  for (auto& o : objects_)
    if (o->GetSelected()) return true;
  return false;
}

int TPlatine::SelectedCount() const {
  int n = 0;
  for (auto& o : objects_)
    if (o->GetSelected() && !dynamic_cast<TSegment*>(o.get())) ++n;
  return n;
}

TBauteil* TPlatine::SelectedBauteil() const {
  TBauteil* found = nullptr;
  for (auto& o : objects_) {
    if (!o->GetSelected() || dynamic_cast<TSegment*>(o.get())) continue;
    if (found) return nullptr;
    found = o.get();
  }
  return found;
}

bool TPlatine::OneComponentSelected() const {
  return dynamic_cast<TIOBauteil*>(SelectedBauteil()) != nullptr;
}

TRect TPlatine::SelectionBounds(bool selectedOnly) const {
  bool any = false;
  TRect u;
  for (auto& o : objects_) {
    if (selectedOnly && !o->GetSelected()) continue;
    TRect r = o->Bounds();
    u = any ? TRect{std::min(u.Left, r.Left), std::min(u.Top, r.Top), std::max(u.Right, r.Right),
                    std::max(u.Bottom, r.Bottom)}
            : r;
    any = true;
  }
  return u;
}

// ---- wire network -------------------------------------------------------------------------

void TPlatine::AddPinStubs(TIOBauteil& comp) {
  auto add = [&](std::vector<TBauteilPin>& pins, bool input) {
    for (std::size_t k = 0; k < pins.size(); ++k) {
      TBauteilPin& p = pins[k];
      auto seg = std::make_unique<TSegment>(TPoint{p.X, p.Y}, TPoint{p.X, p.Y});
      TSegment& s = *seg;
      s.Board = this;
      Append(std::move(seg));
      InvalidateObject(s);
      s.PinOwner = &comp;
      s.InputStub = input;
      s.Selected = true;
      s.PinIndex = static_cast<int>(k);
      p.Stub = &s;
    }
  };
  add(comp.Inputs(), true);
  add(comp.Outputs(), false);
}

void TPlatine::RemovePinStubs(TIOBauteil& comp) {
  for (auto* pins : {&comp.Inputs(), &comp.Outputs()})
    for (TBauteilPin& p : *pins) p.Stub = nullptr;
  for (std::size_t i = objects_.size(); i-- > 0;) {
    auto* s = dynamic_cast<TSegment*>(objects_[i].get());
    if (s && s->PinOwner == &comp) {
      InvalidateObject(*s);
      objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void TPlatine::BeforePinsChange(TIOBauteil& comp) {
  // During a run the component keeps its pins (it asks the board first), and the wires stay.
  if (!Refuses()) LoosenSelection();
}

void TPlatine::AfterPinsChange(TIOBauteil& comp) {
  RemovePinStubs(comp);
  AddPinStubs(comp);
  TidyWires();
  if (dynamic_cast<TMakro*>(&comp))
    InvalidateObject(comp);
  else
    Repaint();
}

// The tidy-up rules compare segments pairwise. On a board that is already tidy (every board
// the program saved, every edit but the one just made) nothing merges and nothing splits, so
// the work list is first searched through hashed end points and per-line indexes for any pair
// that would; only when one exists do the pairwise rules run, in their own order, so that
// the result is always the one they give. Dots and connected flags count ends through a hash.

namespace {

std::uint64_t PointKey(const TPoint& p) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.X)) << 32) | static_cast<std::uint32_t>(p.Y);
}

// The segments of an object list, in list order. Most objects of a wired board are segments:
// the cast is asked only when the class differs from the last segment's and the last other
// object's (a cast per object was a tenth of a large drag).
void SegmentsOf(const std::vector<std::unique_ptr<TBauteil>>& objects, std::vector<TSegment*>& out) {
  const std::type_info* segment = nullptr;
  const std::type_info* other = nullptr;
  for (auto& o : objects) {
    const TBauteil& obj = *o;
    const std::type_info* t = &typeid(obj);
    if (t == segment) {
      out.push_back(static_cast<TSegment*>(o.get()));
    } else if (t != other) {
      if (auto* s = dynamic_cast<TSegment*>(o.get())) {
        out.push_back(s);
        segment = t;
      } else {
        other = t;
      }
    }
  }
}

// How many segments of a list end at each point (a segment counts once), and how many of
// them are wires of either direction. One open-addressed table: a board of a million
// segments must not cost a node allocation per end. Counts stop at 65,535, far above any
// number of ends the rules tell apart.
class EndCounts {
 public:
  explicit EndCounts(std::span<TSegment* const> segs) {
    // Ends are mostly shared by two: one slot per segment seldom needs to grow.
    std::size_t want = 16;
    while (want < segs.size()) want <<= 1;
    Resize(want);
    const std::size_t n = segs.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (i + kAhead < n) Prefetch(*segs[i + kAhead]);
      const TSegment& s = *segs[i];
      Add(s.P1, s);
      if (!(s.P2 == s.P1)) Add(s.P2, s);
    }
  }
  int At(const TPoint& p) const {
    const auto x = static_cast<std::uint32_t>(p.X), y = static_cast<std::uint32_t>(p.Y);
    for (std::size_t i = Home(x, y);; i = (i + 1) & mask_) {
      const Slot& e = slots_[i];
      if (e.count == 0) return 0;
      if (e.x == x && e.y == y) return e.count;
    }
  }
  // The table is far larger than the caches: a walk over segments asks for the slots of the
  // one kAhead places on before it needs them.
  static constexpr std::size_t kAhead = 8;
  void Prefetch(const TSegment& s) const {
    __builtin_prefetch(&slots_[Home(static_cast<std::uint32_t>(s.P1.X), static_cast<std::uint32_t>(s.P1.Y))]);
    __builtin_prefetch(&slots_[Home(static_cast<std::uint32_t>(s.P2.X), static_cast<std::uint32_t>(s.P2.Y))]);
  }
  // Whether two wires of one direction meet end to end where nothing else ends.
  bool AnyJoinedPair() const {
    for (std::size_t i = 0; i < cap_; ++i) {
      const Slot& e = slots_[i];
      if (e.count == 2 && (e.vertical == 2 || e.horizontal == 2)) return true;
    }
    return false;
  }

 private:
  struct Slot {  // all zero bytes: a free slot
    std::uint32_t x, y;
    std::uint16_t count;  // 0: the slot is free
    std::uint8_t vertical, horizontal;  // wires (not pin stubs), counted up to 255
  };
  std::size_t Home(std::uint32_t x, std::uint32_t y) const {
    // Points on a grid differ in few low bits of either half: mixed before the top bits are taken.
    std::uint64_t key = (static_cast<std::uint64_t>(x) << 32) | y;
    key ^= key >> 29;
    key *= 0xBF58476D1CE4E5B9ull;
    key ^= key >> 32;
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void Resize(std::size_t cap) {
    platform::ZeroedPages old = std::move(mem_);
    const Slot* oldSlots = slots_;
    const std::size_t oldCap = cap_;
    mem_ = platform::ZeroedPages(cap * sizeof(Slot));  // all zero: every slot free
    slots_ = static_cast<Slot*>(mem_.Data());
    cap_ = cap;
    mask_ = cap - 1;
    shift_ = 64;
    for (std::size_t c = cap; c > 1; c >>= 1) --shift_;
    used_ = 0;
    for (std::size_t i = 0; i < oldCap; ++i)
      if (oldSlots[i].count != 0) *Place(oldSlots[i].x, oldSlots[i].y) = oldSlots[i];
  }
  // The slot of the point, taken when it was free.
  Slot* Place(std::uint32_t x, std::uint32_t y) {
    for (std::size_t i = Home(x, y);; i = (i + 1) & mask_) {
      Slot& e = slots_[i];
      if (e.count == 0) {
        e.x = x;
        e.y = y;
        ++used_;
        return &e;
      }
      if (e.x == x && e.y == y) return &e;
    }
  }
  void Add(const TPoint& p, const TSegment& s) {
    if ((used_ + 1) * 4 > cap_ * 3) Resize(cap_ * 2);
    Slot& e = *Place(static_cast<std::uint32_t>(p.X), static_cast<std::uint32_t>(p.Y));
    if (e.count < 0xFFFF) ++e.count;
    if (s.IsPinStub()) return;
    std::uint8_t& n = s.IsVertical() ? e.vertical : e.horizontal;
    if (n < 255) ++n;
  }

  platform::ZeroedPages mem_;
  Slot* slots_ = nullptr;
  std::size_t cap_ = 0, mask_ = 0, used_ = 0;
  int shift_ = 64;
};

// Whether two wires of one direction share more than a point of their line, or a zero-length
// wire lies strictly inside one, or a slanted wire (only from a file) is there, whose ends may
// lie inside a horizontal wire without sharing its line. Without any, no end of a wire can lie
// strictly inside another of its direction: a tidy board answers here with one sort of its wires.
bool AnyWireOverlap(std::span<TSegment* const> wl) {
  struct Span {
    std::uint64_t key;  // the line, then the low end, both as unsigned
    int hi;
  };
  auto key = [](int line, int pos) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(line) ^ 0x80000000u) << 32) |
           (static_cast<std::uint32_t>(pos) ^ 0x80000000u);
  };
  // One array for both directions: vertical spans from the front, horizontal ones from the back.
  platform::ZeroedPages mem(wl.size() * sizeof(Span));
  Span* const all = static_cast<Span*>(mem.Data());
  Span* vEnd = all;
  Span* hBegin = all + wl.size();
  std::vector<TPoint> points;
  for (const TSegment* s : wl) {
    if (s->IsPinStub()) continue;
    if (s->P1 == s->P2) {
      points.push_back(s->P1);
    } else if (s->P1.X != s->P2.X && s->P1.Y != s->P2.Y) {
      return true;
    } else if (s->IsVertical()) {
      *vEnd++ = {key(s->P1.X, std::min(s->P1.Y, s->P2.Y)), std::max(s->P1.Y, s->P2.Y)};
    } else {
      *--hBegin = {key(s->P1.Y, std::min(s->P1.X, s->P2.X)), std::max(s->P1.X, s->P2.X)};
    }
  }
  const std::span<Span> vert(all, vEnd), horz(hBegin, all + wl.size());
  for (std::span<Span> spans : {vert, horz}) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.key < b.key; });
    for (std::size_t i = 1; i < spans.size(); ++i) {
      const Span& a = spans[i - 1];
      const Span& b = spans[i];
      // Sorted and apart so far, so the one before reaches furthest on a shared line.
      if ((a.key >> 32) == (b.key >> 32) && a.hi > static_cast<int>(static_cast<std::uint32_t>(b.key) ^ 0x80000000u))
        return true;
    }
  }
  for (const TPoint& p : points) {
    // The spans of the line are apart: only the last one beginning below the point can hold it.
    auto it = std::lower_bound(vert.begin(), vert.end(), key(p.X, p.Y), [](const Span& a, std::uint64_t k) { return a.key < k; });
    if (it == vert.begin()) continue;
    --it;
    if ((it->key >> 32) == (key(p.X, p.Y) >> 32) && it->hi > p.Y) return true;
  }
  return false;
}

// Whether an end of a wire lies strictly inside another wire of its direction on the same
// line where fewer than three ends meet. Per line the spans are swept in order of their low
// end; an end point is inside one exactly when a span that begins below it reaches past it.
bool AnyEndInsideWire(std::span<TSegment* const> wl, const EndCounts& ends) {
  struct Item {
    int line, pos, hi;  // hi: the span's high end; an end point has none
    bool span;
  };
  std::vector<Item> vert, horz;
  for (std::size_t i = 0; i < wl.size(); ++i) {
    if (i + EndCounts::kAhead < wl.size()) ends.Prefetch(*wl[i + EndCounts::kAhead]);
    const TSegment* s = wl[i];
    if (s->IsPinStub()) continue;
    const bool v = s->IsVertical();  // a zero-length wire counts as vertical
    auto& items = v ? vert : horz;
    if (!v && s->P1.Y != s->P2.Y) {
      // Slanted: it counts as horizontal but has no inside; each end lies on its own line.
      if (ends.At(s->P1) < 3) items.push_back({s->P1.Y, s->P1.X, 0, false});
      if (ends.At(s->P2) < 3) items.push_back({s->P2.Y, s->P2.X, 0, false});
      continue;
    }
    const int line = v ? s->P1.X : s->P1.Y;
    const int a = v ? s->P1.Y : s->P1.X, b = v ? s->P2.Y : s->P2.X;
    if (a != b) items.push_back({line, std::min(a, b), std::max(a, b), true});
    if (ends.At(s->P1) < 3) items.push_back({line, a, 0, false});
    if (a != b && ends.At(s->P2) < 3) items.push_back({line, b, 0, false});
  }
  for (auto* items : {&vert, &horz}) {
    // At one position the end points come before the spans that begin there: those do not
    // hold it strictly inside.
    std::sort(items->begin(), items->end(), [](const Item& x, const Item& y) {
      if (x.line != y.line) return x.line < y.line;
      if (x.pos != y.pos) return x.pos < y.pos;
      return x.span < y.span;
    });
    int line = 0, reach = 0;
    bool any = false;  // a span of this line seen
    for (const Item& it : *items) {
      if (!any || it.line != line) {
        line = it.line;
        any = false;
      }
      if (it.span) {
        reach = any ? std::max(reach, it.hi) : it.hi;
        any = true;
      } else if (any && reach > it.pos) {
        return true;
      }
    }
  }
  return false;
}

// Segments by the line they lie on: per vertical line (X) and per horizontal line (Y) the
// segments with an inside there, and the end points there.
class LineIndex {
 public:
  void Add(const TSegment& s, int id) {
    auto all = [](int) { return true; };
    Add(s, id, all, all);
  }
  // Only what lies on the vertical lines (X) that vert keeps and the horizontal ones (Y) that
  // horz keeps: enough for the questions asked about points and segments on those lines.
  template <class KeepV, class KeepH>
  void Add(const TSegment& s, int id, const KeepV& vert, const KeepH& horz) {
    const TPoint& a = s.P1;
    const TPoint& b = s.P2;
    if (a.X == b.X) {
      if (a.Y != b.Y && vert(a.X)) vert_[a.X].spans.push_back({std::min(a.Y, b.Y), std::max(a.Y, b.Y), id});
    } else if (a.Y == b.Y) {
      if (horz(a.Y)) horz_[a.Y].spans.push_back({std::min(a.X, b.X), std::max(a.X, b.X), id});
    }
    for (const TPoint* p : {&a, &b}) {
      if (p == &b && b == a) break;
      if (vert(p->X)) vert_[p->X].ends.push_back({p->Y, id});
      if (horz(p->Y)) horz_[p->Y].ends.push_back({p->X, id});
    }
  }
  void Finish() {
    for (auto* lines : {&vert_, &horz_})
      for (auto& [k, line] : *lines) {
        std::sort(line.spans.begin(), line.spans.end(), [](const Span& x, const Span& y) { return x.lo < y.lo; });
        line.reach.resize(line.spans.size());
        int r = std::numeric_limits<int>::min();
        for (std::size_t i = 0; i < line.spans.size(); ++i) line.reach[i] = r = std::max(r, line.spans[i].hi);
        std::sort(line.ends.begin(), line.ends.end());
      }
  }
  // f(id) for every segment that has p strictly inside.
  template <class F>
  void Containing(const TPoint& p, F f) const {
    Spans(vert_, p.X, p.Y, f);
    Spans(horz_, p.Y, p.X, f);
  }
  // f(id, point) for every end point strictly inside s.
  template <class F>
  void EndsInside(const TSegment& s, F f) const {
    if (s.P1.X == s.P2.X) {
      if (s.P1.Y != s.P2.Y) Ends(vert_, s.P1.X, std::min(s.P1.Y, s.P2.Y), std::max(s.P1.Y, s.P2.Y), false, f);
    } else if (s.P1.Y == s.P2.Y) {
      Ends(horz_, s.P1.Y, std::min(s.P1.X, s.P2.X), std::max(s.P1.X, s.P2.X), true, f);
    }
  }

 private:
  struct Span {
    int lo, hi, id;
  };
  struct Line {
    std::vector<Span> spans;
    std::vector<int> reach;  // the highest end of spans[0..i]
    std::vector<std::pair<int, int>> ends;  // (position along the line, id)
  };
  using Lines = std::unordered_map<int, Line>;
  template <class F>
  static void Spans(const Lines& lines, int line, int at, F& f) {
    auto it = lines.find(line);
    if (it == lines.end()) return;
    const Line& l = it->second;
    auto past = std::lower_bound(l.spans.begin(), l.spans.end(), at, [](const Span& s, int v) { return s.lo < v; });
    for (auto i = static_cast<std::size_t>(past - l.spans.begin()); i-- > 0 && l.reach[i] > at;)
      if (l.spans[i].hi > at) f(l.spans[i].id);
  }
  template <class F>
  static void Ends(const Lines& lines, int line, int lo, int hi, bool horizontal, F& f) {
    auto it = lines.find(line);
    if (it == lines.end()) return;
    const Line& l = it->second;
    for (auto e = std::upper_bound(l.ends.begin(), l.ends.end(), std::make_pair(lo, std::numeric_limits<int>::max()));
         e != l.ends.end() && e->first < hi; ++e)
      f(e->second, horizontal ? TPoint{e->first, line} : TPoint{line, e->first});
  }
  Lines vert_, horz_;
};

// Whether any pair of the list would merge (the rule of TPlatine::Merge), ends counted over
// the list.
bool AnyMerge(std::span<TSegment* const> wl, const EndCounts& ends) {
  return ends.AnyJoinedPair() || (AnyWireOverlap(wl) && AnyEndInsideWire(wl, ends));
}

// Whether any pair of the list would split (the rule of TPlatine::Split).
bool AnySplit(std::span<TSegment* const> wl) {
  // Read boards are selected whole, and two selected segments never split each other.
  if (std::all_of(wl.begin(), wl.end(), [](const TSegment* s) { return s->Selected; })) return false;
  LineIndex lines;
  for (std::size_t i = 0; i < wl.size(); ++i) lines.Add(*wl[i], static_cast<int>(i));
  lines.Finish();
  for (const TSegment* a : wl) {
    bool any = false;
    lines.EndsInside(*a, [&](int id, const TPoint&) {
      const TSegment* b = wl[static_cast<std::size_t>(id)];
      if (b != a && !(a->Selected && b->Selected)) any = true;
    });
    if (any) return true;
  }
  return false;
}

// A dot where more than two ends meet, none where exactly two do; with connect, also what
// SetConnected does, in the same walk.
void SetDots(TPlatine& board, std::span<TSegment* const> wl, const EndCounts& ends, bool connect = false) {
  for (std::size_t i = 0; i < wl.size(); ++i) {
    if (i + EndCounts::kAhead < wl.size()) ends.Prefetch(*wl[i + EndCounts::kAhead]);
    TSegment* s = wl[i];
    bool d1 = s->DotP1, d2 = s->DotP2;
    int n1 = ends.At(s->P1), n2 = s->P2 == s->P1 ? n1 : ends.At(s->P2);
    if (n1 > 2) s->DotP1 = true;
    if (n1 == 2) s->DotP1 = false;
    if (n2 > 2) s->DotP2 = true;
    if (n2 == 2) s->DotP2 = false;
    if (d1 != s->DotP1 || d2 != s->DotP2) board.InvalidateObject(*s);
    if (connect && s->IsPinStub() && n1 > 1) {
      if (TBauteilPin* pin = s->Pin()) {
        pin->Connected = true;
        board.InvalidateObject(*s->PinOwner);
      }
    }
  }
}

// A pin whose stub meets another end is connected.
void SetConnected(TPlatine& board, std::span<TSegment* const> wl, const EndCounts& ends) {
  for (TSegment* s : wl) {
    TBauteilPin* pin = s->Pin();
    if (pin && ends.At(s->P1) > 1) {
      pin->Connected = true;
      board.InvalidateObject(*s->PinOwner);
    }
  }
}

}  // namespace

// Fast paths are on unless a test compares them with the pairwise rules alone.
bool TidyFastPaths = true;
int TidyPairwiseRuns = 0;

int TPlatine::EndsAt(const WorkList& wl, const TPoint& p) {
  int n = 0;
  for (const TSegment* s : wl)
    if (s->HasEnd(p)) ++n;
  return n;
}

bool TPlatine::Touch(const TSegment& a, const TSegment& b) {
  return a.HasEnd(b.P1) || a.HasEnd(b.P2) || a.Inside(b.P1) || a.Inside(b.P2) || b.Inside(a.P1) ||
         b.Inside(a.P2);
}

// Whether a and b of a work list merge, ends counted by endsAt (the rule's pairs in its order).
template <class EndsAtFn>
static bool MergePair(const TSegment& a, const TSegment& b, EndsAtFn endsAt) {
  if (a.IsVertical() != b.IsVertical() || a.IsPinStub() || b.IsPinStub()) return false;
  auto free = [&](const TPoint& p) { return endsAt(p) < 3; };
  return (a.P1 == b.P2 && free(a.P1)) || (a.P2 == b.P1 && free(a.P2)) || (a.P1 == b.P1 && free(a.P1)) ||
         (a.P2 == b.P2 && free(a.P2)) || (a.Inside(b.P1) && free(b.P1)) || (a.Inside(b.P2) && free(b.P2)) ||
         (b.Inside(a.P1) && free(a.P1)) || (b.Inside(a.P2) && free(a.P2));
}

static void Extend(TSegment& a, const TSegment& b) {
  if (a.IsVertical()) {
    a.P1.Y = std::min(a.P1.Y, b.P1.Y);
    a.P2.Y = std::max(a.P2.Y, b.P2.Y);
  } else {
    a.P1.X = std::min(a.P1.X, b.P1.X);
    a.P2.X = std::max(a.P2.X, b.P2.X);
  }
}

namespace {

// The work list in groups of segments that touch, directly or through others; merging and
// splitting never join two groups, so each can run the rules on its own. Only groups of two
// or more, each ascending in work-list positions, in order of their first position.
std::vector<std::vector<int>> TouchGroups(std::span<TSegment* const> wl) {
  const int n = static_cast<int>(wl.size());
  std::vector<int> up(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) up[static_cast<std::size_t>(i)] = i;
  auto root = [&](int i) {
    while (up[static_cast<std::size_t>(i)] != i) i = up[static_cast<std::size_t>(i)] = up[static_cast<std::size_t>(up[static_cast<std::size_t>(i)])];
    return i;
  };
  auto join = [&](int a, int b) {
    a = root(a);
    b = root(b);
    if (a != b) up[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
  };
  std::unordered_map<std::uint64_t, int> firstAt;
  firstAt.reserve(wl.size() * 2);
  LineIndex lines;
  for (int i = 0; i < n; ++i) {
    const TSegment& s = *wl[static_cast<std::size_t>(i)];
    for (const TPoint* p : {&s.P1, &s.P2}) {
      auto [it, fresh] = firstAt.try_emplace(PointKey(*p), i);
      if (!fresh) join(it->second, i);
    }
    lines.Add(s, i);
  }
  lines.Finish();
  for (int i = 0; i < n; ++i) lines.EndsInside(*wl[static_cast<std::size_t>(i)], [&](int id, const TPoint&) { join(id, i); });
  std::vector<int> size(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) ++size[static_cast<std::size_t>(root(i))];
  std::vector<int> slot(static_cast<std::size_t>(n), -1);
  std::vector<std::vector<int>> groups;
  for (int i = 0; i < n; ++i) {
    const int r = root(i);
    if (size[static_cast<std::size_t>(r)] < 2) continue;
    int& g = slot[static_cast<std::size_t>(r)];
    if (g < 0) {
      g = static_cast<int>(groups.size());
      groups.emplace_back();
    }
    groups[static_cast<std::size_t>(g)].push_back(i);
  }
  return groups;
}

// The ends of a group's segments counted in the group, and beside them the segments of the
// board outside the work list that end there (those never change while the rules run).
class GroupEnds {
 public:
  void Add(const TSegment& s, int d) {
    counts_[PointKey(s.P1)].in += d;
    if (!(s.P2 == s.P1)) counts_[PointKey(s.P2)].in += d;
  }
  int In(const TPoint& p) const {
    auto it = counts_.find(PointKey(p));
    return it == counts_.end() ? 0 : it->second.in;
  }
  int OnBoard(const TPoint& p) const {
    auto it = counts_.find(PointKey(p));
    return it == counts_.end() ? 0 : it->second.in + it->second.outside;
  }
  // Once the group is counted: the board's own count at each of its points gives the rest.
  void SetBoard(const EndCounts& board) {
    for (auto& [key, c] : counts_) {
      const TPoint p{static_cast<int>(static_cast<std::uint32_t>(key >> 32)), static_cast<int>(static_cast<std::uint32_t>(key))};
      c.outside = board.At(p) - c.in;
    }
  }

 private:
  struct Count {
    int in = 0, outside = 0;
  };
  std::unordered_map<std::uint64_t, Count> counts_;
};

bool Slanted(const TSegment& s) { return s.P1.X != s.P2.X && s.P1.Y != s.P2.Y; }
bool Normalized(const TSegment& s) { return s.P1.X <= s.P2.X && s.P1.Y <= s.P2.Y; }

}  // namespace

void TPlatine::Merge(WorkList& wl) {
  if (!TidyFastPaths) return MergePairwise(wl);
  if (!AnyMerge(wl, EndCounts(wl))) return;
  // Grouping needs a merged wire to cover just its two parts: slanted or reversed wires (only
  // from a damaged file) take the rules over the whole list.
  for (const TSegment* s : wl)
    if (!s->IsPinStub() && (Slanted(*s) || !Normalized(*s))) return MergePairwise(wl);
  MergeByGroups(wl);
}

void TPlatine::MergePairwise(WorkList& wl) {
  ++TidyPairwiseRuns;
  bool again = true;
  while (again) {
    again = false;
    for (std::size_t i = 0; i < wl.size() && !again; ++i) {
      for (std::size_t j = i + 1; j < wl.size() && !again; ++j) {
        TSegment& a = *wl[i];
        TSegment& b = *wl[j];
        if (!MergePair(a, b, [&](const TPoint& p) { return EndsAt(wl, p); })) continue;
        Extend(a, b);
        wl.erase(wl.begin() + static_cast<std::ptrdiff_t>(j));
        DeleteBauteil(&b);
        InvalidateObject(a);
        Dots(wl);
        again = true;
      }
    }
  }
}

// The pairwise rules give the same board when run group by group: a merge changes the counts
// and extents of its own group only, and which pair goes first matters only to the dots of
// lone ends, which the first merge of all sets over the whole list (as its dot pass does) before
// any other group moves an end. Dots after later merges are counted within the group plus the
// board's segments outside the list at its points. Merged-away segments leave the board
// together at the end, so a merge costs its group, not the board.
void TPlatine::MergeByGroups(WorkList& wl) {
  std::vector<std::vector<int>> groups = TouchGroups(wl);
  struct Group {
    std::vector<TSegment*> segs;
    GroupEnds ends;
    std::size_t i = 0, j = 0;  // the next pair, while any
    bool any = false;
  };
  auto findPair = [](Group& g) {
    g.any = false;
    for (std::size_t i = 0; i < g.segs.size(); ++i)
      for (std::size_t j = i + 1; j < g.segs.size(); ++j)
        if (MergePair(*g.segs[i], *g.segs[j], [&](const TPoint& p) { return g.ends.In(p); })) {
          g.i = i;
          g.j = j;
          g.any = true;
          return;
        }
  };
  std::vector<Group> gs(groups.size());
  std::vector<std::vector<int>*> pos(groups.size());
  Group* first = nullptr;
  std::pair<int, int> firstAt{0, 0};
  for (std::size_t k = 0; k < groups.size(); ++k) {
    Group& g = gs[k];
    for (int i : groups[k]) {
      g.segs.push_back(wl[static_cast<std::size_t>(i)]);
      g.ends.Add(*wl[static_cast<std::size_t>(i)], 1);
    }
    findPair(g);
    if (!g.any) continue;
    std::pair<int, int> at{groups[k][g.i], groups[k][g.j]};
    if (!first || at < firstAt) {
      first = &g;
      firstAt = at;
    }
  }
  if (!first) return;

  // The board's ends before anything changed.
  std::vector<TSegment*> all;
  SegmentsOf(objects_, all);
  {
    EndCounts board(all);
    for (Group& g : gs)
      if (g.any) g.ends.SetBoard(board);
  }
  std::unordered_set<const TSegment*> gone;
  auto mergeNext = [&](Group& g) {
    TSegment& a = *g.segs[g.i];
    TSegment& b = *g.segs[g.j];
    g.ends.Add(a, -1);
    g.ends.Add(b, -1);
    Extend(a, b);
    g.ends.Add(a, 1);
    g.segs.erase(g.segs.begin() + static_cast<std::ptrdiff_t>(g.j));
    gone.insert(&b);
    InvalidateObject(b);
    InvalidateObject(a);
  };
  auto groupDots = [&](Group& g) {
    for (TSegment* s : g.segs) {
      const bool d1 = s->DotP1, d2 = s->DotP2;
      const int n1 = g.ends.OnBoard(s->P1), n2 = s->P2 == s->P1 ? n1 : g.ends.OnBoard(s->P2);
      if (n1 > 2) s->DotP1 = true;
      if (n1 == 2) s->DotP1 = false;
      if (n2 > 2) s->DotP2 = true;
      if (n2 == 2) s->DotP2 = false;
      if (d1 != s->DotP1 || d2 != s->DotP2) InvalidateObject(*s);
    }
  };

  // The first merge of all, then the dot pass over the whole list.
  Group& g0 = *first;
  mergeNext(g0);
  {
    std::vector<TSegment*> left;
    left.reserve(all.size());
    for (TSegment* s : all)
      if (!gone.count(s)) left.push_back(s);
    std::vector<TSegment*> list;
    list.reserve(wl.size());
    for (TSegment* s : wl)
      if (!gone.count(s)) list.push_back(s);
    SetDots(*this, list, EndCounts(left));
  }
  findPair(g0);
  for (Group& g : gs) {
    while (g.any) {
      mergeNext(g);
      groupDots(g);
      findPair(g);
    }
  }

  std::vector<TBauteil*> doomed;
  for (TSegment* s : wl)
    if (gone.count(s)) doomed.push_back(s);
  wl.erase(std::remove_if(wl.begin(), wl.end(), [&](TSegment* s) { return gone.count(s) != 0; }), wl.end());
  DeleteObjects(doomed);
}

void TPlatine::SplitAt(WorkList& wl, TSegment& s, const TPoint& q) {
  TPoint oldP2 = s.P2;
  InvalidateObject(s);
  if (s.IsVertical())
    s.P2.Y = q.Y;
  else
    s.P2.X = q.X;
  auto seg = std::make_unique<TSegment>(q, oldP2);
  seg->Normalize();
  seg->Board = this;
  TSegment* n = seg.get();
  Append(std::move(seg));
  InvalidateObject(*n);
  wl.push_back(n);
}

// Splits a pair of the work list as the rule says, in its order; whether any split happened.
static bool SplitBody(TPlatine& board, std::vector<TSegment*>& wl, TSegment* a, TSegment* b,
                      void (TPlatine::*splitAt)(std::vector<TSegment*>&, TSegment&, const TPoint&)) {
  bool any = false;
  if (a->Inside(b->P1)) { (board.*splitAt)(wl, *a, b->P1); any = true; }
  if (a->Inside(b->P2)) { (board.*splitAt)(wl, *a, b->P2); any = true; }
  if (b->Inside(a->P1)) { (board.*splitAt)(wl, *b, a->P1); any = true; }
  if (b->Inside(a->P2)) { (board.*splitAt)(wl, *b, a->P2); any = true; }
  return any;
}

static bool SplitPair(const TSegment& a, const TSegment& b) {
  return !(a.Selected && b.Selected) && (a.Inside(b.P1) || a.Inside(b.P2) || b.Inside(a.P1) || b.Inside(a.P2));
}

void TPlatine::Split(WorkList& wl) {
  if (!TidyFastPaths) return SplitPairwise(wl);
  if (!AnySplit(wl)) return;
  SplitByGroups(wl);
}

void TPlatine::SplitPairwise(WorkList& wl) {
  ++TidyPairwiseRuns;
  bool again = true;
  while (again) {
    again = false;
    for (std::size_t i = 0; i < wl.size() && !again; ++i) {
      for (std::size_t j = i + 1; j < wl.size() && !again; ++j) {
        TSegment* a = wl[i];
        TSegment* b = wl[j];
        if (a->Selected && b->Selected) continue;
        again = SplitBody(*this, wl, a, b, &TPlatine::SplitAt);
      }
    }
  }
}

// Splits stay within their group and append their new piece to the list and to the board. The
// pairwise rules take the first splitting pair of the whole list each time; here each group
// knows its first pair, and the group whose pair comes first in the list goes next, so the new
// pieces are appended in the same order.
void TPlatine::SplitByGroups(WorkList& wl) {
  std::vector<std::vector<int>> groups = TouchGroups(wl);
  auto firstPair = [&](const std::vector<int>& g) -> std::pair<int, int> {
    for (std::size_t i = 0; i < g.size(); ++i)
      for (std::size_t j = i + 1; j < g.size(); ++j)
        if (SplitPair(*wl[static_cast<std::size_t>(g[i])], *wl[static_cast<std::size_t>(g[j])])) return {g[i], g[j]};
    return {-1, -1};
  };
  using Next = std::pair<std::pair<int, int>, std::size_t>;  // (pair, group)
  std::priority_queue<Next, std::vector<Next>, std::greater<Next>> queue;
  for (std::size_t k = 0; k < groups.size(); ++k)
    if (auto at = firstPair(groups[k]); at.first >= 0) queue.push({at, k});
  while (!queue.empty()) {
    auto [at, k] = queue.top();
    queue.pop();
    const std::size_t before = wl.size();
    SplitBody(*this, wl, wl[static_cast<std::size_t>(at.first)], wl[static_cast<std::size_t>(at.second)], &TPlatine::SplitAt);
    for (std::size_t i = before; i < wl.size(); ++i) groups[k].push_back(static_cast<int>(i));
    if (auto next = firstPair(groups[k]); next.first >= 0) queue.push({next, k});
  }
}

void TPlatine::Dots(WorkList& wl) {
  // Ends are counted over the whole board: a wire's end that meets a pin stub or wire outside
  // the work list would otherwise keep a dot that reading the board again takes away.
  WorkList all;
  SegmentsOf(objects_, all);
  SetDots(*this, wl, EndCounts(all));
}

void TPlatine::ConnectedOn(WorkList& wl) { SetConnected(*this, wl, EndCounts(wl)); }

void TPlatine::ConnectedOff(WorkList& wl) {
  EndCounts ends(wl);
  for (TSegment* s : wl) {
    TBauteilPin* pin = s->Pin();
    if (pin && ends.At(s->P1) < 2) {
      pin->Connected = false;
      InvalidateObject(*s->PinOwner);
    }
  }
}

// For every selected segment in list order: f(segment, the unselected segments that touch
// it, in list order). The unselected ones are indexed once by end point and by line.
template <class F>
void TPlatine::ForSelectedTouching(F f) {
  std::vector<TSegment*> segs;
  SegmentsOf(objects_, segs);
  // Only what a selected segment can touch is indexed: the unselected ends at its end points,
  // and on the lines through them (X of vertical, Y of horizontal lines) the spans that may hold
  // such a point and the ends that may lie inside it. A drag of a tenth of a large board
  // otherwise pays for indexing the other nine tenths.
  std::unordered_map<std::uint64_t, std::vector<int>> endsAt;
  std::unordered_set<int> vLines, hLines;
  for (TSegment* s : segs) {
    if (!s->Selected) continue;
    for (const TPoint* p : {&s->P1, &s->P2}) {
      endsAt.try_emplace(PointKey(*p));
      vLines.insert(p->X);
      hLines.insert(p->Y);
    }
  }
  auto onV = [&](int x) { return vLines.count(x) != 0; };
  auto onH = [&](int y) { return hLines.count(y) != 0; };
  LineIndex lines;
  for (std::size_t i = 0; i < segs.size(); ++i) {
    TSegment* t = segs[i];
    if (t->Selected) continue;
    const int id = static_cast<int>(i);
    lines.Add(*t, id, onV, onH);
    if (auto it = endsAt.find(PointKey(t->P1)); it != endsAt.end()) it->second.push_back(id);
    if (!(t->P2 == t->P1))
      if (auto it = endsAt.find(PointKey(t->P2)); it != endsAt.end()) it->second.push_back(id);
  }
  lines.Finish();
  std::vector<int> ids;
  std::vector<TSegment*> touching;
  for (TSegment* s : segs) {
    if (!s->Selected) continue;
    ids.clear();
    for (const TPoint* p : {&s->P1, &s->P2}) {
      if (auto it = endsAt.find(PointKey(*p)); it != endsAt.end()) ids.insert(ids.end(), it->second.begin(), it->second.end());
      lines.Containing(*p, [&](int id) { ids.push_back(id); });
    }
    lines.EndsInside(*s, [&](int id, const TPoint&) { ids.push_back(id); });
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    touching.clear();
    for (int id : ids) touching.push_back(segs[static_cast<std::size_t>(id)]);
    f(s, touching);
  }
}

void TPlatine::TidyWires() {
  WorkList wl;
  std::unordered_set<const TSegment*> in;
  auto add = [&](TSegment* s) {
    if (in.insert(s).second) wl.push_back(s);
  };
  ForSelectedTouching([&](TSegment* s, const std::vector<TSegment*>& touching) {
    add(s);
    for (TSegment* t : touching) add(t);
  });
  Merge(wl);
  Split(wl);
  Dots(wl);
  ConnectedOn(wl);
}

void TPlatine::LoosenSelection() {
  WorkList wl;
  std::unordered_set<const TSegment*> in;
  ForSelectedTouching([&](TSegment* s, const std::vector<TSegment*>& touching) {
    for (TSegment* t : touching)
      if (in.insert(t).second) wl.push_back(t);
    if (s->DotP1 || s->DotP2) {
      s->DotP1 = s->DotP2 = false;
      InvalidateObject(*s);
    }
    if (TBauteilPin* pin = s->Pin()) pin->Connected = false;
  });
  Merge(wl);
  Split(wl);
  Dots(wl);
  ConnectedOff(wl);
}

void TPlatine::TidyAllWires() {
  // The segments, gathered where a large board costs few page faults. Most objects are
  // segments: the cast is asked only when the class differs from the last segment's and the
  // last other object's.
  platform::ZeroedPages mem(objects_.size() * sizeof(TSegment*));
  TSegment** const first = static_cast<TSegment**>(mem.Data());
  TSegment** last = first;
  const std::type_info* segment = nullptr;
  const std::type_info* other = nullptr;
  for (auto& o : objects_) {
    const TBauteil& obj = *o;
    const std::type_info* t = &typeid(obj);
    if (t == segment) {
      *last++ = static_cast<TSegment*>(o.get());
    } else if (t != other) {
      if (auto* s = dynamic_cast<TSegment*>(o.get())) {
        *last++ = s;
        segment = t;
      } else {
        other = t;
      }
    }
  }
  const std::span<TSegment* const> segs(first, last);
  if (TidyFastPaths) {
    // The list holds every segment of the board, so while nothing merges or splits one count
    // of ends serves the merge test, the dots and the connected flags.
    EndCounts ends(segs);
    if (!AnyMerge(segs, ends) && !AnySplit(segs)) {
      SetDots(*this, segs, ends, true);
      return;
    }
  }
  WorkList wl(segs.begin(), segs.end());
  Merge(wl);
  Dots(wl);
  Split(wl);
  ConnectedOn(wl);
}

// ---- numbering and names ------------------------------------------------------------------

void TPlatine::RenumberClass(const std::type_info& cls) {
  int n = 0;
  ForAll([&](TBauteil* o) {
    auto* c = dynamic_cast<TIOBauteil*>(o);
    if (!c || typeid(*c) != cls) return;
    GiveNumber(*c, ++n);
  });
  numbered_[std::type_index(cls)] = n;
}

void TPlatine::GiveNumber(TIOBauteil& c, int n) {
  c.SetNumber(n);
  InvalidateObject(c);
  if (auto* m = dynamic_cast<TMakro*>(&c); m && m->Design())
    m->Design()->SetCaption(m->BiboName() + " " + std::to_string(m->Number) + ": " + m->MakroName());
  if (c.FPElement && OnNumberChanged) OnNumberChanged(c);
}

void TPlatine::NumberAppended(TIOBauteil& c) {
  auto it = numbered_.find(std::type_index(typeid(c)));
  if (it == numbered_.end()) {
    RenumberClass(typeid(c));
    SetBoardName(boardName_);
    RecreateDdeItems();
    return;
  }
  GiveNumber(c, ++it->second);
  // Nobody else's number changed, so only the new component's names and items are new.
  auto* m = dynamic_cast<TMakro*>(&c);
  if (m && m->InnerBoard()) m->InnerBoard()->SetBoardName(boardName_ + "_" + m->ShownName());
  c.BoardNameChanged(boardName_);
  if (Makro && boardName_ == "MAIN") return;  // a macro board not yet named after its parent
  c.RecreateBoardItems();
  if (m && m->InnerBoard()) m->InnerBoard()->RecreateDdeItems();
}

void TPlatine::SetBoardName(const std::string& name) {
  boardName_ = name;
  ForAll([&](TBauteil* o) {
    auto* c = dynamic_cast<TIOBauteil*>(o);
    if (!c) return;
    if (auto* m = dynamic_cast<TMakro*>(c); m && m->InnerBoard())
      m->InnerBoard()->SetBoardName(boardName_ + "_" + m->ShownName());
    c->BoardNameChanged(boardName_);
  });
}

void TPlatine::RecreateDdeItems() {
  if (Makro && boardName_ == "MAIN") return;  // a macro board not yet named after its parent
  ForAll([&](TBauteil* o) {
    auto* c = dynamic_cast<TIOBauteil*>(o);
    if (!c) return;
    c->RecreateBoardItems();
    if (auto* m = dynamic_cast<TMakro*>(c); m && m->InnerBoard()) m->InnerBoard()->RecreateDdeItems();
  });
}

// ---- view hooks ---------------------------------------------------------------------------

void TPlatine::InvalidateObject(TBauteil& obj) {
  if (!Destroying && OnInvalidate) OnInvalidate(obj.Bounds());
}

void TPlatine::Repaint() {
  if (!Destroying && OnRepaint) OnRepaint();
}

void TPlatine::MarkModified() {
  if (OnModified) OnModified();
}
