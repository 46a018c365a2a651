/*
 * Edits the switching times, colours and hint of a timer element on a working copy, so that Cancel
 * leaves the element's settings as they were. Fill copies the element into the controls and into
 * Zeiten, the handlers change only those, and Apply writes them back after OK. Each change to the
 * times goes the same way: alter Zeiten, sort it, rebuild the list box with FillList. List row and
 * index in Zeiten are therefore always the same number, and the Selected flag inside an entry
 * carries the selection across a sort.
 */
#include "panel/dialogs/DLG_WochenUhr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWhatsThis>

#include "core/Publics.h"
#include "core/Translator.h"
#include "panel/FP_Element.h"
#include "panel/dialogs/PanelDlg.h"
#include "panel/timers/FP_Schaltuhr.h"
#include "platform/Clock.h"
#include "platform/Ansi.h"
#include "platform/UiServices.h"
#include "platform/qt/LangText.h"
#include "platform/qt/PickColor.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"

namespace {
// When set, it runs in place of the modal loop in WochenUhrEigenschaften and supplies the result.
std::function<int(TWochenUhr_Dlg&)> g_runner;

// Sunday has to stay first: ReadEditor stores the list index plus one as the day, and
// ZeitenListboxClick takes one off again. The German words are the keys handed to Translate.
const char* const kWeekdays[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};

// The range starts at 0 and the spin box clamps to max, so ReadEditor needs no check of its own:
// hours stay within 0 to 23, minutes and seconds within 0 to 59.
QSpinBox* Spin(QWidget* parent, int x, int max) {
  auto* s = new QSpinBox(parent);
  s->setGeometry(x, 40, 40, 22);
  s->setRange(0, max);
  return s;
}

void SetLabelColour(QLabel* l, TColor c) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, TColorToQColor(c));
  l->setPalette(p);
}
}  // namespace

