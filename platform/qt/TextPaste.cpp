#include "platform/qt/TextPaste.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/NumberLanguage.h"
#include "platform/qt/LangText.h"
#include "platform/qt/SelectionText.h"


namespace textpaste {

std::optional<QString> TextFromOwner(const QByteArray& bytes, bool utf8) {
  if (bytes.size() > kMaxTextBytes) return std::nullopt;
  qsizetype end = bytes.indexOf('\0');
  if (end < 0) end = bytes.size();
  const QByteArray text = bytes.left(end);
  return utf8 ? QString::fromUtf8(text) : QString::fromLatin1(text);
}

namespace {

enum Mode { kClipboard = 0, kSelection = 1 };

QClipboard::Mode ToQt(Mode m) { return m == kSelection ? QClipboard::Selection : QClipboard::Clipboard; }

// A view that pastes by its own means, routed through here (see PasteByInsert).
class PasteRoute : public QObject {
 public:
  PasteRoute(QWidget* view, std::function<void(const QString&)> insert,
             std::function<void(QPoint, std::function<void()>)> place)
      : QObject(view), insert(std::move(insert)), place(std::move(place)) {
    setObjectName(QStringLiteral("kel_paste_route"));
  }
  std::function<void(const QString&)> insert;
  std::function<void(QPoint, std::function<void()>)> place;
};

// The route of a view, or null (it has no meta object of its own: found by name).
PasteRoute* RouteOn(QWidget* view) {
  return dynamic_cast<PasteRoute*>(view->findChild<QObject*>(QStringLiteral("kel_paste_route"), Qt::FindDirectChildrenOnly));
}

// The routed view `w` belongs to (itself or a widget inside it), or null.
QWidget* RoutedViewOf(QWidget* w) {
  for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (RouteOn(w)) return w;
  return nullptr;
}

bool ReadOnly(QWidget* field);

// Whether the focus is where a paste can land: an editable text field, or a routed view.
bool PastePossible() {
  QWidget* f = QApplication::focusWidget();
  if (!f) return false;
  if (QWidget* field = FieldOf(f)) return !ReadOnly(field);
  return RoutedViewOf(f) != nullptr;
}

// The text of the clipboard and of the selection as far as known, asked for off the window's
// thread. An answer counts only for the question it answers: a change of owner meanwhile makes
// it old.
class TextCache : public QObject {
 public:
  explicit TextCache(QObject* parent) : QObject(parent) {
    QClipboard* cb = QGuiApplication::clipboard();
    connect(cb, &QClipboard::changed, this, [this](QClipboard::Mode m) {
      if (m == QClipboard::Clipboard) Changed(kClipboard);
      else if (m == QClipboard::Selection) Changed(kSelection);
    });
    // Another program's clipboard is read only where a paste can follow: when it changes while
    // the focus is in a field that takes text, and when such a field gets the focus - so that
    // the text is there when the keys come, and what the user copies elsewhere (a password too)
    // is not read into this program while nothing here could paste it. The selection changes
    // with every selection anywhere; it is asked for only when a middle click wants it.
    Changed(kClipboard);
  }
  ~TextCache() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  bool Known(Mode m) const { return slots_[m].known; }
  const QString& Text(Mode m) const { return slots_[m].text; }

  // Pastes into `field` now when the text is known, else when the owner answers (if the field
  // is still there and still has the focus then).
  void PasteWhenKnown(QWidget* field, Mode m, std::function<void(QWidget*)> before = {}) {
    Ask(m);
    Slot& s = slots_[m];
    if (s.known) {
      if (before) before(field);
      Deliver(field, s.text);
      return;
    }
    s.waiting = field;
    s.before = std::move(before);
  }

  // Asks for the text unless it is known or asked for already.
  void Ask(Mode m) {
    Slot& s = slots_[m];
    if (s.known || s.asking) return;
    s.asking = true;
    ++s.ticket;
    if (!ByOtherThread()) {
      // The toolkit's clipboard of this platform lives in the process: nothing to wait on.
      Answer(m, s.ticket, Fetched{Fetched::Text, QGuiApplication::clipboard()->text(ToQt(m))});
      return;
    }
#ifdef KEL_HAVE_X11
    {
      std::lock_guard<std::mutex> lock(mutex_);
      asked_[m] = s.ticket;
    }
    // Started at the first question: a process that never pastes needs none.
    if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
    wake_.notify_all();
#endif
  }

