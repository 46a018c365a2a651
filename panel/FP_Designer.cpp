/*
 * Holds the elements of a front panel, lets them be selected in frames, moves them between the
 * visible design and a hidden parking widget, and streams the design. The list elements_ owns the
 * elements and gives their order from back to front, while the Qt parent of an element changes: it
 * is the design, a selection frame or the parking widget. Positions are therefore in design
 * coordinates only while the design is the parent, and code that reads, reparents or deletes an
 * element first deals with its frame. Designs can nest, and most calls are passed down to the
 * elements; parking is done by the outermost design alone.
 */
#include "panel/FP_Designer.h"

#include <QTabBar>
#include <algorithm>
#include <cctype>

#include "core/Limits.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Paint.h"
#include "panel/FP_Registry.h"
#include "panel/FP_Stream.h"

// Makes the class known under its name, so that AddElement can create a design inside a design
// like any other element.
static TFPElementRegistrar<TDesign> g_reg("TDesign");

std::function<void()> UndoSnapshotHook;
bool RepaintAfterEditing = false;

// Starts as a small design of 60 by 90 that takes the panel's background; whoever places it sets
// the real size.
TDesign::TDesign(QWidget* owner) : TFP_Element(owner) {
  // A design holds elements anywhere up to the panel positions' limit: it is no element size.
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setGeometry(0, 0, 60, 90);
  // With tracking on, Qt also delivers mouse moves while no button is held.
  setMouseTracking(true);
  BuildPopup();
  // readDesign replaces this flag only from version 40 on, so a design read from an older stream
  // keeps the value set here.
  HintergrundWieFrontplatte = true;
}

// Frames go first, then elements. A selected element is a child of its frame, and Qt deletes
// children with their parent, so it must be detached before the frame is deleted or it would be
// deleted a second time below.
TDesign::~TDesign() {
  for (TSizer* s : sizers_) {
    if (s->Element) s->Element->setParent(nullptr);
    delete s;
  }
  sizers_.clear();
  // The elements may lie on the hidden panel of the window; the design owns them wherever
  // they are.
  std::vector<TFP_Element*> els;
  // The list is emptied before the first delete, so nothing that runs during the deletes can find
  // a half-destroyed element in elements_. The parking widget is a child of the design and goes
  // later, when the elements have already left it.
  els.swap(elements_);
  for (auto it = els.rbegin(); it != els.rend(); ++it) delete *it;
}

// ---- element list -------------------------------------------------------------------------

bool TDesign::IsDecoration(const TFP_Element* e) {
  // Null counts as no decoration. The five names must match ClassName exactly; they decide what
  // writeDesign stores and what DeleteDecorations removes, so a name added here changes the
  // stream's content too.
  if (!e) return false;
  const std::string n = e->ClassName();
  return n == "TBeschriftung" || n == "TFlaeche" || n == "TRahmen" || n == "TLogo" || n == "TSkale";
}

// Creates an element by class name and appends it, which makes it the topmost one. An unknown name
// ends in ThrowElementClassNotFound, which must not return, because the factory pointer is used on
// the next line.
TFP_Element* TDesign::AddElement(const std::string& className) {
  const TFPElementFactory* f = FindElementClass(className);
  if (!f) ThrowElementClassNotFound(className);
  TFP_Element* e = (*f)(this);
  elements_.push_back(e);
  e->setParent(this);
  e->setEnabled(!isEditing_);
  e->userEdit = true;
  // A new element belongs to the panel now shown, so it needs no parking.
  e->SetFrontplattenNR(aktiveFrontplatte_);
  // Z indexes start at 1 and the element is already in the list, so the third element gets 3, the
  // value RenumberZOrder would give it.
  e->ZIndex = static_cast<int>(elements_.size());
  if (IsDecoration(e)) e->ShowHint = false;
  // Qt keeps a child hidden when it is added to a parent that is already visible, until it is
  // shown explicitly.
  e->show();
  return e;
}

