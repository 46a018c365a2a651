// Editing the design with the mouse: selecting, the rubber band, hints, moving the selection
// with its frames, aligning, and the popup menu with its commands.
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <QSignalBlocker>
#include <QTabBar>
#include <cmath>

#include "core/PanelService.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "platform/Ansi.h"
#include "platform/UiServices.h"
#include "platform/qt/QtStrings.h"

namespace {

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// English for index 1, French for 2; any other index falls back to German.
const char* ByLanguage(const char* de, const char* en, const char* fr) {
  return LanguageIndex == 1 ? en : LanguageIndex == 2 ? fr : de;
}

// Captions of the popup, in its order; "-" is a separator.
struct Entry {
  // The accents are single-byte \x escapes, so these texts go through ToQ before Qt gets them.
  const char *de, *en, *fr;
};
// The position in this table is the entry's identity: BuildPopup connects and PopupMenuPopup
// enables by index, separators counted. An entry inserted in the middle shifts every later index
// in both. Literals such as "Fl\xE4" "che" are split because the hex escape would otherwise
// swallow the following c as a further digit.
const Entry kEntries[17] = {
    {"Eigenschaften...", "Properties...", "Propri\xE9t\xE9s..."},
    {"Rahmen && Hintergrund...", "Frame && Background...", "Cadre && Fond..."},
    {"Web...", "Web...", "Web..."},
    {"-", "-", "-"},
    {"Nach vorne holen", "To front", "Vers l'avant"},
    {"Nach hinten setzen", "To back", "Vers l'arri\xE8re"},
    {"-", "-", "-"},
    {"Neuer Text", "Add label", "Ajouter texte"},
    {"Neue Fl\xE4" "che", "Add shape", "Ajouter forme"},
    {"Neuer Rahmen", "Add frame", "Ajouter cadre"},
    {"Neue Bitmap", "Add bitmap", "Ajouter image"},
    {"Neue Skale", "Add scale", "Ajouter \xE9" "chelle"},
    {"-", "-", "-"},
    {"L\xF6schen", "Delete", "Effacer"},
    {"-", "-", "-"},
    {"Duplizieren", "Duplicate", "Dupliquer"},
    {"-", "-", "-"},
};

// The class library's "&&" is one ampersand shown; Qt shows "&&" the same way.
QString Caption(const Entry& e) { return ToQ(ByLanguage(e.de, e.en, e.fr)); }

QString NewPanelText() {
  return ToQ(ByLanguage("Neue Frontplatte hinzuf\xFCgen", "Add new front panel",
                        "Ajouter nouveau panneau de contr\xF4le"));
}

QString MoveToPanelText() {
  return ToQ(ByLanguage("Auf andere Frontplatte setzen...", "Move to front panel...",
                        "D\xE9placer vers panneau de contr\xF4le..."));
}

// The ratio applies to the area inside the frame, and the height stays as it is. With height 110,
// frame 5 and ratio 2 the inside is 100 high, so the width becomes 200 + 10 = 210. A ratio of 0 or
// less leaves the size alone.
void AspectWidth(TFP_Element* e) {
  const double r = e->GetAspectRatio();
  if (r <= 0) return;
  const int f = e->FrameWidth();
  e->resize(RoundEven((e->height() - 2 * f) * r) + 2 * f, e->height());
}

}  // namespace

// ---- popup --------------------------------------------------------------------------------

void TDesign::BuildPopup() {
  popup_ = new QMenu(this);
  for (int i = 0; i < 17; ++i) {
    // Separators go into entries_ too, which keeps its indices equal to those of kEntries.
    QAction* a = std::string(kEntries[i].de) == "-" ? popup_->addSeparator() : popup_->addAction(Caption(kEntries[i]));
    entries_.push_back(a);
  }
  connect(entries_[0], &QAction::triggered, this, [this] { PropertiesCommand(); });
  connect(entries_[1], &QAction::triggered, this, [this] { FrameCommand(); });
  connect(entries_[2], &QAction::triggered, this, [this] { WebCommand(); });
  connect(entries_[4], &QAction::triggered, this, [this] { NachVorneHolen(); });
  connect(entries_[5], &QAction::triggered, this, [this] { NachHintenSetzen(); });
  // In the order of popup entries 7 to 11: the label entry makes a TBeschriftung, the scale entry
  // a TSkale.
  static const char* const kDecorations[5] = {"TBeschriftung", "TFlaeche", "TRahmen", "TLogo", "TSkale"};
  for (int i = 0; i < 5; ++i) {
    // Captured by value below, because the handler runs long after this loop has ended.
    const std::string cls = kDecorations[i];
    connect(entries_[static_cast<size_t>(7 + i)], &QAction::triggered, this, [this, cls] { AddDecoration(cls); });
  }
  connect(entries_[13], &QAction::triggered, this, [this] { DeleteSelected(); });
  connect(entries_[15], &QAction::triggered, this, [this] { DuplicateSelected(); });
}

