// The raw TCP interface and its pools against test sockets on 127.0.0.1: framing out and in,
// server peers, shared entries, restarts and the limits on peers and texts.
#include <gtest/gtest.h>

#include "NetFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/net/PureTcp.h"
#include "platform/IniFile.h"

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
  Drive(a, "", false, false);
  Drive(b, "", false, false);
  ASSERT_TRUE(Cn(a) && Cn(b));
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
