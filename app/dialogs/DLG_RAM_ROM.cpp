/*
 * Shows and edits a memory image of up to 64 KB in a modal dialog. The grid's model reads each
 * cell from Contents through CellText; typed text first waits as one pending cell, which
 * HexGridSelectCell validates and StoreCell turns into a byte. FillGrid rebuilds the view after
 * the size, the display mode or the contents as a whole change, with TopAddress as the byte to
 * show at the top. A caller runs Fill, exec and, after OK, Apply; done settles the file row and
 * the pending cell before the dialog closes. Filling and closing_ mute the handlers while the code
 * itself changes the controls.
 */
#include "app/dialogs/DLG_RAM_ROM.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <algorithm>
#include <functional>

#include "app/dialogs/FileRow.h"
#include "app/dialogs/Props.h"
#include "components/digital/MemText.h"
#include "core/MainFlags.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Shipped.h"
#include "core/Translator.h"
#include "platform/UiServices.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"
#include "platform/ShownNames.h"

// The grid's cells come from the editor's working copy, so that even 64 KB in binary view
// (65536 rows) cost nothing to show; only the one cell the user types into holds its own text.
class THexGridModel : public QAbstractTableModel {
 public:
  explicit THexGridModel(THexEditor* e) : QAbstractTableModel(e), e_(e) {}
  // Binary view gives each byte a row of its own, the other views put eight bytes in a row: a Size
  // of 1024 makes 1024 or 128 rows.
  int rowCount(const QModelIndex& parent = {}) const override {
    if (parent.isValid()) return 0;
    return e_->DisplayMode == 1 ? e_->Size : e_->Size / 8;
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 8; }
  QVariant data(const QModelIndex& i, int role) const override {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return e_->CellText(i.column() + 1, i.row() + 1);
  }
  // Takes the text unchecked and returns true even for a bad entry; the check follows when the
  // editor is about to close. Once closing_ is set the text is refused, as done has already dealt
  // with the cell.
  bool setData(const QModelIndex& i, const QVariant& v, int role) override {
    if (role != Qt::EditRole || e_->closing_) return false;
    e_->SetCellText(i.column() + 1, i.row() + 1, v.toString());
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable; }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole) return {};
    // "bit 0" is the lowest bit, matching the shift by column - 1 in CellText.
    if (o == Qt::Horizontal) return e_->DisplayMode == 1 ? QString("bit %1").arg(section) : QString("+%1").arg(section);
    // The header shows the address of the row's first byte. In hexadecimal view section 2 starts
    // at byte 16 and reads "$0010"; decimal view shows 16.
    int address = e_->DisplayMode == 1 ? section : section * 8;
    if (e_->DisplayMode == 2) return QString::number(address);
    return QString("$%1").arg(address, 4, 16, QChar('0')).toUpper();
  }
  // Needed whenever Size or DisplayMode changes, because both alter the row count and the view
  // would otherwise keep its old one.
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  // Takes the 1-based column and row of the editor form and turns them into the model's 0-based
  // index.
  void CellChanged(int column, int row) {
    QModelIndex i = index(row - 1, column - 1);
    emit dataChanged(i, i);
  }
  // Announces all eight cells, since in binary view they are the bits of one byte.
  void RowChanged(int row) { emit dataChanged(index(row - 1, 0), index(row - 1, 7)); }

 private:
  THexEditor* e_;
};

class THexGridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Remembers the editor last opened so that CommitOpen can reach it. The method is const, hence
  // the mutable member, and the QPointer becomes null by itself when Qt deletes the editor.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
    editor = w;
    return w;
  }
  // Hands the text of an open editor to the grid, as leaving the cell would.
  void CommitOpen() {
    // The view answers commitData by passing the text on to setData; the editor itself stays open,
    // and nothing is validated by this step.
    if (editor && editor->isVisible()) emit commitData(editor);
  }
  mutable QPointer<QWidget> editor;
};

// The grid checks a cell when its editor is to close, whether the user leaves it by key or by
// mouse: a refused entry keeps the editor open on its cell.
class THexGridView : public QTableView {
 public:
  using QTableView::QTableView;
  // Asked before an editor closes; false keeps it open. Without a function set, every editor may
  // close.
  std::function<bool()> CanLeave;

