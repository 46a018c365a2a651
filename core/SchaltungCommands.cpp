// Commands on the board's selection: delete, order, mirror, options, tidy-up, object tree.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/BT_Makro.h"
#include "core/Iobt.h"
#include "core/Props.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

namespace {
bool IsStub(const TBauteil* o) {
  auto* s = dynamic_cast<const TSegment*>(o);
  return s && s->IsPinStub();
}
bool IsSegment(const TBauteil* o) { return dynamic_cast<const TSegment*>(o) != nullptr; }
}  // namespace

void TPlatine::DeleteSelected() {
  if (Refuses()) return;
  if (!Destroying) LoosenSelection();
  // A pin stub goes only with its component: alone it would leave the pin without a stub.
  std::vector<TBauteil*> doomed;
  bool macros = false;
  for (auto& o : objects_)
    if (o->GetSelected() && !IsStub(o.get())) {
      doomed.push_back(o.get());
      macros = macros || dynamic_cast<TMakro*>(o.get()) || dynamic_cast<TBTPin*>(o.get());
    }
  // Macros and macro pins go one by one: their remove events reach into other boards.
  if (!macros) {
    DeleteObjects(doomed);
    doomed.clear();
  }
  for (TBauteil* o : doomed) {
    if (IndexOf(o) < 0) continue;
    DeletingMakroPin = dynamic_cast<TBTPin*>(o) != nullptr;
    DeleteBauteil(o);
    DeletingMakroPin = false;
  }
  if (!Destroying) Repaint();
  if (OnAktTools) OnAktTools(*this);
}

void TPlatine::BringToFront() {
  // The list is the step order the run's plan was compiled in.
  if (Refuses()) return;
  TakeSnapshot();
  numbered_.clear();  // the numbers no longer follow the list order
  // The selected objects go to the end, keeping their order.
  std::stable_partition(objects_.begin(), objects_.end(),
                        [](const std::unique_ptr<TBauteil>& o) { return !o->GetSelected(); });
  for (auto& o : objects_)
    if (o->GetSelected()) InvalidateObject(*o);
  MarkModified();
}

void TPlatine::SendToBack() {
  if (Refuses()) return;
  TakeSnapshot();
  numbered_.clear();  // the numbers no longer follow the list order
  // Each selected object in turn moves to the start, so they end up first in reverse order.
  std::vector<std::unique_ptr<TBauteil>> moved, rest;
  for (auto& o : objects_) (o->GetSelected() ? moved : rest).push_back(std::move(o));
  objects_.clear();
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) objects_.push_back(std::move(*it));
  for (auto& o : rest) objects_.push_back(std::move(o));
  for (auto& o : objects_)
    if (o->GetSelected()) InvalidateObject(*o);
  MarkModified();
}

void TPlatine::Tauschen() {
  if (Refuses()) return;
  TakeSnapshot();
  TIOBauteil* c = nullptr;
  for (auto& o : objects_)
    if (o->GetSelected() && (c = dynamic_cast<TIOBauteil*>(o.get()))) break;
  if (!c) return;
  c->SetMirrored(!c->Mirrored());
  RemovePinStubs(*c);
  AddPinStubs(*c);
  for (auto* pins : {&c->Inputs(), &c->Outputs()})
    for (TBauteilPin& p : *pins) p.Connected = false;
  TidyWires();
  MarkModified();
  Repaint();
}

bool TPlatine::OptionsAllowed(const TBauteil& obj) const {
  if (!RunLocked()) return true;
  auto* c = dynamic_cast<const TIOBauteil*>(&obj);
  return c && c->RuntimeAdjustable && !dynamic_cast<const TMakro*>(c);
}

int TPlatine::ShowOptions(TBauteil& obj) {
  // A dialog that writes back lays the component out anew (pin counts, mirrored, a record read
  // into it): during a run only what its class lets change at run time, and only for a
  // component the user marked so.
  if (!OptionsAllowed(obj)) return mrCancel;
  return obj.Eigenschaften();
}

bool TPlatine::CanShowOptions() const {
  std::vector<TBauteil*> sel;
  const TBauteil* lastWithOptions = nullptr;
  const TBauteil* firstWithOptions = nullptr;
  for (auto& o : objects_) {
    if (!o->GetSelected()) continue;
    if (o->HasOptions) {
      lastWithOptions = o.get();
      if (!firstWithOptions) firstWithOptions = o.get();
    }
    if (!IsSegment(o.get())) sel.push_back(o.get());
  }
  if (!lastWithOptions) return false;
  // During a run the options of one adjustable component, never copied into others.
  if (RunLocked()) return sel.size() == 1 && OptionsAllowed(*firstWithOptions);
  if (sel.size() == 1) return true;
  for (TBauteil* o : sel)
    if (typeid(*o) != typeid(*lastWithOptions)) return false;
  return true;
}

