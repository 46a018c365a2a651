/*
 * Edits the look and default state of a switch or push button in four exclusive forms: built-in
 * picture, gradient button, user pictures and plastic lamp. Fill copies the element's values into
 * the widgets and into preview objects, the handlers change only those, and Apply writes back the
 * settings of the chosen form. Between them a timer flips Phase so that the previews alternate
 * between off and on. SchalterEigenschaften runs the sequence: Fill must come before the dialog is
 * shown, because FormShow reads the font controls from the preview button.
 */
#include "panel/dialogs/DLG_Schalter_Taster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QWhatsThis>

#include "core/Props.h"
#include "core/Publics.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/inputs/GradBtn.h"
#include "panel/Hotkeys.h"
#include "panel/inputs/SchalterBitmaps.h"
#include "panel/dialogs/PanelDlg.h"
#include "panel/displays/IAgaloLED.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/qt/LangText.h"
#include "platform/qt/PickColor.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"
#include "platform/ShownNames.h"

// When set, its return value replaces the file dialog in BitBtn3Click; an empty name means that
// nothing was chosen.
std::function<std::string()> TSchalterDlg::PictureFileChooser;
// When set, it receives the load error text in place of the message box.
std::function<void(const std::string&)> TSchalterDlg::PictureError;

namespace {
// Replaces the modal run while set; its result decides whether Apply is called, and only 1 does
// that.
std::function<int(TSchalterDlg&)> g_runner;

struct Names3 {
  const char *de, *en, *fr;
};
// The row index is the type number: it goes to SetTyp and into the picture number of
// DrawBuiltInPreview. Inserting or reordering rows would change the meaning of existing values.
constexpr Names3 kTypes[kSwitchTypeCount] = {
    {"Kippschalter I", "Flip switch I", "Modèle à levier - 1"},
    {"Druckschalter", "Button switch", "Modèle à poussoir carré"},
    {"Wippschalter", "Bob switch", "Modèle à bascule"},
    {"Drehschalter I", "Rotary switch I", "Modèle rotatif - 1"},
    {"Kippschalter II", "Flip switch II", "Modèle à levier - 2"},
    {"Wippschalter ein/aus", "Bob switch on/off", "Modèle à bascule on/off"},
    {"Wippschalter einfach", "Bob switch simple", "Modèle à bascule simple"},
    {"Wippschalter mit Beleuchtung I", "Bob switch with illumination I", "Modèle à bascule avec éclairage - 1"},
    {"Wippschalter mit Beleuchtung II", "Bob switch with illumination II", "Modèle à bascule avec éclairage - 2"},
    {"Drehschalter II", "Rotary switch II", "Modèle rotatif - 2"},
    {"Drucktaster", "Push button", "Modèle à poussoir rond"},
};
// The row index is the colour number given to SetFarbe; each colour is 100 picture numbers away
// from the next.
constexpr Names3 kColours[kSwitchColourCount] = {
    {"schwarz/weiß", "Black / White", "Noir / Blanc"}, {"grün", "Green", "Vert"}, {"gelb", "Yellow", "Jaune"},
    {"rot", "Red", "Rouge"}, {"blau", "Blue", "Bleu"}};
// The order matches the values of Darstellung and the group boxes that TypComboChange shows for 0
// to 3.
constexpr Names3 kLooks[4] = {
    {"Schalter / Taster", "Switch / Push button", "Interrupteur / Bouton-poussoir"},
    {"Schaltfläche", "Active area", "Zone active"},
    {"Benutzerdefinierte Bitmap", "User-defined bitmap", "Avec image personnalisée"},
    {"Plastiklampenschalter", "Plastic lamp switch", "Interrupteur avec lampe plastique"}};
// Runs parallel to kShapeOfIndex and to the cases of LampShapeIndex; all three must change
// together.
constexpr Names3 kShapes[6] = {{"Rechteck", "Rectangle", "Rectangle"},   {"Kreis", "Circle", "Cercle"},
                               {"Halbkreis", "Semicircle", "Demi-cercle"}, {"Dreieck", "Triangle", "Triangle"},
                               {"Trapez", "Trapezium", "Trapèze"},         {"Raute", "Rhomb", "Losange"}};
constexpr TIALedClass kShapeOfIndex[6] = {ialcRect, ialcRound, ialcHalfCircle, ialcTriangle, ialcTrapezium, ialcRomb};

QString N3(int lang, const Names3& n) { return Pick3(lang, n.de, n.en, n.fr); }

// The turn that the element applies to its built-in pictures for a quarter-turn count.
void Turn(TDibPicture& p, int angle) {
  // Counts quarter turns clockwise, so 3 is done as a single turn to the left. 0 leaves the
  // picture as it is.
  switch (angle) {
    case 1: p.RotateRight(); break;
    case 2: p.Rotate180(); break;
    case 3: p.RotateLeft(); break;
    default: break;
  }
}

QToolButton* StyleButton(QWidget* parent, const char* text, int x, int y) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setCheckable(true);
  b->setGeometry(x, y, 22, 22);
  return b;
}