 protected:
  // Escape arrives with the hint RevertModelCache and closes the editor without asking CanLeave.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    if (hint != QAbstractItemDelegate::RevertModelCache && CanLeave && !CanLeave()) {
      // A mouse click may already have made another cell current. The cell under the middle of the
      // editor is the one being edited, so the selection goes back to it.
      QModelIndex cell = indexAt(editor->geometry().center());
      if (cell.isValid() && cell != currentIndex()) selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
      // Back into the editor, also after a mouse click has given the focus to the grid.
      editor->setFocus();
      // The timer runs after the current event has finished moving the focus. With the editor as
      // its context it does not fire once the editor is deleted.
      QTimer::singleShot(0, editor, [editor] { editor->setFocus(); });
      return;
    }
    QTableView::closeEditor(editor, hint);
  }
};

namespace {
int Lang() { return LanguageIndex; }
// A message of the form's own, or its title: only shown.
std::string Said(const QString& text) { return LossyFromQ(text); }
// Entry i stands for 256 << i bytes, so the order must agree with the 1 << (index + 8) used in
// Fill and cb_GroesseChange: index 2 is "1k", 1024 bytes.
const char* const kSizes[] = {"256", "512", "1k", "2k", "4k", "8k", "16k", "32k", "64k"};
}  // namespace

THexEditor::THexEditor(QWidget* parent) : QDialog(parent) {
  setObjectName("HexEditor");
  setWindowTitle(QString::fromUtf8("Speicher RAM/ROM"));
  model_ = new THexGridModel(this);
  delegate_ = new THexGridDelegate(this);
  auto* view = new THexGridView(this);
  // closing_ is tested first, so an editor that closes after done has set it is let go without
  // another check or message.
  view->CanLeave = [this] { return closing_ || HexGridSelectCell(); };
  HexGrid = view;
  HexGrid->setObjectName("HexGrid");
  HexGrid->setModel(model_);
  HexGrid->setItemDelegate(delegate_);
  HexGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  HexGrid->setTabKeyNavigation(true);
  HexGrid->verticalHeader()->setDefaultSectionSize(20);
  HexGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  HexGrid->verticalHeader()->setMinimumWidth(43);
  HexGrid->horizontalHeader()->setDefaultSectionSize(26);
  HexGrid->horizontalHeader()->setMinimumSectionSize(20);
  HexGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // 43 is the minimum width of the row header and 8 * 26 the width of the eight columns; with the
  // extra 40 the minimum comes to 291 pixels.
  HexGrid->setMinimumSize(43 + 8 * 26 + 40, 300);
  connect(HexGrid, &QTableView::doubleClicked, this, [this](const QModelIndex&) { HexGridDblClick(); });

  GroupBox1 = new QGroupBox(QString::fromUtf8("Darstellung"), this);
  RB_Hex = new QRadioButton(QString::fromUtf8("&Hex"), GroupBox1);
  RB_Bin = new QRadioButton(QString::fromUtf8("&Binär"), GroupBox1);
  RB_Dez = new QRadioButton(QString::fromUtf8("&Dezimal"), GroupBox1);
  RB_Hex->setChecked(true);
  auto* g1 = new QVBoxLayout(GroupBox1);
  g1->addWidget(RB_Hex);
  g1->addWidget(RB_Bin);
  g1->addWidget(RB_Dez);
  // clicked comes from the user only, so setChecked in Fill does not start RB_HexClick.
  for (QRadioButton* rb : {RB_Hex, RB_Bin, RB_Dez})
    connect(rb, &QRadioButton::clicked, this, [this] { RB_HexClick(); });

  Button1 = new QPushButton(QString::fromUtf8("&OK"), this);
  Button1->setDefault(true);
  Button2 = new QPushButton(QString::fromUtf8("&Abbrechen"), this);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  Button3 = new QPushButton(QString::fromUtf8("&Laden..."), this);
  Button4 = new QPushButton(QString::fromUtf8("&Speichern..."), this);
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  L_Bin = new QLabel(QString::fromUtf8("(Doppelklick invertiert die Bits)"), this);
  L_Bin->setWordWrap(true);

  GroupBox2 = new QGroupBox(this);
  CB_AutoLoad = new QCheckBox(QString::fromUtf8("Datei bei Si&mulationsbeginn einlesen:"), GroupBox2);
  E_Datei = new QLineEdit(GroupBox2);
  E_DateiBrowse = new QToolButton(GroupBox2);
  E_DateiBrowse->setText("...");
  connect(E_DateiBrowse, &QToolButton::clicked, this, [this] { BrowseFile(); });
  // The row object works on E_Datei, so the line edit must exist first.
  fileRow_.emplace(E_Datei);
  auto* g2 = new QGridLayout(GroupBox2);
  g2->addWidget(CB_AutoLoad, 0, 0, 1, 2);
  g2->addWidget(E_Datei, 1, 0);
  g2->addWidget(E_DateiBrowse, 1, 1);

  Button5 = new QPushButton(QString::fromUtf8("&Füllen... "), this);
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  SE_Fill = new QSpinBox(this);
  // The range keeps the value within one byte, so the cast in Button5Click loses nothing.
  SE_Fill->setRange(0, 255);
  Label2 = new QLabel(QString::fromUtf8("Füllbyte (dez):"), this);
  cb_Groesse = new QComboBox(this);
  for (const char* s : kSizes) cb_Groesse->addItem(s);
  // Set before the signal is connected, so cb_GroesseChange does not run while the form is still
  // being built.
  cb_Groesse->setCurrentIndex(2);
  connect(cb_Groesse, &QComboBox::currentIndexChanged, this, [this](int) { cb_GroesseChange(); });
  Label1 = new QLabel(QString::fromUtf8("Speichergröße [Byte] :"), this);
  cb_RuntimeEdit = new QCheckBox(this);

  auto* right = new QVBoxLayout;
  right->addWidget(GroupBox1);
  right->addWidget(L_Bin);
  auto* fill = new QGridLayout;
  fill->addWidget(Label2, 0, 0);
  fill->addWidget(SE_Fill, 1, 0);
  fill->addWidget(Button5, 1, 1);
  right->addLayout(fill);
  right->addWidget(Button3);
  right->addWidget(Button4);
  right->addWidget(Label1);
  right->addWidget(cb_Groesse);
  right->addStretch(1);
  right->addWidget(cb_RuntimeEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  right->addLayout(buttons);
  auto* top = new QHBoxLayout;
  top->addWidget(HexGrid, 1);
  top->addLayout(right);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top, 1);
  all->addWidget(GroupBox2);

  // FormCreate
  setWindowFlag(Qt::WindowContextHelpButtonHint, !CompiledMode);
  Localize();
  Size = 1024;
  DisplayMode = 0;
  TopAddress = 0;
  // Comes last because FillGrid uses the grid, its model and L_Bin.
  FillGrid();
}

