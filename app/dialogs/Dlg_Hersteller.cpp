#include "app/dialogs/Dlg_Hersteller.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/DeviceNotes.h"
#include "app/dialogs/Props.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "platform/qt/LangText.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"
#include "platform/ShownNames.h"

namespace {

// A web address the page view loads: one written with http or https and a host, or one that
// starts "www." (then http), read as the view and the question read it (PageUrl). Anything
// else (a file, another scheme) is no page.
QString WebAddress(const QString& text) {
  QString t = text.trimmed();
  if (t.startsWith("www.", Qt::CaseInsensitive)) t = "http://" + t;
  if (!t.startsWith("http://", Qt::CaseInsensitive) && !t.startsWith("https://", Qt::CaseInsensitive)) return {};
  const auto kept = KeptQ(t);
  if (!kept) return {};
  const QUrl url = PageUrl(*kept);
  if (!IsWebPage(url) || url.scheme() == "ftp") return {};
  return url.toString();
}

// The question before a maker's page loads: the browser element's list of acts, in words that
// say what this dialog does.
bool PageAllowed(const std::string& address) {
  const auto acts = BrowserAddressActions(address);
  if (acts.empty()) return true;
  return trust::AllowUserAct("manufacturer pages", acts, ByLanguage("Seite laden?", "Load page?", "Charger la page ?"),
                             ByLanguage("Diese Seite des Herstellers wird von au\xDF""erhalb des Programms geladen:",
                                        "This manufacturer's page is loaded from outside the program:",
                                        "Cette page du fabricant est charg\xE9""e depuis l'ext\xE9rieur du programme :"),
                             ByLanguage("Mit Ja wird sie jetzt und k\xFCnftig ohne Frage geladen, bis sich der Link "
                                        "\xE4ndert. Mit Nein bleibt die Seite leer.",
                                        "Yes loads it now and from now on without asking, until the link changes. No "
                                        "leaves the page empty.",
                                        "Oui la charge maintenant et d\xE9sormais sans demander, jusqu'\xE0 ce que le "
                                        "lien change. Non laisse la page vide."));
}

}  // namespace

THerstellerDlg::THerstellerDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("HerstellerDlg");
  setWindowTitle("HerstellerInfo");
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(900, 600);  // the size it goes back to from maximised
  setWindowState(windowState() | Qt::WindowMaximized);
  auto* v = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox(Pick3(LanguageIndex, "Internet aufrufen...", "Retrieve information from...",
                                  "Recherchez l'information de..."),
                            this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* g = new QGridLayout(GroupBox1);
  g->setVerticalSpacing(2);
  for (int i = 0; i < 3; ++i) {
    LinkEdit[i] = new QLineEdit(GroupBox1);
    KeepLettersOf(LinkEdit[i], std::string());
    LinkEdit[i]->setObjectName(QString("LinkEdit%1").arg(i + 1));
    LinkEdit[i]->setFrame(false);
    LinkEdit[i]->setStyleSheet("background: palette(tool-tip-base)");
    LinkBtn[i] = new QPushButton(QString("Link %1").arg(i + 1), GroupBox1);
    LinkBtn[i]->setObjectName(i == 0 ? QString("ConnectBtn") : QString("Button%1").arg(i + 1));
    LinkBtn[i]->setAutoDefault(false);
    g->addWidget(LinkEdit[i], i, 0);
    g->addWidget(LinkBtn[i], i, 1);
    connect(LinkBtn[i], &QPushButton::clicked, this, [this, i] { ShowLink(i); });
  }
  v->addWidget(GroupBox1);
  Page = new QWidget(this);
  Page->setObjectName("Page");
  Page->setAutoFillBackground(true);
  Page->setBackgroundRole(QPalette::Base);
  PageNote = new QLabel(Page);
  PageNote->setObjectName("PageNote");
  PageNote->setAlignment(Qt::AlignCenter);
  PageNote->setWordWrap(true);
  v->addWidget(Page, 1);
}

