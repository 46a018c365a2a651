// The raw TCP interface and its pools against test sockets on 127.0.0.1: framing out and in,
// server peers, shared entries, restarts and the limits on peers and texts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <atomic>

#include "NetFixture.h"
#include "common/FullListener.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/net/PureTcp.h"
#include "hardware/net/ValueLink.h"
#include "core/RunControl.h"
#include "hardware/Io_helpers.h"
#include "platform/DeviceNotes.h"
#include "platform/IniFile.h"
#include "common/SilentPeer.h"

namespace {

class NetTcp : public NetTest {
 protected:
  // One step with "$TX", "|SND" and "|REC"; the clock moves 2 ms, past the servers' 1 ms gate.
  void Drive(TPureTCP& t, const std::string& tx, bool snd, bool rec) {
    t.SetOutputText(0, tx);
    t.SetOutputValue(1, snd ? 5.0L : 0.0L);
    t.SetOutputValue(2, rec ? 5.0L : 0.0L);
    clock.AdvanceMs(2);
    t.MachEsJetzt();
  }
  static std::string Rx(TPureTCP& t) { return t.Port(1).Pin(0).Text; }
  static bool Cn(TPureTCP& t) { return t.Port(1).Pin(1).GetDigital(); }
  static bool Bsy(TPureTCP& t) { return t.Port(1).Pin(2).GetDigital(); }
  // A server-mode interface on a free port, started and listening.
  void StartServer(TPureTCP& t, std::uint16_t port = 0) {
    t.Type = 1;
    t.TcpPort = port;
    t.SimStart();
    ActivateNetServers();
    ASSERT_TRUE(t.ServerEntry && t.ServerEntry->Server.Listening());
  }
  net::TTcpClient& Peer(std::uint16_t port) {
    peers_.push_back(std::make_unique<net::TTcpClient>());
    EXPECT_TRUE(peers_.back()->Connect("127.0.0.1", port, 2000));
    return *peers_.back();
  }
  std::vector<std::unique_ptr<net::TTcpClient>> peers_;
};

// Named *Threads: the server's service thread races the step.
class NetTcpThreads : public NetTcp {};

// The window's event passes during a network wait; the pass StopAt presses Stop, which stops a
// run or cancels a start that is being prepared.
class TPassCounter : public TRunPlatform {
 public:
  TPassCounter() { SetRunPlatform(this); }
  ~TPassCounter() override {
    SetRunPlatform(nullptr);
    StartCancelled = false;
  }
  void ProcessMessages(bool excludeUserInput) override {
    ++Passes;
    WithoutInput += excludeUserInput ? 1 : 0;
    if (StopAt == 0 || Passes != StopAt) return;
    if (Running)
      Running = false;
    else
      StartCancelled = true;
  }
  int Passes = 0, WithoutInput = 0, StopAt = 0;
};

// A peer of another local account: a child that becomes "nobody", connects to 127.0.0.1:port,
// sends a command line and holds the connection until the test lets it go.
class ForeignPeer {
 public:
  explicit ForeignPeer(std::uint16_t port) {
    if (::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(release_[1]);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(port);
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ::_exit(4);
      const char line[] = "/bin/sh -c 'id > /tmp/owned'\r";
      if (::write(fd, line, sizeof line - 1) < 0) ::_exit(5);
      char c = 0;
      [[maybe_unused]] const ssize_t n = ::read(release_[0], &c, 1);
      ::_exit(0);
    }
    ::close(release_[0]);
  }
  ~ForeignPeer() {
    ::close(release_[1]);
    int status = 0;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
  }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
};

}  // namespace

TEST_F(NetTcp, ClientSendsPrefixTextSuffixWhole) {
  TestListener server;
  TPureTCP t;
  t.TcpPort = server.Port();
  t.FrameSuffix = "13 10";
  t.SimStart();
  const int c = server.Accept();
  ASSERT_GE(c, 0);
  Drive(t, "abc", true, false);
  EXPECT_TRUE(Cn(t));
  Drive(t, "abc", false, false);
  EXPECT_EQ(TestListener::Read(c, 5), "abc\r\n");
  // No edge, nothing more.
  Drive(t, "abc", false, false);
  EXPECT_EQ(TestListener::Read(c, 1, 50), "");
  // A long text goes whole, beyond the old 1001-byte buffer.
  t.FramePrefix = "$02";
  t.FrameSuffix = "";
  t.SimStop();
  ClearNetPools();
  t.SimStart();
  const int c2 = server.Accept();
  ASSERT_GE(c2, 0);
  const std::string big(5000, 'x');
  Drive(t, big, true, false);
  Drive(t, big, false, false);
  EXPECT_EQ(TestListener::Read(c2, 5001), "\x02" + big);
  t.SimStop();
}