// Finds a free spot for a new element, trying rows from top to bottom and gaps from left to right.
// Example with a grid of 10 and one element of 50 by 20 at (10,10): with its gap it covers x 2 to
// 67 and y 2 to 37, so the rows are 10 and 40. A new element of 40 by 20 does not fit before it in
// row 10, moves on to snap(68) = 70, ends at 110 and is placed at (70,10).
void TDesign::PlaceBesideOthers(TFP_Element& e) {
  constexpr int kMargin = 8, kGap = 8;
  const int step = std::max(1, GridStep);
  // Rounds up to the grid, so a snapped position never falls back into the gap it has just
  // cleared: with a step of 10, 61 becomes 70 and 70 stays 70.
  auto snap = [step](int v) { return (v + step - 1) / step * step; };
  // A design not laid out yet (no window) is taken as wide as a new panel.
  const int width = this->width() >= 200 ? this->width() : 600;
  const int w = e.width(), h = e.height();
  // Each other element of the panel with the gap it keeps around itself, in design
  // coordinates: a selected one lies in its frame.
  std::vector<QRect> taken;
  taken.reserve(elements_.size());
  for (const TFP_Element* o : elements_) {
    if (o == &e || o->FrontplattenNR() != e.FrontplattenNR()) continue;
    QRect g = o->geometry();
    // The position of a selected element is relative to its frame, so both offsets are added. An
    // unselected element with another parent is parked and takes no room.
    if (const TSizer* s = SizerOf(o)) g.moveTopLeft(s->pos() + o->pos());
    else if (o->parentWidget() != this) continue;
    taken.push_back(g.adjusted(-kGap, -kGap, kGap, kGap));
  }
  // The rows tried: the top one and one below each element. Within a row the first gap wide
  // enough is found in one pass over the elements that reach into it, sorted by their left.
  std::vector<int> ys{snap(kMargin)};
  for (const QRect& t : taken) ys.push_back(snap(t.bottom() + 1));
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  const int first = snap(kMargin);
  std::vector<const QRect*> row;
  // A place is always found: the last row starts below the bottom of each taken area, so no
  // element reaches into it and x stays at the first column.
  for (int y : ys) {
    row.clear();
    for (const QRect& t : taken)
      if (t.top() < y + h && t.bottom() >= y) row.push_back(&t);
    std::sort(row.begin(), row.end(), [](const QRect* a, const QRect* b) { return a->left() < b->left(); });
    int x = first;
    for (const QRect* t : row) {
      // The areas are sorted by their left edge, so once the element fits before one, it fits
      // before the later ones too.
      if (x + w <= t->left()) break;
      // The maximum keeps x from jumping back when a wide area already passed reaches further
      // right than this one.
      x = std::max(x, snap(t->right() + 1));
    }
    // The first place of a row is taken even when the element is wider than the design.
    if (x == first || x + w <= width) {
      e.move(x, y);
      return;
    }
  }
}

// Returns -1 for an element that is not in this design; RemoveElement, writeElement and
// readElement use this to ignore foreign elements.
int TDesign::IndexOfElement(const TFP_Element* e) const {
  auto it = std::find(elements_.begin(), elements_.end(), e);
  return it == elements_.end() ? -1 : static_cast<int>(it - elements_.begin());
}

// Removes and deletes the element; the pointer is dead afterwards.
void TDesign::RemoveElement(TFP_Element* e) {
  int i = IndexOfElement(e);
  if (i < 0) return;
  // Deselecting takes the element out of its frame and drops the frame. Without it the frame would
  // stay selected and point to a deleted element.
  if (IsSelected(e)) DeselectElement(e);
  elements_.erase(elements_.begin() + i);
  delete e;
}

// Runs backwards because each removal shifts the later elements down by one; going forwards would
// skip the one that moves up.
void TDesign::DeleteDecorations() {
  for (int i = ElementCount() - 1; i >= 0; --i)
    if (IsDecoration(elements_[static_cast<size_t>(i)])) RemoveElement(elements_[static_cast<size_t>(i)]);
}

