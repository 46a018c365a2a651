#pragma once
// The link to the external web server program: the panel is a TCP client of the server on the
// loopback address. Any local account may listen on that fixed port, and the server sends the
// actions the panel carries out, so the link talks only to a server of its own account: before
// the first line is read, the owner of the far end must be this process's user. A thread of its own talks on the socket (TWebThread); every page build,
// action, snapshot and acknowledgement check is carried out in the GUI thread while that
// thread waits for it. The server program is a local setting of this machine (never a path
// from a project) and is started directly, without a shell.
#include <QImage>
#include <QObject>
#include <QThread>
#include <sys/types.h>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/Bauteil.h"
#include "panel/web/WebLinkProtocol.h"

class TPanelDocument;
class TWebServerLink;

// The web server program this machine starts: the key "Program" of section "WebServer" in
// Settings/WebServer.ini of the per-user folder; when it is not set, the program folder's
// "ZEVevAruzuz/ZEVevAruzuz10" when that exists. Empty when there is none.
std::string WebServerProgram();
// Whether a process runs the program (the program is already up).
bool WebServerProgramRunning(const std::string& program);

// The state the link thread and the GUI thread share: the stop request and the hand-over of
// the calls that run in the GUI thread.
struct TWebLinkSync {
  std::mutex m;
  std::condition_variable cv;
  bool stop = false;
};

class TWebThread : public QThread {
  Q_OBJECT

 public:
  TWebThread(TWebServerLink& link, unsigned short port);
  ~TWebThread() override;
  // Asks the thread to end and waits for it; it ends within a fraction of a second.
  void Stop();
  bool Connected() const { return connected_; }

 protected:
  void run() override;

 private:
  friend class TWebThreadHost;
  // Runs fn in the GUI thread and waits for it; false when the link was closed meanwhile (fn
  // then never runs).
  bool OnGui(std::function<void()> fn);

  TWebServerLink& link_;
  unsigned short port_;
  std::function<std::optional<uid_t>(int fd)> peerUid_;
  std::shared_ptr<TWebLinkSync> sync_;
  std::atomic<bool> connected_{false};
};

class TWebServerLink : public QObject {
  Q_OBJECT

 public:
  explicit TWebServerLink(TPanelDocument& doc, QObject* parent = nullptr);
  ~TWebServerLink() override;

  // 0 never, 1 only at run time, 2 always; stored in the panel options.
  void SetWebPublishMode(int mode);
  int WebPublishMode() const;
  // Starts the server program when needed and (re)opens the link; nothing in mode 0.
  void ConnectWebServer();
  // Closes the link; the thread has ended when this returns.
  void DisconnectWebServer();
  // The main window's check every 10 s: reopens a link that is wanted but not connected
  // while the acknowledge budget lasts.
  void PeriodicCheck();
  // Every switch between edit and run mode.
  void ResetAckBudget() { WebAckBudget = 25; }
  bool LinkOpen() const { return thread_ != nullptr; }
  bool Connected() const { return thread_ && thread_->Connected(); }

  // The steps the link thread asks for (GUI thread).
  void CheckWebAck(const std::string& answer);
  void BuildWebPage(int panel, const std::string& element, std::vector<std::string>& lines);
  void WriteHtmlPanelLinks(int panel, std::vector<std::string>& lines);
  void WriteHtmlHead(std::vector<std::string>& lines);
  void WebAction(const std::string& encodedData, int code);
  // After "Name?": the icon as "<client number>.JPG" and, with the help button on, the help
  // file, both in the TempFiles folder of our own web folder.
  void SaveIconSnapshot();
  void CopyHelpFile();
  // The help file the help link publishes ("" when none).
  std::string HelpSource() const;
  // Publishing a help file from outside the project's and the program's folders.
  std::vector<TOutsideAction> OutsideActions() const;

  std::int32_t WebAckBudget = 25;
  bool RefreshAfterAction = false;
  // Tests point the link at a server of their own.
  unsigned short Port = kWebServerPort;
  // Who owns the server's end of the connection (net::LoopbackPeerUid); tests stand in another
  // account. Read when the link opens.
  std::function<std::optional<uid_t>(int fd)> PeerUid;
  // The panel window's caption and icon; by default the panel title and the icon file of the
  // panel options (else the application's icon).
  std::function<std::string()> Caption;
  std::function<QImage()> Icon;
  // Waiting after starting the server program (the GUI thread blocks that long).
  int StartWaitMs = 1000;

 private:
  TPanelDocument& doc_;
  std::unique_ptr<TWebThread> thread_;
};
