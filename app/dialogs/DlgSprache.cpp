#include "app/dialogs/DlgSprache.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtStrings.h"

TDlgSprache::TDlgSprache(QWidget* parent) : QDialog(parent) {
  setObjectName("DlgSprache");
  setWindowTitle(ToQ("Sprache"));

  SpracheCombo = new QComboBox(this);
  SpracheCombo->setObjectName("SpracheCombo");
  SpracheCombo->setEditable(false);
  for (const char* item : {"Deutsch", "English", "Francaise"}) SpracheCombo->addItem(ToQ(item));

  OK = new QPushButton(ToQ("&OK"), this);
  OK->setObjectName("OK");
  OK->setDefault(true);
  CancelBtn = new QPushButton(ToQ("&Abbrechen"), this);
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
}
