/*
 * Edits a TFormat in a modal form that shows the smallest and largest text the current settings
 * can give. The notation and the NoZero flag live in options_, while digits, signs and texts stay
 * in their controls until Store reads them. Changes made in the controls end in Refresh, which
 * copies options_ to the buttons, enables the fields that fit the notation and asks FormatExamples
 * for the two texts. Whoever changes options_ must therefore do so before calling Refresh.
 * EditFormat ties it together: load, run, and store only on OK.
 */
#include "app/dialogs/DLG_Format.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/Props.h"
#include "core/Translator.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"
#include "platform/ShownNames.h"

namespace {
// An empty function means the real modal run; EditFormat tests it before each use.
std::function<int(TFormatDlg&)> g_runner;

// Hexadecimal, binary and unformatted values take no sign. The same test governs the examples and
// the enabling of cbPlus, so both stay in step.
bool HasSign(TFormatOptions o) {
  auto n = o.Notation();
  return n == TFormatOption::Fixed || n == TFormatOption::Float || n == TFormatOption::Expo;
}
}  // namespace

// Works on its arguments alone, without widgets. vk and n must not be negative, because the casts
// to size_t would turn them into huge lengths. With vk 4, nk 2 and neither zero nor plus, Fixed
// gives "0000,01" and "9999,99"; zero shortens the minimum to "0,01", and plus makes the pair
// "-0000,01" and "+9999,99".
TFormatExamples FormatExamples(TFormatOptions options, int vk, int nk, int n, bool zero, bool plus, const std::string& prefix,
                               const std::string& suffix) {
  // Just the example is cut to ten characters of prefix; Store still writes the text of the field.
  std::string p = prefix.substr(0, 10);
  std::string minStart = p, maxStart = p;
  if (plus && HasSign(options)) {
    minStart += "-";
    maxStart += "+";
  }
  TFormatExamples e;
  auto notation = options.Notation();
  // Smallest positive fraction for Float and Expo: n counts the leading 0 too, so n = 4 gives
  // "0,001". At least one decimal is kept, since back() on an empty string is undefined.
  auto floatMin = [&] {
    std::string frac(static_cast<std::size_t>(std::max(1, n - 1)), '0');
    frac.back() = '1';
    return minStart + "0," + frac;
  };
  if (notation == TFormatOption::Fixed) {
    e.Min = minStart + (zero ? std::string("0") : std::string(static_cast<std::size_t>(vk), '0'));
    e.Max = maxStart + std::string(static_cast<std::size_t>(vk), '9');
    // With no decimals the comma goes as well, so vk 4 and nk 0 end at "9999".
    if (nk > 0) {
      std::string frac(static_cast<std::size_t>(nk), '0');
      frac.back() = '1';
      e.Min += "," + frac;
      e.Max += "," + std::string(static_cast<std::size_t>(nk), '9');
    }
  } else if (notation == TFormatOption::Float) {
    e.Min = floatMin();
    // The largest Float text spends all its digits before the comma: n = 4 gives "9999", against a
    // minimum of "0,001".
    e.Max = maxStart + std::string(static_cast<std::size_t>(n), '9');
  } else if (notation == TFormatOption::Expo) {
    e.Min = floatMin() + "E-99";
    // One digit stands before the comma and n - 1 after it, so n = 4 gives "9,999E+99".
    e.Max = maxStart + "9," + std::string(static_cast<std::size_t>(std::max(0, n - 1)), '9') + "E+99";
  } else if (notation == TFormatOption::Hexadecimal) {
    // Starts from p, as there is no sign here; n = 4 spans "0000" to "FFFF".
    e.Min = p + std::string(static_cast<std::size_t>(n), '0');
    e.Max = p + std::string(static_cast<std::size_t>(n), 'F');
  } else if (notation == TFormatOption::Binary) {
    e.Min = p + std::string(static_cast<std::size_t>(n), '0');
    e.Max = p + std::string(static_cast<std::size_t>(n), '1');
  } else if (notation == TFormatOption::Unformatted) {
    e.Min = minStart + "\"String\"";
    e.Max = maxStart + "\"String\"";
  }
  // Added after the branches, so every notation gets the suffix, and in full length, unlike the
  // prefix.
  e.Min += suffix;
  e.Max += suffix;
  return e;
}

