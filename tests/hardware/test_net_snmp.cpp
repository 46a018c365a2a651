// The SNMP client and the Teracom modules against a real snmpd on 127.0.0.1 (started by the
// test on a free UDP port with a pass script for the modules' identifiers, and always stopped),
// and the BER codec against itself, snmpd and its limits.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "NetFixture.h"
#include "hardware/net/Snmp.h"
#include "hardware/net/SnmpBer.h"
#include "platform/Files.h"

extern char** environ;

namespace {

constexpr const char* kReadCommunity = "rd-k3l";
constexpr const char* kWriteCommunity = "wr-k3l";
const std::string kBase = "1.3.6.1.4.1.17095.";

// snmpd in the foreground on 127.0.0.1:<free port>; its values live in files of a private
// folder, one per identifier, written by the pass script on Set.
class Snmpd {
 public:
  Snmpd() {
    static int n = 0;
    dir_ = files::TempDir() + "snmpd" + std::to_string(::getpid()) + "_" + std::to_string(++n) + "/";
    files::MakeDirs(dir_);
    // pass_persist: one shell for the agent's life, builtins only, so a Get of seven
    // identifiers costs no process starts.
    files::WriteAllAtomic(dir_ + "pass.sh",
                          "#!/bin/sh\n"
                          "D='" + dir_ + "'\n"
                          "while read -r cmd; do\n"
                          "  case \"$cmd\" in\n"
                          "    PING) echo PONG ;;\n"
                          "    get) read -r oid; if [ -f \"$D/v$oid\" ]; then { read -r t; read -r v; } < \"$D/v$oid\";\n"
                          "         printf '%s\\n%s\\n%s\\n' \"$oid\" \"$t\" \"$v\"; else echo NONE; fi ;;\n"
                          "    getnext) read -r oid; echo NONE ;;\n"
                          "    set) read -r oid; read -r t v; printf '%s\\n%s\\n' \"$t\" \"$v\" > \"$D/v$oid\"; echo DONE ;;\n"
                          "    *) exit 0 ;;\n"
                          "  esac\n"
                          "done\n");
    port_ = FreeUdpPort();
    files::WriteAllAtomic(dir_ + "snmpd.conf", "agentaddress udp:127.0.0.1:" + std::to_string(port_) +
                                                   "\nrocommunity " + kReadCommunity + " 127.0.0.1\nrwcommunity " +
                                                   kWriteCommunity + " 127.0.0.1\npass_persist .1.3.6.1.4.1.17095 /bin/sh " +
                                                   dir_ + "pass.sh\n");
    Set("3.1.1.0", "integer", "0");
    Set("3.1.2.0", "integer", "0");
    Set("3.1.3.0", "integer", "0");
    Set("3.1.4.0", "integer", "0");
    Set("3.3.1.0", "integer", "1");
    Set("3.3.2.0", "integer", "0");
    Set("3.2.1.0", "string", "3.3");
    Set("3.2.3.0", "string", "0.0");
    Set("3.4.0", "string", "23.5");
    Start();
  }
  ~Snmpd() { Stop(); }
  std::uint16_t Port() const { return port_; }
  void Set(const std::string& oid, const std::string& type, const std::string& value) {
    files::WriteAllAtomic(dir_ + "v." + kBase + oid, type + "\n" + value + "\n");
  }
  void Start() {
    const std::string conf = dir_ + "snmpd.conf", pid = dir_ + "snmpd.pid", log = dir_ + "snmpd.log";
    std::vector<std::string> args{"snmpd", "-f", "-Lf", log, "-C", "-c", conf, "-p", pid, "-M", dir_, "-m", ""};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"SNMP_PERSISTENT_DIR=" + dir_, "PATH=/usr/sbin:/usr/bin:/sbin:/bin"};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    ASSERT_EQ(::posix_spawnp(&pid_, "snmpd", nullptr, nullptr, argv.data(), envp.data()), 0);
    // Ready once it answers a Get of ours (a few hundred milliseconds at most, 10 s bounded).
    net::TUdpSocket s;
    ASSERT_TRUE(s.Open());
    snmp::TMessage m;
    m.Community = kReadCommunity;
    m.RequestId = 7;
    m.Bindings.push_back({kBase + "3.4.0", snmp::kNull, ""});
    std::string bytes;
    ASSERT_TRUE(snmp::Encode(m, bytes));
    std::uint32_t lo = 0;
    net::ResolveHost("127.0.0.1", lo);
    const bool up = WaitFor(
        [&] {
          s.SendTo(lo, port_, bytes);
          std::string r;
          std::uint32_t a = 0;
          std::uint16_t p = 0;
          bool t = false;
          return WaitFor([&] { return s.Receive(r, a, p, t); }, 50);
        });
    ASSERT_TRUE(up) << "snmpd did not start";
  }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int st = 0;
    ::waitpid(pid_, &st, 0);
    pid_ = -1;
  }
  // snmpget's view of an identifier: its value alone.
  std::string Get(const std::string& oid) {
    const std::string cmd = "SNMP_PERSISTENT_DIR='" + dir_ + "' MIBS= MIBDIRS='" + dir_ + "' snmpget -v1 -m '' -Oqv -c " +
                            kReadCommunity + " 127.0.0.1:" + std::to_string(port_) + " ." + kBase + oid + " 2>/dev/null";
    std::string out;
    if (FILE* f = ::popen(cmd.c_str(), "r")) {
      char buf[256];
      while (std::fgets(buf, sizeof buf, f)) out += buf;
      ::pclose(f);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

 private:
  static std::uint16_t FreeUdpPort() {
    net::TUdpSocket s;
    s.Open();
    return s.LocalPort();
  }
  std::string dir_;
  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
};

class SnmpTest : public NetTest {
 protected:
  void Start(TTeracom& m, std::uint16_t port) {
    m.Host = "127.0.0.1";
    m.SnmpPort = port;
    m.ReadCommunity = kReadCommunity;
    m.WriteCommunity = kWriteCommunity;
    m.SimStart();
  }
  // Steps until the module is no longer awaiting a reply (the reply arrives in real time).
  bool Settle(TTeracom& m) {
    return WaitFor([&] {
      m.MachEsJetzt();
      return !m.AwaitingReply;
    });
  }
  static bool Busy(TTeracom& m) { return m.ControlPort().Pin(m.ControlPort().PinCount() - 1).GetDigital(); }
};

}  // namespace

