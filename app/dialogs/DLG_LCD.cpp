/*
 * Runs two modal dialogs: one edits the screens and inserts of a text display in a model lent to
 * it, the other edits the number format of an insert through a setup structure. In the first, a
 * control's handler writes into the model and mostly calls UpdateView, which rebuilds the program
 * list, fields and preview from the model. The flag filling_ keeps the handlers quiet while code
 * writes to the controls. Edits reach the model at once, so Cancel there changes only the result
 * code, whereas the format dialog writes its setup back only after OK.
 */
#include "app/dialogs/DLG_LCD.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/Props.h"
#include "core/Translator.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"
#include "platform/ShownNames.h"

namespace {
// The display's glass: red C2, green FD, blue 82.
const QColor kGlass(0xC2, 0xFD, 0x82);

// The size is in pixels, not points, so the letters keep their proportion to the 8 by 16 pixel
// cells of the preview at any screen resolution. The style hint asks for another typewriter font
// where Courier New is missing.
QFont Courier(bool bold = false) {
  QFont f("Courier New");
  f.setStyleHint(QFont::TypeWriter);
  f.setPixelSize(13);
  f.setBold(bold);
  return f;
}
}  // namespace

// ---- preview ----------------------------------------------------------------------------------

void TLCDPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The background is painted before the model is checked, so a preview without a model shows an
  // empty display.
  p.fillRect(rect(), kGlass);
  if (!Model) return;
  for (const auto& g : Model->PreviewGlyphs()) {
    // X and Y are the cell's top left corner in widget pixels. The cast in the test below is
    // needed where char is signed: character 255 would otherwise compare as -1 and not match 0xFF.
    const QRect cell(g.X, g.Y, 8, 16);
    // A fully lit character cell (the bar's character 255).
    if (static_cast<unsigned char>(g.C) == 0xFF) {
      // The 8 by 16 cell shrinks to 7 by 14: one pixel stays free at the right, the top and the
      // bottom, so neighbouring blocks remain separate.
      p.fillRect(cell.adjusted(0, 1, -1, -1), g.Bold ? Qt::black : QColor(0x20, 0x40, 0x20));
      continue;
    }
    p.setFont(Courier(g.Bold));
    p.setPen(Qt::black);
    p.drawText(cell, Qt::AlignLeft | Qt::AlignTop, ToQ(std::string(1, g.C)));
  }
}

// ---- screen editor ----------------------------------------------------------------------------

