/*
 * Builds the about box and, on request, strips it down to a bare picture for the splash. LayOut
 * alone places the text, the link and the button, counting down from a given top. The constructor
 * and SetAddress call it, and showEvent calls it again with the final top below the picture.
 * MakeSplash belongs before the box is shown: it sets the flag that showEvent reads, and changing
 * window flags hides a visible window.
 */
#include "app/InfoDlg.h"
#include "app/WebAddress.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "core/Translator.h"

// A const at namespace scope stays private to its source unless it was declared extern before, so
// the header with that declaration must be included above. The main window appends "forum/" to
// this text, so the closing slash has to stay.
const char* const kHomePage = "https://kelvanto.example/";

TInfoDlg::TInfoDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TInfoDlg");
  setWindowTitle("Info");
  setFixedWidth(288);
  P_Image = new QFrame(this);
  P_Image->setObjectName("P_Image");
  P_Image->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  P_Image->setLineWidth(3);
  P_Image->setGeometry(10, 10, 270, 150);
  Titel = new QLabel(P_Image);
  Titel->setObjectName("Titel");
  Titel->setGeometry(5, 5, 260, 140);
  Titel->setScaledContents(true);
  L_Adresse = new QLabel(this);
  L_Adresse->setObjectName("L_Adresse");
  L_Adresse->setAlignment(Qt::AlignHCenter);
  WebLabel = new QLabel(QString::fromUtf8(kHomePage), this);
  WebLabel->setObjectName("WebLabel");
  WebLabel->setCursor(Qt::PointingHandCursor);
  WebLabel->setStyleSheet("color: navy;");
  WebLabel->installEventFilter(this);
  OKBtn = new QPushButton("&OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->resize(89, 26);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  static const char* const address[3] = {"Kelvanto 4.0\nMessen, Steuern und Regeln am PC\n\nKelvanto-Team",
                                         ("Kelvanto 4.0\nMeasurement, control and automation on the PC\n\n"
                                          "The Kelvanto team"),
                                         "Kelvanto 4.0\nMesure, commande et régulation sur PC\n\nL'équipe Kelvanto"};
  // SetAddress runs LayOut, which moves the link and the button, so both must exist by now.
  SetAddress(QString::fromUtf8(address[LanguageIndex <= 2 ? LanguageIndex : 0]));
  LayOut(L_Adresse->y() < 10 ? 10 : L_Adresse->y());
}

void TInfoDlg::SetPicture(const QPixmap& picture) { Titel->setPixmap(picture); }

void TInfoDlg::SetAddress(const QString& text) {
  L_Adresse->setText(text);
  L_Adresse->adjustSize();
  LayOut(L_Adresse->y());
}

void TInfoDlg::LayOut(int addressTop) {
  const int w = width();
  L_Adresse->move((w - L_Adresse->width()) / 2, addressTop);
  WebLabel->adjustSize();
  WebLabel->move((w - WebLabel->width()) / 2, L_Adresse->geometry().bottom() + 1 + 10);
  // Centres the 89 wide button in the 288 wide box: (288 - 89) / 2 = 99.5, cut to 99.
  OKBtn->move(99, WebLabel->y() + 34);
  // The box ends a little below the button (its outer height was the button's top + 65).
  setFixedHeight(OKBtn->y() + 38);
}

void TInfoDlg::MakeSplash() {
  splash_ = true;
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  P_Image->move(0, 0);
  L_Adresse->hide();
  WebLabel->hide();
  OKBtn->hide();
  setFixedSize(P_Image->size());
}

void TInfoDlg::showEvent(QShowEvent* e) {
  // The picture panel covers rows 10 to 159, so the text starts at 159 + 1 + 14 = 174. A splash
  // skips this, as LayOut would replace its fixed height.
  if (!splash_) LayOut(P_Image->geometry().bottom() + 1 + 14);
  QDialog::showEvent(e);
}

bool TInfoDlg::eventFilter(QObject* o, QEvent* e) {
  if (o == WebLabel) {
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
      QFont f = WebLabel->font();
      f.setUnderline(e->type() == QEvent::Enter);
      WebLabel->setFont(f);
    } else if (e->type() == QEvent::MouseButtonRelease) {
      OpenWebAddress(parentWidget() ? static_cast<QObject*>(parentWidget()) : qApp, kHomePage);
    }
  }
  return QDialog::eventFilter(o, e);
}