TEST_F(SnmpTest, TCW120BReadsSetsAndPulsesThroughSnmpd) {
  Snmpd agent;
  TCW100 m;
  Start(m, agent.Port());
  m.MachEsJetzt();  // the first request goes out at once
  EXPECT_TRUE(m.AwaitingReply);
  EXPECT_TRUE(Busy(m));
  ASSERT_TRUE(Settle(m));
  EXPECT_FALSE(Busy(m));
  TIOPort& rd = m.ReadPort();
  EXPECT_EQ(rd.Pin(6).Text, "23.5");
  EXPECT_EQ(static_cast<double>(rd.Pin(6).GetValue()), 23.5);
  EXPECT_TRUE(rd.Pin(2).GetDigital());   // DI1
  EXPECT_FALSE(rd.Pin(3).GetDigital());  // DI2
  EXPECT_NEAR(static_cast<double>(rd.Pin(4).GetValue()), 3.3, 1e-12);

  // "|SET" falls with RL1 high and RL2 low (component inputs: RL1, RL2, |SET, |PR1, |PR2).
  m.SetOutputValue(0, 5.0L);
  m.SetOutputValue(1, 0.0L);
  m.SetOutputValue(2, 5.0L);
  m.MachEsJetzt();
  m.SetOutputValue(2, 0.0L);
  m.MachEsJetzt();
  ASSERT_TRUE(m.AwaitingReply);
  ASSERT_TRUE(Settle(m));
  EXPECT_EQ(agent.Get("3.1.1.0"), "1");
  EXPECT_EQ(agent.Get("3.1.2.0"), "0");
  // The states are read back at once.
  m.MachEsJetzt();
  EXPECT_TRUE(m.AwaitingReply);
  ASSERT_TRUE(Settle(m));
  EXPECT_TRUE(rd.Pin(0).GetDigital());

  // "|PR2": a Set of the pulse identifier alone, then a Get.
  const int before = m.SentRequests;
  m.SetOutputValue(4, 5.0L);
  m.MachEsJetzt();
  m.SetOutputValue(4, 0.0L);
  m.MachEsJetzt();
  ASSERT_TRUE(Settle(m));
  EXPECT_EQ(agent.Get("3.1.4.0"), "1");
  EXPECT_EQ(agent.Get("3.1.3.0"), "0");  // relay 1 was not pulsed
  m.MachEsJetzt();
  ASSERT_TRUE(Settle(m));
  EXPECT_EQ(m.SentRequests, before + 2);

  // snmpd stopped: after 10 s on the fake clock every read pin says "no reply", BSY stays high,
  // and the next request goes out at once.
  agent.Stop();
  clock.AdvanceMs(1000);
  m.MachEsJetzt();
  ASSERT_TRUE(m.AwaitingReply);
  clock.AdvanceMs(9999);
  m.MachEsJetzt();
  EXPECT_TRUE(m.AwaitingReply);
  clock.AdvanceMs(1);
  m.MachEsJetzt();
  EXPECT_FALSE(m.AwaitingReply);
  EXPECT_EQ(rd.Pin(6).Text, "no reply");
  EXPECT_EQ(rd.Pin(6).GetValue(), 0);
  EXPECT_TRUE(Busy(m));
  const int sent = m.SentRequests;
  m.MachEsJetzt();
  EXPECT_EQ(m.SentRequests, sent + 1);
  m.SimStop();
}