TLCDDlg::TLCDDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("LCDDLG");
  setWindowTitle("Dialog");

  gbLCD = new QGroupBox("LCD", this);
  TypeCombo = new QComboBox(gbLCD);
  TypeCombo->setObjectName("TypeCombo");
  // Entries are added in type order, so the combo index can be stored directly as DisplayType.
  for (int t = 0; t < kLcdTypes; ++t) TypeCombo->addItem(LCDTypeName(t));
  (new QVBoxLayout(gbLCD))->addWidget(TypeCombo);

  gb_Screen = new QGroupBox(this);
  cbScreen = new QComboBox(gb_Screen);
  cbScreen->setObjectName("cbScreen");
  cbScreen->setMaxVisibleItems(20);
  (new QVBoxLayout(gb_Screen))->addWidget(cbScreen);

  gbDisplay = new QGroupBox(this);
  gbDisplay->setMinimumSize(344, 84);
  Display = new QFrame(gbDisplay);
  Display->setObjectName("Display");
  Display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Display->setLineWidth(2);
  // The preview is a child of the sunken frame, so moving the frame in UpdateView moves both.
  PaintBox1 = new TLCDPreview(Display);
  PaintBox1->setObjectName("PaintBox1");

  gbProgramm = new QGroupBox(this);
  lbInsertType = new QListWidget(gbProgramm);
  lbInsertType->setObjectName("lbInsertType");
  lbInsertType->setFont(Courier());
  for (int k = 0; k < kInsertKinds; ++k) lbInsertType->addItem(InsertKindName(k));
  // The kinds are short; the program lines need the room.
  lbInsertType->setFixedWidth(84);
  AddBtn = new QPushButton(">", gbProgramm);
  AddBtn->setObjectName("AddBtn");
  DelBtn = new QPushButton("<", gbProgramm);
  DelBtn->setObjectName("DelBtn");
  for (QPushButton* b : {AddBtn, DelBtn}) {
    b->setFlat(true);
    b->setFixedWidth(28);
  }
  lbProgramm = new QListWidget(gbProgramm);
  lbProgramm->setObjectName("lbProgramm");
  lbProgramm->setFont(Courier());
  lbProgramm->setMinimumWidth(170);
  ZeileLabel = new QLabel(gbProgramm);
  SpalteLabel = new QLabel(gbProgramm);
  ParamLabel = new QLabel(gbProgramm);
  seZeile = new QSpinBox(gbProgramm);
  seZeile->setObjectName("seZeile");
  // A spin box limits what it is given. A model row of 5 would show as 4, and the model would keep
  // its 5 until the user changes row or column, because filling_ blocks the handler during the
  // fill.
  seZeile->setRange(1, 4);
  seSpalte = new QSpinBox(gbProgramm);
  seSpalte->setObjectName("seSpalte");
  seSpalte->setRange(1, 40);
  TextEdit = new QLineEdit(gbProgramm);
  KeepLettersOf(TextEdit, std::string());
  TextEdit->setObjectName("TextEdit");
  TextEdit->setMaxLength(40);
  cbKanal = new QComboBox(gbProgramm);
  cbKanal->setObjectName("cbKanal");
  FormatBtn = new QPushButton("Format...", gbProgramm);
  FormatBtn->setObjectName("FormatBtn");

  auto* buttons = new QVBoxLayout;
  buttons->addStretch();
  buttons->addWidget(AddBtn);
  buttons->addWidget(DelBtn);
  buttons->addStretch();
  auto* fields = new QGridLayout;
  fields->addWidget(ZeileLabel, 0, 0);
  fields->addWidget(seZeile, 0, 1);
  fields->addWidget(SpalteLabel, 0, 2);
  fields->addWidget(seSpalte, 0, 3);
  fields->addWidget(ParamLabel, 1, 0, 1, 4);
  // The channel list stands in the text field's place; one of them shows.
  fields->addWidget(TextEdit, 2, 0, 1, 3);
  fields->addWidget(cbKanal, 2, 0, 1, 3);
  fields->addWidget(FormatBtn, 2, 3);
  auto* prog = new QGridLayout(gbProgramm);
  prog->addWidget(lbInsertType, 0, 0);
  prog->addLayout(buttons, 0, 1);
  prog->addWidget(lbProgramm, 0, 2);
  prog->addLayout(fields, 1, 0, 1, 3);
  prog->setColumnStretch(2, 2);

  cb_clearOnStop = new QCheckBox(this);
  cb_clearOnStop->setObjectName("cb_clearOnStop");
  OKBtn = new QPushButton("&OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  Button2 = new QPushButton(this);
  Button2->setObjectName("Button2");

  auto* top = new QHBoxLayout;
  top->addWidget(gbLCD);
  top->addWidget(gb_Screen, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(cb_clearOnStop);
  bottom->addStretch();
  bottom->addWidget(OKBtn);
  bottom->addWidget(Button2);
  auto* v = new QVBoxLayout(this);
  v->addLayout(top);
  v->addWidget(gbDisplay);
  v->addWidget(gbProgramm, 1);
  v->addLayout(bottom);
  resize(363, 396);

  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  // Handlers test filling_ to ignore changes made by code, and m_ because the dialog exists before
  // and after Run without a model.
  connect(TypeCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (filling_ || !m_) return;
    m_->DisplayType = i;
    UpdateView();
  });
  connect(cbScreen, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (filling_ || !m_) return;
    m_->SelectedScreen = i;
    // The insert index belongs to the screen just left, so it is dropped before the view is built
    // for the new one.
    m_->SelectedInsert = -1;
    UpdateView();
  });
  connect(lbInsertType, &QListWidget::currentRowChanged, this, [this](int r) {
    if (filling_ || !m_) return;
    m_->SelectedKind = r;
    UpdateView();
  });
  // Going through click() keeps the button's state in force: a double click does nothing while the
  // button is disabled.
  connect(lbInsertType, &QListWidget::itemDoubleClicked, this, [this] { AddBtn->click(); });
  connect(AddBtn, &QPushButton::clicked, this, [this] {
    if (!m_) return;
    m_->AddInsert();
    UpdateView();
  });
  connect(DelBtn, &QPushButton::clicked, this, [this] {
    if (!m_) return;
    m_->DeleteInsert();
    UpdateView();
  });
  connect(lbProgramm, &QListWidget::currentRowChanged, this, [this](int r) {
    if (filling_ || !m_) return;
    m_->SelectedInsert = r;
    UpdateView();
  });
  // As above, so a double click on an insert without a channel opens no format form, because
  // ShowInsert has disabled the button.
  connect(lbProgramm, &QListWidget::itemDoubleClicked, this, [this] { FormatBtn->click(); });
  // Both spin boxes share this handler, and each change hands row and column to the model
  // together.
  auto rowColumn = [this] {
    if (filling_ || !m_) return;
    m_->SetRowColumn(seZeile->value(), seSpalte->value());
    UpdateView();
  };
  connect(seZeile, &QSpinBox::valueChanged, this, rowColumn);
  connect(seSpalte, &QSpinBox::valueChanged, this, rowColumn);
  connect(TextEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (filling_ || !m_) return;
    const auto kept = KeptQ(t);  // a refused letter is taken back by the field's guard
    // A refused text never reaches the model, which keeps the last accepted one.
    if (!kept) return;
    m_->SetText(*kept);
    UpdateView();
  });
  connect(cbKanal, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Index -1 means no channel is chosen and is not stored.
    if (filling_ || !m_ || i < 0) return;
    m_->SetChannel(i);
    UpdateView();
  });
  connect(FormatBtn, &QPushButton::clicked, this, [this] {
    if (!m_) return;
    m_->EditFormat();
    UpdateView();
  });
  connect(cb_clearOnStop, &QCheckBox::toggled, this, [this](bool b) {
    if (!filling_ && m_) m_->ClearOnStop = b;
  });
  // Comes last because it writes to widgets made above; it also fills the screen and channel
  // lists, which have no entries until then.
  Localize();
}