  std::function<void()> OnAnswer;  // for a menu that is open

 private:
  struct Slot {
    unsigned ticket = 1;  // the latest question; a change of owner also makes every answer old
    bool known = false;
    bool asking = false;
    QString text;
    QPointer<QWidget> waiting;
    std::function<void(QWidget*)> before;
  };

  static bool StillFocused(QWidget* field) {
    QWidget* f = field->window()->focusWidget();
    return f == field || (f && (FieldOf(f) == field || field->isAncestorOf(f)));
  }

  static void Deliver(QWidget* target, const QString& text) {
    if (auto* route = RouteOn(target)) {
      if (!text.isEmpty()) route->insert(text);
      return;
    }
    PasteInto(target, text);
  }

  static bool ByOtherThread() {
#ifdef KEL_HAVE_X11
    return QGuiApplication::platformName() == QLatin1String("xcb");
#else
    return false;
#endif
  }

  void Changed(Mode m) {
    Slot& s = slots_[m];
    ++s.ticket;
    s.known = false;
    s.asking = false;
    s.text.clear();
    if (m == kClipboard && ByOtherThread() && PastePossible()) Ask(m);
  }

  void Answer(Mode m, unsigned ticket, const Fetched& f) {
    Slot& s = slots_[m];
    if (ticket != s.ticket) return;
    s.asking = false;
    // No answer is not an empty clipboard: asked again at the next paste, the owner may answer.
    s.known = f.kind != Fetched::NoAnswer;
    s.text = f.kind == Fetched::Text ? f.text : QString();
    // A paste the user still waits for - his field keeps the focus - asks again, each question
    // with the same bound and off the window's thread, until the owner answers.
    if (!s.known && s.waiting && StillFocused(s.waiting)) {
      Ask(m);
      if (OnAnswer) OnAnswer();
      return;
    }
    QPointer<QWidget> field = s.waiting;
    s.waiting = nullptr;
    auto before = std::move(s.before);
    s.before = nullptr;
    // Pasted only where the user still is: a field he left meanwhile is not written behind his back.
    if (s.known && field && StillFocused(field)) {
      if (before) before(field);
      Deliver(field, s.text);
    }
    if (OnAnswer) OnAnswer();
  }

#ifdef KEL_HAVE_X11
  void Work() {
    for (;;) {
      int mode = -1;
      unsigned ticket = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || asked_[0] != taken_[0] || asked_[1] != taken_[1]; });
        if (stop_) return;
        mode = asked_[kClipboard] != taken_[kClipboard] ? kClipboard : kSelection;
        ticket = taken_[mode] = asked_[mode];
      }
      // A newer question for the same selection ends this one at once: its answer would be old.
      const Fetched f = FetchSelectionText(mode == kSelection ? "PRIMARY" : "CLIPBOARD", std::chrono::milliseconds(1000),
                                  [this, mode, ticket] {
                                    std::lock_guard<std::mutex> lock(mutex_);
                                    return stop_ || asked_[mode] != ticket;
                                  });
      QMetaObject::invokeMethod(
          this, [this, mode, ticket, f] { Answer(static_cast<Mode>(mode), ticket, f); }, Qt::QueuedConnection);
    }
  }
#endif

  std::array<Slot, 2> slots_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::array<unsigned, 2> asked_{0, 0};
  std::array<unsigned, 2> taken_{0, 0};
  bool stop_ = false;
  std::thread thread_;
};

QString Caption(const char* german, const char* english, const char* french) {
  return Pick3(NumberLanguage() < 0 ? 0 : NumberLanguage(), german, english, french);
}

bool ReadOnly(QWidget* field) {
  if (auto* l = qobject_cast<QLineEdit*>(field)) return l->isReadOnly();
  if (auto* t = qobject_cast<QTextEdit*>(field)) return t->isReadOnly();
  if (auto* p = qobject_cast<QPlainTextEdit*>(field)) return p->isReadOnly();
  return true;
}