QRect TDesign::GetElementsRect() {
  // Clears the selection as a side effect: a framed element sits at (6,6) in its frame, and only
  // after release are its coordinates those of the design.
  Deselect(-1);
  // An empty design gives a rectangle of width and height 0. Otherwise parked elements count as
  // well, since the loop does not look at the panel number.
  if (elements_.empty()) return QRect(0, 0, 0, 0);
  int l = elements_[0]->x(), t = elements_[0]->y();
  int r = l + elements_[0]->width(), b = t + elements_[0]->height();
  for (auto* e : elements_) {
    l = std::min(l, e->x());
    t = std::min(t, e->y());
    r = std::max(r, e->x() + e->width());
    // Here r and b lie one past the last pixel, while QRect stores inclusive corners. One element
    // of 50 by 20 at (10,10) gives r = 60 and b = 30, hence the corners (10,10) and (59,29) and
    // again a width of 50.
    b = std::max(b, e->y() + e->height());
  }
  // Left, top, right, bottom as the class library's rectangle holds them.
  return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

// A design that holds nothing but empty designs, at any depth, is empty too; a single element of
// another class makes it non-empty.
bool TDesign::IsDesignEmpty(const TDesign* d) {
  for (auto* e : d->elements_) {
    auto* nested = qobject_cast<const TDesign*>(e);
    if (!nested || !IsDesignEmpty(nested)) return false;
  }
  return true;
}

// ---- selection ----------------------------------------------------------------------------

bool TDesign::IsSelected(const TFP_Element* e) const { return SizerOf(e) != nullptr; }

// Having a frame is what being selected means: there is no flag, and null tells that the element
// is not selected.
TSizer* TDesign::SizerOf(const TFP_Element* e) const {
  for (auto* s : sizers_)
    if (s->Element == e) return s;
  return nullptr;
}

// Sizing is allowed only while exactly one frame exists, so this has to run after each change of
// the number of frames.
void TDesign::ApplySizeable() {
  for (auto* s : sizers_) {
    s->SetSizeable(sizers_.size() == 1);
    s->update();
  }
}

// Wraps the element in a frame with a margin of 6 on each side: an element of 50 by 40 at (20,30)
// gets a frame of 62 by 52 at (14,24), so it does not move on screen.
void TDesign::PutIntoFrame(TSizer* s, TFP_Element* e) {
  s->setGeometry(e->x() - 6, e->y() - 6, e->width() + 12, e->height() + 12);
  // Qt restacks siblings only, so this must come before the element becomes a child of the frame;
  // the frame then takes over the element's place in the stacking order.
  s->stackUnder(e);
  e->setParent(s);
  e->move(6, 6);
  // Changing the parent hides a widget in Qt, so it must be shown again.
  e->show();
  s->show();
}

// Reverses PutIntoFrame. The position is worked out from where the frame is now, so a frame
// dragged from x 14 to 34 leaves its element at 40. The frame itself stays alive: Deselect
// disposes of it, writeElement uses it again.
void TDesign::TakeOutOfFrame(TSizer* s, TFP_Element* e) {
  e->setParent(this);
  e->move(s->x() + 6, s->y() + 6);
  // Possible only now that element and frame are siblings again; it hands the frame's stacking
  // place back to the element.
  e->stackUnder(s);
  e->show();
}

// Takes an index into elements_, whereas Deselect takes one into sizers_. An index out of range is
// ignored.
void TDesign::SelectElement(int i) {
  if (i < 0 || i >= ElementCount()) return;
  TFP_Element* e = elements_[static_cast<size_t>(i)];
  // The parent test also rejects parked elements, whose coordinates and stacking do not belong to
  // this design.
  if (IsSelected(e) || e->parentWidget() != this || !e->isVisible()) return;
  auto* s = new TSizer(this);
  sizers_.push_back(s);
  s->Color = HintergrundFarbe();
  s->Element = e;
  // The callbacks capture the design itself, so a frame must not outlive it; it is a child of the
  // design and is deleted in the destructor at the latest.
  s->MachTransparent = [this](TSizer&) { RefreshTransparent(); };
  s->OnChange = [this](TSizer& f) { MoveSelection(f); };
  s->OnSetMoving = [this](TSizer& f) { SizerSetMoving(f); };
  s->OnResetMoving = [this](TSizer& f) { SizerResetMoving(f); };
  PutIntoFrame(s, e);
  ApplySizeable();
  update();
}

// A negative index releases all frames, one within range releases that frame, and one beyond the
// end releases none.
void TDesign::Deselect(int i) {
  auto release = [this](TSizer* s) {
    if (s->Element) TakeOutOfFrame(s, s->Element);
    s->Element = nullptr;
    // A frame may be deselected from its own mouse handler (a press on another element).
    s->hide();
    s->deleteLater();
  };
  if (i < 0) {
    std::vector<TSizer*> all;
    // Swapping the list out first means no element counts as selected while the frames are being
    // released.
    all.swap(sizers_);
    for (auto* s : all) release(s);
  } else if (i < static_cast<int>(sizers_.size())) {
    TSizer* s = sizers_[static_cast<size_t>(i)];
    sizers_.erase(sizers_.begin() + i);
    release(s);
  }
  // Going from two frames to one makes the remaining one sizeable again.
  ApplySizeable();
  update();
}

void TDesign::DeselectElement(TFP_Element* e) {
  for (size_t i = 0; i < sizers_.size(); ++i)
    if (sizers_[i]->Element == e) {
      Deselect(static_cast<int>(i));
      return;
    }
}

// Searches from the end of the list, so the topmost of overlapping elements wins. A selected
// element is hit on its whole frame, margin included, and parked elements are passed over. Both
// edges count: an element at x 10 with width 50 is hit from 10 to 60. Without a hit the result is
// -1.
int TDesign::ElementAt(QPoint p) const {
  for (int i = ElementCount() - 1; i >= 0; --i) {
    TFP_Element* e = elements_[static_cast<size_t>(i)];
    if (TSizer* s = SizerOf(e)) {
      if (p.x() >= s->x() && p.x() <= s->x() + s->width() && p.y() >= s->y() && p.y() <= s->y() + s->height())
        return i;
    } else if (e->parentWidget() == this) {
      if (p.x() >= e->x() && p.x() <= e->x() + e->width() && p.y() >= e->y() && p.y() <= e->y() + e->height())
        return i;
    }
  }
  return -1;
}

// ---- modes --------------------------------------------------------------------------------

void TDesign::SetIsEditing(bool v) {
  isEditing_ = v;
  if (v) {
    for (auto* e : elements_) {
      // Disabled widgets do not react to user input themselves, which keeps a click during editing
      // from operating the element.
      e->setEnabled(false);
      e->userEdit = true;
    }
  } else {
    // Frames belong to editing only, so the elements go back to the design before they are
    // enabled.
    Deselect(-1);
    for (auto* e : elements_) {
      e->setEnabled(true);
      e->userEdit = false;
    }
  }
}

// Passes the state only to nested designs, and an empty one stays hidden even when its parent is
// shown.
void TDesign::SetIsVisible(bool v) {
  isVisible_ = v;
  setVisible(v);
  for (auto* e : elements_)
    if (auto* d = qobject_cast<TDesign*>(e)) d->SetIsVisible(v && !IsDesignEmpty(d));
}

// ---- panels -------------------------------------------------------------------------------

bool TDesign::IsTopLevelDesign() const {
  // Only a design whose parent is neither a design, a frame nor a parking widget is top-level. A
  // nested design that is selected or parked thus still counts as nested.
  QWidget* p = parentWidget();
  if (!p) return true;
  if (qobject_cast<TDesign*>(p) || qobject_cast<TSizer*>(p)) return false;
  if (IsParkingPanel(p)) return false;
  return true;
}

// An assigned HiddenPanel has priority; otherwise a hidden child is created on first use and kept.
// The property marks it as a parking place.
QWidget* TDesign::ParkingPanel() {
  if (HiddenPanel) return HiddenPanel;
  if (!parking_) {
    parking_ = new QWidget(this);
    parking_->setProperty(kParkingPanelProperty, true);
    parking_->hide();
  }
  return parking_;
}

// Nested designs only take over the number; they move to the parking widget as a whole, as
// elements of the outermost design.
void TDesign::SetAktiveFrontplatte(int n) {
  aktiveFrontplatte_ = n;
  for (auto* e : elements_)
    if (auto* d = qobject_cast<TDesign*>(e)) d->SetAktiveFrontplatte(n);
  if (IsTopLevelDesign()) ParkOtherPanels(n);
}

// Shows the elements of panel n by reparenting: those of other panels go to the hidden widget,
// those of panel n come back.
void TDesign::ParkOtherPanels(int n) {
  QWidget* park = ParkingPanel();
  for (int i = ElementCount() - 1; i >= 0; --i) {
    TFP_Element* e = elements_[static_cast<size_t>(i)];
    if (e->FrontplattenNR() != n && e->parentWidget() != park) {
      // Deselected first, because the element would otherwise leave its frame behind with a
      // pointer to it.
      if (IsSelected(e)) DeselectElement(e);
      e->setParent(park);
      // The hidden parent keeps the element off the screen; the call only undoes the hiding caused
      // by the new parent.
      e->show();
    }
  }
  for (auto* e : elements_) {
    // A selected element of panel n has its frame as parent and is already in place, so it must
    // not be pulled out.
    if (e->FrontplattenNR() == n && e->parentWidget() != this && !IsSelected(e)) {
      e->setParent(this);
      e->show();
    }
  }
  // Reparented widgets land on top of their new siblings, so the stacking has to be rebuilt from
  // the z indexes.
  RestoreZOrder();
}

// The contained elements take the same number, so a nested design and its content stay on one
// panel.
void TDesign::SetFrontplattenNR(int value) {
  TFP_Element::SetFrontplattenNR(value);
  for (auto* e : elements_) e->SetFrontplattenNR(value);
}

// Only assigns the number and ends the selection; the move to the parking widget is the work of
// SetAktiveFrontplatte.
void TDesign::MoveSelectionToPanel(int n) {
  for (auto* s : sizers_)
    if (s->Element) s->Element->SetFrontplattenNR(n);
  Deselect(-1);
}

std::string TDesign::NewPanelCaption() const {
  // The caption is 8-bit text with F4 as the accented o. The escape ends there because the l after
  // it is no hex digit; a letter from a to f would be swallowed.
  static const char* const words[3] = {"Frontplatte ", "Front panel ", "Panneau de contr\xF4le "};
  int tabs = TabControl ? TabControl->count() : 0;
  // Counts from 1: with two tabs and language index 1 the result is "Front panel 3". An index of 3
  // or more falls back to the German word, and without a tab control the number is 1.
  return std::string(words[LanguageIndex < 3 ? LanguageIndex : 0]) + std::to_string(tabs + 1);
}

// ---- forwarding ---------------------------------------------------------------------------

void TDesign::SetzeVorgabe() {
  // Counting by index keeps the loop valid if a call appends to the list, where an iterator could
  // dangle.
  for (size_t i = 0; i < elements_.size(); ++i) elements_[i]->SetzeVorgabe();
}

void TDesign::StopElement() {
  for (size_t i = 0; i < elements_.size(); ++i) elements_[i]->StopElement();
}

// Each element gets the key, starting with the topmost; none of them can stop it from reaching the
// rest.
void TDesign::HotkeyDown(std::uint16_t key, TShiftState shift) {
  for (int i = ElementCount() - 1; i >= 0; --i) elements_[static_cast<size_t>(i)]->HotkeyDown(key, shift);
}

void TDesign::HotkeyUp(std::uint16_t key, TShiftState shift) {
  for (int i = ElementCount() - 1; i >= 0; --i) elements_[static_cast<size_t>(i)]->HotkeyUp(key, shift);
}

// A named design adds a level to the path, an unnamed one does not: "Main" and "Box" give
// "Main.Box". Saving, loading and MatchSection share this rule, so stored settings are found
// again.
std::string TDesign::ExtendedPrefix(const std::string& prefix) const {
  return ElementName.empty() ? prefix : prefix + "." + ElementName;
}

void TDesign::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  const std::string p = ExtendedPrefix(prefix);
  for (int i = ElementCount() - 1; i >= 0; --i) elements_[static_cast<size_t>(i)]->EinstellungenSpeichern(ini, p);
}

