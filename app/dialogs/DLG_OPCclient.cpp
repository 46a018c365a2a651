/*
 * Lets the user pick a host, an OPC server, an update rate and the items to read, working on a
 * TOpcClientForm lent to Edit for the length of the modal run. A command first copies the controls
 * into the form with TakeControls, then lets the form do the work, then shows the outcome with
 * Fill. Outside Edit, form_ is null and the commands do nothing. OK takes the controls over one
 * last time; Cancel skips that, but does not undo what earlier commands changed in the form.
 */
#include "app/dialogs/DLG_OPCclient.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWhatsThis>

#include "core/Props.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"

TOPCclientDlg::TOPCclientDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("OPCclientDlg");
  setWindowTitle("OPC Data Access 2.0 Client");
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);
  resize(640, 480);

  GroupBox1 = new QGroupBox(this);
  HostEdit = new QLineEdit(GroupBox1);
  KeepLettersOf(HostEdit, std::string());
  HostEdit->setPlaceholderText("<Computer name or IP address>");
  BrowseBtn = new QPushButton(GroupBox1);
  auto* h1 = new QHBoxLayout(GroupBox1);
  h1->addWidget(HostEdit, 1);
  h1->addWidget(BrowseBtn);

  GroupBox2 = new QGroupBox(this);
  cbServers = new QComboBox(GroupBox2);
  // The box is editable, so a server missing from the list can be typed; that text travels as
  // ServerText, apart from the list index.
  cbServers->setEditable(true);
  (new QHBoxLayout(GroupBox2))->addWidget(cbServers);

  GroupBox3 = new QGroupBox(this);
  RateSpin = new QSpinBox(GroupBox3);
  // The box limits the rate to this range: a form rate of 5 shows as 10, and the next TakeControls
  // writes 10 back.
  RateSpin->setRange(10, 100000);
  RateSpin->setSingleStep(50);
  RateSpin->setValue(500);
  auto* h3 = new QHBoxLayout(GroupBox3);
  h3->addWidget(RateSpin);
  h3->addWidget(new QLabel("ms", GroupBox3));
  h3->addStretch();

  GroupBox4 = new QGroupBox(this);
  AvailableList = new QListWidget(GroupBox4);
  (new QVBoxLayout(GroupBox4))->addWidget(AvailableList);

  GroupBox5 = new QGroupBox(this);
  SelectedList = new QListWidget(GroupBox5);
  AddBtn = new QPushButton(GroupBox5);
  DelBtn = new QPushButton(GroupBox5);
  ClearBtn = new QPushButton(GroupBox5);
  UpBtn = new QPushButton(GroupBox5);
  DownBtn = new QPushButton(GroupBox5);
  auto* v5 = new QVBoxLayout;
  for (QPushButton* b : {AddBtn, DelBtn, ClearBtn, UpBtn, DownBtn}) v5->addWidget(b);
  v5->addStretch();
  auto* h5 = new QHBoxLayout(GroupBox5);
  h5->addWidget(SelectedList, 1);
  h5->addLayout(v5);

  OkBtn = new QPushButton("OK", this);
  CancelBtn = new QPushButton(this);
  OkBtn->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(GroupBox1, 0, 0, 1, 2);
  grid->addWidget(GroupBox2, 1, 0);
  grid->addWidget(GroupBox3, 1, 1);
  grid->addWidget(GroupBox4, 2, 0);
  grid->addWidget(GroupBox5, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  grid->addLayout(buttons, 3, 0, 1, 2);
  grid->setRowStretch(2, 1);

  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(BrowseBtn, &QPushButton::clicked, this, [this] {
    // Any dialog that returns a computer name.
    bool ok = false;
    // The button's text serves as the title, without the & that marks its shortcut key.
    const QString host = QInputDialog::getText(this, BrowseBtn->text().remove('&'), GroupBox1->title(),
                                               QLineEdit::Normal, HostEdit->text(), &ok);
    if (!ok || !form_) return;
    // The other controls are saved first, because Fill at the end rewrites them all from the form
    // and would lose unsaved input.
    TakeControls();
    const auto kept = KeptOrRefused(host.trimmed(), LossyFromQ(windowTitle()));
    if (!kept) return;
    form_->BrowseFor(*kept);
    Fill();
  });
  // activated comes only from a choice by the user, not from the list being rebuilt in Fill.
  connect(cbServers, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (!form_ || filling_) return;
    TakeControls();
    form_->PickServer(index);
    Fill();
  });
  connect(AddBtn, &QPushButton::clicked, this, [this] { Do(&TOpcClientForm::Add); });
  // Calls Add directly, so unlike a press of the button it does not depend on the button being
  // enabled.
  connect(AvailableList, &QListWidget::itemDoubleClicked, this, [this] { Do(&TOpcClientForm::Add); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { Do(&TOpcClientForm::Delete); });
  connect(ClearBtn, &QPushButton::clicked, this, [this] { Do(&TOpcClientForm::ClearSelected); });
  connect(UpBtn, &QPushButton::clicked, this, [this] { Do(&TOpcClientForm::Up); });
  connect(DownBtn, &QPushButton::clicked, this, [this] { Do(&TOpcClientForm::Down); });
  connect(AvailableList, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(SelectedList, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  Localize();
}

void TOPCclientDlg::Localize() {
  // The accented letters are single-byte codes, converted by ToQ. A hex escape runs on as long as
  // hex digits follow, so a letter from a to f right after one needs the string split in two.
  GroupBox1->setTitle(ToQ(ByLanguage("Verbinden mit Host (Name oder IP, leer f\xFCr lokalen PC)",
                                     "Connect to host (Name or IP, empty for local host)",
                                     "Connexion h\xF4te (Nom ou IP, vide pour h\xF4te local)")));
  GroupBox2->setTitle(ToQ(ByLanguage("Verbinden OPC DA2 Server-Anwendung", "Connect to OPC DA2 server (installed on host)",
                                     "Connexion serveur OPC DA2 (install\xE9 sur h\xF4te)")));
  GroupBox3->setTitle(ToQ(ByLanguage("Update rate", "Update rate", "Freq. MAJ")));
  GroupBox4->setTitle(ToQ(ByLanguage("Verf\xFC" "gbare Werte vom Server", "Items available at OPC server",
                                     "Dispositifs disponibles sur serveur OPC")));
  GroupBox5->setTitle(ToQ(ByLanguage("Ausgew\xE4hlte Werte f\xFCr Kelvanto", "Items selected for Kelvanto",
                                     "Dispositifs s\xE9lectionn\xE9s pour Kelvanto")));
  AddBtn->setText(ToQ(ByLanguage("&Hinzuf\xFC" "gen", "&Add", "&" + Translate("Hinzuf\xFC" "gen"))));
  DelBtn->setText(ToQ(ByLanguage("&Entfernen", "&Delete", "&" + Translate("L\xF6schen"))));
  ClearBtn->setText(ToQ(ByLanguage("Liste &l\xF6schen", "&Clear", "&" + Translate("L\xF6schen") + " liste")));
  BrowseBtn->setText(ToQ(ByLanguage("&Computer suchen...", "&Browse", "&Chercher ordinateur...")));
  UpBtn->setText(ToQ(ByLanguage("A&uf", "&Up", "&Haut")));
  DownBtn->setText(ToQ(ByLanguage("&Ab", "D&own", "&Bas")));
  CancelBtn->setText(ToQ(ByLanguage("Abb&rechen", "&Cancel", "&Annuler")));
}

// Runs one command of the form. The controls must be read first, as the command works on the
// form's fields, including the two list rows.
void TOPCclientDlg::Do(void (TOpcClientForm::*op)()) {
  if (!form_) return;
  TakeControls();
  (form_->*op)();
  Fill();
}

void TOPCclientDlg::TakeControls() {
  if (!form_) return;
  form_->Host = KeptTextOf(HostEdit);
  // Trims blanks and tabs at both ends: "  pc1 " loses 2 characters in front, then everything from
  // position 3. For a text of blanks only, the search finds nothing and the erase empties the
  // string.
  form_->Host.erase(0, form_->Host.find_first_not_of(" \t"));
  form_->Host.erase(form_->Host.find_last_not_of(" \t") + 1);
  // A server text that is refused leaves the previous ServerText in place.
  if (auto server = KeptQ(cbServers->currentText())) form_->ServerText = *server;
  form_->UpdateRate = RateSpin->value();
  form_->AvailableIndex = AvailableList->currentRow();
  form_->SelectedIndex = SelectedList->currentRow();
}

void TOPCclientDlg::Fill() {
  if (!form_) return;
  // Clearing and refilling the lists changes their current rows and so calls UpdateButtons. The
  // flag stops it from writing these passing rows over the indexes still to be shown.
  filling_ = true;
  HostEdit->setText(ToQ(form_->Host));
  cbServers->clear();
  for (const auto& s : form_->Servers) cbServers->addItem(ToQ(s));
  cbServers->setCurrentIndex(form_->ServerIndex);
  // Set after the index, because choosing an entry replaces the edit text and would wipe out a
  // typed name.
  cbServers->setEditText(ToQ(form_->ServerText));
  RateSpin->setValue(form_->UpdateRate);
  AvailableList->clear();
  for (const auto& s : form_->Available) AvailableList->addItem(ToQ(s));
  AvailableList->setCurrentRow(form_->AvailableIndex);
  SelectedList->clear();
  for (const auto& s : form_->Selected) SelectedList->addItem(ToQ(s));
  SelectedList->setCurrentRow(form_->SelectedIndex);
  filling_ = false;
  UpdateButtons();
}

void TOPCclientDlg::UpdateButtons() {
  if (!form_) return;
  // Outside a fill, the rows on screen are copied to the form first, so its answer about the
  // buttons fits the current selection.
  if (!filling_) {
    form_->AvailableIndex = AvailableList->currentRow();
    form_->SelectedIndex = SelectedList->currentRow();
  }
  const auto b = form_->UpdateButtons();
  AddBtn->setEnabled(b.Add);
  DelBtn->setEnabled(b.Delete);
  ClearBtn->setEnabled(b.Clear);
  UpBtn->setEnabled(b.Up);
  DownBtn->setEnabled(b.Down);
}

int TOPCclientDlg::Edit(TOpcClientForm& form, const std::string& caption, int helpContext) {
  form_ = &form;
  help_ = helpContext;
  Localize();
  setWindowTitle("OPC Data Access 2.0 Client");
  (void)caption;
  filling_ = true;
  HostEdit->setText(ToQ(form.Host));
  filling_ = false;
  // Show runs before the first Fill, so the controls display the state it leaves in the form.
  form.Show();
  Fill();
  const int result = exec() == QDialog::Accepted ? mrOK : mrCancel;
  // Picks up text, rate and selection changed since the last command. It must run before form_ is
  // cleared, or it would return without copying.
  if (result == mrOK) TakeControls();
  form_ = nullptr;
  return result;
}

bool TOPCclientDlg::event(QEvent* e) {
  // The title bar's question mark opens the topic given to Edit instead of starting the pointer
  // mode.
  if (e->type() == QEvent::EnterWhatsThisMode) {
    QWhatsThis::leaveWhatsThisMode();
    ShowHelpTopic(help_);
    return true;
  }
  return QDialog::event(e);
}

void InstallOpcClientDialog(TOPCclientDlg* dlg) { SetOpcClientDialog(dlg); }
