/*
 * Lets the user type a sequence of synchronisation bytes and shows a preview of it while typing.
 * The caller sets the text with SetSyncText and reads it with SyncText; a change of the edit leads
 * through SynchronEditChange to the preview. The edit holds the only copy of the text, and
 * checking it is not part of OK.
 */
#include "app/dialogs/DLG_Sync.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/DLG_Fram.h"
#include "core/Translator.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"

// ---- sync dialog -------------------------------------------------------------------------

TSync_Dlg::TSync_Dlg(QWidget* parent) : QDialog(parent) {
  setObjectName("Sync_Dlg");
  int lang = LanguageIndex;
  setWindowTitle(Pick3(lang, "Synchronzeichen definieren", "Define sync. bytes", "Definir octets sync."));
  Label1 = new QLabel(Pick3(lang, "Definition der Synchronzeichenkette::", "Sync. bytes definition:", "Définition octets sync.:"), this);
  SynchronEdit = new QLineEdit(this);
  KeepLettersOf(SynchronEdit, std::string());
  // The limit counts characters, not resulting bytes, and Qt also cuts a longer text given to
  // SetSyncText.
  SynchronEdit->setMaxLength(200);
  QStringList memo;
  // The German and English help insert these lines as they are; the French help spells out its
  // own.
  QStringList formats = ByteSequenceFormatLines(lang);
  switch (lang) {
    case 1:
      memo << "When the sync. bytes are recognised" << "previously received data is being" << "interpreted immediately." << ""
           << "Enter the sync. bytes in the folling format:" << "" << formats << "" << "Separate values with SPACE.";
      break;
    case 2:
      memo << QString::fromUtf8("Lorsque les octets de sync. sont reconnus") << QString::fromUtf8("les données préalablement reçues")
           << QString::fromUtf8("seront immédiatement interprétées.") << ""
           << QString::fromUtf8("Entrez les octets de sync. aux formats suivants:") << ""
           << QString::fromUtf8("- Texte entre parenthèses: \"Hello\"") << QString::fromUtf8("- Valeur au format décimal: 127")
           << QString::fromUtf8("- Valeur au format héxadécimal: $0D $10") << "" << QString::fromUtf8("Séparez les valeur avec un ESPACE.");
      break;
    // Takes German and also any language number other than 1 and 2.
    default:
      memo << "Sobald die Synchronzeichenkette empfangen wird," << "werden die zuvor empfangenen Zeichen interpretiert." << ""
           << QString::fromUtf8("Für die Definition der Synchronzeichenkette ") << QString::fromUtf8("können Sie verwenden:") << ""
           << formats << "" << "Trennen Sie Werte mit Leerzeichen.";
      break;
  }
  Memo1 = NewHelpMemo(this, memo, 200);
  Monitor = new QLabel(Pick3(lang, "Synchronzeichen (HEX):", "Preview sync. bytes [HEX]", "Vue-préliminaire octets sync. [HEX]"), this);
  MonitorMemo = NewHexMonitor(this);
  Button1 = new QPushButton(Pick3(lang, "&Abbrechen", "&Cancel", "&Annuler"), this);
  Button2 = new QPushButton("&OK", this);
  Button2->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
  // textChanged fires for typing and for setText alike.
  connect(SynchronEdit, &QLineEdit::textChanged, this, [this] { SynchronEditChange(); });

  auto* v = new QVBoxLayout(this);
  v->addWidget(Label1);
  v->addWidget(SynchronEdit);
  v->addWidget(Memo1);
  v->addWidget(Monitor);
  v->addWidget(MonitorMemo);
  auto* b = new QHBoxLayout;
  b->addStretch();
  b->addWidget(Button1);
  b->addWidget(Button2);
  v->addLayout(b);
  // With height 0 the layout's minimum decides how tall the dialog is.
  resize(380, 0);
}

// Refreshes the preview itself, because Qt sends no textChanged when the new text equals the old
// one.
void TSync_Dlg::SetSyncText(const std::string& text) {
  SynchronEdit->setText(ToQ(text));
  SynchronEditChange();
}
std::string TSync_Dlg::SyncText() const { return KeptTextOf(SynchronEdit); }

// appendPlainText adds a paragraph, so the old line is cleared first. The preview reads SyncText,
// the same text the caller will get.
void TSync_Dlg::SynchronEditChange() {
  MonitorMemo->clear();
  MonitorMemo->appendPlainText(ToQ(SyncPreviewLine(SyncText())));
}

// Fills the preview even if SetSyncText was not called before the dialog is shown.
void TSync_Dlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  SynchronEditChange();
}