THexEditor::~THexEditor() {
  // The grid goes first: while it dies it may still ask its model, which asks this form.
  delete HexGrid;
  // Deleting a child widget also takes it off its parent's list, so the base destructor does not
  // delete the grid a second time.
  HexGrid = nullptr;
}

void THexEditor::Localize() {
  // This caption goes through Translate in every language, so it is set before the early return.
  cb_RuntimeEdit->setText(ToQ(Translate("Zur Laufzeit einstellbar")));
  const int l = Lang();
  if (l != 1 && l != 2) return;  // German keeps the form's captions
  // The German text can stay empty here, because only languages 1 and 2 get this far.
  auto t = [l](const char* en, const char* fr) { return Pick3(l, "", en, fr); };
  setWindowTitle(t("Memory RAM/ROM", "Mémoire RAM/ROM"));
  GroupBox1->setTitle(t("Display", "Affichage"));
  GroupBox2->setTitle(t("File", "Fichier"));
  RB_Hex->setText(t("Hex", "Hex"));
  RB_Bin->setText(t("Binary", "Binaire"));
  RB_Dez->setText(t("Decimal", "Décimal"));
  Label2->setText(t("Fill byte [Dec]", "Remplir octet"));
  Button5->setText(t("&Fill...", "&Remplir..."));
  Button3->setText(t("&Load...", "&Charger..."));
  Button4->setText(t("&Save...", "&Sauver..."));
  Button2->setText(t("&Cancel", "&Annuler"));
  L_Bin->setText(t("Invert bits with double click!", "Inverser octets avec double click !"));
  CB_AutoLoad->setText(t("Load file &on project start", "Charger fichier &au démarrage du projet"));
  Label1->setText(t("Memory size [bytes] :", "Taille mémoire [octets] :"));
}

