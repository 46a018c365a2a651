/*
 * Lets the user edit a graph label: its two numbers, its text and its font. The caller sets x and
 * y, then Run copies them into the edits, runs the dialog and reads them back. The text stays in
 * KommentarEdit, which Run does not touch, while a font choice goes straight into the caller's
 * TFont through the Font reference. The static hooks are looked up at the moment of use, so they
 * can be set after the dialog is built.
 */
#include "panel/dialogs/KommentarDlg.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>

#include "core/Translator.h"
#include "core/formats.h"
#include "platform/Ansi.h"
#include "platform/UiServices.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"

std::function<int(TKommentarDlg&)> TKommentarDlg::ExecHook;
std::function<bool(TFont&)> TKommentarDlg::FontHook;

namespace {

QString L(const char* de, const char* en, const char* fr) {
  const std::string t[3] = {Utf8ToAnsi(de), Utf8ToAnsi(en), Utf8ToAnsi(fr)};
  return ToQ(ByLanguage(t));
}

// A strict number: the whole field (blanks around it allowed, "," as the point).
bool ParseNumber(const std::string& text, double& out) {
  // On failure out stays untouched, which DefaultText relies on. from_chars takes neither a comma
  // nor a leading plus, hence the swap and the skipped sign: "1,5" gives 1.5, but "1.234,5"
  // becomes "1.234.5" and is refused at the second point.
  std::string s;
  for (char c : text) s += c == ',' ? '.' : c;
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const auto e = s.find_last_not_of(' ');
  const char* first = s.data() + b;
  const char* last = s.data() + e + 1;
  if (*first == '+') ++first;
  double v = 0;
  auto r = std::from_chars(first, last, v);
  // from_chars also accepts inf and nan, so finiteness is tested separately; the ptr test refuses
  // trailing characters, as in "5mm".
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

TKommentarDlg::TKommentarDlg(QWidget* parent, TFont& font) : QDialog(parent), Font(font) {
  setObjectName("TKommentarDlg");
  setWindowTitle(L("Beschriftung bearbeiten", "Edit inscription", "Editer inscription"));
  auto* l = new QVBoxLayout(this);
  auto* group = new QGroupBox(L("kommentierter Punkt", "Point", "Point"), this);
  auto* g = new QGridLayout(group);
  g->addWidget(new QLabel(L("x-Wert:", "x-value:", "Valeur x:"), group), 0, 0);
  xEdit = new QLineEdit(group);
  xEdit->setObjectName("xEdit");
  g->addWidget(xEdit, 0, 1);
  g->addWidget(new QLabel(L("y-Wert:", "y-value:", "Valeur y:"), group), 1, 0);
  yEdit = new QLineEdit(group);
  yEdit->setObjectName("yEdit");
  g->addWidget(yEdit, 1, 1);
  l->addWidget(group);
  l->addWidget(new QLabel(L("Text:", "Text:", "Texte:"), this));
  KommentarEdit = new QLineEdit(this);
  KeepLettersOf(KommentarEdit, std::string());
  KommentarEdit->setObjectName("KommentarEdit");
  l->addWidget(KommentarEdit);
  auto* row1 = new QHBoxLayout();
  DefaultBtn = new QPushButton(L("&Standardtext", "Default inscription", "Inscription par défaut"), this);
  FontBtn = new QPushButton(L("Schri&ftart...", "&Font...", "&Fonte..."), this);
  row1->addWidget(DefaultBtn);
  row1->addWidget(FontBtn);
  l->addLayout(row1);
  DeleteBtn = new QPushButton(L("   Beschriftung &löschen", "      Delete inscription", "      Effacer inscription"), this);
  l->addWidget(DeleteBtn);
  auto* row2 = new QHBoxLayout();
  CancelBtn = new QPushButton(L("&Abbrechen", "&Cancel", "&Annuler"), this);
  OKBtn = new QPushButton("&OK", this);
  row2->addWidget(CancelBtn);
  row2->addWidget(OKBtn);
  l->addLayout(row2);
  connect(DefaultBtn, &QPushButton::clicked, this, [this] { DefaultText(); });
  connect(FontBtn, &QPushButton::clicked, this, [this] {
    if (FontHook) {
      FontHook(Font);
      return;
    }
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, QtCanvas::MakeQFont(Font, std::abs(Font.Height())), this);
    if (!ok) return;
    // The name is settled before anything is written, so a refused family leaves the whole font as
    // it was.
    const auto name = KeptOrRefused(f.family(), LossyFromQ(windowTitle()));
    if (!name) return;
    Font.SetName(*name);
    // pixelSize is -1 for a font set in points; the old height then stays.
    if (f.pixelSize() > 0) Font.SetHeight(f.pixelSize());
    // Built from zero, so that styles switched off in the font dialog are removed too.
    TFontStyles st = 0;
    if (f.bold()) st |= fsBold;
    if (f.italic()) st |= fsItalic;
    if (f.underline()) st |= fsUnderline;
    if (f.strikeOut()) st |= fsStrikeOut;
    Font.SetStyle(st);
  });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { done(kDelete); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(kCancel); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { done(kOK); });
}

void TKommentarDlg::ShowValues() {
  xEdit->setText(ToQ(FloatToGeneral(x, 4, 2)));
  yEdit->setText(ToQ(FloatToGeneral(y, 4, 2)));
}

bool TKommentarDlg::ReadValues() {
  // Parses into locals first: with x = 1, y = 2 and the fields "5" and "abc", the members keep 1
  // and 2.
  double nx = 0, ny = 0;
  if (!ParseNumber(LossyFromQ(xEdit->text()), nx) || !ParseNumber(LossyFromQ(yEdit->text()), ny)) return false;
  x = nx;
  y = ny;
  return true;
}

void TKommentarDlg::DefaultText() {
  // Uses what is typed now without storing it; a field that does not parse falls back to the
  // member's value.
  double nx = x, ny = y;
  ParseNumber(LossyFromQ(xEdit->text()), nx);
  ParseNumber(LossyFromQ(yEdit->text()), ny);
  KommentarEdit->setText(ToQ("x=" + FloatToGeneral(nx, 4, 2) + " ; y=" + FloatToGeneral(ny, 4, 2)));
}

int TKommentarDlg::Run() {
  ShowValues();
  int r = ExecHook ? ExecHook(*this) : exec();
  // Esc and the window's close button end exec with Rejected (0), which is none of this class's
  // codes.
  if (r == QDialog::Rejected) r = kCancel;
  // Both fields are read back on every close; a field that is no number is reported and the
  // inscription keeps its values.
  if (!ReadValues() && r == kOK) {
    // Reached after OK alone: Cancel and Delete keep their result even with an unreadable field.
    const std::string t[3] = {"Ung\xFCltige Zahl", "Invalid number", "Nombre invalide"};
    ui::Ui().MessageBox("", ByLanguage(t), ui::Buttons::OK, ui::Icon::Error);
    r = kCancel;
  }
  return r;
}