TEST_F(NetTcp, ClientReceivesByItsFraming) {
  TestListener server;
  TPureTCP t;
  t.TcpPort = server.Port();
  t.SimStart();
  const int c = server.Accept();
  ASSERT_GE(c, 0);
  Drive(t, "", false, true);
  Drive(t, "", false, false);
  EXPECT_TRUE(Bsy(t));
  TestListener::Write(c, "hello\rnext\r");
  ASSERT_TRUE(WaitFor([&] {
    Drive(t, "", false, false);
    return !Bsy(t);
  }));
  EXPECT_EQ(Rx(t), "hello");
  // The next text waits for the next receive clock.
  Drive(t, "", false, true);
  Drive(t, "", false, false);
  EXPECT_FALSE(Bsy(t));
  EXPECT_EQ(Rx(t), "next");
  t.SimStop();
}

TEST_F(NetTcp, HostNameAndNumberAreTwoConnections) {
  TestListener server;
  TPureTCP a, b, c;
  a.TcpPort = b.TcpPort = c.TcpPort = server.Port();
  b.Host = "localhost";
  a.SimStart();
  b.SimStart();
  c.SimStart();
  EXPECT_EQ(a.ClientEntry, c.ClientEntry);
  EXPECT_NE(a.ClientEntry, b.ClientEntry);
  EXPECT_EQ(PureClientPool()->Entries.size(), 2u);
  EXPECT_GE(server.Accept(), 0);
  EXPECT_GE(server.Accept(), 0);
  a.SimStop();
  b.SimStop();
  c.SimStop();
}

TEST_F(NetTcp, LostConnectionLowersCnWithOneMessage) {
  auto server = std::make_unique<TestListener>();
  TPureTCP a, b;
  a.TcpPort = server->Port();
  b.TcpPort = server->Port();
  b.Host = "localhost";
  a.SimStart();
  b.SimStart();
  // The name is looked up, and its connect made, beside the steps.
  ASSERT_TRUE(WaitFor([&] {
    Drive(a, "", false, false);
    Drive(b, "", false, false);
    return Cn(a) && Cn(b);
  }));
  server.reset();
  ASSERT_TRUE(WaitFor([&] {
    Drive(a, "", false, false);
    Drive(b, "", false, false);
    return !Cn(a) && !Cn(b);
  }));
  EXPECT_EQ(ui.Boxes.size(), 1u);
  a.SimStop();
  b.SimStop();
}

TEST_F(NetTcp, RecordRoundTripAndSettings) {
  TPureTCP t;
  t.Type = 1;
  t.Host = "plc.local";
  t.TcpPort = 4001;
  t.FramingMode = 1;
  t.FixedLength = 4;
  t.Delimiter = "10";
  t.FramePrefix = "\"<\"";
  t.FrameSuffix = "13 10";
  const ByteBuffer rec = RecordOf(t);
  ExpectGoldenRecord(rec, "TPureTCP.rec");
  TPureTCP back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.Host, "plc.local");
  EXPECT_EQ(back.FixedLength, 4);
  EXPECT_EQ(RecordOf(back), rec);
  // A fixed length out of its range is refused, the object unchanged.
  TPureTCP other;
  other.FixedLength = 0;
  EXPECT_THROW(
      {
        ByteBuffer b2 = RecordOf(other);
        TReader r2(b2);
        TPureTCP x;
        x.readFromStream(r2);
      },
      StreamError);
  TMemIniFile ini;
  TPureTCP s;
  s.LoadSettings(ini, "HW1");
  EXPECT_EQ(s.Host, "0");
}

