#include "panel/media/web/WebEngineBrowser.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPointer>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <mutex>

#include "panel/media/BrowserView.h"
#include "platform/qt/QtStrings.h"
#include "platform/qt/TextPaste.h"

namespace {

// A local page is shown through a scheme of our own, never as "file:": the engine reads no file
// of this machine itself (its file access is off, and a page of ours may not ask for "file:"),
// and every file the page loads - itself, its pictures, frames and scripts - is handed over by
// the view's handler below, after the check that it lies in the page's folder tree.
// One host for every local page, so that a page and the files beside it are of one origin (a
// script of the page may read its own data); each view has a profile of its own.
constexpr char kPageScheme[] = "kelpage";
constexpr char kPageHost[] = "local";

QUrl ShownAs(const QUrl& url) {
  if (!url.isLocalFile()) return url;
  QUrl page;
  page.setScheme(kPageScheme);
  page.setHost(kPageHost);
  page.setPath(url.toLocalFile());
  page.setQuery(url.query());
  page.setFragment(url.fragment());
  return page;
}

QUrl FileOf(const QUrl& page) {
  if (page.scheme() != kPageScheme) return page;
  if (page.host() != kPageHost) return {};
  QUrl file = QUrl::fromLocalFile(page.path(QUrl::FullyDecoded));
  file.setQuery(page.query());
  file.setFragment(page.fragment());
  return file;
}

// The folder tree of the page the program loaded in this view; the handler and the request
// check read it, the engine may ask from a thread of its own.
class PageFolderHold {
 public:
  void Set(const QString& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    folder_ = folder;
  }
  QString Get() {
    std::lock_guard<std::mutex> lock(mutex_);
    return folder_;
  }

 private:
  std::mutex mutex_;
  QString folder_;
};

class PageFiles : public QWebEngineUrlSchemeHandler {
 public:
  explicit PageFiles(PageFolderHold& folder) : folder_(folder) {}
  // The file behind an open descriptor, as the kernel names it, inside the page's folder tree.
  static bool OpenedInside(const QFile& f, const QString& folder) {
    const int fd = f.handle();
    if (fd < 0) return false;
    const QString opened = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
    return !opened.isEmpty() && PageRequestAllowed(QUrl::fromLocalFile(opened), folder);
  }

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const QUrl file = FileOf(job->requestUrl());
    const QString folder = folder_.Get();
    if (job->requestMethod() != "GET" || !file.isLocalFile() || !PageRequestAllowed(file, folder)) {
      job->fail(QWebEngineUrlRequestJob::RequestDenied);
      return;
    }
    // The file the check found, links resolved. A link may be swapped between the check and
    // the open, so what was opened is judged once more by the descriptor's own path: what is
    // read is what was judged.
    const QString real = QFileInfo(file.toLocalFile()).canonicalFilePath();
    auto* f = new QFile(real);
    if (real.isEmpty() || !QFileInfo(real).isFile() || !f->open(QIODevice::ReadOnly) || !OpenedInside(*f, folder)) {
      delete f;
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    QObject::connect(job, &QObject::destroyed, f, &QObject::deleteLater);
    job->reply(QMimeDatabase().mimeTypeForFile(real).name().toUtf8(), f);
  }

 private:
  PageFolderHold& folder_;
};

// Every request of the view passes here before the engine acts on it: no page of it reads a
// "file:" address, whatever it asks for and however it spells it (a second wall behind the
// engine's own setting). Its page files come through the scheme above. A local page loads
// nothing from the web into itself either, as the engine keeps local content from remote
// addresses: leaving it for a web page is a navigation of the whole view, which is listed.
class NoFileRequests : public QWebEngineUrlRequestInterceptor {
 public:
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QUrl url = info.requestUrl();
    if (!PageRequestAllowed(url, QString())) {
      info.block(true);
      return;
    }
    const QString scheme = url.scheme();
    if (info.initiator().scheme() == kPageScheme &&
        info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame && scheme != kPageScheme &&
        scheme != "data" && scheme != "blob")
      info.block(true);
  }
};

