// The TCP value link: the packet codec, the pools and the interface against each other and
// against test sockets on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "NetFixture.h"
#include "core/Stream.h"
#include "hardware/net/TcpValueLink.h"
#include "platform/DeviceNotes.h"

namespace {

std::string Hex(const std::string& b) {
  std::string s;
  char buf[4];
  for (unsigned char c : b) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    s += buf;
  }
  if (!s.empty()) s.pop_back();
  return s;
}

class ValueLink : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    CreateValueLinkPools();
  }
  void TearDown() override {
    ClearNetPools();
    FreeValueLinkClientPool();
    FreeValueLinkServerPool();
    NetTest::TearDown();
  }
  static void SetTx(TTCP& t, double v, bool en = true) {
    t.Port(0).Pin(0).SetValue(v);
    t.Port(0).Pin(t.Port(0).PinCount() - 1).SetDigital(en);
  }
  static void SetBits(TTCP& t, std::uint16_t word, bool en = true) {
    for (int i = 0; i < 16; ++i) t.Port(0).Pin(i).SetDigital((word >> i) & 1);
    t.Port(0).Pin(16).SetDigital(en);
  }
  static double Rx(TTCP& t) { return static_cast<double>(t.Port(1).Pin(0).GetValue()); }
  static bool Cn(TTCP& t) { return t.Port(1).Pin(t.Port(1).PinCount() - 1).GetDigital(); }
  // A server interface on a free port, listening.
  std::uint16_t StartServer(TTCP& s, int channel, std::uint16_t port = 0) {
    s.Type = 1;
    s.TcpPort = port;
    s.Channel = channel;
    s.SimStart();
    ActivateNetServers();
    EXPECT_TRUE(s.ServerEntry && s.ServerEntry->Server.Listening());
    return s.ServerEntry ? s.ServerEntry->Server.LocalPort() : 0;
  }
  static void StartClient(TTCP& c, std::uint16_t port, int channel, const std::string& host = "127.0.0.1") {
    c.Type = 0;
    c.TcpPort = port;
    c.Host = host;
    c.Channel = channel;
    c.SimStart();
  }
  net::TTcpClient& RawPeer(std::uint16_t port) {
    peers_.push_back(std::make_unique<net::TTcpClient>());
    EXPECT_TRUE(peers_.back()->Connect("127.0.0.1", port, 2000));
    return *peers_.back();
  }
  std::vector<std::unique_ptr<net::TTcpClient>> peers_;
  static std::string Packet(double v, int kind, int ch) {
    return vlink::EncodePacket(v, static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(ch));
  }
};

// Named *Threads: the pools' reader and service threads race the step.
class ValueLinkThreads : public ValueLink {};

}  // namespace

TEST(ValueLinkPacket, CodecLayoutAndRoundTrip) {
  EXPECT_EQ(Hex(vlink::EncodePacket(1.5, 0, 0)), "00 00 00 00 00 00 00 C0 FF 3F 00 00 00 00 00 00");
  EXPECT_EQ(Hex(vlink::EncodePacket(3.25, 1, 7)), "00 00 00 00 00 00 00 D0 00 40 01 07 00 00 00 00");
  // The codec matches the machine's own extended layout where it has one.
  for (double v : {0.0, -0.0, 1.0, -2.5, 5.1, 1e-300, 4.9e-324, 1.7e308, 65535.1, -1e-5}) {
    std::uint8_t b[10];
    vlink::EncodeX87(v, b);
    EXPECT_EQ(vlink::DecodeX87(b), v) << v;
    EXPECT_EQ(std::signbit(vlink::DecodeX87(b)), std::signbit(v)) << v;
    if (sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64) {
      std::uint8_t raw[10];
      EncodeExtended(static_cast<long double>(v), raw);
      EXPECT_EQ(std::memcmp(raw, b, 10), 0) << v;
    }
  }
  std::uint8_t inf[10];
  vlink::EncodeX87(INFINITY, inf);
  EXPECT_TRUE(std::isinf(vlink::DecodeX87(inf)));
  vlink::EncodeX87(NAN, inf);
  EXPECT_TRUE(std::isnan(vlink::DecodeX87(inf)));
  // An extended value beyond a double's range becomes infinite, one below it 0.
  const std::uint8_t huge[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F};
  EXPECT_TRUE(std::isinf(vlink::DecodeX87(huge)));
  const std::uint8_t tiny[10] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(vlink::DecodeX87(tiny), 0.0);

  // Bytes 12..15 are ignored; kind 0 sets the channel, kind 1 the request, others nothing.
  TKVServer s(0);
  std::string p = vlink::EncodePacket(3.25, 0, 7);
  p[12] = 'x', p[15] = '\xFF';
  s.Apply(vlink::DecodePacket(reinterpret_cast<const std::uint8_t*>(p.data())));
  EXPECT_EQ(s.Channel(7), 3.25);
  EXPECT_EQ(s.RequestedChannel(), -1);
  s.Apply({0, 1, 7});
  EXPECT_EQ(s.RequestedChannel(), -1) << "no interface serves channel 7";
  s.Serve(7);
  s.Apply({0, 1, 7});
  EXPECT_EQ(s.RequestedChannel(), 7);
  s.Apply({9, 2, 8});
  EXPECT_EQ(s.Channel(8), 0.0);
  EXPECT_EQ(s.RequestedChannel(), 7);
}

