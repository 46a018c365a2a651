#include "app/dialogs/FollowLanguage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>
#include <cstring>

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

void TakeTexts(QWidget& kept, const QWidget& fresh) {
  TakeText(fresh.windowTitle(), kept.windowTitle(), [&kept](const QString& s) { kept.setWindowTitle(s); });
  TakeWidgetTexts(&kept, &fresh);
  const QList<QWidget*> k = kept.findChildren<QWidget*>();
  const QList<const QWidget*> f = fresh.findChildren<const QWidget*>();
  for (qsizetype i = 0; i < std::min(k.size(), f.size()); ++i) {
    if (std::strcmp(k[i]->metaObject()->className(), f[i]->metaObject()->className()) != 0 ||
        k[i]->objectName() != f[i]->objectName())
      break;
    TakeWidgetTexts(k[i], f[i]);
  }
}

void OnLanguageChange(QWidget& form, std::function<void()> again) {
  form.installEventFilter(new TLanguageFollower(form, std::move(again)));
}

void FollowLanguage(QWidget& form, std::function<std::unique_ptr<QWidget>()> make) {
  OnLanguageChange(form, [&form, make = std::move(make)] {
    if (const std::unique_ptr<QWidget> fresh = make()) TakeTexts(form, *fresh);
  });
}