QLabel* Label(const QString& text, QWidget* parent, int x, int y, int w = 80) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, 20);
  return l;
}
}  // namespace

// Angles are in tenths of a degree, so 900 is the entry for 90°. 2700 and -900 are the same
// position and share entry 3. Any other angle gives -1, which Fill takes as a sign to leave the
// combo box alone.
int LampAngleIndex(int angle) {
  switch (angle) {
    case 0: return 0;
    case 900: return 1;
    case 1800: return 2;
    case 2700:
    case -900: return 3;
    default: return -1;
  }
}

int LampShapeIndex(TIALedClass shape) {
  switch (shape) {
    case ialcRect: return 0;
    case ialcRound: return 1;
    case ialcHalfCircle: return 2;
    case ialcTriangle: return 3;
    case ialcTrapezium: return 4;
    case ialcRomb: return 5;
  }
  return 0;
}

// Inverse of LampShapeIndex. An index outside 0 to 5, such as the -1 of a combo box without a
// selection, gives the rectangle.
TIALedClass LampShapeOfIndex(int index) { return index >= 0 && index < 6 ? kShapeOfIndex[index] : ialcRect; }

// ---- the form --------------------------------------------------------------------------------

TSchalterDlg::TSchalterDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("SchalterDlg");
  const int lang = LanguageIndex;
  setWindowTitle(Pick3(lang, "Schalter / Taster", "Switch / Push button", "Interrupteur / Bouton-poussoir"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, !CompiledMode);
  setFixedSize(375, 394);
  QFont small = font();
  small.setPixelSize(11);
  setFont(small);

  GroupBox1 = new QGroupBox(Pick3(lang, "Darstellung", "Representation", "Représentation"), this);
  GroupBox1->setGeometry(8, 4, 240, 50);
  TypCombo = new QComboBox(GroupBox1);
  TypCombo->setGeometry(10, 20, 220, 22);
  for (const auto& n : kLooks) TypCombo->addItem(N3(lang, n));

  DefaultBox = new QGroupBox("Default", this);
  DefaultBox->setGeometry(256, 4, 111, 50);
  RB_DefOn = new QRadioButton("O&N", DefaultBox);
  RB_DefOn->setGeometry(8, 20, 48, 20);
  RB_DefOff = new QRadioButton("O&FF", DefaultBox);
  RB_DefOff->setGeometry(56, 20, 52, 20);
  RB_DefOff->setChecked(true);

  // All four property groups share this rectangle; TypComboChange keeps just one of them visible.
  const QRect place(8, 58, 359, 220);
  // Built-in picture.
  GB_Bitmap = new QGroupBox(Pick3(lang, "Eigenschaften", "Properties", "Propriétés"), this);
  GB_Bitmap->setGeometry(place);
  Typ = new QComboBox(GB_Bitmap);
  Typ->setGeometry(10, 22, 170, 22);
  Typ->setMaxVisibleItems(11);
  for (const auto& n : kTypes) Typ->addItem(N3(lang, n));
  Farbe = new QComboBox(GB_Bitmap);
  Farbe->setGeometry(10, 50, 170, 22);
  for (const auto& n : kColours) Farbe->addItem(N3(lang, n));
  VorschauPanel = new QWidget(GB_Bitmap);
  VorschauPanel->setGeometry(190, 18, 160, 160);
  VorschauPanel->setAutoFillBackground(true);
  Image1 = new QLabel(VorschauPanel);
  BitBtn1 = new QPushButton(QString::fromUtf8("\u21B6"), GB_Bitmap);
  BitBtn1->setGeometry(206, 184, 56, 26);
  BitBtn2 = new QPushButton(QString::fromUtf8("\u21B7"), GB_Bitmap);
  BitBtn2->setGeometry(278, 184, 56, 26);

  // Gradient button.
  GB_Button = new QGroupBox(this);
  GB_Button->setGeometry(place);
  GroupBox3 = new QGroupBox(Pick3(lang, "Beschriftung", "Inscription", "Inscription"), GB_Button);
  GroupBox3->setGeometry(6, 6, 347, 100);
  Text = new QLineEdit(GroupBox3);
  Text->setGeometry(8, 20, 200, 22);
  cbFontName = new QComboBox(GroupBox3);
  cbFontName->setGeometry(8, 46, 150, 22);
  cbFontName->setMaxVisibleItems(20);
  cbFontSize = new QComboBox(GroupBox3);
  cbFontSize->setGeometry(162, 46, 46, 22);
  cbFontSize->setEditable(true);
  for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) cbFontSize->addItem(QString::number(s));
  BoldBtn = StyleButton(GroupBox3, "B", 216, 46);
  ItalicBtn = StyleButton(GroupBox3, "I", 240, 46);
  UnderlineBtn = StyleButton(GroupBox3, "U", 264, 46);
  StrikeoutBtn = StyleButton(GroupBox3, "S", 288, 46);
  // The order of the entries must follow TTextStyle, because the index is cast to that type.
  cbFontFX = new QComboBox(GroupBox3);
  cbFontFX->setGeometry(8, 72, 120, 22);
  for (const char* k : {"Kein", "Erhöhung", "Vertiefung"}) cbFontFX->addItem(ToQ(Translate(Utf8ToAnsi(k))));
  FontColShape = new TColorSwatch(GroupBox3);
  FontColShape->setGeometry(216, 74, 40, 18);
  GroupBox2 = new QGroupBox(Pick3(lang, "Farbverlauf", "Colour", "Couleur"), GB_Button);
  GroupBox2->setGeometry(6, 110, 170, 104);
  VonColShape = new TColorSwatch(GroupBox2);
  VonColShape->setGeometry(8, 22, 40, 20);
  cbVerlauf = new QComboBox(GroupBox2);
  cbVerlauf->setGeometry(56, 46, 106, 22);
  for (const char* k : {"Horizontal", "Vertikal"}) cbVerlauf->addItem(ToQ(Translate(k)));
  bisColShape = new TColorSwatch(GroupBox2);
  bisColShape->setGeometry(8, 72, 40, 20);
  GroupBox5 = new QGroupBox(Pick3(lang, "Vorschau", "Preview", "Vue préliminaire"), GB_Button);
  GroupBox5->setGeometry(182, 110, 171, 104);
  GradBtn1 = new TGradBtn(GroupBox5);
  GradBtn1->setGeometry(12, 22, 147, 70);

  // User pictures.
  GB_Btmap3 = new QGroupBox(this);
  GB_Btmap3->setGeometry(place);
  BitBtn3 = new QPushButton(Pick3(lang, "Bitmap für &ausgeschalteten Zustand laden...", "Load bitmap for OFF status",
                                  "Charger image pour état OFF"), GB_Btmap3);
  BitBtn3->setGeometry(8, 12, 343, 25);
  BitBtn4 = new QPushButton(Pick3(lang, "Bitmap für &eingeschalteten Zustand laden...", "Load bitmap for ON status",
                                  "Charger image pour état ON"), GB_Btmap3);
  BitBtn4->setGeometry(8, 40, 343, 25);
  Panel1 = new QWidget(GB_Btmap3);
  Panel1->setGeometry(8, 72, 240, 140);
  Panel1->setAutoFillBackground(true);
  Image2 = new QLabel(Panel1);
  cb_Transparent = new QCheckBox("&transparent", GB_Btmap3);
  cb_Transparent->setGeometry(256, 74, 96, 20);
  BitBtn5 = new QPushButton(QString::fromUtf8("\u21B6"), GB_Btmap3);
  BitBtn5->setGeometry(256, 110, 90, 26);
  BitBtn6 = new QPushButton(QString::fromUtf8("\u21B7"), GB_Btmap3);
  BitBtn6->setGeometry(256, 142, 90, 26);

  // Plastic lamp.
  GB_Plastik = new QGroupBox(this);
  GB_Plastik->setGeometry(place);
  GroupBox7 = new QGroupBox("Design", GB_Plastik);
  GroupBox7->setGeometry(6, 6, 170, 208);
  FarbeLabel = Label(Pick3(lang, "Farbe:", "Colour:", "Couleur:"), GroupBox7, 8, 24);
  PlastikColShape = new TColorSwatch(GroupBox7);
  PlastikColShape->setGeometry(90, 24, 60, 20);
  FormLabel = Label(Pick3(lang, "Form:", "Shape:", "Forme:"), GroupBox7, 8, 56);
  CB_Form = new QComboBox(GroupBox7);
  CB_Form->setGeometry(72, 54, 90, 22);
  for (const auto& n : kShapes) CB_Form->addItem(N3(lang, n));
  WinkelLabel = Label(Pick3(lang, "Winkel:", "Angle:", "Angle:"), GroupBox7, 8, 88);
  // Entry i stands for i * 900 tenths of a degree; LampAngleIndex is the way back.
  cbWinkel = new QComboBox(GroupBox7);
  cbWinkel->setGeometry(72, 86, 90, 22);
  for (const char* a : {"0°", "90°", "180°", "270°"}) cbWinkel->addItem(QString::fromUtf8(a));
  RandLabel = Label(Pick3(lang, "Randstärke:", "Borderwidth:", "Bordure:"), GroupBox7, 8, 120);
  SE_Rand = new QSpinBox(GroupBox7);
  SE_Rand->setGeometry(90, 118, 60, 22);
  SE_Rand->setRange(0, 8);
  SE_Rand->setValue(2);
  GroupBox8 = new QGroupBox(Pick3(lang, "Vorschau", "Preview", "Vue préliminaire"), GB_Plastik);
  GroupBox8->setGeometry(182, 6, 171, 208);
  Lampe = new TIAgaloLED(GroupBox8);
  Lampe->setGeometry(38, 70, 95, 60);

  GB_Hint = new QGroupBox(Pick3(lang, "Hinweistext", "Hint", "Commentaire"), this);
  GB_Hint->setGeometry(8, 282, 359, 50);
  HintEdit = new QLineEdit(GB_Hint);
  HintEdit->setGeometry(10, 20, 339, 22);
  cb_Editierbar = new QCheckBox(Pick3(lang, "Eigenschaften zur Laufzeit einstellbar", "&Editable at run-time", "&Modifiable en mode-RUN"), this);
  cb_Editierbar->setGeometry(8, 336, 300, 20);
  // Stays hidden in this dialog but still carries the element's flag from Fill to Apply.
  cb_Editierbar->hide();
  HotBtn = new QPushButton(Pick3(lang, "&Hotkeys...", "&Hotkeys...", "&Raccourcis..."), this);
  HotBtn->setGeometry(8, 360, 100, 25);
  Button1 = new QPushButton("&OK", this);
  Button1->setDefault(true);
  Button1->setGeometry(212, 360, 75, 25);
  Button2 = new QPushButton(Pick3(lang, "A&bbrechen", "&Cancel", "&Annuler"), this);
  Button2->setGeometry(292, 360, 75, 25);
  // Turns the previews over once a second; TypComboChange starts and stops it.
  VorschauTimer = new QTimer(this);
  VorschauTimer->setInterval(1000);

  // Connected only after all widgets exist: adding the first entry to a combo box already changes
  // its index, and the preview handlers would then reach widgets that are not yet created.
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(TypCombo, &QComboBox::currentIndexChanged, this, [this] { TypComboChange(); });
  connect(Typ, &QComboBox::currentIndexChanged, this, [this] { DrawBuiltInPreview(); });
  connect(Farbe, &QComboBox::currentIndexChanged, this, [this] { DrawBuiltInPreview(); });
  connect(VorschauTimer, &QTimer::timeout, this, [this] { VorschauTimerTimer(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  // Tag 0 is the picture for the off state, 1 the one for the on state.
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(0); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn3Click(1); });
  // Here the tag is the direction, 0 for left and 1 for right; both pictures are turned.
  connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(0); });
  connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn5Click(1); });
  connect(cb_Transparent, &QCheckBox::clicked, this, [this] { cb_TransparentClick(); });
  KeepLettersOf(Text, std::string());
  KeepLettersOf(HintEdit, std::string());
  connect(Text, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (auto kept = KeptQ(t)) GradBtn1->SetCaption(*kept);  // else the guard takes the letter back
  });
  connect(cbVerlauf, &QComboBox::currentIndexChanged, this,
          [this](int i) { GradBtn1->SetGradientStyle(i != 0 ? gsVertical : gsHorizontal); });
  connect(cbFontFX, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0 && i <= 2) GradBtn1->SetTextStyle(static_cast<TTextStyle>(i));
  });
  // Uses activated, which only a choice by the user emits, so selecting the name in FormShow does
  // not write the font back.
  connect(cbFontName, &QComboBox::activated, this, [this](int) {
    TFont f = GradBtn1->Font;
    const auto name = KeptOrRefused(cbFontName->currentText(), LossyFromQ(windowTitle()));
    if (!name) return;
    f.SetName(*name);
    GradBtn1->SetFont(f);
  });
  // Runs on each keystroke in the editable field. An empty text, letters or a size of 0 are passed
  // over and the last valid size stays; typing 24 applies 2 first and then 24.
  connect(cbFontSize, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    bool ok = false;
    int size = t.toInt(&ok);
    if (!ok || size <= 0) return;
    TFont f = GradBtn1->Font;
    f.SetSize(size);
    GradBtn1->SetFont(f);
  });
  const std::pair<QToolButton*, TFontStyle> styles[4] = {
      {BoldBtn, fsBold}, {ItalicBtn, fsItalic}, {UnderlineBtn, fsUnderline}, {StrikeoutBtn, fsStrikeOut}};
  for (auto [button, bit] : styles) {
    TFontStyle b = bit;
    QToolButton* btn = button;
    connect(btn, &QToolButton::clicked, this, [this, b, btn] {
      TFont f = GradBtn1->Font;
      // Sets or clears only this button's bit, so the other styles of the font survive. The
      // changed copy goes through SetFont, as with name and size.
      f.SetStyle(btn->isChecked() ? (f.Style() | b) : (f.Style() & ~static_cast<unsigned>(b)));
      GradBtn1->SetFont(f);
    });
  }
  // The start colour doubles as the text highlight and the end colour, below, as the text shadow.
  // UpdateButtonPreview and Apply pair them the same way, so a change here belongs there too.
  VonColShape->OnMouseUp = [this] {
    VonColShape->SetColour(PickColor(VonColShape->Colour()));
    GradBtn1->SetBeginColor(VonColShape->Colour());
    GradBtn1->SetTxtHiliteClr(VonColShape->Colour());
  };
  bisColShape->OnMouseUp = [this] {
    bisColShape->SetColour(PickColor(bisColShape->Colour()));
    GradBtn1->SetEndColor(bisColShape->Colour());
    GradBtn1->SetTxtShadowClr(bisColShape->Colour());
  };
  FontColShape->OnMouseUp = [this] {
    FontColShape->SetColour(PickColor(FontColShape->Colour()));
    TFont f = GradBtn1->Font;
    f.SetColor(FontColShape->Colour());
    GradBtn1->SetFont(f);
  };
  PlastikColShape->OnMouseUp = [this] {
    PlastikColShape->SetColour(PickColor(PlastikColShape->Colour()));
    Lampe->SetLedPlasticColor(PlastikColShape->Colour());
  };
  connect(CB_Form, &QComboBox::currentIndexChanged, this, [this](int i) { Lampe->SetLedClass(LampShapeOfIndex(i)); });
  connect(cbWinkel, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Entry 3 gives 2700, that is 270°. The -1 of an empty selection is ignored.
    if (i >= 0) Lampe->SetAngle(i * 900);
  });
  connect(SE_Rand, &QSpinBox::valueChanged, this, [this](int v) {
    Lampe->SetOuterBorderDepth(v);
    // Holds the preview lamp at the size it was created with, whatever the border depth.
    Lampe->resize(95, 60);
  });
  connect(HotBtn, &QPushButton::clicked, this, [this] { HotBtnClick(); });
  // The first entry was selected before the signals were connected, so the matching group and the
  // timer must be set up by hand once.
  TypComboChange();
}

