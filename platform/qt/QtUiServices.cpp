#include "platform/qt/QtUiServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "platform/qt/QtStrings.h"

namespace {

// The system's message texts break lines with "\r".
QString BoxText(const std::string& ansi) {
  QString s = ToQ(ansi);
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

}  // namespace

ui::Answer QtUiServices::MessageBox(const std::string& caption, const std::string& text, ui::Buttons buttons,
                                    ui::Icon icon) {
  QMessageBox box(parent_);
  box.setWindowTitle(ToQ(caption));
  box.setText(BoxText(text));
  switch (icon) {
    case ui::Icon::Information: box.setIcon(QMessageBox::Information); break;
    case ui::Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case ui::Icon::Error: box.setIcon(QMessageBox::Critical); break;
    case ui::Icon::Question: box.setIcon(QMessageBox::Question); break;
    case ui::Icon::None: box.setIcon(QMessageBox::NoIcon); break;
  }
  switch (buttons) {
    case ui::Buttons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case ui::Buttons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case ui::Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case ui::Buttons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  // A waiting hourglass must not hide the question.
  bool busy = QApplication::overrideCursor() != nullptr;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  int r = box.exec();
  if (busy) QApplication::restoreOverrideCursor();
  switch (r) {
    case QMessageBox::Ok: return ui::idOK;
    case QMessageBox::Yes: return ui::idYes;
    case QMessageBox::No: return ui::idNo;
    default: return buttons == ui::Buttons::OK ? ui::idOK : buttons == ui::Buttons::YesNo ? ui::idNo : ui::idCancel;
  }
}

QStringList QtUiServices::FilterList(const std::string& filter) {
  QStringList parts = ToQ(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    out << parts[i] + " (" + patterns + ")";
  }
  return out;
}

std::optional<std::string> QtUiServices::RunFileDialog(const ui::FileDialogSetup& setup, bool save) {
  QFileDialog dlg(parent_, ToQ(setup.Title));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setOption(QFileDialog::DontConfirmOverwrite, !setup.OverwritePrompt);
  QStringList filters = FilterList(setup.Filter);
  dlg.setNameFilters(filters);
  if (setup.FilterIndex >= 1 && setup.FilterIndex <= filters.size()) dlg.selectNameFilter(filters[setup.FilterIndex - 1]);
  if (!setup.DefaultExt.empty()) dlg.setDefaultSuffix(ToQ(setup.DefaultExt));
  if (!setup.InitialDir.empty()) dlg.setDirectory(ToQ(setup.InitialDir));
  // A pattern as file name only selects the filter; the box starts empty.
  if (!setup.FileName.empty() && setup.FileName.find('*') == std::string::npos) dlg.selectFile(ToQ(setup.FileName));
  bool busy = QApplication::overrideCursor() != nullptr;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  int r = dlg.exec();
  if (busy) QApplication::restoreOverrideCursor();
  if (r != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return FromQ(dlg.selectedFiles().first());
}

std::optional<std::string> QtUiServices::OpenFileDialog(const ui::FileDialogSetup& setup) {
  return RunFileDialog(setup, false);
}

std::optional<std::string> QtUiServices::SaveFileDialog(const ui::FileDialogSetup& setup) {
  auto p = RunFileDialog(setup, true);
  if (p) *p = ui::WithDefaultExt(*p, setup.DefaultExt);
  return p;
}

void QtUiServices::SetBusyCursor(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (QApplication::overrideCursor())
    QApplication::restoreOverrideCursor();
}

std::optional<std::string> QtUiServices::PasswordQuery(const std::string& caption, const std::string& prompt) {
  bool ok = false;
  QString text = QInputDialog::getText(parent_, ToQ(caption), ToQ(prompt), QLineEdit::Password, QString(), &ok);
  if (!ok) return std::nullopt;
  return FromQ(text);
}
