#include "panel/media/FP_WebBrowser.h"

#include <unistd.h>

#include <QEvent>
#include <QFileInfo>
#include <QUrl>

#include "core/Limits.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "panel/FP_Registry.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/qt/QtStrings.h"

static TFPElementRegistrar<TFP_Browser> g_regBrowser("TFP_Browser");

namespace {
std::function<std::unique_ptr<TBrowserView>(QWidget*)> g_viewFactory;

// Every address a project or a circuit names goes through here: a page of the web, or a file of
// the project's own folder, never another file of the computer.
class FolderBoundView : public TBrowserView {
 public:
  explicit FolderBoundView(std::unique_ptr<TBrowserView> view) : view_(std::move(view)) {}
  void SetGeometry(const QRect& r) override { view_->SetGeometry(r); }
  void Navigate(const std::string& url, bool bypassCache) override {
    if (BrowserAddressAllowed(url)) view_->Navigate(url, bypassCache);
  }
  void Refresh() override { view_->Refresh(); }
  void GoForward() override { view_->GoForward(); }
  void GoBack() override { view_->GoBack(); }
  bool Busy() const override { return view_->Busy(); }
  std::string LocationURL() const override { return view_->LocationURL(); }
  std::string LocationName() const override { return view_->LocationName(); }
  bool Ready() const override { return view_->Ready(); }
  void SetOnReady(std::function<void()> ready) override { view_->SetOnReady(std::move(ready)); }

 private:
  std::unique_ptr<TBrowserView> view_;
};
}  // namespace

QUrl PageUrl(const std::string& address) { return QUrl::fromUserInput(ToQ(address)); }

bool IsWebPage(const QUrl& url) {
  const QString scheme = url.scheme();
  return url.isValid() && (scheme == "http" || scheme == "https" || scheme == "ftp") && !url.host().isEmpty();
}

bool BrowserAddressAllowed(const std::string& address) {
  const QUrl url = PageUrl(address);
  if (!url.isLocalFile()) return true;
  if (ProjectFolder.empty()) return false;
  const QString folder = QFileInfo(PathQ(ProjectFolder)).canonicalFilePath();
  const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
  return !folder.isEmpty() && !file.isEmpty() && file.startsWith(folder + "/");
}

namespace {
// A hidden name on the way from the folder down to the file (a key folder, a repository's
// settings): no page reads there.
bool HiddenBelow(const QString& file, const QString& folder) {
  const QString rest = file.mid(folder.size() + 1);
  for (const QString& part : rest.split('/', Qt::SkipEmptyParts))
    if (part.startsWith('.')) return true;
  return false;
}
}  // namespace

QString PageFolder(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
  if (file.isEmpty()) return {};
  QString folder = QFileInfo(file).absolutePath();
  // A page of the project reads the project's tree (its pictures in "../img/" beside the page's
  // folder), where the project's folder may be a page's at all.
  const QString project = ProjectFolder.empty() ? QString() : QFileInfo(PathQ(ProjectFolder)).canonicalFilePath();
  if (!project.isEmpty() && file.startsWith(project + "/") && trust::PageFolderFit(project.toStdString())) folder = project;
  if (!trust::PageFolderFit(folder.toStdString()) || HiddenBelow(file, folder)) return {};
  return folder;
}

bool PageRequestAllowed(const QUrl& request, const QString& pageFolder) {
  // Every spelling of a file address the engine would read from this machine: "file:" in any
  // case, with or without "localhost" as its host. A file on another host is no file here.
  if (request.scheme().compare("file", Qt::CaseInsensitive) != 0) return true;
  if (pageFolder.isEmpty()) return false;
  const QString host = request.host();
  if (!host.isEmpty() && host.compare("localhost", Qt::CaseInsensitive) != 0) return false;
  // The file as it is reached now: a name that reaches nothing loads nothing either.
  const QString file = QFileInfo(request.path(QUrl::FullyDecoded)).canonicalFilePath();
  if (file.isEmpty()) return false;
  const QString root = pageFolder.endsWith('/') ? pageFolder : pageFolder + '/';
  if (!file.startsWith(root) || HiddenBelow(file, pageFolder)) return false;
  // Another account's file there is not the project's to hand to a page.
  const QFileInfo info(file);
  return info.ownerId() == ::geteuid() || info.ownerId() == 0;
}

std::unique_ptr<TBrowserView> NewBrowserView(QWidget* element) {
  auto view = g_viewFactory ? g_viewFactory(element) : nullptr;
  if (!view) return nullptr;
  return std::make_unique<FolderBoundView>(std::move(view));
}
void SetBrowserViewFactory(std::function<std::unique_ptr<TBrowserView>(QWidget*)> factory) {
  g_viewFactory = std::move(factory);
}

TFP_Browser::TFP_Browser(QWidget* owner) : TFP_Element(owner) {
  HintergrundWieFrontplatte = true;
  SetHintergrundFarbe(PanelColor);
  setGeometry(x(), y(), 200, 200);
  setMinimumSize(16, 16);
  OpenSettingsOnDblClick();
  Hint = "Browser";
  static const std::string home[3] = {"https://www.kelvanto.de/", "https://www.kelvanto.com/",
                                      "https://www.kelvanto.com/"};
  HomeAddress = ByLanguage(home);
  if (parentWidget()) CreateBrowser();
}