TEST_F(ValueLink, RecordSettingsAndPortText) {
  TTCP t;
  EXPECT_EQ(t.Name, "Kelvanto TCP");
  EXPECT_EQ(t.Port(0).Name, "Tranmit");
  EXPECT_EQ(t.Port(0).Pin(0).Name, "TX");
  EXPECT_EQ(t.Port(1).Pin(1).Name, "CN");
  t.SetKind(1);
  ASSERT_EQ(t.Port(0).PinCount(), 17);
  EXPECT_EQ(t.Port(0).Pin(15).Name, "TX15");
  EXPECT_EQ(t.Port(1).Pin(16).Name, "CN");
  t.Type = 1;
  t.Host = "10.0.0.7";
  t.TcpPort = 30001;
  t.Channel = 200;
  const ByteBuffer rec = RecordOf(t);
  ExpectGoldenRecord(rec, "TTCP.rec");
  TTCP back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.Kind, 1);
  EXPECT_EQ(back.Channel, 200);
  EXPECT_EQ(back.Host, "10.0.0.7");
  EXPECT_EQ(RecordOf(back), rec);
  // A record whose kind does not match its pins is damage.
  ByteBuffer bad = rec;
  ASSERT_EQ(bad.back(), 1);
  bad.back() = 0;
  TTCP x;
  TReader rb(bad);
  EXPECT_THROW(x.readFromStream(rb), StreamError);

  // The dialog: a port text that is no number is refused and nothing changes.
  TTCP d;
  d.getKonfigData();
  d.PortText = "30x";
  EXPECT_THROW(d.setKonfigData(), std::runtime_error);
  EXPECT_EQ(d.TcpPort, 30000);
  d.PortText = "65536";
  EXPECT_THROW(d.setKonfigData(), std::runtime_error);
  d.PortText = "30002";
  d.ChannelValue = 9;
  d.setKonfigData();
  EXPECT_EQ(d.TcpPort, 30002);
  EXPECT_EQ(d.Channel, 9);
}

TEST_F(ValueLinkThreads, ClientSendsValueThenRequestThenOnlyChanges) {
  TestListener server;
  TTCP c;
  SetTx(c, 1.5);
  StartClient(c, server.Port(), 3);
  const int peer = server.Accept();
  ASSERT_GE(peer, 0);
  c.MachEsJetzt();
  EXPECT_TRUE(Cn(c));
  EXPECT_EQ(Hex(TestListener::Read(peer, 32)), Hex(Packet(1.5, 0, 3) + Packet(0, 1, 3)));
  c.MachEsJetzt();
  EXPECT_EQ(TestListener::Read(peer, 1, 50), "");
  SetTx(c, 2.0);
  c.MachEsJetzt();
  c.MachEsJetzt();
  EXPECT_EQ(Hex(TestListener::Read(peer, 16)), Hex(Packet(2.0, 0, 3)));
  // What the server sends on the client's channel shows on "RX"; other channels do not.
  TestListener::Write(peer, Packet(7.25, 0, 3) + Packet(9, 0, 4) + Packet(11, 1, 3));
  ASSERT_TRUE(WaitFor([&] {
    c.MachEsJetzt();
    return Rx(c) == 7.25;
  }));
  // "EN" low: nothing goes out, "RX" still follows.
  SetTx(c, 4.0, false);
  TestListener::Write(peer, Packet(8.5, 0, 3));
  ASSERT_TRUE(WaitFor([&] {
    c.MachEsJetzt();
    return Rx(c) == 8.5;
  }));
  EXPECT_EQ(TestListener::Read(peer, 1, 50), "");
  c.SimStop();
}

