/*
 * Shows which library a user library component uses, lists its entries and lets the user pick
 * another one or start its configuration routine. The dialog works directly on the caller's
 * request: a chosen file is written into it at once, and OK and Cancel differ only in the code
 * they return. A finished import and a configuration run both end in Refresh, which opens the
 * library anew and rebuilds the display from it.
 */
#include "panel/dialogs/DLG_DLL.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Publics.h"
#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/UiServices.h"
#include "platform/qt/QtStrings.h"

TDLLDlg::TDLLDlg(TDLLDialogRequest& request, QWidget* parent) : QDialog(parent), request_(request) {
  setWindowTitle(ToQ(ByLanguage({"DLL-Import", "DLL import", "Import DLL"})));
  setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
  setFixedSize(369, 246);
  FileBox = new QGroupBox(ToQ(Translate("DLL-Datei")), this);
  FileBox->setGeometry(8, 4, 353, 50);
  PathLabel = new QLabel(FileBox);
  PathLabel->setGeometry(10, 20, 335, 22);
  ImportBtn = new QPushButton(ToQ(Translate("&DLL importieren...")), this);
  ImportBtn->setGeometry(8, 60, 140, 25);
  ConfigureBtn = new QPushButton(ToQ(Translate("&Einstellungen...")), this);
  ConfigureBtn->setGeometry(156, 60, 140, 25);
  ListBox = new QGroupBox(ToQ(Translate("Importierte Funktionen")), this);
  ListBox->setGeometry(8, 90, 353, 116);
  List = new QListWidget(ListBox);
  List->setGeometry(10, 18, 333, 90);
  List->setSelectionMode(QAbstractItemView::NoSelection);
  OkBtn = new QPushButton(ToQ(Translate("&OK")), this);
  OkBtn->setGeometry(200, 214, 75, 25);
  CancelBtn = new QPushButton(ToQ(Translate("&Abbrechen")), this);
  CancelBtn->setGeometry(286, 214, 75, 25);
  // The caller gets 1 for OK and 2 for Cancel. Esc goes through QDialog's own reject and gives 0,
  // so only 1 means OK.
  connect(OkBtn, &QPushButton::clicked, this, [this] { done(1); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
  connect(ImportBtn, &QPushButton::clicked, this, [this] { ImportClick(); });
  connect(ConfigureBtn, &QPushButton::clicked, this, [this] { ConfigureClick(); });
  // Comes last because it writes to the label, the list and the button created above.
  Refresh();
}

TDLLDlg::~TDLLDlg() = default;

bool TDLLDlg::event(QEvent* e) {
  if (e->type() == QEvent::EnterWhatsThisMode) {
    ShowHelpTopic(18515);
    return true;
  }
  return QDialog::event(e);
}

void TDLLDlg::Refresh() {
  // Emptied first, so that an empty or forbidden path leaves no earlier library behind for
  // ConfigureClick to call.
  lib_.reset();
  // The form lists what it finds by loading the library; a project's library it may not load
  // yet stays unloaded (the component asks the user when it loads it).
  if (!request_.Path.empty() && userlib::IsAllowed(request_.Path, request_.Component))
    lib_ = userlib::Open(request_.Path, false, nullptr, request_.Component);
  PathLabel->setText(request_.Path.empty() ? ToQ(Translate("Keine DLL-Datei geladen.")) : ShownQ(request_.Path));
  List->clear();
  std::vector<std::string> lines;
  if (lib_) lines = userlib::EntryList(*lib_);
  // A library without entries reads the same as no library: one line of text instead of an empty
  // list.
  if (lines.empty()) lines.push_back(Translate("Keine Funktionen importiert."));
  for (const std::string& l : lines) List->addItem(ToQ(l));
  ConfigureBtn->setEnabled(lib_ && (lib_->Configure || lib_->CConfigure));
}

void TDLLDlg::ImportClick() {
  ui::FileDialogSetup setup;
  setup.Filter = "Dynamic Link Libraries (*.so)|*.so";
  setup.DefaultExt = "so";
  setup.PathMustExist = true;
  setup.InitialDir = files::FolderPart(request_.Path);
  auto chosen = ui::Ui().OpenFileDialog(setup);
  if (!chosen) return;
  // The project keeps the library's name as every chosen file: one its field cannot hold is
  // refused now, one below the project's folder kept as "./rest".
  const auto stored = StorableChoice(*chosen, LossyFromQ(windowTitle()));
  if (!stored) return;
  request_.Path = *chosen;
  request_.Stored = *stored;
  // The user picked this library himself: that is his permission.
  userlib::RememberAllowed(request_.Path, request_.Component);
  // Must follow the recorded permission, since Refresh asks IsAllowed before it opens the file.
  Refresh();
}

void TDLLDlg::ConfigureClick() {
  if (!lib_ || !request_.Component) return;
  // Each routine gets its own buffer of the component, User or DUser; a library that has both runs
  // them one after the other.
  if (lib_->Configure) lib_->Configure(request_.Component->User.data());
  if (lib_->CConfigure) lib_->CConfigure(request_.Component->DUser.data());
  Refresh();
}

void InstallDLLDialog() {
  // The dialog holds the request by reference, so the request must outlive it.
  SetDLLDialog([](TDLLDialogRequest& request) {
    TDLLDlg dlg(request);
    return dlg.exec();
  });
}