TWochenUhr_Dlg::TWochenUhr_Dlg(QWidget* parent) : QDialog(parent) {
  setObjectName("WochenUhr_Dlg");
  const int lang = LanguageIndex;
  setWindowTitle(Pick3(lang, "Wochenschaltuhr", "Week timer", "Timer semaine"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, !CompiledMode);
  setFixedSize(469, 302);
  QFont small = font();
  small.setPixelSize(11);
  setFont(small);

  GroupBox3 = new QGroupBox(Pick3(lang, "Schaltzeiten", "Alarm time", "Heure d'alarme"), this);
  GroupBox3->setGeometry(16, 6, 441, 185);
  Label4 = new QLabel("H   :   M   :   S", GroupBox3);
  Label4->setGeometry(8, 22, 110, 16);
  STD = Spin(GroupBox3, 5, 23);
  MIN = Spin(GroupBox3, 42, 59);
  SEK = Spin(GroupBox3, 79, 59);
  TagCombo = new QComboBox(GroupBox3);
  TagCombo->setGeometry(5, 69, 114, 22);
  for (const char* d : kWeekdays) TagCombo->addItem(ToQ(Translate(d)));
  GroupBox4 = new QGroupBox(GroupBox3);
  GroupBox4->setGeometry(5, 98, 114, 44);
  RB_Ein = new QRadioButton(Pick3(lang, "E&IN", "O&N", "O&N"), GroupBox4);
  RB_Ein->setGeometry(8, 12, 50, 22);
  RB_Ein->setChecked(true);
  RB_Aus = new QRadioButton(Pick3(lang, "A&US", "O&FF", "O&FF"), GroupBox4);
  RB_Aus->setGeometry(58, 12, 52, 22);
  NeuBtn = new QPushButton(Pick3(lang, "&Neu >>>", "&Add >>>", "&Ajouter >>>"), GroupBox3);
  NeuBtn->setGeometry(131, 38, 88, 25);
  DeleteBtn = new QPushButton(Pick3(lang, "&Löschen", "&Delete", "&Effacer"), GroupBox3);
  DeleteBtn->setGeometry(131, 125, 88, 22);
  DeleteAllBtn = new QPushButton(Pick3(lang, "&Alle löschen", "&Delete all", "&Effacer tout"), GroupBox3);
  DeleteAllBtn->setGeometry(131, 149, 88, 22);
  Label3 = new QLabel(Pick3(lang, "Schaltfolge", "Sequence", "Séquence"), GroupBox3);
  Label3->setGeometry(227, 20, 202, 16);
  Label3->setAlignment(Qt::AlignHCenter);
  ZeitenListbox = new QListWidget(GroupBox3);
  ZeitenListbox->setGeometry(227, 37, 202, 131);
  ZeitenListbox->setUniformItemSizes(true);

  GroupBox1 = new QGroupBox(Pick3(lang, "Farben", "Colour", "Couleur"), this);
  GroupBox1->setGeometry(16, 194, 150, 68);
  Label1 = new QLabel(Pick3(lang, "Zeichenfarbe:", "System time:", "Heure système:"), GroupBox1);
  Label1->setGeometry(8, 20, 100, 20);
  S_Zeichen = new TColorSwatch(GroupBox1);
  S_Zeichen->setGeometry(118, 20, 20, 20);
  Label2 = new QLabel(Pick3(lang, "Hintergrund:", "Background:", "Fond:"), GroupBox1);
  Label2->setGeometry(8, 42, 100, 20);
  S_BK = new TColorSwatch(GroupBox1);
  S_BK->setGeometry(118, 42, 20, 20);

  GroupBox2 = new QGroupBox(Pick3(lang, "Vorschau", "Preview", "Pré-visualisation"), this);
  GroupBox2->setGeometry(172, 194, 115, 68);
  S_Vorschau = new TColorSwatch(GroupBox2);
  S_Vorschau->setGeometry(10, 16, 95, 47);
  // The preview swatch gets no mouse handler, unlike the two colour swatches, so it shows the
  // plain arrow.
  S_Vorschau->setCursor(Qt::ArrowCursor);
  L_Vorschau = new QLabel(GroupBox2);
  L_Vorschau->setGeometry(16, 20, 86, 18);
  L_Vorschau2 = new QLabel(GroupBox2);
  L_Vorschau2->setGeometry(16, 40, 86, 18);
  // Both labels are created after S_Vorschau in the same group box and so lie on top of it. Mouse
  // events pass through them to the swatch below.
  for (QLabel* l : {L_Vorschau, L_Vorschau2}) {
    QFont f("Arial");
    f.setPixelSize(14);
    l->setFont(f);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  GB_Hint = new QGroupBox(Pick3(lang, "Hinweistext", "Hint", "Commentaire"), this);
  GB_Hint->setGeometry(293, 194, 164, 50);
  HintEdit = new QLineEdit(GB_Hint);
  KeepLettersOf(HintEdit, std::string());
  HintEdit->setGeometry(8, 20, 148, 22);
  cb_Editierbar = new QCheckBox(
      Pick3(lang, "Eigenschaften zur Laufzeit einstellbar", "&Editable at run-time", "&Modifiable en mode-RUN"), this);
  cb_Editierbar->setGeometry(16, 270, 240, 22);
  // Stays hidden until Fill finds that the element's userEdit is set.
  cb_Editierbar->hide();
  Button1 = new QPushButton("&OK", this);
  Button1->setDefault(true);
  Button1->setGeometry(298, 268, 75, 25);
  Button2 = new QPushButton(Pick3(lang, "&Abbrechen", "&Cancel", "&Annuler"), this);
  Button2->setGeometry(382, 268, 75, 25);

  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(NeuBtn, &QPushButton::clicked, this, [this] { NeuBtnClick(); });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
  connect(DeleteAllBtn, &QPushButton::clicked, this, [this] { DeleteAllBtnClick(); });
  connect(ZeitenListbox, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ZeitenListboxClick(ZeitenListbox->row(item)); });
  // Changes in the editor go straight into the selected entry. The spin boxes and the day list
  // also signal when code sets them, which is why EditSelected has to be held off while an entry
  // is being loaded. The radio buttons use clicked, which setChecked does not emit.
  for (QSpinBox* s : {STD, MIN, SEK}) connect(s, &QSpinBox::valueChanged, this, [this] { EditSelected(); });
  connect(RB_Ein, &QRadioButton::clicked, this, [this] { EditSelected(); });
  connect(RB_Aus, &QRadioButton::clicked, this, [this] { EditSelected(); });
  connect(TagCombo, &QComboBox::currentIndexChanged, this, [this] { EditSelected(); });
  S_Zeichen->OnMouseUp = [this] { S_ZeichenMouseDown(); };
  S_BK->OnMouseUp = [this] { S_BKMouseDown(); };
  // The list is still empty here, so both delete buttons start disabled.
  UpdateButtons();
}

TWochenUhr_Dlg::~TWochenUhr_Dlg() = default;

// The title bar's question mark would start Qt's What's This mode. That mode is left at once and
// the help topic of the element is opened instead; returning true keeps QDialog from handling the
// event as well.
bool TWochenUhr_Dlg::event(QEvent* e) {
  if (e->type() == QEvent::EnterWhatsThisMode) {
    QWhatsThis::leaveWhatsThisMode();
    ShowHelpTopic(HelpContextNo);
    return true;
  }
  return QDialog::event(e);
}

void TWochenUhr_Dlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

// Also called directly by WochenUhrEigenschaften when a runner is set, because no show event
// occurs then.
void TWochenUhr_Dlg::FormShow() {
  const WallTime now = WallNow();
  L_Vorschau->setText(ToQ(ShortDateText(now)));
  L_Vorschau2->setText(ToQ(LongTimeText(now.Hour, now.Minute, now.Second)));
  {
    // Without the blocker, moving the day list to Sunday would reach EditSelected and could
    // overwrite the day of the selected entry.
    QSignalBlocker block(TagCombo);
    TagCombo->setCurrentIndex(0);
  }
  FillList();
}

void TWochenUhr_Dlg::PaintPreviewLabels() {
  SetLabelColour(L_Vorschau, S_Zeichen->Colour());
  SetLabelColour(L_Vorschau2, S_Zeichen->Colour());
}

void TWochenUhr_Dlg::FillList() {
  // Asks isHidden rather than isVisible, because Fill runs before the dialog is on screen, when
  // isVisible would still be false even for a weekly timer.
  const bool week = !TagCombo->isHidden();
  QSignalBlocker block(ZeitenListbox);
  ZeitenListbox->clear();
  int selected = -1;
  for (std::size_t i = 0; i < Zeiten.size(); ++i) {
    const TSchaltZeit& z = Zeiten[i];
    std::string line;
    if (week) line = z.DayText() + ". ";
    line += LongTimeText(z.Hour, z.Minute, z.Second) + " " + z.ActionText();
    auto* item = new QListWidgetItem(ToQ(line));
    item->setSizeHint(QSize(0, 14));
    ZeitenListbox->addItem(item);
    // Takes the first entry marked Selected; if none is marked, -1 leaves the list without a
    // current row.
    if (z.Selected && selected < 0) selected = static_cast<int>(i);
  }
  ZeitenListbox->setCurrentRow(selected);
  UpdateButtons();
}

void TWochenUhr_Dlg::UpdateButtons() {
  DeleteBtn->setEnabled(ZeitenListbox->currentRow() >= 0);
  DeleteAllBtn->setEnabled(ZeitenListbox->count() > 0);
}

TSchaltZeit TWochenUhr_Dlg::ReadEditor() const {
  TSchaltZeit z;
  z.Hour = static_cast<std::uint16_t>(STD->value());
  z.Minute = static_cast<std::uint16_t>(MIN->value());
  z.Second = static_cast<std::uint16_t>(SEK->value());
  // Days count from 1 for Sunday, so Dienstag at index 2 gives 3. A daily timer, whose day list is
  // hidden, gets 0, and so does a day list with no choice (-1 + 1).
  z.Day = static_cast<std::uint16_t>(TagCombo->isHidden() ? 0 : TagCombo->currentIndex() + 1);
  z.Action = RB_Ein->isChecked();
  return z;
}

void TWochenUhr_Dlg::NeuBtnClick() {
  // At the limit the click has no effect and the existing selection stays.
  if (Zeiten.size() >= static_cast<std::size_t>(TSchaltuhrElement::kMaxZeiten)) return;
  // The other marks must go first, since FillList picks the first marked entry and might otherwise
  // select an old one instead of the new.
  for (TSchaltZeit& z : Zeiten) z.Selected = false;
  TSchaltZeit n = ReadEditor();
  n.Selected = true;
  Zeiten.push_back(n);
  SortSchaltZeiten(Zeiten);
  FillList();
}

void TWochenUhr_Dlg::DeleteBtnClick() {
  const int row = ZeitenListbox->currentRow();
  if (row < 0) return;
  DeleteSchaltZeit(Zeiten, row);
  SortSchaltZeiten(Zeiten);
  FillList();
}

void TWochenUhr_Dlg::DeleteAllBtnClick() {
  static const std::string questions[3] = {"Liste mit Schaltzeiten komplett löschen?"_a, "Delete all times from list?",
                                           "Effacer toutes les heures de la liste ?"};
  // Any answer but Yes keeps the list. Even after Yes the element still has its times until Apply
  // runs.
  if (ui::Ui().MessageBox(LossyFromQ(windowTitle()), ByLanguage(questions), ui::Buttons::YesNo, ui::Icon::Question) !=
      ui::idYes)
    return;
  Zeiten.clear();
  FillList();
}

void TWochenUhr_Dlg::ZeitenListboxClick(int row) {
  // Loading the editor sets its controls one by one, and each change signals EditSelected. With
  // Sunday 12:15:00 in the editor and a click on Tuesday 08:30:00, the first step, setting the
  // day, would already store Tuesday 12:15:00 in the clicked entry and re-sort the list.
  inListClick_ = true;
  for (std::size_t i = 0; i < Zeiten.size(); ++i) Zeiten[i].Selected = static_cast<int>(i) == row;
  if (row >= 0 && static_cast<std::size_t>(row) < Zeiten.size()) {
    ZeitenListbox->setCurrentRow(row);
    const TSchaltZeit& z = Zeiten[static_cast<std::size_t>(row)];
    // A day outside 1 to 7, such as the 0 of a daily timer, leaves the day list with no choice.
    TagCombo->setCurrentIndex(z.Day >= 1 && z.Day <= 7 ? z.Day - 1 : -1);
    STD->setValue(z.Hour);
    MIN->setValue(z.Minute);
    SEK->setValue(z.Second);
    (z.Action ? RB_Ein : RB_Aus)->setChecked(true);
  }
  inListClick_ = false;
  UpdateButtons();
}

// Without a selected row the editor merely holds values for the next NeuBtnClick.
void TWochenUhr_Dlg::EditSelected() {
  if (inListClick_) return;
  const int row = ZeitenListbox->currentRow();
  if (row < 0 || static_cast<std::size_t>(row) >= Zeiten.size()) return;
  for (TSchaltZeit& z : Zeiten) z.Selected = false;
  TSchaltZeit& z = Zeiten[static_cast<std::size_t>(row)];
  z.Assign(ReadEditor());
  // Must be set before the sort: sorting may move the entry, after which the reference z can
  // denote a different one. FillList then finds the edited entry by its mark and selects it at its
  // new row.
  z.Selected = true;
  SortSchaltZeiten(Zeiten);
  FillList();
}

// Runs on release of the mouse button, through OnMouseUp.
void TWochenUhr_Dlg::S_ZeichenMouseDown() {
  S_Zeichen->SetColour(PickColor(S_Zeichen->Colour()));
  PaintPreviewLabels();
}

void TWochenUhr_Dlg::S_BKMouseDown() {
  S_BK->SetColour(PickColor(S_BK->Colour()));
  S_Vorschau->SetColour(S_BK->Colour());
}

void TWochenUhr_Dlg::Fill(TSchaltuhrElement& e) {
  // Has to come before FillList, which puts the day in front of each line only while the day list
  // is not hidden.
  TagCombo->setHidden(!e.Week());
  setWindowTitle(ToQ(e.Hint));
  HelpContextNo = e.HelpContext();
  S_Zeichen->SetColour(e.TextColor);
  // Reads the colour from S_Zeichen, so the swatch must have been set first.
  PaintPreviewLabels();
  S_BK->SetColour(e.HintergrundFarbe());
  S_Vorschau->SetColour(e.HintergrundFarbe());
  Zeiten.clear();
  for (const TSchaltZeit& z : e.Zeiten()) {
    TSchaltZeit c;
    c.Assign(z);
    Zeiten.push_back(c);
  }
  HintEdit->setText(ToQ(e.Hint));
  cb_Editierbar->setChecked(e.Einstellbar);
  cb_Editierbar->setVisible(e.userEdit);
  FillList();
}

void TWochenUhr_Dlg::Apply(TSchaltuhrElement& e) {
  // Written even when the box is hidden; it then still holds the value from Fill, so the element's
  // setting does not change.
  e.Einstellbar = cb_Editierbar->isChecked();
  e.Hint = KeptTextOf(HintEdit);
  e.TextColor = S_Zeichen->Colour();
  e.SetHintergrundFarbe(S_BK->Colour());
  e.Zeiten().clear();
  for (const TSchaltZeit& z : Zeiten) {
    TSchaltZeit c;
    c.Assign(z);
    e.Zeiten().push_back(c);
  }
  // Comes last so that the element resynchronises with the complete new list and not with the
  // emptied or half-filled one.
  e.Resync();
}

void SetWochenUhrDlgRunner(std::function<int(TWochenUhr_Dlg&)> runner) { g_runner = std::move(runner); }

// Returns 1 after OK and 2 otherwise; only 1 leads to Apply. The element is repainted in both
// cases.
int WochenUhrEigenschaften(TSchaltuhrElement& e) {
  TWochenUhr_Dlg dlg(&e);
  dlg.setWindowFlag(Qt::Window);
  dlg.Fill(e);
  int r = 2;
  if (g_runner) {
    // The runner gets a dialog that is not shown here, so the preview texts, the day list and the
    // times are prepared by hand.
    dlg.FormShow();
    r = g_runner(dlg);
  } else {
    r = dlg.exec() == QDialog::Accepted ? 1 : 2;
  }
  if (r == 1) dlg.Apply(e);
  e.update();
  return r;
}