class WebEngineView : public TBrowserView {
 public:
  explicit WebEngineView(QWidget* element)
      : profile_(std::make_unique<QWebEngineProfile>()), files_(folder_), view_(new QWebEngineView(element)) {
    profile_->installUrlSchemeHandler(kPageScheme, &files_);
    profile_->setUrlRequestInterceptor(&guard_);
    auto* page = new QWebEnginePage(profile_.get(), view_);
    QWebEngineSettings* s = page->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // The engine's own paste - its keys, its menu's Paste, the middle click, a page's script -
    // reads the toolkit's clipboard on the window's thread, which is the run's: another program
    // that holds the clipboard and never answers would stand the run still. Every paste goes the
    // program's own road instead, which asks that program off the window's thread, and reaches
    // the page as typed text (the engine's input method road, into whatever field of whatever
    // frame has the focus); a page's script reads no clipboard at all.
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    view_->setPage(page);
    textpaste::PasteByInsert(
        view_, [this](const QString& text) { Insert(text); },
        [this](QPoint at, std::function<void()> placed) { Place(at, std::move(placed)); });
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view_, &QWidget::customContextMenuRequested, view_, [this](QPoint at) { ShowMenu(at); });
    QObject::connect(view_, &QWebEngineView::loadStarted, view_, [this] { busy_ = true; });
    QObject::connect(view_, &QWebEngineView::loadFinished, view_, [this](bool) { busy_ = false; });
    // The engine starts its processes with the view's first page: the empty one, which reaches
    // nothing outside. What the element asks for goes once that page has come or gone.
    QObject::connect(page, &QWebEnginePage::loadingChanged, view_, [this](const QWebEngineLoadingInfo& info) {
      if (ready_ || info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
      ready_ = true;
      if (onReady_) onReady_();
    });
    view_->show();
    view_->load(QUrl(QStringLiteral("about:blank")));
  }
  // The page goes before its profile, and both before the handlers they hold unowned.
  ~WebEngineView() override {
    delete view_;
    profile_.reset();
  }
  void SetGeometry(const QRect& r) override { view_->setGeometry(r); }
  void Navigate(const std::string& url, bool bypassCache) override {
    // The page the program chose sets the folder tree; a page of the web reads no file at all.
    const QUrl page = PageUrl(url);
    folder_.Set(PageFolder(page));
    QWebEngineHttpRequest req(ShownAs(page));
    if (bypassCache) req.setHeader("Cache-Control", "no-cache");
    busy_ = true;
    view_->load(req);
  }
  void Refresh() override { view_->reload(); }
  void GoForward() override { view_->forward(); }
  void GoBack() override { view_->back(); }
  bool Busy() const override { return busy_; }
  bool Ready() const override { return ready_; }
  void SetOnReady(std::function<void()> ready) override { onReady_ = std::move(ready); }
  // A local page is reported by its file's address, as the project named it.
  // An address crosses encoded (plain ASCII), so it names the page it was; a page's title is
  // only shown.
  std::string LocationURL() const override { return LossyFromQ(FileOf(view_->url()).toString(QUrl::FullyEncoded)); }
  std::string LocationName() const override { return LossyFromQ(view_->title()); }

 private:
  // The widget the engine takes its input from.
  QWidget* Input() const { return view_->focusProxy() ? view_->focusProxy() : view_; }

  void Insert(const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(Input(), &commit);
  }

  // A middle click pastes where it is, into a field that takes text: the page says whether
  // there is one (a frame's page is not asked, nothing is pasted into it this way), and a click
  // of the left button puts the cursor there as the engine's own middle click would.
  void Place(QPoint at, std::function<void()> placed) {
    const double zoom = view_->zoomFactor() > 0 ? view_->zoomFactor() : 1.0;
    const QString script = QStringLiteral(
                               "(function (x, y) {"
                               "  var e = document.elementFromPoint(x, y);"
                               "  if (!e || e.disabled || e.readOnly) return false;"
                               "  if (e.isContentEditable || e.tagName == 'TEXTAREA') return true;"
                               "  if (e.tagName != 'INPUT') return false;"
                               "  return ['text', 'search', 'url', 'tel', 'email', 'password', 'number']"
                               "      .indexOf(e.type) >= 0;"
                               "})(%1, %2)")
                               .arg(at.x() / zoom)
                               .arg(at.y() / zoom);
    QPointer<QWebEngineView> view(view_);
    view_->page()->runJavaScript(script, [this, view, at, placed = std::move(placed)](const QVariant& takes) {
      if (!view || !takes.toBool()) return;
      QWidget* input = Input();
      const QPointF local = view->mapTo(input, at);
      const QPointF global = input->mapToGlobal(local);
      QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(input, &press);
      QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(input, &release);
      placed();
    });
  }

  // The engine's menu, its Paste (and Paste without formatting) the program's own.
  void ShowMenu(QPoint at) {
    QMenu* menu = view_->createStandardContextMenu();
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QAction* paste = view_->pageAction(QWebEnginePage::Paste);
    const QAction* plain = view_->pageAction(QWebEnginePage::PasteAndMatchStyle);
    for (QAction* a : menu->actions()) {
      if (a != paste && a != plain) continue;
      QAction* own = textpaste::NewPasteAction(menu, view_, a->text());
      menu->insertAction(a, own);
      menu->removeAction(a);
    }
    menu->popup(view_->mapToGlobal(at));
  }

  PageFolderHold folder_;
  NoFileRequests guard_;
  std::unique_ptr<QWebEngineProfile> profile_;
  PageFiles files_;
  QWebEngineView* view_;
  bool busy_ = false;
  bool ready_ = false;
  std::function<void()> onReady_;
};

}  // namespace

void PrepareWebEngine() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The scheme local pages are shown through; made known before the engine starts.
  QWebEngineUrlScheme scheme(kPageScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
  // The engine refuses to start as root with its sandbox on (containers, test machines). Said
  // through its own switch: the environment variable would have it print a line each start.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
  }
  // The engine's start report (its GL set-up and switches, some twenty lines) is for its own
  // developers; QT_LOGGING_RULES="qt.webenginecontext.debug=true" brings it back.
  QLoggingCategory::setFilterRules("qt.webenginecontext.debug=false\nqt.webenginecontext.info=false");
}

void InstallWebEngineBrowser() {
  SetBrowserViewFactory([](QWidget* element) { return std::make_unique<WebEngineView>(element); });
}
