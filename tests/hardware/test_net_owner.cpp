// A port of this machine that another account holds is another machine: every client (raw TCP,
// Modbus TCP, AVR-NET-IO, value link, SNMP) is refused there unless the user allowed it, before
// it connects and again once connected; the trust question lists such a port. Another account
// is a real child under uid 65534 where the test runs as root, and a fake owner table where
// the test needs the same listener once as another's and once as its own.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <functional>
#include <memory>
#include <string>

#include "HwFixture.h"
#include "NetFixture.h"
#include "core/Schaltung.h"
#include "core/Trust.h"
#include "hardware/BT_Hardware.h"
#include "hardware/modbus/IO_ModbusTCP.h"
#include "hardware/net/AvrNetIo.h"
#include "hardware/net/PureTcp.h"
#include "hardware/net/Snmp.h"
#include "hardware/net/TcpValueLink.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ForeignListener.h"
#include "platform/LoopbackPeer.h"

namespace {

constexpr uid_t kOther = ForeignListener::kNobody;

// The fake owner table for one port, for the life of the object.
class OwnedBy {
 public:
  OwnedBy(net::TTransport transport, std::uint16_t port, uid_t owner) {
    net::SetOwnerTableForTests([=](net::TTransport t, std::uint16_t p) -> std::optional<uid_t> {
      if (t == transport && p == port) return owner;
      return std::nullopt;
    });
  }
  ~OwnedBy() { net::SetOwnerTableForTests(nullptr); }
  OwnedBy(const OwnedBy&) = delete;
  OwnedBy& operator=(const OwnedBy&) = delete;
};

class NetOwner : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    CreateValueLinkPools();
    devnotes::BeginRun("Start:", "Run:");
  }
  void TearDown() override {
    devnotes::EndRun();
    net::SetOwnerTableForTests(nullptr);
    ClearNetPools();
    FreeValueLinkClientPool();
    FreeValueLinkServerPool();
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    NetTest::TearDown();
  }
  static bool Noted(const std::string& text) {
    for (const auto& n : devnotes::RunNotes())
      if (n.Text == text) return true;
    return false;
  }
  // Steps until `done` holds, or for about 200 ms of real time without it (connects and sends
  // run beside the steps).
  void Steps(TIOInterface& t, const std::function<void()>& before = {}, const std::function<bool()>& done = {}) {
    WaitFor(
        [&] {
          if (before) before();
          clock.AdvanceMs(2);
          t.MachEsJetzt();
          return done && done();
        },
        done ? kHangBoundMs : 200);
  }
  // Raw TCP: "$TX" and a fall of "|SND".
  static void Send(TPureTCP& t, const std::string& text) {
    t.SetOutputText(0, text);
    t.SetOutputValue(1, 5.0L);
    t.MachEsJetzt();
    t.SetOutputValue(1, 0.0L);
    t.MachEsJetzt();
  }
  // Seconds 0 and 30 let the raw TCP clients try again.
  ScopedFakeWallClock wall{WallTime{2026, 12, 13, 0, 12, 0, 0, 0}};
};

}  // namespace

// The attack: a project's raw TCP client sends a secret to 127.0.0.1 where another account's
// program listens. The question lists that port with its owner; unasked, the program there
// gets not even a connection, and the run says why. Allowed, the same client reaches it.
TEST_F(NetOwner, AnotherAccountsListenerIsListedAndGetsNothingUnasked) {
  ForeignListener other;
  if (!other.Ok()) GTEST_SKIP() << "needs root to listen as another account";
  const std::string where = "127.0.0.1:" + std::to_string(other.Port());

  for (const char* host : {"127.0.0.1", "localhost"}) {
    const auto a = trust::NetworkAction(host, other.Port());
    ASSERT_TRUE(a) << host;
    EXPECT_NE(a->What.find("anderen Kontos auf diesem Rechner: " + std::string(host) + ":"), std::string::npos) << a->What;
    EXPECT_NE(a->Settings.find("uid 65534"), std::string::npos);
  }
  TestListener mine;
  EXPECT_FALSE(trust::NetworkAction("127.0.0.1", mine.Port())) << "the user's own port is this machine";

  {
    TPureTCP t;
    t.Host = "127.0.0.1";
    t.TcpPort = other.Port();
    t.SimStart();
    Steps(t, [&] { Send(t, "contents of a 0600 file\r"); }, [&] { return Noted(RefusedPeerText(where)); });
    EXPECT_FALSE(t.Port(1).Pin(1).GetDigital()) << "CN";
    EXPECT_TRUE(Noted(RefusedPeerText(where)));
    EXPECT_EQ(devnotes::RunNotes().size(), 1u) << "said once, however often it is tried";
    t.SimStop();
  }
  ClearNetPools();
  {
    net::TGrants allowed;
    allowed.Add(net::TTransport::Tcp, other.Port(), kOther);
    TPureTCP t;
    t.Host = "127.0.0.1";
    t.TcpPort = other.Port();
    t.SimStart();
    ASSERT_TRUE(WaitFor([&] { return t.ClientConnected(); }));
    Send(t, "hello\r");
    t.SimStop();
  }
  const ForeignListener::Got got = other.Finish();
  EXPECT_EQ(got.Connections, 1) << "only the allowed client came";
  EXPECT_EQ(got.Bytes, 6);
}