TEST_F(ValueLinkThreads, TwoInstancesExchangeAnalogAndDigital) {
  TTCP srvA, srvD;
  const std::uint16_t port = StartServer(srvA, 3);
  srvD.SetKind(1);
  srvD.Type = 1;
  srvD.TcpPort = 0;  // the same pool entry as srvA (port chosen by the system)
  srvD.Channel = 5;
  srvD.SimStart();
  ASSERT_EQ(srvD.ServerEntry, srvA.ServerEntry);

  // Two peers: one by number, one by name, so two connections.
  TTCP c1, c2, dig;
  StartClient(c1, port, 3);
  StartClient(c2, port, 3, "localhost");
  dig.SetKind(1);
  SetBits(dig, 0b101);
  StartClient(dig, port, 5);
  ASSERT_NE(c1.ClientEntry, c2.ClientEntry);
  ASSERT_EQ(dig.ClientEntry, c1.ClientEntry);
  ASSERT_TRUE(WaitFor([&] { return srvA.ServerEntry->Server.PeerCount() == 2; }));

  // The digital client sends its word plus 0.1; the receiver sets RX0 and RX2.
  dig.MachEsJetzt();
  ASSERT_TRUE(WaitFor([&] {
    srvD.MachEsJetzt();
    return srvD.Port(1).Pin(0).GetDigital();
  }));
  EXPECT_EQ(srvD.ServerEntry->Channel(5), 5.1);
  EXPECT_FALSE(srvD.Port(1).Pin(1).GetDigital());
  EXPECT_TRUE(srvD.Port(1).Pin(2).GetDigital());
  EXPECT_TRUE(Cn(srvD));

  // A request for channel 3 is answered once by the channel's interface, then only changes go.
  SetTx(srvA, 6.5);
  srvA.Port(0).Pin(1).SetDigital(true);
  SetTx(c1, 1.0, false);
  SetTx(c2, 1.0, false);
  c1.RequestPending = true;
  c1.Port(0).Pin(1).SetDigital(true);
  c1.MachEsJetzt();  // value and request
  ASSERT_TRUE(WaitFor([&] { return srvA.ServerEntry->RequestedChannel() == 3; }));
  srvA.MachEsJetzt();
  EXPECT_EQ(srvA.ServerEntry->RequestedChannel(), -1);
  ASSERT_TRUE(WaitFor([&] {
    c1.MachEsJetzt();
    c2.MachEsJetzt();
    return Rx(c1) == 6.5 && Rx(c2) == 6.5;
  }));
  EXPECT_EQ(Rx(srvA), 1.0);
  // A server change reaches both peers.
  SetTx(srvA, -3.0);
  srvA.MachEsJetzt();
  ASSERT_TRUE(WaitFor([&] {
    c1.MachEsJetzt();
    c2.MachEsJetzt();
    return Rx(c1) == -3.0 && Rx(c2) == -3.0;
  }));
  for (TTCP* t : {&c1, &c2, &dig, &srvA, &srvD}) t->SimStop();
}

TEST_F(ValueLinkThreads, ChangeWhileAnotherRequestIsPendingIsStillSent) {
  TTCP one, three;
  const std::uint16_t port = StartServer(one, 1);
  three.Type = 1;
  three.TcpPort = 0;
  three.Channel = 3;
  three.SimStart();
  auto& peer = RawPeer(port);
  ASSERT_TRUE(WaitFor([&] { return one.ServerEntry->Server.PeerCount() == 1; }));
  SetTx(one, 0.0);
  SetTx(three, 0.0);
  ASSERT_TRUE(peer.SendAll(Packet(0, 1, 3)));
  ASSERT_TRUE(WaitFor([&] { return one.ServerEntry->RequestedChannel() == 3; }));
  SetTx(one, 2.5);
  one.MachEsJetzt();    // waits for the open request
  three.MachEsJetzt();  // serves it
  one.MachEsJetzt();    // now the change goes
  ASSERT_TRUE(WaitFor([&] {
    peer.Pump();
    return peer.Buffer().size() >= 32;
  }));
  EXPECT_EQ(Hex(peer.Buffer()), Hex(Packet(0, 0, 3) + Packet(2.5, 0, 1)));
  one.SimStop();
  three.SimStop();
}