TSchalterDlg::~TSchalterDlg() = default;

// What's-this mode is left at once; otherwise the next click would still be taken as a question
// about a widget. The help topic opens in its place.
bool TSchalterDlg::event(QEvent* e) {
  if (e->type() == QEvent::EnterWhatsThisMode) {
    QWhatsThis::leaveWhatsThisMode();
    ShowHelpTopic(kHelpContext);
    return true;
  }
  return QDialog::event(e);
}

// Runs on each showing. A runner that never shows the dialog does not get the font controls filled
// by this path.
void TSchalterDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

// Brings the font controls in line with the preview button's font, which Fill has taken from the
// element.
void TSchalterDlg::FormShow() {
  TypComboChange();
  const TFont& f = GradBtn1->Font;
  BoldBtn->setChecked(f.Style() & fsBold);
  ItalicBtn->setChecked(f.Style() & fsItalic);
  UnderlineBtn->setChecked(f.Style() & fsUnderline);
  StrikeoutBtn->setChecked(f.Style() & fsStrikeOut);
  // The families are read only once per dialog. A font that is not installed is put in front,
  // because a combo box that is not editable can select only names in its list and would otherwise
  // show a different font.
  if (cbFontName->count() == 0) {
    QStringList families = QFontDatabase::families();
    if (!families.contains(ToQ(f.Name()))) families.prepend(ToQ(f.Name()));
    cbFontName->addItems(families);
  }
  cbFontName->setCurrentText(ToQ(f.Name()));
  {
    // Without the blocker the size handler would set the font again while f still refers to it.
    QSignalBlocker block(cbFontSize);
    cbFontSize->setCurrentText(QString::number(f.Size()));
  }
  FontColShape->SetColour(f.Color());
  cbFontFX->setCurrentIndex(GradBtn1->TextStyle());
}