// Paste of an open menu: on only when the text is known, then pasting it into `target`; while it
// is asked for, it turns on when the answer comes.
void TurnPasteOn(TextCache& cache, QMenu* menu, QAction* paste, QWidget* target) {
  QPointer<QWidget> f(target);
  paste->setEnabled(cache.Known(kClipboard) && !cache.Text(kClipboard).isEmpty());
  QObject::connect(paste, &QAction::triggered, menu, [&cache, f] { if (f) cache.PasteWhenKnown(f, kClipboard); });
  if (cache.Known(kClipboard)) return;
  QPointer<QAction> p(paste);
  // While the menu is open the user waits for Paste: an owner that did not answer is asked
  // again, each time with the same bound, off the window's thread.
  cache.OnAnswer = [&cache, p] {
    if (!p) return;
    p->setEnabled(cache.Known(kClipboard) && !cache.Text(kClipboard).isEmpty());
    if (!cache.Known(kClipboard)) cache.Ask(kClipboard);
  };
  QObject::connect(menu, &QObject::destroyed, &cache, [&cache] { cache.OnAnswer = nullptr; });
  cache.Ask(kClipboard);
}

// The field's menu as the toolkit's, with Paste on only when the text is known; opened while it
// is asked for, Paste turns on when the answer comes.
void ShowMenu(TextCache& cache, QWidget* field, const QPoint& global) {
  auto* menu = new QMenu(field);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const bool editable = !ReadOnly(field);
  auto add = [&](const char* de, const char* en, const char* fr, QKeySequence::StandardKey key, bool on,
                 std::function<void()> act) {
    QAction* a = menu->addAction(Caption(de, en, fr), menu, std::move(act));
    a->setShortcut(QKeySequence(key));
    a->setShortcutVisibleInContextMenu(true);
    a->setEnabled(on);
    return a;
  };
  QPointer<QWidget> f(field);
  auto* line = qobject_cast<QLineEdit*>(field);
  auto* text = qobject_cast<QTextEdit*>(field);
  auto* plain = qobject_cast<QPlainTextEdit*>(field);
  bool undo = false, redo = false, selected = false, copyable = true, any = false;
  if (line) {
    undo = line->isUndoAvailable();
    redo = line->isRedoAvailable();
    selected = line->hasSelectedText();
    copyable = line->echoMode() == QLineEdit::Normal;
    any = !line->text().isEmpty();
  } else if (text) {
    undo = text->document()->isUndoAvailable();
    redo = text->document()->isRedoAvailable();
    selected = text->textCursor().hasSelection();
    any = !text->document()->isEmpty();
  } else if (plain) {
    undo = plain->document()->isUndoAvailable();
    redo = plain->document()->isRedoAvailable();
    selected = plain->textCursor().hasSelection();
    any = !plain->document()->isEmpty();
  }
  auto each = [f](auto&& onLine, auto&& onText, auto&& onPlain) {
    if (!f) return;
    if (auto* l = qobject_cast<QLineEdit*>(f.data())) onLine(l);
    else if (auto* t = qobject_cast<QTextEdit*>(f.data())) onText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(f.data())) onPlain(p);
  };
  if (editable) {
    add("&R\xC3\xBC" "ckg\xC3\xA4ngig", "&Undo", "&Annuler", QKeySequence::Undo, undo,
        [each] { each([](QLineEdit* l) { l->undo(); }, [](QTextEdit* t) { t->undo(); }, [](QPlainTextEdit* p) { p->undo(); }); });
    add("&Wiederherstellen", "&Redo", "&R\xC3\xA9tablir", QKeySequence::Redo, redo,
        [each] { each([](QLineEdit* l) { l->redo(); }, [](QTextEdit* t) { t->redo(); }, [](QPlainTextEdit* p) { p->redo(); }); });
    menu->addSeparator();
    add("&Ausschneiden", "Cu&t", "Co&uper", QKeySequence::Cut, selected && copyable,
        [each] { each([](QLineEdit* l) { l->cut(); }, [](QTextEdit* t) { t->cut(); }, [](QPlainTextEdit* p) { p->cut(); }); });
  }
  add("&Kopieren", "&Copy", "Co&pier", QKeySequence::Copy, selected && copyable,
      [each] { each([](QLineEdit* l) { l->copy(); }, [](QTextEdit* t) { t->copy(); }, [](QPlainTextEdit* p) { p->copy(); }); });
  if (editable) {
    QAction* paste = add("&Einf\xC3\xBCgen", "&Paste", "Co&ller", QKeySequence::Paste, false, [] {});
    TurnPasteOn(cache, menu, paste, field);
    add("&L\xC3\xB6schen", "&Delete", "&Supprimer", QKeySequence::Delete, selected, [each] {
      each([](QLineEdit* l) { l->del(); }, [](QTextEdit* t) { t->textCursor().removeSelectedText(); },
           [](QPlainTextEdit* p) { p->textCursor().removeSelectedText(); });
    });
  }
  menu->addSeparator();
  add("Alles &markieren", "Select &All", "Tout s\xC3\xA9lectionner", QKeySequence::SelectAll, any,
      [each] { each([](QLineEdit* l) { l->selectAll(); }, [](QTextEdit* t) { t->selectAll(); }, [](QPlainTextEdit* p) { p->selectAll(); }); });
  // A spin box keeps its steps in its menu.
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(field->parentWidget()); spin && line && !spin->isReadOnly()) {
    menu->addSeparator();
    QPointer<QAbstractSpinBox> s(spin);
    menu->addAction(Caption("&Erh\xC3\xB6hen", "&Step up", "&Augmenter"), menu, [s] { if (s) s->stepUp(); });
    menu->addAction(Caption("&Verringern", "Step &down", "&Diminuer"), menu, [s] { if (s) s->stepDown(); });
  }
  menu->popup(global);
}

