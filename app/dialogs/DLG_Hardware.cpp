#include "app/dialogs/DLG_Hardware.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <algorithm>
#include <memory>

#include "app/MainWindow.h"
#include "core/HardwareSettings.h"
#include "core/Project.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"

THardware_Dlg::THardware_Dlg(QWidget* parent) : QDialog(parent) {
  setObjectName("Hardware_Dlg");
  NewGrid = new QTreeWidget(this);
  NewGrid->setObjectName("NewGrid");
  NewGrid->setColumnCount(4);
  NewGrid->setRootIsDecorated(false);
  NewGrid->setAlternatingRowColors(true);
  NewGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Every column keeps the width of its texts: a grid wider than the dialog (long names on a
  // screen that holds no wider dialog) scrolls sideways rather than cutting the last column's
  // value ("COM1: kein Anschluss zugeordnet - wählen Sie einen" came cut).
  NewGrid->header()->setStretchLastSection(false);
  NewGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ChangeBtn = new QPushButton(this);
  ChangeBtn->setEnabled(false);
  OK_Btn = new QPushButton("&OK", this);
  CancelBtn = new QPushButton(this);
  Localize();
  connect(ChangeBtn, &QPushButton::clicked, this, [this] { GridDblClick(); });
  connect(OK_Btn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(NewGrid, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateChangeButton(); });
  connect(NewGrid, &QTreeWidget::itemDoubleClicked, this, [this] { GridDblClick(); });
  auto* v = new QVBoxLayout(this);
  v->addWidget(NewGrid, 1);
  auto* b = new QHBoxLayout;
  b->addWidget(ChangeBtn);
  b->addStretch();
  b->addWidget(OK_Btn);
  b->addWidget(CancelBtn);
  v->addLayout(b);
  resize(581, 291);
  SetHelpButton(true);
}

void THardware_Dlg::Localize() {
  const int lang = LanguageIndex;
  setWindowTitle(Pick3(lang, "Hardware", "Hardware", "Matériel"));
  ChangeBtn->setText(Pick3(lang, "&Ändern...", "&Modify...", "&Modifier..."));
  CancelBtn->setText(Pick3(lang, "&Abbrechen", "&Cancel", "&Annuler"));
  QStringList headers;
  for (const auto& h : THardwareConnections::Headers()) headers << ToQ(h);
  NewGrid->setHeaderLabels(headers);
}

void THardware_Dlg::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::LanguageChange) Localize();
}

void THardware_Dlg::SetHelpButton(bool shown) { setWindowFlag(Qt::WindowContextHelpButtonHint, shown); }

bool THardware_Dlg::event(QEvent* e) {
  if (e->type() == QEvent::EnterWhatsThisMode) {
    QWhatsThis::leaveWhatsThisMode();
    ShowHelpTopic(5600);
    return true;
  }
  return QDialog::event(e);
}

void THardware_Dlg::reject() {
  // Cancel, Esc or the title bar's close: a port chosen in the inner dialog is no choice either.
  model_.Discard();
  QDialog::reject();
}

void THardware_Dlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Measured again as shown: the texts' widths are those of the fonts the dialog shows them in.
  FitColumns();
  UpdateChangeButton();
}

void THardware_Dlg::LoadFromIni(const std::string& fileName) {
  TMemIniFile ini(fileName);
  model_.LoadFromIni(ini);
  FillList();
}

void THardware_Dlg::SaveToIni(const std::string& fileName) {
  TMemIniFile ini(fileName);
  model_.SaveToIni(ini);
  ini.UpdateFile();
}

void THardware_Dlg::FillList() {
  NewGrid->clear();
  QStringList headers;
  for (const auto& h : THardwareConnections::Headers()) headers << ToQ(h);
  NewGrid->setHeaderLabels(headers);
  const auto& rows = model_.Rows();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const auto& r = rows[static_cast<std::size_t>(i)];
    auto* item = new QTreeWidgetItem(
        QStringList{ToQ(r.Section), ToQ(r.Name), ToQ(r.Kind), ToQ(model_.ShownValue(i))});
    // A column the user drew narrower still tells its whole text under the mouse.
    for (int c = 0; c < item->columnCount(); ++c) item->setToolTip(c, item->text(c));
    NewGrid->addTopLevelItem(item);
  }
  NewGrid->setEnabled(model_.ListEnabled());
  FitColumns();
}