// Shows the group for the chosen form and hides the other three. The gradient button has no on and
// off preview, so only there the timer rests. Both picture forms are drawn at once, while the lamp
// waits for the next tick.
void TSchalterDlg::TypComboChange() {
  const int i = TypCombo->currentIndex();
  GB_Bitmap->setVisible(i == 0);
  GB_Button->setVisible(i == 1);
  GB_Btmap3->setVisible(i == 2);
  GB_Plastik->setVisible(i == 3);
  if (i == 1)
    VorschauTimer->stop();
  else
    VorschauTimer->start();
  if (i == 0) DrawBuiltInPreview();
  if (i == 2) DrawUserPreview();
}

// Draws the bitmap, at half size if asked, on a transparent image and centres the label in the
// panel. An empty bitmap clears the label, so no earlier picture remains.
void TSchalterDlg::SetBuiltInPixmap(QLabel* image, QWidget* panel, const TBitmap& bmp, bool half) {
  if (bmp.Empty()) {
    image->clear();
    return;
  }
  int w = bmp.Width(), h = bmp.Height();
  if (half) {
    w /= 2;
    h /= 2;
  }
  // Halving a side of one pixel gives 0, and a QImage without an area is null and cannot be
  // painted on; hence at least 1.
  QImage img(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    // The inner block ends the canvas before the image is converted to a pixmap.
    QtCanvas c(&img);
    c.StretchDraw(Bounds(0, 0, w, h), bmp);
  }
  image->setPixmap(QPixmap::fromImage(img));
  // A picture 60 wide in a panel of 160 starts at 50. One larger than the panel gets a negative
  // start, so its middle stays in view.
  image->setGeometry((panel->width() - w) / 2, (panel->height() - h) / 2, w, h);
}