void TLCDDlg::Localize() {
  const int lang = LanguageIndex;
  gb_Screen->setTitle(Pick3(lang, "Schirmauswahl", "Schirmauswahl", "Écran choisi"));
  gbDisplay->setTitle(Pick3(lang, "Display", "Display", "Affichage"));
  gbProgramm->setTitle(Pick3(lang, "Programm", "Program", "Programme"));
  ZeileLabel->setText(Pick3(lang, "Zeile:", "Row", "Ligne"));
  SpalteLabel->setText(Pick3(lang, "Spalte:", "Column", "Colonne"));
  ParamLabel->setText(Pick3(lang, "Parameter", "Parameter", "Paramètre"));
  cb_clearOnStop->setText(Pick3(lang, "Anzeige bei Stop löschen", "Clear display on stop", "Affichage clair sur l'arrêt"));
  Button2->setText(Pick3(lang, "&Abbrechen", "&Cancel", "&Annuler"));
  // The old flag is restored at the end rather than cleared, so a call made during another fill
  // leaves that fill protected.
  const bool was = filling_;
  filling_ = true;
  // Clearing a combo box loses its selection, so both indexes are saved and set again after the
  // refill. On the first call both are -1 and the boxes stay without a selection.
  const int screen = cbScreen->currentIndex(), channel = cbKanal->currentIndex();
  cbScreen->clear();
  for (int n = 0; n < kLcdScreens; ++n) cbScreen->addItem(ToQ(ScreenListItem(n)));
  cbScreen->setCurrentIndex(screen);
  cbKanal->clear();
  for (int n = 0; n < kLcdChannels; ++n)
    cbKanal->addItem(Pick3(lang, "Eingang ", "Input ", "Entrée ") + QString::number(n));
  cbKanal->setCurrentIndex(channel);
  filling_ = was;
}

// Connects the dialog to a model and must run before the controls have any effect. The filling
// flag covers the first settings, so showing the model does not write to it.
void TLCDDlg::Bind(TLCDDialogModel& m) {
  m_ = &m;
  PaintBox1->Model = &m;
  Localize();
  filling_ = true;
  // A type outside the list is shown as no selection; the value in the model is left as it is.
  TypeCombo->setCurrentIndex(m.DisplayType >= 0 && m.DisplayType < kLcdTypes ? m.DisplayType : -1);
  cbScreen->setCurrentIndex(m.SelectedScreen);
  cb_clearOnStop->setChecked(m.ClearOnStop);
  filling_ = false;
  // The selections start afresh for each binding, while the chosen screen is kept from the model.
  m.SelectedKind = 0;
  m.SelectedInsert = -1;
  UpdateView();
}

int TLCDDlg::Run(TLCDDialogModel& m) {
  Bind(m);
  const int r = exec() == QDialog::Accepted ? mrOK : mrCancel;
  // The dialog lives on after this call but the model belongs to the caller, so both pointers are
  // cleared. A later repaint or signal then finds null instead of a model that may be gone.
  m_ = nullptr;
  PaintBox1->Model = nullptr;
  return r;
}