TEST_F(NetTcp, APortTextThatIsNoIntegerIsRefusedWithTheConversionError) {
  struct Case {
    const char* text;
    const char* error;  // nullptr: taken
    int port;
  } cases[] = {{"502x", "'502x' ist kein g\xFCltiger Integerwert", 31000},
               {"", "'' ist kein g\xFCltiger Integerwert", 31000},
               {"70000", "Port au\xDF" "erhalb 0..65535: 70000", 31000},
               {"4001", nullptr, 4001}};
  for (const Case& c : cases) {
    TPureTCP t;
    ScriptedOptionsDialog dlg;
    t.KonfigDlg = &dlg;
    t.getKonfigData();
    dlg.RowNamed("Port [TCP]").SetText(c.text);
    for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
    if (c.error) {
      try {
        t.setKonfigData();
        ADD_FAILURE() << c.text << " was taken";
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), c.error);
      }
    } else {
      EXPECT_NO_THROW(t.setKonfigData());
    }
    t.KonfigDlg = nullptr;
    PinEditor().Clear();
    EXPECT_EQ(t.TcpPort, c.port) << c.text;
  }
}

TEST_F(NetTcpThreads, ServerEdgeCases) {
  // Fixed length 4: after a falling "|REC" the first four bytes become "$RX" and "BSY" falls.
  TPureTCP t;
  t.FramingMode = 1;
  t.FixedLength = 4;
  StartServer(t);
  const std::uint16_t port = t.ServerEntry->Server.LocalPort();
  Drive(t, "", false, false);
  EXPECT_FALSE(Cn(t));
  auto& p1 = Peer(port);
  ASSERT_TRUE(WaitFor([&] {
    Drive(t, "", false, false);
    return Cn(t);
  }));
  Drive(t, "", false, true);
  Drive(t, "", false, false);
  EXPECT_TRUE(Bsy(t));
  ASSERT_TRUE(p1.SendAll("abcdef"));
  ASSERT_TRUE(WaitFor([&] {
    Drive(t, "", false, false);
    return !Bsy(t);
  }));
  EXPECT_EQ(Rx(t), "abcd");

  // Two peers: one falling "|SND" sends the framed text to both.
  t.SimStop();
  ClearNetPools();
  t.FrameSuffix = "13";
  t.TcpPort = port;
  t.SimStart();
  ActivateNetServers();
  ASSERT_TRUE(t.ServerEntry->Server.Listening()) << "a restart listens again";
  auto& a = Peer(port);
  auto& b = Peer(port);
  ASSERT_TRUE(WaitFor([&] { return t.ServerEntry->Server.PeerCount() == 2; }));
  Drive(t, "hi", true, false);
  Drive(t, "hi", false, false);
  ASSERT_TRUE(WaitFor([&] {
    a.Pump();
    b.Pump();
    return a.Buffer().size() >= 3 && b.Buffer().size() >= 3;
  }));
  EXPECT_EQ(a.Buffer(), "hi\r");
  EXPECT_EQ(b.Buffer(), "hi\r");
  t.SimStop();
}

TEST_F(NetTcpThreads, TwoServersShareAPortsEntry) {
  TPureTCP a, b;
  a.Type = b.Type = 1;
  a.TcpPort = 0;
  b.TcpPort = 0;
  a.SimStart();
  b.SimStart();
  EXPECT_EQ(a.ServerEntry, b.ServerEntry);
  EXPECT_EQ(PureServerPool()->Entries.size(), 1u);
  ActivateNetServers();
  auto& p = Peer(a.ServerEntry->Server.LocalPort());
  Drive(a, "", false, true);
  Drive(a, "", false, false);
  ASSERT_TRUE(p.SendAll("shared\r"));
  ASSERT_TRUE(WaitFor([&] {
    Drive(a, "", false, false);
    return !Bsy(a);
  }));
  Drive(b, "", false, false);
  EXPECT_EQ(Rx(a), "shared");
  EXPECT_EQ(Rx(b), "shared");
  a.SimStop();
  b.SimStop();
}

TEST_F(NetTcpThreads, The33rdPeerAndAMegabyteLineAreRefused) {
  TPureTCP t;
  StartServer(t);
  net::TTcpServer& s = t.ServerEntry->Server;
  const std::uint16_t port = s.LocalPort();
  for (int i = 0; i < net::kMaxPeers; ++i) Peer(port);
  ASSERT_TRUE(WaitFor([&] { return s.PeerCount() == net::kMaxPeers; }));
  auto& extra = Peer(port);
  ASSERT_TRUE(WaitFor([&] { return s.Refused() == 1; }));
  EXPECT_TRUE(WaitFor([&] { return !extra.Connected(); }));
  EXPECT_EQ(s.PeerCount(), net::kMaxPeers);
  // A line of 1 MB without its delimiter: the peer is dropped, the server goes on.
  // (The kernel may take the whole megabyte into its buffers before the server drops the peer.)
  peers_[0]->SendAll(std::string(1 << 20, 'x'), 500);
  ASSERT_TRUE(WaitFor([&] { return s.Refused() == 2; }));
  EXPECT_EQ(s.PeerCount(), net::kMaxPeers - 1);
  t.SimStop();
}