void TSchalterDlg::DrawBuiltInPreview() {
  // A combo box without a selection reports -1, which counts here as the first entry.
  const int typ = std::max(0, Typ->currentIndex()), farbe = std::max(0, Farbe->currentIndex());
  // Colours lie 100 numbers apart, and each type takes two, off and then on. Colour 2, type 3 in
  // the on phase is the base plus 200 + 6 + 1 = 207.
  TDibPicture dib = SwitchPictureResource(kSwitchPictureBase + 100 * farbe + 2 * typ + (Phase ? 1 : 0));
  Turn(dib, Angle);
  TBitmap bmp = dib.ToBitmap();
  // Only these three types get a transparent background, with the colour of the top left pixel as
  // the key. The pixel is read after turning, and not at all from an empty bitmap.
  if (typ == Kippschalter || typ == Kippschalter2 || typ == Drucktaster) {
    bmp.Transparent = true;
    bmp.TransparentColor = bmp.Empty() ? clDefault : bmp.Pixel(0, 0);
  }
  SetBuiltInPixmap(Image1, VorschauPanel, bmp, typ >= Wippe1 && typ <= Wippe4);
}

void TSchalterDlg::DrawUserPreview() {
  TBitmap bmp = (Phase ? OnPicture : OffPicture).Bmp;
  // Transparency set on either picture applies to both phases, so the background does not change
  // as the preview alternates.
  bmp.Transparent = OnPicture.Bmp.Transparent || OffPicture.Bmp.Transparent;
  SetBuiltInPixmap(Image2, Panel1, bmp, false);
}

