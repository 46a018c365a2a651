/*
 * Connects the panel to a web server on the same computer and answers its requests for pages,
 * actions and files. TWebServerLink lives in the GUI thread and owns a TWebThread, which holds the
 * socket, feeds received lines to a session and writes the session's answers back. The session
 * calls TWebThreadHost, which carries each request into the GUI thread through OnGui, because the
 * document and its elements belong there. The stop flag in the shared TWebLinkSync ends every wait
 * of the thread, so closing the link from the GUI thread cannot block on a request that is waiting
 * for that same thread.
 */
#include "panel/web/WebLink.h"

#include <QGuiApplication>
#include <QHostAddress>
#include <QIcon>
#include <QTabBar>
#include <QTcpSocket>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <unistd.h>

#include "core/Publics.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "core/RunControl.h"
#include "panel/FP_Designer.h"
#include "panel/web/FP_Web.h"
#include "panel/PanelDocument.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/LoopbackPeer.h"
#include "platform/ProgramStart.h"
#include "platform/qt/JpegFile.h"
#include "platform/qt/QtStrings.h"

// ---- the server program -------------------------------------------------------------------

std::string WebServerProgram() {
  // A configured program is returned without a look at the disk, so the caller has to test that it
  // exists; the default is returned only when it does.
  TIniFile ini(files::SettingsDir() + "WebServer.ini");
  std::string p = ini.ReadString("WebServer", "Program", "");
  if (!p.empty()) return p;
  const std::string def = ProgramFolder + "ZEVevAruzuz/ZEVevAruzuz10";
  return files::FileExists(def) ? def : std::string();
}

