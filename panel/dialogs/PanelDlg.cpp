/*
 * Edits the frame and background of a front-panel element in one shared dialog, and draws the hint
 * bubble. EditElementFrame copies the element into a TFrameSettings, Load puts that into the
 * controls, and after OK Settings reads them back for the element's setters. In between the
 * controls hold the state, and UpdatePreview hands their values to the preview widgets. THintBox
 * is independent of the dialog: SetHintText splits and measures the text and sizes the box, and
 * paintEvent draws the stored lines.
 */
#include "panel/dialogs/PanelDlg.h"
#include "platform/Files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWhatsThis>

#include "core/Publics.h"
#include "core/Translator.h"
#include "panel/FP_Element.h"
#include "platform/qt/LangText.h"
#include "platform/qt/PickColor.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"
#include "platform/ShownNames.h"

namespace {
// Set by InstallPanelDlg or created by PanelDlg(). An installed dialog is not owned here:
// InstallPanelDlg(nullptr) must drop the pointer before that dialog is destroyed, or PanelDlg()
// would return a dead object.
TPanelDlg* g_dialog = nullptr;
std::function<int(TPanelDlg&)> g_runner;

// Draws nested one-pixel rings and shrinks r by each, so the next call continues inside the last:
// 143 x 92 with width 2 leaves 139 x 88. The bottom right colour is drawn second and wins the two
// shared corners. An empty r ends the loop, as a wide border can use up the whole area.
void Frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width) {
  for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
    p.setPen(topLeft);
    p.drawLine(r.left(), r.bottom(), r.left(), r.top());
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.setPen(bottomRight);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
    r.adjust(1, 1, -1, -1);
  }
}
}  // namespace

// ---- colour swatch and preview ------------------------------------------------------------

TColorSwatch::TColorSwatch(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void TColorSwatch::SetColour(TColor c) {
  colour_ = c;
  update();
}

void TColorSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), TColorToQColor(colour_));
  p.setPen(Dotted ? QPen(Qt::gray, 1, Qt::DotLine) : QPen(Qt::black));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TColorSwatch::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  // The release must fall inside the swatch, so dragging off before letting go cancels the pick.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnMouseUp) OnMouseUp();
}

TFramePreview::TFramePreview(QWidget* parent) : QWidget(parent) {}

QRect TFramePreview::InnerRect() const {
  // Must add up the same widths as paintEvent draws; a bevel of 0 takes no room. Outer 2, Inner 0,
  // BevelWidth 1 and BorderWidth 3 give 4 pixels a side, so 143 x 92 leaves 135 x 84.
  int w = (Outer ? BevelWidth : 0) + BorderWidth + (Inner ? BevelWidth : 0);
  return rect().adjusted(w, w, -w, -w);
}

void TFramePreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  QColor light = TColorToQColor(clBtnHighlight), dark = TColorToQColor(clBtnShadow), face = TColorToQColor(FrameColour);
  // Raised (2) is light at the top left, lowered (1) has the colours swapped. Since r shrinks with
  // each call, the order of the three calls sets the nesting.
  if (Outer) Frame3D(p, r, Outer == 2 ? light : dark, Outer == 2 ? dark : light, BevelWidth);
  Frame3D(p, r, face, face, BorderWidth);
  if (Inner) Frame3D(p, r, Inner == 2 ? light : dark, Inner == 2 ? dark : light, BevelWidth);
  p.fillRect(r, face);
}

// ---- the dialog ----------------------------------------------------------------------------