bool TDesign::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string p = ExtendedPrefix(prefix);
  bool ok = true;
  // A failure is remembered but does not end the loop, so the remaining elements still load or get
  // checked.
  for (int i = ElementCount() - 1; i >= 0; --i)
    if (!elements_[static_cast<size_t>(i)]->EinstellungenLaden(ini, p, checkOnly)) ok = false;
  return ok;
}

bool TDesign::MatchSection(const std::string& prefix, const std::string& section) {
  FullPath = ExtendedPrefix(prefix);
  bool any = false;
  // All elements are asked even after a hit, because nested designs set their FullPath in this
  // very call.
  for (int i = ElementCount() - 1; i >= 0; --i)
    if (elements_[static_cast<size_t>(i)]->MatchSection(FullPath, section)) any = true;
  return any;
}

bool TDesign::IsPublished() const {
  // A design counts as published through its own handler or through any element in it, at any
  // depth.
  if (PropertiesHandler) return true;
  for (auto* e : elements_)
    if (e->IsPublished()) return true;
  return false;
}

// ---- stream -------------------------------------------------------------------------------

void TDesign::writeElement(TFP_Element* e, TWriter& w) {
  if (IndexOfElement(e) < 0) return;
  TSizer* s = SizerOf(e);
  // The stream holds design coordinates, so a selected element leaves its frame while it is
  // written and returns afterwards; the selection survives.
  if (s) TakeOutOfFrame(s, e);
  w.Integer(e->x());
  w.Integer(e->y());
  e->writeToStream(w);
  if (s) PutIntoFrame(s, e);
}

