// The web server link: the line protocol on its own, and the link thread talking to a small
// server of the test's own on 127.0.0.1 (one connection, every wait bounded).
#include <gtest/gtest.h>

#include "platform/HangBound.h"
#include "core/Publics.h"
#include "core/Trust.h"

#include <QCoreApplication>
#include <QImage>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "WebRig.h"
#include "panel/web/WebLink.h"
#include "panel/web/WebLinkProtocol.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/WorkingFolder.h"
#include "platform/qt/QtStrings.h"

namespace {

using Clock = std::chrono::steady_clock;

// A web server stand-in: listens on 127.0.0.1 (a free port), takes one connection and runs
// its script in a thread of its own; every read gives up after a few seconds.
class FakeServer {
 public:
  FakeServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 1);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~FakeServer() {
    if (thread_.joinable()) thread_.join();
    if (conn_ >= 0) ::close(conn_);
    ::close(listen_);
  }
  unsigned short Port() const { return port_; }

  void Run(std::function<void(FakeServer&)> script) {
    thread_ = std::thread([this, script] {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, kHangBoundMs) == 1) {
        conn_ = ::accept(listen_, nullptr, nullptr);
        script(*this);
      }
      done_ = true;
    });
  }
  bool Done() const { return done_; }

  void Send(const std::string& line) {
    const std::string s = line + "\r\n";
    (void)::send(conn_, s.data(), s.size(), MSG_NOSIGNAL);
  }
  // One line without its CR LF; empty with Closed() set when the link closed or went silent.
  std::string Read() {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (true) {
      const size_t lf = buf_.find('\n');
      if (lf != std::string::npos) {
        std::string line = buf_.substr(0, lf);
        buf_.erase(0, lf + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
      }
      const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
      pollfd p{conn_, POLLIN, 0};
      char b[4096];
      ssize_t n = 0;
      if (left <= 0 || ::poll(&p, 1, left) != 1 || (n = ::recv(conn_, b, sizeof b, 0)) <= 0) {
        closed_ = n == 0 && left > 0;
        return {};
      }
      buf_.append(b, static_cast<size_t>(n));
    }
  }
  std::vector<std::string> ReadPage() {
    std::vector<std::string> page;
    int n = 0;
    if (!ParseWebInt(Read(), n)) return page;
    for (int i = 0; i < n; ++i) page.push_back(Read());
    return page;
  }
  // Whether the link closes the connection (anything it still sends is read and dropped).
  bool WaitClosed() {
    while (!closed_) {
      Read();
      if (!closed_ && buf_.empty()) {
        pollfd p{conn_, POLLIN, 0};
        if (::poll(&p, 1, kHangBoundMs) != 1) return false;
      }
    }
    return true;
  }

 private:
  int listen_ = -1, conn_ = -1;
  unsigned short port_ = 0;
  std::thread thread_;
  std::atomic<bool> done_{false};
  std::string buf_;
  bool closed_ = false;
};

