#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <vector>

#include "components/strings/Strings.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "panel/media/BT_Media.h"
#include "panel/media/FP_WebBrowser.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/qt/QtStrings.h"

KEL_REGISTER_CLASS(TBTBrowser);

TBTBrowser::TBTBrowser() {
  FPElementClass = "TFP_Browser";
  Prefix = "www";
  HelpContext = 18088;
  SetInputCount(6);
  SetOutputCount(3);
}

// The French library says what it is; German and English keep the borrowed word.
std::string TBTBrowser::BiboName() const { return LanguageIndex == 2 ? "Navigateur" : "Browser"; }

TBTBrowser::~TBTBrowser() {
  if (request_) request_->Cancelled = true;
}

void TBTBrowser::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  browser_ = qobject_cast<TFP_Browser*>(e);
}

void TBTBrowser::NameInputs() { strings::NamePins(Inputs(), {"$URL", "|RFR", "|NAV", "|FWD", "|BCK", "|HME"}); }
void TBTBrowser::NameOutputs() { strings::NamePins(Outputs(), {"/BSY", "$NME", "$URL"}); }

bool TBTBrowser::NavigationPending() const { return request_ && !request_->Done; }

void TBTBrowser::StartNavigation(const std::string& address, int kind) {
  if (!browser_) return;
  if (request_) request_->Cancelled = true;  // a second request in the same step replaces it
  auto req = std::make_shared<Request>();
  request_ = req;
  TFP_Browser* element = browser_;
  // Queued with the element as context: dropped when the element goes first.
  QMetaObject::invokeMethod(
      element,
      [element, req, address, kind] {
        req->Done = true;
        TBrowserView* b = element->Browser();
        if (req->Cancelled || !b) return;
        switch (kind) {
          case 1: b->Refresh(); break;
          case 3: b->GoForward(); break;
          case 4: b->GoBack(); break;
          default: element->Open(address, true); break;
        }
      },
      Qt::QueuedConnection);
}

namespace {

// Any page may lead anywhere: a redirect, a script or a link the page follows itself takes the
// element to another host, whatever the first address was - one on this machine included (a
// local server may answer with a redirect that carries data away). So every page the element
// loads is listed as this act, besides the file it reads or the machine it contacts first.
TOutsideAction AnyAddressAction(const std::string& url) {
  return {nullptr,
          ByLanguage("\xF6""ffnet Webseiten, die zu jeder Adresse f\xFChren k\xF6nnen", "opens web pages, which may lead to any address",
                     "ouvre des pages web, qui peuvent mener \xE0 toute adresse") +
              " (" + url + ")",
          "web pages\n" + url};
}

// A local page reads its folder tree (its pictures, frames and scripts, in the project's tree
// for a page of the project), and nothing else of this machine's files: the line names that
// folder as the request check will hold it, links resolved, with the page's own path when a link
// lies on the way.
TOutsideAction PageFolderAction(const QUrl& url) {
  const QString path = url.toLocalFile();
  QString folder = PageFolder(url);
  std::string below = ByLanguage(" und alles darunter", " and everything below it", " et tout ce qu'il contient");
  // A page that is not there yet: its folder as named, since no file of it can be read now; a
  // page whose folder no page may read loads nothing, and the line says so.
  if (folder.isEmpty()) {
    folder = QFileInfo(path).absolutePath();
    if (QFileInfo(path).exists())
      below = ByLanguage(": nichts, keine Seite liest den pers\xF6nlichen Ordner, die Wurzel, einen tempor\xE4ren Ordner, "
                         "einen Ordner mit Dateien anderer Konten oder einen mit mehr als 4.096 Eintr\xE4gen",
                         ": nothing, no page reads the home folder, the root, a temporary folder, a folder holding other "
                         "accounts' files or one of more than 4,096 entries",
                         " : rien, aucune page ne lit le dossier personnel, la racine, un dossier temporaire, un dossier "
                         "contenant des fichiers d'autres comptes ni un dossier de plus de 4 096 entr\xE9""es");
  }
  std::string what = ByLanguage("liest ", "reads ", "lit ") + FromPathQ(folder) + "/" + below;
  // A link lies on the way when the page's own folder as named is not the one it reaches (a page
  // of a sub-folder reads the project's tree through none).
  const QString lexical = QDir::cleanPath(QFileInfo(path).absolutePath());
  const QString reached = QFileInfo(path).exists() ? QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath() : lexical;
  if (lexical != reached) what += " (" + ByLanguage("über eine Verknüpfung:"_a, "through a link:", "par un lien :") + " " + FromPathQ(path) + ")";
  return {nullptr, what, "read folder\n" + FromPathQ(folder) + "/"};
}

}  // namespace