// Brings the setup into the controls and the working copy. Filling is set meanwhile, so that
// choosing the size does not make cb_GroesseChange rebuild the grid from half-loaded values;
// FillGrid runs once at the end.
void THexEditor::Fill(const THexEditorSetup& s) {
  Filling = true;
  const int idx = std::clamp(s.SizeIndex, 0, 8);
  cb_Groesse->setCurrentIndex(idx);
  // Index 0 gives 256 bytes and index 8 gives 65536, exactly the length of Contents. The clamp
  // above therefore also keeps the accesses bounded by Size inside the buffer.
  Size = 1 << (idx + 8);
  CB_AutoLoad->setChecked(s.AutoLoad);
  fileRow_->Show(s.FileName);
  DisplayMode = std::clamp(s.DisplayMode, 0, 2);
  (DisplayMode == 1 ? RB_Bin : DisplayMode == 2 ? RB_Dez : RB_Hex)->setChecked(true);
  setWindowTitle(ShownQ(files::Readable(s.Caption)));
  // Copies no more than Size bytes. If the setup holds fewer, the rest of the buffer keeps what it
  // had, which is zeros in a newly made editor.
  std::copy(s.Contents.begin(), s.Contents.begin() + std::min<std::size_t>(s.Contents.size(), static_cast<std::size_t>(Size)),
            Contents.begin());
  cb_RuntimeEdit->setChecked(s.RuntimeEdit);
  // Outside design time the size is fixed and the run-time switch is hidden, but its state is
  // still set above and returned by Apply.
  cb_RuntimeEdit->setVisible(s.DesignTime);
  cb_Groesse->setEnabled(s.DesignTime);
  HelpContext = s.HelpContext;
  setWindowFlag(Qt::WindowContextHelpButtonHint, HelpContext != 0 && !CompiledMode);
  Filling = false;
  FillGrid();
}

// Meant for use after OK: done has then stored the pending cell and taken the file name. The
// controls are read directly, so the dialog must still exist.
void THexEditor::Apply(THexEditorSetup& s) const {
  s.RuntimeEdit = cb_RuntimeEdit->isChecked();
  s.SizeIndex = cb_Groesse->currentIndex();
  s.AutoLoad = CB_AutoLoad->isChecked();
  // OK took the row; before it, the row unchanged is the stored one, a name it cannot keep keeps
  // the old.
  s.FileName = storedFile_ ? *storedFile_ : fileRow_->Unchanged().value_or(KeptQ(E_Datei->text()).value_or(s.FileName));
  // The whole 65536-byte buffer is handed over, whatever the size; SizeIndex tells how much of it
  // is in use.
  s.Contents = Contents;
  s.DisplayMode = DisplayMode;
}

// The pending text takes precedence over the stored byte, so a refused entry stays visible and
// ValidateCell and CellValue see what was typed. Outside the grid the result is an empty string.
QString THexEditor::CellText(int column, int row) const {
  if (column == pendingColumn_ && row == pendingRow_) return pendingText_;
  if (column < 1 || column > 8 || row < 1) return {};
  if (DisplayMode == 1) {
    if (row > Size) return {};
    // Column 1 is bit 0: the byte 5 shows "1" in columns 1 and 3 and "0" in the others.
    return (Contents[static_cast<std::size_t>(row - 1)] >> (column - 1)) & 1 ? "1" : "0";
  }
  // Row 3, column 2 is byte 2 * 8 + 1 = 17.
  int a = (row - 1) * 8 + column - 1;
  if (a >= Size) return {};
  int b = Contents[static_cast<std::size_t>(a)];
  return DisplayMode == 2 ? QString::number(b) : QString("%1").arg(b, 2, 16, QChar('0')).toUpper();
}

// There is one pending slot, so a new text replaces the one before it. Contents stays unchanged
// until StoreCell.
void THexEditor::SetCellText(int column, int row, const QString& text) {
  pendingColumn_ = column;
  pendingRow_ = row;
  pendingText_ = text;
  model_->CellChanged(column, row);
}