TEST_F(NetTcpThreads, ListenFailureIsCaughtOnce) {
  TestListener taken, taken2;
  TPureTCP a, b;
  a.Type = b.Type = 1;
  a.TcpPort = taken.Port();
  b.TcpPort = taken2.Port();
  a.SimStart();
  b.SimStart();
  ActivateNetServers();
  EXPECT_TRUE(a.ServerEntry->ListenFailed);
  EXPECT_TRUE(b.ServerEntry->ListenFailed);
  EXPECT_EQ(ui.Boxes.size(), 1u);
  Drive(a, "x", true, false);
  Drive(a, "x", false, false);
  EXPECT_FALSE(Cn(a));
  a.SimStop();
  b.SimStop();
}

TEST_F(NetTcpThreads, FiftyRunsWithConnectedPeersEndWithoutHang) {
  TPureTCP srv, cli;
  srv.Type = 1;
  std::uint16_t port = 0;
  for (int run = 0; run < 50; ++run) {
    srv.TcpPort = port;
    srv.SimStart();
    ActivateNetServers();
    ASSERT_TRUE(srv.ServerEntry->Server.Listening()) << run;
    port = srv.ServerEntry->Server.LocalPort();
    cli.TcpPort = port;
    cli.SimStart();
    auto& p = Peer(port);
    Drive(srv, "", false, true);
    ASSERT_TRUE(p.SendAll("ping\r"));
    Drive(srv, "pong", true, false);
    Drive(cli, "c", true, false);
    Drive(srv, "pong", false, false);
    Drive(cli, "c", false, false);
    cli.SimStop();
    srv.SimStop();
    ClearNetPools();
    peers_.clear();
  }
  EXPECT_TRUE(PureServerPool()->Entries.empty());
}

TEST(NetPoolsOrder, RunStartActivatesAndStopClears) {
  CreateRawNetPools();
  TPureServers& servers = *PureServerPool();
  TPureServer& e = servers.FindOrCreate(0);
  EXPECT_FALSE(e.Server.Listening());
  ActivateNetServers();
  EXPECT_TRUE(e.Server.Listening());
  PureClientPool()->FindOrCreate(1, "127.0.0.1");
  ClearNetPools();
  EXPECT_TRUE(servers.Entries.empty());
  EXPECT_TRUE(PureClientPool()->Entries.empty());
  FreeRawClientPool();
  EXPECT_EQ(NetPools().PureClients, nullptr);
  EXPECT_NE(NetPools().PureServers, nullptr);
  FreeRawServerPool();
  EXPECT_EQ(NetPools().PureServers, nullptr);
}