TPanelDlg::TPanelDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PanelDlg");
  // Read once, so the captions set below keep the language in force when the dialog is built.
  int lang = LanguageIndex;
  setWindowTitle(Pick3(lang, "Rahmen & Hintergrund", "Frame & Background", "Cadre & Fond"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, !CompiledMode);
  setFixedSize(471, 250);
  QFont small = font();
  small.setPixelSize(11);  // the forms' small dialog font
  setFont(small);

  GroupBox1 = new QGroupBox(Pick3(lang, "Rand", "Frame", "Bordure"), this);
  GroupBox1->setGeometry(8, 8, 225, 128);
  Label3 = new QLabel(Pick3(lang, "Randbreite:", "Frame width:", "Largeur bordure:"), GroupBox1);
  Label3->setGeometry(10, 22, 110, 20);
  se_Border = new QSpinBox(GroupBox1);
  se_Border->setGeometry(140, 22, 70, 22);
  // setValue clamps to this range: a loaded width of 150 shows, and comes back from Settings, as
  // 100.
  se_Border->setRange(0, 100);
  // The order matters: the item index is the bevel value itself.
  QStringList bevels = {Pick3(lang, "Kein", "None", "Aucun"), Pick3(lang, "Vertiefung", "Lowered", "Enfoncé"),
                        Pick3(lang, "Erhöhung", "Raised", "Surélevé")};
  Label1 = new QLabel(Pick3(lang, "Äusserer Rand:", "Outer frame:", "Bordure externe:"), GroupBox1);
  Label1->setGeometry(10, 48, 120, 20);
  cb_Outer = new QComboBox(GroupBox1);
  cb_Outer->setGeometry(120, 48, 95, 22);
  cb_Outer->addItems(bevels);
  Label2 = new QLabel(Pick3(lang, "Innerer Rand:", "Inner frame:", "Bordure intérieur:"), GroupBox1);
  Label2->setGeometry(10, 74, 120, 20);
  cb_Inner = new QComboBox(GroupBox1);
  cb_Inner->setGeometry(120, 74, 95, 22);
  cb_Inner->addItems(bevels);
  Label4 = new QLabel(Pick3(lang, "Höhe/Tiefe:", "Pen width:", "Profondeur:"), GroupBox1);
  Label4->setGeometry(10, 100, 110, 20);
  se_Bevel = new QSpinBox(GroupBox1);
  se_Bevel->setGeometry(140, 100, 70, 22);
  se_Bevel->setRange(0, 100);

  GroupBox2 = new QGroupBox(Pick3(lang, "Randfarbe", "Frame colour", "Couleur bordure"), this);
  GroupBox2->setGeometry(8, 142, 225, 68);
  // Radio buttons exclude each other within one parent, so this pair and the one in GroupBox4
  // switch independently.
  rb_Individuell = new QRadioButton(Pick3(lang, "&individuelle Farbe:", "&individual colour:", "&couleur individuellement:"), GroupBox2);
  rb_Individuell->setGeometry(8, 18, 176, 20);
  ColorShape = new TColorSwatch(GroupBox2);
  ColorShape->setGeometry(188, 19, 28, 18);
  rb_Anpassen = new QRadioButton(Pick3(lang, "an &Frontplatte anpassen", "&match with frontpanel", "a&dapter avant panneau de contrôle"), GroupBox2);
  rb_Anpassen->setGeometry(8, 40, 214, 20);

  GroupBox3 = new QGroupBox(Pick3(lang, "Vorschau", "Preview", "Prévision"), this);
  GroupBox3->setGeometry(240, 8, 223, 128);
  VorschauPanel = new TFramePreview(GroupBox3);
  VorschauPanel->setGeometry(40, 24, 143, 92);
  VorschauShape = new TColorSwatch(VorschauPanel);
  VorschauShape->Dotted = true;
  VorschauShape->setAttribute(Qt::WA_TransparentForMouseEvents);

  cb_Transparent = new QCheckBox(Pick3(lang, "&transparent (Rahmen unsichtbar)", "transparent (invisible frame)", "&transparent"), this);
  cb_Transparent->setGeometry(244, 139, 220, 20);

  GroupBox4 = new QGroupBox(Pick3(lang, "Hintergrundfarbe", "Background colour", "Couleur fond"), this);
  GroupBox4->setGeometry(240, 160, 223, 52);
  rb_BK_Individuell = new QRadioButton(Pick3(lang, "i&ndividuelle Farbe:", "&individual colour:", "c&ouleur individuellement:"), GroupBox4);
  rb_BK_Individuell->setGeometry(8, 14, 176, 18);
  BK_Shape = new TColorSwatch(GroupBox4);
  BK_Shape->setGeometry(188, 15, 28, 16);
  rb_BK_Anpassen = new QRadioButton(Pick3(lang, "an F&rontplatte anpassen", "&match with frontpanel", "ada&pter avant panneau de contrôle"), GroupBox4);
  rb_BK_Anpassen->setGeometry(8, 32, 214, 18);

  OKBtn = new QPushButton("&OK", this);
  OKBtn->setDefault(true);
  OKBtn->setGeometry(306, 218, 75, 25);
  CancelBtn = new QPushButton(Pick3(lang, "&Abbrechen", "&Cancel", "&Annuler"), this);
  CancelBtn->setGeometry(388, 218, 75, 25);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  // These signals also fire when Load sets a value, so the preview can pass through half-loaded
  // settings until Load's closing call.
  auto preview = [this] { UpdatePreview(); };
  connect(se_Border, &QSpinBox::valueChanged, this, preview);
  connect(se_Bevel, &QSpinBox::valueChanged, this, preview);
  connect(cb_Outer, &QComboBox::currentIndexChanged, this, preview);
  connect(cb_Inner, &QComboBox::currentIndexChanged, this, preview);
  connect(cb_Transparent, &QCheckBox::toggled, this, [this] { TransparentClick(); });
  // Connected to clicked, which setChecked does not emit, so Load can check a button without its
  // loaded colour being replaced by PanelColor.
  auto frameRadio = [this] {
    if (!rb_Individuell->isChecked()) ColorShape->SetColour(PanelColor);
    UpdatePreview();
  };
  connect(rb_Individuell, &QRadioButton::clicked, this, frameRadio);
  connect(rb_Anpassen, &QRadioButton::clicked, this, frameRadio);
  auto backRadio = [this] {
    if (!rb_BK_Individuell->isChecked()) BK_Shape->SetColour(PanelColor);
    UpdatePreview();
  };
  connect(rb_BK_Individuell, &QRadioButton::clicked, this, backRadio);
  connect(rb_BK_Anpassen, &QRadioButton::clicked, this, backRadio);
  // Picking a colour implies the individual choice: the button is checked before PickColor opens
  // and stays checked whatever that returns.
  ColorShape->OnMouseUp = [this] {
    rb_Individuell->setFocus();
    rb_Individuell->setChecked(true);
    ColorShape->SetColour(PickColor(ColorShape->Colour()));
    UpdatePreview();
  };
  BK_Shape->OnMouseUp = [this] {
    rb_BK_Individuell->setFocus();
    rb_BK_Individuell->setChecked(true);
    BK_Shape->SetColour(PickColor(BK_Shape->Colour()));
    UpdatePreview();
  };
}