TFP_Browser::~TFP_Browser() { browser_.reset(); }

void TFP_Browser::CreateBrowser() {
  browser_.reset();
  waiting_ = false;
  if (!parentWidget()) return;
  if (CurrentAddress.empty()) CurrentAddress = HomeAddress;
  if (held_) return;
  browser_ = NewBrowserView(this);
  if (!browser_) return;
  const int fw = FrameWidth();
  browser_->SetGeometry(QRect(fw, fw, width() - 2 * fw, height() - 2 * fw));
  browser_->SetOnReady([this] { SendWaiting(); });
  Open(CurrentAddress, false);
}

// An address is taken as sent only when the browser could take it: one sent while its engine
// starts may be lost, and the next address the circuit sends may come only when its input
// changes.
void TFP_Browser::Open(const std::string& address, bool bypassCache) {
  if (!browser_) return;
  waiting_ = true;
  waitingAddress_ = address;
  waitingBypass_ = bypassCache;
  SendWaiting();
}

void TFP_Browser::SendWaiting() {
  if (!waiting_ || !browser_ || !browser_->Ready()) return;
  waiting_ = false;
  browser_->Navigate(waitingAddress_, waitingBypass_);
}

bool TFP_Browser::Loading() const { return browser_ && (waiting_ || browser_->Busy()); }

void TFP_Browser::LoadPage() {
  if (!held_) return;
  held_ = false;
  CreateBrowser();
  update();
}

void TFP_Browser::HoldPage() {
  if (held_) return;
  held_ = true;
  browser_.reset();
  waiting_ = false;
  update();
}

// The browser follows the element's parent: made when it gets one, freed when it loses it.
bool TFP_Browser::event(QEvent* e) {
  const bool r = TFP_Element::event(e);
  if (e->type() == QEvent::ParentChange) CreateBrowser();
  return r;
}

void TFP_Browser::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  const int fw = FrameWidth();
  c.Pen.SetWidth(0);
  c.Pen.SetStyle(psDot);
  c.Brush.SetColor(HintergrundFarbe());
  c.Brush.SetStyle(GetBisteTransparent() ? bsClear : bsSolid);
  if (userEdit) {
    c.Pen.SetColor(clBlack);
    c.Rectangle(fw, fw, width() - fw, height() - fw);
  } else if (!GetBisteTransparent()) {
    c.Pen.SetColor(PanelColor);
    c.Rectangle(fw, fw, width() - fw, height() - fw);
  }
  c.Pen.SetStyle(psSolid);
  c.Brush.SetStyle(bsSolid);
  if (held_) {
    static const std::string note[3] = {"Die Seite wird erst beim Start geladen.", "The page loads when the run starts.",
                                        "La page se charge au démarrage."_a};
    TRect r = Rect(fw + 4, fw + 4, width() - fw - 4, height() - fw - 4);
    c.Brush.SetStyle(bsClear);
    c.Font.SetColor(clGray);
    c.DrawText(ByLanguage(note), r, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    c.Brush.SetStyle(bsSolid);
  }
}

int TFP_Browser::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18088);
  TPropRows& rows = dlg.Rows();
  std::string home = HomeAddress;
  rows.AddCaptionProp("HOME");
  rows.AddEditProp("URL", home, 200, 0);
  const int result = dlg.ShowModal();
  if (result == mrOK) {
    HomeAddress = home;
    CurrentAddress = home;
  }
  return result;
}

void TFP_Browser::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.Integer(width());
  w.Integer(height());
  w.String(HomeAddress);
  w.String(CurrentAddress);
}

void TFP_Browser::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const int w = r.Integer(), h = r.Integer();
  std::string home = r.String(), current = r.String();
  HomeAddress = home;
  CurrentAddress = current;
  resize(limits::Extent(w), limits::Extent(h));
  CreateBrowser();
}

namespace {
std::string HtmlEscape(const std::string& s) {
  std::string o;
  for (char c : s) {
    switch (c) {
      case '&': o += "&amp;"; break;
      case '<': o += "&lt;"; break;
      case '>': o += "&gt;"; break;
      case '"': o += "&quot;"; break;
      default: o += c;
    }
  }
  return o;
}
}  // namespace

// A link to the page in place of a picture. The address and title come from the web, so they
// are escaped before they go into the page; only a page of the web becomes a link (a script or
// data address would run in the visitor's browser), anything else is shown as text.
void TFP_Browser::WriteHtmlBody(std::vector<std::string>& lines) {
  std::string title = browser_ ? browser_->LocationName() : std::string();
  if (title.empty()) title = CurrentAddress;
  const QUrl url = PageUrl(CurrentAddress);
  if (IsWebPage(url))
    lines.push_back("<A HREF=\"" + HtmlEscape(LossyFromQ(url.toString(QUrl::FullyEncoded))) + "\">" + HtmlEscape(title) + "</A>");
  else
    lines.push_back(HtmlEscape(title));
}