// What opening the address does outside the program: reading a file, contacting another
// machine, and in either case opening a page that may lead anywhere. Read as the view reads it:
// "data:...#://" names no host however the text looks, and is a page that may lead anywhere.
std::vector<TOutsideAction> BrowserAddressActions(const std::string& address) {
  // The browser's empty page is the one address that does nothing outside.
  if (address == "about:blank") return {};
  const QUrl url = PageUrl(address);
  if (url.isEmpty()) return {};  // no address: no page loads
  if (url.isLocalFile()) return {PageFolderAction(url), AnyAddressAction(address)};
  std::vector<TOutsideAction> out;
  if (IsWebPage(url)) {
    const QString scheme = url.scheme();
    const int port = url.port(scheme == "https" ? 443 : scheme == "ftp" ? 21 : 80);
    if (auto a = trust::NetworkAction(LossyFromQ(url.host(QUrl::FullyEncoded)), port))
      out.push_back({nullptr, a->What + " (" + address + ")", a->Settings + "\n" + address});
  }
  out.push_back(AnyAddressAction(address));
  return out;
}

// The page the element opens at the run's start (the last one visited, which the record keeps,
// else the home page), the home page, and whatever its input names once it is wired: a web
// address reaches anywhere.
void TBTBrowser::OutsideActions(std::vector<TOutsideAction>& out) {
  if (browser_) {
    const std::string first = browser_->CurrentAddress.empty() ? browser_->HomeAddress : browser_->CurrentAddress;
    for (const TOutsideAction& a : BrowserAddressActions(first)) out.push_back(a);
    if (browser_->HomeAddress != first)
      for (const TOutsideAction& a : BrowserAddressActions(browser_->HomeAddress)) out.push_back(a);
  }
  if (InputCount() > 0 && Input(0).Connected)
    out.push_back({nullptr, Translate("öffnet jede Webadresse, die sein Eingang nennt"_a), "browse from inputs"});
}

// The element made no contact before the run: its page loads now, when the run start's answer
// allowed it (or opening it is no act outside), and stays held otherwise.
void TBTBrowser::SimStart() {
  lastUrl_.clear();
  wasLoading_ = false;
  if (request_) request_->Cancelled = true;
  request_.reset();
  if (!browser_) return;
  const std::string first = browser_->CurrentAddress.empty() ? browser_->HomeAddress : browser_->CurrentAddress;
  bool allowed = !OutsideIdle;
  for (const TOutsideAction& a : BrowserAddressActions(first)) allowed = allowed && trust::MayAct(*this, a);
  if (allowed) browser_->LoadPage();
  else browser_->HoldPage();
}

// A page left open would go on reaching out after the run; the next run asks again.
void TBTBrowser::SimStop() {
  lastUrl_.clear();
  if (request_) request_->Cancelled = true;
  request_.reset();
  if (browser_) browser_->HoldPage();
}

void TBTBrowser::Calculate() {
  if (!browser_ || InputCount() < 6 || OutputCount() < 3 || OutsideIdle) return;
  TBrowserView* b = browser_->Browser();
  if (!b) return;
  auto report = [&] {
    const std::string url = b->LocationURL();
    if (url.empty()) return;
    const std::string name = b->LocationName();
    SetOutputString(2, url);
    SetOutputString(1, name.empty() ? url : name);
    browser_->CurrentAddress = url;
  };
  if (browser_->Loading()) {
    report();
    wasLoading_ = true;
    SetOutputBool(0, true);
    return;
  }
  // The title and the end of a load may come between two steps: the page as it stands at the
  // end is what the outputs keep.
  if (wasLoading_) report();
  wasLoading_ = false;
  const std::string s = GetInputString(0);
  SetOutputBool(0, false);
  if (request_) {
    if (!request_->Done) return;
    request_.reset();
  }
  if (s != lastUrl_) {
    if (!s.empty()) {
      StartNavigation(s, 0);
      lastUrl_ = s;
    }
    return;
  }
  const bool hme = GetInputBool(5);
  if (hme != lastHme_) {
    lastHme_ = hme;
    if (!hme) {
      SetOutputBool(0, true);
      StartNavigation(browser_->HomeAddress, 2);
    }
  }
  // At most one of refresh, navigate, forward, back; later ones are not looked at once an
  // earlier one fell.
  auto fell = [&](int input, bool& last) {
    const bool v = GetInputBool(input);
    if (v == last) return false;
    last = v;
    return !v;
  };
  if (fell(1, lastRfr_)) {
    SetOutputBool(0, true);
    b->Refresh();
  } else if (fell(2, lastNav_)) {
    if (!s.empty()) {
      SetOutputBool(0, true);
      StartNavigation(s, 2);
    }
  } else if (fell(3, lastFwd_)) {
    SetOutputBool(0, true);
    b->GoForward();
  } else if (fell(4, lastBck_)) {
    SetOutputBool(0, true);
    b->GoBack();
  }
}

void TBTBrowser::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetColor(0x808080);
  c.Pen.SetWidth(2);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clWhite);
  c.Rectangle(cx - 7, cy - 33, cx + 23, cy - 9);
  c.Rectangle(cx - 15, cy - 26, cx + 15, cy - 2);
  c.Rectangle(cx - 23, cy - 19, cx + 7, cy + 5);
}