// Flips the phase for whichever form is chosen and redraws its preview. For the lamp, lit goes
// with a lowered border and dark with a raised one.
void TSchalterDlg::VorschauTimerTimer() {
  Phase = !Phase;
  switch (TypCombo->currentIndex()) {
    case 0: DrawBuiltInPreview(); break;
    case 2: DrawUserPreview(); break;
    case 3:
      Lampe->SetLedOn(Phase);
      Lampe->SetOuterBorderStyle(Phase ? iablsDown : iablsUp);
      break;
    default: break;
  }
}

// One quarter turn to the left, wrapping from 0 to 3. Together with BitBtn2Click it keeps Angle
// within 0 to 3, the range Turn and Apply work with.
void TSchalterDlg::BitBtn1Click() {
  Angle = Angle == 0 ? 3 : Angle - 1;
  DrawBuiltInPreview();
}

void TSchalterDlg::BitBtn2Click() {
  Angle = Angle == 3 ? 0 : Angle + 1;
  DrawBuiltInPreview();
}

// Reads and decodes the file into a local picture first, so a failure changes neither of the two
// stored ones. Tag 0 sets the off picture, any other value the on picture. Returns whether the
// picture was taken over.
bool TSchalterDlg::LoadUserPicture(int tag, const std::string& fileName) {
  TDibPicture dib;
  try {
    auto bytes = files::ReadAll(files::NativeSeparators(fileName));
    // Thrown into the handler below, so an unreadable file and a broken bitmap end in the same
    // message.
    if (!bytes) throw StreamError(StreamError::ReadError);
    dib.LoadFromBytes(ByteBuffer(bytes->begin(), bytes->end()));
  } catch (const StreamError&) {
    std::string msg = LossyFromQ(Pick3(LanguageIndex, "Ungültiges Bitmap", "Bitmap image is not valid", "Image bitmap non valide")) +
                      ": " + fileName;
    if (PictureError)
      PictureError(msg);
    else
      QMessageBox::warning(this, windowTitle(), ShownQ(files::Readable(msg)));
    return false;  // the previous picture stays
  }
  TSwitchPicture& p = tag == 0 ? OffPicture : OnPicture;
  p.Load(dib);
  // The new picture takes on the state of the check box, so both pictures agree on transparency.
  p.SetTransparent(cb_Transparent->isChecked());
  DrawUserPreview();
  return true;
}

