/*
 * Turns byte-sequence texts into hexadecimal preview lines and builds the dialog that edits a
 * prefix and a suffix with such a preview. AppendHex does the conversion through
 * ParseByteSequence, and the two line functions add the placeholder and the length limit. In the
 * dialog, edits, SetTexts and showing the window all lead to PrefixEditChange, which builds the
 * line anew from both fields. The memo and preview builders are free functions, so they need no
 * instance of the dialog.
 */
#include "app/dialogs/DLG_Fram.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <cstdio>

#include "core/Translator.h"
#include "hardware/Hex_Fkt.h"
#include "platform/Ansi.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"

namespace {
// Each byte takes three characters, so 85 bytes fill a line without a placeholder exactly (85 * 3
// = 255).
constexpr std::size_t kPreviewMax = 255;

void AppendHex(std::string& line, const std::string& text) {
  // Not initialised: only the first n entries, those the parser reports, are read. With n = 0 the
  // line stays as it was.
  std::array<std::uint8_t, kByteSequenceBuffer> bytes;
  int n = ParseByteSequence(text, bytes);
  // A space, two digits and the closing null: exactly four, as a byte never needs more than two
  // hexadecimal digits.
  char hex[4];
  for (int i = 0; i < n; ++i) {
    std::snprintf(hex, sizeof hex, " %02X", bytes[static_cast<std::size_t>(i)]);
    line += hex;
  }
}

}  // namespace

// The parent owns the memo, as Qt deletes child widgets with it. The same holds for NewHexMonitor.
QPlainTextEdit* NewHelpMemo(QWidget* parent, const QStringList& lines, int height) {
  auto* m = new QPlainTextEdit(parent);
  m->setReadOnly(true);
  m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m->setPlainText(lines.join('\n'));
  m->setFixedHeight(height);
  return m;
}

QPlainTextEdit* NewHexMonitor(QWidget* parent) {
  auto* m = new QPlainTextEdit(parent);
  m->setReadOnly(true);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont f("Courier New");
  // Lets Qt choose another fixed-width font where Courier New is not installed.
  f.setStyleHint(QFont::Monospace);
  m->setFont(f);
  m->setFixedHeight(QFontMetrics(f).height() * 2 + 10);
  return m;
}

QStringList ByteSequenceFormatLines(int lang) {
  switch (lang) {
    case 1:
      return {"- Text constants in quotation marks: \"Hello\"", "- Byte value in decimal format: 127",
              "- Byte value in hexadecimal format: $0D $10"};
    case 2:
      return {QString::fromUtf8("- Texte entre parenthèses: \"Hello\""), QString::fromUtf8("- Valeur décimale: 127"),
              QString::fromUtf8("- Valeur héxadécimale: $0D $10")};
    // German serves for 0 and also for any index without a case of its own.
    default:
      return {QString::fromUtf8("  - Textkonstanten in Anführungszeichen z.B.\"HALLO\""), "  - Bytewerte als Zahl z.B. 127",
              "  - Bytewerte in Hexdarstellung z.B. $0D $10"};
  }
}

// Prefix "$02" and suffix "$0D $0A" in English give " 02 <Data> 0D 0A".
std::string FramePreviewLine(const std::string& prefix, const std::string& suffix, int language) {
  std::string line;
  AppendHex(line, prefix);
  switch (language) {
    case 1: line += " <Data>"; break;
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "e" would be read as part of \xE9.
    case 2: line += " <Donn\xE9" "e>"; break;
    default: line += " <Wert>"; break;
  }
  AppendHex(line, suffix);
  // Cuts by characters, not by bytes. With an empty prefix, " <Data>" takes 7 and leaves 248,
  // which is 82 bytes and two characters of the 83rd. A long prefix can push the placeholder out
  // altogether.
  if (line.size() > kPreviewMax) line.resize(kPreviewMax);
  return line;
}

std::string SyncPreviewLine(const std::string& text) {
  std::string line;
  AppendHex(line, text);
  if (line.size() > kPreviewMax) line.resize(kPreviewMax);
  return line;
}

// ---- frame dialog ------------------------------------------------------------------------