QAction* TDesign::PopupEntry(int i) const {
  return i >= 0 && i < static_cast<int>(entries_.size()) ? entries_[static_cast<size_t>(i)] : nullptr;
}

void TDesign::PopupMenuPopup() {
  const size_t n = sizers_.size();
  // Both flags stay true for an empty selection, so the entries that need a selection also test n
  // > 0.
  bool sameClass = true, allDecorations = true;
  for (auto* s : sizers_) {
    if (!s->Element) continue;
    if (s->Element->ClassName() != sizers_[0]->Element->ClassName()) sameClass = false;
    if (!IsDecoration(s->Element)) allDecorations = false;
  }
  const bool firstIsDesign = n > 0 && qobject_cast<TDesign*>(sizers_[0]->Element) != nullptr;
  // With nothing selected the entry means the design itself. Several elements must share one
  // class, because PropertiesCommand may read the first one's record into all the others.
  entries_[0]->setEnabled(n == 0 || (sameClass && !firstIsDesign));
  // FrameCommand works on the first frame only, so the entry is offered for one element or, with
  // none, for the design.
  entries_[1]->setEnabled(n < 2);
  bool publishable = false;
  if (n == 1 && sizers_[0]->Element) {
    TFP_Element* e = sizers_[0]->Element;
    // Of the decorations only a TLogo can be published; any element that is no decoration can.
    publishable = !IsDecoration(e) || e->ClassName() == "TLogo";
  }
  entries_[2]->setEnabled(publishable);
  entries_[4]->setEnabled(n > 0);
  entries_[5]->setEnabled(n > 0);
  entries_[13]->setEnabled(n > 0 && allDecorations);
  entries_[15]->setEnabled(n > 0 && allDecorations);
  // The panel entries of the last opening go; they follow the tabs of this opening.
  if (newPanelEntry_) {
    popup_->removeAction(newPanelEntry_);
    delete newPanelEntry_;
    newPanelEntry_ = nullptr;
  }
  if (panelSub_) {
    popup_->removeAction(panelSub_->menuAction());
    delete panelSub_;
    panelSub_ = nullptr;
  }
  // Without tabs there is nothing to move to; the old panel entries are already gone by now.
  if (!TabControl) return;
  newPanelEntry_ = new QAction(NewPanelText(), popup_);
  newPanelEntry_->setObjectName("NEUEFP");
  connect(newPanelEntry_, &QAction::triggered, this, [this] { AddPanelCommand(); });
  popup_->addAction(newPanelEntry_);
  panelSub_ = new QMenu(MoveToPanelText(), popup_);
  panelSub_->setObjectName("FPLSUB");
  panelSub_->menuAction()->setObjectName("FPLSUB");
  QAction* fresh = panelSub_->addAction(NewPanelText());
  // -2 stands for a panel still to be made, -1 marks the separator, and 0 or more is a tab index.
  fresh->setData(-2);
  connect(fresh, &QAction::triggered, this, [this] { MoveToPanelCommand(-2); });
  panelSub_->addSeparator()->setData(-1);
  for (int i = 0; i < TabControl->count(); ++i) {
    QAction* a = panelSub_->addAction(TabControl->tabText(i));
    a->setData(i);
    // The index is captured as it is now. Rebuilding the submenu at each opening keeps it in step
    // with tabs added or removed since.
    connect(a, &QAction::triggered, this, [this, i] { MoveToPanelCommand(i); });
  }
  popup_->addMenu(panelSub_);
  panelSub_->menuAction()->setEnabled(n > 0 && PanelMoveAllowed);
}

void TDesign::contextMenuEvent(QContextMenuEvent* e) {
  if (!isEditing_) return;
  // Has to run before the menu is shown: it sets the enabled states and the tab entries from the
  // current selection.
  PopupMenuPopup();
  popup_->exec(e->globalPos());
}

// ---- popup commands -------------------------------------------------------------------------