TFormatDlg::TFormatDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("FormatDlg");
  int lang = LanguageIndex;
  setWindowTitle("Format");
  FormatGroup = new QGroupBox("Format", this);
  FixedBtn = new QRadioButton(Pick3(lang, "Komma &fest:", "&Fixed:", "&Fixe:"), FormatGroup);
  FloatBtn = new QRadioButton(Pick3(lang, "&Fliesskomma:", "F&loat:", "F&lottante:"), FormatGroup);
  ExpBtn = new QRadioButton("&Exp:", FormatGroup);
  HexBtn = new QRadioButton("&Hex:", FormatGroup);
  BinBtn = new QRadioButton("&Bin:", FormatGroup);
  UnformBtn = new QRadioButton(Pick3(lang, "&Unformatiert/$String", "&Unformated/$String", "&Non formaté/$String"), FormatGroup);
  VKLabel = new QLabel(Pick3(lang, "Vorkomma", "Digits", "Chiffres"), FormatGroup);
  VK = new QSpinBox(FormatGroup);
  VK->setRange(1, 12);
  VK->setValue(4);
  NKLabel = new QLabel(Pick3(lang, "Nachkomma", "Digits", "Décimales"), FormatGroup);
  NK = new QSpinBox(FormatGroup);
  NK->setRange(0, 12);
  NK->setValue(2);
  Zero = new QCheckBox(Pick3(lang, "führende &Nullen unterdrücken", "Suppress leading zero", "Suppression zéro d'entête"), FormatGroup);
  StellenLabel = new QLabel(Pick3(lang, "Stellen", "Digits", "Chiffres"), FormatGroup);
  fStellen = new QSpinBox(FormatGroup);
  // This one field serves Float, Expo, Hexadecimal and Binary; Fixed has VK and NK instead.
  fStellen->setRange(2, 12);
  fStellen->setValue(4);
  cbPlus = new QCheckBox(Pick3(lang, "&Pluszeichen anzeigen", "Add '+' to positive values", "Ajouter '+' aux valeurs positives"), this);

  auto* g = new QGridLayout(FormatGroup);
  g->addWidget(FixedBtn, 0, 0);
  g->addWidget(VKLabel, 0, 1);
  g->addWidget(VK, 0, 2);
  g->addWidget(NKLabel, 0, 3);
  g->addWidget(NK, 0, 4);
  g->addWidget(Zero, 1, 1, 1, 4);
  g->addWidget(FloatBtn, 2, 0);
  g->addWidget(StellenLabel, 2, 1);
  g->addWidget(fStellen, 2, 2);
  g->addWidget(ExpBtn, 3, 0);
  g->addWidget(HexBtn, 4, 0);
  g->addWidget(BinBtn, 5, 0);
  g->addWidget(UnformBtn, 6, 0, 1, 3);

  FrameGroup = new QGroupBox(Pick3(lang, "Datenrahmen", "Data frame", "Trame"), this);
  PrefixLabel = new QLabel(Pick3(lang, "Prefix:", "Prefix:", "Préfixe"), FrameGroup);
  SuffixLabel = new QLabel(Pick3(lang, "Suffix:", "Suffix:", "Suffixe"), FrameGroup);
  PrefixEdit = new QLineEdit(FrameGroup);
  SuffixEdit = new QLineEdit(FrameGroup);
  for (QLineEdit* e : {PrefixEdit, SuffixEdit}) KeepLettersOf(e, std::string());
  auto* f = new QGridLayout(FrameGroup);
  f->addWidget(PrefixLabel, 0, 0);
  f->addWidget(PrefixEdit, 0, 1);
  f->addWidget(SuffixLabel, 1, 0);
  f->addWidget(SuffixEdit, 1, 1);

  ExampleGroup = new QGroupBox(Pick3(lang, "Formatbeispiele", "Format examples", "Exemples de format"), this);
  von = new QLabel("Min.", ExampleGroup);
  bis = new QLabel("Max.", ExampleGroup);
  auto* ex = new QVBoxLayout(ExampleGroup);
  ex->addWidget(von);
  ex->addWidget(bis);

  Button1 = new QPushButton("&OK", this);
  Button1->setDefault(true);
  Button2 = new QPushButton(Pick3(lang, "&Abbrechen", "&Cancel", "&Annuler"), this);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  auto* v = new QVBoxLayout(this);
  v->addWidget(FormatGroup);
  v->addWidget(cbPlus);
  v->addWidget(FrameGroup);
  v->addWidget(ExampleGroup);
  auto* b = new QHBoxLayout;
  b->addStretch();
  b->addWidget(Button1);
  b->addWidget(Button2);
  v->addLayout(b);

  // The signals are connected only now, when the controls have their start values and all exist:
  // Refresh touches nearly every one of them, so an earlier signal would reach pointers not yet
  // set.
  const std::pair<QRadioButton*, TFormatOption> buttons[] = {
      {FixedBtn, TFormatOption::Fixed}, {FloatBtn, TFormatOption::Float},       {ExpBtn, TFormatOption::Expo},
      {HexBtn, TFormatOption::Hexadecimal}, {BinBtn, TFormatOption::Binary}, {UnformBtn, TFormatOption::Unformatted}};
  for (auto [button, option] : buttons) {
    // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
    TFormatOption o = option;
    // clicked comes from the user alone. The setChecked calls in Refresh do not emit it, so Choose
    // is not entered again.
    connect(button, &QRadioButton::clicked, this, [this, o] { Choose(o); });
  }
  connect(Zero, &QCheckBox::toggled, this, [this](bool on) {
    if (on)
      options_.Include(TFormatOption::NoZero);
    else
      options_.Exclude(TFormatOption::NoZero);
    Refresh();
  });
  for (QSpinBox* s : {VK, NK, fStellen}) connect(s, &QSpinBox::valueChanged, this, [this] { Refresh(); });
  connect(cbPlus, &QCheckBox::toggled, this, [this] { Refresh(); });
  connect(PrefixEdit, &QLineEdit::textChanged, this, [this] { Refresh(); });
  connect(SuffixEdit, &QLineEdit::textChanged, this, [this] { Refresh(); });
  // Shows the initial state of options_, Float, with the start value of four digits: "0,001" and
  // "9999".
  Refresh();
}