// Reads in the order of writeElement: left, top, then the element's own data. For a foreign
// element nothing is read, so the reader's position does not change.
void TDesign::readElement(TFP_Element* e, TReader& r, int version, bool fileStream) {
  if (IndexOfElement(e) < 0) return;
  if (IsSelected(e)) DeselectElement(e);
  // Both coordinates pass through PanelCoord before they are used, so values from the stream do
  // not reach move directly.
  int l = limits::PanelCoord(r.Integer());
  int t = limits::PanelCoord(r.Integer());
  e->move(l, t);
  e->readFromStream(r, version);
  // When the data does not come from a file, the element takes this design's panel number instead
  // of the one it has just read.
  if (!fileStream) e->SetFrontplattenNR(FrontplattenNR());
}

// Writes only the decorations, each as class name and element data, after their count. readDesign
// depends on this exact order, and a field added here needs a version test there.
void TDesign::writeDesign(TWriter& w) {
  std::int32_t n = 0;
  for (auto* e : elements_)
    if (IsDecoration(e)) ++n;
  w.Integer(n);
  // The list may change order while a selected element leaves and re-enters its frame, so
  // walk a copy.
  std::vector<TFP_Element*> els = elements_;
  for (auto* e : els) {
    if (!IsDecoration(e)) continue;
    w.String(e->ClassName());
    writeElement(e, w);
  }
  w.Integer(BorderWidth());
  w.Integer(BevelWidth());
  w.Integer(BevelInner());
  w.Integer(BevelOuter());
  w.Integer(HintergrundFarbe());
  w.Integer(Color());
  w.Boolean(RahmenWieFrontplatte);
  w.Boolean(HintergrundWieFrontplatte);
  w.Integer(WebSortOrder);
  // Stores the computed state, which readDesign puts into WebPublish.
  w.Boolean(IsPublished());
  w.Boolean(WebTitle);
  WriteLines(w, HtmlHead);
  WriteLines(w, HtmlFoot);
}