// A cancelled dialog leaves the name empty, and then nothing is loaded.
void TSchalterDlg::BitBtn3Click(int tag) {
  std::string name;
  if (PictureFileChooser) {
    name = PictureFileChooser();
  } else {
    QFileDialog dlg(this);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter("Bitmaps (*.bmp)");
    dlg.setDefaultSuffix("BMP");
    dlg.setOption(QFileDialog::ReadOnly, true);
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) name = FromPathQ(dlg.selectedFiles().first());
  }
  if (!name.empty()) LoadUserPicture(tag, name);
}

void TSchalterDlg::BitBtn5Click(int tag) {
  // Both pictures turn together so that on and off keep the same orientation; one not yet loaded
  // is skipped. The turn changes the pixels themselves, with no angle stored as for the built-in
  // pictures.
  for (TSwitchPicture* p : {&OffPicture, &OnPicture}) {
    if (p->Empty()) continue;
    TDibPicture dib = p->Dib;
    if (tag == 0)
      dib.RotateLeft();
    else
      dib.RotateRight();
    p->Load(dib);
    p->SetTransparent(cb_Transparent->isChecked());
  }
  DrawUserPreview();
}

void TSchalterDlg::cb_TransparentClick() {
  OnPicture.SetTransparent(cb_Transparent->isChecked());
  OffPicture.SetTransparent(cb_Transparent->isChecked());
  DrawUserPreview();
}

// Carries text, gradient and colours from the controls to the preview button. Fill needs it
// because setting a swatch's colour in code does not go through the OnMouseUp handlers.
void TSchalterDlg::UpdateButtonPreview() {
  GradBtn1->SetCaption(KeptTextOf(Text));
  GradBtn1->SetGradientStyle(cbVerlauf->currentIndex() == 1 ? gsVertical : gsHorizontal);
  GradBtn1->SetBeginColor(VonColShape->Colour());
  GradBtn1->SetTxtHiliteClr(VonColShape->Colour());
  GradBtn1->SetEndColor(bisColShape->Colour());
  GradBtn1->SetTxtShadowClr(bisColShape->Colour());
}

void TSchalterDlg::HotBtnClick() {
  // Null until Fill has run. The pointer leads into the element itself, not to a copy, so the
  // element must outlive the dialog.
  if (!Hotkeys) return;
  TOptionsDialog& d = OptionsDialog();
  d.SetCaption(Translate("Hotkeys"));
  int n = 1;
  for (auto& h : *Hotkeys) d.Rows().AddHotkeyProp(Translate("Hotkey") + " " + std::to_string(n++), *h, ActionNames);
  d.ShowModal();
}

// Loads every form's values, not just the chosen one's, so the user can switch between forms and
// start from what the element holds. TypComboChange closes the method to redraw with the complete
// state.
void TSchalterDlg::Fill(TSchalter& e) {
  // A value outside 0 to 3 falls back to the built-in picture, so one group is always shown.
  TypCombo->setCurrentIndex(e.Darstellung() >= 0 && e.Darstellung() <= 3 ? e.Darstellung() : 0);
  setWindowTitle(ToQ(e.Hint));
  TGradBtn* knopf = e.Knopf();
  Text->setText(ToQ(knopf->Caption()));
  VonColShape->SetColour(e.KnopfBeginColor());
  bisColShape->SetColour(e.KnopfEndColor());
  cbVerlauf->setCurrentIndex(knopf->GradientStyle() != 0 ? 1 : 0);
  // Set on the preview button only; FormShow passes it on to the combo box.
  GradBtn1->SetTextStyle(knopf->TextStyle());
  UpdateButtonPreview();

  Typ->setCurrentIndex(e.Typ());
  Farbe->setCurrentIndex(e.Farbe());
  // Keeps the quarter turns within 0 to 3, so 5 would become 1.
  Angle = e.Winkel() & 3;
  OnPicture = e.OnBitmap;
  OffPicture = e.OffBitmap;
  cb_Transparent->setChecked(e.GetBisteTransparent());
  TIAgaloLED* lamp = e.Lampe();
  Lampe->SetLedPlasticColor(lamp->LedPlasticColor());
  Lampe->SetLedClass(lamp->LedClass());
  Lampe->SetAngle(lamp->Angle());
  Lampe->SetOuterBorderDepth(lamp->OuterBorderDepth());
  Lampe->SetOuterBorderStyle(lamp->OuterBorderStyle());
  PlastikColShape->SetColour(lamp->LedPlasticColor());
  {
    // The preview lamp already has the exact values. With signals on, the controls would write
    // their own back, and an angle between the quarter turns or a border beyond the spin box's 0
    // to 8 would be lost.
    QSignalBlocker b1(CB_Form), b2(cbWinkel), b3(SE_Rand);
    CB_Form->setCurrentIndex(LampShapeIndex(lamp->LedClass()));
    int a = LampAngleIndex(lamp->Angle());
    if (a >= 0) cbWinkel->setCurrentIndex(a);
    SE_Rand->setValue(lamp->OuterBorderDepth());
  }
  HintEdit->setText(ToQ(e.Hint));

  // A push button cannot start switched on: the choice is locked to off, and Apply reads that
  // state like any other.
  if (e.Taster()) {
    DefaultBox->setEnabled(false);
    RB_DefOn->setEnabled(false);
    RB_DefOff->setEnabled(false);
    RB_DefOff->setChecked(true);
  } else {
    (e.Vorgabe ? RB_DefOn : RB_DefOff)->setChecked(true);
  }
  GradBtn1->SetFont(knopf->Font);
  cb_Editierbar->setChecked(e.Einstellbar);
  cb_Editierbar->hide();
  Hotkeys = &e.Hotkeys;
  ActionNames = e.ActionNames.get();
  // Needed even if the index did not change and no signal came. It also redraws with the angle and
  // pictures, which were set only after the combo boxes had triggered their previews.
  TypComboChange();
}

