/*
 * Edits the command sequence of an I2C master as a list of integer step codes. Steps holds the
 * sequence, and the list widget is only a view of it, rebuilt after every change so that row and
 * index agree. Each side button passes its tag to AddBtnClick, which either puts the tag into
 * Steps as a code or deletes or moves the selected step. Fill must run before the dialog is shown
 * and Apply after it is accepted, as the installed form function does.
 */
#include "app/dialogs/Dlg_I2C_Programm.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <algorithm>

#include "components/digital/I2CMaster.h"
#include "core/MainFlags.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"

TI2C_Dlg::TI2C_Dlg(QWidget* parent) : QDialog(parent) {
  setObjectName("I2C_Dlg");
  setWindowTitle("I2C MASTER");
  OKBtn = new QPushButton("&OK", this);
  OKBtn->setDefault(true);
  Button2 = new QPushButton("&Abbrechen", this);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  gbProgramm = new QGroupBox("I2C COMMAND SEQUENCE", this);
  lbProgramm = new QListWidget(gbProgramm);
  lbProgramm->setFont(QFont("Courier New", 9));
  lbProgramm->setMinimumSize(260, 300);
  auto* gl = new QVBoxLayout(gbProgramm);
  gl->addWidget(lbProgramm);

  struct B {
    const char* caption;
    int tag;
  };
  // In the form's order.
  const B kButtons[] = {{"START", 0},          {"DELETE", 11},          {"STOP", 5},
                        {"RECEIVE DATA BYTE", 4}, {"SEND READ ADRESS", 1},  {"SEND WRITE ADRESS", 2},
                        {"SEND DATA BYTE", 3},  {"WAIT ACKNOWLEDGE", 7}, {"ACKNOWLEDGE", 6},
                        {"NO ACKNOWLEDGE", 8},  {"UP", 12},              {"DOWN", 13},
                        {"LOOP START", 9},      {"LOOP END", 10}};
  // A tag from 0 to 10 is itself the code stored in Steps; 11 to 13 act on the selected step. The
  // property lets ButtonOfTag find the button again.
  for (const B& b : kButtons) {
    auto* btn = new QPushButton(b.caption, this);
    btn->setProperty("tag", b.tag);
    // Keeps Enter on the OK button even after a step button has had the focus.
    btn->setAutoDefault(false);
    connect(btn, &QPushButton::clicked, this, [this, tag = b.tag] { AddBtnClick(tag); });
    Buttons.push_back(btn);
  }
  cb_CLK = new QCheckBox("Internal CLK", this);
  LoopSpin = new QSpinBox(this);
  LoopSpin->setRange(1, 100000);
  Label1 = new QLabel("Loops:", this);

  auto* side = new QVBoxLayout;
  // The column has its own order, apart from that of Buttons. Each tag named here must occur in
  // kButtons, since ButtonOfTag returns nullptr for an unknown one.
  for (int tag : {0, 2, 1, 3, 7, 6, 8, 4, 5}) side->addWidget(ButtonOfTag(tag));
  side->addSpacing(8);
  for (int tag : {9, 10}) side->addWidget(ButtonOfTag(tag));
  auto* loops = new QHBoxLayout;
  loops->addWidget(Label1);
  loops->addWidget(LoopSpin);
  side->addLayout(loops);
  side->addSpacing(8);
  for (int tag : {12, 13, 11}) side->addWidget(ButtonOfTag(tag));
  side->addStretch(1);
  side->addWidget(cb_CLK);
  auto* top = new QHBoxLayout;
  top->addWidget(gbProgramm, 1);
  top->addLayout(side);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(OKBtn);
  bottom->addWidget(Button2);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top, 1);
  all->addLayout(bottom);

  // FormCreate
  setWindowFlag(Qt::WindowContextHelpButtonHint, !CompiledMode);
  Localize();
}

void TI2C_Dlg::Localize() {
  Button2->setText(Pick3(LanguageIndex, "&Abbrechen", "&Cancel", "&Annuler"));
}

QAbstractButton* TI2C_Dlg::ButtonOfTag(int tag) const {
  for (QAbstractButton* b : Buttons)
    if (b->property("tag").toInt() == tag) return b;
  return nullptr;
}