// The model updates itself first, since the controls below are set from its values. Every change
// that affects the picture or the list ends here.
void TLCDDlg::UpdateView() {
  if (!m_) return;
  m_->UpdateView();
  filling_ = true;
  AddBtn->setEnabled(m_->SelectedKind >= 0);
  lbInsertType->setCurrentRow(m_->SelectedKind);
  const auto size = m_->PanelSize();
  Display->setFixedSize(size.Width, size.Height);
  // The frame line takes 2 pixels on each side: a panel 200 wide gives a preview 196 wide,
  // starting at 2.
  PaintBox1->setGeometry(2, 2, size.Width - 4, size.Height - 4);
  const QRect area = gbDisplay->contentsRect();
  // Centres the panel in the group box: with 340 pixels of room and a panel of 200, it starts 170
  // - 100 = 70 pixels from the left edge.
  Display->move(area.x() + (area.width() / 2 - size.Width / 2), area.y() + (area.height() / 2 - size.Height / 2));
  // Clearing the list reports row -1 as current. Without filling_ the handler would store that and
  // lose the selected insert before it is set again below.
  lbProgramm->clear();
  for (const std::string& line : m_->ProgramLines()) lbProgramm->addItem(ToQ(line));
  lbProgramm->setCurrentRow(m_->SelectedInsert);
  filling_ = false;
  // Called after the flag is cleared, because ShowInsert sets and clears it on its own and does
  // not restore an earlier state.
  ShowInsert();
  PaintBox1->update();
}

// Shows the selected insert in the fields. Without one, the row, column and text fields are
// disabled and keep their last values.
void TLCDDlg::ShowInsert() {
  TInsert* in = m_ ? m_->Insert() : nullptr;
  filling_ = true;
  DelBtn->setEnabled(in != nullptr);
  seZeile->setEnabled(in != nullptr);
  seSpalte->setEnabled(in != nullptr);
  if (in) {
    // Typing leads back here through the text handler and UpdateView. Writing the same text again
    // would throw the cursor to the end on each key, so equal text is left alone.
    if (TextEdit->text() != ToQ(in->Text)) TextEdit->setText(ToQ(in->Text));
    seZeile->setValue(in->Row);
    seSpalte->setValue(in->Column);
    cbKanal->setCurrentIndex(in->Channel);
  }
  // An insert that uses a channel shows the channel list and allows the format form; any other
  // shows the text field, and so does having no insert.
  const bool channel = in && in->UsesChannel();
  cbKanal->setVisible(channel);
  TextEdit->setVisible(!channel);
  TextEdit->setEnabled(in != nullptr);
  FormatBtn->setEnabled(channel);
  filling_ = false;
}

// ---- number format ----------------------------------------------------------------------------