void TPanelDlg::TransparentClick() {
  // cb_Transparent is not in the list, so the user can switch back. The disabled controls keep
  // their values, and Settings still returns them.
  bool on = !cb_Transparent->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{GroupBox1, GroupBox2, GroupBox3, GroupBox4, se_Border, se_Bevel, cb_Outer,
                                                    cb_Inner, rb_Individuell, rb_Anpassen, rb_BK_Individuell, rb_BK_Anpassen,
                                                    ColorShape, BK_Shape})
    w->setEnabled(on);
  UpdatePreview();
}

void TPanelDlg::UpdatePreview() {
  VorschauPanel->setVisible(!cb_Transparent->isChecked());
  VorschauPanel->FrameColour = ColorShape->Colour();
  VorschauPanel->Outer = cb_Outer->currentIndex() < 0 ? 0 : cb_Outer->currentIndex();
  VorschauPanel->Inner = cb_Inner->currentIndex() < 0 ? 0 : cb_Inner->currentIndex();
  VorschauPanel->BevelWidth = se_Bevel->value();
  VorschauPanel->BorderWidth = se_Border->value();
  // Needs the widths set above, as InnerRect computes from them. The margin of 4 keeps a strip of
  // frame colour visible: an inner area of 135 x 84 gives a swatch of 127 x 76.
  VorschauShape->setGeometry(VorschauPanel->InnerRect().adjusted(4, 4, -4, -4));
  VorschauShape->SetColour(BK_Shape->Colour());
  VorschauPanel->update();
}

