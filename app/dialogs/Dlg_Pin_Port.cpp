/*
 * Shows a device's pins from a pin editor model and passes clicks and typed descriptions back to
 * it. The view only borrows the model: Bind stores the pointer and hangs Refresh on the model's
 * OnRefresh, and Unbind undoes both. Refresh copies the model into the widgets while filling_ is
 * set, so that the widgets' own signals are not taken for user input. The dialog binds the view
 * for the length of one modal run, and the install function hands that run out as a callback.
 */
#include "app/dialogs/Dlg_Pin_Port.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/dialogs/Dlg_Default.h"
#include "core/Translator.h"
#include "hardware/Io_ports.h"
#include "hardware/Pin_edit.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"

TPinEditView::TPinEditView(QWidget* parent) : QWidget(parent) {
  setObjectName("PinEdit");
  resize(210, 274);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(5);
  PortList = new QListWidget(this);
  PortList->setObjectName("PortList");
  PortList->setFixedHeight(65);
  Grid = new QTableWidget(this);
  KeepLettersOf(Grid, 1, std::string());
  Grid->setObjectName("PinGrid");
  Grid->setColumnCount(2);
  Grid->verticalHeader()->hide();
  Grid->verticalHeader()->setDefaultSectionSize(16);
  Grid->setColumnWidth(0, 60);
  Grid->setColumnWidth(1, 150);
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  InfoBox = new QGroupBox(this);
  InfoBox->setObjectName("InfoBox");
  InfoBox->setFixedHeight(84);
  auto* ib = new QVBoxLayout(InfoBox);
  ib->setContentsMargins(6, 4, 6, 4);
  ib->setSpacing(4);
  ChangeBtn = new QPushButton(InfoBox);
  ChangeBtn->setObjectName("ChangeBtn");
  ChangeBtn->setFixedSize(120, 25);
  RangeLabel = new QLabel(InfoBox);
  RangeLabel->setObjectName("RangeLabel");
  RangeLabel->setAlignment(Qt::AlignCenter);
  RangeLabel->setStyleSheet("color: #808080");
  ib->addWidget(ChangeBtn, 0, Qt::AlignHCenter);
  ib->addWidget(RangeLabel);
  v->addWidget(PortList);
  v->addWidget(Grid, 1);
  v->addWidget(InfoBox);
  Localize();

  connect(PortList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The row is read before the model is called: should the model answer with a refresh, the list
    // is cleared and item deleted, so nothing may use item afterwards.
    if (model_ && !filling_) model_->PortSelected(PortList->row(item));
  });
  connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    // Refresh moves the current cell too, hence the flag; row is -1 when the grid has no current
    // cell.
    if (model_ && !filling_ && row >= 0) model_->PinSelected(row);
  });
  connect(Grid, &QTableWidget::cellChanged, this, [this](int row, int column) {
    // Column 0 is the fixed name, so only column 1 is written back. The size test stops a row the
    // model no longer has from indexing past its end.
    if (!model_ || filling_ || column != 1 || row < 0 || row >= static_cast<int>(model_->Grid.size())) return;
    // A letter the code page lacks is taken back by the grid's guard before this sees it.
    if (auto kept = KeptQ(Grid->item(row, 1)->text())) model_->Grid[static_cast<std::size_t>(row)].Description = *kept;
  });
  connect(ChangeBtn, &QPushButton::clicked, this, [this] {
    if (model_) model_->EditPin();
  });
}

// OnRefresh captures this view, so it has to be cleared before the view is gone.
TPinEditView::~TPinEditView() { Unbind(); }

void TPinEditView::Localize() {
  const int l = LanguageIndex;
  Grid->setHorizontalHeaderLabels({Pick3(l, "Anschluss", "Connection", "Connexion"),
                                   Pick3(l, "Beschreibung", "Comment", "Commentaire")});
  ChangeBtn->setText(Pick3(l, "&Konfigurieren...", "&Configuration...", "&Configuration..."));
}

void TPinEditView::Bind(TPinEdit& model) {
  // The model is not owned and has to stay alive until Unbind.
  model_ = &model;
  model.OnRefresh = [this] { Refresh(); };
  Refresh();
}

void TPinEditView::Unbind() {
  if (model_) model_->OnRefresh = nullptr;
  model_ = nullptr;
}

void TPinEditView::Refresh() {
  if (!model_) return;
  // Setting cells fires the same signals as typing; without the flag each setItem in column 1
  // would write a description back into the model.
  filling_ = true;
  const TPinEdit& m = *model_;
  PortList->clear();
  for (TIOPort* p : m.Portliste()) PortList->addItem(ToQ(p->Name));
  PortList->setCurrentRow(m.CurrentPort);
  Grid->setRowCount(static_cast<int>(m.Grid.size()));
  for (int r = 0; r < static_cast<int>(m.Grid.size()); ++r) {
    auto* name = new QTableWidgetItem(ToQ(m.Grid[static_cast<std::size_t>(r)].Name));
    // Clearing this one bit leaves the name selectable but not editable.
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    Grid->setItem(r, 0, name);
    Grid->setItem(r, 1, new QTableWidgetItem(ToQ(m.Grid[static_cast<std::size_t>(r)].Description)));
  }
  Grid->setEnabled(m.GridEnabled);
  if (m.CurrentRow >= 0) Grid->setCurrentCell(m.CurrentRow, 1);
  InfoBox->setVisible(m.InfoVisible());
  InfoBox->setTitle(ToQ(m.InfoCaption()));
  ChangeBtn->setEnabled(m.ChangeEnabled());
  RangeLabel->setText(ToQ(m.RangeText()));
  filling_ = false;
}

TPinPortDlg::TPinPortDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PinPortDlg");
  setWindowTitle("Pins & Ports");
  resize(225, 410);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(8, 8, 8, 8);
  PinEdit = new TPinEditView(this);
  v->addWidget(PinEdit, 1);
  auto* buttons = new QHBoxLayout;
  OKBtn = new QPushButton("&OK", this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(Pick3(LanguageIndex, "&Abbrechen", "&Cancel", "&Annuler"), this);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  v->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

int TPinPortDlg::ShowFor(TPinEdit& model, const QString& caption) {
  setWindowTitle(caption);
  // The same dialog serves one call after another, and the language may have changed since the
  // last.
  PinEdit->Localize();
  PinEdit->Bind(model);
  // exec blocks until the dialog is closed; Unbind then drops the pointer before the caller's
  // model can go.
  const int r = exec() == QDialog::Accepted ? 1 : 2;
  PinEdit->Unbind();
  return r;
}

// The callback keeps the bare pointer, so call this with null before the dialog is destroyed; that
// takes both hooks out.
void InstallPinPortDlg(TPinPortDlg* dialog) {
  if (!dialog) {
    TDefault_Dlg::PinDialog = nullptr;
    SetPinDialogForm(nullptr);
    return;
  }
  TDefault_Dlg::PinDialog = [](const std::string& caption) { ShowPinDialog(caption); };
  SetPinDialogForm([dialog](TPinEdit& model, const std::string& caption) { return dialog->ShowFor(model, ToQ(caption)); });
}