bool WebServerProgramRunning(const std::string& program) {
  char want[4096];
  // The links under /proc name the resolved file, so the wanted path is resolved as well; a path
  // that does not resolve counts as not running.
  const ssize_t wn = ::realpath(files::OsPath(program).c_str(), want) ? static_cast<ssize_t>(std::string(want).size()) : -1;
  if (wn < 0) return false;
  DIR* d = ::opendir("/proc");
  if (!d) return false;
  bool found = false;
  while (dirent* ent = ::readdir(d)) {
    const char* n = ent->d_name;
    // Only the numeric entries of /proc are processes.
    if (*n < '0' || *n > '9') continue;
    char buf[4096];
    const std::string link = std::string("/proc/") + n + "/exe";
    const ssize_t len = ::readlink(link.c_str(), buf, sizeof buf - 1);
    // The link cannot be read for processes this account may not inspect; they are skipped and so
    // never count as running.
    if (len <= 0) continue;
    // readlink writes no terminating zero, which is why one byte of the buffer was held back.
    buf[len] = 0;
    if (std::string(buf) == want) {
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// ---- the thread ---------------------------------------------------------------------------

// What the session asks for, each carried out in the GUI thread.
class TWebThreadHost : public TWebLinkHost {
 public:
  explicit TWebThreadHost(TWebThread& t) : t_(t) {}
  void NameAsked(const std::string&, std::string& caption, int& clientNo) override {
    // The folder the server names is not written into: the link writes only into our own
    // folder.
    TWebServerLink& link = t_.link_;
    // The captures refer to the waiting thread's variables, which holds because OnGui returns only
    // after the call has run or the link is stopped. If the call is dropped, caption and clientNo
    // keep the values they came with.
    t_.OnGui([&] {
      WebBaseFolder = WebPublishFolder();
      caption = link.Caption ? link.Caption() : std::string();
      clientNo = WebClientNo;
    });
  }
  void ClientNoGiven(int clientNo) override {
    TWebServerLink& link = t_.link_;
    t_.OnGui([&] {
      // The number is stored first because SaveIconSnapshot uses it as the file name.
      WebClientNo = clientNo;
      link.SaveIconSnapshot();
      link.CopyHelpFile();
    });
  }
  std::vector<std::string> Page(int panel, const std::string& element) override {
    std::vector<std::string> lines;
    TWebServerLink& link = t_.link_;
    t_.OnGui([&] {
      // The head belongs to whole panel pages; the page of a single element goes without it.
      if (element.empty()) link.WriteHtmlHead(lines);
      link.BuildWebPage(panel, element, lines);
    });
    return lines;
  }
  void Action(const std::string& data, int code) override {
    TWebServerLink& link = t_.link_;
    t_.OnGui([&] { link.WebAction(data, code); });
  }
  void Acknowledged(const std::string& answer) override {
    TWebServerLink& link = t_.link_;
    t_.OnGui([&] { link.CheckWebAck(answer); });
  }
  void ShutDown() override {
    TWebServerLink& link = t_.link_;
    // DisconnectWebServer waits for the very thread that is waiting here. That works because Stop
    // sets the flag first, which releases OnGui. A call that closes the link must not touch the
    // waiting thread's variables afterwards.
    t_.OnGui([&] { link.DisconnectWebServer(); });
  }

 private:
  TWebThread& t_;
};

TWebThread::TWebThread(TWebServerLink& link, unsigned short port)
    : link_(link), port_(port), peerUid_(link.PeerUid), sync_(std::make_shared<TWebLinkSync>()) {}

// A QThread must not be destroyed while it runs, so the destructor waits for run to end.
TWebThread::~TWebThread() { Stop(); }

void TWebThread::Stop() {
  {
    // The flag changes under the lock so that a waiter cannot test it, miss the notification and
    // then sleep on.
    std::lock_guard<std::mutex> l(sync_->m);
    sync_->stop = true;
  }
  sync_->cv.notify_all();
  wait();
}

// Runs fn in the GUI thread and blocks the link thread until it is done. The result is true only
// when fn has run and the link is still open.
bool TWebThread::OnGui(std::function<void()> fn) {
  // The queued call holds these shared objects itself, since it may come up after the thread
  // object is gone.
  auto sync = sync_;
  auto done = std::make_shared<bool>(false);
  // The call runs only while the link is open; closing the link (in the GUI thread) wakes
  // this thread, and a call still queued then is dropped.
  QMetaObject::invokeMethod(
      &link_,
      [sync, done, fn] {
        // The flag is read under the lock but fn runs without it: fn may close the link, and Stop
        // takes the same mutex.
        bool stopped;
        {
          std::lock_guard<std::mutex> l(sync->m);
          stopped = sync->stop;
        }
        if (!stopped) fn();
        {
          std::lock_guard<std::mutex> l(sync->m);
          *done = true;
        }
        sync->cv.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock<std::mutex> l(sync->m);
  sync->cv.wait(l, [&] { return *done || sync->stop; });
  return *done && !sync->stop;
}

void TWebThread::run() {
  auto stopped = [this] {
    std::lock_guard<std::mutex> l(sync_->m);
    return sync_->stop;
  };
  // A sleep that Stop can cut short, so closing the link does not have to wait for a full pause.
  auto pause = [this](int ms) {
    std::unique_lock<std::mutex> l(sync_->m);
    sync_->cv.wait_for(l, std::chrono::milliseconds(ms), [this] { return sync_->stop; });
  };
  TWebThreadHost host(*this);
  // The socket is created inside run so that it belongs to this thread, as Qt requires of the
  // thread that uses it.
  QTcpSocket sock;
  sock.setReadBufferSize(static_cast<qint64>(kWebMaxLine));
  std::unique_ptr<TWebLinkSession> session;
  TWebLineReader reader;
  std::vector<std::string> lines, out;
  bool peerChecked = false, refusalTold = false;
  while (!stopped()) {
    if (sock.state() != QAbstractSocket::ConnectedState) {
      // A new connection may lead to a different process, so the account check starts again for
      // each one.
      peerChecked = false;
      connected_ = false;
      sock.abort();
      sock.connectToHost(QHostAddress(QHostAddress::LocalHost), port_);
      if (!sock.waitForConnected(500)) {
        sock.abort();
        // The link stays open and waits for the server.
        pause(500);
        continue;
      }
      // Session and line reader are renewed with each connection, so half a line or an old state
      // of the dialogue does not carry over.
      session = std::make_unique<TWebLinkSession>(host);
      reader = TWebLineReader();
    }
    // The short wait lets the loop look at the stop flag about ten times a second while the server
    // is silent.
    if (sock.bytesAvailable() <= 0 && !sock.waitForReadyRead(100)) continue;
    if (!peerChecked) {
      // Checked once the server has spoken: by then it has taken the connection, so the table
      // names the account that serves it. Nothing it sent is read before.
      const std::optional<uid_t> owner = peerUid_ ? peerUid_(static_cast<int>(sock.socketDescriptor())) : std::nullopt;
      // An owner that cannot be determined is refused like a foreign one. The message appears once
      // per thread, although the attempts go on.
      if (!owner || *owner != ::geteuid()) {
        if (!refusalTold)
          std::fprintf(stderr, "web link: the server on 127.0.0.1:%u runs under another account (%s): refused\n",
                       static_cast<unsigned>(port_), owner ? std::to_string(*owner).c_str() : "unknown");
        refusalTold = true;
        sock.abort();
        connected_ = false;
        pause(500);
        continue;
      }
      peerChecked = true;
      connected_ = true;
    }
    const QByteArray bytes = sock.read(64 * 1024);
    lines.clear();
    reader.Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()), lines);
    for (const std::string& line : lines) {
      out.clear();
      session->OnLine(line, out);
      // Once the link is closing, the remaining lines are dropped and the answer to this one is
      // not sent.
      if (stopped() || session->ShutDownSeen()) break;
      std::string data;
      for (const std::string& o : out) data += WebLineOut(o);
      if (!data.empty()) {
        sock.write(data.data(), static_cast<qint64>(data.size()));
        // write only fills Qt's buffer, and no event loop runs here to empty it, so the loop
        // pushes the data out. Slices of 200 ms keep it responsive to Stop.
        while (sock.bytesToWrite() > 0 && !stopped())
          if (!sock.waitForBytesWritten(200) && sock.state() != QAbstractSocket::ConnectedState) break;
      }
    }
    // A shutdown by the server ends the thread instead of leading to another connection attempt.
    if (session->ShutDownSeen()) break;
  }
  sock.abort();
  connected_ = false;
}

// ---- the link -----------------------------------------------------------------------------

TWebServerLink::TWebServerLink(TPanelDocument& doc, QObject* parent) : QObject(parent), doc_(doc) {
  PeerUid = net::LoopbackPeerUid;
  Caption = [this] { return doc_.Options.ShownTitle(); };
  // Tries the project's icon file, then the window icon at 32 by 32, and otherwise gives a null
  // image, which SaveIconSnapshot replaces.
  Icon = [this] {
    if (!doc_.Options.IconFile.empty()) {
      QImage img(PathQ(FileOfRow(doc_.Options.IconFile)));
      if (!img.isNull()) return img;
    }
    const QIcon icon = QGuiApplication::windowIcon();
    if (!icon.isNull()) return icon.pixmap(32, 32).toImage();
    return QImage();
  };
}

// The thread refers to this link, so it has to end before the members go.
TWebServerLink::~TWebServerLink() { DisconnectWebServer(); }

int TWebServerLink::WebPublishMode() const { return doc_.Options.WebPublishMode; }

void TWebServerLink::SetWebPublishMode(int mode) {
  // The mode is stored first because ConnectWebServer reads it back and returns at 0. Mode 1
  // connects only in run mode, mode 2 at any time; other values are stored and leave the
  // connection as it is.
  doc_.Options.WebPublishMode = mode;
  switch (mode) {
    case 0: DisconnectWebServer(); break;
    case 1:
      if (doc_.RunMode()) ConnectWebServer();
      else DisconnectWebServer();
      break;
    case 2: ConnectWebServer(); break;
    default: break;
  }
}

void TWebServerLink::ConnectWebServer() {
  if (WebPublishMode() == 0) return;
  const std::string program = WebServerProgram();
  if (!program.empty() && files::FileExists(program) && !WebServerProgramRunning(program)) {
    // Started directly: no shell reads the path.
    if (sys::StartDetached(program, {}, files::FolderPart(program)) && StartWaitMs > 0)
      QThread::msleep(static_cast<unsigned long>(StartWaitMs));
  }
  // Any earlier thread is ended first, so at most one thread serves the link and a repeated call
  // amounts to a reconnect.
  DisconnectWebServer();
  // Pictures go into our own folder from the first page on, whatever the server names.
  WebBaseFolder = WebPublishFolder();
  thread_ = std::make_unique<TWebThread>(*this, Port);
  thread_->start(QThread::HighestPriority);
}

void TWebServerLink::DisconnectWebServer() {
  if (!thread_) return;
  // Taken out first: a call from the thread (ShutDown!) may land here again.
  std::unique_ptr<TWebThread> t = std::move(thread_);
  t->Stop();
}

void TWebServerLink::PeriodicCheck() {
  const int mode = WebPublishMode();
  // Mode 1 reconnects only while the panel runs. A budget used up in CheckWebAck stops the
  // reconnecting here.
  if (!Connected() && mode != 0 && (mode == 2 || Running) && WebAckBudget > 0) ConnectWebServer();
}

void TWebServerLink::CheckWebAck(const std::string& answer) {
  if (answer == kWebAckToken) return;
  // With a budget of 2, two wrong answers bring it to 0 and the third disconnects. A right answer
  // does not refill it.
  if (WebAckBudget == 0) DisconnectWebServer();
  else --WebAckBudget;
}

void TWebServerLink::BuildWebPage(int panel, const std::string& element, std::vector<std::string>& lines) {
  if (WebPublishMode() == 0) return;
  TDesign* main = doc_.MainDesign();
  // WebAction takes the same two steps before it dispatches, so a change here belongs there too.
  MainDesignName = main->ElementName;
  main->MatchSection("MainModul", "");
  WriteHtmlPanelLinks(panel, lines);
  WriteElementsHtml(*main, panel, element, lines);
}

void TWebServerLink::WriteHtmlPanelLinks(int panel, std::vector<std::string>& lines) {
  if (WebPublishMode() == 0) return;
  const std::string c = HtmlEscape(Caption ? Caption() : std::string());
  TDesign* main = doc_.MainDesign();
  QTabBar* tabs = doc_.TabBar();
  // Without a tab bar the count is 0, which keeps the tab lambda below from being called on a null
  // pointer.
  const int count = tabs ? tabs->count() : 0;
  auto tab = [&](int i) { return HtmlEscape(OwnText(tabs->tabText(i))); };
  lines.push_back("<BASEFONT SIZE=\"2\">");
  lines.push_back("<BODY BGCOLOR=" + ColorToHtml(main->HintergrundWieFrontplatte ? PanelColor : main->HintergrundFarbe()) +
                  ">");
  std::string title = "<TITLE>" + c;
  // The panel's name joins the title only when there are several tabs and the number is one of
  // them; a panel of -1 shows the caption alone.
  if (count > 1 && panel >= 0 && panel < count) title += " - " + tab(panel);
  lines.push_back(title + "</TITLE>");
  lines.push_back("<FONT Size=\"5\">" + c + "</FONT></BR></BR>");
  if (count > 1) {
    lines.push_back(" | ");
    for (int i = 0; i < count; ++i) {
      lines.push_back(i == panel ? "<span style=\"font-weight:bold\">" : "<span style=\"font-weight:normal\">");
      // Inside an attribute the separator is written as "&amp;"; the browser sends a plain "&".
      lines.push_back("<A HREF=\"/Front?ClientNo=" + std::to_string(WebClientNo) + "&amp;FPLNo=" + std::to_string(i) +
                      "\">" + tab(i) + "</A>");
      lines.push_back("</span> | ");
    }
  }
  // The link uses the same WebSafeFileName as CopyHelpFile, so it names the file that is really
  // written.
  if (doc_.Options.ShowHelpBtn && !doc_.Options.HelpFile.empty())
    lines.push_back("<a href=\"\\TempFiles\\" + HtmlEscape(WebSafeFileName(files::FileNamePart(doc_.Options.HelpFile))) +
                    "\">Help</a>");
  lines.push_back("</BR>");
}

void TWebServerLink::WriteHtmlHead(std::vector<std::string>& lines) {
  lines.push_back("<head>");
  // After an action the next page reloads once after 5 seconds, in place of the configured
  // interval. Clearing the flag returns later pages to that interval, where 0 means no reload.
  if (RefreshAfterAction) {
    lines.push_back("<meta http-equiv=\"refresh\" content=\"5\">");
    RefreshAfterAction = false;
  } else if (doc_.Options.WebRefreshSeconds > 0) {
    lines.push_back("<head><meta http-equiv=\"refresh\" content=\"" + std::to_string(doc_.Options.WebRefreshSeconds) +
                    "\">");
  }
  lines.push_back("<meta http-equiv=\"cache-control\" content=\"no-cache\">");
  lines.push_back("<script type=\"text/JavaScript\">");
  // The scroll position is kept in window.name, which survives a reload of the page, and is
  // restored when the page loads.
  lines.push_back("function detectScrollbar()");
  lines.push_back("{if (navigator.appName == \"Microsoft Internet Explorer\") {window.name=document.body.scrollTop;}");
  lines.push_back("else {window.name=window.pageYOffset;}}");
  lines.push_back("function doScroll()");
  lines.push_back("{if (window.name) window.scrollTo(0, window.name);}</script></head>");
  lines.push_back("<body onload=\"doScroll()\" onunload=\"detectScrollbar()\">");
}

void TWebServerLink::WebAction(const std::string& encodedData, int code) {
  TDesign* main = doc_.MainDesign();
  MainDesignName = main->ElementName;
  main->MatchSection("MainModul", "");
  DispatchWebData(*main, encodedData, code);
  RefreshAfterAction = true;
}

void TWebServerLink::SaveIconSnapshot() {
  if (WebBaseFolder.empty()) return;
  QImage icon = Icon ? Icon() : QImage();
  if (icon.isNull()) {
    icon = QImage(32, 32, QImage::Format_RGB32);
    // The colour holds red in its lowest byte: 0xC0A080 gives red 0x80, green 0xA0 and blue 0xC0.
    icon.fill(QColor::fromRgb(PanelColor & 0xFF, (PanelColor >> 8) & 0xFF, (PanelColor >> 16) & 0xFF));
  }
  const std::string folder = files::WithSlash(WebBaseFolder) + "TempFiles/";
  files::MakeDirs(folder);
  SaveJpegFile(icon, folder + std::to_string(WebClientNo) + ".JPG");
}

std::string TWebServerLink::HelpSource() const {
  // With the help button switched off nothing is published, even when a help file is set.
  if (!doc_.Options.ShowHelpBtn || doc_.Options.HelpFile.empty()) return {};
  const std::string name = files::FileNamePart(doc_.Options.HelpFile);
  // A file of that name in the program folder is preferred, as the help button does.
  if (auto f = files::FindNoCase(ProgramFolder, name)) return *f;
  const std::string file = FileOfRow(doc_.Options.HelpFile);
  return file.empty() ? file : files::ResolveNoCase(file);
}

// Publishing hands the file to every browser of the web server: one from outside the program's
// and the project's folders is the project's trust question.
std::vector<TOutsideAction> TWebServerLink::OutsideActions() const {
  const std::string source = HelpSource();
  // No question arises for a file in the own folders, or when the program folder holds one of that
  // name, since HelpSource prefers it.
  if (source.empty() || trust::InsideOwnFolders(source) || files::FindNoCase(ProgramFolder, files::FileNamePart(source)))
    return {};
  const std::string shown = trust::ShownFile(source);
  return {{nullptr, Translate("veröffentlicht die Hilfedatei:"_a) + " " + shown, "publish\n" + source + "\n" + trust::ReadAction(source).Settings}};
}

void TWebServerLink::CopyHelpFile() {
  if (WebBaseFolder.empty()) return;
  const std::string source = HelpSource();
  if (source.empty()) return;
  // When there is something to ask and it has not been allowed, the copy is left out and the link
  // carries on without it.
  if (auto ask = OutsideActions(); !ask.empty() && !trust::IsAllowed(trust::ProjectFile(), ask)) return;
  const std::string name = files::FileNamePart(doc_.Options.HelpFile);
  const std::string folder = files::WithSlash(WebBaseFolder) + "TempFiles/";
  const std::string target = folder + WebSafeFileName(name);
  // A copy already in the folder is kept and not compared with the source.
  if (files::FileExists(target)) return;
  auto bytes = files::ReadAll(source);
  // The source is read before the folder is made, so an unreadable file leaves nothing behind.
  if (!bytes) return;
  files::MakeDirs(folder);
  files::WriteAllAtomic(target, *bytes);
}
