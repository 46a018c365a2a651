/*
 * Shows the points of a correction table in a grid and passes clicks and keys to the model object
 * Form, then redraws the widgets from what the model holds. Fill loads a setup into Form, the user
 * edits it there, and Apply writes the result back; the function installed at the end calls Apply
 * only after OK, so nothing is written to the setup on Cancel. While code writes to the grid,
 * showing_ is set, so that the selection signals this raises are not taken for the user's.
 */
#include "app/dialogs/DLG_Korrekturtabelle.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWhatsThis>

#include "core/Props.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"
#include "platform/ShownNames.h"

TKorrekturtabelleDlg::TKorrekturtabelleDlg(QWidget* parent) : QDialog(parent) {
  const int l = LanguageIndex;
  setObjectName("KorrekturtabelleDlg");
  setWindowTitle(Pick3(l, "Korrekturtabelle", "Table of correction", "Table de correction"));
  setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
  setFixedSize(376, 368);

  Grid = new QTableWidget(0, 2, this);
  Grid->setObjectName("Grid");
  Grid->setGeometry(8, 8, 184, 214);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->verticalHeader()->hide();
  Grid->verticalHeader()->setDefaultSectionSize(16);
  Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Grid->setColumnWidth(0, 79);
  Grid->setColumnWidth(1, 83);
  Grid->setHorizontalHeaderLabels({Pick3(l, "Eingang", "Input", "Entrée"), Pick3(l, "Ausgang", "Output", "Sortie")});
  // Grid rows count from 0 and the model's rows from 1, so a click on the top line passes 1. This
  // signal also comes when the clicked line is already the current one, where currentCellChanged
  // stays silent.
  connect(Grid, &QTableWidget::cellClicked, this, [this](int row, int) {
    if (showing_) return;
    Form.ClickRow(row + 1);
    ShowModel();
  });
  // Catches moves made with the arrow keys. Row -1, which means no current cell, is not passed on.
  connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (showing_ || row < 0) return;
    Form.ClickRow(row + 1);
    ShowModel();
  });

  L_Hinweis = new QLabel(Pick3(l,
                               "Ausgangswerte zwischen, unter und über den Eingangswerte werden linear interpoliert. "
                               "Dazu sind mindestens zwei Wertepaare erforderlich.",
                               "Output values between, below and above the input values are linear interpolated. "
                               "Therefore at least two points are required.",
                               "Les valeurs de sortie en dessous et au dessus des valeurs saisies seront linéairement "
                               "interpolées. Aussi deux points sont au minimum requis."),
                         this);
  L_Hinweis->setWordWrap(true);
  L_Hinweis->setStyleSheet("color: grey");
  L_Hinweis->setGeometry(8, 228, 184, 100);
  L_Hinweis->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  GroupBox = new QGroupBox(Pick3(l, "Korrekturwert", "Correction value", "Valeur de correction"), this);
  GroupBox->setGeometry(200, 4, 168, 290);
  L_Eingang = new QLabel(Pick3(l, "Eingang", "Input", "Entrée"), GroupBox);
  L_Eingang->setGeometry(12, 22, 144, 16);
  E_Eingang = new QLineEdit("0", GroupBox);
  E_Eingang->setObjectName("E_Eingang");
  E_Eingang->setGeometry(12, 40, 144, 22);
  L_Ausgang = new QLabel(Pick3(l, "Ausgang", "Output", "Sortie"), GroupBox);
  L_Ausgang->setGeometry(12, 68, 144, 16);
  E_Ausgang = new QLineEdit("0", GroupBox);
  E_Ausgang->setObjectName("E_Ausgang");
  E_Ausgang->setGeometry(12, 86, 144, 22);
  // textEdited comes only from typing, not from setText, so ShowModel can write the fields without
  // ending up here. The grid follows Form.Row after the edit. ShowModel is not called, because it
  // selects the whole input text and the next key would then replace what was just typed.
  connect(E_Eingang, &QLineEdit::textEdited, this, [this](const QString& t) {
    Form.EditInput(LossyFromQ(t));
    showing_ = true;
    Grid->selectRow(Form.Row - 1);
    showing_ = false;
    UpdateButtons();
  });
  connect(E_Ausgang, &QLineEdit::textEdited, this, [this](const QString& t) {
    Form.EditOutput(LossyFromQ(t));
    UpdateButtons();
  });

  // The action is copied into the click handler, so it outlives this constructor. The redraw after
  // it shows whatever the action did to the list and the current row.
  auto button = [this, l](const char* de, const char* en, const char* fr, int y, auto action) {
    auto* b = new QPushButton(Pick3(l, de, en, fr), GroupBox);
    b->setGeometry(12, y, 144, 27);
    connect(b, &QPushButton::clicked, this, [this, action] {
      action();
      ShowModel();
    });
    return b;
  };
  B_Aendern = button("<<< Ä&ndern", "<<< Cha&nge", "<<< Cha&nger", 120, [this] { Form.Change(); });
  B_Hinzufuegen = button("<<< &Hinzufügen", "<<< &Add", "<<< &Ajouter", 152, [this] { Form.AddPoint(); });
  B_Loeschen = button("&Löschen", "&Delete", "&Effacer", 184, [this] { Form.DeletePoint(); });
  B_AllesLoeschen = button("All&es löschen", "C&lear", "En&lever", 216, [this] { Form.ClearAll(); });
  B_Import = button("&Import...", "&Import...", "&Import...", 252, [this] { Form.Import(); });

  CB_Laufzeit = new QCheckBox(ToQ(Translate("Zur Laufzeit einstellbar")), this);
  CB_Laufzeit->setGeometry(8, 338, 184, 22);
  B_OK = new QPushButton("&OK", this);
  B_OK->setDefault(true);
  B_OK->setGeometry(200, 334, 80, 27);
  B_Abbrechen = new QPushButton(Pick3(l, "&Abbrechen", "&Cancel", "&Annuler"), this);
  B_Abbrechen->setGeometry(288, 334, 80, 27);
  connect(B_OK, &QPushButton::clicked, this, [this] { done(mrOK); });
  connect(B_Abbrechen, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// The list must be in the model before Refresh, and ShowModel comes last because it copies the
// model's state to the widgets.
void TKorrekturtabelleDlg::Fill(const TKorrekturtabelleSetup& s) {
  setWindowTitle(ShownQ(files::Readable(s.Caption)));
  HelpContext = s.HelpContext;
  Form.List.Assign(s.List);
  Form.RuntimeEdit = s.RuntimeEdit;
  CB_Laufzeit->setChecked(s.RuntimeEdit);
  // Hidden outside design time, the box still keeps its tick, so Apply hands back the value that
  // came in.
  CB_Laufzeit->setVisible(s.DesignTime);
  Form.Refresh();
  ShowModel();
}

// The tick is read from the check box because no handler carries it into Form.RuntimeEdit.
void TKorrekturtabelleDlg::Apply(TKorrekturtabelleSetup& s) const {
  s.RuntimeEdit = CB_Laufzeit->isChecked();
  s.List.Assign(Form.List);
}

void TKorrekturtabelleDlg::ShowModel() {
  showing_ = true;
  const int n = Form.List.Count();
  Grid->setRowCount(n);
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 2; ++c) {
      const Value v = c == 0 ? Form.List[i].Eingang : Form.List[i].Ausgang;
      auto* item = Grid->item(i, c);
      // Rows added by setRowCount have no items yet. Existing items are reused and only get new
      // text.
      if (!item) {
        item = new QTableWidgetItem;
        Grid->setItem(i, c, item);
      }
      item->setText(ToQ(TKorrekturtabelleForm::CellText(v)));
    }
  }
  if (Form.Row >= 1 && Form.Row <= n) Grid->selectRow(Form.Row - 1);
  if (E_Eingang->text() != ToQ(Form.InputText)) E_Eingang->setText(ToQ(Form.InputText));
  if (E_Ausgang->text() != ToQ(Form.OutputText)) E_Ausgang->setText(ToQ(Form.OutputText));
  // The whole input value is selected, so the next key typed there replaces it.
  E_Eingang->selectAll();
  showing_ = false;
  UpdateButtons();
}

void TKorrekturtabelleDlg::UpdateButtons() {
  B_Loeschen->setEnabled(Form.CanDelete());
  B_AllesLoeschen->setEnabled(Form.CanDelete());
  B_Hinzufuegen->setEnabled(Form.CanAdd());
  B_Aendern->setEnabled(Form.CanChange());
}

bool TKorrekturtabelleDlg::event(QEvent* e) {
  // The title bar's question mark starts this mode. It is left at once and the help topic opens
  // instead.
  if (e->type() == QEvent::EnterWhatsThisMode) {
    QWhatsThis::leaveWhatsThisMode();
    ShowHelpTopic(HelpContext);
    return true;
  }
  return QDialog::event(e);
}

void InstallKorrekturtabelleDlg() {
  SetKorrekturtabelleForm([](TKorrekturtabelleSetup& s) {
    TKorrekturtabelleDlg d;
    d.Fill(s);
    const int result = d.exec();
    if (result == mrOK) d.Apply(s);
    // Closing the window by its frame or with Escape makes exec return 0, which is neither
    // button's code; it is reported as mrCancel.
    return result == mrOK ? static_cast<int>(mrOK) : static_cast<int>(mrCancel);
  });
}