TEST_F(NetTcpThreads, AnAllowedPeersListWithABadEntryRefusesEveryPeer) {
  const struct {
    const char* list;
    bool admitted;
    const char* named;  // the entry the message names; nullptr: no message
  } cases[] = {
      {"", true, nullptr},
      {"127.0.0.1, 10.1.2.3", true, nullptr},
      {"10.1.2.3", false, nullptr},
      {"127.0.0.1;10.1.2.3", false, "127.0.0.1;10.1.2.3"},
      {"127.0.0.1, no-such-host.invalid", false, "no-such-host.invalid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    TIniFile(DevicesIniPath()).WriteString("TCP", "AllowedPeers", c.list);
    ui.Boxes.clear();
    TPureTCP t;
    StartServer(t);
    net::TTcpServer& s = t.ServerEntry->Server;
    net::TTcpClient peer;
    ASSERT_TRUE(peer.Connect("127.0.0.1", s.LocalPort(), 2000));
    // Names are looked up beside the start; the steps hand the result to the servers.
    if (c.admitted) {
      EXPECT_TRUE(WaitFor([&] {
        Drive(t, "", false, false);
        return s.PeerCount() == 1;
      }));
    } else {
      EXPECT_TRUE(WaitFor([&] {
        Drive(t, "", false, false);
        return s.Refused() == 1;
      }));
      EXPECT_EQ(s.PeerCount(), 0);
    }
    if (c.named) {
      ASSERT_EQ(ui.Boxes.size(), 1u) << "said once the lookup ended";
      EXPECT_NE(ui.Boxes[0].Text.find(c.named), std::string::npos) << ui.Boxes[0].Text;
    } else {
      EXPECT_TRUE(ui.Boxes.empty());
    }
    t.SimStop();
    ClearNetPools();
  }
  FreeValueLinkClientPool();
  FreeValueLinkServerPool();
  TIniFile(DevicesIniPath()).WriteString("TCP", "AllowedPeers", "");
}

// Peers that never read are dropped, two now and two later: the run's one note for the port
// gives the whole count, never a note per send with its part.
TEST_F(NetTcpThreads, PeersThatNeverReadAreDroppedOnceTheirBufferIsFull) {
  TPureTCP t;
  t.FrameSuffix = "13";
  StartServer(t);
  net::TTcpServer& s = t.ServerEntry->Server;
  const std::uint16_t port = s.LocalPort();
  std::atomic<std::size_t> got{0}, lines{0};
  std::atomic<bool> done{false};
  std::thread reader([&] {
    net::TTcpClient c;
    if (!c.Connect("127.0.0.1", port, 2000)) return;
    while (!done) {
      c.Pump();
      got += c.Buffer().size();
      lines += static_cast<std::size_t>(std::count(c.Buffer().begin(), c.Buffer().end(), '\r'));
      c.Buffer().clear();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  ASSERT_TRUE(WaitFor([&] { return s.PeerCount() == 1; }));
  devnotes::TCollect notes;
  const std::string text(16 * 1024, 'q');
  int sends = 0;
  std::vector<int> silent;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Two peers that connect and never read, with small receive windows so that the kernel
    // takes little on their behalf.
    for (int i = 0; i < 2; ++i) {
      const int fd = ConnectSilentPeer(port);
      ASSERT_GE(fd, 0);
      silent.push_back(fd);
    }
    ASSERT_TRUE(WaitFor([&] { return s.PeerCount() == 3; }));
    // Paced by the peer that reads, so that only those that never read fall behind.
    for (int k = 0; k < 4000 && s.PeerCount() > 1; ++k, ++sends) {
      Drive(t, text, true, false);
      Drive(t, text, false, false);
      ASSERT_TRUE(WaitFor([&] { return lines > static_cast<std::size_t>(sends) || s.PeerCount() <= 1; }));
    }
    EXPECT_EQ(s.PeerCount(), 1) << "the two that never read are dropped";
  }
  // Each dropped peer sees its connection end, though it never read what was queued for it.
  for (int fd : silent)
    EXPECT_TRUE(WaitFor([&] {
      pollfd p{fd, POLLRDHUP, 0};
      return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLRDHUP)) != 0;
    })) << "a dropped peer still looks connected";
  EXPECT_TRUE(WaitFor([&] { return lines == static_cast<std::size_t>(sends); }))
      << "the peer that reads gets every text: " << lines << " of " << sends;
  EXPECT_EQ(got, static_cast<std::size_t>(sends) * (text.size() + 1));
  done = true;
  reader.join();
  for (int fd : silent) ::close(fd);
  const auto said = notes.Notes();
  ASSERT_EQ(said.size(), 1u) << devnotes::Format(said);
  EXPECT_EQ(said[0].Text, "TCP-Port " + std::to_string(t.ServerEntry->Port) + ": 4 Partner nehmen nichts an und wurden getrennt.");
  t.SimStop();
}

TEST_F(NetTcp, AClientThatGets64KiBWithoutADelimiterSaysWhyItDropsThePeer) {
  TestListener server;
  TPureTCP t;
  t.TcpPort = server.Port();
  t.SimStart();
  const int c = server.Accept();
  ASSERT_GE(c, 0);
  Drive(t, "", false, true);
  Drive(t, "", false, false);
  ASSERT_TRUE(Cn(t));
  TestListener::Write(c, std::string(net::kMaxText, 'x'));
  ASSERT_TRUE(WaitFor([&] {
    Drive(t, "", false, false);
    return !Cn(t);
  }));
  ASSERT_EQ(ui.Boxes.size(), 1u);
  const std::string& text = ui.Boxes[0].Text;
  EXPECT_NE(text.find("64 KiB ohne Trennzeichen"), std::string::npos) << text;
  EXPECT_NE(text.find("127.0.0.1:" + std::to_string(server.Port())), std::string::npos) << text;
  EXPECT_EQ(text.find("verloren"), std::string::npos) << "not a lost connection: " << text;
  // The peer sees the connection end.
  char buf[16];
  EXPECT_TRUE(WaitFor([&] {
    const ssize_t n = ::recv(c, buf, sizeof buf, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  }));
  t.SimStop();
}

// A name server that is down: every lookup waits until the test lets it answer. Its state
// outlives it, for a lookup thread that is still inside.
class TStalledNameServer {
 public:
  TStalledNameServer() {
    net::SetResolverForTests([state = state_](const std::string& host, std::uint32_t& address) {
      ++state->asked;
      // Bounded, so that a test that never lets go still ends.
      for (int i = 0; i < kHangBoundMs && !state->released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (host != "board.lab") return false;
      address = htonl(INADDR_LOOPBACK);
      return true;
    });
  }
  ~TStalledNameServer() {
    state_->released = true;
    net::SetResolverForTests(nullptr);
  }
  int Asked() const { return state_->asked; }
  void Release() { state_->released = true; }

 private:
  struct TState {
    std::atomic<int> asked{0};
    std::atomic<bool> released{false};
  };
  std::shared_ptr<TState> state_ = std::make_shared<TState>();
};

TEST_F(NetTcpThreads, AllowedPeersNamesAreLookedUpBesideTheStart) {
  TStalledNameServer dns;
  TIniFile(DevicesIniPath()).WriteString("TCP", "AllowedPeers", "10.1.2.3, board.lab");
  TPureTCP t;
  int waits = 0;
  {
    // A network wait of the starting thread runs the wait pump every 50 ms.
    net::WaitPump previous = net::SetWaitPump([&] {
      ++waits;
      return true;
    });
    StartServer(t);
    net::SetWaitPump(std::move(previous));
  }
  EXPECT_EQ(waits, 0) << "the start waited for the name server";
  ASSERT_TRUE(WaitFor([&] { return dns.Asked() == 1; }));
  net::TTcpServer& s = t.ServerEntry->Server;
  // A peer that comes meanwhile waits in the listen queue: neither taken nor refused.
  net::TTcpClient peer;
  ASSERT_TRUE(peer.Connect("127.0.0.1", s.LocalPort(), 2000));
  for (int i = 0; i < 20; ++i) {
    Drive(t, "", false, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(s.PeerCount(), 0);
  EXPECT_EQ(s.Refused(), 0);
  dns.Release();
  EXPECT_TRUE(WaitFor([&] {
    Drive(t, "", false, false);
    return s.PeerCount() == 1;
  })) << "the name's address is allowed once it is known";
  EXPECT_EQ(s.Refused(), 0);
  EXPECT_TRUE(ui.Boxes.empty());
  t.SimStop();
  ClearNetPools();
  TIniFile(DevicesIniPath()).WriteString("TCP", "AllowedPeers", "");
}

TEST_F(NetTcpThreads, NetworkWaitsLetTheWindowRunAndStopEndsThem) {
  TFullListener silent;
  TPassCounter window;
  const bool wasRunning = Running;
  Running = true;
  net::TTcpClient c;
  EXPECT_FALSE(c.Connect("127.0.0.1", silent.Port(), 400));
  EXPECT_GE(window.Passes, 4) << "the window's events ran during the connect";
  EXPECT_EQ(window.WithoutInput, 0) << "during a run Stop and Esc get through";
  window.Passes = 0;
  window.StopAt = 3;
  EXPECT_FALSE(c.Connect("127.0.0.1", silent.Port(), 20000));
  EXPECT_EQ(window.Passes, 3) << "Stop ended the 20 s wait";

  // A board that never answers: the wait for its line runs the events too.
  Running = true;
  window.Passes = 0;
  window.StopAt = 0;
  TestListener board;
  net::TTcpClient d;
  ASSERT_TRUE(d.Connect("127.0.0.1", board.Port(), 2000));
  ASSERT_GE(board.Accept(), 0);
  std::string line;
  EXPECT_FALSE(d.ReadLine(line, 300));
  EXPECT_GE(window.Passes, 3);

  // A name lookup waits the same way, and still resolves.
  std::uint32_t address = 0;
  EXPECT_TRUE(net::ResolveHost("localhost", address));
  EXPECT_EQ(net::AddressText(address), "127.0.0.1");

  // At run start (not yet running) the events run with the user's input kept queued.
  Running = false;
  window.Passes = window.WithoutInput = 0;
  EXPECT_FALSE(c.Connect("127.0.0.1", silent.Port(), 200));
  EXPECT_GE(window.Passes, 2);
  EXPECT_EQ(window.WithoutInput, window.Passes);
  // Stop, which the window lets through those passes, cancels the start and ends its wait.
  window.Passes = 0;
  window.StopAt = 3;
  EXPECT_FALSE(c.Connect("127.0.0.1", silent.Port(), 20000));
  EXPECT_EQ(window.Passes, 3) << "Stop ended the 20 s wait of the run start";
  Running = wasRunning;
}

TEST_F(NetTcp, APeerThatRefusesIsAskedAtMostTwiceASecond) {
  std::uint16_t port = 0;
  {
    TestListener gone;
    port = gone.Port();
  }
  WallTime at;
  at.Year = 2026;
  at.Second = 0;  // the client retries in the seconds 0 and 30
  ScopedFakeWallClock wall(at);
  TPureTCP t;
  t.TcpPort = port;
  t.SimStart();
  ASSERT_TRUE(t.ClientEntry);
  for (int i = 0; i < 1000; ++i) {  // one second of steps
    clock.AdvanceMs(1);
    t.MachEsJetzt();
  }
  EXPECT_GE(t.ClientEntry->Attempts, 2);
  EXPECT_LE(t.ClientEntry->Attempts, 3) << "not one attempt per step";
  t.SimStop();
}

// A server on 127.0.0.1 feeds a board that may start programs or write files: a peer of another
// local account is refused unless AllowedPeers names the loopback address, while the user's own
// peer is taken either way. The raw TCP server and the value link's alike.
TEST_F(NetTcpThreads, ALoopbackPeerOfAnotherAccountIsRefusedUnlessAllowedPeersNamesIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another account";
  CreateValueLinkPools();
  for (const char* list : {"", "127.0.0.1"}) {
    const bool foreignTaken = *list != 0;
    SCOPED_TRACE(std::string("AllowedPeers=") + list);
    TIniFile(DevicesIniPath()).WriteString("TCP", "AllowedPeers", list);
    TPureTCP t;
    StartServer(t);
    TKVServer& kv = ValueLinkServerPool()->FindOrCreate(0);
    ValueLinkServerPool()->SetActive(true);
    ASSERT_TRUE(kv.Server.Listening());
    for (net::TTcpServer* s : {&t.ServerEntry->Server, &kv.Server}) {
      {
        ForeignPeer other(s->LocalPort());
        if (foreignTaken) {
          EXPECT_TRUE(WaitFor([&] { return s->PeerCount() == 1; }));
          EXPECT_EQ(s->Refused(), 0);
        } else {
          EXPECT_TRUE(WaitFor([&] { return s->Refused() == 1; }));
          EXPECT_EQ(s->PeerCount(), 0);
        }
      }
      EXPECT_TRUE(WaitFor([&] { return s->PeerCount() == 0; }));
      net::TTcpClient mine;
      ASSERT_TRUE(mine.Connect("127.0.0.1", s->LocalPort(), 2000));
      EXPECT_TRUE(WaitFor([&] { return s->PeerCount() == 1; }));
    }
    t.SimStop();
    ValueLinkServerPool()->SetActive(false);
    ValueLinkServerPool()->Clear();
    ClearNetPools();
  }
  FreeValueLinkClientPool();
  FreeValueLinkServerPool();
  TIniFile(DevicesIniPath()).WriteString("TCP", "AllowedPeers", "");
}

// The raw TCP client's peer restarts during a run: the loss's note turns into "lost at ..., back
// at ..." when the client is back at the next second 0 or 30; a second client on another port
// keeps its own note.
TEST_F(NetTcp, ARestartedPeerTurnsTheLossNoteIntoLostAndBack) {
  ScopedFakeWallClock wall(WallTime{2026, 12, 13, 0, 9, 59, 50, 0});
  devnotes::BeginRun("Start:", "Run:");
  auto server = std::make_unique<TestListener>();
  const std::uint16_t port = server->Port();
  const std::string peer = "127.0.0.1:" + std::to_string(port);
  TPureTCP t;
  t.TcpPort = port;
  {
    devnotes::TDeviceScope scope("TCP 1");
    t.SimStart();
    ASSERT_TRUE(WaitFor([&] {
      Drive(t, "", false, false);
      return Cn(t);
    }));
    server.reset();
    ASSERT_TRUE(WaitFor([&] {
      Drive(t, "", false, false);
      return !Cn(t);
    }));
  }
  server = std::make_unique<TestListener>(port);
  wall.Set(WallTime{2026, 12, 13, 0, 10, 0, 0, 0});
  {
    // Another component's step meets the return first: the note stays the one of the loss.
    devnotes::TDeviceScope scope("TCP 2");
    ASSERT_TRUE(WaitFor([&] {
      Drive(t, "", false, false);
      return Cn(t);
    }));
  }
  const auto notes = devnotes::RunNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Device, "TCP 1");
  EXPECT_EQ(notes[0].Text, "Verbindung zu " + peer + " um 09:59:50 verloren, seit 10:00:00 wieder da");
  t.SimStop();
  devnotes::EndRun();
}

// A peer that comes and goes many times in one run keeps one note for its connection, true at
// each moment: the loss again while it is away, "lost at ..., back at ..." while it is there.
TEST_F(NetTcp, APeerRestartedAgainAndAgainKeepsOneTrueNote) {
  LanguageIndex = 1;
  ScopedFakeWallClock wall(WallTime{2026, 12, 13, 0, 9, 59, 50, 0});
  devnotes::BeginRun("Start:", "Run:");
  auto server = std::make_unique<TestListener>();
  const std::uint16_t port = server->Port();
  const std::string peer = "127.0.0.1:" + std::to_string(port);
  TPureTCP t;
  t.TcpPort = port;
  devnotes::TDeviceScope scope("TCP 1");
  t.SimStart();
  ASSERT_TRUE(WaitFor([&] {
    Drive(t, "", false, false);
    return Cn(t);
  }));
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    server.reset();
    wall.Set(WallTime{2026, 12, 13, 0, 10, i, 10, 0});
    ASSERT_TRUE(WaitFor([&] {
      Drive(t, "", false, false);
      return !Cn(t);
    }));
    ASSERT_EQ(devnotes::RunNotes().size(), 1u) << devnotes::Format(devnotes::RunNotes());
    EXPECT_EQ(devnotes::RunNotes()[0].Text, "Connection lost: " + peer);
    server = std::make_unique<TestListener>(port);
    wall.Set(WallTime{2026, 12, 13, 0, 10, i, 30, 0});
    ASSERT_TRUE(WaitFor([&] {
      Drive(t, "", false, false);
      return Cn(t);
    }));
    ASSERT_EQ(devnotes::RunNotes().size(), 1u) << devnotes::Format(devnotes::RunNotes());
    EXPECT_EQ(devnotes::RunNotes()[0].Device, "TCP 1");
    EXPECT_EQ(devnotes::RunNotes()[0].Text, "Connection to " + peer + " lost at 10:0" + std::to_string(i) +
                                                ":10, back at 10:0" + std::to_string(i) + ":30");
  }
  t.SimStop();
  devnotes::EndRun();
}

// A peer whose service died behind its listening socket takes each connection and closes it at
// once: every half minute the client connects and loses it again, and the note stays one.
TEST_F(NetTcp, APeerThatAcceptsAndClosesAtOnceAddsNoNotePerAttempt) {
  LanguageIndex = 1;
  ScopedFakeWallClock wall(WallTime{2026, 12, 13, 0, 9, 59, 50, 0});
  devnotes::BeginRun("Start:", "Run:");
  TestListener server;
  const std::string peer = "127.0.0.1:" + std::to_string(server.Port());
  TPureTCP t;
  t.TcpPort = server.Port();
  devnotes::TDeviceScope scope("TCP 1");
  t.SimStart();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    wall.Set(WallTime{2026, 12, 13, 0, 10 + i, 0, 0, 0});
    ASSERT_TRUE(WaitFor([&] {
      Drive(t, "", false, false);
      return Cn(t);
    }));
    const int c = server.Accept();
    ASSERT_GE(c, 0);
    ::shutdown(c, SHUT_RDWR);
    wall.Set(WallTime{2026, 12, 13, 0, 10 + i, 0, 1, 0});
    ASSERT_TRUE(WaitFor([&] {
      Drive(t, "", false, false);
      return !Cn(t);
    }));
    ASSERT_EQ(devnotes::RunNotes().size(), 1u) << devnotes::Format(devnotes::RunNotes());
    EXPECT_EQ(devnotes::RunNotes()[0].Text, "Connection lost: " + peer);
  }
  t.SimStop();
  devnotes::EndRun();
}
