#pragma once
// What the web browser element needs of a browser: made as a child of the element, placed and
// sized, navigate (optionally past the cache), refresh, forward, back, the busy state, the
// address and title of the page shown. An engine may still be starting when the view is made
// and lose an address sent then: such a view says it is not ready and calls its ready callback
// once it can take one. Every call is made in the GUI thread. The Qt WebEngine
// view is registered by the program at start (it lives in a library of its own, kept out of
// the tests); without a registration the element shows no page and reports nothing.
#include <QRect>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "core/Bauteil.h"

class QWidget;

class TBrowserView {
 public:
  virtual ~TBrowserView() = default;
  virtual void SetGeometry(const QRect& r) = 0;
  virtual void Navigate(const std::string& url, bool bypassCache) = 0;
  virtual void Refresh() = 0;
  virtual void GoForward() = 0;
  virtual void GoBack() = 0;
  virtual bool Busy() const = 0;
  virtual std::string LocationURL() const = 0;
  virtual std::string LocationName() const = 0;
  // Whether an address sent now is taken; a view that says no calls `ready` once it is.
  virtual bool Ready() const { return true; }
  virtual void SetOnReady(std::function<void()> ready) {}
};

// The one reading of an address the program loads as a page or judges: Qt's URL parser as
// the page view is handed the address (a bare path is a local file, "www.x" a web page).
// Every judgment reads scheme, host and port from here, never from the text.
QUrl PageUrl(const std::string& address);
// A page of the web as PageUrl reads it: http, https or ftp with a host.
bool IsWebPage(const QUrl& url);

// The folder tree a local page may read: the folder of the file the address reaches, every link
// on the way resolved ("" for an address that is no local file or reaches no file).
QString PageFolder(const QUrl& address);
// A request a page makes (for itself, a frame, a script, a picture, a fetch), while `pageFolder`
// is what PageFolder gave for the page the element loaded ("" for a page of the web): a local
// file only when the file it reaches, every link resolved, lies in that folder tree; any other
// address as the engine judges it. A link inside the folder that leads out is outside.
bool PageRequestAllowed(const QUrl& request, const QString& pageFolder);

// The registered view, bound to the addresses BrowserAddressAllowed lets through.
std::unique_ptr<TBrowserView> NewBrowserView(QWidget* element);
// Any address of the web; a local file only inside the project folder.
bool BrowserAddressAllowed(const std::string& address);
// What loading the address does outside the program under the trust rule (reading a file,
// contacting another machine, and opening a page that may lead anywhere); nothing only for
// exactly "about:blank" (and no address at all). A data, script, blob or file-system address or
// a scheme not known is a page that may lead anywhere. Every page view asks with it before it
// loads.
std::vector<TOutsideAction> BrowserAddressActions(const std::string& url);
void SetBrowserViewFactory(std::function<std::unique_ptr<TBrowserView>(QWidget*)> factory);