TEST_F(SnmpTest, EmptyWriteCommunitySendsNoSet) {
  Snmpd agent;
  TCW110 m;
  Start(m, agent.Port());
  m.WriteCommunity.clear();
  m.UpdateInfo();
  EXPECT_NE(std::find(m.InfoLines.begin(), m.InfoLines.end(), "Keine Write Community: es wird nichts gesetzt"),
            m.InfoLines.end());
  m.MachEsJetzt();
  ASSERT_TRUE(Settle(m));
  m.SetOutputValue(0, 5.0L);
  m.SetOutputValue(1, 5.0L);
  m.MachEsJetzt();
  m.SetOutputValue(1, 0.0L);
  m.MachEsJetzt();
  ASSERT_TRUE(Settle(m));
  EXPECT_EQ(agent.Get("3.1.1.0"), "0");
  m.SimStop();
}

TEST_F(SnmpTest, WrongIdAndOtherSourceAreIgnored) {
  // A fake agent of our own: the test answers by hand.
  net::TUdpSocket agent, stranger;
  ASSERT_TRUE(agent.Open());
  ASSERT_TRUE(stranger.Open());
  TCW110 m;
  Start(m, agent.LocalPort());
  m.MachEsJetzt();
  std::string bytes;
  std::uint32_t from = 0;
  std::uint16_t fromPort = 0;
  bool cut = false;
  ASSERT_TRUE(WaitFor([&] { return agent.Receive(bytes, from, fromPort, cut); }));
  snmp::TMessage req;
  ASSERT_TRUE(snmp::Decode(bytes, req));
  EXPECT_EQ(req.PduType, snmp::kGetRequest);
  EXPECT_EQ(req.Community, kReadCommunity);
  ASSERT_EQ(req.Bindings.size(), 4u);
  snmp::TMessage reply = req;
  reply.PduType = snmp::kGetResponse;
  reply.Bindings[3] = {kBase + "3.4.0", snmp::kOctetString, "19.0"};
  std::string good, wrongId, junk = "\x30\x05garbage";
  ASSERT_TRUE(snmp::Encode(reply, good));
  reply.RequestId ^= 1;
  ASSERT_TRUE(snmp::Encode(reply, wrongId));
  std::uint32_t lo = 0;
  net::ResolveHost("127.0.0.1", lo);
  agent.SendTo(lo, m.Socket.LocalPort(), wrongId);
  stranger.SendTo(lo, m.Socket.LocalPort(), good);
  agent.SendTo(lo, m.Socket.LocalPort(), junk);
  WaitFor([] { return false; }, 30);
  m.MachEsJetzt();
  EXPECT_TRUE(m.AwaitingReply);
  EXPECT_EQ(m.ReadPort().Pin(3).Text, "");
  agent.SendTo(lo, m.Socket.LocalPort(), good);
  ASSERT_TRUE(Settle(m));
  EXPECT_EQ(m.ReadPort().Pin(3).Text, "19.0");
  m.SimStop();
}

