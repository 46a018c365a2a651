#pragma once
// Paste into the program's text fields without waiting on another program.
//
// On X11 the text on the clipboard (or in the selection a middle click pastes) lives in the
// program that put it there, and the toolkit's own paste - the keys, the field's context menu,
// the middle click - asks that program on the window's thread and waits up to seconds for the
// answer. The window's thread is the run's thread, so a frozen editor or a hung clipboard bridge
// would stand the run still. Once installed, every text field of the process (line edits, text
// edits, spin boxes, editable combo boxes; those made later too) pastes through here instead:
// the text is asked for on a thread of its own over a display connection of its own, with a
// bound, and reaches the field when the owner answers. Copy and cut still set the clipboard as
// the toolkit does: setting it waits on nobody.
#include <QByteArray>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace textpaste {

// Once, right after the QApplication is made; later calls do nothing.
void Install();
bool Installed();

// The text field a widget belongs to (itself, the field of a spin box or an editable combo box,
// the text edit whose viewport it is), or null when it is none.
QWidget* FieldOf(QWidget* w);

// Pastes `text` into `field` as the toolkit's paste does (at the cursor, replacing the selection,
// within the field's length and validator). False when the field takes no paste (read-only, or
// no text field at all).
bool PasteInto(QWidget* field, const QString& text);

// A view that pastes by means of its own - a browser engine's, whose paste reads the toolkit's
// clipboard on the window's thread - pastes through here instead: the paste keys (Ctrl+V,
// Shift+Insert, Ctrl+Shift+Insert, and Ctrl+Shift+V, the paste without formatting) and the middle
// click on the view or any widget inside it are kept from it, and `insert` is handed the text once
// known, if the focus is still in the view then. A middle click first has `place` put the cursor
// at the point (view coordinates) and call `placed` once it has; where nothing takes text there,
// `place` does not call it and nothing is pasted. Lives as long as the view.
void PasteByInsert(QWidget* view, std::function<void(const QString&)> insert,
                   std::function<void(QPoint at, std::function<void()> placed)> place);

// Paste for a menu such a view builds itself, as a field menu's: on only once the clipboard's
// text is known; opened while the text is asked for, it turns on when the answer comes.
QAction* NewPasteAction(QMenu* menu, QWidget* view, const QString& caption);

// Another program's answer for the text as it came over the display: UTF-8 (utf8) or Latin-1
// bytes. Nothing when the bytes are more than a field takes; a NUL ends the text, as a C string
// would for the program that sent it.
std::optional<QString> TextFromOwner(const QByteArray& bytes, bool utf8);

// The most bytes of text taken from another program.
constexpr int kMaxTextBytes = 1 << 20;

}  // namespace textpaste