void TDesign::PropertiesCommand() {
  // With no selection the properties are the design's own, and the panel window's handler shows
  // them.
  if (sizers_.empty()) {
    if (PropertiesHandler) PropertiesHandler();
    return;
  }
  TFP_Element* first = sizers_[0]->Element;
  AspectWidth(first);
  first->update();
  const int result = first->Eigenschaften();
  if (result == 1 && sizers_.size() > 1) {
    const ui::Answer a = ui::Ui().MessageBox(Translate("Eigenschaften"),
                                             Translate("Sämtliche Eigenschaften für gewählte Objekte übernehmen?"_a),
                                             ui::Buttons::YesNo, ui::Icon::Question);
    if (a == ui::idYes) {
      ByteBuffer record;
      {
        // The inner block ends the writer before any reader is set on the buffer.
        TWriter w(record);
        first->writeToStream(w);
      }
      for (size_t i = 1; i < sizers_.size(); ++i) {
        TFP_Element* e = sizers_[i]->Element;
        TReader r(record);
        // Version 255 lies above every version check in TFP_Element::readFromStream, so the fresh
        // record is read to its end. That base record carries size, hint, panel number and colours
        // but no position, so each element stays where it is.
        e->readFromStream(r, 255);
        AspectWidth(e);
        e->update();
      }
    }
  }
  // The selection is dropped however the dialog ended.
  Deselect(-1);
}

void TDesign::FrameCommand() {
  if (sizers_.empty()) {
    EditFrame();
    return;
  }
  TFP_Element* e = sizers_[0]->Element;
  e->EditFrame();
  // A changed frame width changes the area inside it, so the width is fitted to the ratio again
  // before the transparent elements are refreshed.
  AspectWidth(e);
  RefreshTransparent();
  e->update();
}

void TDesign::WebCommand() {
  if (sizers_.size() != 1) return;
  TFP_Element* e = sizers_[0]->Element;
  // The rows must be in the dialog before ShowPropertyDialog runs it; that call also applies them
  // on OK.
  e->AddWebProperties();
  e->ShowPropertyDialog();
}

TFP_Element* TDesign::AddDecoration(const std::string& className) {
  // The snapshot must come before the element is added, so that undo leads back to the state
  // without it. SnapshotDue is set afterwards so that the next edit takes its own.
  if (SnapshotDue && UndoSnapshotHook) UndoSnapshotHook();
  TFP_Element* e = AddElement(className);
  SnapshotDue = true;
  return e;
}

// Called by hand after the tab was changed with its signals blocked. The lower limit of 0 covers a
// tab bar without tabs, whose current index is -1.
void TDesign::RunTabChange() {
  if (TabChangeHandler) TabChangeHandler();
  else if (TabControl) SetAktiveFrontplatte(std::max(TabControl->currentIndex(), 0));
}

void TDesign::AddPanelCommand() {
  if (!TabControl) return;
  {
    // Both calls below can report a tab change. Blocked, they leave it to the single RunTabChange,
    // which then finds the new tab current.
    const QSignalBlocker block(TabControl);
    TabControl->addTab(ToQ(NewPanelCaption()));
    TabControl->setCurrentIndex(TabControl->count() - 1);
  }
  RunTabChange();
}

void TDesign::MoveToPanelCommand(int tag) {
  if (!TabControl) return;
  if (tag == -2) {
    // The selection moves first, to the number the new tab is about to get: with tabs 0 to 2 the
    // count is 3, and AddPanelCommand then appends tab 3.
    MoveSelectionToPanel(TabControl->count());
    AddPanelCommand();
    return;
  }
  // Catches the separator's -1 and an index beyond the last tab.
  if (tag < 0 || tag >= TabControl->count()) return;
  MoveSelectionToPanel(tag);
  {
    const QSignalBlocker block(TabControl);
    TabControl->setCurrentIndex(tag);
  }
  RunTabChange();
}

void TDesign::DeleteSelected() {
  if (UndoSnapshotHook) UndoSnapshotHook();
  // Always takes the first frame instead of counting, since the list shrinks while it is worked
  // through. RemoveElement therefore has to take the element's frame out of sizers_ as well.
  while (!sizers_.empty()) {
    TFP_Element* e = sizers_[0]->Element;
    // A frame may have outlived its element; it is simply dropped.
    if (!e) {
      Deselect(0);
      continue;
    }
    RemoveElement(e);
  }
}