// Hint, run-time flag, form and default state are written in each case, but of the four property
// groups only the chosen one. Changes made in another group before switching are dropped.
void TSchalterDlg::Apply(TSchalter& e) {
  e.Einstellbar = cb_Editierbar->isChecked();
  e.Hint = KeptTextOf(HintEdit);
  e.SetDarstellung(static_cast<std::int16_t>(TypCombo->currentIndex()));
  switch (TypCombo->currentIndex()) {
    case 0:
      e.SetFarbe(static_cast<std::uint8_t>(Farbe->currentIndex()));
      e.SetTyp(static_cast<std::uint8_t>(Typ->currentIndex()));
      e.SetWinkel(static_cast<std::uint8_t>(Angle));
      e.SetFarbe(static_cast<std::uint8_t>(Farbe->currentIndex()));
      break;
    case 1: {
      TGradBtn* k = e.Knopf();
      k->SetCaption(KeptTextOf(Text));
      // The same two colours are then set as text highlight and shadow, as in the preview.
      e.SetKnopfColors(VonColShape->Colour(), bisColShape->Colour());
      k->SetTxtHiliteClr(VonColShape->Colour());
      k->SetTxtShadowClr(bisColShape->Colour());
      k->SetGradientStyle(cbVerlauf->currentIndex() == 1 ? gsVertical : gsHorizontal);
      // Text style and font come from the preview button, where the handlers have gathered them,
      // and not from the controls.
      k->SetTextStyle(GradBtn1->TextStyle());
      k->SetFont(GradBtn1->Font);
      break;
    }
    case 2:
      e.OffBitmap = OffPicture;
      e.OnBitmap = OnPicture;
      e.SetBisteTransparent(cb_Transparent->isChecked());
      break;
    case 3: {
      TIAgaloLED* l = e.Lampe();
      l->SetLedPlasticColor(Lampe->LedPlasticColor());
      l->SetLedClass(Lampe->LedClass());
      l->SetAngle(Lampe->Angle());
      l->SetOuterBorderDepth(Lampe->OuterBorderDepth());
      // The preview lamp blinks, so its lit state and border style are not copied; both follow the
      // element's own state.
      l->SetLedOn(e.Eingeschaltet());
      l->SetOuterBorderStyle(e.Eingeschaltet() ? iablsDown : iablsUp);
      e.SetDarstellung(dsLamp);  // aligns the lamp to the client area again
      break;
    }
    default: break;
  }
  // The default also becomes the present state, so OK switches the element to it at once.
  e.Vorgabe = RB_DefOn->isChecked();
  e.SetEingeschaltet(e.Vorgabe);
}

// ---- opening --------------------------------------------------------------------------------

void SetSchalterDlgRunner(std::function<int(TSchalterDlg&)> runner) { g_runner = std::move(runner); }

// Applies the settings only for the result 1, but repaints the element after a cancel as well. The
// result goes back to the caller unchanged.
int SchalterEigenschaften(TSchalter& e) {
  TSchalterDlg dlg(&e);
  dlg.setWindowFlag(Qt::Window);
  dlg.Fill(e);
  int r = g_runner ? g_runner(dlg) : (dlg.exec() == QDialog::Accepted ? 1 : 2);
  if (r == 1) dlg.Apply(e);
  e.update();
  return r;
}

// Puts this dialog behind the element's settings hook, so it has to run before settings are opened
// through that hook.
void InstallSchalterDlg() { TSchalter::SettingsDialogHook = [](TSchalter& e) { return SchalterEigenschaften(e); }; }
