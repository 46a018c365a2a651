#include "app/dialogs/DlgSprache.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Translator.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"

TDlgSprache::TDlgSprache(QWidget* parent) : QDialog(parent) {
  setObjectName("DlgSprache");

  SpracheCombo = new QComboBox(this);
  SpracheCombo->setObjectName("SpracheCombo");
  SpracheCombo->setEditable(false);
  for (const char* item : {"Deutsch", "English", "Francaise"}) SpracheCombo->addItem(ToQ(item));

  OK = new QPushButton(ToQ("&OK"), this);
  OK->setObjectName("OK");
  OK->setDefault(true);
  CancelBtn = new QPushButton(this);
  CancelBtn->setObjectName("CancelBtn");
  // The buttons only close the form, as modal results; the form has no handlers of its own.
  connect(OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OK);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SpracheCombo);
  layout->addLayout(buttons);
  Localize();
}

void TDlgSprache::Localize() {
  // The language names stay each in its own language, so that every user finds theirs.
  const int lang = LanguageIndex;
  setWindowTitle(Pick3(lang, "Sprache", "Language", "Langue"));
  CancelBtn->setText(Pick3(lang, "&Abbrechen", "&Cancel", "&Annuler"));
}

void TDlgSprache::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::LanguageChange) Localize();
}