// Serves the GUI thread (where pages and actions are carried out) until the condition holds.
bool PumpUntil(const std::function<bool()>& cond, int ms = kHangBoundMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (!cond()) {
    if (Clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

struct RecordingHost : TWebLinkHost {
  std::vector<std::string> log;
  void NameAsked(const std::string& folder, std::string& caption, int& no) override {
    log.push_back("name " + folder);
    caption = "Cap";
    no = 4;
  }
  void ClientNoGiven(int no) override { log.push_back("no " + std::to_string(no)); }
  std::vector<std::string> Page(int panel, const std::string& element) override {
    log.push_back("page " + std::to_string(panel) + " " + element);
    return {"a", "b"};
  }
  void Action(const std::string& data, int code) override { log.push_back("action " + data + " " + std::to_string(code)); }
  void Acknowledged(const std::string& answer) override { log.push_back("ack " + answer); }
  void ShutDown() override { log.push_back("shutdown"); }
};

}  // namespace

TEST(WebLinkProtocol, LinesCommandsAndBadNumbers) {
  TWebLineReader reader;
  std::vector<std::string> lines;
  const std::string in = "Name?\r\n/srv\nx";
  reader.Feed(in.data(), in.size(), lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Name?", "/srv"}));
  // A line without end is cut into pieces of the longest line.
  lines.clear();
  const std::string longLine(2 * kWebMaxLine + 5, 'z');
  reader.Feed(longLine.data(), longLine.size(), lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), kWebMaxLine);
  EXPECT_EQ(lines[0][0], 'x');
  EXPECT_EQ(WebLineOut("a\r\nb"), "a  b\r\n");

  RecordingHost host;
  TWebLinkSession s(host);
  std::vector<std::string> out;
  for (const char* l : {"", "Name?", "/srv", "", "oops", "Hallo", "Name?", "", "  12 ", "FPL=2", "", "", "OK",
                        "FPL=zwei", "X", "ack", "FPL=99999999999999999999", "", "ack", "Action!", "a=1&b", "",
                        "x", "Action!", "Control=MainModul.S1", "2", "ShutDown!"})
    s.OnLine(l, out);
  EXPECT_EQ(host.log, (std::vector<std::string>{"name /srv", "name ", "no 12", "page 2 ", "ack OK", "ack ack",
                                                "ack ack", "action Control=MainModul.S1 2", "shutdown"}));
  // Answers: caption and number twice, a page of two lines, and empty pages for the numbers
  // that do not read.
  EXPECT_EQ(out, (std::vector<std::string>{"Cap", "4", "Cap", "4", "2", "a", "b", "0", "0"}));
  EXPECT_TRUE(s.ShutDownSeen());
}

TEST(WebLink, NamePagesActionsAndShutDown) {
  WebRig rig;
  rig.doc.Options.WebRefreshSeconds = 0;
  rig.slider->SetMaxWert(100);
  const std::string evilFolder = files::TempDir() + "weblink-evil/";
  FakeServer srv;
  std::string caption, clientNo;
  std::vector<std::string> panelPage, afterAction, later, elementPage;
  srv.Run([&](FakeServer& s) {
    s.Send("Name?");
    s.Send(evilFolder);
    caption = s.Read();
    clientNo = s.Read();
    s.Send("");
    s.Send("7");
    s.Send("FPL=0");
    s.Send("");
    panelPage = s.ReadPage();
    s.Send(kWebAckToken);
    for (const char* data : {"ClientNo=7&FPLNo=0&Control=MainModul.S1&Action=2",
                             "ClientNo=7&FPLNo=0&Control=MainModul.R1&Action=120"}) {
      s.Send("Action!");
      s.Send(data);
      s.Send(std::string(data).substr(std::string(data).rfind('=') + 1));
    }
    s.Send("Action!");
    s.Send("Client7.FPL0.MainModul.N1=2%2C5&Action=Absenden");
    s.Send("12");
    s.Send("FPL=0");
    s.Send("");
    afterAction = s.ReadPage();
    s.Send(kWebAckToken);
    s.Send("FPL=0");
    s.Send("MainModul.S1");
    elementPage = s.ReadPage();
    s.Send(kWebAckToken);
    s.Send("FPL=0");
    s.Send("");
    later = s.ReadPage();
    s.Send(kWebAckToken);
    s.Send("ShutDown!");
    s.WaitClosed();
  });
  TWebServerLink link(rig.doc);
  link.Port = srv.Port();
  link.SetWebPublishMode(2);
  EXPECT_TRUE(link.LinkOpen());
  ASSERT_TRUE(PumpUntil([&] { return srv.Done(); }));
  ASSERT_TRUE(PumpUntil([&] { return !link.LinkOpen(); }));

  EXPECT_EQ(caption, "Anlage");
  EXPECT_EQ(clientNo, "0");
  EXPECT_EQ(WebClientNo, 7);
  // The icon went into our own folder, never into the one the server named.
  const QImage icon(ToQ(WebPublishFolder() + "TempFiles/7.JPG"), "JPG");
  EXPECT_FALSE(icon.isNull());
  EXPECT_FALSE(files::DirExists(evilFolder));
  // The panel page is the head, then the page as the panel builds it.
  std::vector<std::string> want;
  link.WriteHtmlHead(want);
  link.BuildWebPage(0, "", want);
  EXPECT_EQ(panelPage, want);
  // The actions: switch on, slider at the top, the submitted number.
  EXPECT_TRUE(rig.sw->Eingeschaltet());
  EXPECT_EQ(rig.slider->GetWert(), 100);
  EXPECT_DOUBLE_EQ(rig.num->Wert, 2.5);
  // Right after an action the page refreshes in 5 s, though the panel asks for no refresh;
  // the page after it has none again. An element's own page has no head.
  ASSERT_GE(afterAction.size(), 3u);
  EXPECT_EQ(afterAction[0], "<head>");
  EXPECT_EQ(afterAction[1], "<meta http-equiv=\"refresh\" content=\"5\">");
  ASSERT_GE(later.size(), 3u);
  EXPECT_EQ(later[1], "<meta http-equiv=\"cache-control\" content=\"no-cache\">");
  ASSERT_GE(elementPage.size(), 1u);
  EXPECT_EQ(elementPage[0], "<BASEFONT SIZE=\"2\">");
  WebClientNo = 0;
}

TEST(WebLink, AcknowledgeBudgetToleratesTwentyFiveWrongAnswers) {
  WebRig rig;
  FakeServer srv;
  int answered = 0;
  bool closed = false;
  srv.Run([&](FakeServer& s) {
    for (int i = 0; i < 26; ++i) {
      s.Send("FPL=0");
      s.Send("MainModul.L1");
      if (s.ReadPage().empty()) break;
      ++answered;
      s.Send("wrong");
    }
    closed = s.WaitClosed();
  });
  TWebServerLink link(rig.doc);
  link.Port = srv.Port();
  link.SetWebPublishMode(2);
  ASSERT_TRUE(PumpUntil([&] { return srv.Done(); }));
  // All 26 pages were answered: the link stayed through 25 wrong answers; the 26th closed it.
  EXPECT_EQ(answered, 26);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(link.LinkOpen());
  EXPECT_EQ(link.WebAckBudget, 0);
  // The 10-second check leaves it closed until the next mode switch renews the budget.
  link.PeriodicCheck();
  EXPECT_FALSE(link.LinkOpen());
  link.ResetAckBudget();
  link.PeriodicCheck();
  EXPECT_TRUE(link.LinkOpen());
  link.DisconnectWebServer();
  EXPECT_FALSE(link.LinkOpen());
}

TEST(WebLink, ModesAndTheServerProgramSetting) {
  WebRig rig;
  TWebServerLink link(rig.doc);
  link.Port = 9;  // nothing listens: the link stays open and waits
  link.SetWebPublishMode(1);
  EXPECT_FALSE(link.LinkOpen());  // edit mode
  rig.doc.SetRunMode(true);
  link.SetWebPublishMode(1);
  EXPECT_TRUE(link.LinkOpen());
  link.SetWebPublishMode(0);
  EXPECT_FALSE(link.LinkOpen());
  rig.doc.SetRunMode(false);
  // The program to start is a setting of this machine; a project's path is never it.
  rig.doc.Options.WebServerPath = "/bin/touch";
  TIniFile ini(files::SettingsDir() + "WebServer.ini");
  EXPECT_EQ(WebServerProgram(), "");
  // The program is run as it is named, without a shell: blanks and ";" stay in its path.
  const std::string dir = files::TempDir() + "web srv;touch pwned/";
  files::MakeDirs(dir);
  const std::string program = dir + "start server";
  files::WriteAllAtomic(program, std::string("#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n"));
  ::chmod(program.c_str(), 0755);
  ini.WriteString("WebServer", "Program", program);
  EXPECT_EQ(WebServerProgram(), program);
  link.StartWaitMs = 0;
  link.SetWebPublishMode(2);
  EXPECT_TRUE(link.LinkOpen());
  EXPECT_TRUE(PumpUntil([&] { return files::FileExists(dir + "started"); }));
  EXPECT_FALSE(files::FileExists(files::TempDir() + "web srv") || files::FileExists("pwned"));
  link.DisconnectWebServer();
  ini.DeleteKey("WebServer", "Program");
}

TEST(WebLink, HelpFileIsCopiedOnceAndLinked) {
  WebRig rig;
  TWebServerLink link(rig.doc);
  const std::string src = files::TempDir() + "Anleitung.txt";
  files::WriteAllAtomic(src, std::string("eins"));
  rig.doc.Options.ShowHelpBtn = true;
  rig.doc.Options.HelpFile = src;
  const std::string target = WebPublishFolder() + "TempFiles/Anleitung.txt";
  files::RemoveFile(target);
  // A help file from outside the project's folders is published only once the project may.
  ASSERT_EQ(link.OutsideActions().size(), 1u);
  link.CopyHelpFile();
  EXPECT_FALSE(files::FileExists(target));
  trust::Remember(trust::ProjectFile(), link.OutsideActions());
  link.CopyHelpFile();
  files::WriteAllAtomic(src, std::string("zwei"));
  link.CopyHelpFile();
  const auto copied = files::ReadAll(target);
  ASSERT_TRUE(copied);
  EXPECT_EQ(std::string(copied->begin(), copied->end()), "eins");
  std::vector<std::string> links;
  link.WriteHtmlPanelLinks(0, links);
  ASSERT_EQ(links.size(), 6u);
  EXPECT_EQ(links[4], "<a href=\"\\TempFiles\\Anleitung.txt\">Help</a>");
}

// A help row kept relative to the project's folder ("./rest", as a file dialog stores one it
// cannot store whole) names a file below that folder and nowhere else, as every stored row does:
// one that climbs out is no help file, wherever the current folder stands.
TEST(WebLink, AHelpRowFromTheProjectFolderNamesAFileBelowIt) {
  using namespace std::string_literals;
  WebRig rig;
  TWebServerLink link(rig.doc);
  const std::string root = files::TempDir() + "helprows/";
  files::MakeDirs(root + "proj/sub/");
  ASSERT_TRUE(files::WriteAllAtomic(root + "Bedienung_kel.txt", std::string("beside the project")));
  ASSERT_TRUE(files::WriteAllAtomic(root + "proj/sub/Bedienung_kel.txt", std::string("the project's")));
  files::MakeDirs(root + "prog/");
  const std::string keptFolder = ProjectFolder, keptProgram = ProgramFolder, keptCurrent = files::CurrentDir();
  ProjectFolder = root + "proj";
  ProgramFolder = root + "prog/";
  rig.doc.Options.ShowHelpBtn = true;
  const struct {
    std::string row, source;
  } cases[] = {
      {"./sub/Bedienung_kel.txt", root + "proj/sub/Bedienung_kel.txt"},
      {".\\SUB\\bedienung_kel.txt", root + "proj/sub/Bedienung_kel.txt"},
      {"./../Bedienung_kel.txt", ""},
      {".\\sub\\..\\..\\Bedienung_kel.txt", ""},
      {"./"s + std::string("..\0x", 4) + "/Bedienung_kel.txt", ""},
  };
  for (const std::string& current : {root + "proj", root}) {
    ASSERT_TRUE(files::SetCurrentDir(current));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.row + " from " + current);
      rig.doc.Options.HelpFile = c.row;
      EXPECT_EQ(link.HelpSource(), c.source);
      EXPECT_TRUE(link.OutsideActions().empty());
    }
  }
  ASSERT_TRUE(files::SetCurrentDir(keptCurrent));
  ProjectFolder = keptFolder;
  ProgramFolder = keptProgram;
}

