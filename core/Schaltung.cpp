#include "core/Schaltung.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "core/BT_Makro.h"
#include "core/Iobt.h"
#include "core/Registry.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "platform/Ansi.h"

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
  if (IndexOf(obj) < 0) return;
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
  const std::type_info& cls = typeid(*gone);
  gone.reset();
  if (comp) RenumberClass(cls);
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

void TPlatine::BeforePinsChange(TIOBauteil& comp) { LoosenSelection(); }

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

// How many segments of a list end at each point (a segment counts once).
class EndCounts {
 public:
  template <class List>
  explicit EndCounts(const List& segs) {
    counts_.reserve(segs.size() * 2);
    for (const TSegment* s : segs) {
      ++counts_[PointKey(s->P1)];
      if (!(s->P2 == s->P1)) ++counts_[PointKey(s->P2)];
    }
  }
  int At(const TPoint& p) const {
    auto it = counts_.find(PointKey(p));
    return it == counts_.end() ? 0 : it->second;
  }

 private:
  std::unordered_map<std::uint64_t, int> counts_;
};

// Segments by the line they lie on: per vertical line (X) and per horizontal line (Y) the
// segments with an inside there, and the end points there.
class LineIndex {
 public:
  void Add(const TSegment& s, int id) {
    const TPoint& a = s.P1;
    const TPoint& b = s.P2;
    if (a.X == b.X) {
      if (a.Y != b.Y) vert_[a.X].spans.push_back({std::min(a.Y, b.Y), std::max(a.Y, b.Y), id});
    } else if (a.Y == b.Y) {
      horz_[a.Y].spans.push_back({std::min(a.X, b.X), std::max(a.X, b.X), id});
    }
    for (const TPoint* p : {&a, &b}) {
      if (p == &b && b == a) break;
      vert_[p->X].ends.push_back({p->Y, id});
      horz_[p->Y].ends.push_back({p->X, id});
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

// Whether any pair of the list would merge (the rule of TPlatine::Merge).
bool AnyMerge(const std::vector<TSegment*>& wl) {
  EndCounts ends(wl);
  std::unordered_map<std::uint64_t, const TSegment*> firstAt;
  LineIndex lines;
  for (std::size_t i = 0; i < wl.size(); ++i) {
    const TSegment* s = wl[i];
    if (s->IsPinStub()) continue;
    lines.Add(*s, static_cast<int>(i));
    for (const TPoint* p : {&s->P1, &s->P2}) {
      if (p == &s->P2 && s->P2 == s->P1) break;
      if (ends.At(*p) != 2) continue;  // a merge at a shared end needs exactly the two
      auto [it, fresh] = firstAt.emplace(PointKey(*p), s);
      if (!fresh && it->second->IsVertical() == s->IsVertical()) return true;
    }
  }
  lines.Finish();
  for (const TSegment* a : wl) {
    if (a->IsPinStub()) continue;
    bool any = false;
    lines.EndsInside(*a, [&](int id, const TPoint& q) {
      const TSegment* b = wl[static_cast<std::size_t>(id)];
      if (b != a && b->IsVertical() == a->IsVertical() && ends.At(q) < 3) any = true;
    });
    if (any) return true;
  }
  return false;
}

// Whether any pair of the list would split (the rule of TPlatine::Split).
bool AnySplit(const std::vector<TSegment*>& wl) {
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

}  // namespace

// Fast paths are on unless a test compares them with the pairwise rules alone.
bool TidyFastPaths = true;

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

void TPlatine::Merge(WorkList& wl) {
  if (TidyFastPaths && !AnyMerge(wl)) return;
  bool again = true;
  while (again) {
    again = false;
    for (std::size_t i = 0; i < wl.size() && !again; ++i) {
      for (std::size_t j = i + 1; j < wl.size() && !again; ++j) {
        TSegment& a = *wl[i];
        TSegment& b = *wl[j];
        if (a.IsVertical() != b.IsVertical() || a.IsPinStub() || b.IsPinStub()) continue;
        auto free = [&](const TPoint& p) { return EndsAt(wl, p) < 3; };
        bool merge = (a.P1 == b.P2 && free(a.P1)) || (a.P2 == b.P1 && free(a.P2)) ||
                     (a.P1 == b.P1 && free(a.P1)) || (a.P2 == b.P2 && free(a.P2)) ||
                     (a.Inside(b.P1) && free(b.P1)) || (a.Inside(b.P2) && free(b.P2)) ||
                     (b.Inside(a.P1) && free(a.P1)) || (b.Inside(a.P2) && free(a.P2));
        if (!merge) continue;
        if (a.IsVertical()) {
          a.P1.Y = std::min(a.P1.Y, b.P1.Y);
          a.P2.Y = std::max(a.P2.Y, b.P2.Y);
        } else {
          a.P1.X = std::min(a.P1.X, b.P1.X);
          a.P2.X = std::max(a.P2.X, b.P2.X);
        }
        wl.erase(wl.begin() + static_cast<std::ptrdiff_t>(j));
        DeleteBauteil(&b);
        InvalidateObject(a);
        Dots(wl);
        again = true;
      }
    }
  }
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

void TPlatine::Split(WorkList& wl) {
  if (TidyFastPaths && !AnySplit(wl)) return;
  bool again = true;
  while (again) {
    again = false;
    for (std::size_t i = 0; i < wl.size() && !again; ++i) {
      for (std::size_t j = i + 1; j < wl.size() && !again; ++j) {
        TSegment* a = wl[i];
        TSegment* b = wl[j];
        if (a->Selected && b->Selected) continue;
        bool any = false;
        if (a->Inside(b->P1)) { SplitAt(wl, *a, b->P1); any = true; }
        if (a->Inside(b->P2)) { SplitAt(wl, *a, b->P2); any = true; }
        if (b->Inside(a->P1)) { SplitAt(wl, *b, a->P1); any = true; }
        if (b->Inside(a->P2)) { SplitAt(wl, *b, a->P2); any = true; }
        again = any;
      }
    }
  }
}

void TPlatine::Dots(WorkList& wl) {
  // Ends are counted over the whole board: a wire's end that meets a pin stub or wire outside
  // the work list would otherwise keep a dot that reading the board again takes away.
  WorkList all;
  for (auto& o : objects_)
    if (auto* s = dynamic_cast<TSegment*>(o.get())) all.push_back(s);
  EndCounts ends(all);
  for (TSegment* s : wl) {
    bool d1 = s->DotP1, d2 = s->DotP2;
    int n1 = ends.At(s->P1), n2 = ends.At(s->P2);
    if (n1 > 2) s->DotP1 = true;
    if (n1 == 2) s->DotP1 = false;
    if (n2 > 2) s->DotP2 = true;
    if (n2 == 2) s->DotP2 = false;
    if (d1 != s->DotP1 || d2 != s->DotP2) InvalidateObject(*s);
  }
}

void TPlatine::ConnectedOn(WorkList& wl) {
  EndCounts ends(wl);
  for (TSegment* s : wl) {
    TBauteilPin* pin = s->Pin();
    if (pin && ends.At(s->P1) > 1) {
      pin->Connected = true;
      InvalidateObject(*s->PinOwner);
    }
  }
}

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
  for (auto& o : objects_)
    if (auto* s = dynamic_cast<TSegment*>(o.get())) segs.push_back(s);
  std::unordered_map<std::uint64_t, std::vector<int>> endsAt;
  LineIndex lines;
  for (std::size_t i = 0; i < segs.size(); ++i) {
    TSegment* t = segs[i];
    if (t->Selected) continue;
    const int id = static_cast<int>(i);
    lines.Add(*t, id);
    endsAt[PointKey(t->P1)].push_back(id);
    if (!(t->P2 == t->P1)) endsAt[PointKey(t->P2)].push_back(id);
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
  WorkList wl;
  for (auto& o : objects_)
    if (auto* s = dynamic_cast<TSegment*>(o.get())) wl.push_back(s);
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