TLCDFormatDLG::TLCDFormatDLG(QWidget* parent) : QDialog(parent) {
  setObjectName("LCDFORMATDLG");
  gbFormat = new QGroupBox("Format", this);
  StellenLabel = new QLabel(gbFormat);
  NachkommaLabel = new QLabel(gbFormat);
  HTextLabel = new QLabel("High:", gbFormat);
  LTextLabel = new QLabel("Low:", gbFormat);
  StellenEdit = new QSpinBox(gbFormat);
  StellenEdit->setObjectName("StellenEdit");
  // The upper limit of 8 holds only until Fill replaces it with the setup's own.
  StellenEdit->setRange(1, 8);
  NachkommaEdit = new QSpinBox(gbFormat);
  NachkommaEdit->setObjectName("NachkommaEdit");
  NachkommaEdit->setRange(1, 8);
  HTextEdit = new QLineEdit(gbFormat);
  KeepLettersOf(HTextEdit, std::string());
  HTextEdit->setObjectName("HTextEdit");
  HTextEdit->setMaxLength(40);
  LTextEdit = new QLineEdit(gbFormat);
  KeepLettersOf(LTextEdit, std::string());
  LTextEdit->setObjectName("LTextEdit");
  LTextEdit->setMaxLength(40);
  cbVorzeichen = new QCheckBox(gbFormat);
  cbVorzeichen->setObjectName("cbVorzeichen");
  cbNullen = new QCheckBox(gbFormat);
  cbNullen->setObjectName("cbNullen");
  cbRechtsbuendig = new QCheckBox(gbFormat);
  cbRechtsbuendig->setObjectName("cbRechtsbuendig");
  OKBtn = new QPushButton("&OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(this);
  CancelBtn->setObjectName("CancelBtn");
  auto* g = new QGridLayout(gbFormat);
  g->addWidget(StellenLabel, 0, 0);
  g->addWidget(StellenEdit, 0, 1);
  g->addWidget(NachkommaLabel, 1, 0);
  g->addWidget(NachkommaEdit, 1, 1);
  g->addWidget(HTextLabel, 2, 0);
  g->addWidget(HTextEdit, 2, 1);
  g->addWidget(LTextLabel, 3, 0);
  g->addWidget(LTextEdit, 3, 1);
  g->addWidget(cbVorzeichen, 4, 0, 1, 2);
  g->addWidget(cbNullen, 5, 0, 1, 2);
  g->addWidget(cbRechtsbuendig, 6, 0, 1, 2);
  auto* b = new QHBoxLayout;
  b->addStretch();
  b->addWidget(OKBtn);
  b->addWidget(CancelBtn);
  auto* v = new QVBoxLayout(this);
  v->addWidget(gbFormat);
  v->addLayout(b);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  Localize();
}

void TLCDFormatDLG::Localize() {
  const int lang = LanguageIndex;
  StellenLabel->setText(Pick3(lang, "Stellen:", "Digits", "Chiffres"));
  NachkommaLabel->setText(Pick3(lang, "Nachkomma:", "Decimal places", "Positions décimales"));
  cbVorzeichen->setText(Pick3(lang, "&Vorzeichen anzeigen", "&Sign indication", "Indication de &signe"));
  cbNullen->setText(Pick3(lang, "Führende &Nullen unterdrücken", "No leading &zero", "Aucun &zéro principal"));
  cbRechtsbuendig->setText(Pick3(lang, "&Rechtsbündig", "Flush &right", "Á &droite"));
  CancelBtn->setText(Pick3(lang, "&Abbrechen", "&Cancel", "&Annuler"));
}

// The form is reused, so the texts are set again here in case the language has changed since it
// was made.
void TLCDFormatDLG::Fill(const TLCDFormatSetup& s) {
  Localize();
  setWindowTitle(ShownQ(files::Readable(s.Caption)));
  // The limit has to be set before the value. If the last call left it at 3, a value of 6 set
  // first would be cut to 3 even when 8 digits are now allowed. A MaxDigits of 0 is raised to 1,
  // the lowest value of the box.
  StellenEdit->setMaximum(std::max(s.MaxDigits, 1));
  StellenEdit->setValue(s.Digits);
  NachkommaEdit->setValue(s.Decimals);
  HTextEdit->setText(ToQ(s.HighText));
  LTextEdit->setText(ToQ(s.LowText));
  cbVorzeichen->setChecked(s.ShowSign);
  cbNullen->setChecked(s.NoLeadingZeros);
  cbRechtsbuendig->setChecked(s.FlushRight);
  // Each label is switched together with its field. Switched-off fields are still filled, because
  // Apply reads them too.
  for (QWidget* w : {static_cast<QWidget*>(StellenLabel), static_cast<QWidget*>(StellenEdit)}) w->setEnabled(s.DigitsOn);
  for (QWidget* w : {static_cast<QWidget*>(NachkommaLabel), static_cast<QWidget*>(NachkommaEdit)}) w->setEnabled(s.DecimalsOn);
  for (QWidget* w : {static_cast<QWidget*>(HTextLabel), static_cast<QWidget*>(HTextEdit), static_cast<QWidget*>(LTextLabel),
                     static_cast<QWidget*>(LTextEdit)})
    w->setEnabled(s.TextsOn);
  cbVorzeichen->setEnabled(s.SignOn);
  cbNullen->setEnabled(s.ZerosOn);
  cbRechtsbuendig->setEnabled(s.RightOn);
}

// Reads every field, enabled or not, so settings the user could not reach come back from the
// controls as Fill left them.
void TLCDFormatDLG::Apply(TLCDFormatSetup& s) const {
  s.Digits = StellenEdit->value();
  s.Decimals = NachkommaEdit->value();
  s.ShowSign = cbVorzeichen->isChecked();
  s.NoLeadingZeros = cbNullen->isChecked();
  s.FlushRight = cbRechtsbuendig->isChecked();
  s.LowText = KeptTextOf(LTextEdit);
  s.HighText = KeptTextOf(HTextEdit);
}

int TLCDFormatDLG::Run(TLCDFormatSetup& s) {
  Fill(s);
  // On Cancel the setup is left unwritten, since Apply is the only step that changes it.
  if (exec() != QDialog::Accepted) return mrCancel;
  Apply(s);
  return mrOK;
}

// The installed functions hold the bare pointers, so each form must live as long as its function
// is installed. Passing null for one removes that one and does not affect the other.
void InstallLcdDialogs(TLCDDlg* dlg, TLCDFormatDLG* format) {
  if (dlg)
    SetLcdForm([dlg](TLCDDialogModel& m) { return dlg->Run(m); });
  else
    SetLcdForm(nullptr);
  if (format)
    SetLcdFormatForm([format](TLCDFormatSetup& s) { return format->Run(s); });
  else
    SetLcdFormatForm(nullptr);
}