void TDesign::readDesign(TReader& r, int version) {
  // Only the low byte counts: 0x12B gives 43. Blocks were added at 40 and 43, so a stream of
  // version 41 has the frame data but no web data.
  const int v = version & 0xFF;
  std::vector<TFP_Element*> added;
  try {
    std::int32_t n = r.Integer();
    for (std::int32_t i = 0; i < n; ++i) {
      std::string cls = r.String();
      TFP_Element* e = AddElement(cls);
      // Noted before it is read, so an element whose own data fails is taken back as well.
      added.push_back(e);
      readElement(e, r, v);
    }
    if (v >= 40) {
      SetBorderWidth(limits::FrameWidth(r.Integer()));
      SetBevelWidth(limits::FrameWidth(r.Integer()));
      SetBevelInner(static_cast<TBevelCut>(r.Integer()));
      SetBevelOuter(static_cast<TBevelCut>(r.Integer()));
      TColor bk = r.Integer();
      TColor frame = r.Integer();
      // Background first, then the frame colour, so the frame keeps its own colour.
      SetHintergrundFarbe(bk);
      SetColor(frame);
      RahmenWieFrontplatte = r.Boolean();
      HintergrundWieFrontplatte = r.Boolean();
    }
    if (v < 43) {
      // Older streams carry no sort order, so the z index stands in for it.
      WebSortOrder = ZIndex;
    } else {
      WebSortOrder = r.Integer();
      WebPublish = r.Boolean();
      WebTitle = r.Boolean();
      ReadLines(r, HtmlHead);
      ReadLines(r, HtmlFoot);
    }
  } catch (...) {
    // Takes back the elements added by this call, last one first, and passes the error on.
    // Elements that were there before stay.
    for (auto it = added.rbegin(); it != added.rend(); ++it) RemoveElement(*it);
    throw;
  }
}

