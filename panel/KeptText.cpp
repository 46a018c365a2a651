/*
 * Lets text from Qt widgets through only if KeptQ can convert it, and reports a refusal otherwise.
 * KeptOrRefused does both the test and the message. The edit guards call it after putting the last
 * good text back, the grid delegate before anything is written to the model.
 */
#include "panel/KeptText.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <memory>

#include "core/Translator.h"
#include "platform/DeviceNotes.h"
#include "platform/UiServices.h"
#include "platform/qt/QtStrings.h"

std::string TextRefusal(const QString& typed, bool hidden) {
  // Shown through the path crossing's escapes: the box names the letters the user typed.
  QString missing;
  for (qsizetype i = 0; i < typed.size(); ++i) {
    // A surrogate pair is one letter in two QChars, so it is tested and listed whole, and the
    // index then skips its second half. A letter typed twice is listed once.
    const qsizetype n = typed.at(i).isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
    const QString one = typed.mid(i, n);
    i += n - 1;
    if (!KeptQ(one) && !missing.contains(one)) missing += (missing.isEmpty() ? QString() : QStringLiteral(" ")) + one;
  }
  const std::string text = hidden ? std::string("***") : FromPathQ(typed), letters = hidden ? std::string("***") : FromPathQ(missing);
  // The French literal is split before c and d because a hex escape swallows every hex digit after
  // it.
  return ByLanguage(
      "Dieser Text enth\xE4lt Buchstaben, die das Projekt nicht speichern kann (" + letters + "): " + text +
          "\rBitte einen anderen Text eingeben; der bisherige bleibt.",
      "This text holds letters the project cannot store (" + letters + "): " + text +
          "\rPlease type another text; the previous one is kept.",
      "Ce texte contient des lettres que le projet ne peut pas enregistrer (" + letters + ") : " + text +
          "\rVeuillez saisir un autre texte ; le pr\xE9" "c\xE9" "dent est conserv\xE9.");
}

std::optional<std::string> KeptOrRefused(const QString& typed, const std::string& caption, bool hidden) {
  if (auto kept = KeptQ(typed)) return kept;
  const std::string text = TextRefusal(typed, hidden);
  // The box appears only when the notes did not take the message, so the user gets it in one
  // place.
  if (!devnotes::Add(caption, text)) ui::Ui().MessageBox(caption, text, ui::Buttons::OK, ui::Icon::Warning);
  return std::nullopt;
}

namespace {
std::string CaptionOf(const QWidget* w, const std::string& caption) {
  if (!caption.empty() || !w || !w->window()) return caption;
  return LossyFromQ(w->window()->windowTitle());
}

class TKeptTextDelegate : public QStyledItemDelegate {
 public:
  TKeptTextDelegate(QAbstractItemView* view, std::string caption) : QStyledItemDelegate(view), caption_(std::move(caption)) {}
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    // Returning before the base class call leaves the model untouched. Editors other than a
    // QLineEdit are passed on without this test.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && !KeptOrRefused(line->text(), CaptionOf(editor, caption_)))
      return;
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  std::string caption_;
};

template <class Edit, class Get, class Set, class Signal>
void Guard(Edit* edit, const std::string& caption, Get get, Set set, Signal changed) {
  // Shared, because the handler's own copies are const but it must update the text between
  // signals. A starting text that cannot be kept is replaced by an empty one as the fallback.
  auto last = std::make_shared<QString>(get(edit));
  if (!KeptQ(*last)) last->clear();
  QPointer<Edit> guarded(edit);
  QObject::connect(edit, changed, edit, [guarded, caption, last, get, set] {
    if (!guarded) return;
    const QString now = get(guarded.data());
    if (KeptQ(now)) {
      *last = now;
      return;
    }
    set(guarded.data(), *last);
    // Comes after the text is put back, so the field already holds good text while the message
    // shows. Putting it back emits the change signal again; that nested call finds text that can
    // be kept and returns. CaptionOf accepts null should the field be gone by now.
    KeptOrRefused(now, CaptionOf(guarded.data(), caption));
  });
}
}  // namespace

void KeepLettersOf(QLineEdit* edit, const std::string& caption) {
  Guard(edit, caption, [](const QLineEdit* e) { return e->text(); }, [](QLineEdit* e, const QString& t) { e->setText(t); },
        &QLineEdit::textChanged);
}

void KeepLettersOf(QPlainTextEdit* edit, const std::string& caption) {
  Guard(edit, caption, [](const QPlainTextEdit* e) { return e->toPlainText(); },
        [](QPlainTextEdit* e, const QString& t) { e->setPlainText(t); }, &QPlainTextEdit::textChanged);
}

void KeepLettersOf(QAbstractItemView* grid, int column, const std::string& caption) {
  // The view does not take ownership of a delegate set this way; the grid passed as its parent
  // deletes it.
  grid->setItemDelegateForColumn(column, new TKeptTextDelegate(grid, caption));
}

// Text that cannot be kept comes back empty here, without a message.
std::string KeptTextOf(const QLineEdit* edit) { return KeptQ(edit->text()).value_or(std::string()); }
std::string KeptTextOf(const QPlainTextEdit* edit) { return KeptQ(edit->toPlainText()).value_or(std::string()); }