// Rebuilds the grid for the current Size and DisplayMode and puts TopAddress at the top. Text
// still pending is dropped, so a caller that wants to keep it must have stored it before.
void THexEditor::FillGrid() {
  // Resetting the model and moving the current cell can close an editor; with Filling set,
  // HexGridSelectCell lets that pass without a check.
  Filling = true;
  pendingColumn_ = pendingRow_ = 0;
  model_->Reset();
  HexGrid->horizontalHeader()->setDefaultSectionSize(DisplayMode == 1 ? 36 : 26);
  int rows = model_->rowCount();
  // TopAddress can lie past the end after the size was reduced: address 1000 is row index 125 in
  // hexadecimal view, but 256 bytes have just 32 rows, so it becomes 31.
  int first = std::clamp(DisplayMode == 1 ? TopAddress : TopAddress / 8, 0, std::max(rows - 1, 0));
  if (rows > 0) {
    HexGrid->setCurrentIndex(model_->index(first, 0));
    HexGrid->scrollTo(model_->index(first, 0), QAbstractItemView::PositionAtTop);
  }
  L_Bin->setVisible(DisplayMode == 1);
  // A double click inverts a bit in binary view instead of opening the cell.
  HexGrid->setEditTriggers(DisplayMode == 1 ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                            : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                                  QAbstractItemView::DoubleClicked);
  Filling = false;
}

