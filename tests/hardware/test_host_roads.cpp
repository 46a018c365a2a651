// A host as users give it: the machine's own name (which the hosts file maps to a loopback
// address) and the machine's own network address. Both are this machine, judged by the address
// they reach: the user's own program there is reached without a question, another account's is
// asked for as that account's program and reached after Yes, and never unasked through an
// address that only looks like another machine's.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "HwFixture.h"
#include "NetFixture.h"
#include "core/Schaltung.h"
#include "core/Trust.h"
#include "hardware/BT_Hardware.h"
#include "hardware/net/NetPools.h"
#include "hardware/net/PureTcp.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ForeignListener.h"
#include "platform/LoopbackPeer.h"

namespace {

std::string OwnName() {
  char name[256] = {};
  return ::gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

// The address the name resolves to as a client's connect takes it.
std::optional<std::uint32_t> Resolved(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (name.empty() || ::getaddrinfo(name.c_str(), nullptr, &hints, &res) != 0 || !res) return std::nullopt;
  const std::uint32_t a = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(res);
  return a;
}

// The machine's first IPv4 address that is not a loopback one.
std::optional<std::uint32_t> OwnNetworkAddress() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return std::nullopt;
  std::optional<std::uint32_t> out;
  for (const ifaddrs* i = list; i && !out; i = i->ifa_next)
    if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET) {
      const std::uint32_t a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
      if ((ntohl(a) >> 24) != 127) out = a;
    }
  ::freeifaddrs(list);
  return out;
}

// The machine's first IPv6 address that is neither loopback nor link-local (global or unique-local).
std::optional<in6_addr> OwnIpv6Address() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return std::nullopt;
  std::optional<in6_addr> out;
  for (const ifaddrs* i = list; i && !out; i = i->ifa_next)
    if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET6) {
      const in6_addr a = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr;
      if (!IN6_IS_ADDR_LOOPBACK(&a) && !IN6_IS_ADDR_LINKLOCAL(&a) && !IN6_IS_ADDR_V4MAPPED(&a)) out = a;
    }
  ::freeifaddrs(list);
  return out;
}

std::string Text6(const in6_addr& a) {
  char buf[INET6_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET6, &a, buf, sizeof buf);
  return buf;
}

// An address as a client's connect takes it, port included (numeric only: no name server).
struct Sockaddr {
  sockaddr_storage a{};
  socklen_t length = 0;
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&a); }
};
Sockaddr Numeric(const std::string& text, std::uint16_t port) {
  Sockaddr out;
  addrinfo hints{};
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (::getaddrinfo(text.c_str(), std::to_string(port).c_str(), &hints, &res) == 0 && res) {
    std::memcpy(&out.a, res->ai_addr, res->ai_addrlen);
    out.length = res->ai_addrlen;
    ::freeaddrinfo(res);
  }
  return out;
}

std::string Dotted(std::uint32_t a) {
  char buf[INET_ADDRSTRLEN] = {};
  in_addr in{};
  in.s_addr = a;
  ::inet_ntop(AF_INET, &in, buf, sizeof buf);
  return buf;
}

// A listener of the test's own account on the address (the one the name reaches).
class OwnListener {
 public:
  explicit OwnListener(std::uint32_t address) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
  }
  ~OwnListener() {
    if (conn_ >= 0) ::close(conn_);
    if (fd_ >= 0) ::close(fd_);
  }
  OwnListener(const OwnListener&) = delete;
  OwnListener& operator=(const OwnListener&) = delete;
  std::uint16_t Port() const { return port_; }
  // What the first connection sends, up to n bytes, waiting at most ms for them.
  std::string Received(std::size_t n, int ms) {
    pollfd p{fd_, POLLIN, 0};
    if (conn_ < 0 && ::poll(&p, 1, ms) == 1) conn_ = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn_ < 0) return {};
    return TestListener::Read(conn_, n, ms);
  }

 private:
  int fd_ = -1, conn_ = -1;
  std::uint16_t port_ = 0;
};