void TDesign::DuplicateSelected() {
  if (UndoSnapshotHook) UndoSnapshotHook();
  // The loop advances because DuplicateElement deselects its source, which takes that frame off
  // the list.
  while (!sizers_.empty()) {
    TFP_Element* e = sizers_[0]->Element;
    if (!e) {
      Deselect(0);
      continue;
    }
    DuplicateElement(e);
  }
}

TFP_Element* TDesign::DuplicateElement(TFP_Element* src) {
  if (IndexOfElement(src) < 0) return nullptr;
  // A selected element lies in its frame, so its x and y count from the frame. Deselecting first
  // makes them design coordinates, which the move below needs.
  DeselectElement(src);
  TFP_Element* copy = AddElement(src->ClassName());
  ByteBuffer record;
  record.reserve(2000);
  {
    TWriter w(record);
    src->writeToStream(w);
  }
  TReader r(record);
  copy->readFromStream(r, 255);
  // The base record holds no position. The offset keeps the copy from covering its source exactly:
  // a source at (40, 60) gives a copy at (44, 64).
  copy->move(src->x() + 4, src->y() + 4);
  NachVorneHolen();
  return copy;
}

// ---- moving and aligning ------------------------------------------------------------------

void TDesign::MoveSelection(TSizer& f) {
  if (!f.Moving) return;
  int dx = f.StepX, dy = f.StepY;
  // One step is worked out for the whole selection, so the elements keep their distances. Frames
  // may stand 6 pixels over the edge. At left and top the step is shortened: a frame at x 10 with
  // dx -32 gets -16 and ends at -6. At right and bottom it is dropped: in a width of 800, a right
  // edge at 790 with dx 32 would reach 822, so dx becomes 0.
  for (auto* s : sizers_) {
    if (s->x() + dx < -6) dx = -s->x() - 6;
    if (s->y() + dy < -6) dy = -s->y() - 6;
    if (s->x() + s->width() + dx > width() + 6) dx = 0;
    if (s->y() + s->height() + dy > height() + 6) dy = 0;
  }
  if (dx == 0 && dy == 0) return;
  // Set only after the early return, so a step limited to nothing marks no edit.
  SnapshotDue = true;
  Moved = true;
  // All frames move before any background is taken, so the snapshots show the neighbours at their
  // new places.
  for (auto* s : sizers_) s->move(s->x() + dx, s->y() + dy);
  for (auto* s : sizers_) {
    TFP_Element* e = s->Element;
    if (!e || !e->GetBisteTransparent()) continue;
    if ((dx != 0 && dx != GridStep) || (dy != 0 && dy != GridStep)) {
      // The background is rendered from the design with its children; left visible, the element
      // would end up in its own background.
      e->hide();
      s->repaint();
      e->GrabBackground();
      e->show();
    }
  }
  for (auto* s : sizers_)
    if (s->Element) s->Element->update();
}

void TDesign::SizerSetMoving(TSizer&) {
  // Moved tells SizerResetMoving whether anything changed since this press, so it starts out
  // false.
  Moved = false;
  for (auto* s : sizers_)
    if (!s->Moving) {
      s->Moving = true;
      s->update();
    }
  // The next new element starts at the top left of the cascade again.
  ResetCascadePosition();
}

void TDesign::SizerResetMoving(TSizer&) {
  // The frame that took a selecting press holds the mouse itself and may get the release
  // without the design: the drag is over either way.
  pressSizer_ = nullptr;
  for (auto* s : sizers_)
    if (s->Moving) {
      s->Moving = false;
      s->update();
    }
  // The costly refresh of all transparent elements waits for the end of the drag, and a click
  // without movement skips it.
  if (Moved) {
    RefreshTransparent();
    Moved = false;
  }
}

void TDesign::NudgeSelection(int dx, int dy) {
  if (sizers_.empty()) return;
  TSizer* s = sizers_[0];
  const bool was = s->Moving;
  // The first frame is lent to MoveSelection as if it were being dragged: without Moving set, that
  // method returns at once. The flag and the steps are put back afterwards.
  s->StepX = dx;
  s->StepY = dy;
  s->Moving = true;
  MoveSelection(*s);
  s->Moving = was;
  s->StepX = s->StepY = 0;
  if (Moved) {
    RefreshTransparent();
    Moved = false;
  }
}