TFrame_Dlg::TFrame_Dlg(QWidget* parent) : QDialog(parent) {
  setObjectName("Frame_Dlg");
  int lang = LanguageIndex;
  setWindowTitle(Pick3(lang, "Übertragung einrahmen", "Frame parameters", "Paramètres trame"));
  Label1 = new QLabel(Pick3(lang, "Präfix (wird vor dem Wert gesendet)", "Prefix (send before data)",
                            "Préfixe (envoyé avant la valeur)"), this);
  PrefixEdit = new QLineEdit(this);
  KeepLettersOf(PrefixEdit, std::string());
  // Limits the typed characters, not the bytes: "$0D" counts as three here but yields one byte.
  PrefixEdit->setMaxLength(200);
  Label2 = new QLabel(Pick3(lang, "Suffix (wird nach dem Wert gesendet)", "Suffix (send after data)",
                            "Suffixe (envoyé après la valeur)"), this);
  SuffixEdit = new QLineEdit(this);
  KeepLettersOf(SuffixEdit, std::string());
  SuffixEdit->setMaxLength(200);
  QStringList memo;
  QStringList formats = ByteSequenceFormatLines(lang);
  switch (lang) {
    case 1: memo << "Enter Prefix and Suffix in the following format:" << "" << formats << "" << "Separate values with SPACE."; break;
    case 2:
      memo << QString::fromUtf8("Saisissez le Préfixe et le Suffixe aux formats suivants:") << "" << formats << ""
           << QString::fromUtf8("Séparez les valeurs avec un ESPACE.");
      break;
    default:
      memo << QString::fromUtf8("Für Pre-/Suffix können Sie verwenden:") << "" << formats << "" << "Trennen Sie Werte mit Leerzeichen.";
      break;
  }
  Memo1 = NewHelpMemo(this, memo, 130);
  Monitor = new QLabel(Pick3(lang, "Übertragungsvorschau (HEX):", "Preview [HEX]", "Vue-péliminaire [HEX]"), this);
  MonitorMemo = NewHexMonitor(this);
  Button1 = new QPushButton(Pick3(lang, "&Abbrechen", "&Cancel", "&Annuler"), this);
  Button2 = new QPushButton("&OK", this);
  Button2->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
  // Both fields share one handler, since the preview always needs both texts. It is connected
  // after MonitorMemo exists, because the handler writes there.
  connect(PrefixEdit, &QLineEdit::textChanged, this, [this] { PrefixEditChange(); });
  connect(SuffixEdit, &QLineEdit::textChanged, this, [this] { PrefixEditChange(); });

  auto* v = new QVBoxLayout(this);
  v->addWidget(Label1);
  v->addWidget(PrefixEdit);
  v->addWidget(Label2);
  v->addWidget(SuffixEdit);
  v->addWidget(Memo1);
  v->addWidget(Monitor);
  v->addWidget(MonitorMemo);
  auto* b = new QHBoxLayout;
  b->addStretch();
  b->addWidget(Button1);
  b->addWidget(Button2);
  v->addLayout(b);
  // Sets only the width; the layout's minimum size decides the height.
  resize(380, 0);
}

void TFrame_Dlg::SetTexts(const std::string& prefix, const std::string& suffix) {
  PrefixEdit->setText(ToQ(prefix));
  SuffixEdit->setText(ToQ(suffix));
  // setText signals only a changed text, so this call fills the preview also when both texts equal
  // what the fields already held.
  PrefixEditChange();
}
std::string TFrame_Dlg::Prefix() const { return KeptTextOf(PrefixEdit); }
std::string TFrame_Dlg::Suffix() const { return KeptTextOf(SuffixEdit); }

void TFrame_Dlg::PrefixEditChange() {
  // appendPlainText adds a paragraph, so without clearing first the old previews would pile up.
  MonitorMemo->clear();
  MonitorMemo->appendPlainText(ToQ(FramePreviewLine(Prefix(), Suffix(), LanguageIndex)));
}

void TFrame_Dlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Reads LanguageIndex afresh, so the placeholder follows a language changed since the last
  // preview, while the labels keep the one from construction.
  PrefixEditChange();
}

