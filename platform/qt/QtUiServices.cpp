#include "platform/qt/QtUiServices.h"
#include "platform/Files.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/NumberLanguage.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"
#include "platform/ShownNames.h"

namespace {

// The system's message texts break lines with "\r". Whatever a box names (a file, a program, a
// component's label) is shown by the one rule for shown names, here where every box passes.
QString BoxText(const std::string& ansi) {
  QString s = ShownQ(files::Readable(ansi));
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

// A text longer than a box can show (a long list of what a project will do) is shown in a
// scrolled field: nothing of it may be cut off the screen.
constexpr int kBoxLines = 24;
constexpr int kBoxChars = 3000;

ui::Answer ScrolledBox(QWidget* parent, const QString& caption, const QString& text, ui::Buttons buttons, ui::Icon icon,
                       int enter) {
  QDialog dlg(parent);
  dlg.setWindowTitle(caption);
  auto* v = new QVBoxLayout(&dlg);
  auto* field = new QPlainTextEdit(&dlg);
  field->setReadOnly(true);
  field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  field->setPlainText(text);
  field->setMinimumSize(640, 360);
  if (icon != ui::Icon::None) {
    const QStyle::StandardPixmap sp = icon == ui::Icon::Error     ? QStyle::SP_MessageBoxCritical
                                      : icon == ui::Icon::Warning ? QStyle::SP_MessageBoxWarning
                                      : icon == ui::Icon::Question ? QStyle::SP_MessageBoxQuestion
                                                                   : QStyle::SP_MessageBoxInformation;
    auto* pic = new QLabel(&dlg);
    pic->setPixmap(dlg.style()->standardIcon(sp).pixmap(32, 32));
    v->addWidget(pic);
  }
  v->addWidget(field);
  QDialogButtonBox::StandardButtons set = QDialogButtonBox::Ok;
  switch (buttons) {
    case ui::Buttons::OK: set = QDialogButtonBox::Ok; break;
    case ui::Buttons::OKCancel: set = QDialogButtonBox::Ok | QDialogButtonBox::Cancel; break;
    case ui::Buttons::YesNo: set = QDialogButtonBox::Yes | QDialogButtonBox::No; break;
    case ui::Buttons::YesNoCancel: set = QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel; break;
  }
  auto* row = new QDialogButtonBox(set, &dlg);
  v->addWidget(row);
  const QDialogButtonBox::StandardButton enterButton = enter == ui::idYes  ? QDialogButtonBox::Yes
                                                       : enter == ui::idNo ? QDialogButtonBox::No
                                                       : enter == ui::idCancel ? QDialogButtonBox::Cancel
                                                       : enter == ui::idOK     ? QDialogButtonBox::Ok
                                                                               : QDialogButtonBox::NoButton;
  if (QPushButton* b = row->button(enterButton)) {
    b->setAutoDefault(true);
    b->setDefault(true);
    b->setFocus();
  }
  ui::Answer answer = ui::DefaultAnswer(buttons);
  QObject::connect(row, &QDialogButtonBox::clicked, &dlg, [&](QAbstractButton* b) {
    switch (row->standardButton(b)) {
      case QDialogButtonBox::Ok: answer = ui::idOK; break;
      case QDialogButtonBox::Yes: answer = ui::idYes; break;
      case QDialogButtonBox::No: answer = ui::idNo; break;
      default: answer = ui::idCancel; break;
    }
    dlg.accept();
  });
  dlg.exec();
  return answer;
}

}  // namespace

ui::Answer QtUiServices::MessageBox(const std::string& caption, const std::string& text, ui::Buttons buttons,
                                    ui::Icon icon) {
  return ShowBox(caption, text, buttons, icon, 0);
}

ui::Answer QtUiServices::MessageBoxEnter(const std::string& caption, const std::string& text, ui::Buttons buttons,
                                         ui::Icon icon, ui::Answer enter) {
  return ShowBox(caption, text, buttons, icon, enter);
}

ui::Answer QtUiServices::ShowBox(const std::string& caption, const std::string& text, ui::Buttons buttons,
                                 ui::Icon icon, int enter) {
  const QString body = BoxText(text);
  if (body.count('\n') > kBoxLines || body.size() > kBoxChars) {
    bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const ui::Answer a = ScrolledBox(parent_, ShownQ(files::Readable(caption)), body, buttons, icon, enter);
    if (busy) QApplication::restoreOverrideCursor();
    return a;
  }
  QMessageBox box(parent_);
  box.setWindowTitle(ShownQ(files::Readable(caption)));
  box.setText(BoxText(text));
  // What a message names (a file, an address) can be copied out of it.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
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
  switch (enter) {
    case ui::idOK: box.setDefaultButton(QMessageBox::Ok); break;
    case ui::idYes: box.setDefaultButton(QMessageBox::Yes); break;
    case ui::idNo: box.setDefaultButton(QMessageBox::No); break;
    case ui::idCancel: box.setDefaultButton(QMessageBox::Cancel); break;
    default: break;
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
  // Qt wants patterns apart by blanks; the filters write them apart by ";".
  auto spaced = [](QString p) { return p.replace(';', ' ').simplified(); };
  // A caption may name its patterns itself at its end ("Settings (*.EST)", "Help files
  // (*.HLP;*.CHM)", "THERMACONFIG [*.THERMA]"), as Windows shows them; Qt filters by the last
  // bracketed part of the caption, so that part is made the filter's patterns once, not added twice.
  static const QRegularExpression named(QStringLiteral("\\s*[(\\[]([^()\\[\\]]*\\*[^()\\[\\]]*)[)\\]]\\s*$"));
  QStringList parts = ToQ(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = spaced(parts[i + 1]);
    QString caption = parts[i].trimmed();
    QString shown = patterns;
    if (const QRegularExpressionMatch m = named.match(caption); m.hasMatch()) {
      // The caption's own spelling stays where it names the same patterns ("(*.txt)" for "*.TXT").
      if (spaced(m.captured(1)).compare(patterns, Qt::CaseInsensitive) == 0) shown = spaced(m.captured(1));
      caption.truncate(m.capturedStart());
    }
    // A caption that is its patterns ("*.*") is shown once.
    out << (caption.isEmpty() || spaced(caption) == patterns ? shown : caption + " (" + shown + ")");
  }
  return out;
}

namespace {

// A save dialog that refuses what the setup refuses while it is open: the refusal comes before
// Qt's own question whether an existing file is to be replaced, so nobody answers Yes to a
// replacement that is then not made.
class RefusingFileDialog : public QFileDialog {
 public:
  RefusingFileDialog(QWidget* parent, const ui::FileDialogSetup& setup)
      : QFileDialog(parent, ToQ(setup.Title)), setup_(setup) {}

  void accept() override {
    if (setup_.Refuse && acceptMode() == AcceptSave) {
      const QStringList chosen = selectedFiles();
      if (!chosen.isEmpty() && !QFileInfo(chosen.first()).isDir()) {
        const std::string text = setup_.Refuse(ui::WithDefaultExt(FromPathQ(chosen.first()), setup_.DefaultExt));
        if (!text.empty()) {
          QMessageBox::information(this, windowTitle(), BoxText(text));
          return;
        }
      }
    }
    QFileDialog::accept();
  }

 private:
  const ui::FileDialogSetup& setup_;
};

}  // namespace

std::optional<std::string> QtUiServices::RunFileDialog(const ui::FileDialogSetup& setup, bool save) {
  RefusingFileDialog dlg(parent_, setup);
  // The desktop's own dialog would ask about replacing a file before the refusal could come.
  if (save && setup.Refuse) dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setOption(QFileDialog::DontConfirmOverwrite, !setup.OverwritePrompt);
  QStringList filters = FilterList(setup.Filter);
  dlg.setNameFilters(filters);
  if (setup.FilterIndex >= 1 && setup.FilterIndex <= filters.size()) dlg.selectNameFilter(filters[setup.FilterIndex - 1]);
  if (!setup.DefaultExt.empty()) dlg.setDefaultSuffix(ToQ(setup.DefaultExt));
  if (!setup.InitialDir.empty()) dlg.setDirectory(PathQ(setup.InitialDir));
  // A pattern as file name only selects the filter; the box starts empty.
  if (!setup.FileName.empty() && setup.FileName.find('*') == std::string::npos) dlg.selectFile(PathQ(setup.FileName));
  // Qt sizes the detail columns for short sizes and dates ("128.88 GB", "10/29/81 02:02PM"):
  // this locale's "630 bytes" and "16 Dec 2026 07:28:47" came cut. Size, type and date take what
  // their texts need, the name the room that is left.
  if (auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < header->count(); ++c) header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  }
  bool busy = QApplication::overrideCursor() != nullptr;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  int r = dlg.exec();
  if (busy) QApplication::restoreOverrideCursor();
  if (r != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  // A path, not a text: a folder named in letters the code page lacks is kept whole.
  return FromPathQ(dlg.selectedFiles().first());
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
  // A password with a letter the code page lacks would be sent as another one: refused here,
  // and asked again.
  for (;;) {
    bool ok = false;
    QString text = QInputDialog::getText(parent_, ToQ(caption), ToQ(prompt), QLineEdit::Password, QString(), &ok);
    if (!ok) return std::nullopt;
    if (auto kept = KeptQ(text)) return kept;
    const int l = NumberLanguage() < 0 ? 0 : NumberLanguage();
    QMessageBox::warning(parent_, ToQ(caption),
                         Pick3(l, "Das Passwort enth\xC3\xA4lt Buchstaben, die das Programm nicht senden kann. Bitte erneut eingeben.",
                               "The password holds letters the program cannot send. Please type it again.",
                               "Le mot de passe contient des lettres que le programme ne peut pas envoyer. Veuillez le saisir \xC3\xA0 nouveau."));
  }
}

void ShowWindowAgain(QWidget& w) {
  if (w.isMinimized()) w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
  w.show();
  w.raise();
  w.activateWindow();
}
