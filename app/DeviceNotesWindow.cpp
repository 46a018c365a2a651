#include "app/DeviceNotesWindow.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Translator.h"
#include "platform/qt/QtStrings.h"

TDeviceNotesWindow::TDeviceNotesWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(ToQ(Translate("Hardware")));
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
  QString t = ToQ(text);
  t.replace("\r\n", "\n").replace('\r', '\n');  // the device texts break lines the old way
  text_->setPlainText(t);
  // The language may have changed since the window was made.
  setWindowTitle(ToQ(Translate("Hardware")));
  if (!isVisible()) show();
  raise();
}

QString TDeviceNotesWindow::Text() const { return text_->toPlainText(); }
