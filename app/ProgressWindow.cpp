#include "app/ProgressWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "core/Translator.h"
#include "platform/qt/QtStrings.h"
#include "platform/ShownNames.h"

TProgressWindowForm::TProgressWindowForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(this)) {
  setObjectName("ProgressWindow");
  bar_->setObjectName("Progress");
  bar_->setRange(0, 100);
  bar_->setTextVisible(false);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(bar_);
  cancel_->setObjectName("Cancel");
  cancel_->hide();
  lay->addWidget(cancel_, 0, Qt::AlignHCenter);
  QObject::connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
  setFixedSize(444, 8);
}

void TProgressWindowForm::SetCancelable(bool on) {
  cancelled_ = false;
  cancel_->setText(ToQ(ByLanguage("Abbrechen", "Cancel", "Annuler")));
  cancel_->setVisible(on);
  setFixedSize(444, on ? 8 + cancel_->sizeHint().height() + 8 : 8);
}

void TProgressWindowForm::SetCaption(const std::string& caption) {
  setWindowTitle(ShownQ(files::Readable(caption)));
}

void TProgressWindowForm::SetPosition(int percent) { bar_->setValue(percent); }

void TProgressWindowForm::Show() {
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect g = s->availableGeometry();
    move(g.center() - QPoint(width() / 2, height() / 2));
  }
  show();
  repaint();
}

void TProgressWindowForm::Close() { hide(); }