THerstellerDlg::~THerstellerDlg() { view_.reset(); }

void THerstellerDlg::Note(const QString& text) {
  view_.reset();
  PageNote->setText(text);
  PageNote->show();
  PlaceView();
}

void THerstellerDlg::PlaceView() {
  const QRect r(0, 0, Page->width(), Page->height());
  PageNote->setGeometry(r.adjusted(8, 8, -8, -8));
  if (view_) view_->SetGeometry(r);
}

void THerstellerDlg::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  PlaceView();
}

int THerstellerDlg::FirstLink() const {
  for (int i = 0; i < 3; ++i)
    if (!LinkEdit[i]->text().trimmed().isEmpty()) return i;
  return -1;
}

bool THerstellerDlg::ShowLink(int i) {
  if (i < 0 || i > 2) return false;
  const QString text = LinkEdit[i]->text();
  const QString web = WebAddress(text);
  if (web.isEmpty()) {
    Note(Pick3(LanguageIndex, "Eine Datei \xC3\xB6""ffnet sich in ihrem eigenen Programm, wenn Sie auf ihren Link-Knopf klicken.",
               "A file opens in its own program when you click its link button.",
               "Un fichier s'ouvre dans son propre programme quand vous cliquez sur son bouton de lien."));
    // Only a button opens a file, and only a document.
    return opened_ && OpenWebOrDocument(FromPathQ(text));
  }
  const std::string address = KeptQ(web).value_or(std::string());
  if (!PageAllowed(address)) {
    Note(Pick3(LanguageIndex, "Die Seite wurde nicht geladen.", "The page was not loaded.",
               "La page n'a pas \xC3\xA9t\xC3\xA9 charg\xC3\xA9""e."));
    return false;
  }
  if (!view_) view_ = NewBrowserView(Page);
  if (!view_) {
    // No page view on this system: the desktop's browser shows the page instead.
    Note(Pick3(LanguageIndex, "Keine Seitenansicht auf diesem System; die Seite \xC3\xB6""ffnet im Browser des Desktops.",
               "No page view on this system; the page opens in the desktop's browser.",
               "Pas de vue de page sur ce syst\xC3\xA8me ; la page s'ouvre dans le navigateur du bureau."));
    return OpenWebOrDocument(address);
  }
  PageNote->hide();
  PlaceView();
  view_->Navigate(address, false);
  return true;
}

void THerstellerDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (opened_) return;
  opened_ = true;
  // Once the window is there: a window manager may not take the maximised state a window is
  // mapped with, and the first page may ask its question first, whose event loop would run
  // before the window is mapped and leave it at its normal size.
  QTimer::singleShot(0, this, [this] {
    if (!isVisible()) return;
    if (const QScreen* s = screen()) {
      const QRect avail = s->availableGeometry();
      const QRect frame = frameGeometry();
      // Asked again of the window manager now that the window is there: it fits the window to
      // the free area with its own frame, title bar included.
      if (frame.width() < avail.width() || frame.height() < avail.height()) {
        showNormal();
        showMaximized();
      }
    }
    // The first link that is set is shown when the dialog opens (a file only by its button).
    const int first = FirstLink();
    if (first < 0)
      Note(Pick3(LanguageIndex, "Keine Links eingetragen.", "No links entered.", "Aucun lien saisi."));
    else
      ShowLink(first);
  });
}

void THerstellerDlg::Fill(const THerstellerSetup& s) {
  setWindowTitle(ShownQ(files::Readable(devnotes::OneLine(s.Caption))));
  for (int i = 0; i < 3; ++i) LinkEdit[i]->setText(ToQ(s.Links[static_cast<std::size_t>(i)]));
}

void THerstellerDlg::Apply(THerstellerSetup& s) const {
  for (int i = 0; i < 3; ++i) s.Links[static_cast<std::size_t>(i)] = KeptTextOf(LinkEdit[i]);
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
