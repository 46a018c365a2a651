#include "core/Schaltung.h"

#include <algorithm>
#include <cstring>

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
  std::unique_ptr<TBauteil> p = std::move(objects_[static_cast<std::size_t>(i)]);
  objects_.erase(objects_.begin() + i);
  return p;
}

TBauteil& TPlatine::AddBauteil(std::unique_ptr<TBauteil> obj) {
  TBauteil& o = *obj;
  o.Board = this;
  o.Palette = Palette;
  Append(std::move(obj));
  if (auto* c = dynamic_cast<TIOBauteil*>(&o)) {
    AddPinStubs(*c);
    RenumberClass(typeid(*c));
    SetBoardName(boardName_);
    RecreateDdeItems();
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
      s.Palette = Palette;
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
  seg->Palette = Palette;
  TSegment* n = seg.get();
  Append(std::move(seg));
  InvalidateObject(*n);
  wl.push_back(n);
}

void TPlatine::Split(WorkList& wl) {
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
  for (TSegment* s : wl) {
    bool d1 = s->DotP1, d2 = s->DotP2;
    int n1 = EndsAt(wl, s->P1), n2 = EndsAt(wl, s->P2);
    if (n1 > 2) s->DotP1 = true;
    if (n1 == 2) s->DotP1 = false;
    if (n2 > 2) s->DotP2 = true;
    if (n2 == 2) s->DotP2 = false;
    if (d1 != s->DotP1 || d2 != s->DotP2) InvalidateObject(*s);
  }
}

void TPlatine::ConnectedOn(WorkList& wl) {
  for (TSegment* s : wl) {
    TBauteilPin* pin = s->Pin();
    if (pin && EndsAt(wl, s->P1) > 1) {
      pin->Connected = true;
      InvalidateObject(*s->PinOwner);
    }
  }
}

void TPlatine::ConnectedOff(WorkList& wl) {
  for (TSegment* s : wl) {
    TBauteilPin* pin = s->Pin();
    if (pin && EndsAt(wl, s->P1) < 2) {
      pin->Connected = false;
      InvalidateObject(*s->PinOwner);
    }
  }
}

void TPlatine::TidyWires() {
  WorkList wl;
  auto add = [&](TSegment* s) {
    if (std::find(wl.begin(), wl.end(), s) == wl.end()) wl.push_back(s);
  };
  for (auto& o : objects_) {
    auto* s = dynamic_cast<TSegment*>(o.get());
    if (!s || !s->Selected) continue;
    add(s);
    for (auto& o2 : objects_) {
      auto* t = dynamic_cast<TSegment*>(o2.get());
      if (t && !t->Selected && Touch(*s, *t)) add(t);
    }
  }
  Merge(wl);
  Split(wl);
  Dots(wl);
  ConnectedOn(wl);
}

void TPlatine::LoosenSelection() {
  WorkList wl;
  for (auto& o : objects_) {
    auto* s = dynamic_cast<TSegment*>(o.get());
    if (!s || !s->Selected) continue;
    for (auto& o2 : objects_) {
      auto* t = dynamic_cast<TSegment*>(o2.get());
      if (t && !t->Selected && Touch(*s, *t) && std::find(wl.begin(), wl.end(), t) == wl.end())
        wl.push_back(t);
    }
    if (s->DotP1 || s->DotP2) {
      s->DotP1 = s->DotP2 = false;
      InvalidateObject(*s);
    }
    if (TBauteilPin* pin = s->Pin()) pin->Connected = false;
  }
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
    c->SetNumber(++n);
    InvalidateObject(*c);
    if (auto* m = dynamic_cast<TMakro*>(c); m && m->Design())
      m->Design()->SetCaption(m->BiboName() + " " + std::to_string(m->Number) + ": " + m->MakroName());
    if (c->FPElement && OnNumberChanged) OnNumberChanged(*c);
  });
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