// Replaces the whole option set, so that two notations are never set together. NoZero is carried
// over, which lets the user go from Fixed to another notation and back without losing it.
void TFormatDlg::Choose(TFormatOption notation) {
  bool noZero = options_.Has(TFormatOption::NoZero);
  options_ = TFormatOptions{notation};
  if (noZero) options_.Include(TFormatOption::NoZero);
  Refresh();
}

void TFormatDlg::Load(const TFormat& format) {
  // Must come first: the setters below emit change signals that already run Refresh, and that
  // reads options_.
  options_ = format.Options;
  auto n = options_.Notation();
  if (n == TFormatOption::Fixed) {
    VK->setValue(format.Digits);
    NK->setValue(format.Decimals);
  } else if (n && *n != TFormatOption::Unformatted) {
    fStellen->setValue(format.Digits);
  }
  PrefixEdit->setText(ToQ(format.Prefix));
  SuffixEdit->setText(ToQ(format.Suffix));
  cbPlus->setChecked(format.PlusSign);
  // The setters signal only a real change, so this call covers a format whose values equal those
  // already shown.
  Refresh();
}

// Mirror of Load. Digits and Decimals are written only where the notation uses them; otherwise the
// values the caller had stay, for example Decimals after a change from Fixed to Float.
void TFormatDlg::Store(TFormat& format) const {
  format.Options = options_;
  auto n = options_.Notation();
  if (n == TFormatOption::Fixed) {
    format.Digits = VK->value();
    format.Decimals = NK->value();
  } else if (n && *n != TFormatOption::Unformatted) {
    format.Digits = fStellen->value();
  }
  format.Prefix = KeptTextOf(PrefixEdit);
  format.Suffix = KeptTextOf(SuffixEdit);
  // Taken even while cbPlus is disabled, so the setting outlives a notation without a sign.
  format.PlusSign = cbPlus->isChecked();
}

void TFormatDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Refresh();
}

void TFormatDlg::Refresh() {
  auto n = options_.Notation();
  const std::pair<QRadioButton*, TFormatOption> buttons[] = {
      {FixedBtn, TFormatOption::Fixed}, {FloatBtn, TFormatOption::Float},       {ExpBtn, TFormatOption::Expo},
      {HexBtn, TFormatOption::Hexadecimal}, {BinBtn, TFormatOption::Binary}, {UnformBtn, TFormatOption::Unformatted}};
  // Qt does not let the checked button of an exclusive group be unchecked directly; checking the
  // matching one releases it. The order of the pairs thus does not matter.
  for (auto [button, option] : buttons) button->setChecked(n == option);
  bool fixed = n == TFormatOption::Fixed;
  bool digits = n == TFormatOption::Float || n == TFormatOption::Expo || n == TFormatOption::Hexadecimal || n == TFormatOption::Binary;
  VK->setEnabled(fixed);
  NK->setEnabled(fixed);
  Zero->setEnabled(fixed);
  fStellen->setEnabled(digits);
  cbPlus->setEnabled(HasSign(options_));
  {
    // Without the block, setChecked would emit toggled, whose handler writes options_ and calls
    // Refresh again from within itself.
    QSignalBlocker block(Zero);
    Zero->setChecked(options_.Has(TFormatOption::NoZero));
  }
  auto ex = FormatExamples(options_, VK->value(), NK->value(), fStellen->value(), Zero->isChecked(), cbPlus->isChecked(),
                           KeptTextOf(PrefixEdit), KeptTextOf(SuffixEdit));
  von->setText(ToQ(ex.Min));
  bis->setText(ToQ(ex.Max));
}

void SetFormatDialogRunner(std::function<int(TFormatDlg&)> runner) { g_runner = std::move(runner); }

int EditFormat(TFormat& format, const std::string& caption, QWidget* parent) {
  TFormatDlg dlg(parent);
  dlg.setWindowTitle(ShownQ(files::Readable(caption)));
  dlg.Load(format);
  // A runner's result is passed on as it is, while exec is mapped to mrOK or mrCancel.
  int r = g_runner ? g_runner(dlg) : (dlg.exec() == QDialog::Accepted ? mrOK : mrCancel);
  // On any other result `format` stays untouched, since the dialog has worked on its own copy of
  // the settings.
  if (r == mrOK) dlg.Store(format);
  return r;
}
