#include "app/dialogs/FollowLanguage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <map>
#include <vector>

namespace {

void TakeText(const QString& fresh, const QString& now, const std::function<void(const QString&)>& set) {
  if (!fresh.isEmpty() && fresh != now) set(fresh);
}

void TakeWidgetTexts(QWidget* k, const QWidget* f) {
  TakeText(f->toolTip(), k->toolTip(), [k](const QString& s) { k->setToolTip(s); });
  if (auto* l = qobject_cast<QLabel*>(k)) {
    // A label showing a picture or a value the form set keeps it.
    const auto* fl = qobject_cast<const QLabel*>(f);
    TakeText(fl->text(), l->text(), [l](const QString& s) { l->setText(s); });
  } else if (auto* b = qobject_cast<QAbstractButton*>(k)) {
    TakeText(qobject_cast<const QAbstractButton*>(f)->text(), b->text(), [b](const QString& s) { b->setText(s); });
  } else if (auto* g = qobject_cast<QGroupBox*>(k)) {
    TakeText(qobject_cast<const QGroupBox*>(f)->title(), g->title(), [g](const QString& s) { g->setTitle(s); });
  } else if (auto* c = qobject_cast<QComboBox*>(k)) {
    // Items the form filled in use differ in number from those it was made with.
    const auto* fc = qobject_cast<const QComboBox*>(f);
    if (fc->count() == c->count() && !c->isEditable())
      for (int i = 0; i < c->count(); ++i) c->setItemText(i, fc->itemText(i));
  } else if (auto* t = qobject_cast<QTableWidget*>(k)) {
    const auto* ft = qobject_cast<const QTableWidget*>(f);
    if (ft->columnCount() == t->columnCount())
      for (int c = 0; c < t->columnCount(); ++c)
        if (ft->horizontalHeaderItem(c) && t->horizontalHeaderItem(c))
          t->horizontalHeaderItem(c)->setText(ft->horizontalHeaderItem(c)->text());
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(k)) {
    // Help texts stand in read-only or disabled memos; what the user types stays.
    const auto* fm = qobject_cast<const QPlainTextEdit*>(f);
    if (m->isReadOnly() || !m->isEnabled())
      TakeText(fm->toPlainText(), m->toPlainText(), [m](const QString& s) { m->setPlainText(s); });
  }
}

class TLanguageFollower : public QObject {
 public:
  TLanguageFollower(QWidget& form, std::function<void()> again) : QObject(&form), form_(form), again_(std::move(again)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == &form_ && e->type() == QEvent::LanguageChange) again_();
    return false;
  }

 private:
  QWidget& form_;
  std::function<void()> again_;
};

}  // namespace

namespace {

QString Key(const QWidget* w) { return QString::fromLatin1(w->metaObject()->className()) + '/' + w->objectName(); }

// Children are matched level by level by class, name and place among their like, so that a
// widget the kept form made later (an editor, a row) shifts nothing.
void TakeTree(QWidget* kept, const QWidget* fresh) {
  TakeWidgetTexts(kept, fresh);
  std::map<QString, std::vector<QWidget*>> mine;
  for (QWidget* k : kept->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) mine[Key(k)].push_back(k);
  std::map<QString, std::size_t> used;
  for (const QWidget* f : fresh->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QString key = Key(f);
    const std::size_t i = used[key]++;
    auto it = mine.find(key);
    if (it != mine.end() && i < it->second.size()) TakeTree(it->second[i], f);
  }
}

}  // namespace

void TakeTexts(QWidget& kept, const QWidget& fresh) {
  TakeText(fresh.windowTitle(), kept.windowTitle(), [&kept](const QString& s) { kept.setWindowTitle(s); });
  TakeTree(&kept, &fresh);
}

void OnLanguageChange(QWidget& form, std::function<void()> again) {
  form.installEventFilter(new TLanguageFollower(form, std::move(again)));
}

void FollowLanguage(QWidget& form, std::function<std::unique_ptr<QWidget>()> make) {
  OnLanguageChange(form, [&form, make = std::move(make)] {
    if (const std::unique_ptr<QWidget> fresh = make()) TakeTexts(form, *fresh);
  });
}
