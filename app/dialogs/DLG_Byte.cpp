/*
 * Edits a table of 256 byte sequences, one for each byte value, with a hex preview of the current
 * row. Fill() copies a setup into the grid and Apply() copies the grid back; between them the grid
 * alone holds the texts. OK closes the dialog only when no sequence is too long. The function
 * registered at the end runs the whole round, and the caller's setup changes only after OK.
 */
#include "app/dialogs/DLG_Byte.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>

#include "app/dialogs/DLG_Fram.h"
#include "core/Translator.h"
#include "hardware/Hex_Fkt.h"
#include "platform/Ansi.h"
#include "platform/UiServices.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"

// The language is read once, so a form that is kept goes on showing the language it was built in.
TByte_Dlg::TByte_Dlg(QWidget* parent) : QDialog(parent) {
  setObjectName("Byte_Dlg");
  const int lang = LanguageIndex;
  setWindowTitle(Pick3(lang, "Bytefolgen definieren", "Byte sequences", "Séquence d'octets"));
  // Row 0 is the heading, and the sequence for byte b stands in row b + 1, so $FF is in row 256.
  Grid = new QTableWidget(257, 2, this);
  KeepLettersOf(Grid, 1, std::string());
  Grid->setObjectName("Grid");
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->setColumnWidth(0, 50);
  Grid->setColumnWidth(1, 222);
  Grid->verticalHeader()->setDefaultSectionSize(15);
  Grid->verticalHeader()->setMinimumSectionSize(15);
  // Enabled but neither selectable nor editable, and coloured like a button: the first column
  // serves as row headings.
  auto fixed = [&](int row, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(palette().button());
    Grid->setItem(row, 0, item);
  };
  fixed(0, " Nr.");
  char label[8];
  for (int b = 0; b < 256; ++b) {
    // b = 10 gives " $0A" in row 11.
    std::snprintf(label, sizeof label, " $%02X", b);
    fixed(b + 1, label);
  }
  // Every row gets an item, because Fill(), Apply() and setMonitor() use Grid->item(r, 1) without
  // a null check.
  for (int r = 0; r < 257; ++r) Grid->setItem(r, 1, new QTableWidgetItem);
  Label3 = new QLabel(Pick3(lang, "Übertragungsvorschau (HEX)", "Preview [HEX]", "Pré-visualisation [HEX]"), this);
  MonitorMemo = NewHexMonitor(this);
  MonitorMemo->setObjectName("MonitorMemo");
  MonitorMemo->setEnabled(false);
  QStringList help;
  help << Pick3(lang, "Sie können 256 Bytefolgen definieren. Verwenden Sie", "You may define 256 byte sequences. Format:",
                "Vous pouvez définir une séquence de 256 octets. Format:")
       << "";
  // The format lines as the form always showed them (its own wording differs from the frame
  // dialog's in French only).
  switch (lang) {
    case 1: help << ByteSequenceFormatLines(1); break;
    case 2:
      help << QString::fromUtf8("- Texte entre parenthèses: \"Hello\"") << QString::fromUtf8("- Valeur décimale: 127")
           << QString::fromUtf8("- valeur héxadecimale: $0D $10");
      break;
    default: help << ByteSequenceFormatLines(0); break;
  }
  help << "" << Pick3(lang, "Trennen Sie Werte mit Leerzeichen.", "Separate values with SPACE.",
                      "Séparez les valeurs avec des espaces.");
  Memo2 = NewHelpMemo(this, help, 120);
  Memo2->setObjectName("Memo2");
  Memo2->setEnabled(false);
  Button1 = new QPushButton(Pick3(lang, "&Abbrechen", "&Cancel", "&Annuler"), this);
  Button2 = new QPushButton("&OK", this);
  Button2->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button2, &QPushButton::clicked, this, &TByte_Dlg::accept);
  // The preview follows both a move to another cell and an edit. Connected only now, so filling
  // the grid above does not call setMonitor() for each item.
  connect(Grid, &QTableWidget::currentCellChanged, this, [this] { setMonitor(); });
  connect(Grid, &QTableWidget::cellChanged, this, [this] { setMonitor(); });

  auto* v = new QVBoxLayout(this);
  v->addWidget(Grid, 1);
  v->addWidget(Label3);
  v->addWidget(MonitorMemo);
  v->addWidget(Memo2);
  auto* b = new QHBoxLayout;
  b->addStretch();
  b->addWidget(Button1);
  b->addWidget(Button2);
  v->addLayout(b);
  resize(310, 560);
}

// Texts is indexed by grid row, heading row included. Rows beyond its end keep what they showed.
void TByte_Dlg::Fill(const TByteSequenceSetup& setup) {
  for (int r = 0; r < 257 && r < static_cast<int>(setup.Texts.size()); ++r)
    Grid->item(r, 1)->setText(ToQ(setup.Texts[static_cast<std::size_t>(r)]));
  Grid->setCurrentCell(1, 1);
}

void TByte_Dlg::Apply(TByteSequenceSetup& setup) const {
  // The result has 257 entries whatever size came in, matching the grid rows.
  setup.Texts.resize(257);
  for (int r = 0; r < 257; ++r) setup.Texts[static_cast<std::size_t>(r)] = KeptQ(Grid->item(r, 1)->text()).value_or(std::string());
}

void TByte_Dlg::setMonitor() {
  MonitorMemo->clear();
  int row = Grid->currentRow();
  // There is no current row until a cell has been chosen; the preview then stays empty.
  if (row < 0) return;
  MonitorMemo->appendPlainText(ToQ(ByteSequencePreview(KeptQ(Grid->item(row, 1)->text()).value_or(std::string()))));
}

// Checks a scratch copy, so the caller's setup is untouched while the dialog is open. A negative
// result means that no sequence is too long.
void TByte_Dlg::accept() {
  TByteSequenceSetup s;
  Apply(s);
  int bad = FirstOversizedSequence(s);
  if (bad >= 0) {
    char hex[12];
    std::snprintf(hex, sizeof hex, "%02X", bad);
    ui::Ui().MessageBox(LossyFromQ(windowTitle()),
                        ByLanguage("Die Bytefolge $"_a + hex + " ergibt mehr als 255 Bytes.",
                                   std::string("The byte sequence $") + hex + " gives more than 255 bytes.",
                                   "La s\xE9quence $" + std::string(hex) + " donne plus de 255 octets."),
                        ui::Buttons::OK, ui::Icon::Warning);
    // bad counts sequences, not rows: 10 is reported as $0A and selects row 11. Returning without
    // QDialog::accept() keeps the dialog open at that cell.
    Grid->setCurrentCell(bad + 1, 1);
    return;
  }
  QDialog::accept();
}

void TByte_Dlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Fill() may leave the current cell where it was, which sends no currentCellChanged, so the
  // preview is refreshed on showing.
  setMonitor();
}

// The lambda keeps the bare pointer: a form passed here must live as long as the function may be
// called. With null, each call builds its own dialog, in the language of that moment, and destroys
// it on return.
void InstallByteDialog(TByte_Dlg* form) {
  SetByteSequenceForm([form](TByteSequenceSetup& s) {
    std::unique_ptr<TByte_Dlg> fresh;
    TByte_Dlg* d = form;
    if (!d) {
      fresh = std::make_unique<TByte_Dlg>();
      d = fresh.get();
    }
    d->Fill(s);
    // 2 means cancelled, with s unchanged; 1 means accepted, with the grid's texts in s.
    if (d->exec() != QDialog::Accepted) return 2;
    d->Apply(s);
    return 1;
  });
}