TEST_F(NetTest, TeracomWithoutHostStaysIdle) {
  TCW100 m;
  EXPECT_TRUE(m.Host.empty());
  EXPECT_TRUE(m.ReadCommunity.empty());
  EXPECT_TRUE(m.WriteCommunity.empty());
  m.SimStart();
  m.MachEsJetzt();
  EXPECT_FALSE(m.AwaitingReply);
  m.SimStop();
}

TEST_F(NetTest, TeracomRecordsRoundTrip) {
  TCW100 a;
  a.Host = "192.168.1.2";
  a.RequestDelay = 5;
  a.ReadCommunity = "r";
  a.WriteCommunity = "w";
  const ByteBuffer ra = RecordOf(a);
  ExpectGoldenRecord(ra, "TCW100.rec");
  TCW100 ba;
  TReader r1(ra);
  ba.readFromStream(r1);
  EXPECT_EQ(ba.WriteCommunity, "w");
  EXPECT_EQ(RecordOf(ba), ra);
  TCW110 b;
  const ByteBuffer rb = RecordOf(b);
  ExpectGoldenRecord(rb, "TCW110.rec");
  TCW110 bb;
  TReader r2(rb);
  bb.readFromStream(r2);
  EXPECT_EQ(RecordOf(bb), rb);
  // A TCW110 record is no TCW120B record: refused.
  TCW100 wrong;
  TReader r3(rb);
  EXPECT_THROW(wrong.readFromStream(r3), StreamError);
}

TEST(SnmpBer, RequestsDecodeWithOurDecoder) {
  snmp::TMessage m;
  m.Community = "c";
  m.PduType = snmp::kSetRequest;
  m.RequestId = 0xFFFF;
  m.Bindings = {{kBase + "3.1.1.0", snmp::kInteger, "1"}, {kBase + "3.1.2.0", snmp::kInteger, "0"},
                {"1.3.6.1.4.1.4294967295.0", snmp::kInteger, "-2147483648"}, {"2.999.1", snmp::kNull, ""}};
  std::string bytes;
  ASSERT_TRUE(snmp::Encode(m, bytes));
  snmp::TMessage back;
  ASSERT_TRUE(snmp::Decode(bytes, back));
  EXPECT_EQ(back.RequestId, 0xFFFF);
  ASSERT_EQ(back.Bindings.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(back.Bindings[i].Oid, m.Bindings[i].Oid);
    EXPECT_EQ(back.Bindings[i].Value, m.Bindings[i].Value);
  }
  // Every shorter prefix is truncated, one byte more is overlong: no message.
  for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(snmp::Decode(bytes.substr(0, n), back)) << n;
  EXPECT_FALSE(snmp::Decode(bytes + '\0', back));
  EXPECT_FALSE(snmp::Decode(std::string(snmp::kMaxDatagram + 1, '\x30'), back));
}