// ---- z-order ------------------------------------------------------------------------------

void TDesign::RenumberZOrder() {
  // Makes the z index follow the list position, starting at 1. RestoreZOrder goes the other way
  // and makes the list follow the indexes.
  for (size_t i = 0; i < elements_.size(); ++i) elements_[i]->ZIndex = static_cast<int>(i) + 1;
}

static void BringToFront(TDesign* d, TFP_Element* e) {
  // Inside its frame a selected element has no siblings from the design, so the frame has to be
  // raised in its place.
  if (TSizer* s = d->SizerOf(e)) s->raise();
  else e->raise();
}

static void SendToBack(TDesign* d, TFP_Element* e) {
  if (TSizer* s = d->SizerOf(e)) s->lower();
  else e->lower();
}

// Sorts list and widgets by z index by moving the matches to the end for z = 1, 2 and so on. A(3),
// B(1), C(2) becomes A C B, then A B C, then B C A. Elements sharing an index keep their order,
// and those with an index outside 1 to count stay at the back.
void TDesign::RestoreZOrder() {
  const int count = ElementCount();
  for (int z = 1; z <= count; ++z) {
    // The matches are collected first, since erasing and appending would invalidate a loop over
    // elements_.
    std::vector<TFP_Element*> hits;
    for (auto* e : elements_)
      if (e->ZIndex == z) hits.push_back(e);
    for (auto* e : hits) {
      BringToFront(this, e);
      elements_.erase(std::find(elements_.begin(), elements_.end(), e));
      elements_.push_back(e);
    }
  }
}

// Brings the selected elements to the front without changing their order among themselves: with A
// and C selected, A B C D becomes B D A C.
void TDesign::NachVorneHolen() {
  std::vector<TFP_Element*> sel;
  for (auto* e : elements_)
    if (IsSelected(e)) sel.push_back(e);
  for (auto* e : sel) {
    elements_.erase(std::find(elements_.begin(), elements_.end(), e));
  }
  for (auto* e : sel) {
    BringToFront(this, e);
    elements_.push_back(e);
  }
  RenumberZOrder();
}

