#include "app/dialogs/Dlg_Hersteller.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/Props.h"
#include "core/Translator.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"

THerstellerDlg::THerstellerDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("HerstellerDlg");
  setWindowTitle("HerstellerInfo");
  resize(520, 260);
  auto* v = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox(Pick3(LanguageIndex, "Internet aufrufen...", "Retrieve information from...",
                                  "Recherchez l\xC2\xB4information de..."),
                            this);
  GroupBox1->setObjectName("GroupBox1");
  auto* g = new QGridLayout(GroupBox1);
  for (int i = 0; i < 3; ++i) {
    LinkEdit[i] = new QLineEdit(GroupBox1);
    LinkEdit[i]->setObjectName(QString("LinkEdit%1").arg(i + 1));
    LinkEdit[i]->setFrame(false);
    LinkEdit[i]->setStyleSheet("background: palette(tool-tip-base)");
    LinkBtn[i] = new QPushButton(QString("Link %1").arg(i + 1), GroupBox1);
    LinkBtn[i]->setObjectName(i == 0 ? QString("ConnectBtn") : QString("Button%1").arg(i + 1));
    LinkBtn[i]->setAutoDefault(false);
    g->addWidget(LinkEdit[i], i, 0);
    g->addWidget(LinkBtn[i], i, 1);
    connect(LinkBtn[i], &QPushButton::clicked, this, [this, i] { OpenLink(i); });
  }
  v->addWidget(GroupBox1);
  // Where a page would be shown: the links themselves; one opens only when the user asks.
  LinkList = new QListWidget(this);
  LinkList->setObjectName("LinkList");
  connect(LinkList, &QListWidget::itemActivated, this,
          [](QListWidgetItem* item) { OpenWebOrDocument(FromQ(item->text())); });
  v->addWidget(LinkList, 1);
}

void THerstellerDlg::ShowLinks() {
  LinkList->clear();
  for (QLineEdit* e : LinkEdit)
    if (!e->text().isEmpty()) LinkList->addItem(e->text());
  if (LinkList->count() > 0) LinkList->setCurrentRow(0);
}

void THerstellerDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  ShowLinks();
}

void THerstellerDlg::Fill(const THerstellerSetup& s) {
  QString caption = ToQ(s.Caption);
  if (int cr = caption.indexOf('\r'); cr >= 0) caption[cr] = ' ';
  setWindowTitle(caption);
  for (int i = 0; i < 3; ++i) LinkEdit[i]->setText(ToQ(s.Links[static_cast<std::size_t>(i)]));
}

void THerstellerDlg::Apply(THerstellerSetup& s) const {
  for (int i = 0; i < 3; ++i) s.Links[static_cast<std::size_t>(i)] = FromQ(LinkEdit[i]->text());
}

bool THerstellerDlg::OpenLink(int i) {
  // The list follows the edits, with the link asked for current.
  ShowLinks();
  const auto found = LinkList->findItems(LinkEdit[i]->text(), Qt::MatchExactly);
  if (!found.isEmpty()) LinkList->setCurrentItem(found.front());
  return OpenWebOrDocument(FromQ(LinkEdit[i]->text()));
}

void InstallHerstellerDlg() {
  SetHerstellerForm([](THerstellerSetup& s) {
    THerstellerDlg d;
    d.Fill(s);
    d.exec();
    // However the window is closed, the links as edited are kept.
    d.Apply(s);
    return 1;
  });
}
