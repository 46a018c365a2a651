#include "app/DeviceNotesWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Translator.h"
#include "platform/qt/QtStrings.h"
#include "platform/ShownNames.h"

namespace {
// What the window holds: the notes of a run, about devices and about what the run was not
// allowed to do (a compiled program's start that keeps components idle), not the hardware setup.
QString Title() { return ToQ(ByLanguage("Hinweise zum Lauf", "Run notes", "Remarques sur l'ex\xE9" "cution")); }
}  // namespace

TDeviceNotesWindow::TDeviceNotesWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Title());
  setModal(false);
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  layout->addWidget(text_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
  layout->addWidget(buttons);
  resize(520, 300);
}

void TDeviceNotesWindow::ShowText(const std::string& text) {
  // What the user reads names a folder as he named it, not by its alias.
  QString t = ShownQ(files::Readable(text));
  t.replace("\r\n", "\n").replace('\r', '\n');  // the device texts break lines the old way
  text_->setPlainText(t);
  // The language may have changed since the window was made.
  setWindowTitle(Title());
  if (!isVisible()) show();
  raise();
}

QString TDeviceNotesWindow::Text() const { return text_->toPlainText(); }

void TDeviceNotesWindow::Outdated() {
  // A run without notes shows none: what a previous run or project said would read as this one's.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* notes = dynamic_cast<TDeviceNotesWindow*>(w)) {
      notes->text_->clear();
      notes->hide();
    }
}