// Copies the steps without touching the list widget, which showEvent fills. The spin box clamps
// the loop count to its range, so a stored 0 becomes 1.
void TI2C_Dlg::Fill(const TI2CProgramSetup& s) {
  Steps = s.Steps;
  cb_CLK->setChecked(s.InternalClock);
  LoopSpin->setValue(s.Loops);
}

void TI2C_Dlg::Apply(TI2CProgramSetup& s) const {
  s.Steps = Steps;
  s.InternalClock = cb_CLK->isChecked();
  s.Loops = LoopSpin->value();
}

void TI2C_Dlg::FillList() {
  lbProgramm->clear();
  for (std::int32_t s : Steps) lbProgramm->addItem(ToQ(I2CStepText(s)));
  // With no current row, the next step pressed is appended at the end.
  lbProgramm->setCurrentRow(-1);
}

// A row outside the list, such as -1, leaves nothing selected.
void TI2C_Dlg::Select(int row) {
  FillList();
  if (row >= 0 && row < lbProgramm->count()) lbProgramm->setCurrentRow(row);
}

void TI2C_Dlg::AddBtnClick(int tag) {
  const int sel = lbProgramm->currentRow();
  const int n = static_cast<int>(Steps.size());
  const bool selected = sel >= 0 && sel < n;
  if (tag >= 0 && tag <= 10) {
    auto at = std::find(Steps.begin(), Steps.end(), tag);
    const bool marker = tag == i2cLoopStart || tag == i2cLoopEnd;
    if (marker && at != Steps.end()) {
      // A loop marker occurs once: a second press moves it to the selected place.
      if (!selected) return;
      // With steps 9, 1, 3, 10 and row 2 selected, pressing tag 9 first gives 1, 3, 10 and then 1,
      // 3, 9, 10, with the marker selected. After the erase the list is one shorter, so the
      // selected row can at most be its end, where inserting is still valid.
      Steps.erase(at);
      Steps.insert(Steps.begin() + std::min(sel, static_cast<int>(Steps.size())), tag);
      Select(sel);
      return;
    }
    if (!selected) {
      Steps.push_back(tag);
      Select(-1);
    } else {
      // Before the selected step, which stays selected, so that further steps follow in order.
      Steps.insert(Steps.begin() + sel, tag);
      // With steps 0, 5 and row 1 selected, tag 3 gives 0, 3, 5; the 5 now stands in row 2 and
      // stays selected.
      Select(sel + 1);
    }
    return;
  }
  switch (tag) {
    case 11:
      if (!selected) return;
      Steps.erase(Steps.begin() + sel);
      // The following step moves into the freed row and becomes selected, so repeated presses
      // delete onwards. After the last step is deleted nothing is selected.
      Select(sel < static_cast<int>(Steps.size()) ? sel : -1);
      break;
    case 12:
      if (!selected || sel == 0) return;
      std::swap(Steps[static_cast<std::size_t>(sel)], Steps[static_cast<std::size_t>(sel - 1)]);
      Select(sel - 1);
      break;
    case 13:
      // The last step has no successor to swap with; this also covers reading past the end.
      if (!selected || sel >= n - 1) return;
      std::swap(Steps[static_cast<std::size_t>(sel)], Steps[static_cast<std::size_t>(sel + 1)]);
      Select(sel + 1);
      break;
    default: break;
  }
}

// Builds the list from Steps before the dialog appears, which also drops any selection.
void TI2C_Dlg::showEvent(QShowEvent* e) {
  FillList();
  QDialog::showEvent(e);
}

bool TI2C_Dlg::event(QEvent* e) {
  if (e->type() == QEvent::EnterWhatsThisMode) {
    QWhatsThis::leaveWhatsThisMode();
    ShowHelpTopic(kHelpContext);
    return true;
  }
  return QDialog::event(e);
}

void InstallI2CDialog() {
  SetI2CProgramForm([](TI2CProgramSetup& s) {
    // The dialog works on its own copy of the steps, so on cancel the setup stays as it was. Both
    // returns are cast to int because a lambda without a stated return type needs them to agree.
    TI2C_Dlg d;
    d.Fill(s);
    if (d.exec() != QDialog::Accepted) return static_cast<int>(mrCancel);
    d.Apply(s);
    return static_cast<int>(mrOK);
  });
}