void TDesign::AlignSelection(int kind) {
  if (sizers_.empty()) return;
  // A single element is aligned to the grid, several are aligned to the last one in the list.
  if (sizers_.size() == 1) {
    if (GridStep < 2) return;
    TFP_Element* e = sizers_[0]->Element;
    // Out of its frame first, so that the position read below is in design coordinates.
    Deselect(0);
    const double g = GridStep;
    const int L = e->x(), T = e->y(), W = e->width(), H = e->height();
    switch (kind) {
      // With grid 16, x 37 and width 50: left gives 37/16, rounded 2, so x 32. Right takes the
      // edge 87, rounded to 80, so x 30. The horizontal centre 62 goes to 64, so x 39.
      case 0: e->move(RoundEven(L / g) * GridStep, T); break;
      case 1: e->move(RoundEven((L + W) / g) * GridStep - W, T); break;
      case 2: e->move(L, RoundEven(T / g) * GridStep); break;
      case 3: e->move(L, RoundEven((T + H) / g) * GridStep - H); break;
      case 4: e->move(RoundEven((L + W / 2.0) / g) * GridStep - RoundEven(W / 2.0), T); break;
      case 5: e->move(L, RoundEven((T + H / 2.0) / g) * GridStep - RoundEven(H / 2.0)); break;
      default: break;
    }
    RefreshTransparent();
    SelectElement(IndexOfElement(e));
    return;
  }
  // The element of the last frame is the reference and does not move; its deselection also keeps
  // it out of the loop below.
  TFP_Element* ref = sizers_.back()->Element;
  Deselect(static_cast<int>(sizers_.size()) - 1);
  int target = 0;
  switch (kind) {
    case 0: target = ref->x(); break;
    case 1: target = ref->x() + ref->width(); break;
    case 2: target = ref->y(); break;
    case 3: target = ref->y() + ref->height(); break;
    case 4: target = ref->x() + ref->width() / 2; break;
    case 5: target = ref->y() + ref->height() / 2; break;
    default: break;
  }
  while (!sizers_.empty()) {
    TFP_Element* e = sizers_[0]->Element;
    // Deselecting comes before the move, because the target is a design coordinate. It also
    // shortens the list, so nothing is left selected at the end, unlike for a single element.
    Deselect(0);
    if (!e) continue;
    switch (kind) {
      case 0: e->move(target, e->y()); break;
      case 1: e->move(target - e->width(), e->y()); break;
      case 2: e->move(e->x(), target); break;
      case 3: e->move(e->x(), target - e->height()); break;
      case 4: e->move(target - e->width() / 2, e->y()); break;
      case 5: e->move(e->x(), target - e->height() / 2); break;
      default: break;
    }
  }
  RefreshTransparent();
}

// ---- the frames' requests -------------------------------------------------------------------

bool TDesign::SizerPressed(TSizer& s, QPoint p) {
  const int i = ElementAt(p);
  if (i < 0) return false;
  TFP_Element* e = elements_[static_cast<size_t>(i)];
  // A press on an element that is already selected stays with the frame, which can then drag the
  // selection.
  if (IsSelected(e)) return false;
  // Only the pressed frame's own element leaves the selection; other frames stay.
  if (s.Element) DeselectElement(s.Element);
  SelectElement(i);
  return true;
}

void TDesign::HintAt(QPoint p) {
  // While any frame is moved, resized or has the mouse on a handle, a hint would be in the way.
  for (auto* s : sizers_)
    if (s->Moving || s->Resizing() || s->OverHandle()) {
      PanelService().ShowHint("");
      return;
    }
  const int i = ElementAt(p);
  if (i < 0) {
    PanelService().ShowHint("");
    return;
  }
  TFP_Element* e = elements_[static_cast<size_t>(i)];
  if (!e->isVisible() && !IsSelected(e)) return;
  if (!e->ShowHint) {
    PanelService().ShowHint("");
    return;
  }
  const std::string text = e->Hint + " " + e->ElementName;
  // The joining blank alone means that both hint and name are empty.
  if (text.empty() || text == " ") return;
  const QPoint g = mapToGlobal(p);
  PanelService().ShowHintAt(text, g.x(), g.y());
}

// ---- the mouse on the design ------------------------------------------------------------------