void TPanelDlg::Load(const TFrameSettings& s) {
  cb_Transparent->setChecked(s.Transparent);
  // A bevel outside 0 to 2 is shown as none.
  cb_Inner->setCurrentIndex(s.Inner >= 0 && s.Inner <= 2 ? s.Inner : 0);
  cb_Outer->setCurrentIndex(s.Outer >= 0 && s.Outer <= 2 ? s.Outer : 0);
  se_Border->setValue(s.BorderWidth);
  se_Bevel->setValue(s.BevelWidth);
  ColorShape->SetColour(s.FrameColour);
  BK_Shape->SetColour(s.Background);
  (s.FrameLikePanel ? rb_Anpassen : rb_Individuell)->setChecked(true);
  (s.BackgroundLikePanel ? rb_BK_Anpassen : rb_BK_Individuell)->setChecked(true);
  TransparentClick();  // as a click on the check box: enables the controls, draws the preview
}

TFrameSettings TPanelDlg::Settings() const {
  TFrameSettings s;
  s.Transparent = cb_Transparent->isChecked();
  s.Inner = std::max(0, cb_Inner->currentIndex());
  s.Outer = std::max(0, cb_Outer->currentIndex());
  s.BorderWidth = se_Border->value();
  s.BevelWidth = se_Bevel->value();
  // The swatches are read whichever radio button is checked; a click on a match button has put
  // PanelColor into them.
  s.FrameColour = ColorShape->Colour();
  s.Background = BK_Shape->Colour();
  s.FrameLikePanel = rb_Anpassen->isChecked();
  s.BackgroundLikePanel = rb_BK_Anpassen->isChecked();
  return s;
}

void TPanelDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  UpdatePreview();
}

bool TPanelDlg::event(QEvent* e) {
  // The title bar's help button starts Qt's What's This mode; it is left at once and the help page
  // opens instead.
  if (e->type() == QEvent::EnterWhatsThisMode) {
    QWhatsThis::leaveWhatsThisMode();
    ShowHelpTopic(kHelpContext);
    return true;
  }
  return QDialog::event(e);
}

// Replaces the pointer without deleting the former dialog. After nullptr a direct EditElementFrame
// still works, as PanelDlg() then creates a dialog.
void InstallPanelDlg(TPanelDlg* dialog) {
  g_dialog = dialog;
  if (dialog)
    TFP_Element::FrameDialogHook = [](TFP_Element& e) { return EditElementFrame(e); };
  else
    TFP_Element::FrameDialogHook = nullptr;
}

TPanelDlg& PanelDlg() {
  if (!g_dialog) g_dialog = new TPanelDlg;  // lives to the end of the program, as the one instance
  return *g_dialog;
}

void SetPanelDlgRunner(std::function<int(TPanelDlg&)> runner) { g_runner = std::move(runner); }

int EditElementFrame(TFP_Element& e) {
  TPanelDlg& dlg = PanelDlg();
  // The dialog is shared, so the title is saved and restored; otherwise the next element's names
  // would be appended to this one's.
  QString caption = dlg.windowTitle();
  dlg.setWindowTitle(caption + " - " + ToQ(e.Hint) + " " + ToQ(e.ElementName));
  TFrameSettings s;
  s.Transparent = e.GetBisteTransparent();
  s.Inner = e.BevelInner();
  s.Outer = e.BevelOuter();
  s.BorderWidth = e.BorderWidth();
  s.BevelWidth = e.BevelWidth();
  s.FrameColour = e.Color();
  s.Background = e.HintergrundFarbe();
  s.FrameLikePanel = e.RahmenWieFrontplatte;
  s.BackgroundLikePanel = e.HintergrundWieFrontplatte;
  dlg.Load(s);
  // A runner's answer passes through unchanged, and a value other than 1 applies nothing.
  int r = g_runner ? g_runner(dlg) : (dlg.exec() == QDialog::Accepted ? 1 : 2);
  if (r == 1) {
    TFrameSettings o = dlg.Settings();
    e.SetBisteTransparent(o.Transparent);
    // The casts rely on TBevelCut numbering none, lowered and raised as 0, 1 and 2, like the combo
    // boxes.
    e.SetBevelInner(static_cast<TBevelCut>(o.Inner));
    e.SetBevelOuter(static_cast<TBevelCut>(o.Outer));
    e.SetBorderWidth(o.BorderWidth);
    e.SetBevelWidth(o.BevelWidth);
    e.HintergrundWieFrontplatte = o.BackgroundLikePanel;
    e.SetHintergrundFarbe(o.Background);
    e.RahmenWieFrontplatte = o.FrameLikePanel;
    e.SetColor(o.FrameColour);  // last: the background setter also sets the frame colour
  }
  dlg.setWindowTitle(caption);
  e.update();
  return r;
}