class PasteFilter : public QObject {
 public:
  explicit PasteFilter(QObject* parent) : QObject(parent), cache_(nullptr) {}

  bool eventFilter(QObject* o, QEvent* e) override {
    const QEvent::Type type = e->type();
    if (type != QEvent::ContextMenu && type != QEvent::KeyPress && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick && type != QEvent::FocusIn)
      return false;
    if (!o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (type == QEvent::FocusIn) {
      // A paste has become possible: the text is asked for now, so that it is there for the keys.
      if (PastePossible()) cache_.Ask(kClipboard);
      return false;
    }
    QWidget* field = FieldOf(w);
    if (!field) {
      if (QWidget* view = RoutedViewOf(w)) return Routed(view, w, e);
      return false;
    }
    if (type == QEvent::MouseButtonDblClick) return false;
    // The toolkit hands a disabled widget's mouse and menu events to its parent (a panel's
    // designer keeps its elements disabled and shows its own menu for them); the filter sees
    // them first, and a disabled field takes no paste.
    if (!field->isEnabled() || !w->isEnabled()) return false;
    switch (type) {
      case QEvent::ContextMenu: {
        // A field whose owner shows a menu of its own (or none) is left to it; the field of a
        // spin box or combo box shows none and lets its box have the event.
        if (w->contextMenuPolicy() != Qt::DefaultContextMenu || field->contextMenuPolicy() == Qt::CustomContextMenu ||
            field->contextMenuPolicy() == Qt::ActionsContextMenu)
          return false;
        ShowMenu(cache_, field, static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
      }
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->matches(QKeySequence::Paste)) return false;
        if (ReadOnly(field)) return true;
        // Ctrl+Shift+Insert pastes the selection where there is one, as the toolkit's fields do.
        const bool selection = QGuiApplication::clipboard()->supportsSelection() && k->key() == Qt::Key_Insert &&
                               k->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        cache_.PasteWhenKnown(field, selection ? kSelection : kClipboard);
        return true;
      }
      default: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
        if (type == QEvent::MouseButtonRelease && !ReadOnly(field)) {
          const QPoint at = m->position().toPoint();
          QPointer<QWidget> clicked(w);
          cache_.PasteWhenKnown(field, kSelection, [clicked, at](QWidget* f) {
            // Put where the middle button was let go, as the toolkit does.
            if (!clicked) return;
            if (auto* l = qobject_cast<QLineEdit*>(f)) {
              l->deselect();
              l->setCursorPosition(l->cursorPositionAt(clicked->mapTo(l, at)));
            } else if (auto* t = qobject_cast<QTextEdit*>(f)) {
              t->setTextCursor(t->cursorForPosition(clicked->mapTo(t->viewport(), at)));
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(f)) {
              p->setTextCursor(p->cursorForPosition(clicked->mapTo(p->viewport(), at)));
            }
          });
          field->setFocus(Qt::MouseFocusReason);
        }
        return true;
      }
    }
  }

 private:
  // The paste roads of a view that pastes by its own means, taken from it.
  bool Routed(QWidget* view, QWidget* w, QEvent* e) {
    PasteRoute* route = RouteOn(view);
    if (!w->isEnabled()) return false;
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      const auto mods = k->modifiers() & ~Qt::KeypadModifier;
      const bool plain = k->key() == Qt::Key_V && mods == (Qt::ControlModifier | Qt::ShiftModifier);
      const bool selection = QGuiApplication::clipboard()->supportsSelection() && k->key() == Qt::Key_Insert &&
                             mods == (Qt::ControlModifier | Qt::ShiftModifier);
      const bool shiftInsert = k->key() == Qt::Key_Insert && mods == Qt::ShiftModifier;
      if (!k->matches(QKeySequence::Paste) && !plain && !selection && !shiftInsert) return false;
      cache_.PasteWhenKnown(view, selection ? kSelection : kClipboard);
      return true;
    }
    if (e->type() == QEvent::ContextMenu) return false;  // the view builds its menu with NewPasteAction
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
    if (e->type() == QEvent::MouseButtonRelease) {
      QPointer<QWidget> v(view);
      route->place(w->mapTo(view, m->position().toPoint()), [this, v] {
        if (v) cache_.PasteWhenKnown(v, kSelection);
      });
    }
    return true;
  }

  TextCache cache_;

 public:
  TextCache& Cache() { return cache_; }
};