TEST(SnmpBer, LengthsAndIntegersAtTheirLimits) {
  struct {
    std::size_t n;
    const char* bytes;
    std::size_t size;
  } lengths[] = {{0, "\x00", 1}, {127, "\x7F", 1}, {128, "\x81\x80", 2}, {255, "\x81\xFF", 2}, {256, "\x82\x01\x00", 3},
                 {65535, "\x82\xFF\xFF", 3}};
  for (auto& c : lengths) EXPECT_EQ(snmp::EncodeLength(c.n), std::string(c.bytes, c.size)) << c.n;
  struct {
    std::int64_t v;
    const char* bytes;
    std::size_t size;
  } ints[] = {{0, "\x02\x01\x00", 3},        {127, "\x02\x01\x7F", 3},          {128, "\x02\x02\x00\x80", 4},
              {-1, "\x02\x01\xFF", 3},       {-128, "\x02\x01\x80", 3},         {-129, "\x02\x02\xFF\x7F", 4},
              {2147483647, "\x02\x04\x7F\xFF\xFF\xFF", 6}, {-2147483648LL, "\x02\x04\x80\x00\x00\x00", 6}};
  for (auto& c : ints) EXPECT_EQ(snmp::EncodeInteger(c.v), std::string(c.bytes, c.size)) << c.v;
  // An INTEGER of five bytes, a length of three bytes and a value past INT32 are refused.
  snmp::TMessage m;
  std::string ok;
  ASSERT_TRUE(snmp::Encode(m, ok));
  snmp::TMessage back;
  std::string five = ok;
  five.replace(five.find("\x02\x01\x00", 0, 3), 3, std::string("\x02\x05\x00\x00\x00\x00\x00", 7));
  five[1] = static_cast<char>(five.size() - 2);
  EXPECT_FALSE(snmp::Decode(five, back));
  std::string longLen = "\x30\x83\x00\x00\x03" + ok.substr(2);
  EXPECT_FALSE(snmp::Decode(longLen, back));
  m.Bindings = {{"1.3.6", snmp::kInteger, "2147483648"}};
  EXPECT_FALSE(snmp::Encode(m, ok));
  m.Bindings = {{"1.3..6", snmp::kNull, ""}};
  EXPECT_FALSE(snmp::Encode(m, ok));
}

TEST(SnmpBer, SnmpdAnswersOurRequests) {
  Snmpd agent;  // its start already asks with our encoder and waits for the answer
  net::TUdpSocket s;
  ASSERT_TRUE(s.Open());
  snmp::TMessage m;
  m.Community = kReadCommunity;
  m.RequestId = -5;
  m.Bindings = {{kBase + "3.4.0", snmp::kNull, ""}, {kBase + "3.3.1.0", snmp::kNull, ""}};
  std::string bytes;
  ASSERT_TRUE(snmp::Encode(m, bytes));
  std::uint32_t lo = 0;
  net::ResolveHost("127.0.0.1", lo);
  ASSERT_TRUE(s.SendTo(lo, agent.Port(), bytes));
  std::string r;
  std::uint32_t a = 0;
  std::uint16_t p = 0;
  bool cut = false;
  ASSERT_TRUE(WaitFor([&] { return s.Receive(r, a, p, cut); }));
  snmp::TMessage reply;
  ASSERT_TRUE(snmp::Decode(r, reply));
  EXPECT_EQ(reply.PduType, snmp::kGetResponse);
  EXPECT_EQ(reply.RequestId, -5);
  EXPECT_EQ(reply.ErrorStatus, 0);
  ASSERT_EQ(reply.Bindings.size(), 2u);
  EXPECT_EQ(reply.Bindings[0].Value, "23.5");
  EXPECT_EQ(reply.Bindings[1].Type, snmp::kInteger);
  EXPECT_EQ(reply.Bindings[1].Value, "1");
}