class HostRoads : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    devnotes::BeginRun("Start:", "Run:");
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
  }
  void TearDown() override {
    devnotes::EndRun();
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    NetTest::TearDown();
  }
  // A raw TCP device of a project at host:port, as the run starts it (question and all).
  TPureTCP& Device(TPlatine& board, const std::string& host, std::uint16_t port) {
    auto& h = Place<TBTHardware>(board, 100, 100, TBTHardware::CreateForInterface("TPureTCP"));
    auto& t = *static_cast<TPureTCP*>(h.Interface());
    t.Host = host;
    t.TcpPort = port;
    hw_ = &h;
    return t;
  }
  void Start(TPlatine& board) {
    trust::ApplyBeforeRun(board, "", false);
    hw_->HardwareInterface()->SimPrepare();
    hw_->SimStart();
  }
  bool Connects(TPureTCP& t) {
    return WaitFor([&] {
      clock.AdvanceMs(2);
      t.MachEsJetzt();
      return t.ClientConnected();
    });
  }
  static void Send(TPureTCP& t, const std::string& text) {
    t.SetOutputText(0, text);
    t.SetOutputValue(1, 5.0L);
    t.MachEsJetzt();
    t.SetOutputValue(1, 0.0L);
    t.MachEsJetzt();
  }
  TBTHardware* hw_ = nullptr;
};

}  // namespace

// The machine's own name: no question, and the user's own program there gets what is sent.
// Another account's program at the same name is asked for as that account's, and Yes reaches it.
TEST_F(HostRoads, TheMachinesOwnNameIsThisMachine) {
  const std::string name = OwnName();
  const auto address = Resolved(name);
  if (!address) GTEST_SKIP() << "this machine cannot resolve its own name \"" << name << "\"";
  if (!net::IsThisMachineAddress(*address))
    GTEST_SKIP() << "the machine's own name \"" << name << "\" resolves to " << Dotted(*address) << ", not to this machine";

  // Judged by the address, not by how the name looks; a name only a name server knows is
  // another machine, whatever it resembles.
  const struct {
    std::string host;
    bool here;
  } hosts[] = {{name, true}, {"localhost", true}, {Dotted(*address), true},
               {"127.0.0.1.kel-attacker.example", false}, {name + ".kel-attacker.example", false}};
  for (const auto& h : hosts) EXPECT_EQ(trust::IsThisMachine(h.host), h.here) << h.host;

  {
    OwnListener mine(*address);
    ASSERT_NE(mine.Port(), 0);
    TPlatine board;
    TPureTCP& t = Device(board, name, mine.Port());
    Start(board);
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
    ASSERT_TRUE(Connects(t));
    Send(t, "hello\r");
    EXPECT_EQ(mine.Received(6, 5000), "hello\r");
    hw_->SimStop();
  }
  ClearNetPools();

  ForeignListener other(false, *address);
  if (!other.Ok()) return;  // another account needs root
  {
    TPlatine board;
    TPureTCP& t = Device(board, name, other.Port());
    ui.Answers = {ui::idYes};
    Start(board);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("anderen Kontos auf diesem Rechner: " + name + ":" + std::to_string(other.Port())),
              std::string::npos)
        << ui.Boxes[0].Text;
    ASSERT_TRUE(Connects(t));
    Send(t, "asked\r");
    hw_->SimStop();
  }
  const ForeignListener::Got got = other.Finish();
  EXPECT_EQ(got.Connections, 1);
  EXPECT_EQ(got.Bytes, 6);
}

// Another account's program listening on every address is reached through the machine's own
// network address as well: that address is this machine, so the question names the account's
// program, and unasked it gets not even a connection.
TEST_F(HostRoads, TheMachinesOwnAddressIsThisMachineForTheOwnerCheck) {
  const auto own = OwnNetworkAddress();
  if (!own) GTEST_SKIP() << "this machine has no network address besides its loopback";
  ForeignListener other(false, htonl(INADDR_ANY));
  if (!other.Ok()) GTEST_SKIP() << "needs root to listen as another account";
  const std::string host = Dotted(*own);

  const auto act = trust::NetworkAction(host, other.Port());
  ASSERT_TRUE(act);
  EXPECT_NE(act->Settings.find("uid 65534"), std::string::npos) << act->Settings;
  EXPECT_FALSE(net::MayReachAddress(net::TTransport::Tcp, *own, other.Port()));
  {
    TPureTCP t;
    t.Host = host;
    t.TcpPort = other.Port();
    t.SimStart();
    // Refused before the connect: the run's notes say so, and nothing connected meanwhile.
    EXPECT_TRUE(WaitFor([&] {
      clock.AdvanceMs(2);
      Send(t, "contents of a 0600 file\r");
      return !devnotes::RunNotes().empty();
    }));
    EXPECT_FALSE(t.ClientConnected());
    const auto notes = devnotes::RunNotes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[0].Text, RefusedPeerText(host + ":" + std::to_string(other.Port())));
    t.SimStop();
  }
  ClearNetPools();
  {
    // Allowed for the run: the same client reaches it.
    net::TGrants allowed;
    allowed.Add(net::TTransport::Tcp, other.Port(), ForeignListener::kNobody);
    TPureTCP t;
    t.Host = host;
    t.TcpPort = other.Port();
    t.SimStart();
    ASSERT_TRUE(WaitFor([&] {
      clock.AdvanceMs(2);
      t.MachEsJetzt();
      return t.ClientConnected();
    }));
    Send(t, "hello\r");
    t.SimStop();
  }
  const ForeignListener::Got got = other.Finish();
  EXPECT_EQ(got.Connections, 1) << "only the allowed client came";
  EXPECT_EQ(got.Bytes, 6);
}