// ---- hint box -------------------------------------------------------------------------------

namespace {
// The one font for measuring and painting; with different fonts the text would no longer fit the
// box.
TFont HintFont() {
  TFont f;
  f.SetName("Arial");
  f.SetHeight(12);
  f.SetColor(clBlack);
  return f;
}
}  // namespace

THintBox::THintBox(QWidget* parent) : QWidget(parent) {
  // Mouse events pass through to the widget beneath, so the bubble does not disturb the pointer it
  // follows. It starts hidden, and SetHintText sizes it without showing it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setEnabled(false);
  hide();
}

int THintBox::LineHeight() const {
  // A one-pixel image is enough of a canvas to measure text outside a paint event.
  QImage probe(1, 1, QImage::Format_RGB32);
  QtCanvas c(&probe);
  c.Font = HintFont();
  return c.TextHeight("Wg");
}

void THintBox::SetHintText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  // A hint names the component by its label: shown by the one rule for shown names.
  std::string t = files::Readable(text);
  // A single closing CR adds no line. For t, "A\r" gives one line, "A\r\rB" gives three with an
  // empty one between, and "\r" alone gives one empty line.
  std::size_t cr = t.find('\r');
  if (cr != std::string::npos && cr == t.size() - 1) t.pop_back();
  lines_.clear();
  std::size_t pos = 0;
  while (true) {
    std::size_t next = t.find('\r', pos);
    if (next == std::string::npos) {
      // The remainder after the last CR is a line unless it is empty.
      if (pos < t.size() || lines_.empty()) lines_.push_back(t.substr(pos));
      break;
    }
    lines_.push_back(t.substr(pos, next - pos));
    pos = next + 1;
  }
  QImage probe(1, 1, QImage::Format_RGB32);
  QtCanvas c(&probe);
  c.Font = HintFont();
  int widest = 0;
  for (auto& l : lines_) widest = std::max(widest, c.TextWidth(l));
  int lh = c.TextHeight("Wg");
  // Leaves room for paintEvent's offsets, where text starts at x 3 and y 2. A widest line of 80
  // and two lines of height 15 give 87 x 35.
  resize(widest + 7, 5 + lh * static_cast<int>(lines_.size()));
  update();
}

void THintBox::paintEvent(QPaintEvent*) {
  QtCanvas c(this);
  c.Pen.SetColor(0x808080);
  c.Pen.SetWidth(0);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clInfoBk);
  c.Rectangle(0, 0, width() - 1, height() - 1);
  // The black line along the bottom and right edges starts 2 pixels in, which gives the look of a
  // shadow.
  c.Pen.SetColor(clBlack);
  c.MoveTo(2, height() - 1);
  c.LineTo(width() - 1, height() - 1);
  c.LineTo(width() - 1, 2);
  c.Brush.SetStyle(bsClear);
  c.Font = HintFont();
  // Must be the same measure as in SetHintText, or the last lines would run out of the box.
  int lh = c.TextHeight("Wg");
  int y = 2;
  for (auto& l : lines_) {
    c.TextOut(3, y, l);
    y += lh;
  }
}