// Any local account may listen on the link's fixed port. A server of another account gets no
// page and its actions never reach the panel; the link closes and tries again later. Here the
// other account stands in through the seam; the test below runs the real check.
TEST(WebLink, AServerOfAnotherAccountIsRefused) {
  WebRig rig;
  FakeServer srv;
  std::vector<std::string> page;
  bool closed = false;
  srv.Run([&](FakeServer& s) {
    s.Send("Action!");
    s.Send("ClientNo=7&FPLNo=0&Control=MainModul.S1&Action=2");
    s.Send("2");
    s.Send("FPL=0");
    s.Send("MainModul.L1");
    page = s.ReadPage();
    closed = s.WaitClosed();
  });
  TWebServerLink link(rig.doc);
  link.Port = srv.Port();
  std::atomic<int> asked{0};
  link.PeerUid = [&](int fd) -> std::optional<uid_t> {
    if (fd >= 0) ++asked;
    return ::geteuid() + 1;
  };
  link.SetWebPublishMode(2);
  ASSERT_TRUE(PumpUntil([&] { return srv.Done(); }));
  EXPECT_GE(asked.load(), 1);
  EXPECT_TRUE(page.empty());
  EXPECT_TRUE(closed);
  EXPECT_FALSE(rig.sw->Eingeschaltet());
  EXPECT_FALSE(link.Connected());
  link.DisconnectWebServer();
}