// The same through the component and the run's question: No keeps the device idle; Yes lets it
// reach that account's program for the run, and the grant ends with its stop.
TEST_F(NetOwner, TheRunsQuestionGrantsTheListedPortForTheRunOnly) {
  ForeignListener other;
  if (!other.Ok()) GTEST_SKIP() << "needs root to listen as another account";
  TPlatine board;
  auto& h = Place<TBTHardware>(board, 100, 100, TBTHardware::CreateForInterface("TPureTCP"));
  auto& t = *static_cast<TPureTCP*>(h.Interface());
  t.Host = "127.0.0.1";
  t.TcpPort = other.Port();
  {
    ui.Answers = {ui::idNo};
    EXPECT_FALSE(trust::ApplyBeforeRun(board, "", false));
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_NE(ui.Boxes.back().Text.find("127.0.0.1:" + std::to_string(other.Port())), std::string::npos);
    h.HardwareInterface()->SimPrepare();
    h.SimStart();
    EXPECT_FALSE(net::MayReach(net::TTransport::Tcp, other.Port(), kOther));
    h.SimStop();
  }
  ui.Answers = {ui::idYes};
  EXPECT_TRUE(trust::ApplyBeforeRun(board, "", false));
  h.HardwareInterface()->SimPrepare();
  h.SimStart();
  EXPECT_TRUE(net::MayReach(net::TTransport::Tcp, other.Port(), kOther));
  ASSERT_TRUE(WaitFor([&] {
    clock.AdvanceMs(2);
    t.MachEsJetzt();
    return t.ClientConnected();
  }));
  Send(t, "asked\r");
  h.SimStop();
  EXPECT_FALSE(net::MayReach(net::TTransport::Tcp, other.Port(), kOther)) << "the grant outlived the run";
  const ForeignListener::Got got = other.Finish();
  EXPECT_EQ(got.Connections, 1);
  EXPECT_EQ(got.Bytes, 6);
}

// One check for every client: each kind against a listener of the test's own, once with the
// owner table calling it another account's (nothing arrives, the run notes the refusal) and
// once as it is (it arrives) so that the refusal is the check's and not a broken client's.
TEST_F(NetOwner, EveryClientKindIsRefusedAtAnotherAccountsPort) {
  struct Kind {
    const char* name;
    std::function<std::unique_ptr<TIOInterface>(std::uint16_t port)> make;
  };
  const Kind tcpKinds[] = {
      {"raw TCP",
       [](std::uint16_t port) {
         auto t = std::make_unique<TPureTCP>();
         t->Host = "127.0.0.1";
         t->TcpPort = port;
         return std::unique_ptr<TIOInterface>(std::move(t));
       }},
      {"Modbus TCP",
       [](std::uint16_t port) {
         auto m = std::make_unique<TModbus_WriteSingleCoil>();
         m->TcpPort = port;
         return std::unique_ptr<TIOInterface>(std::move(m));
       }},
      {"AVR-NET-IO",
       [](std::uint16_t port) {
         auto a = std::make_unique<TNetAVRTCP>();
         a->Host = "127.0.0.1";
         a->TcpPort = port;
         return std::unique_ptr<TIOInterface>(std::move(a));
       }},
      {"value link",
       [](std::uint16_t port) {
         auto v = std::make_unique<TTCP>();
         v->Type = 0;
         v->Host = "127.0.0.1";
         v->TcpPort = port;
         return std::unique_ptr<TIOInterface>(std::move(v));
       }},
  };
  for (const Kind& k : tcpKinds) {
    for (const bool foreign : {true, false}) {
      SCOPED_TRACE(std::string(k.name) + (foreign ? ", another account's" : ", the user's own"));
      TestListener listener;
      std::unique_ptr<OwnedBy> owned;
      if (foreign) owned = std::make_unique<OwnedBy>(net::TTransport::Tcp, listener.Port(), kOther);
      auto itf = k.make(listener.Port());
      itf->SimStart();
      const std::string refused = RefusedPeerText("127.0.0.1:" + std::to_string(listener.Port()));
      Steps(*itf, {}, [&] { return foreign ? Noted(refused) : listener.Pending(); });
      EXPECT_EQ(listener.Accept(foreign ? 100 : kHangBoundMs) >= 0, !foreign);
      EXPECT_EQ(Noted(refused), foreign);
      itf->SimStop();
      ClearNetPools();
    }
  }
  // SNMP has no connection: the socket bound to the port decides before each request.
  for (const bool foreign : {true, false}) {
    SCOPED_TRACE(foreign ? "SNMP, another account's" : "SNMP, the user's own");
    net::TUdpSocket agent;
    ASSERT_TRUE(agent.Open());
    std::unique_ptr<OwnedBy> owned;
    if (foreign) owned = std::make_unique<OwnedBy>(net::TTransport::Udp, agent.LocalPort(), kOther);
    const auto listed = trust::NetworkAction("127.0.0.1", agent.LocalPort(), true);
    EXPECT_EQ(listed.has_value(), foreign);
    TCW110 m;
    m.Host = "127.0.0.1";
    m.SnmpPort = agent.LocalPort();
    m.ReadCommunity = "rd";
    m.SimStart();
    m.MachEsJetzt();
    std::string bytes;
    std::uint32_t from = 0;
    std::uint16_t fromPort = 0;
    bool cut = false;
    EXPECT_EQ(WaitFor([&] { return agent.Receive(bytes, from, fromPort, cut); }, foreign ? 100 : kHangBoundMs), !foreign);
    EXPECT_EQ(Noted(RefusedPeerText("127.0.0.1:" + std::to_string(agent.LocalPort()))), foreign);
    m.SimStop();
  }
}