void TDesign::NachHintenSetzen() {
  std::vector<TFP_Element*> sel;
  for (auto* e : elements_)
    if (IsSelected(e)) sel.push_back(e);
  for (auto* e : sel) elements_.erase(std::find(elements_.begin(), elements_.end(), e));
  // Goes backwards because each one is put at the very front of the list: with B and D selected, A
  // B C D becomes A C, then D A C, then B D A C.
  for (auto it = sel.rbegin(); it != sel.rend(); ++it) {
    SendToBack(this, *it);
    elements_.insert(elements_.begin(), *it);
  }
  RenumberZOrder();
}

// ---- transparency -------------------------------------------------------------------------

void TDesign::RefreshTransparent() {
  // Cleared at the start, so a request noted while this pass runs is not lost.
  TransparencyRefreshPending = false;
  bool any = false;
  for (auto* e : elements_) {
    if (!e->GetBisteTransparent()) continue;
    any = true;
    // The frame is hidden along with its element, otherwise it would appear in the picture taken
    // as background.
    if (TSizer* s = SizerOf(e)) s->hide();
    else e->hide();
  }
  // One picture of the design without its transparent elements; each one shown again is drawn
  // into it, so the transparent elements after it see it, as they would on screen. One render
  // of the design per refresh, not one per transparent element.
  QImage under;
  // A design without area gives no picture, so the image stays null and the drawing further down
  // is skipped.
  if (any && width() > 0 && height() > 0) under = grab().toImage();
  for (auto* e : elements_) {
    if (e->GetBisteTransparent()) {
      TSizer* s = SizerOf(e);
      const bool onDesign = s || e->parentWidget() == this;
      if (onDesign) {
        // The area is in design coordinates: a frame at (14,24) with its element at (6,6) gives
        // (20,30).
        const QRect area = s ? QRect(s->pos() + e->pos(), e->size()) : e->geometry();
        e->TakeBackground(under, area);
      }
      if (s) {
        // A selected element comes back with its frame. Any other is shown only if it belongs to
        // the active panel and is not parked; the rest stay hidden.
        s->show();
      } else if (e->FrontplattenNR() == aktiveFrontplatte_ && !IsParkingPanel(e->parentWidget())) {
        e->show();
      }
      e->update();
      if (onDesign && !under.isNull()) {
        QWidget* shown = s ? static_cast<QWidget*>(s) : e;
        if (shown->isVisible()) shown->render(&under, shown->pos());
      }
    }
    if (auto* d = qobject_cast<TDesign*>(e)) d->RefreshTransparent();
  }
}

void TDesign::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  QWidget* p = parentWidget();
  bool nested = p && (qobject_cast<TDesign*>(p) || qobject_cast<TSizer*>(p));
  // The grid is drawn by the outermost design alone, and not during a run or in compiled mode. A
  // step below 2 would leave no space between the points.
  if (nested || !GridVisible || GridStep < 2 || Running || CompiledMode) return;
  PaintDesignGrid(*this, c);
}

// Cuts folder and last extension and converts to upper case: "C:\Proj\a.b.prj" gives "A.B". The
// folder goes first, so a dot in a folder name cannot be taken for the extension.
std::string TDesign::ProjectBaseName(const std::string& fileName) {
  size_t slash = fileName.find_last_of("\\/");
  std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  for (auto& ch : name) {
    // Plain char may be signed, and then the accented letters would be negative and fail the
    // comparisons below.
    unsigned char u = static_cast<unsigned char>(ch);
    // Windows-1252 upper case: ASCII letters and the accented letters of E0..FE except F7.
    if (u >= 'a' && u <= 'z') ch = static_cast<char>(u - 32);
    else if (u >= 0xE0 && u <= 0xFE && u != 0xF7) ch = static_cast<char>(u - 32);
    else if (u == 0x9A || u == 0x9C || u == 0x9E) ch = static_cast<char>(u - 16);
    else if (u == 0xFF) ch = static_cast<char>(0x9F);
  }
  return name;
}