// The real check: a server run by "nobody" (a child of this test that gives up root before it
// listens) is refused, while the tests above show that a server of our own account is served.
TEST(WebLink, TheKernelNamesTheServersAccount) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a server under another account";
  int toParent[2];
  ASSERT_EQ(::pipe(toParent), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(toParent[0]);
    auto say = [&](const std::string& s) { (void)!::write(toParent[1], s.data(), s.size()); };
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
      say("E");
      ::_exit(1);
    }
    const int l = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(l, 1) != 0 ||
        ::getsockname(l, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      say("E");
      ::_exit(1);
    }
    say("P" + std::to_string(ntohs(a.sin_port)) + "\n");
    pollfd p{l, POLLIN, 0};
    if (::poll(&p, 1, kHangBoundMs) != 1) {
      say("T");
      ::_exit(1);
    }
    const int c = ::accept(l, nullptr, nullptr);
    const std::string ask = "FPL=0\r\nMainModul.L1\r\n";
    (void)!::send(c, ask.data(), ask.size(), MSG_NOSIGNAL);
    // Whatever comes back within three seconds, or the close.
    std::string got;
    pollfd q{c, POLLIN, 0};
    char b[4096];
    ssize_t n = 0;
    while (::poll(&q, 1, 3000) == 1 && (n = ::recv(c, b, sizeof b, 0)) > 0) got.append(b, static_cast<size_t>(n));
    say(got.empty() ? "N" : "A");
    ::_exit(0);
  }
  ::close(toParent[1]);
  std::string heard;
  auto hear = [&] {
    pollfd p{toParent[0], POLLIN, 0};
    char b[64];
    ssize_t n;
    while (::poll(&p, 1, 0) == 1 && (n = ::read(toParent[0], b, sizeof b)) > 0) heard.append(b, static_cast<size_t>(n));
  };
  ASSERT_TRUE(PumpUntil([&] { return hear(), heard.find('\n') != std::string::npos || heard == "E"; }));
  ASSERT_EQ(heard[0], 'P') << heard;
  WebRig rig;
  TWebServerLink link(rig.doc);
  link.Port = static_cast<unsigned short>(std::stoi(heard.substr(1)));
  link.SetWebPublishMode(2);
  heard.clear();
  EXPECT_TRUE(PumpUntil([&] { return hear(), !heard.empty(); }));
  link.DisconnectWebServer();
  ::waitpid(child, nullptr, 0);
  ::close(toParent[0]);
  EXPECT_EQ(heard, "N") << "the server of another account got an answer";
}