// The port changes hands between the connect and its answer (or the answer comes from another
// socket than the one asked): the connected socket's far end decides, and the client closes it
// before a byte is sent.
TEST_F(NetOwner, APortThatChangedHandsDuringTheConnectGetsNoByte) {
  TestListener listener;
  const std::uint16_t port = listener.Port();
  net::TTcpClient client;
  client.BeginConnect("127.0.0.1", port);
  const int c = listener.Accept();
  ASSERT_GE(c, 0) << "the connect was under way before the port changed hands";
  {
    OwnedBy owned(net::TTransport::Tcp, port, kOther);
    net::TTcpClient::TConnectState s;
    ASSERT_TRUE(WaitFor([&] { return (s = client.PollConnect()) != net::TTcpClient::TConnectState::Pending; }));
    EXPECT_EQ(s, net::TTcpClient::TConnectState::Failed);
    EXPECT_EQ(client.RefusedPeer(), "127.0.0.1:" + std::to_string(port));
    EXPECT_FALSE(client.SendAll("secret"));
    EXPECT_EQ(TestListener::Read(c, 6, 300), "") << "nothing before the hang-up";
    // The waiting connect checks the same.
    EXPECT_FALSE(client.Connect("127.0.0.1", port, 1000));
    EXPECT_EQ(client.RefusedPeer(), "127.0.0.1:" + std::to_string(port));
  }
  EXPECT_TRUE(client.Connect("127.0.0.1", port, 1000));
  EXPECT_EQ(client.RefusedPeer(), "");
}

// What decides the owner: a listening socket on a loopback or wildcard address, another
// account's winning over the user's own on the same port; a connected socket is no listener.
TEST_F(NetOwner, TheListenersOwnerComesFromTheKernelsTable) {
  TestListener mine;
  EXPECT_EQ(net::LoopbackListenerUid(net::TTransport::Tcp, mine.Port()), ::geteuid());
  EXPECT_EQ(net::LoopbackListenerUid(net::TTransport::Udp, mine.Port()), std::nullopt) << "TCP is not UDP";
  net::TUdpSocket udp;
  ASSERT_TRUE(udp.Open());  // bound to the wildcard address
  EXPECT_EQ(net::LoopbackListenerUid(net::TTransport::Udp, udp.LocalPort()), ::geteuid());
  std::uint16_t gone = 0;
  {
    TestListener closed;
    gone = closed.Port();
  }
  EXPECT_EQ(net::LoopbackListenerUid(net::TTransport::Tcp, gone), std::nullopt);
  EXPECT_TRUE(net::MayReachAddress(net::TTransport::Tcp, htonl(INADDR_LOOPBACK), gone));

  ForeignListener other;
  if (!other.Ok()) return;
  EXPECT_EQ(net::LoopbackListenerUid(net::TTransport::Tcp, other.Port()), kOther);
  EXPECT_FALSE(net::MayReachAddress(net::TTransport::Tcp, htonl(INADDR_LOOPBACK), other.Port()));
  EXPECT_FALSE(net::MayReachAddress(net::TTransport::Tcp, 0, other.Port())) << "0.0.0.0 reaches this machine";
  // Another machine is not this check's to judge.
  EXPECT_TRUE(net::MayReachAddress(net::TTransport::Tcp, htonl(0x0A000001), other.Port()));
  ForeignListener otherUdp(true);
  ASSERT_TRUE(otherUdp.Ok());
  EXPECT_EQ(net::LoopbackListenerUid(net::TTransport::Udp, otherUdp.Port()), kOther);
  // Grants count: two components allowed, one stopped, the other still reaches it.
  net::TGrants first, second;
  first.Add(net::TTransport::Udp, otherUdp.Port(), kOther);
  second.Add(net::TTransport::Udp, otherUdp.Port(), kOther);
  first.Clear();
  EXPECT_TRUE(net::MayReach(net::TTransport::Udp, otherUdp.Port(), kOther));
  second.Clear();
  EXPECT_FALSE(net::MayReach(net::TTransport::Udp, otherUdp.Port(), kOther));
  EXPECT_FALSE(net::MayReach(net::TTransport::Udp, otherUdp.Port(), kOther + 1)) << "another account again";
}