void TPlatine::Eigenschaften() {
  TakeSnapshot();
  TBauteil* first = nullptr;
  for (auto& o : objects_)
    if (o->GetSelected() && o->HasOptions) {
      first = o.get();
      break;
    }
  if (!first) return;
  if (RunLocked()) {
    // Its own dialog, which writes back between two steps; nothing else on the board changes.
    if (ShowOptions(*first) == mrOK) MarkModified();
    return;
  }
  if (ShowOptions(*first) == 1 && SelectedCount() > 1 && OnQuestion &&
      OnQuestion(Translate("Eigenschaften"),
                 Translate("S\xE4mtliche Eigenschaften f\xFCr gew\xE4hlte Objekte \xFC" "bernehmen?"))) {
    ByteBuffer record;
    TWriter w(record);
    first->writeToStream(w);
    bool after = false;
    for (auto& o : objects_) {
      if (o.get() == first) {
        after = true;
        continue;
      }
      // Only objects of the same class can take the record (the dialog opens only then).
      if (!after || !o->GetSelected() || IsSegment(o.get())) continue;
      const TBauteil& other = *o;
      if (typeid(other) != typeid(*first)) continue;
      int x = o->X, y = o->Y;
      auto* c = dynamic_cast<TIOBauteil*>(o.get());
      if (c) c->PrepareRecordCopy();
      TReader r(record, 255);
      o->readFromStream(r, 255);
      o->X = x;
      o->Y = y;
      if (c) {
        c->LayoutPins();
        RemovePinStubs(*c);
        AddPinStubs(*c);
      }
      InvalidateObject(*o);
    }
  }
  TidyWires();
  MarkModified();
}

void TPlatine::CopyPicture() {
  if (!OnCopyPicture) return;
  TRect bounds = SelectionBounds(true);
  TSize size{20 * bounds.Width(), 20 * bounds.Height()};
  OnCopyPicture(size, [&](Canvas& c) {
    // The selection's top-left corner at the picture's origin; the scale is the picture's
    // (the canvas's extents as the handler set them: one to one unless it chose otherwise).
    TMapping m = c.Mapping();
    m.WindowOrg = {bounds.Left, bounds.Top};
    c.SetMapping(m);
    for (auto& o : objects_) {
      if (!o->GetSelected()) continue;
      o->SetSelected(false);  // drawn as on the board, without the selection colour
      o->Paint(c);
      o->SetSelected(true);
    }
  });
}

void TPlatine::ShowBauteilHint(const TPoint& devicePt, const Canvas& canvas, bool hintsOn) {
  std::string hint;
  if (hintsOn)
    for (auto& o : objects_)
      if (o->HitTest(devicePt, canvas)) {
        hint = o->GetHinweistext();
        break;
      }
  if (OnShowHint) OnShowHint(hint);
}

void TPlatine::DeleteEmptySegments() {
  if (Refuses()) return;
  std::vector<TBauteil*> empty;
  for (auto& o : objects_) {
    auto* s = dynamic_cast<TSegment*>(o.get());
    if (s && !s->IsPinStub() && s->P1 == s->P2) empty.push_back(s);
  }
  for (TBauteil* o : empty) DeleteBauteil(o);
}

bool TPlatine::SelectDanglingWire() {
  for (std::size_t i = objects_.size(); i-- > 0;) {
    auto* s = dynamic_cast<TSegment*>(objects_[i].get());
    if (!s || s->IsPinStub() || s->Selected) continue;
    auto joined = [&](const TPoint& end) {
      for (auto& o : objects_) {
        auto* t = dynamic_cast<TSegment*>(o.get());
        if (t && t != s && !t->Selected && t->HasEnd(end)) return true;
      }
      return false;
    };
    if (!joined(s->P1) || !joined(s->P2)) {
      Select(s, true);
      return true;
    }
  }
  return false;
}

namespace {
bool CaptionLess(const std::unique_ptr<TObjectTreeNode>& a, const std::unique_ptr<TObjectTreeNode>& b) {
  return std::lexicographical_compare(
      a->Caption.begin(), a->Caption.end(), b->Caption.begin(), b->Caption.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
      });
}
}  // namespace

void TPlatine::FillObjectTree(std::vector<std::unique_ptr<TObjectTreeNode>>& into, bool running,
                              const std::function<bool(const TBauteil&)>& ofKind) {
  for (std::size_t i = objects_.size(); i-- > 0;) {
    auto* c = dynamic_cast<TIOBauteil*>(objects_[i].get());
    if (!c) continue;
    std::string ref = " (" + c->ShownName() + ")";
    if (auto* m = dynamic_cast<TMakro*>(c)) {
      auto node = std::make_unique<TObjectTreeNode>();
      node->Caption = m->MakroName() + ref;
      node->Component = m;
      if (m->InnerBoard()) m->InnerBoard()->FillObjectTree(node->Children, running, ofKind);
      if (node->Children.empty()) continue;
      m->TreeNode = node.get();
      into.push_back(std::move(node));
      continue;
    }
    if (!ofKind(*c)) continue;
    if (c->HasOptions && (!running || c->RuntimeAdjustable)) {
      auto node = std::make_unique<TObjectTreeNode>();
      auto* pin = dynamic_cast<TBTPin*>(c);
      node->Caption = pin ? "Pin " + pin->PinName() + ref : c->GetLabel() + ref;
      node->Component = c;
      node->RuntimeAdjustable = c->RuntimeAdjustable;
      c->TreeNode = node.get();
      into.push_back(std::move(node));
    }
    if (c->FPElement && OnElementInfo) {
      TElementInfo info = OnElementInfo(c->FPElement);
      if (!running || info.RuntimeAdjustable) {
        auto node = std::make_unique<TObjectTreeNode>();
        node->Caption = c->GetLabel() + ref + " (" + info.PanelCaption + "->" + info.Hint + ")";
        node->Element = c->FPElement;
        node->RuntimeAdjustable = info.RuntimeAdjustable;
        c->TreeNode = node.get();
        into.push_back(std::move(node));
      }
    }
  }
  std::stable_sort(into.begin(), into.end(), CaptionLess);
}

const std::vector<TIOBauteil*>& TPlatine::CollectJumps() {
  jumps_.clear();
  for (auto& o : objects_)
    if (std::strcmp(o->ClassName(), "TBTJump") == 0) jumps_.push_back(static_cast<TIOBauteil*>(o.get()));
  return jumps_;
}