// Checks the text of a cell for the current view and brings a pending one into its standard form:
// "a" becomes "0A" in hexadecimal, "007" becomes "7" in decimal, and an empty entry counts as
// zero. On false the text is left as typed.
bool THexEditor::ValidateCell(int column, int row) {
  QString s = CellText(column, row);
  switch (DisplayMode) {
    case 0: {
      if (s.size() > 2) return false;
      if (s.isEmpty()) s = "00";
      if (s.size() == 1) s = "0" + s;
      s = s.toUpper();
      for (QChar c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
      break;
    }
    case 1:
      if (s.isEmpty()) s = "0";
      if (s != "0" && s != "1") return false;
      break;
    default: {
      // Three digits at most also means that toInt below cannot overflow; 256 to 999 are then
      // refused by the limit of 255.
      if (s.size() > 3) return false;
      if (s.isEmpty()) s = "0";
      for (QChar c : s)
        if (c < '0' || c > '9') return false;
      int v = s.toInt();
      if (v > 255) return false;
      s = QString::number(v);
      break;
    }
  }
  // Only a pending cell is written back. Doing it for any other cell would make that one pending.
  if (column == pendingColumn_ && row == pendingRow_) SetCellText(column, row, s);
  return true;
}

// Expects text that ValidateCell has accepted, since toInt gives 0 for anything it cannot read. In
// binary view the column is ignored and the byte is put together from the whole row: with 5 stored
// and "1" typed in column 2, the result is 7.
int THexEditor::CellValue(int column, int row) const {
  if (DisplayMode == 1) {
    int v = 0;
    for (int j = 0; j < 8; ++j)
      if (CellText(j + 1, row) == "1") v |= 1 << j;
    return v;
  }
  QString s = CellText(column, row);
  return DisplayMode == 2 ? s.toInt() : s.toInt(nullptr, 16);
}

// Writes the cell's value into Contents, or nothing if the cell lies beyond Size. CellValue must
// be read before the pending cell is cleared, because the new text exists only there.
void THexEditor::StoreCell(int column, int row) {
  if (DisplayMode == 1) {
    if (row >= 1 && row <= Size) Contents[static_cast<std::size_t>(row - 1)] = static_cast<std::uint8_t>(CellValue(column, row));
  } else {
    int a = (row - 1) * 8 + column - 1;
    if (a >= 0 && a < Size) Contents[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(CellValue(column, row));
  }
  // Row 0 means that nothing is pending. From here on CellText shows the stored byte again.
  pendingColumn_ = pendingRow_ = 0;
  model_->RowChanged(row);
}

bool THexEditor::HexGridSelectCell() {
  // While the grid is being rebuilt, or with nothing typed, there is nothing to check and the cell
  // may be left.
  if (Filling || pendingRow_ == 0) return true;
  const int column = pendingColumn_, row = pendingRow_;
  if (!ValidateCell(column, row)) {
    // A click on another cell takes the focus from the editor and then moves the cell: two
    // attempts to leave from one user action get one message.
    if (refusedNow_) return false;
    // Set before the message appears, since the box can take the focus from the editor and so
    // bring a second call in here.
    refusedNow_ = true;
    QTimer::singleShot(0, this, [this] { refusedNow_ = false; });
    const int l = Lang();
    const QString text = DisplayMode == 0   ? Pick3(l, "Kein gültiger HEX-Wert", "Invalid HEX value", "Valeur HEX incorrecte")
                         : DisplayMode == 1 ? Pick3(l, "Kein gültiger Binärwert", "Invalid binary value", "Valeur binaire incorrecte")
                                            : Pick3(l, "Kein gültiger Dezimalwert", "Invalid decimal value", "Valeur décimale incorrecte");
    ui::Ui().MessageBox(Said(Pick3(l, "Fehleingabe", "Invalid entry", "Saisie incorrecte")), Said(text), ui::Buttons::OK,
                        ui::Icon::Warning);
    return false;
  }
  // ValidateCell has already put the text into standard form, so the conversion to a byte cannot
  // fail.
  StoreCell(column, row);
  return true;
}

int THexEditor::CurrentColumn() const {
  QModelIndex i = HexGrid->currentIndex();
  return i.isValid() ? i.column() + 1 : 0;
}
int THexEditor::CurrentRow() const {
  QModelIndex i = HexGrid->currentIndex();
  return i.isValid() ? i.row() + 1 : 0;
}
void THexEditor::SelectCell(int column, int row) { HexGrid->setCurrentIndex(model_->index(row - 1, column - 1)); }
// rowAt gives -1 when no row lies at the top edge; the first row is assumed then.
int THexEditor::TopRow() const {
  int r = HexGrid->rowAt(0);
  return r < 0 ? 1 : r + 1;
}

void THexEditor::RB_HexClick() {
  delegate_->CommitOpen();
  // The top row has to be turned into a byte address while DisplayMode still holds the old view.
  // Row 5 in hexadecimal view is address 32, which binary view shows as its 33rd row, so the same
  // bytes stay in sight.
  int r = TopRow();
  TopAddress = DisplayMode == 1 ? r - 1 : (r - 1) * 8;
  DisplayMode = RB_Bin->isChecked() ? 1 : RB_Dez->isChecked() ? 2 : 0;
  FillGrid();
}

// Inverts the current bit in binary view. The new text goes through the pending slot because
// CellValue builds the byte from the shown cells; it can only be "0" or "1", so it is stored
// without validation.
void THexEditor::HexGridDblClick() {
  if (DisplayMode != 1) return;
  int column = CurrentColumn(), row = CurrentRow();
  if (row == 0) return;
  SetCellText(column, row, CellText(column, row) == "1" ? "0" : "1");
  StoreCell(column, row);
}

// Only the visible range changes. Bytes beyond a smaller size stay in Contents and show again when
// the larger size is chosen.
void THexEditor::cb_GroesseChange() {
  if (Filling) return;
  Size = 1 << (cb_Groesse->currentIndex() + 8);
  FillGrid();
}

void THexEditor::Button5Click() {
  const int l = Lang();
  ui::Answer a = ui::Ui().MessageBox(Said(Pick3(l, "Füllen", "Fill", "Fill")),
                                     Said(Pick3(l, "Soll der gesamte Inhalt gefüllt werden?\rDer alte Inhalt geht dabei verloren.",
                                                 "Current contents will be overwritten!.", "Le contenu actuel sera écrasé !.")),
                                     ui::Buttons::OKCancel, ui::Icon::Question);
  if (a != ui::idOK) return;
  // Only the first Size bytes are filled; those beyond the chosen size keep their values.
  std::fill(Contents.begin(), Contents.begin() + Size, static_cast<std::uint8_t>(SE_Fill->value()));
  TopAddress = 0;
  FillGrid();
}

namespace {
std::string AllFilesFilter() { return Said(Pick3(LanguageIndex, "Alle Dateien|*.*", "All files|*.*", "Tous fichiers|*.*")); }
}  // namespace

int THexEditor::LoadFromFile(const std::string& name) {
  // A file that cannot be read must not cost the user the bytes in the editor.
  return memtext::TryLoadFile(name, Contents.data(), Size).value_or(0);
}

bool THexEditor::SaveToFile(const std::string& name) { return memtext::SaveFile(name, Contents.data(), Size); }

// Cancelling the file dialog changes nothing. Otherwise the grid is rebuilt from address 0 and the
// number of bytes reported, which is 0 when the file could not be read.
void THexEditor::Button3Click() {
  ui::FileDialogSetup s;
  s.Filter = AllFilesFilter();
  s.PathMustExist = true;
  auto name = ui::Ui().OpenFileDialog(s);
  if (!name) return;
  int n = LoadFromFile(*name);
  TopAddress = 0;
  FillGrid();
  const int l = Lang();
  QString text = l == 1 ? QString("%1 bytes imported.").arg(n)
                 : l == 2 ? QString::fromUtf8("%1 octets importés.").arg(n)
                          : QString("Es wurden %1 Bytes eingelesen.").arg(n);
  ui::Ui().MessageBox("Kelvanto", Said(text), ui::Buttons::OK, ui::Icon::Information);
}

void THexEditor::Button4Click() {
  delegate_->CommitOpen();
  ui::FileDialogSetup s;
  s.Filter = AllFilesFilter();
  s.OverwritePrompt = true;
  auto name = AskSaveFile(s);
  if (!name) return;
  // The user must know when the contents did not reach the file.
  if (!SaveToFile(*name)) {
    const int l = Lang();
    // The name is appended after Said, so only the fixed sentence goes through that conversion and
    // the name is passed on as it is.
    ui::Ui().MessageBox("Kelvanto",
                        Said(Pick3(l, "Die Datei konnte nicht gespeichert werden:\r", "The file could not be saved:\r",
                                    "Le fichier n'a pas pu être enregistré :\r")) + *name,
                        ui::Buttons::OK, ui::Icon::Error);
  }
}

// Changes only the file row; the chosen file is not read into the grid. The dialog title goes
// along as the caption for Choose.
void THexEditor::BrowseFile() {
  ui::FileDialogSetup s;
  s.Filter = AllFilesFilter();
  s.FileName = fileRow_->Current();
  // The project file keeps this name as it keeps every file row's.
  if (auto name = ui::Ui().OpenFileDialog(s)) fileRow_->Choose(*name, Said(windowTitle()));
}

void THexEditor::done(int result) {
  // OK: the file row as every dialog takes one - the stored row left as it was, a typed name by
  // the rule a chosen one follows (refused here with the dialog left open), never a "?".
  storedFile_.reset();
  // A refused name returns before QDialog::done, so the dialog stays open, and closing_ is still
  // false, so the cells can go on being edited.
  if (result == QDialog::Accepted) {
    storedFile_ = fileRow_->Take(Said(windowTitle()));
    if (!storedFile_) {
      E_Datei->setFocus(Qt::OtherFocusReason);
      E_Datei->selectAll();
      return;
    }
  }
  // FormClose: the cell being edited is checked and stored (with its message); the form
  // closes in any case.
  delegate_->CommitOpen();
  // The result is ignored on purpose of closing in any case: an invalid entry brings its message
  // and the byte keeps its old value. After Cancel a valid entry still reaches Contents, but that
  // copy goes no further unless Apply is called.
  HexGridSelectCell();
  pendingColumn_ = pendingRow_ = 0;
  // The editor still open commits once more as it loses the focus; it has had its say.
  closing_ = true;
  QDialog::done(result);
}

// Typing works again when the same form is shown once more after it was closed.
void THexEditor::showEvent(QShowEvent* e) {
  closing_ = false;
  QDialog::showEvent(e);
}

// The title bar's help button starts Qt's What's This mode. It is ended at once and the help topic
// opened instead; with no topic the event is consumed all the same.
bool THexEditor::event(QEvent* e) {
  if (e->type() == QEvent::EnterWhatsThisMode) {
    QWhatsThis::leaveWhatsThisMode();
    if (HelpContext != 0) ShowHelpTopic(HelpContext);
    return true;
  }
  return QDialog::event(e);
}

void InstallHexEditor() {
  // Each call gets a fresh editor that lives only for its modal run, so no bytes or pending text
  // carry over. The setup is written only after OK and stays untouched on Cancel.
  SetHexEditorForm([](THexEditorSetup& s) {
    THexEditor d;
    d.Fill(s);
    if (d.exec() != QDialog::Accepted) return static_cast<int>(mrCancel);
    d.Apply(s);
    return static_cast<int>(mrOK);
  });
}