PasteFilter* g_filter = nullptr;

std::atomic<bool> g_installed{false};

}  // namespace

QWidget* FieldOf(QWidget* w) {
  if (!w) return nullptr;
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return w;
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->isEditable() ? combo->lineEdit() : nullptr;
  QWidget* parent = w->parentWidget();
  if (auto* t = qobject_cast<QTextEdit*>(parent); t && t->viewport() == w) return t;
  if (auto* p = qobject_cast<QPlainTextEdit*>(parent); p && p->viewport() == w) return p;
  return nullptr;
}

namespace {

// The toolkit's paste is an undo step of its own: Ctrl+Z right after it takes back the pasted
// text, not what was typed before it as well. A line edit starts a new step where its cursor
// moves; moved there and back, its cursor and selection are as they were.
void EndUndoStep(QLineEdit* l) {
  if (l->text().isEmpty() || !l->inputMask().isEmpty()) return;
  const int cursor = l->cursorPosition();
  const int start = l->selectionStart(), length = l->selectionLength();
  l->setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
  if (start >= 0 && length > 0) {
    if (cursor == start) l->setSelection(start + length, -length);
    else l->setSelection(start, length);
  } else {
    l->setCursorPosition(cursor);
  }
}

// A text edit's paste is one edit block, kept apart from the typing around it.
template <class Edit>
void InsertAsOneStep(Edit* e, const QString& text) {
  QTextCursor c = e->textCursor();
  c.beginEditBlock();
  c.insertText(text);
  c.endEditBlock();
  e->setTextCursor(c);
  e->ensureCursorVisible();
}

}  // namespace

bool PasteInto(QWidget* field, const QString& text) {
  if (auto* l = qobject_cast<QLineEdit*>(field)) {
    if (l->isReadOnly()) return false;
    if (text.isEmpty() && !l->hasSelectedText()) return true;
    EndUndoStep(l);
    l->insert(text);
    EndUndoStep(l);
    return true;
  }
  if (auto* t = qobject_cast<QTextEdit*>(field)) {
    if (t->isReadOnly()) return false;
    InsertAsOneStep(t, text);
    return true;
  }
  if (auto* p = qobject_cast<QPlainTextEdit*>(field)) {
    if (p->isReadOnly()) return false;
    InsertAsOneStep(p, text);
    return true;
  }
  return false;
}

void Install() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || g_installed.exchange(true)) return;
  auto* filter = new PasteFilter(app);
  g_filter = filter;
  app->installEventFilter(filter);
  QObject::connect(filter, &QObject::destroyed, [] {
    g_installed = false;
    g_filter = nullptr;
  });
}

bool Installed() { return g_installed; }

void PasteByInsert(QWidget* view, std::function<void(const QString&)> insert,
                   std::function<void(QPoint, std::function<void()>)> place) {
  new PasteRoute(view, std::move(insert), std::move(place));
}

QAction* NewPasteAction(QMenu* menu, QWidget* view, const QString& caption) {
  QAction* paste = menu->addAction(caption);
  paste->setShortcut(QKeySequence(QKeySequence::Paste));
  paste->setShortcutVisibleInContextMenu(true);
  paste->setEnabled(false);
  if (g_filter) TurnPasteOn(g_filter->Cache(), menu, paste, view);
  return paste;
}

}  // namespace textpaste