// This machine in every form a client may reach it: its loopback and unspecified addresses and
// its interfaces' addresses of both families, each IPv4 one also in its v4-mapped form. Each
// form is judged alike as an address (what the connect reaches), as a host a project names
// (the question), and by the check before a connect to another account's port. The machine's
// interfaces are the test's own, so every row holds on any machine.
TEST_F(HostRoads, EveryFormOfTheMachinesOwnAddressesIsThisMachine) {
  net::SetOwnAddressesForTests(std::vector<std::string>{"198.51.100.7", "2001:db8::7", "fd12:3456::7", "fe80::7"});
  constexpr std::uint16_t kPort = 4711;
  net::SetOwnerTableForTests([](net::TTransport, std::uint16_t p) -> std::optional<uid_t> {
    if (p == kPort) return ForeignListener::kNobody;
    return std::nullopt;
  });
  const struct {
    const char* host;
    bool here;
  } rows[] = {
      {"198.51.100.7", true},          {"::ffff:198.51.100.7", true}, {"2001:db8::7", true},
      {"fd12:3456::7", true},          {"fe80::7", true},             {"fe80::7%lo", true},
      {"::1", true},                   {"::", true},                  {"::ffff:127.0.0.1", true},
      {"127.0.1.1", true},             {"0.0.0.0", true},
      {"198.51.100.8", false},         {"::ffff:198.51.100.8", false}, {"2001:db8::8", false},
      {"fe80::8", false},              {"::198.51.100.7", false},      {"64:ff9b::198.51.100.7", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.host);
    const Sockaddr a = Numeric(r.host, kPort);
    ASSERT_NE(a.length, 0u);
    EXPECT_EQ(net::IsThisMachine(a.get(), a.length), r.here);
    EXPECT_EQ(trust::IsThisMachine(r.host), r.here);
    if (std::strchr(r.host, ':') && !std::strchr(r.host, '%')) {
      EXPECT_EQ(trust::IsThisMachine("[" + std::string(r.host) + "]"), r.here);
    }
    // Another account's port there is refused before the connect; another machine's is not
    // this check's to judge.
    EXPECT_EQ(net::MayReachAddress(net::TTransport::Tcp, a.get(), a.length), !r.here);
    const auto act = trust::NetworkAction(r.host, kPort);
    ASSERT_TRUE(act);
    EXPECT_EQ(act->Settings.find("uid 65534") != std::string::npos, r.here) << act->Settings;
  }
  // A sockaddr too short for its family is no address of this machine, and is not reached.
  const Sockaddr six = Numeric("2001:db8::7", kPort);
  EXPECT_FALSE(net::IsThisMachine(six.get(), sizeof(sockaddr_in)));
  EXPECT_FALSE(net::MayReachAddress(net::TTransport::Tcp, six.get(), sizeof(sockaddr_in)));
  net::SetOwnerTableForTests(nullptr);
  net::SetOwnAddressesForTests(std::nullopt);
}