TEST_F(ValueLinkThreads, ARequestForAnUnservedChannelHoldsNothingBack) {
  TTCP one;
  const std::uint16_t port = StartServer(one, 1);
  auto& peer = RawPeer(port);
  ASSERT_TRUE(WaitFor([&] { return one.ServerEntry->Server.PeerCount() == 1; }));
  SetTx(one, 0.0);
  one.MachEsJetzt();
  // Channel 200 has no server interface; channel 1's own request comes after it.
  ASSERT_TRUE(peer.SendAll(Packet(0, 1, 200) + Packet(7, 0, 1)));
  ASSERT_TRUE(WaitFor([&] { return one.ServerEntry->Channel(1) == 7.0; }));
  EXPECT_EQ(one.ServerEntry->RequestedChannel(), -1);
  for (double v : {1.5, 2.5, 3.5}) {
    SetTx(one, v);
    one.MachEsJetzt();
  }
  ASSERT_TRUE(WaitFor([&] {
    peer.Pump();
    return peer.Buffer().size() >= 48;
  }));
  EXPECT_EQ(Hex(peer.Buffer()), Hex(Packet(1.5, 0, 1) + Packet(2.5, 0, 1) + Packet(3.5, 0, 1)));
  one.SimStop();
}

TEST_F(ValueLinkThreads, SharedConnectionAndHundredRunsWithoutHang) {
  TTCP srv;
  const std::uint16_t port = StartServer(srv, 0);
  srv.TcpPort = port;  // every run listens on the same port again
  double slowest = 0;
  for (int run = 0; run < 100; ++run) {
    if (run > 0) {
      srv.SimStart();
      ActivateNetServers();
    }
    TTCP a, b;
    StartClient(a, port, 1);
    StartClient(b, port, 2);
    ASSERT_EQ(a.ClientEntry, b.ClientEntry) << run;
    ASSERT_EQ(ValueLinkClientPool()->Entries.size(), 1u);
    ASSERT_TRUE(a.ClientEntry->HasReader());
    SetTx(a, run);
    a.MachEsJetzt();
    b.MachEsJetzt();
    srv.MachEsJetzt();
    const auto t0 = std::chrono::steady_clock::now();
    a.SimStop();
    b.SimStop();
    srv.SimStop();
    ClearNetPools();
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::printf("slowest of 100 stops: %.1f ms\n", slowest);
  // A guard against a hang, not a speed target.
  EXPECT_LT(slowest, 1500.0);
}

TEST_F(ValueLinkThreads, ListenFailureAndLostServerLowerCnWithOneMessage) {
  TestListener busy;
  TTCP s;
  s.Type = 1;
  s.TcpPort = busy.Port();
  // The listener of the test holds 127.0.0.1 on that port, so listening there fails.
  s.SimStart();
  ActivateNetServers();
  EXPECT_TRUE(s.ServerEntry->ListenFailed);
  s.MachEsJetzt();
  EXPECT_FALSE(Cn(s));
  s.SimStop();

  auto server = std::make_unique<TestListener>();
  TTCP c;
  StartClient(c, server->Port(), 0);
  ASSERT_GE(server->Accept(), 0);
  c.MachEsJetzt();
  EXPECT_TRUE(Cn(c));
  server.reset();
  ASSERT_TRUE(WaitFor([&] {
    c.MachEsJetzt();
    return !Cn(c);
  }));
  c.MachEsJetzt();
  EXPECT_EQ(ui.Boxes.size(), 1u);
  c.SimStop();
}

TEST_F(ValueLinkThreads, ARequestForADisabledChannelHoldsNothingBack) {
  TTCP one, three;
  const std::uint16_t port = StartServer(one, 1);
  three.Type = 1;
  three.TcpPort = 0;  // the same entry as one
  three.Channel = 3;
  three.SimStart();
  auto& peer = RawPeer(port);
  ASSERT_TRUE(WaitFor([&] { return one.ServerEntry->Server.PeerCount() == 1; }));
  SetTx(one, 0.0);
  SetTx(three, 4.0, false);  // channel 3 is served, but "EN" is low
  ASSERT_TRUE(peer.SendAll(Packet(0, 1, 3)));
  ASSERT_TRUE(WaitFor([&] { return one.ServerEntry->RequestedChannel() == 3; }));
  SetTx(one, 1.5);
  one.MachEsJetzt();  // the open request holds the change back for now
  three.MachEsJetzt();
  one.MachEsJetzt();
  SetTx(one, 2.5);
  one.MachEsJetzt();
  three.MachEsJetzt();
  ASSERT_TRUE(WaitFor([&] {
    peer.Pump();
    return peer.Buffer().size() >= 32;
  }));
  EXPECT_EQ(Hex(peer.Buffer()), Hex(Packet(1.5, 0, 1) + Packet(2.5, 0, 1))) << "channel 3 sends nothing";
  peer.Buffer().clear();
  // Enabled again, channel 3 answers the next request for it.
  SetTx(three, 4.0, true);
  three.MachEsJetzt();  // its change
  ASSERT_TRUE(peer.SendAll(Packet(0, 1, 3)));
  ASSERT_TRUE(WaitFor([&] { return one.ServerEntry->RequestedChannel() == 3; }));
  three.MachEsJetzt();
  ASSERT_TRUE(WaitFor([&] {
    peer.Pump();
    return peer.Buffer().size() >= 32;
  }));
  EXPECT_EQ(Hex(peer.Buffer()), Hex(Packet(4.0, 0, 3) + Packet(4.0, 0, 3)));
  one.SimStop();
  three.SimStop();
}

// A server that restarts during a run: the client comes back at the next minute of the wall
// clock, and the run's note of the loss says when it was lost and when it came back.
TEST_F(ValueLinkThreads, ARestartedServerTurnsTheLossNoteIntoLostAndBack) {
  ScopedFakeWallClock wall(WallTime{2026, 12, 13, 0, 12, 0, 5, 0});
  devnotes::BeginRun("Start:", "Run:");
  devnotes::TDeviceScope scope("TCP 1");
  auto server = std::make_unique<TestListener>();
  const std::uint16_t port = server->Port();
  const std::string peer = "127.0.0.1:" + std::to_string(port);
  TTCP c;
  StartClient(c, port, 0);
  ASSERT_GE(server->Accept(), 0);
  c.MachEsJetzt();
  ASSERT_TRUE(Cn(c));
  server.reset();
  ASSERT_TRUE(WaitFor([&] {
    c.MachEsJetzt();
    return !Cn(c);
  }));
  ASSERT_EQ(devnotes::RunNotes().size(), 1u);
  EXPECT_EQ(devnotes::RunNotes()[0].Text, "Verbindung verloren: " + peer);
  server = std::make_unique<TestListener>(port);
  // Within the minute of the loss nothing is tried.
  for (int i = 0; i < 20; ++i) c.MachEsJetzt();
  EXPECT_FALSE(Cn(c));
  wall.Set(WallTime{2026, 12, 13, 0, 12, 1, 2, 0});
  ASSERT_TRUE(WaitFor([&] {
    c.MachEsJetzt();
    return Cn(c);
  }));
  const auto notes = devnotes::RunNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Device, "TCP 1");
  EXPECT_EQ(notes[0].Text, "Verbindung zu " + peer + " um 12:00:05 verloren, seit 12:01:02 wieder da");
  // Lost once more: the one note says so again instead of a second beside it.
  server.reset();
  // The pin falls where the link's thread sees the loss; the note turns at the step that takes
  // that loss in, which on a slow machine may be a later one.
  ASSERT_TRUE(WaitFor([&] {
    c.MachEsJetzt();
    const auto now = devnotes::RunNotes();
    return !Cn(c) && !now.empty() && now[0].Text == "Verbindung verloren: " + peer;
  })) << devnotes::Format(devnotes::RunNotes());
  ASSERT_EQ(devnotes::RunNotes().size(), 1u) << devnotes::Format(devnotes::RunNotes());
  c.SimStop();
  devnotes::EndRun();
}