void TDesign::DesignMousePress(Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers mods) {
  if (!isEditing_) return;
  // Taken before the press changes anything, and only if an edit has happened since the last one.
  if (SnapshotDue && UndoSnapshotHook) UndoSnapshotHook();
  pressSizer_ = nullptr;
  const int i = ElementAt(p);
  if (i >= 0) {
    TFP_Element* e = elements_[static_cast<size_t>(i)];
    // Shift adds to the selection; without it the press replaces the selection.
    if (!(mods & Qt::ShiftModifier)) Deselect(-1);
    // The index is looked up again rather than relying on i after the deselection.
    SelectElement(IndexOfElement(e));
    // The drag that follows moves the new frame, as if the frame had taken the press: it
    // counts from here. Left to the first move report, the element would lag behind the mouse
    // by as far as that report lies from the press, a grid step or more for a quick hand.
    if (b == Qt::LeftButton && (pressSizer_ = SizerOf(e)))
      pressSizer_->HandleMousePress(b, pressSizer_->mapFrom(this, p), mods & ~Qt::ShiftModifier);
    return;
  }
  if (!sizers_.empty()) {
    if (!(mods & Qt::ShiftModifier)) Deselect(-1);
    update();
    RefreshTransparent();
  }
  if (b != Qt::LeftButton) return;
  bandRect_ = QRect(p, p);
  bandShown_ = true;
  if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, this);
  band_->setGeometry(QRect(p, QSize(1, 1)));
  band_->show();
  band_->raise();
}

void TDesign::DesignMouseMove(QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  // Stands before the edit check, so a pending refresh is also caught up in run mode.
  if (TransparencyRefreshPending) RefreshTransparent();
  if (!isEditing_) return;
  if (buttons & Qt::LeftButton) {
    if (pressSizer_) {
      pressSizer_->HandleMouseMove(pressSizer_->mapFrom(this, p), buttons, mods);
    } else if (bandShown_) {
      // Dragging up or left gives a rectangle with negative extent, so it is normalized before it
      // is shown or used.
      bandRect_.setBottomRight(p);
      const QRect n = bandRect_.normalized();
      band_->setGeometry(QRect(n.topLeft() - QPoint(1, 1), n.bottomRight() + QPoint(2, 2)));
    }
    return;
  }
  if (buttons == Qt::NoButton) HintAt(p);
}

void TDesign::DesignMouseRelease(Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers mods) {
  // A right release must not end a drag or rubber band held with the left button.
  if (b == Qt::RightButton) return;
  if (pressSizer_) {
    TSizer* s = pressSizer_;
    pressSizer_ = nullptr;
    s->HandleMouseRelease(b, s->mapFrom(this, p), mods);
  }
  if (bandShown_) {
    bandShown_ = false;
    if (band_) band_->hide();
    const QRect n = bandRect_.normalized();
    // One pixel less each way than the inclusive band. A click without movement thus gives an
    // empty rectangle, which intersects nothing and selects nothing.
    const QRect area(n.left(), n.top(), n.right() - n.left(), n.bottom() - n.top());
    // Hits are collected first, since selecting moves elements into frames and so changes what
    // this loop tests.
    std::vector<TFP_Element*> hits;
    for (auto* e : elements_) {
      // Skips elements that lie in a selection frame already or are parked on another panel.
      if (e->parentWidget() != this) continue;
      if (area.intersects(e->geometry())) hits.push_back(e);
    }
    for (auto* e : hits) SelectElement(IndexOfElement(e));
  }
  if (RepaintAfterEditing) {
    RepaintAfterEditing = false;
    update();
  }
}

void TDesign::mousePressEvent(QMouseEvent* e) {
  DesignMousePress(e->button(), e->position().toPoint(), e->modifiers());
  e->accept();
}

void TDesign::mouseMoveEvent(QMouseEvent* e) {
  DesignMouseMove(e->position().toPoint(), e->buttons(), e->modifiers());
  e->accept();
}

void TDesign::mouseReleaseEvent(QMouseEvent* e) {
  DesignMouseRelease(e->button(), e->position().toPoint(), e->modifiers());
  e->accept();
}

void TDesign::mouseDoubleClickEvent(QMouseEvent* e) {
  // A nested design passes its double-click on like any element; the top design treats the
  // second click as a press.
  DesignMousePress(e->button(), e->position().toPoint(), e->modifiers());
  e->accept();
}

void TDesign::leaveEvent(QEvent* e) {
  // The hint belongs to the element under the pointer: a pointer gone from the design straight
  // out of the window brings no move that could take it away.
  if (isEditing_) PanelService().ShowHint("");
  TFP_Element::leaveEvent(e);
}