// Another account's program on the machine's own IPv6 address, or on the IPv6 wildcard, is
// found through that address from the kernel's tables: the question lists it as that
// account's, and nothing reaches it unasked.
TEST_F(HostRoads, AnotherAccountsListenerIsFoundThroughTheMachinesOwnIpv6Address) {
  const auto own = OwnIpv6Address();
  if (!own) GTEST_SKIP() << "this machine has no IPv6 address besides loopback and link-local ones";
  const std::string host = Text6(*own);
  for (const bool udp : {false, true})
    for (const bool wildcard : {true, false}) {
      SCOPED_TRACE(std::string(udp ? "UDP" : "TCP") + (wildcard ? " on ::" : " on " + host));
      ForeignListener other(udp, wildcard ? in6addr_any : *own);
      if (!other.Ok()) GTEST_SKIP() << "needs root to listen as another account";
      const auto transport = udp ? net::TTransport::Udp : net::TTransport::Tcp;
      for (const std::string& shown : {host, "[" + host + "]"}) {
        const auto act = trust::NetworkAction(shown, other.Port(), udp);
        ASSERT_TRUE(act) << shown;
        EXPECT_NE(act->Settings.find("other account\n" + shown + ":" + std::to_string(other.Port()) + "\nuid 65534"),
                  std::string::npos)
            << act->Settings;
      }
      const Sockaddr a = Numeric(host, other.Port());
      EXPECT_EQ(net::ListenerUid(transport, a.get(), a.length), ForeignListener::kNobody);
      EXPECT_FALSE(net::MayReachAddress(transport, a.get(), a.length));
      {
        net::TGrants allowed;
        allowed.Add(transport, other.Port(), ForeignListener::kNobody);
        EXPECT_TRUE(net::MayReachAddress(transport, a.get(), a.length)) << "allowed for the run";
      }
    }
}

// A name counts as this machine by the IPv4 address its hosts file gives it, read from the file
// alone: a name with an IPv6 line only, or none, is another machine and asks no name server
// (one that never answers would hold the question up).
TEST(HostsFile, ANameIsThisMachineOnlyByAnIpv4LineOfTheHostsFile) {
  const std::string hosts = files::TempDir() + "hosts_rows";
  ASSERT_TRUE(files::WriteAllAtomic(hosts, "# comment\n::1 ip6-only ip6-localhost\n127.0.1.1\tkel-box kel-alias\n"
                                           "192.0.2.77 far-away\nnot-an-address broken\n"));
  net::SetHostsFileForTests(hosts);
  const struct {
    const char* name;
    bool here;
  } rows[] = {{"kel-box", true},  {"KEL-ALIAS", true}, {"ip6-only", false},
              {"far-away", false}, {"broken", false},   {"not-listed.example", false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(trust::IsThisMachine(r.name), r.here);
  }
  EXPECT_EQ(net::HostsFileAddress("kel-box"), std::optional<std::uint32_t>(htonl(0x7F000101)));
  EXPECT_EQ(net::HostsFileAddress("ip6-only"), std::nullopt);
  net::SetHostsFileForTests("");
}

// A datagram to a multicast group loops back to this machine's own sockets as well: the
// all-hosts group reaches every socket bound to the wildcard at that port, whoever holds it.
// Another account's program there is refused as at a loopback address, and gets no byte.
TEST_F(HostRoads, ADatagramToAGroupReachesThisMachinesListenersToo) {
  ForeignListener other(true, htonl(INADDR_ANY));
  if (!other.Ok()) GTEST_SKIP() << "needs root to listen as another account";
  const struct {
    const char* host;
    bool here;
  } rows[] = {{"224.0.0.1", true}, {"239.255.255.250", true}, {"ff02::1", true}, {"ff02::1%lo", true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.host);
    const Sockaddr a = Numeric(r.host, other.Port());
    ASSERT_NE(a.length, 0u);
    EXPECT_EQ(net::IsThisMachine(a.get(), a.length), r.here);
    EXPECT_EQ(trust::IsThisMachine(r.host), r.here);
    // The listener is an IPv4 socket: an IPv6 group's datagram does not reach it.
    EXPECT_EQ(net::MayReachAddress(net::TTransport::Udp, a.get(), a.length), a.a.ss_family != AF_INET);
  }
  in_addr group{};
  ASSERT_EQ(::inet_pton(AF_INET, "224.0.0.1", &group), 1);
  net::TUdpSocket udp;
  ASSERT_TRUE(udp.Open());
  EXPECT_FALSE(udp.SendTo(group.s_addr, other.Port(), "contents of a 0600 file"));
  EXPECT_EQ(other.Finish().Bytes, 0);
}
