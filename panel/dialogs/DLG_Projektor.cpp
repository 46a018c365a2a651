/*
 * Edits the slide list, hint and run-time flag of a slide projector on copies.
 * ProjektorEigenschaften fills the dialog, runs it and writes the values back only when the result
 * is 1. Slides holds the working list; the button handlers change it and then call Refresh, which
 * rebuilds the grid and button states from it. Grid rows count from 0, while Preview takes slide
 * numbers from 1.
 */
#include "panel/dialogs/DLG_Projektor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "core/MainFlags.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "panel/media/FP_Projektor.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/UiServices.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"

namespace {
// While this is empty the dialog is shown modally; otherwise the function's return value stands as
// the dialog result.
std::function<int(TProjektor_Dlg&)> g_runner;

// The literals are UTF-8, but ByLanguage works on ANSI strings, so each text is converted before
// the choice and the chosen one is turned into a QString.
QString Tr(const char* de, const char* en, const char* fr) {
  const std::string t[3] = {Utf8ToAnsi(de), Utf8ToAnsi(en), Utf8ToAnsi(fr)};
  return ToQ(ByLanguage(t));
}
}  // namespace

TProjektor_Dlg::TProjektor_Dlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Tr("Projektor", "Slide projector", "Projecteur images"));
  resize(445, 296);
  auto* top = new QGridLayout(this);
  auto* tray = new QGroupBox(Tr("Bildermagazin", "Slide tray", "Edition projecteur"), this);
  auto* tl = new QGridLayout(tray);
  Grid = new QTableWidget(2, 2, tray);
  Grid->setColumnWidth(0, 32);
  Grid->setColumnWidth(1, 119);
  Grid->verticalHeader()->setDefaultSectionSize(16);
  Grid->verticalHeader()->hide();
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  AddBtn = new QPushButton(Tr("Bild hin&zufügen", "&Add slide", "&Ajouter image"), tray);
  DelBtn = new QPushButton(Tr("Bild &löschen", "&Delete slide", "&Effacer image"), tray);
  UpBtn = new QPushButton(Tr("Bild nach oben", "Slide &up", "&Monter image"), tray);
  DownBtn = new QPushButton(Tr("Bild nach unten", "Slide &down", "&Descendre image"), tray);
  tl->addWidget(Grid, 0, 0, 4, 1);
  tl->addWidget(AddBtn, 0, 1);
  tl->addWidget(DelBtn, 1, 1);
  tl->addWidget(UpBtn, 2, 1);
  tl->addWidget(DownBtn, 3, 1);
  GroupBox1 = new QGroupBox(Tr("Vorschau", "Preview", "Vue préliminaire"), this);
  auto* pl = new QVBoxLayout(GroupBox1);
  Image1 = new QLabel(GroupBox1);
  Image1->setScaledContents(true);
  Image1->setMinimumSize(120, 90);
  pl->addWidget(Image1);
  auto* hintBox = new QGroupBox(Tr("Hinweistext", "Hint", "Commentaire"), this);
  auto* hl = new QVBoxLayout(hintBox);
  HintEdit = new QLineEdit(hintBox);
  // Takes back typed letters that the stored text cannot hold; KeptTextOf reads the field on OK.
  KeepLettersOf(HintEdit, std::string());
  hl->addWidget(HintEdit);
  cb_Editierbar = new QCheckBox(
      Tr("Eigenschaften zur Laufzeit einstellbar", "&Editable at run-time", "&Modifiable en mode-RUN"), this);
  OKBtn = new QPushButton(Tr("&OK", "&OK", "&OK"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(Tr("&Abbrechen", "&Cancel", "&Annuler"), this);
  top->addWidget(tray, 0, 0, 2, 1);
  top->addWidget(GroupBox1, 0, 1);
  top->addWidget(hintBox, 1, 1);
  top->addWidget(cb_Editierbar, 2, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  top->addLayout(buttons, 2, 1);
  if (!CompiledMode) setWindowFlag(Qt::WindowContextHelpButtonHint, true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  connect(UpBtn, &QPushButton::clicked, this, [this] { UpBtnClick(); });
  connect(DownBtn, &QPushButton::clicked, this, [this] { DownBtnClick(); });
  connect(Grid, &QTableWidget::cellClicked, this, [this](int row, int) { SelectRow(row); });
}

int TProjektor_Dlg::SelectedRow() const { return Grid->currentRow(); }

void TProjektor_Dlg::Refresh() {
  const int n = static_cast<int>(Slides.size());
  Grid->setHorizontalHeaderLabels({Tr("Bild", "Slide", "Image"), Tr("Datei", "File", "Fichier")});
  Grid->horizontalHeader()->show();
  if (n > 0) {
    // setItem deletes the item it replaces, so filling the same rows again leaks nothing.
    Grid->setRowCount(n);
    for (int i = 0; i < n; ++i) {
      // The letters of the name, not the crossing's escapes a "./rest" row keeps.
      const QString name = ShownQ(files::FileNamePart(Slides[i])).toLower();
      Grid->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
      Grid->setItem(i, 1, new QTableWidgetItem(name));
    }
  } else {
    // With no slides the grid still has one row for the message. A current row of 0 therefore does
    // not prove that a slide exists, and the handlers check Slides themselves.
    Grid->setRowCount(1);
    Grid->setItem(0, 0, new QTableWidgetItem(QString()));
    Grid->setItem(0, 1, new QTableWidgetItem(Tr("keine Bilder geladen", "No slides loaded", "Aucune image chargée")));
  }
  GroupBox1->setVisible(n > 0);
  // Grid rows count from 0 here; the header is the table's own.
  const int row = Grid->currentRow() + 1;
  DelBtn->setEnabled(n > 0);
  // With three slides, the first gives row 1 and allows only down, the last gives row 3 and allows
  // only up. Without a current cell row is 0 and both are off.
  UpBtn->setEnabled(n > 0 && row > 1);
  DownBtn->setEnabled(n > 0 && row >= 1 && row < n);
}

// Takes the slide number from 1. A number out of range or a file that cannot be loaded clears the
// picture.
void TProjektor_Dlg::Preview(int row) {
  TBitmap b;
  if (row >= 1 && row <= static_cast<int>(Slides.size()) && LoadPictureFile(FindDataFile(Slides[row - 1]), b)) {
    // This QImage only wraps the pixels of the local bitmap, so a deep copy is taken before b goes
    // away.
    QImage img(reinterpret_cast<const uchar*>(b.Bits()), b.Width(), b.Height(), QImage::Format_RGB32);
    Image1->setPixmap(QPixmap::fromImage(img.copy()));
  } else {
    Image1->clear();
  }
}

// The row counts from 0. The current cell is set before Refresh, which reads it to enable the move
// buttons.
void TProjektor_Dlg::SelectRow(int row) {
  Grid->setCurrentCell(row, 0);
  if (!Slides.empty()) Preview(row + 1);
  Refresh();
}

// Not Qt's show event: ProjektorEigenschaften calls it once Slides is filled. The first Refresh
// creates the rows so that there is a cell to select, the second sets the buttons for that
// selection.
void TProjektor_Dlg::ShowEvent() {
  Refresh();
  Grid->setCurrentCell(0, 0);
  if (!Slides.empty()) Preview(1);
  Refresh();
}

void TProjektor_Dlg::AddBtnClick() {
  ui::FileDialogSetup s;
  s.Filter = "Bilder|*.bmp;*.jpg;*.jpeg;*.png;*.gif|*.*|*.*";
  auto f = ui::Ui().OpenFileDialog(s);
  if (!f) return;
  // Stored in the project as every chosen file is: a name its field cannot hold is refused now.
  const auto stored = StorableChoice(*f, LossyFromQ(windowTitle()));
  if (!stored) return;
  Slides.push_back(*stored);
  // The new row must exist before it can be selected: a fourth slide becomes row 3.
  Refresh();
  SelectRow(static_cast<int>(Slides.size()) - 1);
}

void TProjektor_Dlg::DelBtnClick() {
  int row = Grid->currentRow();
  if (Slides.empty() || row < 0 || row >= static_cast<int>(Slides.size())) return;
  Slides.erase(Slides.begin() + row);
  Refresh();
  // The next slide has moved up into the freed row: after deleting row 1 of three, slide number 2
  // is the former third.
  if (row < static_cast<int>(Slides.size())) Preview(row + 1);
}

void TProjektor_Dlg::UpBtnClick() {
  int row = Grid->currentRow();
  // Covers both the top row and the -1 of no selection. The moved slide stays selected, so the
  // preview needs no reload.
  if (row < 1 || row >= static_cast<int>(Slides.size())) return;
  std::swap(Slides[row], Slides[row - 1]);
  Grid->setCurrentCell(row - 1, 0);
  Refresh();
}

void TProjektor_Dlg::DownBtnClick() {
  int row = Grid->currentRow();
  if (row < 0 || row + 1 >= static_cast<int>(Slides.size())) return;
  std::swap(Slides[row], Slides[row + 1]);
  Grid->setCurrentCell(row + 1, 0);
  Refresh();
}

void SetProjektorDlgRunner(std::function<int(TProjektor_Dlg&)> runner) { g_runner = std::move(runner); }

int ProjektorEigenschaften(TProjektor& e) {
  TProjektor_Dlg dlg(&e);
  dlg.setWindowFlag(Qt::Window);
  dlg.Slides = e.Slides;
  dlg.cb_Editierbar->setChecked(e.Einstellbar);
  // A hidden box still carries the element's flag, so OK writes the same value back.
  dlg.cb_Editierbar->setVisible(e.userEdit);
  dlg.HintEdit->setText(ToQ(e.Hint));
  dlg.setWindowTitle(ToQ(e.Hint));
  dlg.ShowEvent();
  // Anything but acceptance, such as Esc or closing the window, counts as 2 and leaves the element
  // untouched.
  int r = g_runner ? g_runner(dlg) : (dlg.exec() == QDialog::Accepted ? 1 : 2);
  if (r == 1) {
    e.Hint = KeptTextOf(dlg.HintEdit);
    e.Einstellbar = dlg.cb_Editierbar->isChecked();
    e.Slides = dlg.Slides;
  }
  return r;
}