void THardware_Dlg::FitColumns() {
  // Every text whole: a column is as wide as its widest line (not narrower than it was laid
  // out), and the dialog grows to show them all, as far as the screen lets it.
  static const int kLaidOut[4] = {90, 230, 70, 200};
  int total = 0;
  for (int c = 0; c < NewGrid->columnCount(); ++c) {
    NewGrid->resizeColumnToContents(c);
    const int w = std::max(kLaidOut[c], NewGrid->columnWidth(c));
    NewGrid->setColumnWidth(c, w);
    total += w;
  }
  const QMargins m = layout()->contentsMargins();
  const int chrome = m.left() + m.right() + 2 * NewGrid->frameWidth();
  int wanted = total + chrome + NewGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
  if (const QScreen* sc = screen()) wanted = std::min(wanted, sc->availableGeometry().width() - 40);
  if (wanted > width()) resize(wanted, height());
}

std::vector<int> THardware_Dlg::Selected() const {
  std::vector<int> out;
  for (int i = 0; i < NewGrid->topLevelItemCount(); ++i)
    if (NewGrid->topLevelItem(i)->isSelected()) out.push_back(i);
  return out;
}

void THardware_Dlg::UpdateChangeButton() {
  int current = CurrentRow;
  bool ok = model_.CanChange(Selected(), current);
  if (ok) CurrentRow = current;
  ChangeBtn->setEnabled(ok);
}

void THardware_Dlg::GridDblClick() {
  if (!ChangeBtn->isEnabled()) return;
  const auto selected = Selected();
  TConnectionEditor editor;
  if (!model_.EditorFor(CurrentRow, editor)) return;
  const auto& row = model_.Rows()[static_cast<std::size_t>(CurrentRow)];
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(selected.size() == 1 ? row.Name : row.Kind);
  dlg.SetHelpContext(0);
  std::int32_t index = editor.Index;
  std::string text = editor.Text;
  if (editor.IsList)
    dlg.Rows().AddComboProp(row.Kind, index, editor.Width, editor.Items);
  else
    dlg.Rows().AddEditProp(row.Kind, text, editor.Width, editor.MaxLength);
  // A COM number means nothing until it names a port of this machine: the ports are offered
  // beside it, so nobody has to edit the settings file by hand.
  if (editor.IsCom) AddPortRows(dlg.Rows(), editor.Port);
  if (dlg.ShowModal() == mrOK) {
    editor.Index = index;
    editor.Text = text;
    model_.ApplyEdit(selected, CurrentRow, editor);
  }
  FillList();
  // The selection stays, so that a further change needs no new choice.
  for (int i : selected)
    if (auto* item = NewGrid->topLevelItem(i)) item->setSelected(true);
  UpdateChangeButton();
}

namespace {
THardware_Dlg* g_shared = nullptr;
}  // namespace

void SetSharedHardwareDialog(THardware_Dlg* form) { g_shared = form; }

void InstallHardwareDialog(TForm1& window) {
  window.Hooks.Hardware = [&window] {
    const std::string file = TForm1::HardwareHandOverFile();
    TPlatine& board = window.Project().MainPlatine();
    WriteHardwareIni(board, file);
    {
      std::unique_ptr<THardware_Dlg> fresh;
      THardware_Dlg* dlg = g_shared;
      if (!dlg) {
        fresh = std::make_unique<THardware_Dlg>(&window);
        dlg = fresh.get();
      }
      dlg->SetHelpButton(!window.CompiledMode());
      dlg->LoadFromIni(file);
      if (dlg->exec() == QDialog::Accepted) {
        dlg->SaveToIni(file);
        ReadHardwareIni(board, file);
      }
    }
    files::RemoveFile(file);
  };
  window.UpdateCommands();
}
